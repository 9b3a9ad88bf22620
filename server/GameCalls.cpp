/*
 * Turns a raw request target into a typed call and answers it from the repository. RouteCall
 * matches the path against the configured names, decodes the values it carries, and leaves the
 * kind Unknown when nothing fits. Answer turns away unknown and malformed calls, checks the part
 * count of composite ones and hands over to one handler. Handlers validate their values before
 * they write to the store. Some "nothing there" cases are a 200 with a fixed text and not an error
 * status, so a client has to read the body too.
 */
#include "server/GameCalls.h"

#include <charconv>
#include <cmath>

#include "server/VerificationCode.h"

namespace server {
namespace {

CallReply Text(int32_t status, std::string body) {
  return CallReply{status, std::move(body), "text/plain; charset=utf-8"};
}
CallReply Json(std::string body) {
  return CallReply{200, std::move(body), "application/json; charset=utf-8"};
}
CallReply Valid() {
  return Text(200, std::string(protocol::kValid));
}
// A 200 and not an error: the fixed text stands for an empty ranking, no current event, or a
// device without an event score.
CallReply NoUser() {
  return Text(200, std::string(protocol::kNoUser));
}
CallReply Refused(int32_t status, std::string why) {
  return Text(status, std::move(why));
}

// Keeps empty parts, so there is always one more part than separators: "a||b" gives "a", "" and
// "b", and an empty text gives one empty part. The parts are views into the caller's text and must
// not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t from = 0;
  for (;;) {
    const size_t at = text.find(separator, from);
    parts.push_back(text.substr(from, at == std::string_view::npos ? text.npos : at - from));
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  return parts;
}

std::optional<std::string> Decoded(std::string_view segment) {
  return protocol::PercentDecode(segment);
}

// A segment as a fixed name of the configuration (compared decoded, so "%6Dine" is "mine").
bool Is(std::string_view segment, const std::string& name) {
  // A segment that cannot be decoded matches no name, so routing just moves on to the next
  // pattern.
  std::optional<std::string> decoded = Decoded(segment);
  return decoded && *decoded == name;
}

// A whole number of ASCII digits only, no sign; none beyond int32.
std::optional<int32_t> WholeNumber(std::string_view text) {
  // Nine digits reach 999999999 at most, below the int32 limit of 2147483647, so from_chars cannot
  // overflow and its result needs no check. Ten-digit numbers that would still fit are refused
  // too.
  if (!protocol::IsDigitsOnly(text) || text.size() > 9) return std::nullopt;
  int32_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Both ends of the range are valid turns; text that is no number and a number out of range give
// the same empty result.
std::optional<int32_t> Turn(std::string_view text) {
  std::optional<int32_t> turn = WholeNumber(text);
  if (!turn || *turn < protocol::kFirstTurn || *turn > protocol::kFinalTurn) return std::nullopt;
  return turn;
}

// A gender index that is no number or out of range voids the whole filter, while the province text
// cannot fail. State stays unset when all provinces are asked for.
std::optional<RankingFilter> Filter(std::string_view gender, const std::string& state) {
  std::optional<int32_t> index = WholeNumber(gender);
  if (!index || *index < protocol::kGenderFilterAll || *index > protocol::kGenderFilterFemale)
    return std::nullopt;
  RankingFilter filter;
  filter.GenderFilter = *index;
  // Any other text is a province; one nobody registered with matches nobody.
  if (state != protocol::kAllProvinces) filter.State = state;
  return filter;
}

// Scores are kept to the three decimals they travel with, so a stored score reads back as the
// same number from either database.
double Rounded(double score) {
  // 12.34567 becomes 12345.67, then 12346, then 12.346; halves round away from zero.
  return std::round(score * 1000.0) / 1000.0;
}

// Valid UTF-8 without control characters: what a name may hold.
bool IsCleanText(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    uint32_t point = 0;
    if (lead < 0x80) {
      // ASCII controls, including tab, newline and NUL, and DEL (0x7F) are refused; other single
      // bytes pass without decoding.
      if (lead < 0x20 || lead == 0x7F) return false;
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      point = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      point = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      point = lead & 0x07;
    } else {
      // Reached by a continuation byte standing where a lead byte belongs, and by 0xF8 and above.
      return false;
    }
    // Has to come before the inner loop, which reads text[i + k] without a bounds check of its
    // own.
    if (i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      // Each continuation byte adds its low six bits: 0xC3 0xA9 starts as 3, then (3 << 6) | 0x29
      // gives 0xE9.
      point = (point << 6) | (next & 0x3F);
    }
    // The smallest code point that needs each length, indexed by the length itself. It rejects
    // overlong forms: 0xC0 0xAF decodes to 0x2F, which is below 0x80 and belongs in one byte.
    const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Also refuses values past the Unicode range, UTF-16 surrogates, and the controls 0x80 to
    // 0x9F, which are well-formed in two bytes and so pass the length test.
    if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF) ||
        (point >= 0x80 && point < 0xA0))
      return false;
    i += length;
  }
  return true;
}

}  // namespace

