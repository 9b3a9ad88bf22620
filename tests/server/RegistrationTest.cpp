// Registration and phone codes: the checks of a record, the limits on sending codes, and the
// checks of a code, over HTTP on both stores.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "StoreTest.h"

namespace server_testing {
namespace {

using protocol::Gender;
using std::chrono::minutes;
using std::chrono::seconds;

const std::string kTehran = "تهران";

class RegistrationTest : public StoreTest {};

// Name only labels the trace; the name being registered is Username.
struct RecordCase {
  const char* Name;
  std::string Device, Username, Phone, State;
  int Status;
};

TEST_P(RegistrationTest, ARecordIsCheckedAgainstTheLimitsTheGameHoldsTo) {
  // Each refused row breaks one limit and keeps its other fields valid, so its 400 points at that
  // limit. Names of 5 and 15 units pass, 4 and 16 do not. Each row has its own device id, so a
  // record stored by an earlier row cannot be taken for one that a refused row left behind.
  const RecordCase cases[] = {
      {"name of 5", "d1", "abcde", "0912", kTehran, 200},
      {"name of 15", "d2", "abcdefghijklmno", "0912", kTehran, 200},
      {"name of 4", "d3", "abcd", "0912", kTehran, 400},
      {"name of 16", "d4", "abcdefghijklmnop", "0912", kTehran, 400},
      {"Persian name of 5 letters", "d5", "سارای", "0912", kTehran, 200},
      {"Persian name of 16 letters", "d6", "سارایسارایسارایس", "0912", kTehran, 400},
      // Two UTF-16 units each: three of them are six units.
      {"name beyond the basic plane counts double", "d7", "\U0001D400\U0001D401\U0001D402", "0912",
       kTehran, 200},
      {"name with a line break", "d8", "abc\ndef", "0912", kTehran, 400},
      {"phone with a plus", "d9", "abcde", "+98912", kTehran, 400},
      {"phone with a space", "d10", "abcde", "0912 345", kTehran, 400},
      {"phone with a dash", "d11", "abcde", "0912-345", kTehran, 400},
      {"phone in Persian digits", "d12", "abcde", "۰۹۱۲", kTehran, 400},
      {"empty phone", "d13", "abcde", "", kTehran, 400},
      {"phone of 21 digits", "d14", "abcde", "012345678901234567890", kTehran, 400},
      {"unknown province", "d15", "abcde", "0912", "Atlantis", 400},
      {"the all-provinces option is no province", "d16", "abcde", "0912",
       std::string(protocol::kAllProvinces), 400},
      {"empty device id", "", "abcde", "0912", kTehran, 400},
      {"device id of 129 bytes", std::string(129, 'x'), "abcde", "0912", kTehran, 400},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const Reply reply =
        S().Post(Calls().CreatePlayer(), S().RegisterBody(c.Device, c.Username, c.Phone, c.State));
    EXPECT_EQ(reply.Status, c.Status);
    if (c.Status == 200) {
      EXPECT_EQ(reply.Body, "valid");  // exactly, no line break
      EXPECT_EQ(reply.ContentType.rfind("text/plain", 0), 0u) << reply.ContentType;
    } else if (!c.Device.empty() && c.Device.size() <= 128) {
      // Read back only for ids of 1 to 128 bytes, which leaves out the empty and the 129-byte row.
      // For the other refused rows the 404 shows that the record was turned down before it was
      // stored.
      EXPECT_EQ(S().Get(Calls().ReadPlayer(c.Device)).Status, 404) << "nothing stored";
    }
  }
  // Sent as raw text because RegisterBody can only write complete records: no body, no JSON, JSON
  // that is not an object, and a field of the wrong type.
  for (const char* body : {"", "not json", "[]", R"({"DeviceID": 5})"}) {
    SCOPED_TRACE(body);
    EXPECT_EQ(S().Post(Calls().CreatePlayer(), body).Status, 400);
  }
}

TEST_P(RegistrationTest, ThePlayerIsReadBackAsRegisteredAndActivatedByTheRightCode) {
  EXPECT_EQ(S().Get(Calls().ReadPlayer("phone-1")).Status, 404);
  ASSERT_EQ(S().Post(Calls().CreatePlayer(),
                     S().RegisterBody("phone-1", "سارا نیک", "09121234567", "فارس", Gender::Female))
                .Body,
            "valid");
  Reply read = S().Get(Calls().ReadPlayer("phone-1"));
  ASSERT_EQ(read.Status, 200);
  EXPECT_EQ(read.ContentType.rfind("application/json", 0), 0u);
  std::optional<protocol::UserDataModel> record = protocol::ReadUserData(read.Body);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->DeviceID, "phone-1");
  EXPECT_EQ(record->Username, "سارا نیک");
  EXPECT_EQ(record->PhoneNumber, "09121234567");
  EXPECT_EQ(record->State, "فارس");
  EXPECT_EQ(record->UserGender, Gender::Female);
  EXPECT_FALSE(record->IsActivated);
  EXPECT_FALSE(record->ID.empty());

