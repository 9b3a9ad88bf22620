#pragma once

// What the benchmarks of the real game share: the repeated figures, the check for the baked
// art and sounds, a fresh game, and the opening's script.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/GamePack.h"
#include "content/GameTypes.h"
#include "engine/Engine.h"
#include "engine/script/PlayScript.h"

namespace bench_support {

// The machines are shared, so each figure is repeated and its fastest repetition reported
// beside the median: the minimum is the least disturbed by other work.
inline double Fastest(const std::vector<double>& runs) {
  return runs.empty() ? 0.0 : *std::min_element(runs.begin(), runs.end());
}
inline void Repeated(benchmark::internal::Benchmark* bench) {
  bench->Repetitions(5)->ComputeStatistics("min", Fastest)->ReportAggregatesOnly(true);
}

// The pictures and sounds baked at build time: without them the scene draws and loads far less,
// and the figures would not compare with those of a full build.
inline bool HasBakedContent(benchmark::State& state) {
  const std::filesystem::path baked = TOLVARIS_BAKED_DIR;
  if (std::filesystem::is_directory(baked / "art") &&
      std::filesystem::is_directory(baked / "audio"))
    return true;
  state.SkipWithError("no baked art and sounds: build tolvaris_art and tolvaris_sounds first");
  return false;
}

// A fresh game on a memory store with a fixed seed, as `tolvaris --headless --seed 1` starts.
inline std::unique_ptr<engine::Engine> NewGame() {
  engine::EngineConfig config;
  config.Seed = 1;
  auto game = std::make_unique<engine::Engine>(std::move(config));
  RegisterGameTypes(game->Types());
  LoadGamePack(*game, TOLVARIS_SOURCE_ASSETS);
  game->LoadScene(0);
  return game;
}

// An example script (scripts/examples/NAME.script), with each screenshot replaced by the frame
// it would have taken, so the game plays exactly as with pictures but rasterises nothing.
inline engine::PlayScript ExampleScript(benchmark::State& state, const std::string& name) {
  const std::string file = "scripts/examples/" + name + ".script";
  std::ifstream in(std::filesystem::path(TOLVARIS_SOURCE_ASSETS).parent_path() / file,
                   std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  engine::PlayScript script = engine::PlayScript::Parse(text.str());
  if (!in || !script.IsValid() || script.Steps.empty())
    state.SkipWithError((file + " is missing or malformed").c_str());
  for (engine::ScriptStep& step : script.Steps)
    if (step.Type == engine::ScriptStep::Kind::Screenshot)
      step = {.Type = engine::ScriptStep::Kind::WaitFrames, .Line = step.Line, .Frames = 1};
  return script;
}

inline engine::PlayScript OpeningScript(benchmark::State& state) {
  return ExampleScript(state, "opening");
}

// A script up to its first wait for `screen`, and one second more so the screen has settled.
inline engine::PlayScript ScriptUpTo(const engine::PlayScript& script, const std::string& screen) {
  engine::PlayScript prefix;
  for (const engine::ScriptStep& step : script.Steps) {
    prefix.Steps.push_back(step);
    if (step.Type == engine::ScriptStep::Kind::WaitUntil && step.Path.starts_with(screen)) break;
  }
  prefix.Steps.push_back({.Type = engine::ScriptStep::Kind::WaitSeconds, .Seconds = 1.0});
  return prefix;
}

inline engine::PlayScript OpeningUpTo(benchmark::State& state, const std::string& screen) {
  return ScriptUpTo(OpeningScript(state), screen);
}

}  // namespace bench_support
