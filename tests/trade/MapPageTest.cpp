/*
 * Drives the map page on the real scene with simulated fingers and wheel, and checks which
 * countries react, how the camera pans and zooms, and what a tap selects. The fixture starts a
 * mission by hand, and each test then opens the map from the office before it touches it. The
 * input helpers change the pointer and then run a frame, so a result may be read only after those
 * frames. Screen points are worked out from the camera when they are needed, because panning and
 * zooming move the countries on the screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/World2D.h"
#include "engine/WorldShapes.h"
#include "trade/MapPageManager.h"
#include "trade/MissionFixture.h"

namespace {

using namespace testing_support;

// The fixture's Iran and Turkey with India instead of Germany: the map shows these partners.
const char* const kMapMission = R"({"assets": [
  {"type": "CountrySO", "id": "fx.map.india", "_Country": "India", "CargoSendTime": 30,
   "AllPossibleResources": [{"Source": "Wheat", "Count": 80, "SellValue": 9, "BuyValue": 8}]},
  {"type": "MissionDataSO", "id": "fx.map.mission",
   "ActiveCountries": ["fx.iran", "fx.turkey", "fx.map.india"],
   "MainTasks": [{"TaskTitle": "import wheat", "TaskResource": "Wheat",
                  "_TaskType": "TT_ResourceCount", "IsImportTask": true, "ResourceCount": 30}],
   "MissionWorstAV": 1000, "MissionBestAV": 3000, "AvRewardStep": 10,
   "MissionBestTime": 120, "MissionWorstTime": 600}
]})";

const std::string kCard = "Canvas/Office Overlay/Country Info";

// The real scene in a running mission with the partners Turkey and India, the office showing.
class MapPageTest : public ::testing::Test {
 protected:
  // A fatal failure in here makes GoogleTest skip the test body, so the tests use Camera and Map
  // without checking them for null.
  void SetUp() override {
    // Comes first because the map mission names fx.iran and fx.turkey, which are defined in this
    // document and not in its own.
    LoadFixtureMission(Game);
    Game.GetEngine().Assets().LoadDocument("fixture/map_mission.json",
                                           engine::Json::parse(kMapMission));
    Mission = MakeMission(Game, Game.GetEngine().Assets().Find<MissionDataSO>("fx.map.mission"));
    // MakeMission works outside the turn stream, so the mission is entered and its start announced
    // by hand here.
    Game.Turns->EnteredMission = Mission;
    Game.ChannelOf<MissionIOChannelSO>("MissionIOStart").RiseEvent(Mission);
    Game.Frames(60);
    Camera = engine::Camera::Main(Game.GetEngine().GetScene());
    Map = Game.GetEngine().GetScene().FindObjectOfType<MapPageManager>(true);
    ASSERT_NE(Camera, nullptr);
    ASSERT_NE(Map, nullptr);
  }

  // The map must not be open yet, since the way in is the office's button. A failed ASSERT leaves
  // this helper only; the calling test goes on.
  void OpenMap() {
    ASSERT_TRUE(Game.Tap("Canvas/Office/Page Dock/Map Button"));
    Game.Frames(40);  // the curtain, then the overlay's back button
    ASSERT_TRUE(Game.ShowingPath("Canvas/Map Page"));
    ASSERT_TRUE(Map->MapIsActive);
  }

  engine::Input& Input() { return Game.GetEngine().GetInput(); }
  // Where the country's label anchor is on the screen now.
  engine::Vector2 PointOf(Country country) {
    // The shape is used unchecked, so the country must be one the world map has. Ask for the point
    // again after a drag or zoom: an older one no longer matches the camera.
    const CountryMapShape* shape = Map->WorldMap->Find(country);
    return engine::WorldToScreen(Camera, Game.GetEngine().GetScreen(), shape->LabelAnchor);
  }
  // Press and lift get a frame each, so the game sees them as two events, with no movement between
  // them.
  void TapAt(engine::Vector2 point) {
    Input().PointerDown(0, point);
    Game.Frames(1);
    Input().PointerUp(0, point);
    Game.Frames(1);
  }
  // A mouse drag of `by` pixels from `from`, in ten moves, one a frame.
  void Drag(engine::Vector2 from, engine::Vector2 by) {
    Input().PointerDown(0, from);
    Game.Frames(1);
    for (int step = 1; step <= 10; ++step) {
      // A drag of 400 pixels moves 40 a frame. The tenth step lands on from + by, where the finger
      // is lifted, so the lift itself adds no movement.
      Input().PointerMove(0, from + by * (step / 10.0f));
      Game.Frames(1);
    }
    Input().PointerUp(0, from + by);
    Game.Frames(1);
  }
  void WheelFrames(float amount, int frames) {
    Input().PointerPosition = {960, 540};
    for (int i = 0; i < frames; ++i) {
      // The wheel is fed again before each frame, one notch a frame. A positive amount zooms in,
      // which makes the orthographic size smaller.
      Input().Wheel(amount);
      Game.Frames(1);
    }
  }
  bool CardShowing() { return Game.ShowingPath(kCard); }
  Country Selected() {
    return Game.ChannelOf<SelectedCountryChannelSO>("SelectedCountry").CurrentSelectedCountry;
  }
  // Works only while the card shows, as it taps the dark area behind it; the 30 frames give the
  // card half a second to go.
  void CloseCard() {
    ASSERT_TRUE(Game.Tap(kCard + "/Dark Back"));
    Game.Frames(30);
  }

  // Owns the engine and scene that the three pointers below look into. They are borrowed, filled
  // in by SetUp and not deleted here.
  GameFixture Game{ScreenKind::RealScreens};
  MissionIO* Mission = nullptr;
  engine::Camera* Camera = nullptr;
  MapPageManager* Map = nullptr;
};

TEST_F(MapPageTest, ShowsOnlyTheMissionsPartnersAndIranAndOnlyThoseTakeTaps) {
  OpenMap();
  EXPECT_FLOAT_EQ(Camera->OrthographicSize, 10.0f) << "the map opens fully zoomed out";
  auto* view = Map->MapView.Get();
  ASSERT_NE(view, nullptr);
  // Together with the loop this covers the whole name table, so a country added to the names
  // without a map entry fails here.
  ASSERT_EQ(Map->CountriesUI.size(), kCountryNames.size());
  for (const CountrySprite& entry : Map->CountriesUI) {
    // The enum's value is the index into the name table, so both must keep the same order.
    const std::string name(kCountryNames[static_cast<size_t>(entry._Country)]);
    SCOPED_TRACE(name);
    const MapCountryStyle expected = entry._Country == Country::Iran     ? MapCountryStyle::Player
                                     : entry._Country == Country::Turkey ? MapCountryStyle::Partner
                                     : entry._Country == Country::India  ? MapCountryStyle::Partner
                                                                         : MapCountryStyle::Muted;
    EXPECT_EQ(view->StyleOf(entry._Country), expected);
    const bool shown = expected != MapCountryStyle::Muted;
    // Being shown means the same in four places: the style, an enabled collider, a link back to
    // the page and a visible label. A muted country must lack the last three, or it could still
    // react or be named.
    EXPECT_EQ(entry.SpriteOnMap->GetComponent<engine::PolygonCollider2D>()->IsEnabled(), shown);
    EXPECT_EQ(
        entry.SpriteOnMap->GetComponent<CountryMapUITemplate>()->_MapPageManager.Get() != nullptr,
        shown);
    // Each shown country has its Persian name on a label.
    EXPECT_EQ(Game.ShowingPath("Canvas/Map Page/Labels/" + name), shown);
  }
  EXPECT_EQ(Map->CountriesUI.front()
                    .SpriteOnMap->GetComponent<CountryMapUITemplate>()
                    ->CountryName.Get() != nullptr,
            true);
  auto* turkeyLabel =
      Game.GetEngine().GetScene().FindByPath("Canvas/Map Page/Labels/Turkey/Plate/Name");
  ASSERT_NE(turkeyLabel, nullptr);
  EXPECT_EQ(turkeyLabel->GetComponent<engine::UIText>()->Text, "ترکیه");

  // A muted country (Germany, a partner of other missions) ignores a tap; a partner opens.
  TapAt(PointOf(Country::Germany));
  EXPECT_FALSE(CardShowing());
  // Iran stands for no partner chosen, so the ignored tap has to leave it selected.
  EXPECT_EQ(Selected(), Country::Iran);
  TapAt(PointOf(Country::India));
  EXPECT_TRUE(CardShowing());
  EXPECT_EQ(Selected(), Country::India);
}

TEST_F(MapPageTest, ADragBeyondSixtyPixelsKeepsTapsOffUntilAQuarterSecondAfterTheLift) {
  struct Case {
    float Distance;
    bool TapAtOnceOpens;
  };
  // The two distances lie on either side of the sixty-pixel limit: 50 still counts as a tap's
  // wobble, 70 as a pan.
  for (const Case c : {Case{50, true}, Case{70, false}}) {
    SCOPED_TRACE(c.Distance);
    OpenMap();
    Drag({960, 700}, {c.Distance, 0});
    // The point is computed after the drag, so it follows the country if the camera has moved. The
    // tap comes within a few frames of the lift, well inside the quarter second.
    TapAt(PointOf(Country::Turkey));
    EXPECT_EQ(CardShowing(), c.TapAtOnceOpens);
    if (!c.TapAtOnceOpens) {
      EXPECT_FALSE(Map->MapIsClickable);
      // With the two frames of the failed tap this makes 20 frames, a third of a second, which is
      // past the quarter second.
      Game.Frames(18);  // 0.3 s
      EXPECT_TRUE(Map->MapIsClickable);
      TapAt(PointOf(Country::Turkey));
      EXPECT_TRUE(CardShowing());
    }
    EXPECT_EQ(Selected(), Country::Turkey);
    CloseCard();
    // Back to the office, because the next case opens the map from there again.
    ASSERT_TRUE(Game.Tap("Canvas/Office Overlay/Back Button"));
    Game.Frames(90);
  }
}

TEST_F(MapPageTest, TheWheelZoomsBetweenTwoAndTenAndNotWhileTheTutorialLocksTheMap) {
  OpenMap();
  WheelFrames(-1, 3);
  EXPECT_FLOAT_EQ(Camera->OrthographicSize, 10.0f) << "already fully out";
  WheelFrames(1, 1);
  // One notch takes off 100 / 60 × 0.25, about 0.417, so the size becomes about 9.583.
  EXPECT_NEAR(Camera->OrthographicSize, 10.0f - 100.0f / 60.0f * 0.25f, 1e-4);
  EXPECT_FALSE(Map->MapIsClickable) << "a zoom is not a tap";
  // The range from 10 to 2 needs about 20 such notches; 40 run well past the end and show that the
  // size stops there.
  WheelFrames(1, 40);
  EXPECT_FLOAT_EQ(Camera->OrthographicSize, 2.0f);
  EXPECT_FLOAT_EQ(Map->ZoomTvalue, 0.0f);
  Game.Frames(20);
  EXPECT_TRUE(Map->MapIsClickable) << "clickable again after the zoom";
  // Zooming out from the near end would change the size at once if the lock were ignored, so an
  // unchanged 2 proves that it holds.
  Map->LockMap = true;
  WheelFrames(-1, 5);
  EXPECT_FLOAT_EQ(Camera->OrthographicSize, 2.0f);
  Map->LockMap = false;
  WheelFrames(-1, 40);
  EXPECT_FLOAT_EQ(Camera->OrthographicSize, 10.0f);
}

// Two fingers spreading zoom in, closing zoom out, by their change of distance each frame; the
// map takes no tap meanwhile and stops gliding.
TEST_F(MapPageTest, TwoFingersPinchTheZoomWithinItsLimits) {
  OpenMap();
  Input().PointerDown(0, {900, 540});
  Input().PointerDown(1, {1020, 540});
  Game.Frames(1);
  // Half the distance between the fingers, measured from x = 960: they start 120 pixels apart, and
  // 20 more on each side widens the gap by 40.
  float spread = 60;
  for (int i = 0; i < 5; ++i) {
    spread += 20;  // 40 pixels wider each frame
    Input().PointerMove(0, {960 - spread, 540});
    Input().PointerMove(1, {960 + spread, 540});
    Game.Frames(1);
  }
  // Five frames of 40 pixels take off 5 × 40 / 60 × 0.25, about 0.833, leaving about 9.167.
  EXPECT_NEAR(Camera->OrthographicSize, 10.0f - 5 * 40.0f / 60.0f * 0.25f, 1e-3);
  EXPECT_FALSE(Map->MapIsClickable);
  EXPECT_FALSE(Map->IsPanning);
  Input().PointerUp(0, {960 - spread, 540});
  Input().PointerUp(1, {960 + spread, 540});
  Game.Frames(3);
  // Pinch after pinch across the screen: the size stops at the near end.
  for (int pinch = 0; pinch < 6; ++pinch) {
    Input().PointerDown(0, {910, 540});
    Input().PointerDown(1, {1010, 540});
    Game.Frames(1);
    for (int i = 1; i <= 8; ++i) {
      Input().PointerMove(0, {910.0f - 100 * i, 540});
      Input().PointerMove(1, {1010.0f + 100 * i, 540});
      Game.Frames(1);
    }
    Input().PointerUp(0, {110, 540});
    Input().PointerUp(1, {1810, 540});
    Game.Frames(1);
  }
  EXPECT_FLOAT_EQ(Camera->OrthographicSize, 2.0f);
  Input().PointerDown(0, {110, 540});
  Input().PointerDown(1, {1810, 540});
  Game.Frames(1);
  // Closing them zooms out again.
  const float before = Camera->OrthographicSize;
  Input().PointerMove(0, {900, 540});
  Input().PointerMove(1, {1020, 540});
  Game.Frames(1);
  EXPECT_GT(Camera->OrthographicSize, before);
  Input().PointerUp(0, {900, 540});
  Input().PointerUp(1, {1020, 540});
  Game.Frames(30);
  EXPECT_TRUE(Map->MapIsClickable);
}

TEST_F(MapPageTest, PanningStaysWithinTheBoundsOfTheZoomAndGlidesToAStop) {
  OpenMap();
  // Zoomed fully in first, where the test compares the left bound with its full-zoom value after
  // the drags.
  WheelFrames(1, 40);
  ASSERT_FLOAT_EQ(Map->ZoomTvalue, 0.0f);
  Game.Frames(20);
  struct Case {
    const char* Name;
    engine::Vector2 By;
  };
  // Dragging the map right shows what lies west: the camera goes left, down shows the north.
  for (const Case c : {Case{"west", {400, 0}}, Case{"east", {-400, 0}}, Case{"north", {0, 400}},
                       Case{"south", {0, -400}}}) {
    SCOPED_TRACE(c.Name);
    // Each drag is centred on (960, 540): going west it runs from x = 760 to 1160. Eighty of them
    // are meant to overrun the bound. The camera is not put back between cases, so the east case
    // starts from the west edge and crosses the whole width.
    for (int i = 0; i < 80; ++i) Drag({960 - c.By.X / 2, 540 - c.By.Y / 2}, c.By);
    const engine::Vector2 at = Camera->Position;
    EXPECT_GE(at.X, Map->LeftBound() - 1e-4f);
    EXPECT_LE(at.X, Map->RightBound() + 1e-4f);
    EXPECT_GE(at.Y, Map->BottomBound() - 1e-4f);
    EXPECT_LE(at.Y, Map->TopBound() + 1e-4f);
    // Just one axis of By is non-zero in each case, and on that axis the camera must rest on the
    // bound itself, not merely inside it.
    if (c.By.X > 0) {
      EXPECT_FLOAT_EQ(at.X, Map->LeftBound());
    } else if (c.By.X < 0) {
      EXPECT_FLOAT_EQ(at.X, Map->RightBound());
    } else if (c.By.Y > 0) {
      EXPECT_FLOAT_EQ(at.Y, Map->TopBound());
    } else {
      EXPECT_FLOAT_EQ(at.Y, Map->BottomBound());
    }
  }
  EXPECT_FLOAT_EQ(Map->LeftBound(), Map->LeftWidthPosOnFullZoom);

  // From the middle, one short drag: the camera keeps moving after the lift, ever slower, and
  // stops.
  Camera->SetPosition({0, 0});
  Drag({900, 540}, {60, 0});
  ASSERT_TRUE(Map->IsPanning);
  float before = Camera->Position.X;
  Game.Frames(1);
  // The camera moves left, so the earlier X minus the later one is positive.
  const float firstStep = before - Camera->Position.X;
  EXPECT_GT(firstStep, 0.0f) << "glides on west";
  before = Camera->Position.X;
  Game.Frames(10);
  // At a steady speed ten frames would cover ten first steps; covering less shows that the glide
  // slows down.
  EXPECT_LT(before - Camera->Position.X, firstStep * 10) << "slowing";
  ASSERT_TRUE(Game.WaitFor([&] { return !Map->IsPanning; }, 10.0));
  const engine::Vector2 stopped = Camera->Position;
  Game.Frames(30);
  EXPECT_EQ(Camera->Position, stopped);
}

TEST_F(MapPageTest, LeavingTheMapPutsTheCameraBackAsTheOfficeHadIt) {
  // Values unlike the map's own limits of 2 and 10, and a position off the origin, so a reset to
  // some default cannot pass for a restored view.
  Camera->SetPosition({1.25f, -0.5f});
  Camera->SetOrthographicSize(4.5f);
  OpenMap();
  WheelFrames(1, 10);
  Drag({800, 500}, {200, 100});
  // Guards the test itself: had the zoom left the size at 4.5, the check after leaving would prove
  // nothing.
  ASSERT_NE(Camera->OrthographicSize, 4.5f);
  ASSERT_TRUE(Game.Tap("Canvas/Office Overlay/Back Button"));
  Game.Settle();
  ASSERT_TRUE(Game.ShowingPath("Canvas/Office"));
  EXPECT_FALSE(Map->MapIsActive);
  EXPECT_FLOAT_EQ(Camera->OrthographicSize, 4.5f);
  EXPECT_EQ(Camera->Position, (engine::Vector2{1.25f, -0.5f}));
  EXPECT_FALSE(Game.ShowingPath("World Map")) << "the map's land is not drawn over the office";
  EXPECT_TRUE(Game.ShowingPath("Canvas/Backdrop"));

  // A second visit saves the view afresh.
  OpenMap();
  // Fully out again, although the first visit ended zoomed in: the map does not keep its own zoom
  // between visits.
  EXPECT_FLOAT_EQ(Camera->OrthographicSize, 10.0f);
  ASSERT_TRUE(Game.Tap("Canvas/Office Overlay/Back Button"));
  Game.Settle();
  EXPECT_FLOAT_EQ(Camera->OrthographicSize, 4.5f);
}

TEST_F(MapPageTest, ATapOpensTheCardWithSoundAndReportAndClosingItSelectsIran) {
  OpenMap();
  int opened = 0;
  // Subscribed before the first tap, so the count covers the whole test and would also show a card
  // opened twice by one tap.
  auto watch = Game.Channel("CountryInfoOpen").OnRaise.Add([&] { ++opened; });
  TapAt(PointOf(Country::Turkey));
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(CardShowing());
  EXPECT_EQ(Selected(), Country::Turkey);
  EXPECT_NE(std::find(Game.Analytics->Events.begin(), Game.Analytics->Events.end(),
                      "SelectedCountryOnMap:Turkey"),
            Game.Analytics->Events.end());
  EXPECT_NE(std::find(Game.Calls.begin(), Game.Calls.end(),
                      "Audio:PlayFXOnShot(audio.SFX_Map_CountrySelect)"),
            Game.Calls.end());
  CloseCard();
  EXPECT_FALSE(CardShowing());
  EXPECT_EQ(Selected(), Country::Iran);
  // A tap on the sea beside a partner selects nothing.
  TapAt({5, 5});
  // Still one: neither closing the card nor the tap on the sea raised the event again.
  EXPECT_EQ(opened, 1);
}

}  // namespace