// There is no default label, so a compiler with switch warnings on can point out a new kind that
// has no name yet.
const char* CallName(CallKind kind) {
  switch (kind) {
    case CallKind::ReadPlayer:
      return "read-player";
    case CallKind::CreatePlayer:
      return "create-player";
    case CallKind::RequestCode:
      return "request-code";
    case CallKind::CheckCode:
      return "check-code";
    case CallKind::UploadTurnScore:
      return "upload-turn-score";
    case CallKind::TurnLeaderboard:
      return "turn-leaderboard";
    case CallKind::MyTurnRow:
      return "my-turn-row";
    case CallKind::EventDescription:
      return "event-description";
    case CallKind::EventAttendance:
      return "event-attendance";
    case CallKind::EventPlayerCount:
      return "event-player-count";
    case CallKind::UploadEventScore:
      return "upload-event-score";
    case CallKind::EventLeaderboard:
      return "event-leaderboard";
    case CallKind::MyEventRow:
      return "my-event-row";
    case CallKind::Unknown:
      break;
  }
  return "unknown";
}

// Patterns are tried in order by method, segment count and fixed names, and the first match wins.
// A GET whose third segment is "3|0|x" after the leaderboard name becomes TurnLeaderboard with the
// values "3", "0" and "x".
Call RouteCall(std::string_view method, std::string_view target, std::string_view basePath,
               const protocol::ServerPaths& paths) {
  Call call;
  std::string_view path = target.substr(0, target.find_first_of("?#"));
  // substr clamps its length, so a path shorter than basePath simply compares unequal.
  if (path.substr(0, basePath.size()) != basePath) return call;
  path.remove_prefix(basePath.size());
  const bool get = method == "GET", post = method == "POST";
  // Compared as raw text and ahead of the slash check, so this address need not start with a slash
  // or lie under the user data segment.
  if (get && path == paths.Address_EventDataAddress) {
    call.Kind = CallKind::EventDescription;
    return call;
  }
  if (path.empty() || path[0] != '/') return call;
  // Dropping the leading slash makes s[0] the first name. A trailing slash counts as an extra
  // empty segment: "/u/x/" gives n = 3, not 2.
  const std::vector<std::string_view> s = Split(path.substr(1), '/');
  if (s.empty() || !Is(s[0], paths.UserdataUrl)) return call;
  const size_t n = s.size();

  // The kind, and the raw segment holding the values (split on "|" when composite).
  std::string_view values;
  bool composite = false;
  // Any second segment is taken as a device id here, even one spelled like a fixed name.
  if (get && n == 2) {
    call.Kind = CallKind::ReadPlayer;
    values = s[1];
  } else if (post && n == 2 && Is(s[1], paths.UserCreation)) {
    call.Kind = CallKind::CreatePlayer;
    return call;
  } else if (post && n == 3 && Is(s[1], paths.PhoneActivationCreation)) {
    // One address serves two calls: "dev|1234" checks a code, "dev" alone asks for one. A
    // separator that belongs to the device id must therefore arrive escaped.
    composite = s[2].find(protocol::kCompositeSeparator) != std::string_view::npos;
    call.Kind = composite ? CallKind::CheckCode : CallKind::RequestCode;
    values = s[2];
  } else if (post && n == 4 && Is(s[1], paths.leaderboardUrl) && Is(s[2], paths.MyleaderboardUrl)) {
    call.Kind = CallKind::UploadTurnScore;
    values = s[3];
    // Set without counting the parts; Answer refuses a wrong number of them.
    composite = true;
  } else if (get && n == 3 && Is(s[1], paths.leaderboardUrl)) {
    call.Kind = CallKind::TurnLeaderboard;
    values = s[2];
    composite = true;
  } else if (get && n == 4 && Is(s[1], paths.leaderboardUrl) && Is(s[2], paths.MyleaderboardUrl)) {
    call.Kind = CallKind::MyTurnRow;
    values = s[3];
    composite = true;
  } else if (get && n == 4 && Is(s[1], paths.CustomEventURL) &&
             Is(s[2], paths.CustomEventLeaderboardURL)) {
    // The count's fixed name wins over a device id spelled the same.
    call.Kind = Is(s[3], paths.CustomEventAttendCountURL) ? CallKind::EventPlayerCount
                                                          : CallKind::EventAttendance;
    // The count takes no value, so Values stays empty and the decoding below is skipped.
    if (call.Kind == CallKind::EventPlayerCount) return call;
    values = s[3];
  } else if (get && n == 3 && Is(s[1], paths.CustomEventURL) &&
             Is(s[2], paths.CustomEventLeaderboardURL)) {
    call.Kind = CallKind::EventLeaderboard;
    return call;
  } else if (get && n == 4 && Is(s[1], paths.CustomEventURL) &&
             Is(s[2], paths.CustomEventMyLeaderboardURL)) {
    call.Kind = CallKind::MyEventRow;
    values = s[3];
  } else if (post && n == 3 && Is(s[1], paths.CustomEventURL)) {
    call.Kind = CallKind::UploadEventScore;
    values = s[2];
    composite = true;
  } else {
    return call;
  }
  // A single value runs through the same loop as a list of one, so both forms share the decoding
  // and its failure path. The temporary vector lives until the loop ends.
  for (std::string_view part : composite ? Split(values, protocol::kCompositeSeparator)
                                         : std::vector<std::string_view>{values}) {
    std::optional<std::string> decoded = Decoded(part);
    if (!decoded) {
      call.bMalformed = true;
      // Drops the parts decoded before the broken one, so no partial list leaves this function.
      call.Values.clear();
      return call;
    }
    call.Values.push_back(std::move(*decoded));
  }
  return call;
}

