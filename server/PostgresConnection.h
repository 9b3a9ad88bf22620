#pragma once

// A connection to PostgreSQL through libpq. Each statement is prepared on the connection the
// first time it runs and executed by name after that; "?" placeholders become $1, $2, ….

#include <map>
#include <string>

#include "server/SqlConnection.h"

struct pg_conn;

namespace server {

class PostgresConnection final : public SqlConnection {
 public:
  // Connects with a libpq connection string; throws StoreError when it cannot.
  explicit PostgresConnection(const std::string& connection);
  ~PostgresConnection() override;
  SqlDialect Dialect() const override { return SqlDialect::Postgres; }
  SqlResult Run(std::string_view sql, const std::vector<SqlValue>& params = {}) override;
  void RunScript(std::string_view sql) override;
  void BeginWrite() override { Run("BEGIN"); }

 private:
  pg_conn* Db = nullptr;
  std::map<std::string, std::string, std::less<>> Statements;  // text → prepared name
};

// "?" placeholders as PostgreSQL's numbered ones (no statement of ours holds a "?" in a
// literal).
std::string NumberPlaceholders(std::string_view sql);

}  // namespace server
