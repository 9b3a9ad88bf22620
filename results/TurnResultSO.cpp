/*
 * Reports an empty grading table as an error, and checks the order of the rows only when some
 * exist.
 */
#include "results/TurnResultSO.h"

void TurnResultSO::Validate(engine::LoadContext& context) const {
  engine::LoadContext::PathScope field(context, "ResultQualityStatus");
  if (ResultQualityStatus.empty()) {
    context.Error("a turn result needs at least one grading row to grade its trades");
    return;
  }
  ValidateGradingRowsRise(context, ResultQualityStatus);
}
