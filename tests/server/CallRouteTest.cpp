// Reading a raw address into a call: the "|" of a composite segment splits before anything is
// decoded, fixed names follow the configuration, and every address the game builds is the call
// it names.

#include <gtest/gtest.h>

#include <array>

#include "server/GameCalls.h"
#include "server/VerificationCode.h"

namespace {

using server::CallKind;

// A round trip: CallAddresses builds each address and RouteCall must recover the same call and
// values. A change to the address format on one side alone fails here.
TEST(CallRouteTest, EveryAddressTheGameBuildsReadsAsItsCallWithItsValues) {
  protocol::CallAddresses calls;
  calls.Base = "/api/v1";
  // The device id mixes every awkward character. Its own "|" must not split the segment, its slash
  // must not start a new one, and the literal text %7C must come back as written instead of
  // turning into "|".
  const std::string device = "a|b %7C/ق";
  const std::string state = "خراسان رضوی";
  struct Case {
    const char* Method;
    std::string Target;
    CallKind Kind;
    std::vector<std::string> Values;
  };
  // Values come back as decoded text in the order of the builder's arguments. Scores carry three
  // decimals, so 12.5 reads as "12.500" and 7 as "7.000".
  const Case cases[] = {
      {"GET", calls.ReadPlayer(device), CallKind::ReadPlayer, {device}},
      {"POST", calls.CreatePlayer(), CallKind::CreatePlayer, {}},
      {"POST", calls.RequestCode(device), CallKind::RequestCode, {device}},
      {"POST", calls.CheckCode(device, "12|34"), CallKind::CheckCode, {device, "12|34"}},
      {"POST",
       calls.UploadTurnScore(3, device, 12.5),
       CallKind::UploadTurnScore,
       {"3", device, "12.500"}},
      {"GET", calls.TurnLeaderboard(10, 2, state), CallKind::TurnLeaderboard, {"10", "2", state}},
      {"GET", calls.MyTurnRow(0, device, 1, state), CallKind::MyTurnRow, {"0", device, "1", state}},
      {"GET", calls.EventDescription(), CallKind::EventDescription, {}},
      {"GET", calls.EventAttendance(device), CallKind::EventAttendance, {device}},
      {"GET", calls.EventPlayerCount(), CallKind::EventPlayerCount, {}},
      {"POST", calls.UploadEventScore(device, 7), CallKind::UploadEventScore, {device, "7.000"}},
      {"GET", calls.EventLeaderboard(), CallKind::EventLeaderboard, {}},
      {"GET", calls.MyEventRow(device), CallKind::MyEventRow, {device}},
      // A query is no part of the path.
      {"GET", calls.ReadPlayer("x") + "?y=1", CallKind::ReadPlayer, {"x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Target);
    const server::Call call = server::RouteCall(c.Method, c.Target, calls.Base, calls.Paths);
    EXPECT_EQ(call.Kind, c.Kind);
    EXPECT_FALSE(call.bMalformed);
    EXPECT_EQ(call.Values, c.Values);
  }
}

// Two outcomes are kept apart: an address that fits no call is Unknown, while one that fits a call
// but has a broken value keeps its kind and sets bMalformed.
TEST(CallRouteTest, AddressesOfNoCallOrWithBrokenEscapesAreKnownAsSuch) {
  const protocol::ServerPaths paths;
  struct Case {
    const char* Method;
    const char* Target;
    CallKind Kind;
    bool bMalformed;
  };
  // The first five rows fail on base, segment, missing id, method and extra segments. The next
  // three fail on bad hex digits, an encoded zero byte, and a lone percent sign in just one part
  // of a composite segment. In the last row %64 is the letter d, giving userdata.
  const Case cases[] = {
      {"GET", "/api/v2/userdata/x", CallKind::Unknown, false},
      {"GET", "/api/v1/other/x", CallKind::Unknown, false},
      {"GET", "/api/v1/userdata", CallKind::Unknown, false},
      {"DELETE", "/api/v1/userdata/x", CallKind::Unknown, false},
      {"POST", "/api/v1/userdata/x/y/z/w", CallKind::Unknown, false},
      {"GET", "/api/v1/userdata/%zz", CallKind::ReadPlayer, true},
      {"GET", "/api/v1/userdata/a%00b", CallKind::ReadPlayer, true},
      {"POST", "/api/v1/userdata/leaderboard/mine/1|%|2", CallKind::UploadTurnScore, true},
      // Fixed names are compared decoded; the count's name wins over a device id.
      {"GET", "/api/v1/user%64ata/event/leaderboard/count", CallKind::EventPlayerCount, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Target);
    const server::Call call = server::RouteCall(c.Method, c.Target, "/api/v1", paths);
    EXPECT_EQ(call.Kind, c.Kind);
    EXPECT_EQ(call.bMalformed, c.bMalformed);
  }
}

TEST(CallRouteTest, ConfiguredSegmentsAndBaseAreTheOnesServed) {
  protocol::CallAddresses calls;
  calls.Base = "/game";
  calls.Paths.UserdataUrl = "players";
  calls.Paths.leaderboardUrl = "ranks";
  // This setting is a whole path below the base, with its own leading slash, so it is served at
  // /game/events/now.
  calls.Paths.Address_EventDataAddress = "/events/now";
  EXPECT_EQ(server::RouteCall("GET", calls.TurnLeaderboard(1, 0, "x"), "/game", calls.Paths).Kind,
            CallKind::TurnLeaderboard);
  EXPECT_EQ(server::RouteCall("GET", "/game/events/now", "/game", calls.Paths).Kind,
            CallKind::EventDescription);
  // Once the segments are renamed, the default names stop working; they are not kept as aliases.
  EXPECT_EQ(server::RouteCall("GET", "/game/userdata/leaderboard/1|0|x", "/game", calls.Paths).Kind,
            CallKind::Unknown);
}

TEST(VerificationCodeTest, CodesAreSixDigitsSealedWithTheirOwnSaltAndMatchedExactly) {
  const std::string code = server::NewCode();
  ASSERT_EQ(code.size(), 6u);
  EXPECT_TRUE(protocol::IsDigitsOnly(code));
  // The same code is sealed twice: a fresh salt each time must give different digests, yet the
  // code has to match both.
  const server::StoredCode once = server::SealCode(code), twice = server::SealCode(code);
  EXPECT_NE(once.Salt, twice.Salt);
  EXPECT_NE(once.Digest, twice.Digest);
  EXPECT_EQ(once.Digest.find(code), std::string::npos);
  EXPECT_TRUE(server::CodeMatches(once, code));
  EXPECT_TRUE(server::CodeMatches(twice, code));
  // The wrong inputs are one digit too long, one too short, empty, and not a digit at all, so a
  // match on a prefix or suffix would be caught.
  for (const std::string& other : {code + "0", code.substr(1), std::string(), std::string("x")})
    EXPECT_FALSE(server::CodeMatches(once, other)) << other;
  // Every digit appears in every place over many codes (a stuck generator would not).
  std::array<std::array<bool, 10>, 6> seen{};
  // With even digits, the chance that a given digit is missing from a given place after 2000 codes
  // is 0.9 to the power 2000, about 1 in 10^91, so chance failures can be ignored.
  for (int i = 0; i < 2000; ++i) {
    const std::string next = server::NewCode();
    // Subtracting '0' turns a digit character into its index, for example '7' into 7, so this
    // relies on codes having six characters that are all digits.
    for (size_t place = 0; place < 6; ++place) seen[place][size_t(next[place] - '0')] = true;
  }
  for (const auto& place : seen)
    for (bool digit : place) EXPECT_TRUE(digit);
}

}  // namespace
