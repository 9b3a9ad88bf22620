#pragma once

// Authored effects of answers and votes on popularity and on countries' friendship. Effector
// assets are shared: a run-time value set on one (the congress's final value, the chosen row,
// the player's vote) stays in it until it is set again.

#include <array>
#include <string_view>
#include <vector>

#include "core/Country.h"
#include "core/SerializedBaseData.h"

class BaseEffectorSO : public SerializedBaseData {
  TOLVARIS_ASSET(BaseEffectorSO)
 public:
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
  }
  virtual void ApplyEffect() {}
};

// Sets popularity from a congress vote: Min + (Max − Min) × the clamped final value.
class CongressEffectorUpdateDefaultPopularitySO : public BaseEffectorSO {
  TOLVARIS_ASSET(CongressEffectorUpdateDefaultPopularitySO)
 public:
  float MinPopularity = 50.0f;
  float MaxPopularity = 100.0f;
  float CongressFinalValue = 0.0f;
  template <class B>
  static void Reflect(B& b) {
    BaseEffectorSO::Reflect(b);
    b.Field("MinPopularity", &CongressEffectorUpdateDefaultPopularitySO::MinPopularity);
    b.Field("MaxPopularity", &CongressEffectorUpdateDefaultPopularitySO::MaxPopularity);
  }
  void SetCongressFinalValue(float Value) { CongressFinalValue = Value; }
  void ApplyEffect() override;
};

struct EffectOnFriendshipData {
  static constexpr const char* TypeName = "EffectOnFriendshipData";
  Country country = Country::Iran;
  float EffectValue = 0.0f;
  template <class B>
  static void Reflect(B& b) {
    b.Field("country", &EffectOnFriendshipData::country);
    b.Field("EffectValue", &EffectOnFriendshipData::EffectValue);
  }
};

struct FriendshipEffectorByAnswerValue {
  static constexpr const char* TypeName = "FriendshipEffectorByAnswerValue";
  float FinalAnswerValue = 0.0f;
  std::vector<EffectOnFriendshipData> EffectdCountries;
  template <class B>
  static void Reflect(B& b) {
    b.Field("FinalAnswerValue", &FriendshipEffectorByAnswerValue::FinalAnswerValue);
    b.Field("EffectdCountries", &FriendshipEffectorByAnswerValue::EffectdCountries);
  }
};

struct PopularityEffectorByAnswerValue {
  static constexpr const char* TypeName = "PopularityEffectorByAnswerValue";
  float FinalAnswerValue = 0.0f;
  // A fraction of the 0..100 scale: 0.05 is 5 points.
  float EffectdPopularityValue = 0.0f;
  template <class B>
  static void Reflect(B& b) {
    b.Field("FinalAnswerValue", &PopularityEffectorByAnswerValue::FinalAnswerValue);
    b.Field("EffectdPopularityValue", &PopularityEffectorByAnswerValue::EffectdPopularityValue);
  }
};

// The row of an ascending threshold list for a value: the first row, then each row whose
// threshold the value reaches; the walk stops at the first threshold above the value.
template <class Row>
const Row* SearchOnEffectList(const std::vector<Row>& list, float AnswerResult) {
  if (list.empty()) return nullptr;
  const Row* chosen = &list.front();
  for (const Row& row : list) {
    if (row.FinalAnswerValue > AnswerResult) break;
    chosen = &row;
  }
  return chosen;
}

// Adds each pair's value to its country's friendship (clamped and stored by the base table).
void ApplyFriendshipEffect(const std::vector<EffectOnFriendshipData>& list);

class SpecialInterviewEffectorOnFriendshipSO : public BaseEffectorSO {
  TOLVARIS_ASSET(SpecialInterviewEffectorOnFriendshipSO)
 public:
  std::vector<FriendshipEffectorByAnswerValue> Effects;
  std::vector<EffectOnFriendshipData> result;
  template <class B>
  static void Reflect(B& b) {
    BaseEffectorSO::Reflect(b);
    b.Field("Effects", &SpecialInterviewEffectorOnFriendshipSO::Effects);
  }
  const std::vector<EffectOnFriendshipData>& GetEffectDataBasedOnValue(float ResultValue);
  void ApplyEffect() override { ApplyFriendshipEffect(result); }
  void Validate(engine::LoadContext& context) const override;
};

class SpokepersonEffectorOnPopularitySO : public BaseEffectorSO {
  TOLVARIS_ASSET(SpokepersonEffectorOnPopularitySO)
 public:
  std::vector<PopularityEffectorByAnswerValue> Effects;
  PopularityEffectorByAnswerValue result;
  template <class B>
  static void Reflect(B& b) {
    BaseEffectorSO::Reflect(b);
    b.Field("Effects", &SpokepersonEffectorOnPopularitySO::Effects);
  }
  const PopularityEffectorByAnswerValue& GetEffectDataBasedOnValue(float ResultValue);
  // Despite its name it changes popularity: the stored value plus the row's points, clamped.
  void ApplyFriendshipEffect(const PopularityEffectorByAnswerValue& effect);
  void ApplyEffect() override { ApplyFriendshipEffect(result); }
  void Validate(engine::LoadContext& context) const override;
};

enum class PlayerVoteType { InFavour = 0, Abstention = 1, Against = 2 };
inline constexpr std::array<std::string_view, 3> kPlayerVoteTypeNames = {"InFavour", "Abstention",
                                                                         "Against"};
inline engine::EnumInfo DescribeEnum(PlayerVoteType) {
  return {"PlayerVoteType", kPlayerVoteTypeNames};
}

class UnitedNationsEffectorOnFriendshipSO : public BaseEffectorSO {
  TOLVARIS_ASSET(UnitedNationsEffectorOnFriendshipSO)
 public:
  PlayerVoteType PlayerVote = PlayerVoteType::InFavour;
  std::vector<EffectOnFriendshipData> InFavour_Effects;
  std::vector<EffectOnFriendshipData> Abstention_Effects;
  std::vector<EffectOnFriendshipData> Against_Effects;
  template <class B>
  static void Reflect(B& b) {
    BaseEffectorSO::Reflect(b);
    b.Field("InFavour_Effects", &UnitedNationsEffectorOnFriendshipSO::InFavour_Effects);
    b.Field("Abstention_Effects", &UnitedNationsEffectorOnFriendshipSO::Abstention_Effects);
    b.Field("Against_Effects", &UnitedNationsEffectorOnFriendshipSO::Against_Effects);
  }
  void SetPlayerVote(PlayerVoteType playerVote) { PlayerVote = playerVote; }
  // The list of the vote; none for a value outside the enumeration.
  const std::vector<EffectOnFriendshipData>* GetEffectsBasedOnVote() const;
  void ApplyEffect() override;
};
