#pragma once

// The repository on an SQL store, SQLite or PostgreSQL: the same statements on both (the
// dialects differ only in the schema's spelling and one lock), each borrowing a connection of
// the pool for its call.

#include <memory>
#include <mutex>

#include "server/ConnectionPool.h"
#include "server/Repository.h"

namespace server {

class SqlRepository final : public Repository {
 public:
  // Opens one connection at once and migrates the schema with it; throws StoreError.
  SqlRepository(ConnectionPool::Opener open, size_t poolSize);
  std::string_view Kind() const override;

  std::optional<protocol::UserDataModel> FindPlayer(std::string_view deviceId) override;
  RegisterOutcome SavePlayer(const protocol::UserDataModel& record, Millis now) override;
  CodeSendResult RecordCode(std::string_view deviceId, const StoredCode& code,
                            const CodeSendRules& rules) override;
  std::optional<CodeAttempt> TakeCodeAttempt(std::string_view deviceId, Millis now,
                                             int32_t maxAttempts) override;
  bool ConsumeCode(int64_t codeId, std::string_view deviceId) override;
  void SaveTurnScore(std::string_view deviceId, int32_t turn, double score, Millis now) override;
  std::vector<protocol::ScoreBoardModel> TurnRanking(int32_t turn, const RankingFilter& filter,
                                                     int32_t limit) override;
  std::optional<protocol::ScoreBoardModel> TurnRow(int32_t turn, std::string_view deviceId,
                                                   const RankingFilter& filter) override;
  int64_t SaveEvent(const StoredEvent& event, Millis now) override;
  std::vector<StoredEvent> Events() override;
  std::optional<StoredEvent> CurrentEvent(Millis now) override;
  void SaveEventScore(int64_t eventId, std::string_view deviceId, double score,
                      Millis now) override;
  bool HasEventScore(int64_t eventId, std::string_view deviceId) override;
  int64_t EventPlayerCount(int64_t eventId) override;
  std::vector<protocol::ScoreBoardModel> EventRanking(int64_t eventId, int32_t limit) override;
  std::optional<protocol::ScoreBoardModel> EventRow(int64_t eventId,
                                                    std::string_view deviceId) override;

  int SchemaVersion() const { return Version; }

 private:
  // Runs `work` on a borrowed connection; a connection that failed is not lent again.
  template <typename Work>
  auto With(Work&& work);
  // The same for a call that writes. SQLite takes one writer at a time; its threads queue here
  // rather than in SQLite's busy wait, which sleeps in growing steps and stretches the slowest
  // answers.
  template <typename Work>
  auto WithWrite(Work&& work);

  ConnectionPool Pool;
  std::mutex SqliteWriter;
  SqlDialect Dialect = SqlDialect::Sqlite;
  int Version = 0;
};

// The two stores. The SQLite file's pool holds one connection per request thread.
std::unique_ptr<SqlRepository> OpenSqliteRepository(const std::string& file, size_t poolSize);
std::unique_ptr<SqlRepository> OpenPostgresRepository(const std::string& connection,
                                                      size_t poolSize);

}  // namespace server