// The limit counts bytes, not characters: with 128 allowed, 64 two-byte letters fit and 65 do not.
// The empty check is needed because IsCleanText accepts an empty text.
bool GameCalls::IsDeviceId(std::string_view text) const {
  return !text.empty() && text.size() <= Limits.MaxDeviceIdBytes && IsCleanText(text);
}

CallReply GameCalls::Answer(const Call& call, std::string_view body) {
  if (call.Kind == CallKind::Unknown) return Refused(404, "unknown call");
  // Must come before the switch: a malformed call has no values, so v.at(0) would throw.
  if (call.bMalformed) return Refused(400, "malformed address");
  const std::vector<std::string>& v = call.Values;
  // Asks for the exact number of parts, which lets the handlers index v unchecked: "3|dev|12.5"
  // passes expect(3), while "3|dev" gets a 400.
  auto expect = [&](size_t count) { return v.size() == count; };
  switch (call.Kind) {
    case CallKind::ReadPlayer:
      // RouteCall pushes exactly one value for the kinds that are not composite, which is what
      // at(0) relies on here and below.
      return ReadPlayer(v.at(0));
    case CallKind::CreatePlayer:
      return CreatePlayer(body);
    case CallKind::RequestCode:
      return RequestCode(v.at(0));
    case CallKind::CheckCode:
      // A wrong part count answers with the same text as a wrong code, in line with the refusals
      // inside CheckCode.
      return expect(2) ? CheckCode(v[0], v[1]) : Refused(400, "wrong code");
    case CallKind::UploadTurnScore:
      return expect(3) ? UploadTurnScore(v) : Refused(400, "malformed address");
    case CallKind::TurnLeaderboard:
      return expect(3) ? TurnLeaderboard(v) : Refused(400, "malformed address");
    case CallKind::MyTurnRow:
      return expect(4) ? MyTurnRow(v) : Refused(400, "malformed address");
    case CallKind::EventDescription:
      return EventDescription();
    case CallKind::EventAttendance:
      return EventAttendance(v.at(0));
    case CallKind::EventPlayerCount:
      return EventPlayerCount();
    case CallKind::UploadEventScore:
      return expect(2) ? UploadEventScore(v) : Refused(400, "malformed address");
    case CallKind::EventLeaderboard:
      return EventLeaderboard();
    case CallKind::MyEventRow:
      return MyEventRow(v.at(0));
    case CallKind::Unknown:
      break;
  }
  return Refused(404, "unknown call");
}

