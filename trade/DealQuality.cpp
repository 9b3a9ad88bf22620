/*
 * Turns a trade's worth into a grade by walking a table of thresholds, and reports tables whose
 * order would defeat that walk.
 */
#include "trade/DealQuality.h"

#include "engine/Format.h"

std::string QualityName(TurnResultGeneralQualityStatus quality) {
  auto index = static_cast<size_t>(quality);
  // A negative value casts to a huge index, so this one test covers both ends.
  return index < kQualityNames.size() ? std::string(kQualityNames[index]) : std::string();
}

DealGeneralQuality GradeTradeWorth(const std::vector<DealGeneralQuality>& rows, float TradePosition,
                                   float TradeScale) {
  if (rows.empty()) return {};
  DealGeneralQuality grade = rows.front();
  for (const DealGeneralQuality& row : rows) {
    // With a scale of 100, a row of Value 0.5 starts at 150: a worth of 150 earns it, 149 stops
    // here.
    if (row.Value * TradeScale + TradeScale > TradePosition) break;
    grade = row;
  }
  return grade;
}

void ValidateGradingRowsRise(engine::LoadContext& context,
                             const std::vector<DealGeneralQuality>& rows) {
  for (size_t i = 1; i < rows.size(); ++i) {
    // Equal neighbours pass; the later of them wins the walk.
    if (rows[i].Value >= rows[i - 1].Value) continue;
    engine::LoadContext::PathScope item(context, i);
    context.Error("grading rows must rise from the worst grade to the best: Value " +
                  engine::ToText(rows[i].Value) + " is below the row before it");
  }
}
