#include "results/TurnResultSO.h"

#include "engine/Format.h"

void TurnResultSO::Validate(engine::LoadContext& context) const {
  engine::LoadContext::PathScope field(context, "ResultQualityStatus");
  if (ResultQualityStatus.empty()) {
    context.Error("a turn result needs at least one grading row to grade its trades");
    return;
  }
  for (size_t i = 1; i < ResultQualityStatus.size(); ++i) {
    if (ResultQualityStatus[i].Value >= ResultQualityStatus[i - 1].Value) continue;
    engine::LoadContext::PathScope item(context, i);
    context.Error("grading rows must rise from the worst grade to the best: Value " +
                  engine::ToText(ResultQualityStatus[i].Value) + " is below the row before it");
  }
}
