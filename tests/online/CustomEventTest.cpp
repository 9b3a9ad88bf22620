// The custom event: its status by the device's clock, the save name made safe for save keys, the
// introduction page's button and count, the event upload and the countdown of the event
// leaderboard, against a scripted server on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/Log.h"
#include "online/PanelFixture.h"
#include "online/protocol/ServerProtocol.h"
#include "support/TestHttpServer.h"

namespace {
using testing_support::PanelFixture;
using testing_support::TestHttpServer;
using Mode = TestHttpServer::Mode;
using namespace std::chrono_literals;

// Status and kind keep the reply's defaults, so a test that uses this scripts an ordinary answer
// and varies the body alone.
TestHttpServer::Reply Text(std::string body) {
  TestHttpServer::Reply reply;
  reply.Body = std::move(body);
  return reply;
}

// The body stays at its default, since the mode decides how the server misbehaves.
TestHttpServer::Reply Fault(Mode mode) {
  TestHttpServer::Reply reply;
  reply.Kind = mode;
  return reply;
}

// The simulated device clock's start, as the event dates are written.
std::chrono::system_clock::time_point Now0() {
  // This is the clock's start and not its present reading. Frames move the simulated clock on, so
  // a span built from it has shrunk a little by the time it is shown.
  return engine::SimulatedClock::DefaultStart();
}

// Both offsets are signed and count from the clock's start: (-1h, 24h) is an event that began an
// hour ago and has a day to run, (24h, 48h) one that has not begun.
protocol::EventData Event(std::chrono::system_clock::duration startFromNow,
                          std::chrono::system_clock::duration endFromNow,
                          std::string saveName = "Spring") {
  protocol::EventData event;
  // The dates go through the protocol's own text form, so the code under test parses them as it
  // would parse a server's answer.
  event.StartDate = protocol::FormatLocalDateTime(Now0() + startFromNow);
  event.EndDate = protocol::FormatLocalDateTime(Now0() + endFromNow);
  event.EventSaveName = std::move(saveName);
  // The markup is deliberate: the labels must show the tag as plain characters, which the tests
  // check through the text and RichText together.
  event.CurrentEventTitle = "<color=red>جام بهار</color>";
  event.CurrentEventDescription = "رقابت بهاری";
  event.TotalEventCounter = "۳";
  event.CurrentEventLeftColumn = "چپ";
  event.CurrentEventRightColumn = "راست";
  event.EventGeneralTitle = "رقابت‌ها";
  event.Sponsor = "حامی";
  return event;
}

class EventTest : public ::testing::Test {
 protected:
  // The address comes from the running server and the id from the finished fixture, so the three
  // members have to stay declared in the order Http, Fixture, Id.
  EventTest() : Fixture(Http.Address("/api/v1")), Id(Fixture.DeviceId()) {}

  // Scripts the answer and nothing more. The manager sees the event once Fetched() has asked for
  // it again.
  void Serve(const protocol::EventData& event) {
    Http.Answer("/api/v1/event/current", Text(protocol::WriteJson(event)));
  }
  // Fetches again (the first fetch, on the first frame, came before the answer was scripted)
  // and frames until the description has been read.
  bool Fetched() {
    Fixture.Events->StartCatchingEventData();
    return Fixture.Until([&] { return Fixture.Events->CurrentEventData.has_value(); });
  }
  // The rest is appended as it stands, so P(Id + "|0.000") is the upload of a zero score and
  // P("mine/" + Id) the request for the player's own row.
  std::string P(const std::string& rest) const { return "/api/v1/userdata/event/" + rest; }
  // A registered player on the turn leaderboard, from where the event is reached.
  void OpenLeaderboard() {
    // The last argument marks the record as activated, which takes the panel past registration and
    // the phone code straight to the rankings.
    protocol::UserDataModel record(Id, "پرستو", "0912", "فارس", protocol::Gender::Female, true);
    Http.Answer("/api/v1/userdata/" + Id, Text(protocol::WriteJson(record)));
    Http.Answer("/api/v1/userdata/leaderboard/0|0|" + std::string(protocol::kAllProvinces),
                Text("noUser"));
    Fixture.Panel->Button_ActivateLeaderboardMainWindow();
    // The own row is asked for after the ranking, so its request shows that the opening sequence
    // has got that far. It has no scripted answer here, and the leaderboard window must appear all
    // the same.
    ASSERT_TRUE(Fixture.Until([&] {
      return Http.RequestCount("/api/v1/userdata/leaderboard/mine/0|" + Id + "|0|" +
                               std::string(protocol::kAllProvinces)) > 0;
    }));
    ASSERT_TRUE(Fixture.UntilWindow("Leaderboard"));
  }

