// Turn scores: who may upload what, the best per device and turn, the rankings with their
// filters and the player's own place, and text that looks like SQL or markup.

#include <gtest/gtest.h>

#include "StoreTest.h"

namespace server_testing {
namespace {

using protocol::Gender;
using protocol::kGenderFilterAll;
using protocol::kGenderFilterFemale;
using protocol::kGenderFilterMale;

const std::string kAll(protocol::kAllProvinces);
const std::string kTehran = "تهران";
const std::string kFars = "فارس";

class ScoresTest : public StoreTest {
 protected:
  // Smaller than the six players of the ranking test, so that the cut shows there.
  void Configure(server::ServerConfig& config) override { config.LeaderboardSize = 4; }

  // Builds the address turn|device|score by hand. The device and the score are encoded one by one,
  // so a bar inside either cannot be taken for a separator. The result is the HTTP status, or 0
  // when there was no answer.
  int Upload(int turn, const std::string& device, const std::string& score) {
    // The score as typed, to send what the game never would.
    std::string path = Calls().Base + "/" + Calls().Paths.UserdataUrl + "/" +
                       Calls().Paths.leaderboardUrl + "/" + Calls().Paths.MyleaderboardUrl + "/" +
                       std::to_string(turn) + "|" + protocol::PercentEncode(device) + "|" +
                       protocol::PercentEncode(score);
    return S().Post(path).Status;
  }
  std::vector<std::string> Ranking(int turn, int gender, const std::string& state) {
    const Reply reply = S().Get(Calls().TurnLeaderboard(turn, gender, state));
    EXPECT_EQ(reply.Status, 200);
    // An empty ranking is this bare word and not a JSON list, so it has to be caught before the
    // parsing.
    if (reply.Body == "noUser") return {};
    std::optional<std::vector<protocol::ScoreBoardModel>> rows =
        protocol::ReadScoreBoardList(reply.Body);
    EXPECT_TRUE(rows) << reply.Body;
    std::vector<std::string> devices;
    // A reply that does not parse has already failed the expectation above; the empty list in its
    // place lets the helper return normally.
    for (const auto& row : rows.value_or(std::vector<protocol::ScoreBoardModel>{}))
      devices.push_back(row.UserScoreInfo.DeviceID);
    return devices;
  }
  // The own place, 0 for a 404.
  int Rank(int turn, const std::string& device, int gender, const std::string& state) {
    const Reply reply = S().Get(Calls().MyTurnRow(turn, device, gender, state));
    if (reply.Status == 404) return 0;
    std::optional<protocol::ScoreBoardModel> row = protocol::ReadScoreBoard(reply.Body);
    EXPECT_TRUE(row) << reply.Body;
    // Places count from 1 and 0 means no row, so -1 marks an unreadable reply without being
    // mistaken for either.
    return row ? row->Rank : -1;
  }
};

TEST_P(ScoresTest, AnUploadNeedsAnActivatedDeviceATurnOfTheGameAndAScoreItCanMake) {
  S().AddPlayer("active", "player", kTehran, Gender::Male);
  S().AddPlayer("waiting", "player", kTehran, Gender::Male, false);
  struct Case {
    const char* Name;
    int Turn;
    const char* Device;
    std::string Score;
    int Status;
  };
  // Turns run from 0 to 10, with -1 and 11 just outside. Turn 10 is the final result and has a
  // wider range: 2000000 is refused for turn 3 but taken for turn 10, where 20000000 is too much.
  // An unknown device gets 404, a known but unactivated one 403.
  const Case cases[] = {
      {"a turn's score", 3, "active", "2819.100", 200},
      {"a negative score", 0, "active", "-120.500", 200},
      {"an unknown device", 3, "nobody", "10.000", 404},
      {"a device not yet activated", 3, "waiting", "10.000", 403},
      {"turn -1", -1, "active", "10.000", 400},
      {"turn 11", 11, "active", "10.000", 400},
      {"letters", 3, "active", "abc", 400},
      {"an exponent", 3, "active", "1e5", 400},
      {"a comma", 3, "active", "12,5", 400},
      {"the Persian separator", 3, "active", "12/5", 400},
      {"nothing", 3, "active", "", 400},
      {"beyond a turn's range", 3, "active", "2000000.000", 400},
      {"below a turn's range", 3, "active", "-2000000.000", 400},
      {"the same in the final result, a sum of ten turns", 10, "active", "2000000.000", 200},
      {"beyond the final result's range", 10, "active", "20000000.000", 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Upload(c.Turn, c.Device, c.Score), c.Status);
  }
  // The same upload through the game's own address, to show that the hand-built one above is not
  // accepted or refused for its form.
  EXPECT_EQ(S().Post(Calls().UploadTurnScore(3, "active", 5.0)).Body, "valid");
  // Nothing refused was stored.
  EXPECT_EQ(Ranking(3, kGenderFilterAll, kAll), std::vector<std::string>{"active"});
}

TEST_P(ScoresTest, TheStoredScoreIsTheBestOfEachDeviceAndTurn) {
  S().AddPlayer("p", "player", kTehran, Gender::Male);
  // Takes the row without checking that there is one, so call it only for a turn the player has
  // uploaded.
  auto score = [&](int turn) {
    return protocol::ReadScoreBoard(
               S().Get(Calls().MyTurnRow(turn, "p", kGenderFilterAll, kAll)).Body)
        ->UserScoreInfo.Score;
  };
  // Turn 2 gets 100, then 50, which must not lower it, then 150.125, which must raise it. The
  // upload for turn 5 in between shows that turns are kept apart.
  const std::pair<int, double> uploads[] = {{2, 100.0}, {2, 50.0}, {5, 30.25}, {2, 150.125}};
  for (auto [turn, value] : uploads)
    ASSERT_EQ(S().Post(Calls().UploadTurnScore(turn, "p", value)).Body, "valid");
  EXPECT_DOUBLE_EQ(score(2), 150.125);
  EXPECT_DOUBLE_EQ(score(5), 30.25);
  // With no upload for turn 4 the own row is a 404, while the ranking answers with its word for an
  // empty list.
  EXPECT_EQ(S().Get(Calls().MyTurnRow(4, "p", kGenderFilterAll, kAll)).Status, 404);
  EXPECT_EQ(S().Get(Calls().TurnLeaderboard(4, kGenderFilterAll, kAll)).Body, "noUser");
}

TEST_P(ScoresTest, RankingsAreOrderedFilteredAndCutAndTheOwnPlaceIsWithinTheFilter) {
  struct Player {
    const char* Device;
    Gender Sex;
    const std::string& State;
    double Score;
  };
  // Uploaded in this order, one second apart: "b-early" and "a-late" tie, "b-early" came first
  // (and its device id sorts after the other's, so only the upload time can put it ahead).
  const Player players[] = {
      {"man-tehran", Gender::Male, kTehran, 300.0}, {"b-early", Gender::Female, kTehran, 500.0},
      {"woman-fars", Gender::Female, kFars, 400.0}, {"a-late", Gender::Male, kFars, 500.0},
      {"low", Gender::Female, kFars, 10.0},         {"top", Gender::Male, kTehran, 900.0},
  };
  for (const Player& p : players) {
    S().AddPlayer(p.Device, "player", p.State, p.Sex);
    // The test clock stands still by itself. Without this step the two scores of 500 would carry
    // the same upload time and nothing would decide the tie as expected.
    S().Clock.Advance(std::chrono::seconds(1));
    ASSERT_EQ(S().Post(Calls().UploadTurnScore(7, p.Device, p.Score)).Body, "valid");
  }
  using Devices = std::vector<std::string>;
  struct Case {
    int GenderFilter;
    std::string State;
    Devices Expected;  // cut at the configured four
  };
  // The full order is top 900, b-early 500, a-late 500, woman-fars 400, man-tehran 300, low 10,
  // and the first row keeps four of them. A province that does not exist gives an empty ranking
  // and not an error.
  const Case cases[] = {
      {kGenderFilterAll, kAll, {"top", "b-early", "a-late", "woman-fars"}},
      {kGenderFilterMale, kAll, {"top", "a-late", "man-tehran"}},
      {kGenderFilterFemale, kAll, {"b-early", "woman-fars", "low"}},
      {kGenderFilterAll, kFars, {"a-late", "woman-fars", "low"}},
      {kGenderFilterFemale, kTehran, {"b-early"}},
      {kGenderFilterMale, "Atlantis", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.GenderFilter) + " " + c.State);
    EXPECT_EQ(Ranking(7, c.GenderFilter, c.State), c.Expected);
  }
  EXPECT_EQ(Rank(7, "low", kGenderFilterAll, kAll), 6) << "beyond the cut, still placed";
  EXPECT_EQ(Rank(7, "a-late", kGenderFilterAll, kAll), 3) << "a tie goes to the earlier upload";
  EXPECT_EQ(Rank(7, "b-early", kGenderFilterAll, kAll), 2);
  // Places are counted among the filtered players only: low is sixth overall, but second of the
  // two women from Fars, behind woman-fars.
  EXPECT_EQ(Rank(7, "low", kGenderFilterFemale, kFars), 2);
  EXPECT_EQ(Rank(7, "a-late", kGenderFilterMale, kFars), 1);
  EXPECT_EQ(Rank(7, "low", kGenderFilterMale, kAll), 0) << "outside the filter: no row";
  EXPECT_EQ(Rank(7, "nobody", kGenderFilterAll, kAll), 0);

