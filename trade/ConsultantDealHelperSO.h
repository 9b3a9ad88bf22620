#pragma once

#include <string>
#include <vector>

#include "core/SerializedBaseData.h"
#include "engine/AudioClip.h"
#include "engine/Random.h"
#include "trade/DealQuality.h"

// The consultant's voice comments on an offer, one list per pair of grade groups: the
// partner's group first, the player's second.
class DealCommentsAudioSO : public SerializedBaseData {
  TOLVARIS_ASSET(DealCommentsAudioSO)
 public:
  using Clips = std::vector<const engine::AudioClip*>;
  Clips Group_01_Terrible_Amaizing, Group_02_Terrible_GreatVeryGoodGood, Group_03_Terrible_Medium,
      Group_04_Terrible_BadVeryBad, Group_05_Terrible_Terrible, Group_06_BadVeryBad_Amaizing,
      Group_07_BadVeryBad_GreatVeryGoodGood, Group_08_BadVeryBad_Medium,
      Group_09_BadVeryBad_BadVeryBad, Group_10_BadVeryBad_Terrible, Group_11_Medium_Amaizing,
      Group_12_Medium_GreatVeryGoodGood, Group_13_Medium_Medium, Group_14_Medium_BadVeryBad,
      Group_15_Medium_Terrible, Group_16_GreatVeryGoodGood_Amaizing,
      Group_17_GreatVeryGoodGood_GreatVeryGoodGood, Group_18_GreatVeryGoodGood_Medium,
      Group_19_GreatVeryGoodGood_BadVeryBad, Group_20_GreatVeryGoodGood_Terrible,
      Group_21_Amaizing_Amazing, Group_22_Amazing_GreatVeryGoodGood, Group_23_Amazing_Medium,
      Group_24_Amazing_BadVeryBad, Group_25_Amazing_Terrible;

  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
#define TOLVARIS_GROUP(name) b.Field(#name, &DealCommentsAudioSO::name)
    TOLVARIS_GROUP(Group_01_Terrible_Amaizing);
    TOLVARIS_GROUP(Group_02_Terrible_GreatVeryGoodGood);
    TOLVARIS_GROUP(Group_03_Terrible_Medium);
    TOLVARIS_GROUP(Group_04_Terrible_BadVeryBad);
    TOLVARIS_GROUP(Group_05_Terrible_Terrible);
    TOLVARIS_GROUP(Group_06_BadVeryBad_Amaizing);
    TOLVARIS_GROUP(Group_07_BadVeryBad_GreatVeryGoodGood);
    TOLVARIS_GROUP(Group_08_BadVeryBad_Medium);
    TOLVARIS_GROUP(Group_09_BadVeryBad_BadVeryBad);
    TOLVARIS_GROUP(Group_10_BadVeryBad_Terrible);
    TOLVARIS_GROUP(Group_11_Medium_Amaizing);
    TOLVARIS_GROUP(Group_12_Medium_GreatVeryGoodGood);
    TOLVARIS_GROUP(Group_13_Medium_Medium);
    TOLVARIS_GROUP(Group_14_Medium_BadVeryBad);
    TOLVARIS_GROUP(Group_15_Medium_Terrible);
    TOLVARIS_GROUP(Group_16_GreatVeryGoodGood_Amaizing);
    TOLVARIS_GROUP(Group_17_GreatVeryGoodGood_GreatVeryGoodGood);
    TOLVARIS_GROUP(Group_18_GreatVeryGoodGood_Medium);
    TOLVARIS_GROUP(Group_19_GreatVeryGoodGood_BadVeryBad);
    TOLVARIS_GROUP(Group_20_GreatVeryGoodGood_Terrible);
    TOLVARIS_GROUP(Group_21_Amaizing_Amazing);
    TOLVARIS_GROUP(Group_22_Amazing_GreatVeryGoodGood);
    TOLVARIS_GROUP(Group_23_Amazing_Medium);
    TOLVARIS_GROUP(Group_24_Amazing_BadVeryBad);
    TOLVARIS_GROUP(Group_25_Amazing_Terrible);
#undef TOLVARIS_GROUP
  }

  // The list of a pair of grades and its name ("Group_01" .. "Group_25"); a grade outside the
  // enumeration gives "Group_000" and none.
  const Clips* SelectAudioGroup(TurnResultGeneralQualityStatus IranResult,
                                TurnResultGeneralQualityStatus DealResult,
                                std::string& group) const;

 private:
  const Clips* GroupByNumber(int number) const;
};

