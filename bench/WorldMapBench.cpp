#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "content/GameTypes.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Theme.h"
#include "trade/WorldMapSO.h"
#include "trade/WorldMapView.h"

namespace {

// The shipped map as the game will show it: every country and the other land, Iran and two
// partners highlighted, seen through the main camera centred on Iran.
class MapScene {
 public:
  explicit MapScene(float size) {
    RegisterGameTypes(Game.Types());
    for (const char* file : {"map/world_map.json", "theme/theme.json"}) {
      std::ifstream in(std::string(TOLVARIS_SOURCE_ASSETS) + "/" + file);
      Game.Assets().LoadDocument(file, engine::Json::parse(in));
    }
    const auto& map = *Game.Assets().Find<WorldMapSO>("map.world");
    engine::GameObject& eye = Game.GetScene().CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    auto* camera = eye.AddComponent<engine::Camera>();
    camera->OrthographicSize = size;
    camera->Position = map.Find(Country::Iran)->LabelAnchor;
    auto* view = Game.GetScene().CreateObject("World Map").AddComponent<WorldMapView>();
    view->Build(map, engine::FindTheme(&Game.Assets()));
    view->SetStyle(Country::Iran, MapCountryStyle::Player);
    view->SetStyle(Country::Turkey, MapCountryStyle::Partner);
    view->SetStyle(Country::Chine, MapCountryStyle::Partner);
    Game.RunFrames(1);
  }
  engine::Engine Game;
};

// CPU to build the frame's draw list: the rings on the screen are transformed, filled and
// outlined (the cuts are made once, before the timing).
void BM_WorldMapDrawList(benchmark::State& state) {
  MapScene scene(static_cast<float>(state.range(0)));
  auto& renderer = scene.Game.Service<engine::RenderSystem>();
  size_t vertices = 0;
  for (auto _ : state) {
    engine::DrawList list = renderer.BuildDrawList();
    vertices = 0;
    for (const auto& command : list.Commands) vertices += command.Triangles.size();
    benchmark::DoNotOptimize(list.Commands.data());
  }
  state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_WorldMapDrawList)->Arg(10)->Arg(2)->Unit(benchmark::kMillisecond);

// The map's data as the pack loads it: map/world_map.json read, parsed and made into the typed,
// checked asset; the counters are the file's size and its points.
void BM_WorldMapLoad(benchmark::State& state) {
  const std::string file = std::string(TOLVARIS_SOURCE_ASSETS) + "/map/world_map.json";
  size_t points = 0;
  for (auto _ : state) {
    engine::Engine game;
    RegisterGameTypes(game.Types());
    std::ifstream in(file);
    game.Assets().LoadDocument("map/world_map.json", engine::Json::parse(in));
    const auto* map = game.Assets().Find<WorldMapSO>("map.world");
    points = map->Sea.size();
    for (const auto& ring : map->Land) points += ring.size();
    for (const CountryMapShape& country : map->Countries)
      for (const auto& ring : country.Polygons) points += ring.size();
    benchmark::DoNotOptimize(map);
  }
  std::ifstream sized(file, std::ios::binary | std::ios::ate);
  state.counters["file_kb"] = static_cast<double>(sized.tellg()) / 1024.0;
  state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_WorldMapLoad)->Unit(benchmark::kMillisecond);

}  // namespace
