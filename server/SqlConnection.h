#pragma once

// One connection to the store, whichever database it is. Every statement is parameterised: the
// text of a statement is a constant of this program, and values travel only as parameters
// ("?" in the text; the PostgreSQL connection numbers them itself).

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace server {

enum class SqlDialect { Sqlite, Postgres };

using SqlValue = std::variant<std::nullptr_t, int64_t, double, std::string>;
// A row's columns as text; none for NULL.
using SqlRow = std::vector<std::optional<std::string>>;

struct SqlResult {
  std::vector<SqlRow> Rows;
  int64_t Changed = 0;  // rows inserted, updated or deleted
};

// A failure of the store itself (not of the request): the call answers 500.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  virtual SqlDialect Dialect() const = 0;
  // Runs one statement; throws StoreError on failure.
  virtual SqlResult Run(std::string_view sql, const std::vector<SqlValue>& params = {}) = 0;
  // Several statements without parameters (schema migrations only).
  virtual void RunScript(std::string_view sql) = 0;
  // A transaction that writes: SQLite takes the write lock at once, so two of them never
  // deadlock upgrading a read lock.
  virtual void BeginWrite() = 0;
  void Commit() { Run("COMMIT"); }
  void Rollback() { Run("ROLLBACK"); }
};

// Commits when told, rolls back when left otherwise (a thrown error included).
class SqlTransaction {
 public:
  explicit SqlTransaction(SqlConnection& connection) : Connection(connection) {
    Connection.BeginWrite();
  }
  SqlTransaction(const SqlTransaction&) = delete;
  SqlTransaction& operator=(const SqlTransaction&) = delete;
  ~SqlTransaction() {
    if (!bDone) {
      try {
        Connection.Rollback();
      } catch (const StoreError&) {
        // The connection is broken; the pool replaces it.
      }
    }
  }
  void Commit() {
    Connection.Commit();
    bDone = true;
  }

 private:
  SqlConnection& Connection;
  bool bDone = false;
};

}  // namespace server
