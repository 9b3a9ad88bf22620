/*
 * Maps one number to seven indicators, each falling in a straight line as the input rises.
 */
#include "events/IranStatsData.h"

#include <algorithm>
#include <cmath>

IranStatsData CalculateIranStats(float CalcValue) {
  // std::clamp would let NaN through, so it is turned into 0 first.
  const float c = std::isnan(CalcValue) ? 0.0f : std::clamp(CalcValue, 0.0f, 1.0f);
  auto rank = [c](float atZero, float fall) { return static_cast<int32_t>(atZero - fall * c); };
  IranStatsData data;
  data.Inflation = 71.0f - 61.0f * c;
  // An input of 0.5 gives 135.5, stored as 135.
  data.Safety = rank(151, 31);
  data.OilExport = rank(14, 10);
  data.NonOilExport = rank(48, 22);
  data.Money = rank(65, 23);
  data.Passport = rank(116, 23);
  data.FoodSafety = rank(104, 56);
  return data;
}
