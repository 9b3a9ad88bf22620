#pragma once

// The missions of a content pack played by their own rules (trade/MissionPlaytest.h), in a
// game of their own: the pack loaded, its game scene started on a memory store. The content
// check runs it on a sound pack; `tolvaris author DIR playtest` prints its report.

#include <filesystem>
#include <vector>

#include "trade/MissionPlaytest.h"

// A pack that does not load gives one report holding its load faults.
std::vector<MissionPlaytestReport> PlaytestGamePack(const std::filesystem::path& root);