  TestHttpServer Http;
  PanelFixture Fixture;
  std::string Id;
};

TEST(EventStatusTest, TheStatusComesFromTheDeviceClockAndIsSaved) {
  struct Case {
    const char* Name;
    std::chrono::hours Start, End;
    EventStatus Expected;
  };
  // Start and end are offsets from the same moment: with -24h and 24h the clock lies between them
  // and the event runs, while with -48h and -24h both dates are past.
  const Case cases[] = {
      {"before", 24h, 48h, EventStatus::NotStartedYet},
      {"during", -24h, 24h, EventStatus::Running},
      {"after", -48h, -24h, EventStatus::Finished},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TestHttpServer http;
    // Scripted before the fixture exists, so the manager's first fetch already finds it and the
    // test needs no second one.
    http.Answer("/api/v1/event/current", Text(protocol::WriteJson(Event(c.Start, c.End))));
    PanelFixture fixture(http.Address("/api/v1"));
    ASSERT_TRUE(fixture.Until([&] { return fixture.Events->CurrentEventData.has_value(); }));
    EXPECT_EQ(fixture.Events->CurrentEventStatus, c.Expected);
    // The fallback of -1 tells a key that was not written from a saved status.
    EXPECT_EQ(fixture.Game.Prefs().GetInt("IsCustomEventRunning", -1),
              static_cast<int32_t>(c.Expected));
    EXPECT_EQ(fixture.Game.Save->GetCustomEventSaveName(), "Spring");
  }
}

TEST(EventStatusTest, WithoutAnAnswerTheSavedStatusAndNameStay) {
  // An error status, a body that cannot be read and a connection without an answer are different
  // ways to fail, and none may touch what was saved.
  for (Mode mode : {Mode::ServerError, Mode::GarbageJson, Mode::CloseAtOnce}) {
    TestHttpServer http;
    http.Answer("/api/v1/event/current", mode);
    PanelFixture fixture(http.Address("/api/v1"));
    fixture.Game.Prefs().SetInt("IsCustomEventRunning", 1);
    fixture.Game.Prefs().SetString("CustomEventNameFromServer", "Old");
    // The preferences are written after the fixture was built, so the status is loaded again by
    // hand. The saved 1 reads back as Running.
    fixture.Events->CurrentEventStatus = fixture.Events->LoadIsCustomEventRunning();
    fixture.Events->StartCatchingEventData();
    // Two requests are the fetch at start-up and the one asked for above. Their arrival does not
    // mean the client has dealt with the replies, hence the further frames.
    ASSERT_TRUE(http.WaitForRequests(2));
    fixture.Game.Frames(30);
    EXPECT_FALSE(fixture.Events->CurrentEventData);
    EXPECT_EQ(fixture.Events->CurrentEventStatus, EventStatus::Running);
    EXPECT_EQ(fixture.Game.Prefs().GetInt("IsCustomEventRunning", -1), 1);
    EXPECT_EQ(fixture.Game.Save->GetCustomEventSaveName(), "Old");
  }
}

TEST(EventSaveNameTest, AServerNameIsCutAndCleanedBeforeItBecomesPartOfSaveKeys) {
  struct Case {
    std::string FromServer, Expected;
  };
  // Letters and digits of either script, underscore and hyphen stay; spaces, punctuation, line
  // breaks and the zero-width joiner mark go. The limit is 40 characters and not bytes: 30 x's
  // leave room for ten Persian letters of two bytes each, 50 bytes in all. A name with nothing to
  // keep becomes empty.
  const Case cases[] = {
      {"Spring_1405-a", "Spring_1405-a"},
      {"جام_بهار", "جام_بهار"},
      {"Spring Cup 1405!", "SpringCup1405"},
      {"a/b\\c.d|e%f\ng", "abcdefg"},
      {"جام‌بهار، ۱۴۰۵", "جامبهار۱۴۰۵"},
      {std::string(60, 'x'), std::string(40, 'x')},
      {std::string(30, 'x') + std::string("ببببببببببببببببببببببببب"),
       std::string(30, 'x') + std::string("بببببببببب")},
      {"!!!", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CustomEventSaveName(c.FromServer), c.Expected) << c.FromServer;
}

TEST(EventSaveNameTest, TheManagerStoresTheCleanedNameAndSaysItChangedIt) {
  // The sink has to exist before the fixture, because the warning is logged while the fixture's
  // frames run.
  engine::CaptureLogSink log;
  TestHttpServer http;
  http.Answer("/api/v1/event/current",
              Text(protocol::WriteJson(Event(-1h, 1h, "Cup/../" + std::string(50, 'z')))));
  PanelFixture fixture(http.Address("/api/v1"));
  ASSERT_TRUE(fixture.Until([&] { return fixture.Events->CurrentEventData.has_value(); }));
  // Cleaning comes before cutting. Without slashes and dots the name is "Cup" and 50 z's, cut to
  // 40 characters: 3 + 37. Cutting first would have left 3 + 33.
  const std::string expected = "Cup" + std::string(37, 'z');
  EXPECT_EQ(fixture.Game.Save->GetCustomEventSaveName(), expected);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, expected));
}

