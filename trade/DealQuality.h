#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Reflection.h"

// The eight grades of a trade, best first.
enum class TurnResultGeneralQualityStatus {
  Amazing = 0,
  Great = 1,
  VeryGood = 2,
  Good = 3,
  Medium = 4,
  Bad = 5,
  VeryBad = 6,
  Terrible = 7
};

inline constexpr std::array<std::string_view, 8> kQualityNames = {
    "Amazing", "Great", "VeryGood", "Good", "Medium", "Bad", "VeryBad", "Terrible"};

inline engine::EnumInfo DescribeEnum(TurnResultGeneralQualityStatus) {
  return {"TurnResultGeneralQualityStatus", kQualityNames};
}

// The member name ("VeryGood"); empty for a value outside the enumeration.
std::string QualityName(TurnResultGeneralQualityStatus quality);

// One grading row: the grade that starts at a relative gain of `Value`.
struct DealGeneralQuality {
  static constexpr const char* TypeName = "DealGeneralQuality";
  TurnResultGeneralQualityStatus Mode = TurnResultGeneralQualityStatus::Medium;
  float Value = 0.0f;
  template <class B>
  static void Reflect(B& b) {
    b.Field("Mode", &DealGeneralQuality::Mode);
    b.Field("Value", &DealGeneralQuality::Value);
  }
};

// Grades a trade on a table authored from the worst row to the best: the first row, replaced
// by each following row whose threshold Value × scale + scale is reached; the walk stops at the
// first row whose threshold is not. An empty table grades Medium with Value 0.
DealGeneralQuality GradeTradeWorth(const std::vector<DealGeneralQuality>& rows, float TradePosition,
                                   float TradeScale);

// Reports, under the current path, each row whose Value falls below the row before it: a table
// that does not rise from the worst grade to the best never reaches its better grades.
void ValidateGradingRowsRise(engine::LoadContext& context,
                             const std::vector<DealGeneralQuality>& rows);

// The grade name of an asset that has the eight grade texts (Amazing_Text ... Terrible_Text);
// empty for a value outside the enumeration.
template <class T>
const std::string& GradeTextOf(const T& texts, TurnResultGeneralQualityStatus quality) {
  static const std::string empty;
  switch (quality) {
    case TurnResultGeneralQualityStatus::Amazing:
      return texts.Amazing_Text;
    case TurnResultGeneralQualityStatus::Great:
      return texts.Great_Text;
    case TurnResultGeneralQualityStatus::VeryGood:
      return texts.VeryGood_Text;
    case TurnResultGeneralQualityStatus::Good:
      return texts.Good_Text;
    case TurnResultGeneralQualityStatus::Medium:
      return texts.Medium_Text;
    case TurnResultGeneralQualityStatus::Bad:
      return texts.Bad_Text;
    case TurnResultGeneralQualityStatus::VeryBad:
      return texts.VeryBad_Text;
    case TurnResultGeneralQualityStatus::Terrible:
      return texts.Terrible_Text;
  }
  return empty;
}
