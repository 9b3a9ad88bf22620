#include <benchmark/benchmark.h>

#include "CanvasBench.h"
#include "engine/ui/Layout.h"

namespace {

using namespace engine;

// The 100 panels of the interface benchmark, placed by a right-to-left grid instead of by hand.
Json GridCanvas() {
  Json panels = Json::array();
  for (int i = 0; i < 100; ++i) {
    Json children = Json::array();
    for (int c = 0; c < 3; ++c)
      children.push_back({{"name", "Piece" + std::to_string(c)},
                          {"components",
                           {{{"type", "RectTransform"}, {"SizeDelta", {16, 16}}},
                            {{"type", "UIImage"}, {"Sprite", "ui/star"}}}}});
    children.push_back({{"name", "Label"},
                        {"components",
                         {{{"type", "RectTransform"}, {"SizeDelta", {170, 40}}},
                          {{"type", "UIText"},
                           {"Text", "کشور شمارهٔ " + std::to_string(i) + " با ۲۵ کالا"},
                           {"FontSize", 22}}}}});
    panels.push_back({{"name", "Panel" + std::to_string(i)},
                      {"components",
                       {{{"type", "RectTransform"}},
                        {{"type", "UIImage"}, {"Sprite", "ui/panel"}},
                        {{"type", "HorizontalLayout"}, {"Spacing", 4}}}},
                      {"children", children}});
  }
  Json grid = {{"name", "Grid"},
               {"components",
                {{{"type", "RectTransform"},
                  {"AnchorMin", {0, 0}},
                  {"AnchorMax", {1, 1}},
                  {"SizeDelta", {0, 0}}},
                 {{"type", "GridLayout"},
                  {"CellSize", {170, 90}},
                  {"Spacing", {10, 10}},
                  {"Align", "Center"},
                  {"CrossAlign", "Center"}}}},
               {"children", panels}};
  return Json::array({{{"name", "Canvas"},
                       {"components", {{{"type", "Canvas"}}, {{"type", "RectTransform"}}}},
                       {"children", {grid}}}});
}

struct Fixture : bench_support::CanvasBench {
  Fixture() : CanvasBench(GridCanvas()), Grid(Game.GetScene().FindByPath("Canvas/Grid")) {}
  GameObject* Grid = nullptr;
};

// A frame of the laid-out screen when nothing changes: compare with BM_InterfaceFrameCpu, the
// same nodes placed by hand. The boxes only check their flag.
void BM_LayoutStaticScreenFrame(benchmark::State& state) {
  Fixture fixture;
  bench_support::MeasureStaticFrames(state, fixture);
}
BENCHMARK(BM_LayoutStaticScreenFrame)->Unit(benchmark::kMicrosecond);

// One cell hidden or shown: the grid places its 100 cells again and each cell's row its four
// children.
void BM_LayoutGridRebuild(benchmark::State& state) {
  Fixture fixture;
  GameObject* cell = fixture.Grid->Children().front();
  auto* grid = fixture.Grid->GetComponent<GridLayout>();
  bool shown = true;
  for (auto _ : state) {
    shown = !shown;
    cell->SetActive(shown);
    grid->LayoutIfDirty();
    benchmark::DoNotOptimize(grid->LayoutCount());
  }
}
BENCHMARK(BM_LayoutGridRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
