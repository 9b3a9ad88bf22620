#include <benchmark/benchmark.h>

#include "CanvasBench.h"

namespace {

using namespace engine;

// 500 nodes: 100 panels, each with a picture, a label and three decorated children.
Json GalleryLikeCanvas() {
  Json panels = Json::array();
  for (int i = 0; i < 100; ++i) {
    Json children = Json::array();
    for (int c = 0; c < 3; ++c) {
      children.push_back({{"name", "Piece" + std::to_string(c)},
                          {"components",
                           {{{"type", "RectTransform"},
                             {"AnchoredPosition", {c * 20, 0}},
                             {"SizeDelta", {16, 16}}},
                            {{"type", "UIImage"}, {"Sprite", "ui/star"}}}}});
    }
    children.push_back({{"name", "Label"},
                        {"components",
                         {{{"type", "RectTransform"}, {"SizeDelta", {170, 40}}},
                          {{"type", "UIText"},
                           {"Text", "کشور شمارهٔ " + std::to_string(i) + " با ۲۵ کالا"},
                           {"FontSize", 22}}}}});
    panels.push_back({{"name", "Panel" + std::to_string(i)},
                      {"components",
                       {{{"type", "RectTransform"},
                         {"AnchoredPosition", {(i % 10) * 180 - 810, (i / 10) * 100 - 450}},
                         {"SizeDelta", {170, 90}}},
                        {{"type", "UIImage"}, {"Sprite", "ui/panel"}}}},
                      {"children", children}});
  }
  return Json::array({{{"name", "Canvas"},
                       {"components", {{{"type", "Canvas"}}, {{"type", "RectTransform"}}}},
                       {"children", panels}}});
}

struct Fixture : bench_support::CanvasBench {
  Fixture() : CanvasBench(GalleryLikeCanvas()) {}
};

// The engine's own work for a frame of 500 nodes and 100 labels: updates, layout and the draw
// list, with text already cached (as every frame after the first).
void BM_InterfaceFrameCpu(benchmark::State& state) {
  Fixture fixture;
  bench_support::MeasureStaticFrames(state, fixture);
}
BENCHMARK(BM_InterfaceFrameCpu)->Unit(benchmark::kMicrosecond);

// The same frame rasterised in software at 1920×1080, as a screenshot is taken.
void BM_InterfaceFrameSoftwareRaster(benchmark::State& state) {
  Fixture fixture;
  RenderSystem& render = fixture.Game.Service<RenderSystem>();
  render.RenderFrame();
  for (auto _ : state) {
    Image frame = render.RenderFrame();
    benchmark::DoNotOptimize(frame.Pixels.data());
  }
}
BENCHMARK(BM_InterfaceFrameSoftwareRaster)->Unit(benchmark::kMillisecond);

}  // namespace