  // The row carries the player as registered.
  const auto row = protocol::ReadScoreBoard(
      S().Get(Calls().MyTurnRow(7, "woman-fars", kGenderFilterAll, kAll)).Body);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->UserScoreInfo.Userename, "player");
  EXPECT_EQ(row->UserScoreInfo.UserGender, Gender::Female);
  EXPECT_EQ(row->UserScoreInfo.State, kFars);
  EXPECT_DOUBLE_EQ(row->UserScoreInfo.Score, 400.0);
  EXPECT_EQ(row->Rank, 4);

  // Genders 3 and -1, turn 11, a missing part and one part too many. The x is not at fault: as an
  // unknown province it would only give an empty ranking.
  for (const char* bad : {"7|3|x", "7|-1|x", "11|0|x", "7|0", "7|0|x|y"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(S().Get(Calls().Base + "/userdata/leaderboard/" + bad).Status, 400);
  }
}

TEST_P(ScoresTest, TextThatLooksLikeSqlOrMarkupIsStoredAndReturnedAsItIs) {
  // The last id mixes a real bar, a ready-made %7C and characters with a meaning in addresses. It
  // survives only if it is encoded once and decoded once; a second decoding would turn the %7C
  // into a bar.
  const std::string devices[] = {"'; DROP TABLE players;--", "Robert'); --", "<b>x</b>",
                                 "a|b%7C/c?d#e"};
  // Kept to 5 to 15 characters, since registration would refuse a longer name before it reached
  // the store.
  const std::string names[] = {"'; DROP--", "Robert'); --", "<b>x</b>", "%7C|?#/"};
  for (size_t i = 0; i < std::size(devices); ++i) {
    SCOPED_TRACE(devices[i]);
    S().AddPlayer(devices[i], names[i], kTehran, Gender::Male);
    ASSERT_EQ(S().Post(Calls().UploadTurnScore(1, devices[i], 10.0 + double(i))).Body, "valid");
    const auto record = protocol::ReadUserData(S().Get(Calls().ReadPlayer(devices[i])).Body);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->DeviceID, devices[i]);
    EXPECT_EQ(record->Username, names[i]);
    const auto row =
        protocol::ReadScoreBoard(S().Get(Calls().MyTurnRow(1, devices[i], 0, kAll)).Body);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->UserScoreInfo.Userename, names[i]);
  }
  // Read as SQL, the second text would widen the filter to every row. Taken as a plain province
  // name it matches nobody, so the ranking is empty and the own row a 404.
  for (const char* state :
       {"'; DROP TABLE players;--", "' OR '1'='1", "<b>x</b>", "Robert'); --"}) {
    SCOPED_TRACE(state);
    EXPECT_EQ(S().Get(Calls().TurnLeaderboard(1, kGenderFilterAll, state)).Body, "noUser");
    EXPECT_EQ(S().Get(Calls().MyTurnRow(1, devices[0], kGenderFilterAll, state)).Status, 404);
  }
  // Four players and a configured size of four, so the cut hides none of them.
  EXPECT_EQ(Ranking(1, kGenderFilterAll, kAll).size(), 4u) << "every table is still there";
}

TOLVARIS_ON_BOTH_STORES(ScoresTest);

}  // namespace
}  // namespace server_testing
