// The real game scene with the real content pack: reloading it, one frame of the heaviest
// screens of the opening, and the whole opening played as its script plays it. These are the
// figures to compare before and after a restructuring of the game's layers; bench/README.md
// has the commands and the figures measured.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/RenderSystem.h"
#include "engine/script/PlayScript.h"

namespace {

using namespace bench_support;

// Reloading the game scene as a new turn does: every object destroyed and built again from the
// scene description, then the first frame, which starts every component.
void BM_GameSceneReload(benchmark::State& state) {
  if (!HasBakedContent(state)) return;
  auto game = NewGame();
  game->RunFrames(1);
  const size_t objects = game->GetScene().ObjectCount();
  for (auto _ : state) {
    game->LoadScene(0);
    game->Step();
  }
  if (game->GetScene().ObjectCount() != objects) state.SkipWithError("the reload lost objects");
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_GameSceneReload)->Unit(benchmark::kMillisecond)->Apply(Repeated);

// Frames while a screen shows, as a window runs them: `idle` is the frame (updates, routines,
// animations) and the draw list kept from the last change, `rebuilt` the same with the draw list
// built again, as on a frame where something changed. Neither rasterises. The opening's screens
// are reached by playing its script up to its first wait for the screen, and one second more so
// it has settled; the gallery is its own scene.
enum class FrameKind { Idle, Rebuilt };

std::unique_ptr<engine::Engine> ShowScreen(benchmark::State& state, const std::string& screen) {
  auto game = NewGame();
  if (screen == "gallery") {
    for (int i = 0; i < game->SceneCount(); ++i)
      if (game->SceneLabel(i).find("Gallery") != std::string::npos) game->LoadScene(i);
    game->RunFrames(60);
    return game;
  }
  // The office's screens come after the opening, on the first mission.
  const bool office = screen.starts_with("Canvas/Office") || screen.starts_with("Canvas/Mission");
  engine::ScriptResult reached = office ? engine::RunPlayScript(*game, OpeningScript(state))
                                        : engine::RunPlayScript(*game, OpeningUpTo(state, screen));
  if (office && reached.Ok)
    reached = engine::RunPlayScript(*game, ScriptUpTo(ExampleScript(state, "office"), screen));
  engine::GameObject* object = game->GetScene().FindByPath(screen);
  if (!reached.Ok || object == nullptr || !object->ActiveInHierarchy()) {
    state.SkipWithError(
        ("the opening does not reach " + screen + ": " + reached.Describe("opening.script"))
            .c_str());
    return nullptr;
  }
  return game;
}

void BM_ScreenFrameCpu(benchmark::State& state, const std::string& screen, FrameKind kind) {
  if (!HasBakedContent(state)) return;
  auto game = ShowScreen(state, screen);
  if (!game) return;
  engine::RenderSystem& render = game->Service<engine::RenderSystem>();
  render.CheckUnmarkedChanges = false;
  render.CurrentDrawList();  // the first list lays out and caches the screen's text
  const int64_t builds = render.DrawListBuilds();
  size_t commands = 0;
  for (auto _ : state) {
    game->Step();
    if (kind == FrameKind::Idle) {
      const engine::DrawList& list = render.CurrentDrawList();
      commands = list.Commands.size();
      benchmark::DoNotOptimize(list.Commands.data());
    } else {
      engine::DrawList list = render.BuildDrawList();
      commands = list.Commands.size();
      benchmark::DoNotOptimize(list.Commands.data());
    }
  }
  state.counters["draw_commands"] = static_cast<double>(commands);
  state.counters["objects"] = static_cast<double>(game->GetScene().ObjectCount());
  if (kind == FrameKind::Idle)
    state.counters["builds_per_frame"] = benchmark::Counter(
        static_cast<double>(render.DrawListBuilds() - builds), benchmark::Counter::kAvgIterations);
}
#define TOLVARIS_SCREEN_FRAME(name, screen)                                                     \
  BENCHMARK_CAPTURE(BM_ScreenFrameCpu, name##_idle, std::string(screen), FrameKind::Idle)       \
      ->Unit(benchmark::kMicrosecond)                                                           \
      ->Apply(Repeated);                                                                        \
  BENCHMARK_CAPTURE(BM_ScreenFrameCpu, name##_rebuilt, std::string(screen), FrameKind::Rebuilt) \
      ->Unit(benchmark::kMicrosecond)                                                           \
      ->Apply(Repeated)
TOLVARIS_SCREEN_FRAME(news, "Canvas/Narrative Box");
TOLVARIS_SCREEN_FRAME(selection, "Canvas/Character Selection");
TOLVARIS_SCREEN_FRAME(congress, "Canvas/Congress");
TOLVARIS_SCREEN_FRAME(gallery, "gallery");
TOLVARIS_SCREEN_FRAME(office_inventory, "Canvas/Office Overlay/Inventory Window");
TOLVARIS_SCREEN_FRAME(mission_page, "Canvas/Mission Page");

// The whole opening played headless, in process: the pack loaded, the scene started, every
// step of the script on the simulated clock. bench/opening.sh times the executable doing the
// same.
void BM_OpeningHeadless(benchmark::State& state) {
  if (!HasBakedContent(state)) return;
  engine::PlayScript opening = OpeningScript(state);
  int64_t frames = 0;
  for (auto _ : state) {
    auto game = NewGame();
    engine::ScriptResult result = engine::RunPlayScript(*game, opening);
    if (!result.Ok) {
      state.SkipWithError(result.Describe("opening.script").c_str());
      return;
    }
    frames = result.Frames;
    game->Quit();
  }
  state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_OpeningHeadless)->Unit(benchmark::kMillisecond)->Apply(Repeated);

}  // namespace
