#pragma once

// Everything the server keeps, behind one interface. Nothing that matters between two requests
// lives in the server's memory: codes, their attempts, send times and the events are all in the
// store, so several servers can share one PostgreSQL behind a load balancer. Every operation
// that checks and then writes does both in one transaction.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "online/protocol/ServerProtocol.h"
#include "server/ServerClock.h"

namespace server {

enum class RegisterOutcome { Stored, AlreadyActivated };

// A code as stored: never the code itself, only its salt and digest (VerificationCode.h).
struct StoredCode {
  std::string Salt;
  std::string Digest;
};

struct CodeSendRules {
  Millis Now = 0;
  Millis Lifetime = 0;    // a code expires this long after it was made
  Millis MinSpacing = 0;  // between two codes for one phone
  Millis Window = 0;      // at most MaxInWindow codes for one phone within this long
  int32_t MaxInWindow = 0;
};

enum class CodeSendOutcome { Recorded, UnknownDevice, AlreadyActivated, TooSoon, TooMany };

struct CodeSendResult {
  CodeSendOutcome Outcome = CodeSendOutcome::UnknownDevice;
  std::string Phone;  // the player's phone, to send the code to (Recorded only)
};

// A code that may still be checked, with its attempt already counted.
struct CodeAttempt {
  int64_t CodeId = 0;
  StoredCode Code;
};

// A ranking's narrowing: gender filter index (protocol::kGenderFilter…) and a province, empty
// for all.
struct RankingFilter {
  int32_t GenderFilter = protocol::kGenderFilterAll;
  std::string State;
};

struct StoredEvent {
  int64_t Id = 0;
  protocol::EventData Data;
  Millis Start = 0;
  Millis End = 0;
};

class Repository {
 public:
  virtual ~Repository() = default;
  // "sqlite" or "postgres", for the health answer.
  virtual std::string_view Kind() const = 0;

  virtual std::optional<protocol::UserDataModel> FindPlayer(std::string_view deviceId) = 0;
  // Stores the record as not activated, replacing an earlier unverified one of the device (its
  // codes die with it); an activated device keeps its record.
  virtual RegisterOutcome SavePlayer(const protocol::UserDataModel& record, Millis now) = 0;

  // Records a new code for the device's phone when the phone's limits allow it; the device's
  // earlier codes die.
  virtual CodeSendResult RecordCode(std::string_view deviceId, const StoredCode& code,
                                    const CodeSendRules& rules) = 0;
  // Counts one check of the device's live code, when it has one that is unexpired and has
  // checks left.
  virtual std::optional<CodeAttempt> TakeCodeAttempt(std::string_view deviceId, Millis now,
                                                     int32_t maxAttempts) = 0;
  // Uses the code up and activates its device; false when it was used meanwhile.
  virtual bool ConsumeCode(int64_t codeId, std::string_view deviceId) = 0;

  // Keeps the higher of the stored and the given score.
  virtual void SaveTurnScore(std::string_view deviceId, int32_t turn, double score, Millis now) = 0;
  // Highest first; a tie goes to the earlier upload.
  virtual std::vector<protocol::ScoreBoardModel> TurnRanking(int32_t turn,
                                                             const RankingFilter& filter,
                                                             int32_t limit) = 0;
  // The device's row with its place in the filtered ranking; none without a score there.
  virtual std::optional<protocol::ScoreBoardModel> TurnRow(int32_t turn, std::string_view deviceId,
                                                           const RankingFilter& filter) = 0;

  // Adds an event, or replaces the one with the same save name; returns its id.
  virtual int64_t SaveEvent(const StoredEvent& event, Millis now) = 0;
  virtual std::vector<StoredEvent> Events() = 0;
  // The event running at `now`; else the next to start; else the last that ended.
  virtual std::optional<StoredEvent> CurrentEvent(Millis now) = 0;
  virtual void SaveEventScore(int64_t eventId, std::string_view deviceId, double score,
                              Millis now) = 0;
  virtual bool HasEventScore(int64_t eventId, std::string_view deviceId) = 0;
  virtual int64_t EventPlayerCount(int64_t eventId) = 0;
  virtual std::vector<protocol::ScoreBoardModel> EventRanking(int64_t eventId, int32_t limit) = 0;
  virtual std::optional<protocol::ScoreBoardModel> EventRow(int64_t eventId,
                                                            std::string_view deviceId) = 0;
};

}  // namespace server
