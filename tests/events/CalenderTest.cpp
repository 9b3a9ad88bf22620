/*
 * Plays the calendar screen on a simulated clock and checks where the indicator starts, how it
 * moves from tile to tile and what is shown once it arrives. Play stores the turn number and the
 * app's start time, loads a turn that opens with the calendar and waits for the board. The tests
 * then read positions, shown paths and the fixture's log of calls. Whatever the board depends on
 * has to be set before Play, and tests that loop over cases reload the scene before each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/GameInstance.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "events/CalenderSO.h"
#include "events/CalenderUI.h"
#include "events/IranStatsSO.h"
#include "support/GameFixture.h"
#include "tutorial/ConsultantUI.h"

namespace {

using namespace testing_support;

// The calendar played as a turn's first element through the scene's own screens, on the
// simulated clock: the board, the walk, the rest warning and the buttons.
class CalenderSceneTest : public ::testing::Test {
 protected:
  static constexpr const char* kRoot = "Canvas/Calender";
  static constexpr const char* kNext = "Canvas/Calender/Board/Footer/Next";
  static constexpr const char* kLeaderboard = "Canvas/Calender/Board/Footer/Leaderboard";
  static constexpr const char* kBig = "Canvas/Consultant/Big";
  static constexpr const char* kQuit = "Canvas/Consultant/Big/Box/Buttons/Quit";
  static constexpr const char* kContinue = "Canvas/Consultant/Big/Box/Buttons/Continue";
  static constexpr const char* kMove = "Audio:PlayFX(audio.SFX_Calender_IndicatorMove)";

  CalenderSceneTest() : Game(ScreenKind::RealScreens) {}

  // Looked up on every call instead of being stored, because ReloadScene runs between cases and a
  // reference taken before it must not be used afterwards.
  CalenderUI& Screen() { return *Game.GetEngine().GetScene().FindObjectOfType<CalenderUI>(true); }
  // Shows the calendar of stored turn `turn` as a turn's element, the app having run for
  // `running` seconds when it opens.
  void Play(int32_t turn, double running = 0.0) {
    Game.Save->SavePlayerPassedCongressLoop(true);
    Game.Prefs().SetInt("TurnNumSaveName_SaveName", turn);
    // The start time is moved back from the present, so running = 300 looks like an app opened
    // five minutes ago without simulating those minutes. The cast turns fractional seconds into
    // the clock's own ticks.
    Game.Locator->StartTime = Game.GetEngine().GetClock().Now() -
                              std::chrono::duration_cast<engine::Clock::TimePoint::duration>(
                                  std::chrono::duration<double>(running));
    Game.LoadTurn(Game.MakeGame({{Game.Content<CalenderSO>("story.calendar"),
                                  Game.Content<IranStatsSO>("fx.after")}}),
                  0);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(Game.WaitFor([&] { return Game.ShowingPath(kRoot); }, 2));
  }
  // Returns false when the simulated seconds run out before the walk has ended.
  bool WalkEnds(double seconds) {
    return Game.WaitFor([&] { return Screen().WalkEnded(); }, seconds);
  }
  engine::Vector2 PositionOf(engine::GameObject* object) {
    return object->GetComponent<engine::RectTransform>()->AnchoredPosition;
  }
  engine::Vector2 TilePosition(int32_t tile) {
    // Children are in tile order, so the tile number is the child index. It has to be in range, as
    // nothing checks it here.
    return PositionOf(Screen().TilesParent->Children()[static_cast<size_t>(tile)]);
  }
  engine::Vector2 IndicatorPosition() { return PositionOf(Screen().Indicator.Get()); }
  int CheckMarks() {
    int count = 0;
    for (engine::GameObject* tile : Screen().TilesParent->Children())
      count += static_cast<int>(tile->FindChild("Check") != nullptr);
    return count;
  }
  // Compares whole strings, arguments included, so a call logged with another volume or fade is
  // not counted.
  size_t Count(const std::string& call) const {
    return static_cast<size_t>(std::count(Game.Calls.begin(), Game.Calls.end(), call));
  }

  GameFixture Game;
};

// Allows 0.01 on each axis, enough for rounding but far less than a step between tiles.
bool Same(engine::Vector2 a, engine::Vector2 b) {
  return std::abs(a.X - b.X) < 0.01f && std::abs(a.Y - b.Y) < 0.01f;
}

TEST_F(CalenderSceneTest, TheFirstTurnWalksFromTileZeroToTheFirstTurnsTile) {
  Play(0);
  CalenderUI& screen = Screen();
  const int32_t first = screen.ActiveTiles.front();
  // The walk needs at least one step to be worth checking, and first - 1 is used as a tile index
  // further down.
  ASSERT_GT(first, 0);
  EXPECT_TRUE(Same(IndicatorPosition(), TilePosition(0)));
  EXPECT_FALSE(Game.ShowingPath(kNext));
  EXPECT_EQ(CheckMarks(), 0);
  // Every turn's tile shows its gold face; the tiles between stay plain.
  auto marked = [&](int32_t tile) {
    return screen.TilesParent->Children()[static_cast<size_t>(tile)]
        ->FindChild("Turn Mark")
        ->GetComponent<engine::UIImage>()
        ->IsEnabled();
  };
  for (int32_t tile : screen.ActiveTiles) EXPECT_TRUE(marked(tile)) << tile;
  EXPECT_FALSE(marked(first - 1));

  ASSERT_TRUE(WalkEnds(30));
  EXPECT_EQ(screen.IndicatorLastIndex, first);
  // On arrival the indicator is hidden and the selector marks the tile in its place.
  EXPECT_FALSE(Game.ShowingPath("Canvas/Calender/Board/Grid/Indicator"));
  EXPECT_TRUE(Same(PositionOf(screen.CurrentTileSelector.Get()), TilePosition(first)));
  EXPECT_TRUE(Game.ShowingPath(kNext));
  EXPECT_TRUE(Game.ShowingPath(kLeaderboard));
  // One move sound for each tile stepped onto: walking from tile 0 to tile n makes n of them.
  EXPECT_EQ(Count(kMove), static_cast<size_t>(first));
  EXPECT_EQ(Count("Audio:PlayMusic(audio.Music_Calender_Back,fade,0.5,once)"), 1u);
  EXPECT_EQ(Count("Audio:PlayFX(audio.SFX_Calender_IndicatorOnTarget)"), 1u);
}

// With turn index 3, turns 0 to 2 are past. Their tiles carry the check marks, the indicator
// starts on tiles[2] and the walk ends on tiles[3].
TEST_F(CalenderSceneTest, PastTurnsCarryCheckMarksAndTheWalkStartsOnTheLastTurnsTile) {
  Play(3);
  const std::vector<int32_t>& tiles = Screen().ActiveTiles;
  EXPECT_EQ(CheckMarks(), 3);
  for (int k = 0; k < 3; ++k)
    EXPECT_NE(Screen().TilesParent->Children()[static_cast<size_t>(tiles[k])]->FindChild("Check"),
              nullptr);
  EXPECT_TRUE(Same(IndicatorPosition(), TilePosition(tiles[2])));
  ASSERT_TRUE(WalkEnds(30));
  EXPECT_EQ(Screen().IndicatorLastIndex, tiles[3]);
}

// The cases sit on both sides of each limit. Turn index 3 does not warn even after 100,000
// seconds, while index 4, the fifth turn, warns at 300 seconds but not at 299.
TEST_F(CalenderSceneTest, TheRestWarningComesFromTheFifthTurnAfterTheRunningTime) {
  struct Case {
    int32_t Turn;
    double Running;
    bool Warns;
  };
  for (const Case& c : {Case{0, 100000, false}, Case{3, 100000, false}, Case{4, 299, false},
                        Case{4, 300, true}, Case{9, 3600, true}}) {
    SCOPED_TRACE(testing::Message() << "turn " << c.Turn << " after " << c.Running << " s");
    GameFixture& game = Game;
    game.ReloadScene();
    // The log outlives the scene reload, so it is emptied here; otherwise move sounds from an
    // earlier case would spoil the zero count below.
    game.Calls.clear();
    Play(c.Turn, c.Running);
    game.Frames(5 * 60);
    CalenderUI& screen = Screen();
    // Taken after 300 frames have run; in the cases that warn, the indicator must still be on this
    // tile 600 frames later.
    const int32_t from = screen.IndicatorLastIndex;
    EXPECT_EQ(game.ShowingPath(kBig), c.Warns);
    EXPECT_EQ(game.ShowingPath(kQuit), c.Warns);
    if (!c.Warns) {
      // No notice to wait for: the walk runs to its end untouched.
      EXPECT_TRUE(WalkEnds(60));
      continue;
    }
    // Held on the last turn's tile while the warning shows, however long.
    game.Frames(10 * 60);
    EXPECT_EQ(screen.IndicatorLastIndex, from);
    EXPECT_FALSE(screen.WalkEnded());
    EXPECT_EQ(Count(kMove), 0u);
    // Only the continue button releases the walk, which must then reach the turn's own tile.
    ASSERT_TRUE(game.Tap(kContinue));
    ASSERT_TRUE(WalkEnds(60));
    EXPECT_FALSE(game.ShowingPath(kBig));
    EXPECT_FALSE(game.ShowingPath(kQuit));
    EXPECT_EQ(screen.IndicatorLastIndex, screen.ActiveTiles[static_cast<size_t>(c.Turn)]);
  }
}

TEST_F(CalenderSceneTest, TheWalkIntoANewSeasonRowJumpsWithItsMoveSound) {
  CalenderUI& screen = Screen();
  // Turn index 4 walks from the end of the first row across into the second.
  ASSERT_LT(screen.ActiveTiles[3], CalenderUI::kRowLength);
  ASSERT_GE(screen.ActiveTiles[4], CalenderUI::kRowLength);
  Play(4);
  const engine::Vector2 last = TilePosition(CalenderUI::kRowLength - 1);
  const engine::Vector2 first = TilePosition(CalenderUI::kRowLength);
  bool glidedBefore = false;
  bool checked = false;
  // Steps one frame at a time so that the exact frame of the jump can be seen; the limit of 3,600
  // frames ends the loop if the walk never does.
  for (int frame = 0; frame < 60 * 60 && !screen.WalkEnded(); ++frame) {
    const size_t movesBefore = Count(kMove);
    const engine::Vector2 before = IndicatorPosition();
    Game.Frames(1);
    const engine::Vector2 now = IndicatorPosition();
    // Every position on the way from tile 11 to tile 12 is one of the two ends.
    if (Same(before, last) && !Same(now, last)) {
      EXPECT_TRUE(Same(now, first)) << now.X << "," << now.Y;
      EXPECT_EQ(Count(kMove), movesBefore + 1);
      checked = true;
    }
    if (!Same(now, before) && !Same(now, first) && !Same(now, last) &&
        !Same(now, TilePosition(screen.ActiveTiles[3])))
      glidedBefore = true;
  }
  // Without this, a walk that never crossed the rows would pass, because the expectations inside
  // the loop would not have run.
  EXPECT_TRUE(checked);
  EXPECT_TRUE(glidedBefore) << "the other steps glide";
  EXPECT_EQ(screen.IndicatorLastIndex, screen.ActiveTiles[4]);
}

// Turn and tile numbers out of range are pulled to the nearest valid one: turn 7 of {3, 8, 20}
// uses 20, tile 90 becomes 47, and tile -5 becomes 0. Lists that repeat or fall still end on their
// target, and an empty list ends at once with the next button shown.
TEST_F(CalenderSceneTest, BoardsThatCannotBeWalkedEndOnTheirTargetWithoutFault) {
  struct Case {
    const char* Name;
    std::vector<int32_t> Tiles;
    int32_t Turn;
    int32_t Target;  // the tile the selector ends on; -1: no walk at all
  };
  for (const Case& c :
       {Case{"a turn past the list stands on its last tile", {3, 8, 20}, 7, 20},
        Case{"a tile past the board stands on the board's last", {3, 90}, 1, 47},
        Case{"a negative tile is the board's first", {-5, 2}, 0, 0},
        Case{"a tile equal to the last one", {5, 5}, 1, 5}, Case{"a list that falls", {9, 4}, 1, 4},
        Case{"no tiles at all", {}, 0, -1}}) {
    SCOPED_TRACE(c.Name);
    Game.ReloadScene();
    // Has to come after the reload, which brings back the scene's own list, and before Play, which
    // opens the board with it.
    Screen().ActiveTiles = c.Tiles;
    Play(c.Turn);
    ASSERT_TRUE(WalkEnds(120));
    EXPECT_TRUE(Game.ShowingPath(kNext));
    if (c.Target < 0) continue;
    EXPECT_EQ(Screen().IndicatorTargetIndex, c.Target);
    EXPECT_TRUE(Same(PositionOf(Screen().CurrentTileSelector.Get()), TilePosition(c.Target)));
  }
}

TEST_F(CalenderSceneTest, TheNextButtonLeavesOnceAndTheLeaderboardIsExplainedUntilItExists) {
  Play(1);
  ASSERT_TRUE(WalkEnds(30));
  VoidChannelSO& exit = Game.Channel("RequestForExitCalender");
  VoidChannelSO& leaderboard = Game.Channel("LeaderboardOpen");
  // Raises are compared with a count taken beforehand, so earlier ones on the channel do not
  // matter.
  const uint64_t exitsBefore = exit.RaiseCount;

  // Nothing answers the leaderboard (a pack without the online panel and its opener): the
  // consultant says so in a small notice.
  for (const char* online : {"Canvas/Leaderboard", "Game Systems/CustomEventManager"})
    if (engine::GameObject* object = Game.GetEngine().GetScene().FindByPath(online))
      Game.GetEngine().GetScene().DestroyImmediate(*object);
  const uint64_t asked = leaderboard.RaiseCount;
  ASSERT_TRUE(Game.Tap(kLeaderboard));
  EXPECT_EQ(leaderboard.RaiseCount, asked + 1);
  ASSERT_TRUE(Game.WaitFor([&] { return Game.ShowingPath("Canvas/Consultant/Small"); }, 1));
  auto& consultant = *Game.GetEngine().GetScene().FindObjectOfType<ConsultantUI>(true);
  EXPECT_EQ(consultant.SmallNotifText->Text, Screen().LeaderboardUnavailableText);
  // Keeps the comparison above from passing on two empty strings.
  EXPECT_FALSE(Screen().LeaderboardUnavailableText.empty());

  // The notice leaves the next button free; a second tap raises nothing more.
  ASSERT_TRUE(Game.Tap(kNext));
  EXPECT_EQ(exit.RaiseCount, exitsBefore + 1);
  // The result of this tap is ignored, since the button may or may not still take it; what counts
  // is that the exit is raised once.
  Game.Tap(kNext);
  EXPECT_EQ(exit.RaiseCount, exitsBefore + 1);
}

}  // namespace
