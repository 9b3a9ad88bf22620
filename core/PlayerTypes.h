/*
 * Declares two enums, each with a name table and a DescribeEnum overload that hands the table to
 * reflection. The overload is picked by parameter type alone; the value passed is ignored.
 */
#pragma once

#include <array>
#include <string_view>

#include "engine/Reflection.h"

enum class PartyType { Reformist, Independent, Principlist };
/* Indexed by enum value, so both orders must match: Principlist is 2 in each. */
inline constexpr std::array<std::string_view, 3> kPartyTypeNames = {"Reformist", "Independent",
                                                                    "Principlist"};
inline engine::EnumInfo DescribeEnum(PartyType) {
  return {"PartyType", kPartyTypeNames};
}

enum class NewspaperPerformance { Excellent, Medium, Bad };
inline constexpr std::array<std::string_view, 3> kNewspaperPerformanceNames = {"Excellent",
                                                                               "Medium", "Bad"};
inline engine::EnumInfo DescribeEnum(NewspaperPerformance) {
  return {"NewspaperPerformance", kNewspaperPerformanceNames};
}
