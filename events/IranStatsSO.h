#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/SerializedBaseData.h"

// Which record a statistics board shows: the authored defaults, values calculated from the
// popularity of the first or the second record when that record exists, or whatever the
// screen's texts already hold.
enum class StatsType { Default = 0, FirstPlay = 1, SecondPlay = 2, AutoDetect = 3 };
inline constexpr std::array<std::string_view, 4> kStatsTypeNames = {"Default", "FirstPlay",
                                                                    "SecondPlay", "AutoDetect"};
inline engine::EnumInfo DescribeEnum(StatsType) {
  return {"StatsType", kStatsTypeNames};
}

// A page of national statistics.
class IranStatsSO : public SerializedBaseData {
  TOLVARIS_ASSET(IranStatsSO)
 public:
  StatsType StatTypeToShow = StatsType::Default;
  // What the board's explanation types out. Each board of the game speaks of its own moment
  // (a year in, the end of the term), so the text is the page's; empty keeps the screen's own.
  std::string Explanation;

  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("StatTypeToShow", &IranStatsSO::StatTypeToShow);
    b.Field("Explanation", &IranStatsSO::Explanation);
  }
};
