// The leaderboard panel and the custom events against the real game server on loopback (its
// own SQLite file, codes written to a folder, a clock that agrees with the device's): the
// player registers and verifies the phone through the panel, uploads a score, reads rankings
// with filters and takes part in an event.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "online/PanelFixture.h"
#include "online/protocol/ServerProtocol.h"
#include "server/GameServer.h"
#include "server/Repository.h"
#include "server/ServerClock.h"
#include "server/ServerSetup.h"
#include "server/SmsSender.h"

namespace {
using testing_support::PanelFixture;
using namespace std::chrono_literals;

// Truncates to whole milliseconds since the clock's epoch, the form in which AddEvent stores an
// event's Start and End.
server::Millis MillisOf(std::chrono::system_clock::time_point when) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
}

// tolvaris-server's parts in this process, on a free port.
class RealGameServer {
 public:
  RealGameServer() : Clock(engine::SimulatedClock::DefaultStart()) {
    Config.ListenAddress = "127.0.0.1";
    Config.Port = 0;
    Config.Threads = 4;
    Config.AccessLog = "";
    Config.Sms.Kind = "file";
    Config.Sms.Folder = (Folder.Path() / "codes").string();
    Config.Database = (Folder.Path() / "store.db").string();
    Store = server::OpenStore(Config);
    std::string error;
    Sms = server::MakeSmsSender(Config.Sms, error);
    Game = std::make_unique<server::GameServer>(Config, *Store, *Sms, Clock);
    // The configured port 0 asks the system for any free one, so the real number is known only
    // from here on. Both the client below and Base() depend on it.
    Port = Game->Bind();
    // This throw has to come before the thread starts. A constructor that throws never runs its
    // destructor body, so nothing would join the thread, and destroying a joinable std::thread
    // ends the process.
    if (Port <= 0) throw std::runtime_error("the game server cannot bind");
    Serving = std::thread([this] { Game->Serve(); });
    Client = std::make_unique<httplib::Client>("127.0.0.1", Port);
    // Calls gets the path prefix alone because Client already holds host and port. The panel is
    // given the full address from Base() instead.
    Calls.Base = Config.BasePath;
    Calls.Paths = Config.Paths;
  }
  // The client closes its connection first, then Stop lets Serve return. The join has to finish
  // before the members go, since the thread works on Game through the captured this.
  ~RealGameServer() {
    Client.reset();
    Game->Stop();
    if (Serving.joinable()) Serving.join();
  }

  std::string Base() const { return "http://127.0.0.1:" + std::to_string(Port) + Config.BasePath; }
  // The file name is the percent-encoded device id, so an id holding "/" still names one file.
  // Reading with >> stops at white space and drops a trailing newline. A missing file gives an
  // empty string, which Register checks for.
  std::string LastCode(const std::string& device) const {
    std::ifstream in(std::filesystem::path(Config.Sms.Folder) /
                     (protocol::PercentEncode(device) + ".code"));
    std::string code;
    in >> code;
    return code;
  }
  // Returns the body whatever the HTTP status. With no response at all it returns an empty string,
  // so a comparison with "valid" fails instead of dereferencing a null result.
  std::string Post(const std::string& path, const std::string& body = "") {
    httplib::Result result = Client->Post(path.c_str(), body, "application/json");
    return result ? result->body : "";
  }
  // Another player, registered, verified and with a score for the turn.
  void AddPlayer(const std::string& device, const std::string& name, const std::string& state,
                 protocol::Gender gender, int32_t turn, double score) {
    // Added is raised first, so the first player gets 09351000001. Starting from 1000000 keeps the
    // tail at seven digits and the phone at eleven, with a different number for each player.
    const std::string phone = "0935" + std::to_string(1000000 + ++Added);
    ASSERT_EQ(Post(Calls.CreatePlayer(), protocol::WriteJson(protocol::UserDataModel(
                                             device, name, phone, state, gender, false))),
              "valid");
    // The code has to be requested before LastCode can read its file on the next line. A failed
    // assertion here leaves only AddPlayer, not the test that called it.
    ASSERT_EQ(Post(Calls.RequestCode(device)), "valid");
    ASSERT_EQ(Post(Calls.CheckCode(device, LastCode(device))), "valid");
    Post(Calls.UploadTurnScore(turn, device, score));
  }
  void AddEvent(std::chrono::system_clock::duration startFromNow,
                std::chrono::system_clock::duration endFromNow) {
    server::StoredEvent event;
    // The clock is read once, so the text dates and the millisecond dates describe the same
    // moments. A negative offset lies in the past: -1h and 48h make an event that is already
    // running.
    const auto now = Clock.Now();
    event.Data.StartDate = protocol::FormatLocalDateTime(now + startFromNow);
    event.Data.EndDate = protocol::FormatLocalDateTime(now + endFromNow);
    event.Data.EventSaveName = "Nowruz1406";
    event.Data.CurrentEventTitle = "جام نوروز";
    event.Start = MillisOf(now + startFromNow);
    event.End = MillisOf(now + endFromNow);
    Store->SaveEvent(event, Clock.NowMillis());
  }

