// How the panel is opened and what it does without a server: the opening operations set the
// turn filter, the calendar's request opens the panel while it is switched off, a game with no
// server address plays offline and says so once, and each device has its own stable id.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/WebBrowser.h"
#include "engine/render/ShareSheet.h"
#include "online/PanelFixture.h"

namespace {
using testing_support::GameFixture;
using testing_support::PanelFixture;

// One fixture serves the whole table, so a round has to leave the panel closed for the next. It
// opens the panel, opens it again while it is showing, then closes it.
TEST(OnlineOpeningTest, TheOpeningOperationsSetTheTurnFilterOnlyWhenTheyOpenThePanel) {
  PanelFixture fixture("");
  LeaderboardManager& panel = *fixture.Panel;
  struct Case {
    void (LeaderboardManager::*Open)();
    int32_t Turn;
    int32_t Expected;
  };
  // The previous-turn operation gives 4 - 1 = 3, but at turn 0 it stays at 0 instead of going to
  // -1. The final-result operation picks 10 although the turn is 2; in the fixture's filter, which
  // runs from 0 to 10, that is the last option.
  const Case cases[] = {
      {&LeaderboardManager::Button_ActivateLeaderboardMainWindowByTurn, 4, 4},
      {&LeaderboardManager::Button_ActivateLeaderboardMainWindowByPreviousTurn, 4, 3},
      {&LeaderboardManager::Button_ActivateLeaderboardMainWindowByPreviousTurn, 0, 0},
      {&LeaderboardManager::Button_ActivateLeaderboardMainWindowOnFinalResult, 2, 10},
  };
  for (const Case& c : cases) {
    fixture.Game.Flow->Turn = c.Turn;
    // No case expects 7, so a filter that the operation left alone cannot pass for one it set.
    panel.Leaderboard_Filter_Turn->Select(7);
    (panel.*c.Open)();
    EXPECT_TRUE(panel.GetGameObject().ActiveSelf());
    EXPECT_EQ(panel.Leaderboard_Filter_Turn->Value, c.Expected);
    // Already open: the filter is the player's.
    panel.Leaderboard_Filter_Turn->Select(7);
    (panel.*c.Open)();
    EXPECT_EQ(panel.Leaderboard_Filter_Turn->Value, 7);
    // Without this close the next round would start on an open panel, where the operation leaves
    // the filter at 7.
    panel.Button_CloseLeaderboardWindow();
    EXPECT_FALSE(panel.GetGameObject().ActiveSelf());
  }
}

// The opener sits on an object of its own, so it can answer the channel while the panel's object
// is inactive.
TEST(OnlineOpeningTest, TheCalendarsRequestOpensTheSwitchedOffPanelOnThePreviousTurn) {
  PanelFixture fixture("");
  engine::GameObject& host = fixture.Game.GetEngine().GetScene().CreateObject("Opener");
  auto* opener = host.AddComponent<LeaderboardOpener>();
  VoidChannelSO& open = fixture.Game.Channel("LeaderboardOpen");
  opener->LeaderboardOpenEvent = &open;
  opener->Panel = fixture.Panel;
  // The opener got its channel and panel after it was added to an active object. Switching the
  // host off and on enables it again with both in place, and the next check expects a listener on
  // the channel.
  host.SetActive(false);
  host.SetActive(true);
  EXPECT_FALSE(open.OnRaise.Empty()) << "the calendar sees that something answers";
  fixture.Game.Flow->Turn = 5;
  ASSERT_FALSE(fixture.Panel->GetGameObject().ActiveSelf());
  open.RiseEvent();
  EXPECT_TRUE(fixture.Panel->GetGameObject().ActiveSelf());
  // Turn 5 gives index 4, the same result as the previous-turn operation.
  EXPECT_EQ(fixture.Panel->Leaderboard_Filter_Turn->Value, 4);
  // Once the panel has been open it listens too; a second raise changes nothing.
  fixture.Panel->Leaderboard_Filter_Turn->Select(8);
  open.RiseEvent();
  EXPECT_EQ(fixture.Panel->Leaderboard_Filter_Turn->Value, 8);
}

// The log sink is made before the fixture, because the fixture's constructor already runs a frame
// and a message logged there has to be counted too.
TEST(OnlineOpeningTest, WithNoServerAddressThePanelShowsTheOfflineWindowAndTheLogSaysSoOnce) {
  engine::CaptureLogSink log;
  PanelFixture fixture("");
  LeaderboardManager& panel = *fixture.Panel;
  fixture.Game.Frames(2);
  EXPECT_FALSE(fixture.Events->CurrentEventData);
  // The rounds open the panel, recheck the connection and ask the events manager for its data, so
  // both components meet the missing address repeatedly. The count at the end must still be
  // exactly one.
  for (int i = 0; i < 3; ++i) {
    panel.Button_ActivateLeaderboardMainWindow();
    EXPECT_EQ(fixture.ShownWindow(), "Offline");
    panel.Button_RecheckOnNoInternet();
    EXPECT_EQ(fixture.ShownWindow(), "Offline");
    fixture.Events->StartCatchingEventData();
    fixture.Game.Frames(2);
    panel.Button_CloseLeaderboardWindow();
  }
  EXPECT_EQ(log.Count("online: no game server is configured; playing offline"), 1u);
}

TEST(OnlineOpeningTest, TheOperatorsSettingsPickTheServerAddress) {
  struct Case {
    const char* Name;
    engine::Json Settings;
    std::string Expected;
  };
  // The fixture is given an empty base, so a non-empty result can come from the settings alone.
  // The web case loses its trailing slash, and in the local case the flag makes the local address
  // win although a web address is set as well.
  const Case cases[] = {
      {"authored", engine::Json::object(), ""},
      {"web", {{"GameServerAddress", "http://example.org/api/v1/"}}, "http://example.org/api/v1"},
      {"local",
       {{"GameServerAddress", "http://example.org/api/v1"},
        {"GameServerLocalTest", true},
        {"GameServerLocalTestAddress", "http://127.0.0.1:5000/api/v1"}},
       "http://127.0.0.1:5000/api/v1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    engine::EngineConfig config;
    config.Options = engine::Settings(c.Settings);
    PanelFixture fixture("", std::move(config));
    fixture.Game.Frames(1);
    EXPECT_EQ(fixture.Events->UrlBase, c.Expected);
  }
}

TEST(OnlineOpeningTest, TheRulesPageOpensAtTheConfiguredAddress) {
  // The address is joined to the page name with exactly one slash, whether or not the setting ends
  // in one.
  for (const char* address : {"https://example.org/rules", "https://example.org/rules/"}) {
    engine::EngineConfig config;
    config.Options.Set("RulesPageAddress", address);
    PanelFixture fixture("", std::move(config));
    fixture.Panel->Button_ShowRegisterRules();
    const auto& opened = fixture.Game.GetEngine().Service<engine::WebBrowser>().Opened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://example.org/rules/tolvaris_rules.html");
  }
  // With no address in the settings the button must open nothing, not a bare page name.
  PanelFixture unset("");
  unset.Panel->Button_ShowRegisterRules();
  EXPECT_TRUE(unset.Game.GetEngine().Service<engine::WebBrowser>().Opened().empty());
}

TEST(OnlineOpeningTest, TheShareSavesAPictureOfThePanelWithTheSavedNameAndProvince) {
  // Declared before the fixture, so the folder is destroyed after the engine that writes into it.
  testing_support::TempFolder folder;
  PanelFixture fixture("");
  // The cache folder is redirected before the share, so the picture and the text land in the
  // temporary folder.
  fixture.Game.GetEngine().Service<engine::ShareSheet>().CacheFolder = folder.Path();
  fixture.Game.Save->SavePlayerDataLocally("پرستو", "فارس", 1);
  LeaderboardManager& panel = *fixture.Panel;
  panel.ShareText_StartText = "من";
  panel.ShareText_OfState = "از استان";
  panel.ShareText_EndText = "در جدول هستم";
  panel.ShareText_DownloadLink = "https://example.org/download";
  panel.ShareText_ChannelLink = "https://example.org/channel";
  panel.Button_ActivateLeaderboardMainWindow();
  panel.Button_Share();
  // The result is looked at after four more frames, not straight after the button.
  fixture.Game.Frames(4);
  const auto& shared = fixture.Game.GetEngine().Service<engine::ShareSheet>().Shared();
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_TRUE(shared[0].bSaved);
  EXPECT_EQ(shared[0].Image.filename(), "Tolvaris_Leaderboard.png");
  // Text is the path of a file. Its content is searched for the sentence, not compared whole, so
  // other text may stand around it. The sentence is start text, saved name, province words, saved
  // province and end text joined by spaces, then the two links on lines of their own.
  std::ifstream in(shared[0].Text);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("من پرستو از استان فارس در جدول هستم\nhttps://example.org/download\n"
                            "https://example.org/channel"),
            std::string::npos)
      << text.str();
  ASSERT_FALSE(fixture.Game.Analytics->Events.empty());
  EXPECT_EQ(fixture.Game.Analytics->Events.back(), "GameShared");
}

TEST(DeviceIdTest, EachStoreHasItsOwnStableRandomId) {
  std::set<std::string> ids;
  for (int i = 0; i < 4; ++i) {
    auto store = engine::MakeMemoryPreferenceStore();
    const std::string id = engine::DeviceUniqueIdentifier(*store);
    EXPECT_TRUE(engine::IsDeviceId(id)) << id;
    // The second call has to find the id the first one stored under the key; a newly drawn id
    // would differ.
    EXPECT_EQ(engine::DeviceUniqueIdentifier(*store), id);
    EXPECT_EQ(store->GetString(engine::kDeviceIdKey), id);
    ids.insert(id);
  }
  // A set drops duplicates, so a size of 4 means that no two stores got the same id.
  EXPECT_EQ(ids.size(), 4u);
  // Something else under the key is not an id: a fresh one replaces it.
  auto store = engine::MakeMemoryPreferenceStore();
  store->SetString(engine::kDeviceIdKey, "../../etc");
  EXPECT_TRUE(engine::IsDeviceId(engine::DeviceUniqueIdentifier(*store)));
}

}  // namespace
