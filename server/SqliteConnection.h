#pragma once

// A connection to the SQLite store: WAL journal (readers never wait for the writer), a busy
// timeout instead of failing at once when another connection writes, and each statement
// prepared once per connection and kept.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "server/SqlConnection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace server {

class SqliteConnection final : public SqlConnection {
 public:
  // Opens (creating) the file; throws StoreError when it cannot.
  explicit SqliteConnection(const std::filesystem::path& file);
  ~SqliteConnection() override;
  SqlDialect Dialect() const override { return SqlDialect::Sqlite; }
  SqlResult Run(std::string_view sql, const std::vector<SqlValue>& params = {}) override;
  void RunScript(std::string_view sql) override;
  void BeginWrite() override { Run("BEGIN IMMEDIATE"); }

 private:
  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
  };
  sqlite3_stmt* Prepared(std::string_view sql);
  [[noreturn]] void Fail(std::string_view what) const;

  sqlite3* Db = nullptr;
  std::map<std::string, std::unique_ptr<sqlite3_stmt, StatementDeleter>, std::less<>> Statements;
};

}  // namespace server
