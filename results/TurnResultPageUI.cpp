#include "results/TurnResultPageUI.h"

void TurnResultPageUI::ShowTurnResult(const TurnResultSO* data) {
  Data = data;
}

void TurnResultPageUI::CloseTurnResult() {}
