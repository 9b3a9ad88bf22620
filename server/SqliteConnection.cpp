/*
 * Runs SQL on one SQLite handle and returns the rows as text. Run takes its statement from a cache
 * keyed by the SQL text, binds the parameters, steps to the end and resets the statement for its
 * next use. The handle is opened without SQLite's own mutex, so two threads must not use one
 * connection at the same time. Failures become StoreError carrying SQLite's message.
 */
#include "server/SqliteConnection.h"

#include <sqlite3.h>

#include <mutex>

namespace server {

namespace {

// Before SQLite's first use: no global count of its memory, whose mutex every allocation of
// every connection would otherwise take.
void ConfigureLibraryOnce() {
  static std::once_flag once;
  std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

}  // namespace

SqliteConnection::SqliteConnection(const std::filesystem::path& file) {
  ConfigureLibraryOnce();
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(file.c_str(), &Db, flags, nullptr) != SQLITE_OK) {
    // A failed open usually still yields a handle, which holds the message and must be closed; the
    // text is copied first because it belongs to the handle.
    const std::string message = Db != nullptr ? sqlite3_errmsg(Db) : "out of memory";
    sqlite3_close(Db);
    Db = nullptr;
    throw StoreError("cannot open " + file.string() + ": " + message);
  }
  sqlite3_busy_timeout(Db, 5000);
  // WAL lets readers run beside the one writer; NORMAL sync is durable at every checkpoint and
  // loses at most the last transactions on a power cut, never the file. The file is mapped, so
  // reading a page is no system call.
  RunScript(
      "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;"
      "PRAGMA temp_store=MEMORY; PRAGMA mmap_size=268435456; PRAGMA cache_size=-8000;");
}

SqliteConnection::~SqliteConnection() {
  // Statements are finalized first: sqlite3_close refuses to close a handle that still has some.
  Statements.clear();
  sqlite3_close(Db);
}

void SqliteConnection::StatementDeleter::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

void SqliteConnection::Fail(std::string_view what) const {
  throw StoreError(std::string(what) + ": " + sqlite3_errmsg(Db));
}

sqlite3_stmt* SqliteConnection::Prepared(std::string_view sql) {
  // The map owns each statement, so callers must not finalize what they get. Nothing is evicted,
  // which suits a small, fixed set of SQL texts.
  if (auto found = Statements.find(sql); found != Statements.end()) return found->second.get();
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(Db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                         &statement, nullptr) != SQLITE_OK)
    Fail("prepare");
  Statements.emplace(std::string(sql), std::unique_ptr<sqlite3_stmt, StatementDeleter>(statement));
  return statement;
}

SqlResult SqliteConnection::Run(std::string_view sql, const std::vector<SqlValue>& params) {
  sqlite3_stmt* statement = Prepared(sql);
  sqlite3_reset(statement);
  // A reset keeps the old bindings, so they are cleared separately; a parameter left out then
  // reads as NULL, not as the last call's value.
  sqlite3_clear_bindings(statement);
  for (size_t i = 0; i < params.size(); ++i) {
    // SQLite numbers parameters from 1, so params[0] goes to 1.
    const int at = static_cast<int>(i) + 1;
    int rc = SQLITE_OK;
    if (const auto* number = std::get_if<int64_t>(&params[i])) {
      rc = sqlite3_bind_int64(statement, at, *number);
    } else if (const auto* real = std::get_if<double>(&params[i])) {
      rc = sqlite3_bind_double(statement, at, *real);
    } else if (const auto* text = std::get_if<std::string>(&params[i])) {
      rc = sqlite3_bind_text(statement, at, text->data(), static_cast<int>(text->size()),
                             SQLITE_TRANSIENT);
    } else {
      rc = sqlite3_bind_null(statement, at);
    }
    if (rc != SQLITE_OK) Fail("bind");
  }
  SqlResult result;
  const int columns = sqlite3_column_count(statement);
  for (;;) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) {
      // Copied before the reset, as a later SQLite call may overwrite the message.
      const std::string message = sqlite3_errmsg(Db);
      sqlite3_reset(statement);
      throw StoreError("step: " + message);
    }
    SqlRow row;
    row.reserve(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
      if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
        row.emplace_back(std::nullopt);
        continue;
      }
      // The text is fetched before its length: fetching may convert a number to text, and the byte
      // count must describe the converted form.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
      row.emplace_back(std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, c))));
    }
    result.Rows.push_back(std::move(row));
  }
  result.Changed = sqlite3_changes64(Db);
  sqlite3_reset(statement);
  return result;
}

void SqliteConnection::RunScript(std::string_view sql) {
  // sqlite3_exec needs a terminated string, which a string_view does not promise.
  const std::string text(sql);
  char* error = nullptr;
  if (sqlite3_exec(Db, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error != nullptr ? error : "unknown";
    sqlite3_free(error);
    throw StoreError("script: " + message);
  }
}

}  // namespace server
