/*
 * Checks the shipped world map and the view that makes tappable objects of it. Map and theme are
 * loaded once into an engine that the fixture's tests share and read from. The geometry tests
 * measure the map against itself: ring sizes, label anchors, outlines that meet. A separate test
 * loads a faulty document into its own engine and reads the faults from the thrown error. The view
 * test also has its own engine for the scene and the simulated taps, but borrows map and theme
 * from the shared one, so both must be alive at the same time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/GameTypes.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/World2D.h"
#include "engine/WorldShapes.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/Theme.h"
#include "trade/WorldMapSO.h"
#include "trade/WorldMapView.h"

namespace {

using engine::Vector2;

engine::Json ReadJson(const std::string& file) {
  std::ifstream in(file);
  return engine::Json::parse(in);
}

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
  const float dx = b.X - a.X, dy = b.Y - a.Y;
  const float length2 = dx * dx + dy * dy;
  // Two equal points give a segment of length 0; t is then 0 and the distance is the one to a,
  // with no division by zero.
  float t = length2 > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / length2 : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  return std::hypot(p.X - a.X - t * dx, p.Y - a.Y - t * dy);
}

// How many points of `a`'s outline lie within `distance` of `b`'s outline.
int PointsNear(const CountryMapShape& a, const CountryMapShape& b, float distance) {
  int near = 0;
  for (const auto& ring : a.Polygons)
    for (Vector2 p : ring) {
      bool found = false;
      // j trails i by one and starts at the last point, so the edge that closes the ring is tested
      // too: for four points the edges are 3-0, 0-1, 1-2 and 2-3. In an empty ring size() - 1
      // wraps around, but the loop ends before j is used. Once found is true, the remaining rings
      // are passed over as well.
      for (const auto& other : b.Polygons)
        for (size_t i = 0, j = other.size() - 1; i < other.size() && !found; j = i++)
          found = SegmentDistance(p, other[j], other[i]) < distance;
      // The bool adds 0 or 1, so a point counts once however many segments it is close to.
      near += found;
    }
  return near;
}

// The shipped map and theme, loaded once: the map is the largest file of the pack.
class ShippedWorldMapTest : public testing::Test {
 public:
  static void SetUpTestSuite() {
    Game = std::make_unique<engine::Engine>();
    // The types come before the first load, because a document names the type of each asset as a
    // string.
    RegisterGameTypes(Game->Types());
    Game->Assets().LoadDocument("map/world_map.json", ReadJson(std::string(TOLVARIS_SOURCE_ASSETS) +
                                                               "/map/world_map.json"));
    Game->Assets().LoadDocument(
        "theme/theme.json", ReadJson(std::string(TOLVARIS_SOURCE_ASSETS) + "/theme/theme.json"));
  }
  // Ends the life of everything Map() has handed out, after the suite's last test.
  static void TearDownTestSuite() { Game.reset(); }
  static const WorldMapSO& Map() { return *Game->Assets().Find<WorldMapSO>("map.world"); }
  static std::unique_ptr<engine::Engine> Game;
};
std::unique_ptr<engine::Engine> ShippedWorldMapTest::Game;

TEST_F(ShippedWorldMapTest, HoldsEveryCountryOfTheGameOnceWithRealRings) {
  const WorldMapSO& map = Map();
  // Equal sizes plus a successful lookup of each country below leave no room for a duplicate or an
  // extra entry. The loop uses the index into kCountryNames as the enum value, so both must keep
  // the same order.
  EXPECT_EQ(map.Countries.size(), kCountryNames.size());
  for (size_t c = 0; c < kCountryNames.size(); ++c) {
    const CountryMapShape* shape = map.Find(static_cast<Country>(c));
    ASSERT_NE(shape, nullptr) << kCountryNames[c];
    EXPECT_FALSE(shape->Polygons.empty()) << kCountryNames[c];
    for (const auto& ring : shape->Polygons) EXPECT_GE(ring.size(), 3u) << kCountryNames[c];
    // Its label is on its own land, inside its bounds.
    EXPECT_TRUE(engine::PolygonsContain(shape->Polygons, shape->LabelAnchor)) << kCountryNames[c];
    EXPECT_GE(shape->LabelAnchor.X, shape->BoundsMin.X);
    EXPECT_LE(shape->LabelAnchor.Y, shape->BoundsMax.Y);
  }
  for (const auto& ring : map.Land) EXPECT_GE(ring.size(), 3u);
  // About 36 units across, in the Equal Earth projection's proportions.
  EXPECT_NEAR(map.Width, 36.0f, 0.01f);
  // At a width of 36 this puts the height at about 17.52 units.
  EXPECT_NEAR(map.Width / map.Height, 2.0546f, 0.001f);
}

// X grows to the east and Y to the north from an origin on the equator, so the signs and order of
// the label anchors are enough to show a mirrored or swapped axis.
TEST_F(ShippedWorldMapTest, PlacesCountriesWhereTheyAre) {
  const WorldMapSO& map = Map();
  auto anchor = [&](Country c) { return map.Find(c)->LabelAnchor; };
  // East and west of the prime meridian, north and south of the equator.
  EXPECT_GT(anchor(Country::Iran).X, 0);
  EXPECT_GT(anchor(Country::Iran).Y, 0);
  EXPECT_LT(anchor(Country::USA).X, 0);
  EXPECT_LT(anchor(Country::Brazil).Y, 0);
  EXPECT_GT(anchor(Country::Japan).X, anchor(Country::Chine).X);
  EXPECT_GT(anchor(Country::Turkey).X, anchor(Country::Italy).X);
  EXPECT_LT(anchor(Country::Turkey).X, anchor(Country::Iran).X);
  // The pirates' islet lies at sea, on no other country's land.
  const Vector2 cove = anchor(Country::Pirate);
  EXPECT_FALSE(engine::PolygonsContain(map.Land, cove));
  for (const CountryMapShape& shape : map.Countries) {
    // The islet's own shape is left out, since its anchor has to lie inside it.
    if (shape._Country == Country::Pirate) continue;
    EXPECT_FALSE(engine::PolygonsContain(shape.Polygons, cove)) << engine::EnumName(shape._Country);
  }
}

TEST_F(ShippedWorldMapTest, NeighboursShareTheirBorderLine) {
  const WorldMapSO& map = Map();
  struct Pair {
    Country A, B;
    bool Neighbours;
  };
  // The last two pairs are the counter-check: countries far apart must give 0, which shows that
  // the distance is tight enough to mean something.
  const Pair pairs[] = {
      {Country::Turkey, Country::Iran, true},           {Country::Iraq, Country::Iran, true},
      {Country::NorthKorea, Country::SouthKorea, true}, {Country::Germany, Country::France, true},
      {Country::Japan, Country::Iran, false},           {Country::Brazil, Country::Spain, false},
  };
  for (const Pair& pair : pairs) {
    // Borders are simplified once for both sides, so they meet within rounding.
    const int near = PointsNear(*map.Find(pair.A), *map.Find(pair.B), 0.001f);
    // Three points ask for a stretch of common line; two shapes that touch in a single corner
    // would not reach that.
    if (pair.Neighbours)
      EXPECT_GE(near, 3) << engine::EnumName(pair.A) << " and " << engine::EnumName(pair.B);
    else
      EXPECT_EQ(near, 0) << engine::EnumName(pair.A) << " and " << engine::EnumName(pair.B);
  }
}

// One document carries four kinds of fault, and all are expected from one load, so validation has
// to collect them instead of stopping at the first. Indices in the messages count from 0:
// Countries[1] is the second Iran, the entry that repeats.
TEST(WorldMapSOTest, ValidateNamesTheFaultyRingAndTheMissingCountries) {
  engine::Engine game;
  RegisterGameTypes(game.Types());
  engine::Json document = engine::Json::parse(R"({"assets": [{
    "type": "WorldMapSO", "id": "map.bad", "Width": 36, "Height": 17.5,
    "Land": [[[0, 0], [1, 0]]],
    "Countries": [
      {"_Country": "Iran", "Polygons": [[[0, 0], [1, 0], [1, 1]]]},
      {"_Country": "Iran", "Polygons": [[[0, 0], [1, 0], [1, 1]]]},
      {"_Country": "Turkey", "Polygons": []}
    ]}]})");
  // Stays empty if the load throws nothing, and the expectations below then fail.
  std::vector<std::string> faults;
  try {
    game.Assets().LoadDocument("map/bad.json", document);
  } catch (const engine::ContentLoadError& error) {
    for (const auto& fault : error.Errors()) faults.push_back(fault.ToString());
  }
  auto has = [&](const std::string& text) {
    return std::any_of(faults.begin(), faults.end(),
                       [&](const std::string& f) { return f.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(has("map/bad.json: $.assets[0].Land[0]: a ring needs at least 3 points, found 2"));
  EXPECT_TRUE(has("$.assets[0].Countries[1]: Iran is on the map twice"));
  EXPECT_TRUE(has("$.assets[0].Countries[2]: Turkey has no land on the map"));
  EXPECT_TRUE(has("USA is missing from the map"));
  // Iran is there, if twice, so it must not be reported as missing too.
  EXPECT_FALSE(has("Iran is missing"));
}

// Counts the clicks that reach its object through the event system.
class CountryTaps : public engine::Component, public engine::IPointerHandler {
  TOLVARIS_COMPONENT(CountryTaps)
 public:
  int Clicks = 0;
  void OnPointerClick(const engine::PointerEvent&) override { ++Clicks; }
};

TEST_F(ShippedWorldMapTest, ViewMakesTappableCountriesAndStylesThem) {
  engine::Engine game;
  engine::Scene& scene = game.GetScene();
  engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  auto* camera = cameraObject.AddComponent<engine::Camera>();
  camera->OrthographicSize = 2;
  // No canvas is made here to bring the event system, so it is asked for directly; the taps below
  // depend on it.
  game.Service<engine::UIEventSystem>();
  auto* view = scene.CreateObject("World Map").AddComponent<WorldMapView>();
  const engine::Theme& theme = *Game->Assets().Find<engine::Theme>("theme.game");
  view->Build(Map(), theme);
  game.RunFrames(1);

  for (size_t c = 0; c < kCountryNames.size(); ++c) {
    engine::GameObject* object = view->CountryObject(static_cast<Country>(c));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Name(), kCountryNames[c]);
    EXPECT_EQ(object->Parent(), &view->GetGameObject());
  }
  ASSERT_NE(view->LandObject(), nullptr);
  EXPECT_EQ(view->LandObject()->GetComponent<engine::PolygonCollider2D>(), nullptr)
      << "other land is not tappable";

  // A tap on Iran's label reaches Iran, a tap on Turkey's reaches Turkey.
  auto* iranTaps = view->CountryObject(Country::Iran)->AddComponent<CountryTaps>();
  auto* turkeyTaps = view->CountryObject(Country::Turkey)->AddComponent<CountryTaps>();
  for (Country country : {Country::Iran, Country::Turkey}) {
    // With the camera centred on the label, the tap lands on that country. A frame runs after the
    // press and another after the release, so each is handled in its own frame.
    camera->Position = Map().Find(country)->LabelAnchor;
    const Vector2 at = engine::WorldToScreen(camera, game.GetScreen(), camera->Position);
    game.GetInput().PointerDown(0, at);
    game.RunFrames(1);
    game.GetInput().PointerUp(0, at);
    game.RunFrames(1);
  }
  // Exactly one click each also shows that neither tap reached the other country.
  EXPECT_EQ(iranTaps->Clicks, 1);
  EXPECT_EQ(turkeyTaps->Clicks, 1);

  // Styles: colours from the theme, highlighted countries drawn over their neighbours.
  auto* iran = view->CountryObject(Country::Iran)->GetComponent<engine::PolygonRenderer>();
  EXPECT_EQ(iran->FillColor, theme.PaletteColor("Map Land"));
  view->SetStyle(Country::Iran, MapCountryStyle::Player);
  view->SetStyle(Country::Turkey, MapCountryStyle::Partner);
  EXPECT_EQ(iran->FillColor, theme.PaletteColor("Map Iran"));
  EXPECT_EQ(
      view->CountryObject(Country::Turkey)->GetComponent<engine::PolygonRenderer>()->FillColor,
      theme.PaletteColor("Map Partner"));
  // A highlighted country rises above the common order, and Muted must bring back both the land
  // colour and that order, or a former highlight would keep covering its neighbours.
  EXPECT_GT(iran->SortingOrder, WorldMapView::kCountryOrder);
  view->SetStyle(Country::Iran, MapCountryStyle::Muted);
  EXPECT_EQ(iran->FillColor, theme.PaletteColor("Map Land"));
  EXPECT_EQ(iran->SortingOrder, WorldMapView::kCountryOrder);
  // Turkey keeps its style through the changes made to Iran.
  EXPECT_EQ(view->StyleOf(Country::Turkey), MapCountryStyle::Partner);
  game.RunFrames(1);
}

}  // namespace
