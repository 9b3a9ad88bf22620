/*
 * Drives the game's final result screen through its three pages and checks what the player would
 * see: letters and stars, the slide show of ranks, and the charts with the share and try-again
 * buttons. Tests write preferences first and then open the screen, because opening is what turns
 * saved values into labels, pictures and bars. To run several cases, a test closes the screen,
 * sets PageState where another page is wanted, and opens it again. Object paths are given relative
 * to kRoot, and waiting is done by stepping frames of the simulated clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Format.h"
#include "engine/Scene.h"
#include "engine/render/ShareSheet.h"
#include "engine/ui/Controls.h"
#include "engine/ui/UIShapes.h"
#include "events/IranStatsUI.h"
#include "results/FinalResultUI.h"
#include "support/GameFixture.h"

namespace {

using namespace testing_support;

const std::string kRoot = "Canvas/Final Result";

// The scene's own final result on a memory store, opened the way its stream element opens it
// (through the loading overlay) and stepped through with its buttons on the simulated clock.
class FinalResultTest : public ::testing::Test {
 protected:
  FinalResultTest() : Game(ScreenKind::RealScreens) {}

  // Looked up afresh on every call, because reloading the scene replaces the screen and a kept
  // reference would dangle. The search also finds the screen while it is closed.
  FinalResultUI& Screen() {
    return *Game.GetEngine().GetScene().FindObjectOfType<FinalResultUI>(true);
  }
  engine::GameObject* Object(const std::string& path) {
    return Game.GetEngine().GetScene().FindByPath(kRoot + "/" + path);
  }
  bool Showing(const std::string& path) { return Game.ShowingPath(kRoot + "/" + path); }
  template <class T>
  T& Part(const std::string& path) {
    engine::GameObject* object = Object(path);
    EXPECT_NE(object, nullptr) << path;
    return *object->GetComponent<T>();
  }
  std::string Text(const std::string& path) { return Part<engine::UIText>(path).Text; }
  bool Tap(const std::string& path) { return Game.Tap(kRoot + "/" + path); }

  // The final popularity is read from this key when the screen opens, so it has to be set before
  // Open.
  void SetPopularity(float p) { Game.Prefs().SetFloat("PlayerPopularitySave_Record01", p); }
  // PageState decides which page appears, so a test can set it beforehand and land directly on the
  // third page. The last check fails if the screen or the expected page did not come up.
  void Open() {
    Game.Loading->LoadObjectByDelay(&Screen().GetGameObject());
    Game.Settle();
    ASSERT_TRUE(Showing(PageName()));
  }
  std::string PageName() {
    switch (Screen().PageState) {
      case FinalPageState::FP_FirstPage:
        return "First Page";
      case FinalPageState::FP_SecondPage:
        return "Second Page";
      case FinalPageState::FP_ThirdPage:
        return "Third Page";
    }
    // Reached only by a value outside the three pages of the switch.
    return "";
  }
  // Page 1 → 2 (or 2 → 3) with its fade: the page changes at the dark point.
  void Next(const std::string& button) {
    ASSERT_TRUE(Tap(button)) << button;
    // The 150 frames have to cover the whole fade, since callers look at the new page straight
    // afterwards.
    Game.Frames(150);
  }
  // Waits for a slide's labels to be typed out in full.
  void WaitForSlide(int32_t index, double seconds = 12.0) {
    // The index alone is not enough: while the typewriter runs, the label holds only part of its
    // text, and the fade may still cover the page. Slides move on by themselves, so a test has to
    // wait for them in rising order.
    ASSERT_TRUE(Game.WaitFor(
        [&] {
          auto* writer = Object("Second Page/Card/Rank Delta")->GetComponent<typewriterUI_v2>();
          return Screen().SlideIndex == index && Showing("Second Page/Card/Rank Delta") &&
                 !writer->IsTyping && !Showing("Fade");
        },
        seconds))
        << "slide " << index;
  }
  int StarsShown() {
    int shown = 0;
    for (int k = 1; k <= 5; ++k)
      shown += Showing("First Page/Performance/Stars/Slot " + std::to_string(k) + "/Star") ? 1 : 0;
    return shown;
  }

  GameFixture Game;
};

TEST_F(FinalResultTest, TheBandOfTheFinalPopularityChoosesTheLettersAndThePictures) {
  struct Case {
    float Popularity;
    const char* Band;
    const char* Picture;
  };
  // The upper end of a band belongs to the lower one: 50 is still Bad and 50.5 already Medium, 79
  // is still Medium and 79.5 already Good.
  for (const Case& c :
       {Case{79.0f, "Medium", "scenes/rank_medium"}, Case{79.5f, "Good", "scenes/rank_good"},
        Case{50.0f, "Bad", "scenes/rank_bad"}, Case{50.5f, "Medium", "scenes/rank_medium"}}) {
    SCOPED_TRACE(c.Popularity);
    // The previous case ended on the second page, so the screen is closed and sent back to page
    // one. Reopening is what makes it read the new popularity.
    Screen().GetGameObject().SetActive(false);
    Screen().PageState = FinalPageState::FP_FirstPage;
    SetPopularity(c.Popularity);
    Open();
    const std::string president = std::string("First Page/Paper/Letter President ") + c.Band;
    const std::string people = std::string("First Page/Paper/Letter People ") + c.Band;
    EXPECT_TRUE(Showing(president));
    EXPECT_FALSE(Showing(people));
    EXPECT_FALSE(Text(president + "/Body").empty());
    // The chosen tab is darkened, the other white.
    EXPECT_EQ(Part<engine::UIImage>("First Page/Paper/President Tab").Tint,
              (engine::Color{128, 128, 128, 255}));
    ASSERT_TRUE(Tap("First Page/Paper/People Tab"));
    EXPECT_TRUE(Showing(people));
    EXPECT_FALSE(Showing(president));
    EXPECT_EQ(Part<engine::UIImage>("First Page/Paper/President Tab").Tint,
              (engine::Color{255, 255, 255, 255}));
    // Counts all six letters, so one left over from the previous case's band would be caught as
    // well.
    int lettersShown = 0;
    for (const char* who : {"President", "People"})
      for (const char* band : {"Good", "Medium", "Bad"})
        lettersShown += Showing(std::string("First Page/Paper/Letter ") + who + " " + band) ? 1 : 0;
    EXPECT_EQ(lettersShown, 1);

    Next("First Page/Performance/Next Button");
    EXPECT_TRUE(Showing("Second Page"));
    EXPECT_FALSE(Showing("First Page"));
    // The picture on the second page has to follow the same band as the letters on the first.
    EXPECT_EQ(Part<engine::UIImage>("Second Page/Slide").Sprite, c.Picture);
  }
}

TEST_F(FinalResultTest, StarsAndThePerformanceBarFollowThePopularity) {
  struct Case {
    float Popularity;
    int Stars;
    engine::Color BarColor;
    float BarX, BarScale;
  };
  // Red at nothing, through yellow, to green at full; the fill's left edge stays put.
  for (const Case& c : {Case{20.0f, 1, {255, 62, 0, 255}, -122.4f, 0.1074f},
                        Case{19.9f, 0, {255, 62, 0, 255}, -122.553f, 0.106863f},
                        Case{100.0f, 5, {0, 255, 0, 255}, 0.0f, 0.537f},
                        Case{0.0f, 0, {255, 0, 0, 255}, -153.0f, 0.0f},
                        Case{90.0f, 5, {88, 243, 0, 255}, -15.3f, 0.4833f},
                        Case{89.9f, 4, {88, 243, 0, 255}, -15.453f, 0.482763f},
                        Case{70.0f, 4, {194, 207, 0, 255}, -45.9f, 0.3759f},
                        Case{50.0f, 3, {239, 157, 0, 255}, -76.5f, 0.2685f},
                        Case{30.0f, 2, {253, 95, 0, 255}, -107.1f, 0.1611f}}) {
    SCOPED_TRACE(c.Popularity);
    Screen().GetGameObject().SetActive(false);
    SetPopularity(c.Popularity);
    Open();
    EXPECT_EQ(StarsShown(), c.Stars);
    auto& bar = Part<engine::UIImage>("First Page/Performance/Bar Box/Bar/Fill");
    EXPECT_NEAR(bar.Transform()->AnchoredPosition.X, c.BarX, 0.01f);
    EXPECT_NEAR(bar.Transform()->Scale.X, c.BarScale, 1e-4f);
    EXPECT_EQ(bar.Tint, c.BarColor);
    EXPECT_EQ(Text("First Page/Performance/Value"), engine::PersianDecimal(c.Popularity, 1));
  }
}

TEST_F(FinalResultTest, SafetyAndOilExportMoveByTheShareOfTheWayToTheEnd) {
  struct Case {
    float Popularity;
    const char* SafetyRank;
    const char* SafetyDelta;
    const char* OilRank;
    const char* OilDelta;
    bool Improved;
  };
  // The default ranks are 141 (safety) and 9 (oil export); at the medium line the move is the
  // least improvement, at nothing the largest fall; no rank passes first place.
  for (const Case& c :
       {Case{50.0f, "140", "+1", "5", "+4", true}, Case{0.0f, "151", "-10", "23", "-14", false},
        Case{100.0f, "131", "+10", "1", "+8", true}}) {
    SCOPED_TRACE(c.Popularity);
    Screen().GetGameObject().SetActive(false);
    Screen().PageState = FinalPageState::FP_FirstPage;
    SetPopularity(c.Popularity);
    Open();
    Next("First Page/Performance/Next Button");
    // The loop below addresses slides by number, so these checks tie numbers 1 and 2 to the ranks
    // the table expects.
    ASSERT_EQ(Screen().SlideData[1].Key, "Safety");
    ASSERT_EQ(Screen().SlideData[2].Key, "OilExport");
    for (auto [index, rank, delta] :
         {std::tuple{1, c.SafetyRank, c.SafetyDelta}, std::tuple{2, c.OilRank, c.OilDelta}}) {
      WaitForSlide(index);
      EXPECT_EQ(Text("Second Page/Card/Current Rank"), engine::PersianDigits(rank));
      const std::string signedDelta = delta;
      // A gain carries a left-to-right mark before its plus sign, which keeps the sign in front of
      // the digits inside right-to-left text. A loss is expected without the mark.
      EXPECT_EQ(Text("Second Page/Card/Rank Delta"),
                (signedDelta[0] == '+' ? "\u200E" : "") + engine::PersianDigits(signedDelta));
      auto& icon = Part<engine::UIPolygon>("Second Page/Card/Rank Icon");
      EXPECT_EQ(icon.Tint,
                c.Improved ? (engine::Color{0, 255, 0, 255}) : (engine::Color{255, 0, 0, 255}));
      // One shape serves both directions: a fall is drawn with a negative X scale, which mirrors
      // it.
      EXPECT_EQ(icon.Transform()->Scale.X > 0, c.Improved);
    }
  }
}

TEST_F(FinalResultTest, TheSlideShowEndsWithItsButtonsAndReplaysFromTheFirstSlide) {
  SetPopularity(65.0f);
  Open();
  Next("First Page/Performance/Next Button");
  const auto slides = static_cast<int32_t>(Screen().SlideData.size());
  ASSERT_EQ(slides, 7);
  // The buttons must stay hidden while the show runs, so the player cannot leave or replay before
  // its end.
  EXPECT_FALSE(Showing("Second Page/Buttons/Next Button"));
  EXPECT_FALSE(Showing("Second Page/Buttons/Replay Button"));
  EXPECT_EQ(Part<engine::UIImage>("Second Page/Emblem Plate/Emblem").Sprite, "ranks/Inflation");
  // The limit covers the whole show from the first slide, not just the last one, hence 40 seconds
  // in place of the default 12.
  WaitForSlide(slides - 1, 40.0);
  EXPECT_EQ(Part<engine::UIImage>("Second Page/Emblem Plate/Emblem").Sprite, "ranks/FoodSafety");
  // The last slide's labels are complete at this point, but the buttons come only after a further
  // pause, which the next line waits out.
  EXPECT_FALSE(Showing("Second Page/Buttons/Next Button"));
  ASSERT_TRUE(Game.WaitFor([&] { return Showing("Second Page/Buttons/Replay Button"); }, 6.0));
  EXPECT_TRUE(Showing("Second Page/Buttons/Next Button"));

  ASSERT_TRUE(Tap("Second Page/Buttons/Replay Button"));
  // Replay takes effect at the tap: the index, the buttons and the emblem are back at their
  // starting state before any further wait.
  EXPECT_EQ(Screen().SlideIndex, 0);
  EXPECT_FALSE(Showing("Second Page/Buttons/Replay Button"));
  EXPECT_EQ(Part<engine::UIImage>("Second Page/Emblem Plate/Emblem").Sprite, "ranks/Inflation");
  // The show has to run through all its slides a second time before the next button is offered
  // again.
  WaitForSlide(slides - 1, 40.0);
  ASSERT_TRUE(Game.WaitFor([&] { return Showing("Second Page/Buttons/Next Button"); }, 6.0));
  Next("Second Page/Buttons/Next Button");
  EXPECT_TRUE(Showing("Third Page"));
  EXPECT_FALSE(Showing("Second Page"));
  EXPECT_FALSE(Showing("Fade"));
}

TEST_F(FinalResultTest, TheDealChartSharesTheCountersAndRoundsHalvesToEven) {
  struct Case {
    std::vector<int32_t> Counts;
    std::vector<const char*> Percents;
  };
  // The order is that of the chart's rows, best quality first: entry k belongs to "Row k+1".
  const std::vector<const char*> keys = {
      "DealQuality_AmazingCountSave",  "DealQuality_GreatCountSave",
      "DealQuality_veryGoodCountSave", "DealQuality_GoodCountSave",
      "DealQuality_MediumCountSave",   "DealQuality_BadCountSave",
      "DealQuality_VeryBadCountSave",  "DealQuality_TerribleCountSave"};
  // In the last case the total is 8, so 1 gives 12.5 and 3 gives 37.5. Halves go to the even
  // neighbour, 12 and 38, and with 50 the sum is still 100. In the middle case the total is zero,
  // and the shares must read 0 instead of coming from a division by zero.
  for (const Case& c :
       {Case{{3, 0, 0, 0, 0, 0, 0, 1}, {"75", "0", "0", "0", "0", "0", "0", "25"}},
        Case{{0, 0, 0, 0, 0, 0, 0, 0}, {"0", "0", "0", "0", "0", "0", "0", "0"}},
        Case{{1, 3, 0, 0, 4, 0, 0, 0}, {"12", "38", "0", "0", "50", "0", "0", "0"}}}) {
    SCOPED_TRACE(c.Counts[0]);
    // All eight counters are written for every case, so none keeps a value from the case before.
    for (size_t k = 0; k < keys.size(); ++k) Game.Prefs().SetInt(keys[k], c.Counts[k]);
    Screen().GetGameObject().SetActive(false);
    Screen().PageState = FinalPageState::FP_ThirdPage;
    Open();
    ASSERT_TRUE(Showing("Third Page"));
    const int32_t most = *std::max_element(c.Counts.begin(), c.Counts.end());
    for (size_t k = 0; k < keys.size(); ++k) {
      SCOPED_TRACE(k);
      const std::string row = "Third Page/Deal Chart/Row " + std::to_string(k + 1);
      EXPECT_EQ(Text(row + "/Percent"), engine::PersianDigits(c.Percents[k]) + "٪");
      EXPECT_FALSE(Text(row + "/Name").empty());
      // Adding 10 to the largest count keeps the divisor above zero when there were no deals, and
      // keeps the longest bar short of full length. With a largest count of 3 its share is 3 / 13,
      // about 0.23.
      float u = static_cast<float>(c.Counts[k]) / static_cast<float>(most + 10);
      auto& bar = Part<engine::RectTransform>(row + "/Track/Bar");
      // A count of zero still leaves a sliver of 0.01. The position moves along with the scale,
      // from 150 at zero towards 0, so that the bar grows from one end.
      EXPECT_NEAR(bar.Scale.X, 0.19f * u + 0.01f, 1e-5f);
      EXPECT_NEAR(bar.AnchoredPosition.X, (1.5f - 1.5f * u) * 100.0f, 1e-3f);
    }
    if (c.Counts[0] == 3) {
      EXPECT_NEAR(Part<engine::RectTransform>("Third Page/Deal Chart/Row 1/Track/Bar").Scale.X,
                  0.19f * 3.0f / 13.0f + 0.01f, 1e-6f);
    }
  }
}

TEST_F(FinalResultTest, ThePopularityChartJoinsEachTurnToTheNext) {
  // The last two values lie outside 0 to 100 and must be drawn at the top and the bottom of the
  // chart, not beyond it.
  const std::vector<float> turns = {50, 100, 100, 0, 25, 75, 60, 40, 120, -10};
  for (size_t i = 0; i < turns.size(); ++i)
    Game.Prefs().SetFloat("TurnPopularity_" + std::to_string(i), turns[i]);
  Screen().PageState = FinalPageState::FP_ThirdPage;
  Open();
  ASSERT_TRUE(Showing("Third Page"));
  auto point = [&](size_t i) -> engine::RectTransform& {
    return Part<engine::RectTransform>("Third Page/Popularity Chart/Plot/Origin/Points/Point " +
                                       std::to_string(i + 1));
  };
  auto line = [&](size_t i) -> engine::RectTransform& {
    return Part<engine::RectTransform>("Third Page/Popularity Chart/Plot/Origin/Lines/Line " +
                                       std::to_string(i + 1));
  };
  for (size_t i = 0; i < turns.size(); ++i) {
    SCOPED_TRACE(i);
    float v = std::clamp(turns[i] / 100.0f, 0.0f, 1.0f);
    // Turn 1 at the origin, later turns to its left; up is a smaller canvas y.
    EXPECT_NEAR(point(i).AnchoredPosition.X, -60.0f * static_cast<float>(i), 1e-3f);
    // For example, turn 5 with 25 sits at X = -240 and Y = -455 * 0.25 = -113.75.
    EXPECT_NEAR(point(i).AnchoredPosition.Y, -455.0f * v, 1e-3f);
  }
  // 50 → 100: half the height in one step.
  EXPECT_NEAR(line(0).AnchoredPosition.X, -30.0f, 1e-3f);
  // A line is centred between its two points: midway from 0.5 to 1 is 0.75, and -455 * 0.75 =
  // -341.25. In the same way X is half of the 60 step.
  EXPECT_NEAR(line(0).AnchoredPosition.Y, -341.25f, 1e-3f);
  // The slope uses units of 100 canvas units: a rise of 2.275, half of 4.55, over a step of 0.6,
  // which is about 75 degrees.
  EXPECT_NEAR(line(0).Rotation, std::atan(2.275f / 0.6f) * 180.0f / 3.14159265f, 1e-3f);
  // The length is not the true diagonal but runs evenly from 0.6 for a level line to 4.55 for a
  // full-height one. Half the height gives 2.575, where the diagonal would be about 2.35.
  EXPECT_NEAR(line(0).Scale.X, 0.6f + (4.55f - 0.6f) * 0.5f, 1e-4f);
  // Level: the step itself, unturned.
  EXPECT_NEAR(line(1).Rotation, 0.0f, 1e-4f);
  EXPECT_NEAR(line(1).Scale.X, 0.6f, 1e-5f);
  // A fall from the top to nothing turns the other way, as long as the chart is tall.
  EXPECT_NEAR(line(2).Rotation, -std::atan(4.55f / 0.6f) * 180.0f / 3.14159265f, 1e-3f);
  EXPECT_NEAR(line(2).Scale.X, 4.55f, 1e-4f);
  // Ten points need nine lines, so the last one joins turns 9 and 10.
  EXPECT_TRUE(Showing("Third Page/Popularity Chart/Plot/Origin/Lines/Line 9"));
}

// The FinalResultAnalytics key records that the report was sent. It lives in the preferences, so
// it outlasts closing the screen.
TEST_F(FinalResultTest, OpeningTheFirstPageTwiceReportsTheFinalPopularityOnce) {
  SetPopularity(88.0f);
  Open();
  Screen().GetGameObject().SetActive(false);
  Open();
  EXPECT_EQ(
      std::count(Game.Analytics->Events.begin(), Game.Analytics->Events.end(), "FinalPopularity"),
      1);
  EXPECT_TRUE(Game.Prefs().HasKey("FinalResultAnalytics"));
}

TEST_F(FinalResultTest, TheFinalScoreIsTheSumOfTheTurnsKeptAsTheBestOfTurnTen) {
  struct Case {
    float StoredBefore;
    float StoredAfter;
  };
  // Turns score 100, 110, ... 190: 1450 in all.
  for (const Case& c : {Case{0.0f, 1450.0f}, Case{2000.0f, 2000.0f}, Case{1449.0f, 1450.0f}}) {
    SCOPED_TRACE(c.StoredBefore);
    for (int turn = 0; turn < 10; ++turn)
      Game.Prefs().SetFloat("BestScoreTurn_" + std::to_string(turn), 100.0f + 10.0f * turn);
    // A turn past the last is not counted.
    Game.Prefs().SetFloat("BestScoreTurn_11", 5000.0f);
    // The ten turns use keys 0 to 9, and key 10 holds the best final score. It must not be added
    // into the sum, or reopening the screen would count it again.
    Game.Prefs().SetFloat("BestScoreTurn_10", c.StoredBefore);
    Screen().GetGameObject().SetActive(false);
    Open();
    EXPECT_FLOAT_EQ(Game.Prefs().GetFloat("BestScoreTurn_10"), c.StoredAfter);
    // The label shows the sum of this game, even in the case where a better 2000 remains stored.
    EXPECT_EQ(Text("First Page/Performance/Score"), engine::PersianDigits("1450"));
  }
}

TEST_F(FinalResultTest, TryAgainResetsTheSaveAndReloadsRefusingReloadsUnchanged) {
  struct Case {
    const char* Button;
    bool Reset;
  };
  // Both answers stop the music and reload the scene. Only accepting counts another try and resets
  // the progress, so the two cases differ just in the save and the PlayAgain report.
  for (const Case& c : {Case{"Try Again/Card/Buttons/Accept", true},
                        Case{"Try Again/Card/Buttons/Refuse", false}}) {
    SCOPED_TRACE(c.Button);
    Game.Prefs().SetInt("TurnNumSaveName_SaveName", 9);
    Game.Prefs().SetInt("TurnManagerStreamIndexSaveName_SaveName", 3);
    Game.Prefs().SetInt("NoblemanAcceptedSaveName", 1);
    SetPopularity(72.0f);
    // Read before the press, because accepting must report the count one higher.
    const int32_t tries = Game.Save->GetTryAgainCount();
    // Cleared so that the counts below see only events from this case. The calls are cleared
    // later, just before the press, for the same reason.
    Game.Analytics->Events.clear();
    Screen().PageState = FinalPageState::FP_ThirdPage;
    Open();
    EXPECT_FALSE(Showing("Try Again"));
    ASSERT_TRUE(Tap("Third Page/Buttons/Try Again Button"));
    ASSERT_TRUE(Showing("Try Again"));
    // This reference does not keep the screen alive: it turns null once the old scene is
    // destroyed, which is how the reload is recognised below.
    engine::Ref<FinalResultUI> before(&Screen());
    Game.Calls.clear();
    // The button's own press, so the test's stand-ins can be read before the scene they live
    // in is loaded again at the end of the frame.
    ASSERT_TRUE(Showing(c.Button));
    Part<engine::UIButton>(c.Button).Press();
    EXPECT_NE(std::find(Game.Calls.begin(), Game.Calls.end(), "Audio:StopMusic(fade)"),
              Game.Calls.end());
    EXPECT_EQ(std::count(Game.Analytics->Events.begin(), Game.Analytics->Events.end(),
                         "PlayAgain:" + std::to_string(tries + 1)),
              c.Reset ? 1 : 0);
    // One frame is enough, since the reload happens at the end of the frame in which the button
    // was pressed.
    Game.Frames(1);
    // The scene was loaded again: the screen is a new one, closed.
    EXPECT_EQ(before.Get(), nullptr);
    EXPECT_FALSE(Screen().GetGameObject().ActiveSelf());
    if (c.Reset) {
      EXPECT_EQ(Game.Prefs().GetInt("TurnNumSaveName_SaveName"), 1);
      EXPECT_EQ(Game.Prefs().GetInt("TurnManagerStreamIndexSaveName_SaveName"), 0);
      EXPECT_FALSE(Game.Prefs().HasKey("NoblemanAcceptedSaveName"));
      EXPECT_FLOAT_EQ(Game.Prefs().GetFloat("PlayerPopularitySave_Record01"), 50.0f);
      // With the key gone, the end of the next game can be reported again.
      EXPECT_FALSE(Game.Prefs().HasKey("FinalResultAnalytics"));
    } else {
      EXPECT_EQ(Game.Prefs().GetInt("TurnNumSaveName_SaveName"), 9);
      EXPECT_EQ(Game.Prefs().GetInt("TurnManagerStreamIndexSaveName_SaveName"), 3);
      EXPECT_TRUE(Game.Prefs().HasKey("NoblemanAcceptedSaveName"));
      EXPECT_FLOAT_EQ(Game.Prefs().GetFloat("PlayerPopularitySave_Record01"), 72.0f);
      EXPECT_TRUE(Game.Prefs().HasKey("FinalResultAnalytics"));
    }
    // The stand-ins went with the old scene: put them back for the next case.
    Game.ReloadScene();
  }
}

// Returns the whole file as it stands. A file that cannot be opened gives an empty string, so the
// searches in the caller fail.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(FinalResultTest, EverySharePutsTheNameIntoTheAuthoredFirstPart) {
  struct Case {
    const char* Username;
    const char* State;
    const char* NamePart;
  };
  TempFolder cache;
  Game.GetEngine().Service<engine::ShareSheet>().CacheFolder = cache.Path();
  // Counts across both cases, because the share service keeps its list while the screen is closed
  // and reopened: the four shares must bring it to 1, 2, 3 and 4.
  size_t shared = 0;
  // With a name and a province, the text names both. With both empty, it falls back to the Persian
  // word for "I".
  for (const Case& c : {Case{"سارا", "فارس", "سارا از استان فارس"}, Case{"", "", "من"}}) {
    SCOPED_TRACE(c.NamePart);
    Game.Save->SavePlayerDataLocally(c.Username, c.State, 0);
    Screen().GetGameObject().SetActive(false);
    Screen().PageState = FinalPageState::FP_ThirdPage;
    Open();
    // A copy of the authored text, whose "-" marks the place of the name. In the second case the
    // dash has to be there still, so sharing must not write into Content.
    const std::string authored = Screen().Content->ShareText_FirstPart;
    ASSERT_NE(authored.find('-'), std::string::npos);
    // Shared twice, because the second text has to be built from the authored one again. Working
    // from the finished text would find no dash left to replace.
    for (int share = 0; share < 2; ++share) {
      ASSERT_TRUE(Tap("Third Page/Buttons/Share Button"));
      Game.Frames(3);
      const auto& answers = Game.GetEngine().Service<engine::ShareSheet>().Shared();
      ASSERT_EQ(answers.size(), ++shared);
      ASSERT_TRUE(answers.back().bSaved) << answers.back().Error;
      EXPECT_EQ(answers.back().Image.filename(), "Tolvaris.png");
      // The player is told where it went, over the page.
      EXPECT_TRUE(Game.ShowingPath("Canvas/Share Notice/Card"));
      std::string text = ReadAll(answers.back().Text);
      std::string first = authored;
      first.replace(first.find('-'), 1, c.NamePart);
      EXPECT_NE(text.find(first + "\n" + Screen().ShareText_DownloadLink + "\n" +
                          Screen().ShareText_ChannelLink),
                std::string::npos)
          << text;
      EXPECT_NE(text.find(Screen().ShareSubject), std::string::npos);
      // The screen's own field holds the finished sentence, while Content keeps the pattern.
      EXPECT_EQ(Screen().ShareText_FirstPart, first);
    }
  }
  // Two cases with two shares each.
  EXPECT_EQ(std::count(Game.Analytics->Events.begin(), Game.Analytics->Events.end(), "GameShared"),
            4);
}

// Stands outside the fixture class and builds its own GameFixture. It calls UpdateDebug directly,
// without opening the screen.
TEST(FinalResultUnitTest, DebugTextListsTheTurnsAndTheSum) {
  GameFixture game(ScreenKind::RealScreens);
  auto& screen = *game.GetEngine().GetScene().FindObjectOfType<FinalResultUI>(true);
  engine::GameObject* holder = game.GetEngine().GetScene().FindByPath(kRoot + "/Third Page");
  ASSERT_NE(holder, nullptr);
  // The shipped screen has no diagnostics text; one added to it is filled on opening.
  auto* debug = holder->AddComponent<engine::UIText>();
  // The text has to be attached before UpdateDebug runs, since that is where the lines are
  // written.
  screen.DebugText = debug;
  game.Prefs().SetFloat("PlayerPopularitySave_Record01", 61.3f);
  game.Prefs().SetFloat("TurnPopularity_0", 55.0f);
  game.Prefs().SetFloat("BestScoreTurn_9", 12.5f);
  screen.UpdateDebug();
  // rfind with position 0 can match only at the very start, so this checks that the text begins
  // with the popularity line.
  EXPECT_EQ(debug->Text.rfind("Popularity : 61.3\n", 0), 0u) << debug->Text;
  // Keys count turns from 0 and the labels from 1, so TurnPopularity_0 appears as Turn_1 and
  // BestScoreTurn_9 as BestScore_10. A turn with no saved value is listed as 0.0, not skipped.
  EXPECT_NE(debug->Text.find("Turn_1 : 55.0\nTurn_2 : 0.0\n"), std::string::npos);
  EXPECT_NE(debug->Text.find("BestScore_10 : 12.5\nFinal Score : 12.5-------------"),
            std::string::npos);
}

}  // namespace