  ASSERT_EQ(S().Post(Calls().RequestCode("phone-1")).Body, "valid");
  // The harness has codes written to files, so the test reads there what a player would read in
  // the message.
  const std::string code = S().LastCode("phone-1");
  ASSERT_EQ(code.size(), 6u);
  // The wrong code must differ from whatever was sent: it is 000000 unless that is the real code,
  // and then 000001.
  const std::string wrong = code == "000000" ? "000001" : "000000";
  // Tried before the right code on purpose: one miss must leave the code usable for the next line.
  EXPECT_EQ(S().Post(Calls().CheckCode("phone-1", wrong)).Status, 400);
  EXPECT_EQ(S().Post(Calls().CheckCode("phone-1", code)).Body, "valid");
  EXPECT_TRUE(protocol::ReadUserData(S().Get(Calls().ReadPlayer("phone-1")).Body)->IsActivated);
  // Used once, never again.
  EXPECT_EQ(S().Post(Calls().CheckCode("phone-1", code)).Status, 400);
}

TEST_P(RegistrationTest, ReRegisteringReplacesAnUnverifiedRecordButNotAnActivatedOne) {
  ASSERT_EQ(
      S().Post(Calls().CreatePlayer(), S().RegisterBody("dev", "first", "0911", kTehran)).Body,
      "valid");
  ASSERT_EQ(S().Post(Calls().RequestCode("dev")).Body, "valid");
  const std::string oldCode = S().LastCode("dev");
  // A changed number: the code sent to the old one must not activate the new one.
  ASSERT_EQ(S().Post(Calls().CreatePlayer(), S().RegisterBody("dev", "second", "0922", "قم")).Body,
            "valid");
  auto record = protocol::ReadUserData(S().Get(Calls().ReadPlayer("dev")).Body);
  EXPECT_EQ(record->Username, "second");
  EXPECT_EQ(record->PhoneNumber, "0922");
  // Tried before another code is requested, so the refusal comes from the changed registration and
  // not from a newer code having taken the old one's place.
  EXPECT_EQ(S().Post(Calls().CheckCode("dev", oldCode)).Status, 400);

  // The new number has its own limits, so its code goes at once.
  ASSERT_EQ(S().Post(Calls().RequestCode("dev")).Body, "valid");
  ASSERT_EQ(S().Post(Calls().CheckCode("dev", S().LastCode("dev"))).Body, "valid");
  // An activated device keeps its record: nobody who knows a device id can take it over.
  EXPECT_EQ(
      S().Post(Calls().CreatePlayer(), S().RegisterBody("dev", "intruder", "0933", kTehran)).Status,
      409);
  // The status alone would not show that the record was left untouched, so it is read again and
  // must still hold the second registration.
  record = protocol::ReadUserData(S().Get(Calls().ReadPlayer("dev")).Body);
  EXPECT_EQ(record->Username, "second");
  EXPECT_TRUE(record->IsActivated);
  EXPECT_EQ(S().Post(Calls().RequestCode("dev")).Status, 409) << "no code for an activated one";
}

// Accepted sends fall at 0, 119 and 238 s. At 357 s the spacing is met, but three sends lie within
// the last 600 s; at 600 s the first one drops out. Refused requests neither count nor restart the
// spacing: the one at 599 s does not hold back the one at 600 s.
TEST_P(RegistrationTest, CodesForOnePhoneAreSpacedAndCountedWhicheverDeviceAsks) {
  EXPECT_EQ(S().Post(Calls().RequestCode("nobody")).Status, 404);
  // Both players share one number, so a refusal for b after a send for a shows that the limits
  // belong to the phone. They stay unactivated because activating them would itself send a code
  // and use up part of the limit.
  S().AddPlayer("a", "playerA", kTehran, Gender::Male, false, "0915");
  S().AddPlayer("b", "playerB", kTehran, Gender::Male, false, "0915");
  struct Step {
    const char* Device;
    int SecondsAfterStart;
    int Status;
  };
  // The game offers a resend 119 s after a send; three codes per phone in ten minutes.
  const Step steps[] = {
      {"a", 0, 200},   {"a", 118, 429}, {"b", 118, 429}, {"a", 119, 200},
      {"b", 238, 200}, {"a", 357, 429}, {"a", 599, 429}, {"a", 600, 200},
  };
  const auto start = S().Clock.Now();
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.Device) + " at " + std::to_string(step.SecondsAfterStart));
    // Set from the start and not advanced, so the seconds in the table are absolute and do not add
    // up from step to step.
    S().Clock.Set(start + seconds(step.SecondsAfterStart));
    EXPECT_EQ(S().Post(Calls().RequestCode(step.Device)).Status, step.Status);
  }
}

