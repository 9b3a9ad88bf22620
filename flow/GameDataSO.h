#pragma once

#include <vector>

#include "core/SerializedBaseData.h"
#include "events/CharacterSelectionSO.h"
#include "events/CongressSO.h"
#include "events/NarrativeBoxSO.h"

// One turn: its content items in the order they are played.
class TurnDataSO : public SerializedBaseData {
  TOLVARIS_ASSET(TurnDataSO)
 public:
  std::vector<const SerializedBaseData*> TurnData;
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("TurnData", &TurnDataSO::TurnData);
  }
  // Every item must be one of the kinds a turn can play: the stream index is used against the
  // content list and the element list alike, so an unplayable item would shift them apart.
  void Validate(engine::LoadContext& context) const override;
};

// Whether a content item is of a kind the turn stream turns into an element.
bool IsPlayableTurnContent(const SerializedBaseData& item);

// The scenes of the congress loop that opens a game and follows a lost impeachment.
struct CongressLoopData {
  static constexpr const char* TypeName = "CongressLoopData";
  const ::CongressSO* CongressSO = nullptr;
  const CharacterSelectionSO* AvatarSelectionSO = nullptr;
  const NarrativeBoxSO* IntroduceNarrative = nullptr;
  const NarrativeBoxSO* BeforeAvatarSelectionNarrative = nullptr;
  const NarrativeBoxSO* BeforeCongressNarrative = nullptr;
  const NarrativeBoxSO* OnSucceedNarrative = nullptr;
  const NarrativeBoxSO* OnFailedNarrative = nullptr;
  template <class B>
  static void Reflect(B& b) {
    b.Field("CongressSO", &CongressLoopData::CongressSO);
    b.Field("AvatarSelectionSO", &CongressLoopData::AvatarSelectionSO);
    b.Field("IntroduceNarrative", &CongressLoopData::IntroduceNarrative);
    b.Field("BeforeAvatarSelectionNarrative", &CongressLoopData::BeforeAvatarSelectionNarrative);
    b.Field("BeforeCongressNarrative", &CongressLoopData::BeforeCongressNarrative);
    b.Field("OnSucceedNarrative", &CongressLoopData::OnSucceedNarrative);
    b.Field("OnFailedNarrative", &CongressLoopData::OnFailedNarrative);
  }
};

// The narratives around an impeachment vote; the vote itself belongs to the running mission.
struct ImpeachmentData {
  static constexpr const char* TypeName = "ImpeachmentData";
  const NarrativeBoxSO* IntroduceNarrative = nullptr;
  const NarrativeBoxSO* OnSucceedNarrative = nullptr;
  const NarrativeBoxSO* OnFailedNarrative = nullptr;
  template <class B>
  static void Reflect(B& b) {
    b.Field("IntroduceNarrative", &ImpeachmentData::IntroduceNarrative);
    b.Field("OnSucceedNarrative", &ImpeachmentData::OnSucceedNarrative);
    b.Field("OnFailedNarrative", &ImpeachmentData::OnFailedNarrative);
  }
};

// The whole game: its turns in order, the congress loop and the impeachment.
class GameDataSO : public SerializedBaseData {
  TOLVARIS_ASSET(GameDataSO)
 public:
  std::vector<const TurnDataSO*> GameData;
  CongressLoopData CongressLoop;
  ImpeachmentData Impeachment;
  float ImpeachTriggerValue = 30.0f;
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("GameData", &GameDataSO::GameData);
    b.Field("CongressLoop", &GameDataSO::CongressLoop);
    b.Field("Impeachment", &GameDataSO::Impeachment);
    b.Field("ImpeachTriggerValue", &GameDataSO::ImpeachTriggerValue);
  }
};
