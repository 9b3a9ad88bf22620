#pragma once

// The thirteen calls the game makes, as the server answers them: the address is read into a
// call and its values, the values are checked against the limits the game holds to, and the
// repository does the rest. Knows nothing of HTTP beyond status numbers.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "online/protocol/ServerProtocol.h"
#include "server/Repository.h"
#include "server/ServerClock.h"
#include "server/SmsSender.h"

namespace server {

enum class CallKind {
  Unknown,
  ReadPlayer,        // 1
  CreatePlayer,      // 2
  RequestCode,       // 3
  CheckCode,         // 4
  UploadTurnScore,   // 5
  TurnLeaderboard,   // 6
  MyTurnRow,         // 7
  EventDescription,  // 8
  EventAttendance,   // 9
  EventPlayerCount,  // 10
  UploadEventScore,  // 11
  EventLeaderboard,  // 12
  MyEventRow,        // 13
};

// The name a call goes by in the access log.
const char* CallName(CallKind kind);

struct Call {
  CallKind Kind = CallKind::Unknown;
  // The values of the address, decoded: the composite segment's parts or the device id.
  std::vector<std::string> Values;
  bool bMalformed = false;  // a broken escape: the call is known, its values are not
};

// Reads a raw request target (path and query as sent, still percent-encoded). The composite
// segment is split on its literal "|" before any part is decoded, so an encoded "%7C" inside a
// value stays part of it.
Call RouteCall(std::string_view method, std::string_view target, std::string_view basePath,
               const protocol::ServerPaths& paths);

struct CallReply {
  int32_t Status = 200;
  std::string Body;
  std::string ContentType = "text/plain; charset=utf-8";
};

struct CallLimits {
  int32_t LeaderboardSize = 100;
  Millis CodeLifetime = 10 * 60 * 1000;
  Millis CodeSpacing = 119 * 1000;
  Millis CodeWindow = 10 * 60 * 1000;
  int32_t CodesInWindow = 3;
  int32_t ChecksPerCode = 5;
  size_t MaxDeviceIdBytes = 128;
  size_t MaxPhoneDigits = 20;
};

class GameCalls {
 public:
  GameCalls(Repository& store, SmsSender& sms, const ServerClock& clock, CallLimits limits = {})
      : Store(store), Sms(sms), Clock(clock), Limits(limits) {}

  // Answers one call; a StoreError is left to the caller (500).
  CallReply Answer(const Call& call, std::string_view body);

 private:
  CallReply ReadPlayer(const std::string& deviceId);
  CallReply CreatePlayer(std::string_view body);
  CallReply RequestCode(const std::string& deviceId);
  CallReply CheckCode(const std::string& deviceId, const std::string& code);
  CallReply UploadTurnScore(const std::vector<std::string>& values);
  CallReply TurnLeaderboard(const std::vector<std::string>& values);
  CallReply MyTurnRow(const std::vector<std::string>& values);
  CallReply EventDescription();
  CallReply EventAttendance(const std::string& deviceId);
  CallReply EventPlayerCount();
  CallReply UploadEventScore(const std::vector<std::string>& values);
  CallReply EventLeaderboard();
  CallReply MyEventRow(const std::string& deviceId);

  bool IsDeviceId(std::string_view text) const;

  Repository& Store;
  SmsSender& Sms;
  const ServerClock& Clock;
  CallLimits Limits;
};

}  // namespace server
