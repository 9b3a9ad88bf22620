/*
 * Turns the value of an answer or a vote into changes of popularity and friendship. The interview
 * and spokesperson effectors work in two steps: GetEffectDataBasedOnValue stores the matching row
 * in `result`, and ApplyEffect later applies whatever is stored there. Friendship changes go
 * through the locator's country table, popularity through the player controller.
 */
#include "events/Effectors.h"

#include <algorithm>

#include "core/GameInstance.h"
#include "engine/Engine.h"
#include "save/PlayerController.h"
#include "save/SaveManager.h"

namespace {

// With no player controller to be found, the new value is dropped.
void SetPopularity(float value) {
  if (auto* player = GameInstance::Locate<PlayerController>()) player->InitPopularity(value);
}

// The path scope must be open when the error is raised, so that the message names the Effects
// field.
void RequireRows(engine::LoadContext& context, size_t rows) {
  if (rows > 0) return;
  engine::LoadContext::PathScope field(context, "Effects");
  context.Error("an effector needs at least one row to choose from");
}

}  // namespace

// Replaces popularity instead of adding to it: with limits 50 and 100, a final value of 0.6 gives
// 80.
void CongressEffectorUpdateDefaultPopularitySO::ApplyEffect() {
  SetPopularity(MinPopularity +
                (MaxPopularity - MinPopularity) * std::clamp(CongressFinalValue, 0.0f, 1.0f));
}

void ApplyFriendshipEffect(const std::vector<EffectOnFriendshipData>& list) {
  GameInstance* locator = GameInstance::Instance;
  if (locator == nullptr || locator->ResourcesDefaultValues == nullptr) return;
  engine::PreferenceStore& store = locator->GetEngine().Preferences();
  // A country listed twice is changed twice, and one without a record is skipped. Records are
  // taken by reference so the change reaches the table itself.
  for (const EffectOnFriendshipData& effect : list)
    for (SimpleCountryInventory& record : locator->ResourcesDefaultValues->List)
      if (record._Country == effect.country)
        record.UpdateDynamicFriendShip(store, effect.EffectValue);
}

const std::vector<EffectOnFriendshipData>&
SpecialInterviewEffectorOnFriendshipSO::GetEffectDataBasedOnValue(float ResultValue) {
  const FriendshipEffectorByAnswerValue* row = SearchOnEffectList(Effects, ResultValue);
  result = row ? row->EffectdCountries : std::vector<EffectOnFriendshipData>{};
  return result;
}

void SpecialInterviewEffectorOnFriendshipSO::Validate(engine::LoadContext& context) const {
  RequireRows(context, Effects.size());
}

const PopularityEffectorByAnswerValue& SpokepersonEffectorOnPopularitySO::GetEffectDataBasedOnValue(
    float ResultValue) {
  const PopularityEffectorByAnswerValue* row = SearchOnEffectList(Effects, ResultValue);
  // An empty list yields a default row, whose zero effect leaves the points unchanged.
  result = row ? *row : PopularityEffectorByAnswerValue{};
  return result;
}

void SpokepersonEffectorOnPopularitySO::ApplyFriendshipEffect(
    const PopularityEffectorByAnswerValue& effect) {
  GameInstance* locator = GameInstance::Instance;
  if (locator == nullptr) return;
  // The base is the stored popularity, not the one held in memory.
  float stored =
      locator->GetEngine().Preferences().GetFloat("PlayerPopularitySave_Record01", 50.0f);
  // A stored 62 with an effect of 0.05 gives 67; 98 stops at 100.
  SetPopularity(std::clamp(stored + effect.EffectdPopularityValue * 100.0f, 0.0f, 100.0f));
}

void SpokepersonEffectorOnPopularitySO::Validate(engine::LoadContext& context) const {
  RequireRows(context, Effects.size());
}

const std::vector<EffectOnFriendshipData>*
UnitedNationsEffectorOnFriendshipSO::GetEffectsBasedOnVote() const {
  switch (PlayerVote) {
    case PlayerVoteType::InFavour:
      return &InFavour_Effects;
    case PlayerVoteType::Abstention:
      return &Abstention_Effects;
    case PlayerVoteType::Against:
      return &Against_Effects;
  }
  return nullptr;
}

void UnitedNationsEffectorOnFriendshipSO::ApplyEffect() {
  if (const auto* list = GetEffectsBasedOnVote()) ApplyFriendshipEffect(*list);
}