  // Declaration order matters, because members are destroyed in reverse. The folder is made before
  // the database and code files are placed in it and goes after the store is closed, and Game goes
  // before the sender, the store and the clock it was built from.
  testing_support::TempFolder Folder;
  server::ServerConfig Config;
  server::ManualClock Clock;
  protocol::CallAddresses Calls;
  std::unique_ptr<server::Repository> Store;

 private:
  std::unique_ptr<server::SmsSender> Sms;
  std::unique_ptr<server::GameServer> Game;
  std::thread Serving;
  std::unique_ptr<httplib::Client> Client;
  int32_t Port = 0;
  int32_t Added = 0;
};

class RealServerTest : public ::testing::Test {
 protected:
  RealServerTest() : Fixture(Server.Base()), Id(Fixture.DeviceId()) {}

  LeaderboardManager& Panel() { return *Fixture.Panel; }
  // Registers and verifies this device through the panel's windows.
  void Register(const std::string& name, int gender, int state) {
    Panel().Button_ActivateLeaderboardMainWindow();
    ASSERT_TRUE(Fixture.UntilWindow("No Register"));
    Panel().Button_GoToRegisterWindow();
    // The phone is typed in Persian digits, and the form has to take them for the SMS step below
    // to be reached.
    Fixture.FillForm("۰۹۱۲۳۴۵۶۷۸۹", name);
    Panel().GenderField->Select(gender);
    Panel().StateField->Select(state);
    Panel().Button_RegisterPlayer();
    ASSERT_TRUE(Fixture.Until([&] { return Panel().SmsIsSent; }));
    const std::string code = Server.LastCode(Id);
    ASSERT_FALSE(code.empty());
    std::string wrong = code;
    // Changes the first character to one that surely differs: "1234" becomes "2234" and "4821"
    // becomes "1821". The check for an empty code above guarantees that there is a character to
    // change.
    wrong[0] = wrong[0] == '1' ? '2' : '1';
    Panel().PhoneValidationCodeField->SetText(wrong);
    Panel().Button_CheckSmsCodeValidation();
    ASSERT_TRUE(
        Fixture.Until([&] { return Panel().PhoneActivationFormWarning->Text == "code wrong"; }));
    EXPECT_EQ(Fixture.ShownWindow(), "Phone Activation");
    // The same code is entered again after the wrong attempt, so a failed check must neither use
    // it up nor close the window.
    Panel().PhoneValidationCodeField->SetText(code);
    Panel().Button_CheckSmsCodeValidation();
    // Waits for the state, the window and the end of loading together, so a test can read the
    // ranking rows as soon as Register returns.
    ASSERT_TRUE(Fixture.Until([&] {
      return Panel().CurrentLeaderboardState == LeaderboardState::ShowLeaderboard &&
             Fixture.ShownWindow() == "Leaderboard" && !Panel().IsRankingLoading();
    }));
  }

  // Server comes before Fixture because the fixture is built with the server's address. In the
  // reverse order of destruction, the panel is gone before the server stops.
  RealGameServer Server;
  PanelFixture Fixture;
  std::string Id;
};

