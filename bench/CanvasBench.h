#pragma once

// An engine showing one canvas for the interface benchmarks: engine types only, the pack's
// fonts, and a first frame already drawn so text is laid out and cached.

#include <benchmark/benchmark.h>

#include "content/GamePack.h"
#include "engine/Engine.h"
#include "engine/EngineTypes.h"
#include "engine/render/RenderSystem.h"

namespace bench_support {

struct CanvasBench {
  explicit CanvasBench(engine::Json objects) {
    engine::RegisterEngineTypes(Game.Types());
    Game.SetFonts(ReadPackFonts(TOLVARIS_SOURCE_ASSETS));
    Game.AddScene("bench", {{"objects", std::move(objects)}});
    Game.LoadScene(0);
    Game.Step();
    Game.Service<engine::RenderSystem>().BuildDrawList();
  }
  engine::Engine Game;
};

// The engine's own work for a frame when nothing changes: updates, layout and the draw list.
inline void MeasureStaticFrames(benchmark::State& state, CanvasBench& canvas) {
  engine::RenderSystem& render = canvas.Game.Service<engine::RenderSystem>();
  for (auto _ : state) {
    canvas.Game.Step();
    engine::DrawList list = render.BuildDrawList();
    benchmark::DoNotOptimize(list.Commands.data());
  }
}

}  // namespace bench_support
