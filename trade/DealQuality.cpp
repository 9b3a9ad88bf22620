#include "trade/DealQuality.h"

std::string QualityName(TurnResultGeneralQualityStatus quality) {
  auto index = static_cast<size_t>(quality);
  return index < kQualityNames.size() ? std::string(kQualityNames[index]) : std::string();
}

DealGeneralQuality GradeTradeWorth(const std::vector<DealGeneralQuality>& rows, float TradePosition,
                                   float TradeScale) {
  if (rows.empty()) return {};
  DealGeneralQuality grade = rows.front();
  for (const DealGeneralQuality& row : rows) {
    if (row.Value * TradeScale + TradeScale > TradePosition) break;
    grade = row;
  }
  return grade;
}