TEST_F(RealServerTest, APlayerRegistersVerifiesUploadsAndFindsTheirPlaceByFilter) {
  Server.AddPlayer("other-1", "بهرام", "تهران", protocol::Gender::Male, 2, 50.0);
  Server.AddPlayer("other-2", "نسترن", "فارس", protocol::Gender::Female, 2, 40.0);
  Server.AddPlayer("other-3", "ساناز", "تهران", protocol::Gender::Female, 2, 10.0);
  // Saved only on the device. After Register, turn 2 must rank 50, 40, 30.5 and 10, which puts
  // this player third of four, and the score must be marked as uploaded.
  Fixture.Game.Save->SaveBestScoreOfEachTurn(2, 30.5f);
  Fixture.Game.Flow->Turn = 3;
  Panel().Leaderboard_Filter_Turn->Select(2);
  // Female, from Fars ("فارس" is option 1 of the form's list).
  ASSERT_NO_FATAL_FAILURE(Register("پرستو", 1, 1));
  EXPECT_EQ(Fixture.Game.Save->LoadPlayerDataLocally_Username(), "پرستو");
  EXPECT_TRUE(Fixture.Game.Save->IsPlayerScoreUpdatedInServer(2));
  EXPECT_EQ(Panel().CurrentLeaderboardData.size(), 4u);
  EXPECT_EQ(Panel().BestThreeScoresUIItems[0]->Username->Text, "بهرام");
  EXPECT_EQ(Panel().BestThreeScoresUIItems[2]->Username->Text, "پرستو");
  EXPECT_EQ(Panel().BestThreeScoresUIItems[2]->Score->Text, "۳۰٫۵۰");
  // The fourth row sits at index 3, so this list is indexed by the place in the whole ranking, not
  // from the first row after the best three.
  EXPECT_EQ(Panel().OtherScoresUIItems[3]->Username->Text, "ساناز");
  EXPECT_EQ(Panel().MyScoreUIItem->Rank->Text, "۳");

  struct Case {
    int Gender;
    int State;  // option of the state filter: 0 all, 1 Tehran, 2 Fars
    size_t Rows;
    int32_t MyRank;  // 0: the player is not in this ranking
  };
  // Traced on the four scores: the women have 40, 30.5 and 10, so the player is second of three.
  // Fars has 40 and 30.5, second of two. The men's list and the list of women from Tehran hold one
  // row each, without the player. Fars is option 2 here but 1 in the form, since the filter's
  // option 0 means all.
  const Case cases[] = {
      {protocol::kGenderFilterFemale, 0, 3, 2},
      {protocol::kGenderFilterMale, 0, 1, 0},
      {protocol::kGenderFilterAll, 2, 2, 2},
      {protocol::kGenderFilterFemale, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Gender) + "/" + std::to_string(c.State));
    Panel().Leaderboard_Filter_Gender->Select(c.Gender);
    Panel().Leaderboard_Filter_State->Select(c.State);
    Panel().OnFilterValueChanged();
    Panel().Button_UpdateLeaderboard();
    // This relies on Button_UpdateLeaderboard having marked the ranking as loading before the
    // first check. Otherwise the rows of the previous case would be read.
    ASSERT_TRUE(Fixture.Until([&] { return !Panel().IsRankingLoading(); }));
    EXPECT_EQ(Fixture.ShownWindow(), "Leaderboard");
    EXPECT_EQ(Panel().CurrentLeaderboardData.size(), c.Rows);
    if (c.MyRank > 0) {
      ASSERT_TRUE(Panel().MyScoresInCurrentLeaderboard);
      EXPECT_EQ(Panel().MyScoresInCurrentLeaderboard->Rank, c.MyRank);
    } else {
      EXPECT_EQ(Panel().MyScoreUIItem->Rank->Text, "") << "no other filter's rank is left";
    }
  }
}

TEST_F(RealServerTest, ARunningEventCountsThePlayerOnceTheirScoreIsUploaded) {
  Server.AddEvent(-1h, 48h);
  Server.AddPlayer("other-1", "بهرام", "تهران", protocol::Gender::Male, 2, 50.0);
  Fixture.Events->StartCatchingEventData();
  ASSERT_TRUE(Fixture.Until([&] { return Fixture.Events->CurrentEventData.has_value(); }));
  ASSERT_EQ(Fixture.Events->CurrentEventStatus, EventStatus::Running);
  EXPECT_EQ(Fixture.Game.Save->GetCustomEventSaveName(), "Nowruz1406");
  ASSERT_NO_FATAL_FAILURE(Register("پرستو", 1, 1));

  Panel().Button_StartCustomEvent();
  ASSERT_TRUE(Fixture.Until([&] { return !Panel().Text_CustomEvent_PlayersCount->Text.empty(); }));
  EXPECT_EQ(Panel().Text_AttendEventButtonText->Text, "Attend");
  // The other player has a score for turn 2 but none for the event, so the count starts at zero.
  EXPECT_EQ(Panel().Text_CustomEvent_PlayersCount->Text, "۰");

  Panel().ManageCustomEvent();
  ASSERT_TRUE(
      Fixture.Until([&] { return Panel().MyScoresInCurrentLeaderboard_CustomEvent.has_value(); }));
  EXPECT_EQ(Fixture.ShownWindow(), "Event Leaderboard");
  EXPECT_TRUE(Fixture.Game.Save->IsPlayerScoreUpdatedInServer_CustomEvent());
  // No event score was saved in this test, so the player enters the ranking with zero.
  EXPECT_EQ(Panel().BestThreeScoresUIItems_CustomEvent[0]->Score->Text, "۰٫۰۰");
  EXPECT_EQ(Panel().TextHolder_EventTimeCounter_Status->Text, "to end");
  EXPECT_EQ(Panel().Leaderboard_CustomEvent_EventName_TextHolder->Text, "جام نوروز");

  // Opening the event again has to pick up the upload: the button changes from "Attend" to
  // "SeeScores" and the count goes from 0 to 1.
  Panel().Button_StartCustomEvent();
  ASSERT_TRUE(
      Fixture.Until([&] { return Panel().Text_AttendEventButtonText->Text == "SeeScores"; }));
  ASSERT_TRUE(Fixture.Until([&] { return Panel().Text_CustomEvent_PlayersCount->Text == "۱"; }));
}

}  // namespace
