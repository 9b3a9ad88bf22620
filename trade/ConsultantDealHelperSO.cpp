/*
 * Builds the consultant's remark on a proposed deal and picks a spoken comment to go with it. Both
 * sides' trade figures are graded first; the two grades then fill the marks in three text parts
 * and select one of 25 clip groups. The group number comes from a five by five table, so the grade
 * groupings, the number formula and the array of groups must change together.
 */
#include "trade/ConsultantDealHelperSO.h"

#include "core/GameInstance.h"
#include "core/IAnalyticsClient.h"
#include "engine/Format.h"

namespace {

// The search resumes after the inserted text, so a replacement that holds the mark itself is not
// replaced again and the loop ends.
std::string ReplaceAll(std::string text, std::string_view mark, const std::string& with) {
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size()))
    text.replace(at, mark.size(), with);
  return text;
}

// The five groups of the comment table; 0 for a value outside the enumeration.
int PartnerRow(TurnResultGeneralQualityStatus quality) {
  using Q = TurnResultGeneralQualityStatus;
  // There is no default case, so a compiler can warn when a grade is added to the enumeration but
  // not here.
  switch (quality) {
    case Q::Terrible:
      return 1;
    case Q::Bad:
    case Q::VeryBad:
      return 2;
    case Q::Medium:
      return 3;
    case Q::Great:
    case Q::VeryGood:
    case Q::Good:
      return 4;
    case Q::Amazing:
      return 5;
  }
  return 0;
}

// Columns run the other way from rows, best grade first: Amazing is row 5 but column 1, Terrible
// is row 1 but column 5. Zero stays zero to mark an unknown grade.
int PlayerColumn(TurnResultGeneralQualityStatus quality) {
  int row = PartnerRow(quality);
  return row == 0 ? 0 : 6 - row;
}

std::string Coloured(const std::string& text) {
  return "<color=#FF1300>" + text + "</color>";
}

}  // namespace

const DealCommentsAudioSO::Clips* DealCommentsAudioSO::SelectAudioGroup(
    TurnResultGeneralQualityStatus IranResult, TurnResultGeneralQualityStatus DealResult,
    std::string& group) const {
  int row = PartnerRow(DealResult);
  int column = PlayerColumn(IranResult);
  if (row == 0 || column == 0) {
    group = "Group_000";
    return nullptr;
  }
  // Rows follow the partner's grade, five numbers to a row. A Medium deal with an Amazing result
  // for the player gives 5 * 2 + 1 = 11, which is Group_11_Medium_Amaizing.
  int number = 5 * (row - 1) + column;
  group = std::string("Group_") + (number < 10 ? "0" : "") + std::to_string(number);
  return GroupByNumber(number);
}

const DealCommentsAudioSO::Clips* DealCommentsAudioSO::GroupByNumber(int number) const {
  // The order is the numbering: entry n - 1 must be group n, or the clips no longer match the name
  // sent to analytics.
  const Clips* groups[] = {&Group_01_Terrible_Amaizing,
                           &Group_02_Terrible_GreatVeryGoodGood,
                           &Group_03_Terrible_Medium,
                           &Group_04_Terrible_BadVeryBad,
                           &Group_05_Terrible_Terrible,
                           &Group_06_BadVeryBad_Amaizing,
                           &Group_07_BadVeryBad_GreatVeryGoodGood,
                           &Group_08_BadVeryBad_Medium,
                           &Group_09_BadVeryBad_BadVeryBad,
                           &Group_10_BadVeryBad_Terrible,
                           &Group_11_Medium_Amaizing,
                           &Group_12_Medium_GreatVeryGoodGood,
                           &Group_13_Medium_Medium,
                           &Group_14_Medium_BadVeryBad,
                           &Group_15_Medium_Terrible,
                           &Group_16_GreatVeryGoodGood_Amaizing,
                           &Group_17_GreatVeryGoodGood_GreatVeryGoodGood,
                           &Group_18_GreatVeryGoodGood_Medium,
                           &Group_19_GreatVeryGoodGood_BadVeryBad,
                           &Group_20_GreatVeryGoodGood_Terrible,
                           &Group_21_Amaizing_Amazing,
                           &Group_22_Amazing_GreatVeryGoodGood,
                           &Group_23_Amazing_Medium,
                           &Group_24_Amazing_BadVeryBad,
                           &Group_25_Amazing_Terrible};
  return number >= 1 && number <= 25 ? groups[number - 1] : nullptr;
}

std::string ConsultantDealHelperSO::GetDealConsultant(
    float IranTradePosition, float IranTradeScale, float DealerTradePosition,
    float DealerTradeScale, const std::string& DealerCountryName,
    TurnResultGeneralQualityStatus& DealerDealQualitySprite, const engine::AudioClip*& CommentAudio,
    DealGeneralQuality& irDealQuality, DealGeneralQuality& dealerDealQuality,
    engine::Random& random) const {
  DealGeneralQuality ir = GetTradeStatusBasedOnTradeWorth(IranTradePosition, IranTradeScale);
  DealGeneralQuality de = GetTradeStatusBasedOnTradeWorth(DealerTradePosition, DealerTradeScale);
  DealerDealQualitySprite = de.Mode;
  irDealQuality = ir;
  dealerDealQuality = de;

  std::string part1 = ReplaceAll(TextPartOne, "!", Coloured(GetGeneralStatusText(ir.Mode)));
  std::string part2 = ReplaceAll(TextPartTwo, "#", DealerCountryName);
  // Only strictly opposite signs count, so a side whose value is 0 gets the positive wording
  // whatever the other side has.
  bool opposite = (ir.Value > 0 && de.Value < 0) || (ir.Value < 0 && de.Value > 0);
  part2 = ReplaceAll(part2, "@", opposite ? NegativeWord : PositiveWord);
  part2 = ReplaceAll(part2, "^", opposite ? std::string() : PositiveWord_PartTwo);
  std::string part3 = ReplaceAll(TextPartThree, "!", Coloured(GetGeneralStatusText(de.Mode)));

  // This name remains when there is no audio asset, while a grade outside the table gives
  // "Group_000", so analytics can tell the two apart.
  std::string group = "NotFound";
  const DealCommentsAudioSO::Clips* clips =
      CommentsAudioSO ? CommentsAudioSO->SelectAudioGroup(ir.Mode, de.Mode, group) : nullptr;
  if (auto* analytics = GameInstance::Locate<IAnalyticsClient>())
    analytics->AnalyticsConsultantAudioGroup(group);
  // Cleared first, so the caller gets null, not an old clip, when no group was found or the group
  // is empty.
  CommentAudio = nullptr;
  if (clips != nullptr && !clips->empty())
    CommentAudio =
        (*clips)[static_cast<size_t>(random.Range(0, static_cast<int32_t>(clips->size())))];
  return part1 + part2 + part3;
}

void ConsultantDealHelperSO::Validate(engine::LoadContext& context) const {
  // The scope object has a name so that it lives through the check below; an unnamed temporary
  // would be gone before it ran.
  engine::LoadContext::PathScope field(context, "Status");
  ValidateGradingRowsRise(context, Status);
}