// An ill-formed id gets the same 404 as an unknown one, without a store lookup.
CallReply GameCalls::ReadPlayer(const std::string& deviceId) {
  if (!IsDeviceId(deviceId)) return Refused(404, "not registered");
  std::optional<protocol::UserDataModel> record = Store.FindPlayer(deviceId);
  if (!record) return Refused(404, "not registered");
  return Json(protocol::WriteJson(*record));
}

// The first failed check decides the reason given, and nothing is stored until all of them pass.
CallReply GameCalls::CreatePlayer(std::string_view body) {
  std::optional<protocol::UserDataModel> record = protocol::ReadUserData(body);
  if (!record) return Refused(400, "not a player record");
  const size_t nameLength = protocol::Utf16Length(record->Username);
  if (!IsDeviceId(record->DeviceID)) return Refused(400, "device id");
  if (!IsCleanText(record->Username) ||
      nameLength < static_cast<size_t>(protocol::kMinUsernameLength) ||
      nameLength > static_cast<size_t>(protocol::kMaxUsernameLength))
    return Refused(400, "user name");
  if (!protocol::IsDigitsOnly(record->PhoneNumber) ||
      record->PhoneNumber.size() > Limits.MaxPhoneDigits)
    return Refused(400, "phone number");
  if (!protocol::IsProvince(record->State)) return Refused(400, "province");
  // The client's own activation flag and ID are discarded, so a new record is handed over as not
  // activated whatever the body says.
  record->IsActivated = false;
  record->ID.clear();
  if (Store.SavePlayer(*record, Clock.NowMillis()) == RegisterOutcome::AlreadyActivated)
    return Refused(409, "this device is already activated");
  return Valid();
}

CallReply GameCalls::RequestCode(const std::string& deviceId) {
  if (!IsDeviceId(deviceId)) return Refused(404, "not registered");
  const std::string code = NewCode();
  CodeSendRules rules;
  // With the default limits a code lives 600000 ms, the spacing is 119000 ms, and the window
  // allows 3 codes.
  rules.Now = Clock.NowMillis();
  rules.Lifetime = Limits.CodeLifetime;
  rules.MinSpacing = Limits.CodeSpacing;
  rules.Window = Limits.CodeWindow;
  rules.MaxInWindow = Limits.CodesInWindow;
  // The store receives only the sealed form; the plain code goes to the sender. The result also
  // brings the phone number, so no separate player lookup is needed.
  const CodeSendResult sent = Store.RecordCode(deviceId, SealCode(code), rules);
  switch (sent.Outcome) {
    case CodeSendOutcome::Recorded:
      break;
    case CodeSendOutcome::UnknownDevice:
      return Refused(404, "not registered");
    case CodeSendOutcome::AlreadyActivated:
      return Refused(409, "already activated");
    case CodeSendOutcome::TooSoon:
      return Refused(429, "a code was sent moments ago");
    case CodeSendOutcome::TooMany:
      return Refused(429, "too many codes for this number");
  }
  if (!Sms.Send(SmsMessage{deviceId, sent.Phone, code})) return Refused(502, "SMS not sent");
  return Valid();
}

CallReply GameCalls::CheckCode(const std::string& deviceId, const std::string& code) {
  // Every refusal reads the same, whether the device, its phone or its code is unknown.
  const CallReply wrong = Refused(400, "wrong code");
  // Empty codes and those over 16 bytes are turned away before an attempt is taken from the store.
  if (!IsDeviceId(deviceId) || code.empty() || code.size() > 16) return wrong;
  // The attempt is taken before the comparison, so wrong guesses go through the ChecksPerCode
  // limit as well. Comparing first would let them pass uncounted.
  std::optional<CodeAttempt> attempt =
      Store.TakeCodeAttempt(deviceId, Clock.NowMillis(), Limits.ChecksPerCode);
  if (!attempt || !CodeMatches(attempt->Code, code)) return wrong;
  // The store has the last word: if it does not consume the code, even a matching one is refused.
  if (!Store.ConsumeCode(attempt->CodeId, deviceId)) return wrong;
  return Valid();
}

// The values are turn, device id and score, in that order.
CallReply GameCalls::UploadTurnScore(const std::vector<std::string>& v) {
  std::optional<int32_t> turn = Turn(v[0]);
  std::optional<double> score = protocol::ParseScoreText(v[2]);
  if (!turn) return Refused(400, "turn");
  // Reads *turn, so the turn check above has to stay first.
  if (!score || !protocol::IsPlausibleTurnScore(*turn, *score)) return Refused(400, "score");
  if (!IsDeviceId(v[1])) return Refused(404, "not registered");
  std::optional<protocol::UserDataModel> player = Store.FindPlayer(v[1]);
  if (!player) return Refused(404, "not registered");
  if (!player->IsActivated) return Refused(403, "not activated");
  Store.SaveTurnScore(v[1], *turn, Rounded(*score), Clock.NowMillis());
  return Valid();
}