TEST(EventTimeSpanTest, ARemainingTimeReadsAsDaysHoursAndMinutesWithoutSeconds) {
  // The conversion needs nothing but the three unit words, so the manager is used here without a
  // scene or a server.
  CustomEventManager manager;
  manager.DayInPersian = "روز";
  manager.HourInPersian = "ساعت";
  manager.MinutesInPersian = "دقیقه";
  // The 59 seconds are dropped and not rounded up, so the minutes stay at 30.
  EXPECT_EQ(manager.GetTimeSpanInPersian(24h + 2h + 30min + 59s), "۱ روز، ۲ ساعت، ۳۰ دقیقه");
  EXPECT_EQ(manager.GetTimeSpanInPersian(0s), "۰ روز، ۰ ساعت، ۰ دقیقه");
  // Days are the largest unit and do not roll over into months; 40 days stay 40.
  EXPECT_EQ(manager.GetTimeSpanInPersian(std::chrono::seconds(40 * 86400 + 23 * 3600 + 59 * 60)),
            "۴۰ روز، ۲۳ ساعت، ۵۹ دقیقه");
}

TEST_F(EventTest, TheIntroductionButtonReadsByTheAttendanceAnswerAndTheCountIsShown) {
  Serve(Event(-1h, 24h));
  ASSERT_TRUE(Fetched());
  LeaderboardManager& panel = *Fixture.Panel;
  struct Case {
    TestHttpServer::Reply Attendance;
    TestHttpServer::Reply Count;
    const char* Label;
    const char* CountText;
  };
  // The order of the rows matters. "4x" is no number and the last count fails, so both leave the ۷
  // of the second row standing. The attendance answer is compared exactly: "Valid" counts as not
  // attending, and a failed call leaves the default label.
  const Case cases[] = {
      {Text("valid"), Text("42"), "SeeScores", "۴۲"},
      {Text("no"), Text("7"), "Attend", "۷"},
      {Text("Valid"), Text("4x"), "Attend", "۷"},
      {Fault(Mode::ServerError), Fault(Mode::ServerError), "Default", "۷"},
  };
  Http.Answer("/api/v1/userdata/" + Id, Mode::ServerError);  // the panel itself may stay offline
  panel.Button_ActivateLeaderboardMainWindow();
  ASSERT_TRUE(Fixture.UntilWindow("No Internet"));
  // The server counts requests over its whole life, so the expected number grows by one with each
  // round.
  size_t counted = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    Http.Answer(P("leaderboard/" + Id), c.Attendance);
    Http.Answer(P("leaderboard/count"), c.Count);
    panel.Button_StartCustomEvent();
    EXPECT_TRUE(Fixture.Shows(panel.CustomEventIntroductionPage));
    // Read before any frame has run: opening the page resets the label at once, so the previous
    // round's label does not linger while the answers are on their way.
    EXPECT_EQ(panel.Text_AttendEventButtonText->Text, "Default");
    ++counted;
    ASSERT_TRUE(
        Fixture.Until([&] { return Http.RequestCount(P("leaderboard/count")) == counted; }));
    // The server has seen the request before the panel has read the reply, so the labels are read
    // after loading has ended.
    ASSERT_TRUE(Fixture.Until([&] { return !panel.IsIntroductionLoading(); }));
    EXPECT_EQ(panel.Text_AttendEventButtonText->Text, c.Label);
    EXPECT_EQ(panel.Text_CustomEvent_PlayersCount->Text, c.CountText);
    panel.Button_CloseCustomEventIntroductionPage();
  }
}

