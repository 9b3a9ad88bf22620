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

#include "content/GamePack.h"
#include "content/GameTypes.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/RenderSystem.h"
#include "engine/script/PlayScript.h"

namespace {

// The machines are shared, so each figure is repeated and its fastest repetition reported
// beside the median: the minimum is the least disturbed by other work.
double Fastest(const std::vector<double>& runs) {
  return runs.empty() ? 0.0 : *std::min_element(runs.begin(), runs.end());
}
void Repeated(benchmark::internal::Benchmark* bench) {
  bench->Repetitions(5)->ComputeStatistics("min", Fastest)->ReportAggregatesOnly(true);
}

std::filesystem::path SourceTree() {
  return std::filesystem::path(TOLVARIS_SOURCE_ASSETS).parent_path();
}

// The pictures and sounds baked at build time: without them the scene draws and loads far less,
// and the figures would not compare with those of a full build.
bool HasBakedContent(benchmark::State& state) {
  const std::filesystem::path baked = TOLVARIS_BAKED_DIR;
  if (std::filesystem::is_directory(baked / "art") &&
      std::filesystem::is_directory(baked / "audio"))
    return true;
  state.SkipWithError("no baked art and sounds: build tolvaris_art and tolvaris_sounds first");
  return false;
}

// A fresh game on a memory store with a fixed seed, as `tolvaris --headless --seed 1` starts.
std::unique_ptr<engine::Engine> NewGame() {
  engine::EngineConfig config;
  config.Seed = 1;
  auto game = std::make_unique<engine::Engine>(std::move(config));
  RegisterGameTypes(game->Types());
  LoadGamePack(*game, TOLVARIS_SOURCE_ASSETS);
  game->LoadScene(0);
  return game;
}

// The opening's own script, with each screenshot replaced by the frame it would have taken,
// so the game plays exactly as with pictures but rasterises nothing.
engine::PlayScript OpeningScript(benchmark::State& state) {
  std::ifstream in(SourceTree() / "scripts/examples/opening.script", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  engine::PlayScript script = engine::PlayScript::Parse(text.str());
  if (!in || !script.IsValid() || script.Steps.empty())
    state.SkipWithError("scripts/examples/opening.script is missing or malformed");
  for (engine::ScriptStep& step : script.Steps)
    if (step.Type == engine::ScriptStep::Kind::Screenshot)
      step = {.Type = engine::ScriptStep::Kind::WaitFrames, .Line = step.Line, .Frames = 1};
  return script;
}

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
  engine::PlayScript opening = OpeningScript(state);
  engine::PlayScript prefix;
  for (const engine::ScriptStep& step : opening.Steps) {
    prefix.Steps.push_back(step);
    if (step.Type == engine::ScriptStep::Kind::WaitUntil && step.Path.starts_with(screen)) break;
  }
  prefix.Steps.push_back({.Type = engine::ScriptStep::Kind::WaitSeconds, .Seconds = 1.0});
  engine::ScriptResult reached = engine::RunPlayScript(*game, prefix);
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

// Times each frame of the engine from its first hook to its last, with the draw list kept as a
// window keeps it: the frames where a screen or a clip starts are the ones to watch.
class FrameTimer : public engine::EngineService {
 public:
  explicit FrameTimer(engine::Engine& engine) : Owner(engine) {}
  void BeginFrame() override { Began = std::chrono::steady_clock::now(); }
  void EndFrame() override {
    Owner.Service<engine::RenderSystem>().CurrentDrawList();
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Began).count();
    if (ms > Worst) {
      Worst = ms;
      WorstFrame = Owner.GetTime().FrameCount;
    }
    if (ms > 16.0) {
      ++Over16;
      Slow += (Slow.empty() ? "" : ", ") + std::string("frame ") +
              std::to_string(Owner.GetTime().FrameCount) + ": " +
              std::to_string(static_cast<int>(ms)) + " ms";
    }
  }
  engine::Engine& Owner;
  std::chrono::steady_clock::time_point Began;
  double Worst = 0;
  int64_t WorstFrame = 0;
  int Over16 = 0;
  std::string Slow;
};

// The opening as a window plays it, frame by frame: the worst frame's engine CPU and how many
// frames took over 16 ms. The timer is made after the game's services, so it sees their work.
void BM_OpeningWorstFrame(benchmark::State& state) {
  if (!HasBakedContent(state)) return;
  engine::PlayScript opening = OpeningScript(state);
  double worst = 0;
  int64_t worstFrame = 0;
  int over = 0;
  for (auto _ : state) {
    auto game = NewGame();
    game->Service<engine::RenderSystem>().CheckUnmarkedChanges = false;
    FrameTimer& timer = game->Service<FrameTimer>();
    engine::ScriptResult result = engine::RunPlayScript(*game, opening);
    if (!result.Ok) {
      state.SkipWithError(result.Describe("opening.script").c_str());
      return;
    }
    worst = timer.Worst;
    worstFrame = timer.WorstFrame;
    over = timer.Over16;
    state.SetLabel(timer.Slow);
    game->Quit();
  }
  state.counters["worst_frame_ms"] = worst;
  state.counters["worst_frame"] = static_cast<double>(worstFrame);
  state.counters["frames_over_16ms"] = over;
}
BENCHMARK(BM_OpeningWorstFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
