/*
 * Ties each country to its text name by position: the enum value is the index into the name table.
 * Reflection reads the names through DescribeEnum, and friendship preference keys are built from
 * them.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/Reflection.h"

// Every trading partner; Iran is the player's own country.
enum class Country {
  Iran,
  USA,
  Iraq,
  Armenia,
  Turkey,
  SaudiArabia,
  Afghanistan,
  UnitedArabEmirates,
  Syria,
  Russia,
  England,
  Germany,
  Spain,
  Italy,
  France,
  Venezuela,
  Brazil,
  Djibouti,
  Chine,
  SouthKorea,
  NorthKorea,
  India,
  Japan,
  Pirate,
  Colombia
};

// Needs the enum's order and length; Chine, for instance, is value 18 and entry 18.
inline constexpr std::array<std::string_view, 25> kCountryNames = {
    "Iran",       "USA",         "Iraq",        "Armenia",
    "Turkey",     "SaudiArabia", "Afghanistan", "UnitedArabEmirates",
    "Syria",      "Russia",      "England",     "Germany",
    "Spain",      "Italy",       "France",      "Venezuela",
    "Brazil",     "Djibouti",    "Chine",       "SouthKorea",
    "NorthKorea", "India",       "Japan",       "Pirate",
    "Colombia"};

inline engine::EnumInfo DescribeEnum(Country) {
  return {"Country", kCountryNames};
}

// Preference key of a country's working friendship.
inline std::string FriendshipKey(Country country) {
  // Turkey gives "DFRTurkey". Renaming an entry leaves friendship stored under the old key unread.
  return "DFR" + std::string(kCountryNames[static_cast<size_t>(country)]);
}