TEST_F(EventTest, ARunningEventUploadsItsScoreOnceEvenWhenThereIsNoneAndShowsTheTimeLeft) {
  // 26 hours, 30 minutes and 30 seconds leave half an hour of slack: the clock may move that far
  // during the requests before "۱ روز، ۲ ساعت" would change.
  Serve(Event(-1h, 24h + 2h + 30min + 30s));
  // No score was saved, yet a running event still sends one, written with three decimals.
  Http.Answer(P(Id + "|0.000"), Text("valid"));
  Http.Answer(P("leaderboard"), Text(protocol::WriteJson(std::vector<protocol::ScoreBoardModel>{[] {
                protocol::ScoreBoardModel row;
                row.UserScoreInfo.Userename = "پرستو";
                row.UserScoreInfo.UserGender = protocol::Gender::Female;
                row.UserScoreInfo.Score = 0;
                return row;
              }()})));
  protocol::ScoreBoardModel mine;
  mine.UserScoreInfo.Userename = "پرستو";
  mine.Rank = 1;
  Http.Answer(P("mine/" + Id), Text(protocol::WriteJson(mine)));
  ASSERT_TRUE(Fetched());
  ASSERT_EQ(Fixture.Events->CurrentEventStatus, EventStatus::Running);
  LeaderboardManager& panel = *Fixture.Panel;
  OpenLeaderboard();

  panel.ManageCustomEvent();
  // Waiting for the drawn rank, and not for the request, makes sure that the own row's answer has
  // been read.
  ASSERT_TRUE(Fixture.Until([&] { return panel.MyScoreUIItem_CustomEvent->Rank->Text == "۱"; }));
  EXPECT_EQ(Fixture.ShownWindow(), "Event Leaderboard");
  EXPECT_EQ(Http.RequestCount(P(Id + "|0.000")), 1u);
  EXPECT_TRUE(Fixture.Game.Save->IsPlayerScoreUpdatedInServer_CustomEvent());
  EXPECT_EQ(panel.BestThreeScoresUIItems_CustomEvent[0]->Username->Text, "پرستو");
  EXPECT_EQ(panel.CustomEvent_Leaderboard_WarningTextHolder->Text, "running");
  EXPECT_EQ(panel.Leaderboard_CustomEvent_EventName_TextHolder->Text,
            "<color=red>جام بهار</color>");
  EXPECT_FALSE(panel.Leaderboard_CustomEvent_EventName_TextHolder->RichText);
  EXPECT_EQ(panel.TextHolder_EventTimeCounter_Status->Text, "to end");
  // The simulated clock moved while the answers came, a few minutes at most.
  EXPECT_TRUE(panel.TextHolder_EventTimeCounter->Text.starts_with("۱ روز، ۲ ساعت، "))
      << panel.TextHolder_EventTimeCounter->Text;

  // Opening the event again reloads the rows, which the second own-row request shows, while the
  // upload count has to stay at one.
  panel.ManageCustomEvent();
  ASSERT_TRUE(Fixture.Until([&] { return Http.RequestCount(P("mine/" + Id)) == 2; }));
  EXPECT_EQ(Http.RequestCount(P(Id + "|0.000")), 1u) << "sent once until the score grows";
}

