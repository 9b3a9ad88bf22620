// Sound and pictures: the frame CPU of the opening while its clips start on an audio device,
// and the time to write one 1920x1080 screenshot of the game. bench/README.md has the commands
// and the figures measured. Only the engine's public interface is used, so the same file (with
// bench/GameFixture.h) builds on an older tree for before-and-after figures.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Scene.h"
#include "engine/render/RenderSystem.h"
#include "engine/script/PlayScript.h"
#if __has_include("engine/PngEncoder.h")
#include "engine/PngEncoder.h"
#define TOLVARIS_BENCH_PNG_SETTINGS 1
#endif
#if __has_include("engine/render/DrawList.h")
#define TOLVARIS_BENCH_KEPT_DRAW_LIST 1
#endif
#if __has_include("engine/audio/WavLayout.h")
#include "engine/Audio.h"
#define TOLVARIS_BENCH_PREFETCH 1
#endif

namespace {

using namespace bench_support;

double ThreadCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// Each frame's CPU time on the frame thread, from one frame's start to the next, and the frame
// at which each watched screen first shows. Made before any other service, so its BeginFrame
// runs first.
class FrameCpuMeter : public engine::EngineService {
 public:
  struct Watch {
    std::string Path;
    int64_t ShownAt = -2;  // index into Frames of the frame that showed it
  };

  explicit FrameCpuMeter(engine::Engine& engine) : Owner(engine) {}

  void BeginFrame() override {
    const double now = ThreadCpuMilliseconds();
    if (Last >= 0.0) Frames.push_back(now - Last);
    Last = now;
    for (Watch& watch : Watches) {
      if (watch.ShownAt > -2) continue;
      const engine::GameObject* object = Owner.GetScene().FindByPath(watch.Path);
      // Seen at the start of a frame: the frame that just ended showed it.
      if (object != nullptr && object->ActiveInHierarchy())
        watch.ShownAt = static_cast<int64_t>(Frames.size()) - 1;
    }
  }

#ifdef TOLVARIS_BENCH_KEPT_DRAW_LIST
  // The draw list a window keeps, built again only after a change, is part of its frame.
  void EndFrame() override {
    Owner.Service<engine::RenderSystem>().CurrentDrawList();
  }
#endif

  // The worst frame among the `count` frames from `from` on.
  double WorstFrom(int64_t from, int64_t count) const {
    if (from < 0) return -1.0;
    double worst = 0.0;
    for (int64_t i = from; i < std::min<int64_t>(from + count, std::ssize(Frames)); ++i)
      worst = std::max(worst, Frames[static_cast<size_t>(i)]);
    return worst;
  }

  std::vector<Watch> Watches;
  std::vector<double> Frames;

