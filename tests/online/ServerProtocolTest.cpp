/*
 * Pins down the text that client and server exchange: JSON records, dates, scores, phone numbers
 * and call addresses. Most tests run small tables through a writer or a reader and compare exact
 * text, or whether anything was read at all. Readers report unusable input as an empty optional,
 * so the refusals matter as much as the accepted forms. The tests share no objects, but the score
 * test changes the process-wide locale and has to set it back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "online/protocol/ServerProtocol.h"

using namespace protocol;

namespace {

TEST(ServerProtocolRecords, PlayerRecordIsWrittenWithItsMembersInOrderAndReadBack) {
  UserDataModel record("device-1", "مریم‌نور", "09120000000", "فارس", Gender::Female,
                       false);
  const std::string text = WriteJson(record);
  // The whole text is compared, so member names, their order and the gender written by name are
  // all fixed. The Persian text stays raw UTF-8, including the zero-width non-joiner inside the
  // name.
  EXPECT_EQ(text,
            "{\"ID\":\"\",\"DeviceID\":\"device-1\",\"Username\":\"مریم‌نور\","
            "\"PhoneNumber\":\"09120000000\",\"State\":\"فارس\",\"UserGender\":\"Female\","
            "\"IsActivated\":false}");
  std::optional<UserDataModel> read = ReadUserData(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Username, "مریم‌نور");
  EXPECT_EQ(read->UserGender, Gender::Female);
  EXPECT_FALSE(read->IsActivated);
}

TEST(ServerProtocolRecords, ReadingIgnoresCaseUnknownMembersAndKeepsDefaults) {
  // Gender is accepted as a number too, with 1 for Female. PhoneNumber is left out of the text and
  // must keep its empty default.
  std::optional<UserDataModel> read =
      ReadUserData(R"({"deviceid":"d","USERNAME":"abcde","usergender":1,"extra":[1,2],
                      "isactivated":true})");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->DeviceID, "d");
  EXPECT_EQ(read->Username, "abcde");
  EXPECT_EQ(read->UserGender, Gender::Female);
  EXPECT_TRUE(read->IsActivated);
  EXPECT_EQ(read->PhoneNumber, "");
}

TEST(ServerProtocolRecords, AnythingButARecordOfTheRightShapeReadsAsNone) {
  // Bare words such as "valid" are not JSON and must not pass for a record. One member of the
  // wrong type, a gender out of range, a missing closing brace or invalid UTF-8 refuses the whole
  // record.
  for (const char* text : {"", "valid", "Valid", "noUser", "[]", "42", "{\"Username\":5}",
                           "{\"UserGender\":\"Other\"}", "{\"UserGender\":7}",
                           "{\"IsActivated\":\"yes\"}", "{\"ID\":\"x\"", "\xff\xfe"})
    EXPECT_FALSE(ReadUserData(text)) << text;
}

TEST(ServerProtocolRecords, RankingRowsReadGenderByNameOrNumber) {
  // "Userename" is the spelling used in the JSON itself, so correcting it on one side would lose
  // the name. The second row leaves out most members and is still read.
  std::optional<std::vector<ScoreBoardModel>> rows = ReadScoreBoardList(
      R"([{"ID":"1","UserScoreInfo":{"DeviceID":"a","Userename":"<b>x</b>","UserGender":"Female",
           "State":"قم","Score":12.5},"Rank":1},
          {"userscoreinfo":{"usergender":0,"score":3}}])");
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0].UserScoreInfo.Userename, "<b>x</b>");
  EXPECT_EQ((*rows)[0].UserScoreInfo.UserGender, Gender::Female);
  EXPECT_DOUBLE_EQ((*rows)[0].UserScoreInfo.Score, 12.5);
  EXPECT_EQ((*rows)[1].UserScoreInfo.UserGender, Gender::Male);
  // One bad row refuses the whole list, and a single object is not taken for a list of one.
  EXPECT_FALSE(ReadScoreBoardList(R"([{"Rank":"first"}])"));
  EXPECT_FALSE(ReadScoreBoardList(R"({"Rank":1})"));
  EXPECT_TRUE(ReadScoreBoard(WriteJson(rows->front())));
}

TEST(ServerProtocolRecords, AnEventWithoutReadableDatesIsNoEvent) {
  EventData event;
  event.StartDate = "2026-12-20T10:00:00";
  event.EndDate = "2027-01-05T22:30:00";
  event.EventSaveName = "Winter";
  ASSERT_TRUE(ReadEventData(WriteJson(event)));
  event.EndDate = "soon";
  EXPECT_FALSE(ReadEventData(WriteJson(event)));
}

TEST(ServerProtocolDates, LocalDateTimesAreReadAsTheyStand) {
  struct Case {
    const char* Text;
    bool Readable;
  };
  // Seconds, a fraction and a zone suffix are optional, but the time of day is not. Month 13 and
  // trailing words are refused.
  const Case cases[] = {{"2026-12-26T18:30:00", true},
                        {"2026-12-26 18:30", true},
                        {"2026-12-26T18:30:00.123", true},
                        {"2026-12-26T18:30:00Z", true},
                        {"2026-12-26T18:30:00+03:30", true},
                        {"2026-13-26T18:30:00", false},
                        {"2026-12-26", false},
                        {"26/12/2026 18:30", false},
                        {"2026-12-26T18:30:00 and more", false}};
  for (const Case& c : cases)
    EXPECT_EQ(ParseLocalDateTime(c.Text).has_value(), c.Readable) << c.Text;
  auto when = ParseLocalDateTime("2026-12-26T18:30:05");
  ASSERT_TRUE(when);
  EXPECT_EQ(FormatLocalDateTime(*when), "2026-12-26T18:30:05");
  // A zone suffix does not move the time.
  EXPECT_EQ(*ParseLocalDateTime("2026-12-26T18:30:05+03:30"), *when);
}

TEST(ServerProtocolScores, ScoreTextHasThreeDecimalsWhateverTheLocale) {
  // Where this locale is missing, setlocale returns null and changes nothing, so the table still
  // runs under the locale already in force.
  std::setlocale(LC_ALL, "fa_IR.UTF-8");  // where installed, a locale whose separator is "/"
  struct Case {
    double Score;
    const char* Text;
  };
  // -0.0001 rounds to zero and must lose its sign, where printf's "%.3f" would give "-0.000".
  const Case cases[] = {{12.5, "12.500"},           {0.0, "0.000"},
                        {-0.0001, "0.000"},         {-12.25, "-12.250"},
                        {1234567.0, "1234567.000"}, {2.0005, "2.001"}};
  for (const Case& c : cases) EXPECT_EQ(ScoreText(c.Score), c.Text) << c.Score;
  // The locale belongs to the whole process, so it is put back before other tests run. The loop
  // above uses EXPECT, not ASSERT, so a failure there cannot skip this line.
  std::setlocale(LC_ALL, "C");
  for (const char* text : {"12.500", "-3", "+4.25", "0.000"})
    EXPECT_TRUE(ParseScoreText(text)) << text;
  for (const char* text : {"", "1e9", "12,5", "12/5", "nan", "inf", "1.2.3", "-", "."})
    EXPECT_FALSE(ParseScoreText(text)) << text;
}

TEST(ServerProtocolTexts, LengthsCountUtf16UnitsAndPhonesAreAsciiDigits) {
  EXPECT_EQ(Utf16Length("abcde"), 5u);
  // Four letters take eight bytes in UTF-8 but count as four. On the next line the emoji counts as
  // a surrogate pair, so 1 + 2 = 3.
  EXPECT_EQ(Utf16Length("مریم"), 4u);
  EXPECT_EQ(Utf16Length("a\xF0\x9F\x98\x80"), 3u);  // a character beyond the basic plane
  EXPECT_TRUE(IsDigitsOnly("09120000000"));
  for (const char* text : {"", "+98912", "0912 000", "0912-000", "۰۹۱۲"})
    EXPECT_FALSE(IsDigitsOnly(text)) << text;
  EXPECT_EQ(Provinces().size(), 31u);
  EXPECT_TRUE(IsProvince("تهران"));
  EXPECT_FALSE(IsProvince(std::string(kAllProvinces)));
}

TEST(ServerProtocolAddresses, ValuesCannotAddSegmentsOrSeparators) {
  // The characters in this line pass unchanged. Others become one %XX per UTF-8 byte, including
  // "|", which separates values in the addresses below.
  EXPECT_EQ(PercentEncode("abc-_.~09"), "abc-_.~09");
  EXPECT_EQ(PercentEncode("a/b|c d?%"), "a%2Fb%7Cc%20d%3F%25");
  EXPECT_EQ(PercentDecode(PercentEncode("تهران | ../x")), "تهران | ../x");
  for (const char* broken : {"%", "%4", "%zz", "a%00b"})
    EXPECT_FALSE(PercentDecode(broken)) << broken;

  // The length is given explicitly because a plain C string would end at the zero byte and test
  // only "a".
  EXPECT_FALSE(PercentDecode(std::string_view("a\0b", 3)));

  CallAddresses calls{"http://127.0.0.1:8080/api/v1", {}};
  EXPECT_EQ(calls.ReadPlayer("dev/1"), "http://127.0.0.1:8080/api/v1/userdata/dev%2F1");
  // The bare "|" divides device from code, while the one inside the value becomes %7C, so
  // splitting at bare bars still gives two parts.
  EXPECT_EQ(calls.CheckCode("dev", "12|34"),
            "http://127.0.0.1:8080/api/v1/userdata/activation/dev|12%7C34");
  EXPECT_EQ(calls.UploadTurnScore(3, "dev", 12.5),
            "http://127.0.0.1:8080/api/v1/userdata/leaderboard/mine/3|dev|12.500");
  EXPECT_EQ(calls.TurnLeaderboard(10, 2, "قم"),
            "http://127.0.0.1:8080/api/v1/userdata/leaderboard/10|2|%D9%82%D9%85");
  EXPECT_EQ(calls.EventDescription(), "http://127.0.0.1:8080/api/v1/event/current");
  EXPECT_EQ(calls.EventPlayerCount(),
            "http://127.0.0.1:8080/api/v1/userdata/event/leaderboard/count");
}

}  // namespace
