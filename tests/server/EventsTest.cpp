// Custom events: which description is current, uploads only while the event runs by the
// server's clock, the attendance, the count, the ranking and the own row.

#include <gtest/gtest.h>

#include "StoreTest.h"
#include "server/ServerSetup.h"

namespace server_testing {
namespace {

using protocol::Gender;
using std::chrono::hours;

const std::string kTehran = "تهران";

// Builds an event from dates in text form. The Persian title prefix lets a test check that text
// outside ASCII survives the trip to the client.
protocol::EventData Event(const std::string& name, const std::string& start,
                          const std::string& end) {
  protocol::EventData event;
  event.EventSaveName = name;
  event.StartDate = start;
  event.EndDate = end;
  event.CurrentEventTitle = "رقابت " + name;
  return event;
}

class EventsTest : public StoreTest {
 protected:
  // Stores the event directly instead of through a call, after checking that it is valid, so a
  // mistyped date shows up here. A failed ASSERT leaves only this helper; the calling test carries
  // on.
  void Add(const protocol::EventData& event) {
    ASSERT_FALSE(server::EventFault(event));
    S().Store->SaveEvent(server::EventOf(event), 0);
  }
  // Folds each outcome into one string so tests can compare with a single expectation: the event's
  // save name, the status code such as "404", or "unreadable" when the body does not parse.
  std::string Current() {
    const Reply reply = S().Get(Calls().EventDescription());
    if (reply.Status != 200) return std::to_string(reply.Status);
    std::optional<protocol::EventData> event = protocol::ReadEventData(reply.Body);
    return event ? event->EventSaveName : "unreadable";
  }
};

TEST_P(EventsTest, TheCurrentEventIsTheRunningOneElseTheNextElseTheLast) {
  // The harness's clock starts at 2027-03-01 10:00.
  EXPECT_EQ(Current(), "404");
  Add(Event("past", "2027-01-01T00:00:00", "2027-01-10T00:00:00"));
  EXPECT_EQ(Current(), "past");
  // The later event is added before the sooner one, so picking the next event by insertion order
  // would give the wrong answer.
  Add(Event("later", "2027-05-01T00:00:00", "2027-05-10T00:00:00"));
  Add(Event("soon", "2027-04-01T00:00:00", "2027-04-10T00:00:00"));
  EXPECT_EQ(Current(), "soon");
  Add(Event("now", "2027-03-01T09:00:00", "2027-03-01T12:00:00"));
  EXPECT_EQ(Current(), "now");
  S().Clock.Advance(hours(2));  // 12:00, the end: no longer running
  EXPECT_EQ(Current(), "soon");
  // A year on, every event is over and the choice falls to the one that ended last, even though it
  // was not the last one added.
  S().Clock.Advance(hours(24 * 365));
  EXPECT_EQ(Current(), "later");
  // The description travels whole.
  const auto read = protocol::ReadEventData(S().Get(Calls().EventDescription()).Body);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->CurrentEventTitle, "رقابت later");
  EXPECT_EQ(read->StartDate, "2027-05-01T00:00:00");
}

TEST_P(EventsTest, ScoresAreTakenOnlyWhileTheEventRunsByTheServersClock) {
  S().AddPlayer("a", "playerA", kTehran, Gender::Male);
  S().AddPlayer("b", "playerB", kTehran, Gender::Female);
  // The final false makes this a player the server knows but does not let take part: uploads
  // answer 403, while an unknown device gets 404.
  S().AddPlayer("waiting", "player", kTehran, Gender::Male, false);
  EXPECT_EQ(S().Get(Calls().EventPlayerCount()).Body, "0");
  EXPECT_EQ(S().Get(Calls().EventLeaderboard()).Body, "noUser");
  EXPECT_EQ(S().Post(Calls().UploadEventScore("a", 10.0)).Status, 403) << "no event at all";

  Add(Event("spring", "2027-03-01T11:00:00", "2027-03-01T13:00:00"));
  EXPECT_EQ(S().Post(Calls().UploadEventScore("a", 10.0)).Status, 403) << "not started";
  S().Clock.Advance(hours(1));  // 11:00, the start
  struct Case {
    const char* Device;
    std::string Score;
    int Status;
  };
  // Player a uploads 100 and then 50: both are accepted, but only the best counts. Player b then
  // ties at 100. Negative, non-numeric and oversized scores are refused with 400 even for a valid
  // player.
  const Case cases[] = {
      {"a", "100.000", 200},     {"a", "50.000", 200},       {"b", "100.000", 200},
      {"waiting", "1.000", 403}, {"nobody", "1.000", 404},   {"a", "-1.000", 400},
      {"a", "abc", 400},         {"a", "99999999.000", 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Device) + " " + c.Score);
    // The path is assembled by hand because UploadEventScore formats a number and could not carry
    // text such as "abc".
    const std::string path =
        Calls().Base + "/userdata/event/" + protocol::PercentEncode(c.Device) + "|" + c.Score;
    EXPECT_EQ(S().Post(path).Status, c.Status);
  }
  EXPECT_EQ(S().Get(Calls().EventAttendance("a")).Body, "valid");
  EXPECT_EQ(S().Get(Calls().EventAttendance("waiting")).Body, "noUser");
  // Only a and b count: a second upload by a does not add a player, and refused uploads add
  // nobody.
  EXPECT_EQ(S().Get(Calls().EventPlayerCount()).Body, "2");
  auto rows = protocol::ReadScoreBoardList(S().Get(Calls().EventLeaderboard()).Body);
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0].UserScoreInfo.DeviceID, "a")
      << "the best kept; a tie goes to the earlier upload, then the device";
  EXPECT_DOUBLE_EQ((*rows)[0].UserScoreInfo.Score, 100.0);
  auto mine = protocol::ReadScoreBoard(S().Get(Calls().MyEventRow("b")).Body);
  ASSERT_TRUE(mine);
  // Tied players do not share a rank: b has the same 100 as a but uploaded later, so it takes rank
  // 2.
  EXPECT_EQ(mine->Rank, 2);
  EXPECT_EQ(mine->UserScoreInfo.UserGender, Gender::Female);
  EXPECT_EQ(S().Get(Calls().MyEventRow("waiting")).Status, 404);

  // The start belongs to the event but the end does not: uploads passed at 11:00 and are refused
  // at exactly 13:00, while reading the results still works.
  S().Clock.Advance(hours(2));  // 13:00, the end
  EXPECT_EQ(S().Post(Calls().UploadEventScore("a", 500.0)).Status, 403) << "finished";
  EXPECT_EQ(S().Get(Calls().MyEventRow("a")).Status, 200) << "still viewable";
  EXPECT_EQ(S().Get(Calls().EventPlayerCount()).Body, "2");

  // A new event starts its ranking afresh.
  Add(Event("summer", "2027-03-01T14:00:00", "2027-03-02T14:00:00"));
  // It is 13:00 and summer starts at 14:00, yet as the next event it is already the current one,
  // so count and attendance refer to it and start empty.
  EXPECT_EQ(S().Get(Calls().EventPlayerCount()).Body, "0");
  EXPECT_EQ(S().Get(Calls().EventAttendance("a")).Body, "noUser");
}

