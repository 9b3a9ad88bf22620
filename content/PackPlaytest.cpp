#include "content/PackPlaytest.h"

#include "content/GamePack.h"
#include "content/GameTypes.h"
#include "engine/Engine.h"

std::vector<MissionPlaytestReport> PlaytestGamePack(const std::filesystem::path& root) {
  engine::Engine game;
  RegisterGameTypes(game.Types());
  try {
    LoadGamePack(game, root);
    // The game scene, as the game plays it: its locator holds the base prices and consultant.
    game.LoadScene(0);
  } catch (const engine::ContentLoadError& error) {
    MissionPlaytestReport report;
    report.Faults = error.Errors();
    return {report};
  }
  return PlaytestMissions(game);
}
