#pragma once

// Proves a mission's content with the mission's own code: a MissionIO is prepared for the
// mission in a running game scene and its prices, acceptance test, task checks and scoring
// answer every question, so content tools hold no copy of the trading rules.
//
// - Every main task can be done from the starting inventory with one partner: an import or
//   value task by one exchange the partner accepts (everything it does not refuse offered for
//   the units), an export task by a partner that takes the resource, with units enough to send
//   them and hand them in.
// - The scoring constants make sense: the worst value and time lie below the best ones, and the
//   untouched starting inventory scores under the best value.
// - A sample game (MissionWalkthroughSO) plays through: each trade is one the offer form allows
//   (the player holds what it gives and the partner does not refuse it, the partner holds what
//   it gives, both sides together fit the mission's deal capacity in units) and the partner
//   accepts; then every main task is done and the score reaches the best value.

#include <optional>
#include <string>
#include <vector>

#include "engine/Reflection.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine
class MissionDataSO;
class MissionWalkthroughSO;

// A fault below an asset: Path continues the asset's own path (".MainTasks[1]").
struct PlaytestFault {
  std::string Path;
  std::string Reason;
};

std::vector<PlaytestFault> ProveMainTasks(engine::Scene& scene, const MissionDataSO& mission);
// `startingValue` receives the score of the untouched starting inventory.
std::vector<PlaytestFault> CheckScoring(engine::Scene& scene, const MissionDataSO& mission,
                                        float& startingValue);
// `reached` receives the mission's sell value at the end, when the game plays through.
std::vector<PlaytestFault> ReplayWalkthrough(engine::Scene& scene,
                                             const MissionWalkthroughSO& walkthrough,
                                             std::optional<float>& reached);

struct MissionPlaytestReport {
  std::string MissionId;
  float WorstValue = 0.0f;  // the mission's MissionWorstAV and MissionBestAV
  float BestValue = 0.0f;
  float StartingValue = 0.0f;
  // The sample game's final value, when the mission has one that plays through.
  std::optional<float> WalkthroughValue;
  std::vector<engine::ContentError> Faults;
};

// Every mission and sample game of the game's pack, in its game scene, which must be loaded (its
// locator supplies the base prices and the deal consultant). Faults name the file and the path.
std::vector<MissionPlaytestReport> PlaytestMissions(engine::Engine& game);
