/*
 * Turns records into JSON text and back, builds the addresses of the server calls and converts the
 * scores, dates and percent escapes that travel in them. Reading goes from text through Parse to a
 * reader that fills a default record and gives nullopt at the first bad member, so a half-read
 * record does not get out. Writing goes through an ordered object to Dump. Addresses start from
 * Base and Paths, with values escaped before Composite and Join add the separators.
 */
#include "online/protocol/ServerProtocol.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

namespace protocol {
namespace {

using Ordered = nlohmann::ordered_json;

// Folds only A to Z, so other bytes must match exactly. The size test comes first because
// std::equal reads b for a's whole length.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// The member of `object` named `name` in any case; null when absent.
const nlohmann::json* Member(const nlohmann::json& object, std::string_view name) {
  // Callers test is_object() first, since it.key() is only valid on an object. Members are sorted
  // by bytes, so of "ID" and "id" in one object "ID" is found.
  for (auto it = object.begin(); it != object.end(); ++it)
    if (SameName(it.key(), name)) return &*it;
  return nullptr;
}

// Each reader returns false for a member of the wrong type; an absent member keeps its value.
bool Read(const nlohmann::json& object, std::string_view name, std::string& out) {
  const nlohmann::json* value = Member(object, name);
  // An explicit null counts as absent, as in the other readers, so the default in out survives.
  if (value == nullptr || value->is_null()) return true;
  if (!value->is_string()) return false;
  out = value->get<std::string>();
  return true;
}
bool Read(const nlohmann::json& object, std::string_view name, bool& out) {
  const nlohmann::json* value = Member(object, name);
  if (value == nullptr || value->is_null()) return true;
  if (!value->is_boolean()) return false;
  out = value->get<bool>();
  return true;
}
bool Read(const nlohmann::json& object, std::string_view name, double& out) {
  const nlohmann::json* value = Member(object, name);
  if (value == nullptr || value->is_null()) return true;
  if (!value->is_number()) return false;
  out = value->get<double>();
  return std::isfinite(out);
}
bool Read(const nlohmann::json& object, std::string_view name, int32_t& out) {
  const nlohmann::json* value = Member(object, name);
  if (value == nullptr || value->is_null()) return true;
  if (!value->is_number_integer()) return false;
  // Read at 64 bits first, so that 2147483648 is refused by the range test instead of being
  // wrapped into the field.
  const int64_t wide = value->get<int64_t>();
  if (wide < INT32_MIN || wide > INT32_MAX) return false;
  out = static_cast<int32_t>(wide);
  return true;
}
// Takes the number 1, the text "1" or the name. WriteJson writes the name in a player's record but
// the number in a ranking row, so both must stay readable.
bool Read(const nlohmann::json& object, std::string_view name, Gender& out) {
  const nlohmann::json* value = Member(object, name);
  if (value == nullptr || value->is_null()) return true;
  if (value->is_number_integer()) {
    const int64_t number = value->get<int64_t>();
    if (number != 0 && number != 1) return false;
    out = static_cast<Gender>(number);
    return true;
  }
  if (!value->is_string()) return false;
  std::optional<Gender> parsed = ParseGender(value->get_ref<const std::string&>());
  if (!parsed) return false;
  out = *parsed;
  return true;
}

std::optional<nlohmann::json> Parse(std::string_view text) {
  // Bounded depth is nlohmann's default recursion; records are flat, and anything that is not
  // JSON is simply no record.
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  // With exceptions switched off, a syntax error comes back as a discarded value instead of being
  // thrown.
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

std::optional<UserDataInScoreBoard> ReadScoreInfo(const nlohmann::json& object) {
  if (!object.is_object()) return std::nullopt;
  UserDataInScoreBoard info;
  if (!Read(object, "DeviceID", info.DeviceID) || !Read(object, "Userename", info.Userename) ||
      !Read(object, "UserGender", info.UserGender) || !Read(object, "State", info.State) ||
      !Read(object, "Score", info.Score))
    return std::nullopt;
  return info;
}

std::optional<ScoreBoardModel> ReadScoreBoardObject(const nlohmann::json& object) {
  if (!object.is_object()) return std::nullopt;
  ScoreBoardModel row;
  if (!Read(object, "ID", row.ID) || !Read(object, "Rank", row.Rank)) return std::nullopt;
  // A row with no UserScoreInfo, or null there, keeps the default player; a malformed one rejects
  // the row.
  if (const nlohmann::json* info = Member(object, "UserScoreInfo");
      info != nullptr && !info->is_null()) {
    std::optional<UserDataInScoreBoard> read = ReadScoreInfo(*info);
    if (!read) return std::nullopt;
    row.UserScoreInfo = std::move(*read);
  }
  return row;
}

// ordered_json keeps members in the order of assignment, where plain json would sort them, so the
// order of these lines is the order on the wire.
Ordered ToOrdered(const ScoreBoardModel& row) {
  Ordered info;
  info["DeviceID"] = row.UserScoreInfo.DeviceID;
  info["Userename"] = row.UserScoreInfo.Userename;
  info["UserGender"] = static_cast<int>(row.UserScoreInfo.UserGender);
  info["State"] = row.UserScoreInfo.State;
  info["Score"] = row.UserScoreInfo.Score;
  Ordered out;
  out["ID"] = row.ID;
  out["UserScoreInfo"] = std::move(info);
  out["Rank"] = row.Rank;
  return out;
}

// Text that did not come from us is dumped with invalid UTF-8 replaced, never thrown on.
std::string Dump(const Ordered& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Puts a slash before each part: {"userdata", "create"} gives "/userdata/create". The views may
// point at temporaries, which live until the caller's full expression ends; the text is copied by
// then.
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view part : parts) {
    out += '/';
    out += part;
  }
  return out;
}

// Values must come in already escaped, so that a "|" inside one is %7C and only the separators are
// raw. {"3", "abc", "12.500"} gives "3|abc|12.500"; an empty last value still gets its separator.
std::string Composite(std::initializer_list<std::string> values) {
  std::string out;
  for (const std::string& value : values) {
    if (!out.empty()) out += kCompositeSeparator;
    out += value;
  }
  return out;
}

}  // namespace

const char* GenderName(Gender gender) {
  return gender == Gender::Female ? "Female" : "Male";
}

std::optional<Gender> ParseGender(std::string_view text) {
  if (SameName(text, "Male") || text == "0") return Gender::Male;
  if (SameName(text, "Female") || text == "1") return Gender::Female;
  return std::nullopt;
}

std::string WriteJson(const UserDataModel& record) {
  Ordered out;
  out["ID"] = record.ID;
  out["DeviceID"] = record.DeviceID;
  out["Username"] = record.Username;
  out["PhoneNumber"] = record.PhoneNumber;
  out["State"] = record.State;
  out["UserGender"] = GenderName(record.UserGender);
  out["IsActivated"] = record.IsActivated;
  return Dump(out);
}

std::string WriteJson(const ScoreBoardModel& row) {
  return Dump(ToOrdered(row));
}

std::string WriteJson(const std::vector<ScoreBoardModel>& rows) {
  // Starts as an array so that no rows give "[]"; a default value would be dumped as "null", which
  // ReadScoreBoardList refuses.
  Ordered out = Ordered::array();
  for (const ScoreBoardModel& row : rows) out.push_back(ToOrdered(row));
  return Dump(out);
}

std::string WriteJson(const EventData& event) {
  Ordered out;
  out["StartDate"] = event.StartDate;
  out["EndDate"] = event.EndDate;
  out["EventSaveName"] = event.EventSaveName;
  out["EventGeneralTitle"] = event.EventGeneralTitle;
  out["EventGeneralDescription"] = event.EventGeneralDescription;
  out["CurrentEventTitle"] = event.CurrentEventTitle;
  out["CurrentEventDescription"] = event.CurrentEventDescription;
  out["TotalEventCounter"] = event.TotalEventCounter;
  out["CurrentEventRightColumn"] = event.CurrentEventRightColumn;
  out["CurrentEventLeftColumn"] = event.CurrentEventLeftColumn;
  out["Sponsor"] = event.Sponsor;
  return Dump(out);
}

std::optional<UserDataModel> ReadUserData(std::string_view text) {
  std::optional<nlohmann::json> parsed = Parse(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  UserDataModel record;
  const nlohmann::json& o = *parsed;
  if (!Read(o, "ID", record.ID) || !Read(o, "DeviceID", record.DeviceID) ||
      !Read(o, "Username", record.Username) || !Read(o, "PhoneNumber", record.PhoneNumber) ||
      !Read(o, "State", record.State) || !Read(o, "UserGender", record.UserGender) ||
      !Read(o, "IsActivated", record.IsActivated))
    return std::nullopt;
  return record;
}

std::optional<ScoreBoardModel> ReadScoreBoard(std::string_view text) {
  std::optional<nlohmann::json> parsed = Parse(text);
  if (!parsed) return std::nullopt;
  return ReadScoreBoardObject(*parsed);
}

std::optional<std::vector<ScoreBoardModel>> ReadScoreBoardList(std::string_view text) {
  std::optional<nlohmann::json> parsed = Parse(text);
  if (!parsed || !parsed->is_array()) return std::nullopt;
  std::vector<ScoreBoardModel> rows;
  for (const nlohmann::json& item : *parsed) {
    std::optional<ScoreBoardModel> row = ReadScoreBoardObject(item);
    // One bad row refuses the whole list, while an empty array is a valid list without rows.
    if (!row) return std::nullopt;
    rows.push_back(std::move(*row));
  }
  return rows;
}

std::optional<EventData> ReadEventData(std::string_view text) {
  std::optional<nlohmann::json> parsed = Parse(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  EventData event;
  const nlohmann::json& o = *parsed;
  // The other members may be missing, but a missing date stays empty and is refused below, so an
  // event needs both. Their order is not compared here.
  if (!Read(o, "StartDate", event.StartDate) || !Read(o, "EndDate", event.EndDate) ||
      !Read(o, "EventSaveName", event.EventSaveName) ||
      !Read(o, "EventGeneralTitle", event.EventGeneralTitle) ||
      !Read(o, "EventGeneralDescription", event.EventGeneralDescription) ||
      !Read(o, "CurrentEventTitle", event.CurrentEventTitle) ||
      !Read(o, "CurrentEventDescription", event.CurrentEventDescription) ||
      !Read(o, "TotalEventCounter", event.TotalEventCounter) ||
      !Read(o, "CurrentEventRightColumn", event.CurrentEventRightColumn) ||
      !Read(o, "CurrentEventLeftColumn", event.CurrentEventLeftColumn) ||
      !Read(o, "Sponsor", event.Sponsor))
    return std::nullopt;
  // A description whose dates cannot be read cannot say whether the event runs.
  if (!ParseLocalDateTime(event.StartDate) || !ParseLocalDateTime(event.EndDate))
    return std::nullopt;
  return event;
}

// Reads fixed positions: in "2026-12-26T18:30:00.25Z" the hour is at 11 and the minute at 14; then
// at walks from 16 over ":00" to 19 and over ".25" to 22, where a zone may start.
std::optional<std::chrono::system_clock::time_point> ParseLocalDateTime(std::string_view text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  auto number = [&](size_t at, size_t width, int& out) {
    if (at + width > text.size()) return false;
    for (size_t i = at; i < at + width; ++i)
      if (text[i] < '0' || text[i] > '9') return false;
    std::from_chars(text.data() + at, text.data() + at + width, out);
    return true;
  };
  // The length test has to come before text[4] and the other direct indexes, which string_view
  // does not check.
  if (!number(0, 4, year) || text.size() < 16 || text[4] != '-' || !number(5, 2, month) ||
      text[7] != '-' || !number(8, 2, day) || (text[10] != 'T' && text[10] != ' ') ||
      !number(11, 2, hour) || text[13] != ':' || !number(14, 2, minute))
    return std::nullopt;
  size_t at = 16;
  if (at < text.size() && text[at] == ':') {
    if (!number(at + 1, 2, second)) return std::nullopt;
    at += 3;
    if (at < text.size() && text[at] == '.') {
      ++at;
      while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    }
  }
  // A zone suffix (Z, +03:30) is accepted and ignored: dates are local times as they stand.
  if (at < text.size() && text[at] != 'Z' && text[at] != '+' && text[at] != '-')
    return std::nullopt;
  // Needed because mktime would accept month 13 and carry it into the next year.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
    return std::nullopt;
  std::tm fields{};
  // std::tm counts years from 1900 and months from 0, so 2026-12 is stored as 126 and 11.
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  // A negative value lets mktime work out whether summer time applies on that date; 0 would take
  // the text as standard time.
  fields.tm_isdst = -1;
  const std::time_t when = std::mktime(&fields);
  if (when == static_cast<std::time_t>(-1)) return std::nullopt;
  return std::chrono::system_clock::from_time_t(when);
}

// Writes a form ParseLocalDateTime reads. The text names no zone, so only a reader in the same
// time zone gets the same instant.
std::string FormatLocalDateTime(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm fields{};
  localtime_r(&seconds, &fields);
  char out[80];  // room for any int the fields could hold, so the format never truncates
  std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:%02d", fields.tm_year + 1900,
                fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec);
  return out;
}

std::string ScoreText(double score) {
  // NaN and infinity would be written as "nan" and "inf", which ParseScoreText refuses.
  if (!std::isfinite(score)) score = 0.0;
  // to_chars ignores the locale, so "/" or "," can never be the separator.
  char out[64];
  auto result = std::to_chars(out, out + sizeof out, score, std::chars_format::fixed, 3);
  std::string text(out, result.ptr);
  // A small negative score such as -0.0004 rounds to "-0.000"; dropping the sign gives zero one
  // spelling.
  if (text == "-0.000") text = "0.000";
  return text;
}

// Checks the characters first because from_chars alone would also take "1e5", "inf" or "nan".
std::optional<double> ParseScoreText(std::string_view text) {
  if (text.empty() || text.size() > 32) return std::nullopt;
  size_t at = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  bool digits = false, point = false;
  for (size_t i = at; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      digits = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  // A lone sign or a lone "." gets through the loop, so at least one digit is required.
  if (!digits) return std::nullopt;
  double value = 0.0;
  // from_chars accepts a leading minus but not a plus, so the plus is stepped over.
  const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
  auto result = std::from_chars(begin, text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

const std::vector<std::string>& Provinces() {
  // Built on the first call, which the language makes thread-safe, and kept until the program
  // ends, so the returned reference stays good.
  static const std::vector<std::string> list = {"آذربایجان شرقی",
                                                "آذربایجان غربی",
                                                "اردبیل",
                                                "اصفهان",
                                                "البرز",
                                                "ایلام",
                                                "بوشهر",
                                                "تهران",
                                                "چهارمحال و بختیاری",
                                                "خراسان جنوبی",
                                                "خراسان رضوی",
                                                "خراسان شمالی",
                                                "خوزستان",
                                                "زنجان",
                                                "سمنان",
                                                "سیستان و بلوچستان",
                                                "فارس",
                                                "قزوین",
                                                "قم",
                                                "کردستان",
                                                "کرمان",
                                                "کرمانشاه",
                                                "کهگیلویه و بویراحمد",
                                                "گلستان",
                                                "گیلان",
                                                "لرستان",
                                                "مازندران",
                                                "مرکزی",
                                                "هرمزگان",
                                                "همدان",
                                                "یزد"};
  return list;
}

// Compares bytes, without trimming. The filter's kAllProvinces is not in the list, so it is
// refused as a province.
bool IsProvince(std::string_view name) {
  const auto& list = Provinces();
  return std::find(list.begin(), list.end(), name) != list.end();
}

// Counts lead bytes without checking that the UTF-8 is valid. A lead byte of 0xF0 or above starts
// a four-byte character, a surrogate pair in UTF-16: a Latin letter, a Persian letter and an emoji
// give 1 + 1 + 2 = 4.
size_t Utf16Length(std::string_view utf8) {
  size_t units = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(utf8[i]);
    if ((byte & 0xC0) == 0x80) continue;  // continuation
    units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

bool IsDigitsOnly(std::string_view text) {
  // all_of is true for an empty range, so emptiness is tested apart. Persian digits do not count.
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string PercentEncode(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    // Unsigned, because where char is signed a byte such as 0xD8 would be negative and byte >> 4
    // would index before kHex.
    const unsigned char byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                            byte == '_' || byte == '~';
    if (unreserved) {
      out += c;
    } else {
      // "|" is 0x7C and becomes "%7C"; the Persian letter "ب" is the bytes D8 A8 and becomes
      // "%D8%A8".
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

// A "+" stays a plus, as PercentEncode writes a space as %20; hex digits are read in either case.
std::optional<std::string> PercentDecode(std::string_view value) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\0') return std::nullopt;
    if (value[i] != '%') {
      out += value[i];
      continue;
    }
    // Two characters must follow the percent sign: "%7C" passes at i = 0 because 2 < 3, while "%7"
    // is refused.
    if (i + 2 >= value.size()) return std::nullopt;
    const int high = hex(value[i + 1]), low = hex(value[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // For "%7C" this is 7 * 16 + 12 = 124, the "|".
    const char byte = static_cast<char>(high * 16 + low);
    if (byte == '\0') return std::nullopt;
    out += byte;
    i += 2;
  }
  return out;
}

// Base must not end in a slash, as Join brings its own. Escaping keeps a "/" in the ID inside one
// segment.
std::string CallAddresses::ReadPlayer(std::string_view deviceId) const {
  return Base + Join({Paths.UserdataUrl, PercentEncode(deviceId)});
}
std::string CallAddresses::CreatePlayer() const {
  return Base + Join({Paths.UserdataUrl, Paths.UserCreation});
}
std::string CallAddresses::RequestCode(std::string_view deviceId) const {
  return Base + Join({Paths.UserdataUrl, Paths.PhoneActivationCreation, PercentEncode(deviceId)});
}
// Same segments as RequestCode, but with the code after a raw "|": "abc" and "1234" end in
// "/userdata/activation/abc|1234" with the default paths.
std::string CallAddresses::CheckCode(std::string_view deviceId, std::string_view code) const {
  return Base + Join({Paths.UserdataUrl, Paths.PhoneActivationCreation,
                      Composite({PercentEncode(deviceId), PercentEncode(code)})});
}
// Escaping leaves the score as ScoreText wrote it, since digits, "-" and "." are unreserved. Turn
// 3, ID "abc" and 12.5 give "/userdata/leaderboard/mine/3|abc|12.500".
std::string CallAddresses::UploadTurnScore(int32_t turn, std::string_view deviceId,
                                           double score) const {
  return Base + Join({Paths.UserdataUrl, Paths.leaderboardUrl, Paths.MyleaderboardUrl,
                      Composite({std::to_string(turn), PercentEncode(deviceId),
                                 PercentEncode(ScoreText(score))})});
}
// genderFilter is a kGenderFilter index, not a Gender value: 1 means male here but Female in
// Gender.
std::string CallAddresses::TurnLeaderboard(int32_t turn, int32_t genderFilter,
                                           std::string_view stateFilter) const {
  return Base + Join({Paths.UserdataUrl, Paths.leaderboardUrl,
                      Composite({std::to_string(turn), std::to_string(genderFilter),
                                 PercentEncode(stateFilter)})});
}
// Shares its segments with UploadTurnScore; the last one has four parts here and three there, with
// the filters in place of the score.
std::string CallAddresses::MyTurnRow(int32_t turn, std::string_view deviceId, int32_t genderFilter,
                                     std::string_view stateFilter) const {
  return Base + Join({Paths.UserdataUrl, Paths.leaderboardUrl, Paths.MyleaderboardUrl,
                      Composite({std::to_string(turn), PercentEncode(deviceId),
                                 std::to_string(genderFilter), PercentEncode(stateFilter)})});
}
std::string CallAddresses::EventDescription() const {
  // No Join here: the configured text must bring its own leading slash, or it would run into the
  // last segment of Base.
  return Base + Paths.Address_EventDataAddress;
}
std::string CallAddresses::EventAttendance(std::string_view deviceId) const {
  return Base + Join({Paths.UserdataUrl, Paths.CustomEventURL, Paths.CustomEventLeaderboardURL,
                      PercentEncode(deviceId)});
}
std::string CallAddresses::EventPlayerCount() const {
  return Base + Join({Paths.UserdataUrl, Paths.CustomEventURL, Paths.CustomEventLeaderboardURL,
                      Paths.CustomEventAttendCountURL});
}
// The last segment has no turn number, unlike UploadTurnScore's: "abc" and 12.5 end in
// "/userdata/event/abc|12.500".
std::string CallAddresses::UploadEventScore(std::string_view deviceId, double score) const {
  return Base + Join({Paths.UserdataUrl, Paths.CustomEventURL,
                      Composite({PercentEncode(deviceId), PercentEncode(ScoreText(score))})});
}
std::string CallAddresses::EventLeaderboard() const {
  return Base + Join({Paths.UserdataUrl, Paths.CustomEventURL, Paths.CustomEventLeaderboardURL});
}
// Only the "mine" segment sets this apart from EventAttendance, which puts the same ID after
// "leaderboard"; configuring both segments alike would make the two addresses equal.
std::string CallAddresses::MyEventRow(std::string_view deviceId) const {
  return Base + Join({Paths.UserdataUrl, Paths.CustomEventURL, Paths.CustomEventMyLeaderboardURL,
                      PercentEncode(deviceId)});
}

}  // namespace protocol