// The values are turn, gender index and province.
CallReply GameCalls::TurnLeaderboard(const std::vector<std::string>& v) {
  std::optional<int32_t> turn = Turn(v[0]);
  std::optional<RankingFilter> filter = Filter(v[1], v[2]);
  if (!turn || !filter) return Refused(400, "filter");
  std::vector<protocol::ScoreBoardModel> rows =
      Store.TurnRanking(*turn, *filter, Limits.LeaderboardSize);
  if (rows.empty()) return NoUser();
  return Json(protocol::WriteJson(rows));
}

// The device id sits between the turn and the filter values, so the filter starts at v[2] and not
// at v[1].
CallReply GameCalls::MyTurnRow(const std::vector<std::string>& v) {
  std::optional<int32_t> turn = Turn(v[0]);
  std::optional<RankingFilter> filter = Filter(v[2], v[3]);
  if (!turn || !filter) return Refused(400, "filter");
  if (!IsDeviceId(v[1])) return Refused(404, "no row");
  std::optional<protocol::ScoreBoardModel> row = Store.TurnRow(*turn, v[1], *filter);
  if (!row) return Refused(404, "no row");
  return Json(protocol::WriteJson(*row));
}

CallReply GameCalls::EventDescription() {
  std::optional<StoredEvent> event = Store.CurrentEvent(Clock.NowMillis());
  if (!event) return Refused(404, "no event");
  return Json(protocol::WriteJson(event->Data));
}

CallReply GameCalls::EventAttendance(const std::string& deviceId) {
  std::optional<StoredEvent> event = Store.CurrentEvent(Clock.NowMillis());
  // The order matters: event->Id is read only once an event is known to exist.
  if (!event || !IsDeviceId(deviceId) || !Store.HasEventScore(event->Id, deviceId)) return NoUser();
  return Valid();
}

CallReply GameCalls::EventPlayerCount() {
  std::optional<StoredEvent> event = Store.CurrentEvent(Clock.NowMillis());
  // Having no event is answered as a count of 0 and not as an error.
  return Text(200, std::to_string(event ? Store.EventPlayerCount(event->Id) : 0));
}

CallReply GameCalls::UploadEventScore(const std::vector<std::string>& v) {
  std::optional<double> score = protocol::ParseScoreText(v[1]);
  if (!score || !protocol::IsPlausibleEventScore(*score)) return Refused(400, "score");
  if (!IsDeviceId(v[0])) return Refused(404, "not registered");
  std::optional<protocol::UserDataModel> player = Store.FindPlayer(v[0]);
  if (!player) return Refused(404, "not registered");
  if (!player->IsActivated) return Refused(403, "not activated");
  // One clock reading serves the event lookup, the time check and the stored time, so they cannot
  // disagree at the edge of an event.
  const Millis now = Clock.NowMillis();
  std::optional<StoredEvent> event = Store.CurrentEvent(now);
  // The start is included and the end is not: with Start 1000 and End 2000, a score at 1999 is
  // taken and one at 2000 gets a 403.
  if (!event || now < event->Start || now >= event->End) return Refused(403, "no event runs");
  Store.SaveEventScore(event->Id, v[0], Rounded(*score), now);
  return Valid();
}

CallReply GameCalls::EventLeaderboard() {
  std::optional<StoredEvent> event = Store.CurrentEvent(Clock.NowMillis());
  if (!event) return NoUser();
  std::vector<protocol::ScoreBoardModel> rows =
      Store.EventRanking(event->Id, Limits.LeaderboardSize);
  if (rows.empty()) return NoUser();
  return Json(protocol::WriteJson(rows));
}

// A missing event or row is a 404 here, whereas EventLeaderboard answers a missing event or an
// empty ranking with the 200 text.
CallReply GameCalls::MyEventRow(const std::string& deviceId) {
  std::optional<StoredEvent> event = Store.CurrentEvent(Clock.NowMillis());
  if (!event || !IsDeviceId(deviceId)) return Refused(404, "no row");
  std::optional<protocol::ScoreBoardModel> row = Store.EventRow(event->Id, deviceId);
  if (!row) return Refused(404, "no row");
  return Json(protocol::WriteJson(*row));
}

}  // namespace server