TEST_P(RegistrationTest, ACodeDiesAfterTenMinutesOrFiveChecksOrANewerCode) {
  struct Case {
    const char* Name;
    int WrongChecks;
    int SecondsBeforeTheRightOne;
    bool bNewerCode;
    int Status;
  };
  // The limits are exact on both sides: a code survives four wrong checks and dies with the fifth,
  // and it is good at 599 s of age but no longer at 600 s.
  const Case cases[] = {
      {"right at once", 0, 0, false, 200},
      {"four wrong, then right", 4, 0, false, 200},
      {"five wrong, then even the right one fails", 5, 0, false, 400},
      {"right just before ten minutes", 0, 599, false, 200},
      {"right at ten minutes", 0, 600, false, 400},
      {"a newer code was asked for", 0, 120, true, 400},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string device = "dev" + std::to_string(++n);
    // A new device for each case, and with no phone given AddPlayer picks a new number too, so the
    // sending limits of one case do not reach into the next.
    S().AddPlayer(device, "player", kTehran, Gender::Male, false);
    ASSERT_EQ(S().Post(Calls().RequestCode(device)).Body, "valid");
    const std::string code = S().LastCode(device);
    const std::string wrong = code == "999999" ? "999998" : "999999";
    for (int i = 0; i < c.WrongChecks; ++i)
      EXPECT_EQ(S().Post(Calls().CheckCode(device, wrong)).Status, 400);
    // The clock moves before the newer code is requested: the 120 s of that case are just past the
    // 119 s spacing, without which the second request would be refused.
    S().Clock.Advance(seconds(c.SecondsBeforeTheRightOne));
    if (c.bNewerCode) {
      ASSERT_EQ(S().Post(Calls().RequestCode(device)).Body, "valid");
      // With equal digits the old code is also the new one and would rightly be accepted, so the
      // case proves nothing and is skipped.
      if (S().LastCode(device) == code) continue;  // one in a million: the same six digits
    }
    EXPECT_EQ(S().Post(Calls().CheckCode(device, code)).Status, c.Status);
  }
}

TEST_P(RegistrationTest, ACheckAnswersTheSameWhateverIsUnknown) {
  S().AddPlayer("known", "player", kTehran, Gender::Male, false);
  ASSERT_EQ(S().Post(Calls().RequestCode("known")).Body, "valid");
  S().AddPlayer("no-code", "player", kTehran, Gender::Male, false);
  // The letter at the end means this can never equal a code of six digits, whatever was sent.
  const Reply wrongCode = S().Post(Calls().CheckCode("known", "12345x"));
  // An unknown device, a player with no code sent, an empty code and an overlong one must give the
  // same status and body as a plain wrong code, so the answer does not tell which part was
  // unknown. The known device gets three wrong checks in all, below the five that end a code.
  for (const Reply& reply :
       {S().Post(Calls().CheckCode("unknown-device", "123456")),
        S().Post(Calls().CheckCode("no-code", "123456")), S().Post(Calls().CheckCode("known", "")),
        S().Post(Calls().CheckCode("known", std::string(100, '1')))}) {
    EXPECT_EQ(reply.Status, wrongCode.Status);
    EXPECT_EQ(reply.Body, wrongCode.Body);
  }
  EXPECT_EQ(wrongCode.Status, 400);
}

TEST_P(RegistrationTest, NeitherTheCodeNorThePhoneReachesTheAccessLogOrTheStore) {
  S().AddPlayer("logged", "player", kTehran, Gender::Male, false, "09127654321");
  ASSERT_EQ(S().Post(Calls().RequestCode("logged")).Body, "valid");
  const std::string code = S().LastCode("logged");
  ASSERT_EQ(S().Post(Calls().CheckCode("logged", code)).Body, "valid");
  std::ifstream in(S().Folder / "access.log");
  std::stringstream log;
  log << in.rdbuf();
  // The two finds that must succeed come first: an empty or missing log would pass the searches
  // for absent text below.
  EXPECT_NE(log.str().find("\"call\":\"check-code\""), std::string::npos) << log.str();
  EXPECT_NE(log.str().find("logged"), std::string::npos) << "device ids are kept";
  EXPECT_EQ(log.str().find(code), std::string::npos) << log.str();
  EXPECT_EQ(log.str().find("09127654321"), std::string::npos) << log.str();
  // The harness sets a database path of its own only for SQLite; the search through the bytes is
  // left out when no such file opens.
  std::ifstream store(S().Config.Database, std::ios::binary);
  if (store) {
    std::stringstream bytes;
    bytes << store.rdbuf();
    // In write-ahead mode SQLite keeps recent writes in this side file until a checkpoint, so the
    // main file alone could miss the code. If the file does not exist, nothing is added.
    std::ifstream wal(S().Config.Database + "-wal", std::ios::binary);
    bytes << wal.rdbuf();
    EXPECT_EQ(bytes.str().find(code), std::string::npos) << "codes are kept only as digests";
  }
}

TOLVARIS_ON_BOTH_STORES(RegistrationTest);

}  // namespace
}  // namespace server_testing