// The consultant who comments on offers: the grading table of offers, the sentences of a
// comment and the name of each grade.
class ConsultantDealHelperSO : public SerializedBaseData {
  TOLVARIS_ASSET(ConsultantDealHelperSO)
 public:
  std::string TextPartOne;
  std::string TextPartTwo;
  std::string TextPartThree;
  std::string PositiveWord;
  std::string PositiveWord_PartTwo;
  std::string NegativeWord;
  // Authored from the worst grade to the best, in ascending Value.
  std::vector<DealGeneralQuality> Status;
  std::string Amazing_Text, Great_Text, VeryGood_Text, Good_Text, Medium_Text, Bad_Text,
      VeryBad_Text, Terrible_Text;
  const DealCommentsAudioSO* CommentsAudioSO = nullptr;

  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("TextPartOne", &ConsultantDealHelperSO::TextPartOne);
    b.Field("TextPartTwo", &ConsultantDealHelperSO::TextPartTwo);
    b.Field("TextPartThree", &ConsultantDealHelperSO::TextPartThree);
    b.Field("PositiveWord", &ConsultantDealHelperSO::PositiveWord);
    b.Field("PositiveWord_PartTwo", &ConsultantDealHelperSO::PositiveWord_PartTwo);
    b.Field("NegativeWord", &ConsultantDealHelperSO::NegativeWord);
    b.Field("Status", &ConsultantDealHelperSO::Status);
    b.Field("Amazing_Text", &ConsultantDealHelperSO::Amazing_Text);
    b.Field("Great_Text", &ConsultantDealHelperSO::Great_Text);
    b.Field("VeryGood_Text", &ConsultantDealHelperSO::VeryGood_Text);
    b.Field("Good_Text", &ConsultantDealHelperSO::Good_Text);
    b.Field("Medium_Text", &ConsultantDealHelperSO::Medium_Text);
    b.Field("Bad_Text", &ConsultantDealHelperSO::Bad_Text);
    b.Field("VeryBad_Text", &ConsultantDealHelperSO::VeryBad_Text);
    b.Field("Terrible_Text", &ConsultantDealHelperSO::Terrible_Text);
    b.Field("CommentsAudioSO", &ConsultantDealHelperSO::CommentsAudioSO);
  }

  DealGeneralQuality GetTradeStatusBasedOnTradeWorth(float TradePosition, float TradeScale) const {
    return GradeTradeWorth(Status, TradePosition, TradeScale);
  }
  const std::string& GetGeneralStatusText(TurnResultGeneralQualityStatus quality) const {
    return GradeTextOf(*this, quality);
  }

  // The comment on an offer: both grades named in colour, joined by the word that says whether
  // both sides gain or lose together. Also gives the partner's grade, both grade rows and a
  // voice clip drawn from the pair's group (none when the group is empty).
  std::string GetDealConsultant(float IranTradePosition, float IranTradeScale,
                                float DealerTradePosition, float DealerTradeScale,
                                const std::string& DealerCountryName,
                                TurnResultGeneralQualityStatus& DealerDealQualitySprite,
                                const engine::AudioClip*& CommentAudio,
                                DealGeneralQuality& irDealQuality,
                                DealGeneralQuality& dealerDealQuality,
                                engine::Random& random) const;

  // Rows must rise, or a better grade could never be reached.
  void Validate(engine::LoadContext& context) const override;
};
