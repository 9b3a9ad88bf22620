#include "events/IranStatsUI.h"

void IranStatsUI::ShowIranStats(const IranStatsSO*) {}

void IranStatsUI::CloseIranStats() {}

void IranStatsUI::UpdateCalculatedData() {
  CalculatedData = CalculateIranStats(CalcValue);
}
