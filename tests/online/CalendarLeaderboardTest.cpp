// The calendar's leaderboard button through the scene's own calendar: with the opener in the
// scene the panel opens on the previous turn, and the consultant's "not ready" notice stays away.
#include <gtest/gtest.h>

#include <chrono>

#include "events/CalenderSO.h"
#include "events/CalenderUI.h"
#include "events/IranStatsSO.h"
#include "online/PanelFixture.h"

namespace {
using testing_support::PanelFixture;
using testing_support::ScreenKind;

TEST(CalendarLeaderboardTest, TheCalendarsButtonOpensThePanelInsteadOfTheNotReadyNotice) {
  PanelFixture fixture("", {}, ScreenKind::RealScreens);
  auto& game = fixture.Game;
  engine::GameObject& host = game.GetEngine().GetScene().CreateObject("Leaderboard Opener");
  host.SetActive(false);
  auto* opener = host.AddComponent<LeaderboardOpener>();
  opener->LeaderboardOpenEvent = &game.Channel("LeaderboardOpen");
  opener->Panel = fixture.Panel;
  host.SetActive(true);

  game.Save->SavePlayerPassedCongressLoop(true);
  game.Prefs().SetInt("TurnNumSaveName_SaveName", 3);
  game.LoadTurn(game.MakeGame({{game.Content<CalenderSO>("story.calendar"),
                                game.Content<IranStatsSO>("fx.after")}}),
                0);
  auto* calendar = game.GetEngine().GetScene().FindObjectOfType<CalenderUI>(true);
  ASSERT_NE(calendar, nullptr);
  ASSERT_TRUE(game.WaitFor([&] { return calendar->WalkEnded(); }, 60));
  game.Flow->Turn = 3;
  ASSERT_TRUE(game.Tap("Canvas/Calender/Board/Footer/Leaderboard"));
  game.Frames(2);
  EXPECT_TRUE(fixture.Panel->GetGameObject().ActiveSelf());
  EXPECT_EQ(fixture.Panel->Leaderboard_Filter_Turn->Value, 2);
  EXPECT_EQ(fixture.ShownWindow(), "Offline");
  EXPECT_FALSE(game.ShowingPath("Canvas/Consultant/Small"));
}

}  // namespace
