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
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/WorldShapes.h"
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
  // The statistics board and the final result open on a save prepared as their play scripts'
  // saves are: the turn and the element they stand at.
  auto prepared = [&](int32_t turn, int32_t element) {
    engine::PreferenceStore& prefs = game->Preferences();
    prefs.SetInt("TurnNumSaveName_SaveName", turn);
    prefs.SetInt("TurnManagerStreamIndexSaveName_SaveName", element);
    prefs.SetInt("PlayerPassedCongress_SaveName", 1);
    prefs.SetFloat("PlayerPopularitySave_Record01", 64.0f);
    for (int32_t each = 0; each < 10; ++each) {
      prefs.SetFloat("TurnPopularity_" + std::to_string(each), 50.0f + 3.0f * each);
      prefs.SetFloat("BestScoreTurn_" + std::to_string(each), 20000.0f + 4000.0f * each);
    }
    prefs.SetInt("DealQuality_GoodCountSave", 6);
    prefs.SetInt("DealQuality_BadCountSave", 2);
    game->LoadScene(0);
    game->RunFrames(60 * 3);
  };
  if (screen == "Canvas/Iran Stats") prepared(1, 1);
  if (screen == "Canvas/Final Result") prepared(9, 4);
  // The turn's result closes the first mission, played by its script.
  if (screen == "Canvas/Turn Result") {
    engine::ScriptResult played = engine::RunPlayScript(*game, OpeningScript(state));
    if (played.Ok)
      played = engine::RunPlayScript(*game, ScriptUpTo(ExampleScript(state, "mission"), screen));
    game->RunFrames(60 * 4);
  }
  if (screen == "Canvas/Iran Stats" || screen == "Canvas/Final Result" ||
      screen == "Canvas/Turn Result") {
    engine::GameObject* object = game->GetScene().FindByPath(screen);
    if (object == nullptr || !object->ActiveInHierarchy()) {
      state.SkipWithError(("the prepared save does not reach " + screen).c_str());
      return nullptr;
    }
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
TOLVARIS_SCREEN_FRAME(iran_stats, "Canvas/Iran Stats");
TOLVARIS_SCREEN_FRAME(turn_result, "Canvas/Turn Result");
TOLVARIS_SCREEN_FRAME(final_result, "Canvas/Final Result");

// The world map page of the first mission while the player pans and zooms, at either end of the
// zoom (the camera's size, 10 fully out, 2 fully in): the finger drags the map every frame and
// every fourth frame the wheel turns a notch in or out, so the camera moves and the draw list is
// built again, as a window does it (not rasterised).
void BM_MapPageFrame(benchmark::State& state) {
  if (!HasBakedContent(state)) return;
  auto game = ShowScreen(state, "Canvas/Office");
  if (!game) return;
  const float size = static_cast<float>(state.range(0));
  engine::ScriptResult opened = engine::RunPlayScript(
      *game, engine::PlayScript::Parse("press Canvas/Office/Page Dock/Map Button\n"
                                       "wait-until Canvas/Map Page 5s\nwait 1s\n"));
  engine::Camera* camera = engine::Camera::Main(game->GetScene());
  if (!opened.Ok || camera == nullptr) {
    state.SkipWithError(("the map does not open: " + opened.Describe("map")).c_str());
    return;
  }
  engine::Input& input = game->GetInput();
  input.PointerPosition = {960, 540};
  for (int i = 0; i < 60 && camera->OrthographicSize > size; ++i) {
    input.Wheel(1);
    game->Step();
  }
  engine::RenderSystem& render = game->Service<engine::RenderSystem>();
  render.CheckUnmarkedChanges = false;
  render.CurrentDrawList();
  input.PointerDown(0, {960, 540});
  game->Step();
  int64_t frame = 0;
  size_t vertices = 0;
  for (auto _ : state) {
    // Back and forth across 200 pixels, and the wheel in and out by turns.
    const float x = 860.0f + static_cast<float>((frame * 10) % 200);
    input.PointerMove(0, {x, 540.0f + static_cast<float>(frame % 2) * 8});
    // Every fourth frame a notch, away from the end of the zoom and back by turns.
    if (frame % 4 == 3) input.Wheel(((frame / 4) % 2 == 0) == (size >= 10) ? 1.0f : -1.0f);
    ++frame;
    game->Step();
    const engine::DrawList& list = render.CurrentDrawList();
    vertices = 0;
    for (const auto& command : list.Commands) vertices += command.Triangles.size();
    benchmark::DoNotOptimize(list.Commands.data());
  }
  input.PointerUp(0, {960, 540});
  state.counters["camera_size"] = camera->OrthographicSize;
  // The corners the map keeps for its zoom levels (20 bytes each).
  size_t kept = 0;
  for (const auto* shape : game->GetScene().FindObjectsOfType<engine::PolygonRenderer>(true))
    kept += shape->KeptVertices();
  state.counters["kept_mb"] = static_cast<double>(kept) * 20 / (1024.0 * 1024.0);
  state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_MapPageFrame)->Arg(10)->Arg(2)->Unit(benchmark::kMillisecond)->Apply(Repeated);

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