// The save name identifies an event in the store, so adding it again updates the one entry instead
// of creating a second.
TEST_P(EventsTest, AnEventWithTheSameSaveNameReplacesTheStoredOne) {
  Add(Event("spring", "2027-03-01T09:00:00", "2027-03-01T10:30:00"));
  Add(Event("spring", "2027-03-01T09:00:00", "2027-03-03T00:00:00"));
  EXPECT_EQ(S().Store->Events().size(), 1u);
  S().Clock.Advance(hours(1));
  EXPECT_EQ(Current(), "spring") << "the later end holds";
}

// TEST_P bodies run only for parameters that are instantiated, which this line does for the suite.
// The fault checks below need no store and are plain tests.
TOLVARIS_ON_BOTH_STORES(EventsTest);

TEST(EventFaultTest, AnEventNeedsReadableDatesInOrderAndAShortAsciiSaveName) {
  struct Case {
    const char* Name;
    protocol::EventData Event;
    bool bFault;
  };
  // Equal start and end dates are a fault as well: since the end is excluded, such an event would
  // never run.
  const Case cases[] = {
      {"sound", Event("Spring_1404", "2027-03-01T09:00:00", "2027-03-02T09:00:00"), false},
      {"end before start", Event("x", "2027-03-02T09:00:00", "2027-03-01T09:00:00"), true},
      {"end at start", Event("x", "2027-03-02T09:00:00", "2027-03-02T09:00:00"), true},
      {"unreadable date", Event("x", "tomorrow", "2027-03-01T09:00:00"), true},
      {"Persian save name", Event("بهار", "2027-03-01T09:00:00", "2027-03-02T09:00:00"), true},
      {"empty save name", Event("", "2027-03-01T09:00:00", "2027-03-02T09:00:00"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Only the presence of a fault is compared, so its wording can change without breaking the
    // test.
    EXPECT_EQ(server::EventFault(c.Event).has_value(), c.bFault);
  }
}

}  // namespace
}  // namespace server_testing