TEST_F(EventTest, BeforeAndAfterTheEventNothingIsUploadedAndTheCounterSaysWhy) {
  Http.Answer(P("leaderboard"), Text("noUser"));
  Http.Answer(P("mine/" + Id), Mode::ServerError);
  struct Case {
    const char* Name;
    std::chrono::hours Start, End;
    const char* Status;
    const char* Counter;  // nullptr: a time span
  };
  // The clock has moved on a little by the time the counter is drawn, so the 48 hours to the start
  // read as one day and some hours, not as two days.
  const Case cases[] = {
      {"before", 48h, 72h, "to start", nullptr},
      {"after", -72h, -48h, "ended", "- : - : -"},
  };
  LeaderboardManager& panel = *Fixture.Panel;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Serve(Event(c.Start, c.End));
    ASSERT_TRUE(Fetched());
    // A saved score that is marked as out of date would be due for upload, so the event's status
    // is the one thing holding it back.
    Fixture.Game.Save->SavePlayerScoreOnCustomEvent(30.0f);
    Fixture.Game.Save->PlayerScoreInServerIsOutOfData_CustomEvent();
    // The server outlives the rounds, so the wait below is measured from the count at this point.
    const size_t before = Http.RequestCount(P("mine/" + Id));
    OpenLeaderboard();
    panel.ManageCustomEvent();
    ASSERT_TRUE(Fixture.Until([&] { return Http.RequestCount(P("mine/" + Id)) == before + 1; }));
    ASSERT_TRUE(
        Fixture.Until([&] { return panel.TextHolder_EventTimeCounter_Status->Text == c.Status; }));
    if (c.Counter != nullptr)
      EXPECT_EQ(panel.TextHolder_EventTimeCounter->Text, c.Counter);
    else
      EXPECT_TRUE(panel.TextHolder_EventTimeCounter->Text.starts_with("۱ روز، "))
          << panel.TextHolder_EventTimeCounter->Text;
    // The search stops at the separator after the id, so it finds an upload of whatever score, not
    // just of 30.
    for (const auto& request : Http.Requests())
      EXPECT_EQ(request.Path.find(P(Id + "|")), std::string::npos) << request.Path;
    // The score must stay marked as unsent, as the server does not have it.
    EXPECT_FALSE(Fixture.Game.Save->IsPlayerScoreUpdatedInServer_CustomEvent());
    panel.Button_CloseLeaderboardWindow();
  }
}

TEST_F(EventTest, TheEventPagesShowTheServersTextsAsTyped) {
  Serve(Event(-1h, 1h));
  ASSERT_TRUE(Fetched());
  engine::Scene& scene = Fixture.Game.GetEngine().GetScene();
  engine::GameObject& pageObject = scene.CreateObject("Event Page");
  // The page is kept inactive while its fields are filled in, so that it wakes with every window
  // and label in place.
  pageObject.SetActive(false);
  auto* page = pageObject.AddComponent<EventPageOnLeaderboard>();
  auto label = [&](const char* name) {
    return scene.CreateObject(name, &pageObject).AddComponent<engine::UIText>();
  };
  page->EventDataWindow = &scene.CreateObject("Data", &pageObject);
  page->NoConnectionWindow = &scene.CreateObject("No Connection", &pageObject);
  page->TextHolder_Title_CurrentEvent = label("Title");
  page->TextHolder_Description_CurrentEvent = label("Description");
  page->TextHolder_TotalEventCounter = label("Counter");
  page->TextHolder_Description_LeftColumn = label("Left");
  page->TextHolder_Description_RightColumn = label("Right");
  pageObject.SetActive(true);
  Fixture.Game.Frames(2);
  EXPECT_TRUE(page->EventDataWindow->ActiveSelf());
  EXPECT_FALSE(page->NoConnectionWindow->ActiveSelf());
  EXPECT_EQ(page->TextHolder_Title_CurrentEvent->Text, "<color=red>جام بهار</color>");
  EXPECT_FALSE(page->TextHolder_Title_CurrentEvent->RichText);
  EXPECT_EQ(page->TextHolder_Description_LeftColumn->Text, "چپ");
  EXPECT_EQ(page->TextHolder_Description_RightColumn->Text, "راست");

  page->CloseWindow();
  Fixture.Game.Frames(60);
  EXPECT_TRUE(pageObject.ActiveSelf()) << "the close animation plays first";
  // Together with the 60 frames above, this puts the end of the closing animation between the 60th
  // and the 90th frame.
  Fixture.Game.Frames(30);
  EXPECT_FALSE(pageObject.ActiveSelf());
}

}  // namespace
