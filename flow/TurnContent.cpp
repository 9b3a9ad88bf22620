#include "core/SerializedBaseData.h"
#include "flow/GameDataSO.h"
#include "flow/StreamKinds.h"

bool IsPlayableTurnContent(const SerializedBaseData& item) {
  return FindStreamKind(item) != nullptr;
}

void TurnDataSO::Validate(engine::LoadContext& context) const {
  for (size_t i = 0; i < TurnData.size(); ++i) {
    engine::LoadContext::PathScope field(context, "TurnData");
    engine::LoadContext::PathScope item(context, i);
    if (TurnData[i] == nullptr)
      context.Error("a turn item may not be null");
    else if (!IsPlayableTurnContent(*TurnData[i]))
      context.Error("asset '" + TurnData[i]->Id() + "' is a " + TurnData[i]->GetTypeInfo().Name +
                    ", which a turn cannot play");
  }
}

void GameDataSO::Validate(engine::LoadContext& context) const {
  // The game opens with the congress loop and a lost vote leads to the impeachment: a scene of
  // either that is missing would leave the player before an empty screen.
  auto require = [&context](const char* block, const char* field, const engine::Asset* asset) {
    if (asset != nullptr) return;
    engine::LoadContext::PathScope outer(context, block);
    engine::LoadContext::PathScope inner(context, field);
    context.Error(std::string("the game needs this scene of the ") +
                  (std::string_view(block) == "CongressLoop" ? "congress loop" : "impeachment"));
  };
  require("CongressLoop", "CongressSO", CongressLoop.CongressSO);
  require("CongressLoop", "AvatarSelectionSO", CongressLoop.AvatarSelectionSO);
  require("CongressLoop", "IntroduceNarrative", CongressLoop.IntroduceNarrative);
  require("CongressLoop", "BeforeAvatarSelectionNarrative",
          CongressLoop.BeforeAvatarSelectionNarrative);
  require("CongressLoop", "BeforeCongressNarrative", CongressLoop.BeforeCongressNarrative);
  require("CongressLoop", "OnSucceedNarrative", CongressLoop.OnSucceedNarrative);
  require("CongressLoop", "OnFailedNarrative", CongressLoop.OnFailedNarrative);
  require("Impeachment", "IntroduceNarrative", Impeachment.IntroduceNarrative);
  require("Impeachment", "OnSucceedNarrative", Impeachment.OnSucceedNarrative);
  require("Impeachment", "OnFailedNarrative", Impeachment.OnFailedNarrative);
  if (GameData.empty()) {
    engine::LoadContext::PathScope field(context, "GameData");
    context.Error("the game needs at least one turn");
  }
  for (size_t i = 0; i < GameData.size(); ++i) {
    if (GameData[i] != nullptr) continue;
    engine::LoadContext::PathScope field(context, "GameData");
    engine::LoadContext::PathScope item(context, i);
    context.Error("a turn may not be null");
  }
}
