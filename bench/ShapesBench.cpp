#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "CanvasBench.h"
#include "content/GamePack.h"
#include "engine/GameObject.h"
#include "engine/TextRenderer.h"
#include "engine/render/Geometry.h"
#include "engine/ui/UIShapes.h"

namespace {

using namespace engine;

// A 200-corner outline, every other corner dipping in at a random depth: concave throughout,
// like a coastline at the world map's detail.
std::vector<Vector2> ConcaveOutline() {
  std::vector<Vector2> points;
  uint32_t seed = 12345;
  for (int i = 0; i < 200; ++i) {
    seed = seed * 1664525u + 1013904223u;
    double depth = 0.35 + 0.4 * (seed >> 8) / double(1u << 24);
    double r = i % 2 == 0 ? 1.0 : depth;
    double angle = 2 * std::numbers::pi * i / 200;
    points.push_back({static_cast<float>(500 + 400 * r * std::cos(angle)),
                      static_cast<float>(500 + 400 * r * std::sin(angle))});
  }
  return points;
}

void BM_TriangulateConcaveOutline(benchmark::State& state) {
  const std::vector<Vector2> outline = ConcaveOutline();
  for (auto _ : state) {
    Triangulation cut = TriangulatePolygon(outline);
    benchmark::DoNotOptimize(cut.Triangles.data());
  }
  state.counters["triangles"] =
      static_cast<double>(TriangulatePolygon(outline).Triangles.size() / 3);
}
BENCHMARK(BM_TriangulateConcaveOutline);

// A draw context with the pack's fonts and no art.
class BenchContext final : public DrawContext {
 public:
  BenchContext(DrawList& list)
      : DrawContext(list, 1.0f, {}),
        Regular(TextRenderer::FontFiles(ReadPackFonts(TOLVARIS_SOURCE_ASSETS), false)) {}
  const Sprite* FindSprite(std::string_view) override { return nullptr; }
  TextRenderer* Fonts(bool) override { return &Regular; }
  TextRenderer Regular;
};

// The commands of a 12-value line chart of two series with markers and every label: the
// geometry is built again each time, the labels' pictures come from the text cache as they
// would frame after frame.
void BM_LineChartCommands(benchmark::State& state) {
  Json series = Json::array(
      {{{"Values", {48, 52, 47, 55, 61, 58, 57, 63, 60, 66, 64, 69}}, {"Markers", true}},
       {{"Values", {41, 39, 44, 42, 38, 36, 40, 37, 35, 39, 42, 40}}, {"ValueLabels", false}}});
  bench_support::CanvasBench canvas(
      Json::array({{{"name", "Canvas"},
                    {"components", {{{"type", "Canvas"}}, {{"type", "RectTransform"}}}},
                    {"children",
                     {{{"name", "Chart"},
                       {"components",
                        {{{"type", "RectTransform"}, {"SizeDelta", {900, 420}}},
                         {{"type", "UILineChart"}, {"Series", series}}}}}}}}}));
  const auto* chart =
      canvas.Game.GetScene().FindByPath("Canvas/Chart")->GetComponent<UILineChart>();
  GraphicDraw draw;
  chart->Placement(draw.Placement);
  draw.Dst = draw.Placement.Bounds();  // one pixel per canvas unit on the 1920×1080 screen
  DrawList list;
  BenchContext context(list);
  chart->AddDrawCommands(context, draw);
  size_t vertices = 0;
  for (const DrawCommand& command : list.Commands) vertices += command.Triangles.size();
  for (auto _ : state) {
    list.Commands.clear();
    chart->AddDrawCommands(context, draw);
    benchmark::DoNotOptimize(list.Commands.data());
  }
  state.counters["commands"] = static_cast<double>(list.Commands.size());
  state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_LineChartCommands);

}  // namespace