 private:
  engine::Engine& Owner;
  double Last = -1.0;
};

// The whole opening on an engine with an audio device (SDL's dummy driver: it mixes in real time
// on its own thread like a sound card) and the simulated clock, as a window plays it: the draw
// list kept as a window keeps it, not rasterised. The counters are the frame thread's CPU: the
// worst frame of the second after the introduction's narrative box and after the congress first
// show (when their clips start), the worst frame of the whole run, and how many frames took more
// than 16 ms.
void BM_OpeningWithSoundFrameCpu(benchmark::State& state) {
  if (!HasBakedContent(state)) return;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::PlayScript opening = OpeningScript(state);
  double narrative = 0.0, congress = 0.0, worst = 0.0, over = 0.0, late = 0.0, shown = 0.0,
         worstAt = 0.0, congressShown = 0.0;
  for (auto _ : state) {
    engine::EngineConfig config;
    config.Seed = 1;
    config.Headless = false;
    config.WallClock = std::make_unique<engine::SimulatedClock>();
    auto game = std::make_unique<engine::Engine>(std::move(config));
    FrameCpuMeter& meter = game->Service<FrameCpuMeter>();
    meter.Watches = {{"Canvas/Narrative Box", -2}, {"Canvas/Congress", -2}};
    RegisterGameTypes(game->Types());
    LoadGamePack(*game, TOLVARIS_SOURCE_ASSETS);
    game->LoadScene(0);
    engine::ScriptResult result = engine::RunPlayScript(*game, opening);
    if (!result.Ok) {
      state.SkipWithError(result.Describe("opening.script").c_str());
      return;
    }
#ifdef TOLVARIS_BENCH_PREFETCH
    late = static_cast<double>(game->Service<engine::AudioSystem>().LatePlays());
#endif
    game->Quit();
    narrative = std::max(narrative, meter.WorstFrom(meter.Watches[0].ShownAt, 60));
    shown = static_cast<double>(meter.Watches[0].ShownAt);
    congress = std::max(congress, meter.WorstFrom(meter.Watches[1].ShownAt, 60));
    const auto worstFrame = std::max_element(meter.Frames.begin(), meter.Frames.end());
    worst = std::max(worst, *worstFrame);
    worstAt = static_cast<double>(worstFrame - meter.Frames.begin());
    congressShown = static_cast<double>(meter.Watches[1].ShownAt);
    over = static_cast<double>(std::count_if(meter.Frames.begin(), meter.Frames.end(),
                                             [](double ms) { return ms > 16.0; }));
  }
  state.counters["narrative_start_ms"] = narrative;
  state.counters["narrative_frame"] = shown;
  state.counters["congress_frame"] = congressShown;
  state.counters["worst_frame_at"] = worstAt;
  state.counters["congress_start_ms"] = congress;
  state.counters["worst_frame_ms"] = worst;
  state.counters["frames_over_16ms"] = over;
#ifdef TOLVARIS_BENCH_PREFETCH
  state.counters["late_plays"] = late;
#endif
}
BENCHMARK(BM_OpeningWithSoundFrameCpu)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Apply(Repeated);

#ifdef TOLVARIS_BENCH_PREFETCH
// Decoding every clip of the pack on the decoding thread, as a window engine does from pack load:
// the time from loading the pack to the last clip decoded. It runs beside the frames, so it is
// how soon after start every clip is ready, not frame time.
void BM_PackSoundsDecoded(benchmark::State& state) {
  if (!HasBakedContent(state)) return;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (auto _ : state) {
    engine::EngineConfig config;
    config.Headless = false;
    config.WallClock = std::make_unique<engine::SimulatedClock>();
    engine::Engine game(std::move(config));
    RegisterGameTypes(game.Types());
    const auto start = std::chrono::steady_clock::now();
    LoadGamePack(game, TOLVARIS_SOURCE_ASSETS);
    game.Service<engine::AudioSystem>().WaitForDecodes();
    // Closing the device afterwards is not decoding.
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_PackSoundsDecoded)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Apply(Repeated);
#endif

// A 1920x1080 frame of the congress, as the opening's screenshot of it shows.
engine::Image CongressPicture(benchmark::State& state) {
  engine::EngineConfig config;
  config.Seed = 1;
  engine::Engine game(std::move(config));
  RegisterGameTypes(game.Types());
  LoadGamePack(game, TOLVARIS_SOURCE_ASSETS);
  game.LoadScene(0);
  engine::ScriptResult reached = engine::RunPlayScript(game, OpeningUpTo(state, "Canvas/Congress"));
  if (!reached.Ok) state.SkipWithError(reached.Describe("opening.script").c_str());
  engine::Image picture = game.Service<engine::RenderSystem>().RenderFrame();
  game.Quit();
  return picture;
}

// Writing one screenshot: SavePng of the congress picture to a file.
void BM_ScreenshotSave(benchmark::State& state) {
  if (!HasBakedContent(state)) return;
  const engine::Image picture = CongressPicture(state);
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("tolvaris-bench-" + std::to_string(getpid()) + ".png");
  for (auto _ : state) engine::SavePng(picture, file);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
  state.counters["pixels"] = static_cast<double>(picture.Pixels.size());
  std::filesystem::remove(file);
}
BENCHMARK(BM_ScreenshotSave)->Unit(benchmark::kMillisecond)->Apply(Repeated);

// Rasterising that frame, the other half of a screenshot.
void BM_ScreenshotRender(benchmark::State& state) {
  if (!HasBakedContent(state)) return;
  engine::EngineConfig config;
  config.Seed = 1;
  engine::Engine game(std::move(config));
  RegisterGameTypes(game.Types());
  LoadGamePack(game, TOLVARIS_SOURCE_ASSETS);
  game.LoadScene(0);
  engine::ScriptResult reached = engine::RunPlayScript(game, OpeningUpTo(state, "Canvas/Congress"));
  if (!reached.Ok) state.SkipWithError(reached.Describe("opening.script").c_str());
  engine::RenderSystem& render = game.Service<engine::RenderSystem>();
  for (auto _ : state) benchmark::DoNotOptimize(render.RenderFrame().Pixels.data());
}
BENCHMARK(BM_ScreenshotRender)->Unit(benchmark::kMillisecond)->Apply(Repeated);

#ifdef TOLVARIS_BENCH_PNG_SETTINGS
// The encoder's settings on the congress picture, in memory: compression level and row filter
// against time and size, which chose the default.
void BM_PngEncodeSettings(benchmark::State& state) {
  if (!HasBakedContent(state)) return;
  static const engine::Image picture = CongressPicture(state);
  const engine::PngSettings settings{static_cast<int>(state.range(0)),
                                     static_cast<engine::PngRowFilter>(state.range(1))};
  size_t bytes = 0;
  for (auto _ : state) bytes = engine::EncodePng(picture, settings).size();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PngEncodeSettings)
    ->ArgsProduct({{1, 3, 6}, {0, 1, 2}})
    ->ArgNames({"level", "filter"})
    ->Unit(benchmark::kMillisecond)
    ->Apply(Repeated);
#endif

}  // namespace
