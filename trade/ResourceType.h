/*
 * Defines the kinds of resource and pairs them with the text names that the engine's reflection
 * reads.
 */
#pragma once

#include <array>
#include <string_view>

#include "engine/Reflection.h"

// Everything that is traded. Member names are used as text (keys, analytics, logs).
enum class ResourceType {
  // Values count up from Oil at 0, so Dollar is 2 and Contract, the last, is 43.
  Oil, Rial, Dollar, MedicalGood, Meet, Seed, Wheat, Food, Fruit, Cellphone, ElectricalGoods,
  Car, Coffee, Chocolate, Cloth, Toy, CNG, Plastic, Saffron, Caviar, Dung, Pistachio, Rug,
  Chipset, Popularity, AgriculturalMachinery, Won, Microsoft, EAGames, RockstarGame,
  DevolverDigital, Codemasters, Team17, NoMoreRobots, Ubisoft, FocusHomeInteractive, AsoboStudio,
  HeadupGames, Sony, Nintendo, SquareEnix, Capcom, MailRU, Contract
};

// Same order as the enum: a kind inserted there alone would shift the names after it by one. The
// size must grow too, as an extra name does not compile.
inline constexpr std::array<std::string_view, 44> kResourceTypeNames = {
    "Oil", "Rial", "Dollar", "MedicalGood", "Meet", "Seed", "Wheat", "Food", "Fruit",
    "Cellphone", "ElectricalGoods", "Car", "Coffee", "Chocolate", "Cloth", "Toy", "CNG",
    "Plastic", "Saffron", "Caviar", "Dung", "Pistachio", "Rug", "Chipset", "Popularity",
    "AgriculturalMachinery", "Won", "Microsoft", "EAGames", "RockstarGame", "DevolverDigital",
    "Codemasters", "Team17", "NoMoreRobots", "Ubisoft", "FocusHomeInteractive", "AsoboStudio",
    "HeadupGames", "Sony", "Nintendo", "SquareEnix", "Capcom", "MailRU", "Contract"};

// The argument's value is unused; its type alone picks the overload.
inline engine::EnumInfo DescribeEnum(ResourceType) { return {"ResourceType", kResourceTypeNames}; }
