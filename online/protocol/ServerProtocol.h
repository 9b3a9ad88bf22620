#pragma once

// What the game and its server exchange: the records as JSON, the addresses of the calls, the
// score text and the limits both sides hold to. The server and the game share this one module,
// so a record written by one is read by the other by construction.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Reflection.h"

namespace protocol {

enum class Gender { Male = 0, Female = 1 };

// The player's record on the server. Written with its members in this order.
struct UserDataModel {
  std::string ID;
  std::string DeviceID;
  std::string Username;
  std::string PhoneNumber;
  std::string State;
  Gender UserGender = Gender::Male;
  bool IsActivated = false;

  UserDataModel() = default;
  UserDataModel(std::string deviceId, std::string username, std::string phoneNumber,
                std::string state, Gender gender, bool activated)
      : DeviceID(std::move(deviceId)),
        Username(std::move(username)),
        PhoneNumber(std::move(phoneNumber)),
        State(std::move(state)),
        UserGender(gender),
        IsActivated(activated) {}
};

// The player and the score in one row of a ranking ("Userename" is the member's name on the
// wire).
struct UserDataInScoreBoard {
  std::string DeviceID;
  std::string Userename;
  Gender UserGender = Gender::Male;
  std::string State;
  double Score = 0.0;
};

struct ScoreBoardModel {
  std::string ID;
  UserDataInScoreBoard UserScoreInfo;
  int32_t Rank = 0;
};

// The current timed event. Dates travel as ISO 8601 text and are compared as local times.
struct EventData {
  std::string StartDate;
  std::string EndDate;
  std::string EventSaveName;
  std::string EventGeneralTitle;
  std::string EventGeneralDescription;
  std::string CurrentEventTitle;
  std::string CurrentEventDescription;
  std::string TotalEventCounter;
  std::string CurrentEventRightColumn;
  std::string CurrentEventLeftColumn;
  std::string Sponsor;
};

// --- JSON ------------------------------------------------------------------------------------
// Reading matches member names without regard to case, keeps defaults for absent members and
// ignores unknown ones; an enumeration is read by name or by number. Anything that is not an
// object of the right shape (a wrong member type included) reads as none.
std::string WriteJson(const UserDataModel& record);
std::string WriteJson(const ScoreBoardModel& row);
std::string WriteJson(const std::vector<ScoreBoardModel>& rows);
std::string WriteJson(const EventData& event);
std::optional<UserDataModel> ReadUserData(std::string_view text);
std::optional<ScoreBoardModel> ReadScoreBoard(std::string_view text);
std::optional<std::vector<ScoreBoardModel>> ReadScoreBoardList(std::string_view text);
std::optional<EventData> ReadEventData(std::string_view text);

const char* GenderName(Gender gender);
std::optional<Gender> ParseGender(std::string_view text);

// An ISO 8601 date and time ("2026-12-26T18:30:00", seconds and a fraction optional, a zone
// suffix ignored) as a point of the local clock; none for anything else.
std::optional<std::chrono::system_clock::time_point> ParseLocalDateTime(std::string_view text);
// The same form, written from a point of the local clock, to the second.
std::string FormatLocalDateTime(std::chrono::system_clock::time_point when);

// --- answers and texts -----------------------------------------------------------------------
inline constexpr std::string_view kValid = "valid";
inline constexpr std::string_view kNoUser = "noUser";
inline constexpr char kCompositeSeparator = '|';

// A score as it travels: three decimals, "." as the separator, no grouping (12.5 → "12.500"),
// whatever the process's locale.
std::string ScoreText(double score);
// Reads a score text; none for anything but an optional sign, digits and one ".".
std::optional<double> ParseScoreText(std::string_view text);

// --- limits both sides hold to ----------------------------------------------------------------
inline constexpr int32_t kMinUsernameLength = 5;  // UTF-16 units
inline constexpr int32_t kMaxUsernameLength = 15;
inline constexpr int32_t kFirstTurn = 0;
inline constexpr int32_t kFinalTurn = 10;  // the final result's sum of the turns
// Event totals sum the bests of these turns.
inline constexpr int32_t kFirstEventTurn = 2;
inline constexpr int32_t kLastEventTurn = 9;
// Gender filter indices of the ranking calls.
inline constexpr int32_t kGenderFilterAll = 0;
inline constexpr int32_t kGenderFilterMale = 1;
inline constexpr int32_t kGenderFilterFemale = 2;
// The province filter's option that keeps every province.
inline constexpr std::string_view kAllProvinces = "همه‌ی استان‌ها";
// The provinces a player may register with, as the form and the filter list them.
const std::vector<std::string>& Provinces();
bool IsProvince(std::string_view name);

// Length of UTF-8 text in UTF-16 units (a character beyond the basic plane counts two).
size_t Utf16Length(std::string_view utf8);
bool IsDigitsOnly(std::string_view text);

// The scores the game can make, with wide margins (a turn's score is the turn result's sum of
// the sell value, the time bonus and the bank charge; the final result adds the ten turns; an
// event adds the bests of its turns, none below zero). The server refuses a score outside its
// range; a content test keeps every mission's best far inside.
inline constexpr double kMinTurnScore = -1000000.0;
inline constexpr double kMaxTurnScore = 1000000.0;
inline constexpr double kMinFinalScore = kMinTurnScore * (kFinalTurn - kFirstTurn);
inline constexpr double kMaxFinalScore = kMaxTurnScore * (kFinalTurn - kFirstTurn);
inline constexpr double kMinEventScore = 0.0;
inline constexpr double kMaxEventScore = kMaxTurnScore * (kLastEventTurn - kFirstEventTurn + 1);
constexpr bool IsPlausibleTurnScore(int32_t turn, double score) {
  return turn == kFinalTurn ? score >= kMinFinalScore && score <= kMaxFinalScore
                            : score >= kMinTurnScore && score <= kMaxTurnScore;
}
constexpr bool IsPlausibleEventScore(double score) {
  return score >= kMinEventScore && score <= kMaxEventScore;
}

// --- addresses ---------------------------------------------------------------------------------
// Escapes everything but the unreserved characters (letters, digits, "-", ".", "_", "~") as
// %XX of its UTF-8 bytes, so a value can never add a segment, a query or a separator.
std::string PercentEncode(std::string_view value);
// Undoes PercentEncode; none for a broken escape or a NUL, encoded or not.
std::optional<std::string> PercentDecode(std::string_view value);

// The path segments of the calls; the defaults are the ones the server serves unless its
// configuration says otherwise.
struct ServerPaths {
  std::string UserdataUrl = "userdata";
  std::string UserCreation = "create";
  std::string PhoneActivationCreation = "activation";
  std::string leaderboardUrl = "leaderboard";
  std::string MyleaderboardUrl = "mine";
  std::string CustomEventURL = "event";
  std::string CustomEventLeaderboardURL = "leaderboard";
  std::string CustomEventMyLeaderboardURL = "mine";
  std::string CustomEventAttendCountURL = "count";
  // Appended to the base address as it is (no separator).
  std::string Address_EventDataAddress = "/event/current";
};

// The full address of each call from a base address ("http://host:port/api/v1"). Values are
// percent-encoded; the "|" between the parts of a composite segment is sent as it is.
struct CallAddresses {
  std::string Base;
  ServerPaths Paths;

  std::string ReadPlayer(std::string_view deviceId) const;                        // 1 GET
  std::string CreatePlayer() const;                                               // 2 POST
  std::string RequestCode(std::string_view deviceId) const;                       // 3 POST
  std::string CheckCode(std::string_view deviceId, std::string_view code) const;  // 4 POST
  std::string UploadTurnScore(int32_t turn, std::string_view deviceId, double score) const;  // 5
  std::string TurnLeaderboard(int32_t turn, int32_t genderFilter,
                              std::string_view stateFilter) const;  // 6 GET
  std::string MyTurnRow(int32_t turn, std::string_view deviceId, int32_t genderFilter,
                        std::string_view stateFilter) const;                    // 7 GET
  std::string EventDescription() const;                                         // 8 GET
  std::string EventAttendance(std::string_view deviceId) const;                 // 9 GET
  std::string EventPlayerCount() const;                                         // 10 GET
  std::string UploadEventScore(std::string_view deviceId, double score) const;  // 11 POST
  std::string EventLeaderboard() const;                                         // 12 GET
  std::string MyEventRow(std::string_view deviceId) const;                      // 13 GET
};

}  // namespace protocol
