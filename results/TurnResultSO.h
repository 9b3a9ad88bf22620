#pragma once

#include <string>
#include <vector>

#include "core/SerializedBaseData.h"
#include "trade/DealQuality.h"

// The verdict of a turn: how its trades are graded and named, and what a shared picture of the
// page says.
class TurnResultSO : public SerializedBaseData {
  TOLVARIS_ASSET(TurnResultSO)
 public:
  // Authored from the worst grade to the best, in ascending Value.
  std::vector<DealGeneralQuality> ResultQualityStatus;
  std::string Amazing_Text, Great_Text, VeryGood_Text, Good_Text, Medium_Text, Bad_Text,
      VeryBad_Text, Terrible_Text;
  // What a shared picture of the page says. Every "-" of the first part stands for who shares:
  // the registered name and province, or ShareText_I for a player who never registered.
  std::string ShareSubject, ShareText_FirstPart, ShareText_SecondPart, ShareText_I,
      ShareText_OfState, ShareText_DownloadLink, ShareText_ChannelLink, ShareText_Quotation;

  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("ResultQualityStatus", &TurnResultSO::ResultQualityStatus);
    b.Field("Amazing_Text", &TurnResultSO::Amazing_Text);
    b.Field("Great_Text", &TurnResultSO::Great_Text);
    b.Field("VeryGood_Text", &TurnResultSO::VeryGood_Text);
    b.Field("Good_Text", &TurnResultSO::Good_Text);
    b.Field("Medium_Text", &TurnResultSO::Medium_Text);
    b.Field("Bad_Text", &TurnResultSO::Bad_Text);
    b.Field("VeryBad_Text", &TurnResultSO::VeryBad_Text);
    b.Field("Terrible_Text", &TurnResultSO::Terrible_Text);
    b.Field("ShareSubject", &TurnResultSO::ShareSubject);
    b.Field("ShareText_FirstPart", &TurnResultSO::ShareText_FirstPart);
    b.Field("ShareText_SecondPart", &TurnResultSO::ShareText_SecondPart);
    b.Field("ShareText_I", &TurnResultSO::ShareText_I);
    b.Field("ShareText_OfState", &TurnResultSO::ShareText_OfState);
    b.Field("ShareText_DownloadLink", &TurnResultSO::ShareText_DownloadLink);
    b.Field("ShareText_ChannelLink", &TurnResultSO::ShareText_ChannelLink);
    b.Field("ShareText_Quotation", &TurnResultSO::ShareText_Quotation);
  }

  DealGeneralQuality GetTradeStatusBasedOnTradeWorth(float TradePosition, float TradeScale) const {
    return GradeTradeWorth(ResultQualityStatus, TradePosition, TradeScale);
  }
  // The grade's text; empty for a value outside the enumeration.
  const std::string& GetGeneralStatusText(TurnResultGeneralQualityStatus quality) const {
    return GradeTextOf(*this, quality);
  }

  // Without rows no trade can be graded; rows must rise, or a better grade is never reached.
  void Validate(engine::LoadContext& context) const override;
};
