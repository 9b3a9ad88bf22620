#include "engine/PreferenceStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <system_error>
#include <utility>

#include "engine/Format.h"

namespace engine {

const char* PreferenceStore::TypeName(ValueType type) {
  switch (type) {
    case ValueType::Int:
      return "int";
    case ValueType::Float:
      return "float";
    case ValueType::Text:
      return "text";
  }
  return "unknown";
}

namespace {

namespace fs = std::filesystem;
using Value = PreferenceStore::Value;
using ValueType = PreferenceStore::ValueType;
// Ordered so AllEntries needs no sort; std::less<> lets string_view keys look up without a copy.
using EntryMap = std::map<std::string, Value, std::less<>>;

// Both stores answer every read from an in-memory map. The SQLite store writes through to the
// database first and touches the map only once the write has committed, so the map never holds
// a value that is not on disk.
class CachedPreferenceStore : public PreferenceStore {
 public:
  void SetInt(std::string_view key, int32_t value) override {
    Store(key, Value(std::in_place_index<0>, value));
  }
  void SetFloat(std::string_view key, float value) override {
    Store(key, Value(std::in_place_index<1>, value));
  }
  void SetString(std::string_view key, std::string_view value) override {
    Store(key, Value(std::in_place_index<2>, value));
  }
  int32_t GetInt(std::string_view key, int32_t defaultValue) const override {
    return Read(key, defaultValue);
  }
  float GetFloat(std::string_view key, float defaultValue) const override {
    return Read(key, defaultValue);
  }
  std::string GetString(std::string_view key, std::string_view defaultValue) const override {
    const auto it = Entries.find(key);
    if (it != Entries.end()) {
      if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
    }
    return std::string(defaultValue);
  }
  bool HasKey(std::string_view key) const override { return Entries.contains(key); }
  void DeleteKey(std::string_view key) override {
    const auto it = Entries.find(key);
    if (it == Entries.end()) return;
    Erase(key);
    Entries.erase(it);
  }
  std::vector<Entry> AllEntries() const override {
    std::vector<Entry> out;
    out.reserve(Entries.size());
    for (const auto& [key, value] : Entries) out.push_back(Entry{key, value});
    return out;
  }

 protected:
  explicit CachedPreferenceStore(EntryMap entries) : Entries(std::move(entries)) {}
  // Make the write durable; throw to leave the map as it was.
  virtual void Persist(std::string_view key, const Value& value) = 0;
  virtual void Erase(std::string_view key) = 0;

 private:
  template <class T>
  T Read(std::string_view key, T defaultValue) const {
    const auto it = Entries.find(key);
    if (it == Entries.end()) return defaultValue;
    const T* stored = std::get_if<T>(&it->second);
    return stored ? *stored : defaultValue;
  }

  void Store(std::string_view key, Value value) {
    Persist(key, value);
    const auto it = Entries.find(key);
    if (it == Entries.end()) {
      Entries.emplace_hint(it, std::string(key), std::move(value));
    } else {
      it->second = std::move(value);
    }
  }

  EntryMap Entries;
};

class MemoryPreferenceStore final : public CachedPreferenceStore {
 public:
  MemoryPreferenceStore() : CachedPreferenceStore(EntryMap{}) {}

 private:
  void Persist(std::string_view, const Value&) override {}
  void Erase(std::string_view) override {}
};

// ---- SQLite --------------------------------------------------------------------------------

// Bumped whenever the table changes shape; a save from a later build is refused rather than
// misread.
constexpr int kSchemaVersion = 1;

// STRICT keeps `value` exactly as bound: in an ordinary table a column declared ANY gets numeric
// affinity and text such as "42" would come back as an integer.
constexpr const char* kCreateTableSql =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type INTEGER NOT NULL, "
    "value ANY"
    ") STRICT, WITHOUT ROWID";

constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kSelectAllSql = "SELECT key, type, value FROM prefs";

constexpr int kBusyTimeoutMs = 5000;

struct CloseDatabase {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DatabasePtr = std::unique_ptr<sqlite3, CloseDatabase>;
using StatementPtr = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

std::string SaveName(const fs::path& file) {
  return "save " + EchoInput(file.string(), kEchoedPathCharacters);
}

[[noreturn]] void ThrowUnreadable(const fs::path& file, std::string_view reason) {
  throw SaveStoreError(SaveName(file) + " is not a readable save: " + std::string(reason));
}

[[noreturn]] void ThrowCannotOpen(const fs::path& file, std::string_view reason) {
  throw SaveStoreError(SaveName(file) + " cannot be opened: " + std::string(reason));
}

// Why SQLite failed, in words that point at the cause: a lock held by another program, or what
// the operating system said when it refused a file (SQLite's own "unable to open database
// file" says neither).
std::string Cause(sqlite3* db, int rc, const fs::path& file) {
  const int primary = rc & 0xFF;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
    return "another program holds it locked (is the game already running on this save?)";
  std::string message =
      db != nullptr && sqlite3_errcode(db) == rc ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_PERM ||
      primary == SQLITE_IOERR || primary == SQLITE_AUTH) {
    // SQLite's last OS error may be from a probe of a file that need not exist; ask plainly.
    // The log and its index are made beside the file, so a folder the game may not write
    // stops even a save that is itself writable.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
      return "the folder " + EchoInput(folder.string(), kEchoedPathCharacters) +
             " cannot be written (" + std::strerror(errno) + ")";
    std::error_code error;
    if (fs::exists(file, error) && ::access(file.c_str(), R_OK | W_OK) != 0)
      return "the file cannot be read and written (" + std::string(std::strerror(errno)) + ")";
  }
  const int os = db != nullptr ? sqlite3_system_errno(db) : 0;
  if (os != 0) message += " (" + std::string(std::strerror(os)) + ")";
  return message;
}

// A damaged file is "not a readable save"; anything else (a lock, a refusal of the OS) is
// reported as what it is.
[[noreturn]] void ThrowFailure(sqlite3* db, int rc, const fs::path& file) {
  const int primary = rc & 0xFF;
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT)
    ThrowUnreadable(file, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  ThrowCannotOpen(file, Cause(db, rc, file));
}

// The store's files beside the main one.
fs::path WithSuffix(const fs::path& file, const char* suffix) {
  return fs::path(file.string() + suffix);
}

// "file:" URI of a path, so SQLite takes its query parameters; the characters a URI gives
// meaning to are escaped.
std::string FileUri(const fs::path& file) {
  std::error_code error;
  fs::path absolute = fs::absolute(file, error);
  if (error) absolute = file;
  std::string uri = "file://";
  for (char c : absolute.string()) {
    if (c == '%' || c == '?' || c == '#') {
      constexpr const char* kDigits = "0123456789ABCDEF";
      uri += '%';
      uri += kDigits[(static_cast<unsigned char>(c) >> 4) & 0xF];
      uri += kDigits[static_cast<unsigned char>(c) & 0xF];
    } else {
      uri += c;
    }
  }
  return uri;
}

void RemoveQuietly(const fs::path& file) {
  std::error_code ignored;
  fs::remove(file, ignored);
}

// Resets a statement on every path out of a query, so a throw never leaves it mid-step
// holding a read lock.
class StepGuard {
 public:
  explicit StepGuard(sqlite3_stmt* statement) : Statement(statement) {}
  ~StepGuard() {
    sqlite3_reset(Statement);
    sqlite3_clear_bindings(Statement);
  }
  StepGuard(const StepGuard&) = delete;
  StepGuard& operator=(const StepGuard&) = delete;

 private:
  sqlite3_stmt* Statement;
};

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (text == nullptr) return {};
  return {text, static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

// A zero-length string_view may carry a null pointer, which SQLite would bind as NULL.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  const char* data = text.empty() ? "" : text.data();
  return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string QuoteKey(std::string_view key) {
  return "\"" + EchoInput(key) + "\"";
}

class SqlitePreferenceStore final : public CachedPreferenceStore {
 public:
  static std::unique_ptr<PreferenceStore> Open(const fs::path& file, StoreAccess access) {
    const bool readOnly = access == StoreAccess::ReadOnly;
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (error && status.type() != fs::file_type::not_found) ThrowCannotOpen(file, error.message());
    const bool existed = fs::exists(status);
    if (existed && !fs::is_regular_file(status)) ThrowCannotOpen(file, "not a regular file");
    // The log holds every change since the last checkpoint. SQLite throws it away when the main
    // file is missing or empty, so either case is damage to refuse, never a new save.
    const fs::path log = WithSuffix(file, "-wal");
    const bool hasLog = fs::exists(log, error);
    if (!existed) {
      if (hasLog)
        ThrowUnreadable(file, "the file is missing but its write-ahead log " +
                                  EchoInput(log.string(), kEchoedPathCharacters) +
                                  " is there, holding changes that would be lost");
      if (readOnly) ThrowCannotOpen(file, "there is no save");
      CreateNew(file);
    } else if (fs::file_size(file, error) == 0 && !error) {
      ThrowUnreadable(file, hasLog ? "the file is empty (0 bytes) and its write-ahead log "
                                     "cannot be read without it"
                                   : "the file is empty (0 bytes)");
    }

    DatabasePtr db =
        OpenConnection(file, readOnly ? Connection::ReadOnly : Connection::Existing, hasLog);
    // Everything that reads the file comes before anything that could write to it, so a save
    // that fails these checks is left byte for byte as it was found.
    CheckIntegrity(db.get(), file);
    // Every save has its table from the moment it is put in place (CreateNew), so a database
    // without one was emptied or is another program's.
    if (!CheckSchema(db.get(), file))
      ThrowUnreadable(file, "it is a database without a preference table");

    if (!readOnly) {
      const std::string mode = QueryText(db.get(), file, "PRAGMA journal_mode=WAL");
      if (mode != "wal")
        ThrowCannotOpen(file, "write-ahead logging unavailable (mode " + mode + ")");
      // In WAL mode NORMAL only skips the sync on commit: a committed write is in the OS cache
      // and survives the process being killed, though not a power cut.
      Execute(db.get(), file, "PRAGMA synchronous=NORMAL");
    }

    EntryMap entries = LoadEntries(db.get(), file);
    StatementPtr upsert = Prepare(db.get(), file, kUpsertSql);
    StatementPtr erase = Prepare(db.get(), file, kDeleteSql);
    return std::make_unique<SqlitePreferenceStore>(file, std::move(db), std::move(upsert),
                                                   std::move(erase), std::move(entries));
  }

  // Use Open; this only takes ownership of what Open has checked and prepared.
  SqlitePreferenceStore(fs::path file, DatabasePtr db, StatementPtr upsert, StatementPtr erase,
                        EntryMap entries)
      : CachedPreferenceStore(std::move(entries)),
        File(std::move(file)),
        Db(std::move(db)),
        Upsert(std::move(upsert)),
        Delete(std::move(erase)) {}

 private:
  void Persist(std::string_view key, const Value& value) override {
    sqlite3_stmt* statement = Upsert.get();
    StepGuard guard(statement);
    int rc = BindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(statement, 2, static_cast<int>(value.index()));
    if (rc == SQLITE_OK) {
      if (const auto* number = std::get_if<int32_t>(&value)) {
        rc = sqlite3_bind_int(statement, 3, *number);
      } else if (const auto* real = std::get_if<float>(&value)) {
        // SQLite has no NaN; it turns one into NULL, so say so plainly and read NULL back as NaN.
        rc = std::isnan(*real) ? sqlite3_bind_null(statement, 3)
                               : sqlite3_bind_double(statement, 3, static_cast<double>(*real));
      } else {
        rc = BindText(statement, 3, std::get<std::string>(value));
      }
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) ThrowWriteFailure("store", key, rc);
  }

  void Erase(std::string_view key) override {
    sqlite3_stmt* statement = Delete.get();
    StepGuard guard(statement);
    int rc = BindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) ThrowWriteFailure("delete", key, rc);
  }

  [[noreturn]] void ThrowWriteFailure(std::string_view action, std::string_view key, int rc) {
    // errmsg can lag behind a failed bind; Cause falls back to the code's own text.
    throw SaveStoreError(SaveName(File) + ": cannot " + std::string(action) + " key " +
                         QuoteKey(key) + ": " + Cause(Db.get(), rc, File));
  }

  enum class Connection { Create, Existing, ReadOnly };

  // `reportAs` is the save the messages name, when `file` is its draft.
  static DatabasePtr OpenConnection(const fs::path& file, Connection kind, bool hasLog = false,
                                    const fs::path& reportAs = {}) {
    const fs::path& named = reportAs.empty() ? file : reportAs;
    sqlite3* raw = nullptr;
    // NOMUTEX: the store is not shared between threads without the caller's own lock, and the
    // cache beside it would need that lock anyway. An existing save is opened without CREATE,
    // so one that disappears meanwhile is not silently made anew.
    int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    std::string name = file.string();
    switch (kind) {
      case Connection::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
      case Connection::Existing:
        flags |= SQLITE_OPEN_READWRITE;
        break;
      case Connection::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        // Without a log there is nothing beyond the main file to read, and a reader that opened
        // the log would leave a log and its index beside the save.
        if (!hasLog) {
          flags |= SQLITE_OPEN_URI;
          name = FileUri(file) + "?immutable=1";
        }
        break;
    }
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    DatabasePtr db(raw);
    if (rc != SQLITE_OK) ThrowCannotOpen(named, Cause(db.get(), rc, file));
    // A file the OS will not let us write is opened read-only without complaint; a save we
    // cannot write to is no use, so refuse it now rather than on the first Set.
    if (kind != Connection::ReadOnly && sqlite3_db_readonly(db.get(), "main") == 1)
      ThrowCannotOpen(named, "the file is read-only");
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    return db;
  }

  // A new save is made under a name of its own and put in place whole, table and all. So the
  // save's own name never holds a file without the table: a kill at any instant of the making
  // leaves no save (the next start makes one again), and an empty database at that name is
  // damage to refuse rather than a new save to fill.
  static void CreateNew(const fs::path& file) {
    std::error_code error;
    if (file.has_parent_path()) {
      fs::create_directories(file.parent_path(), error);
      if (error) ThrowCannotOpen(file, "cannot create its folder: " + error.message());
    }
    const fs::path draft = WithSuffix(file, (".new-" + std::to_string(::getpid())).c_str());
    auto removeDraft = [&] {
      for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        RemoveQuietly(WithSuffix(draft, suffix));
    };
    removeDraft();
    try {
      DatabasePtr db = OpenConnection(draft, Connection::Create, false, file);
      // Small pages: an entry fits in a few dozen bytes, and each commit appends whole pages to
      // the WAL, so 1 KiB pages cut the bytes written per Set and make the periodic checkpoint
      // (whose fsync is the one slow write) about a quarter as long.
      Execute(db.get(), file, "PRAGMA page_size=1024");
      const std::string mode = QueryText(db.get(), file, "PRAGMA journal_mode=WAL");
      if (mode != "wal")
        ThrowCannotOpen(file, "write-ahead logging unavailable (mode " + mode + ")");
      CreateTable(db.get(), file);
      // Closing the only connection folds the log into the file and removes it.
    } catch (...) {
      removeDraft();
      throw;
    }
    // link() fails rather than replace a save another process put in place meanwhile; where the
    // file system has no links, a rename does the same but for that race.
    if (::link(draft.c_str(), file.c_str()) != 0) {
      const int reason = errno;
      if (reason == EPERM || reason == ENOTSUP || reason == EOPNOTSUPP) {
        if (!fs::exists(file, error)) fs::rename(draft, file, error);
      } else if (reason != EEXIST) {
        removeDraft();
        ThrowCannotOpen(file,
                        std::string("cannot put the new save in place: ") + std::strerror(reason));
      }
    }
    removeDraft();
  }

  static StatementPtr Prepare(sqlite3* db, const fs::path& file, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    StatementPtr statement(raw);
    if (rc != SQLITE_OK) ThrowFailure(db, rc, file);
    return statement;
  }

  static void Execute(sqlite3* db, const fs::path& file, const char* sql) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) ThrowCannotOpen(file, Cause(db, rc, file));
  }

  // First column of the first row.
  static std::string QueryText(sqlite3* db, const fs::path& file, const char* sql) {
    StatementPtr statement = Prepare(db, file, sql);
    const int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW) return std::string(ColumnText(statement.get(), 0));
    if (rc == SQLITE_DONE) return {};
    ThrowFailure(db, rc, file);
  }

  static int64_t QueryInt(sqlite3* db, const fs::path& file, const char* sql) {
    StatementPtr statement = Prepare(db, file, sql);
    const int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW) return sqlite3_column_int64(statement.get(), 0);
    if (rc == SQLITE_DONE) return 0;
    ThrowFailure(db, rc, file);
  }

  static void CheckIntegrity(sqlite3* db, const fs::path& file) {
    // quick_check reads every page but skips the index-to-table cross checks that make a full
    // integrity_check slow; a preference file is a handful of pages either way.
    std::string verdict = QueryText(db, file, "PRAGMA quick_check(1)");
    if (verdict != "ok") {
      // The report starts with a banner line naming the schema; keep one line, the finding.
      constexpr std::string_view kBanner = "*** in database main ***\n";
      if (verdict.starts_with(kBanner)) verdict.erase(0, kBanner.size());
      std::replace(verdict.begin(), verdict.end(), '\n', ' ');
      ThrowUnreadable(file, "damaged (" + verdict + ")");
    }
    const int64_t version = QueryInt(db, file, "PRAGMA user_version");
    if (version > kSchemaVersion) {
      ThrowUnreadable(
          file, "written by a newer version of the game (format " + std::to_string(version) + ")");
    }
  }

  // True when the prefs table is there and has the shape we write; false for an empty file.
  static bool CheckSchema(sqlite3* db, const fs::path& file) {
    StatementPtr table = Prepare(
        db, file,
        "SELECT ncol, strict FROM pragma_table_list WHERE schema = 'main' AND name = 'prefs'");
    if (sqlite3_step(table.get()) != SQLITE_ROW) {
      // Not ours: a database holding other things is someone else's file, not an empty save.
      if (QueryInt(db, file, "SELECT count(*) FROM sqlite_schema") != 0) {
        ThrowUnreadable(file, "it is a database without a preference table");
      }
      return false;
    }
    if (sqlite3_column_int(table.get(), 1) != 1)
      ThrowUnreadable(file, "prefs is not a STRICT table");

    struct Column {
      const char* Name;
      const char* Type;
      bool PrimaryKey;
    };
    constexpr Column kExpected[] = {
        {"key", "TEXT", true}, {"type", "INTEGER", false}, {"value", "ANY", false}};
    StatementPtr columns =
        Prepare(db, file, "SELECT name, type, pk FROM pragma_table_info('prefs')");
    size_t count = 0;
    for (int rc; (rc = sqlite3_step(columns.get())) != SQLITE_DONE; ++count) {
      if (rc != SQLITE_ROW) ThrowFailure(db, rc, file);
      const bool matches =
          count < std::size(kExpected) &&
          sqlite3_stricmp(std::string(ColumnText(columns.get(), 0)).c_str(),
                          kExpected[count].Name) == 0 &&
          sqlite3_stricmp(std::string(ColumnText(columns.get(), 1)).c_str(),
                          kExpected[count].Type) == 0 &&
          (sqlite3_column_int(columns.get(), 2) != 0) == kExpected[count].PrimaryKey;
      if (!matches) break;
    }
    if (count != std::size(kExpected)) {
      ThrowUnreadable(file, "prefs table has the wrong columns (expected key, type, value)");
    }
    return true;
  }

  static void CreateTable(sqlite3* db, const fs::path& file) {
    const std::string sql = std::string("BEGIN IMMEDIATE; ") + kCreateTableSql +
                            "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT;";
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
      const std::string message = sqlite3_errmsg(db);
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      ThrowCannotOpen(file, "cannot create the preference table: " + message);
    }
  }

  static EntryMap LoadEntries(sqlite3* db, const fs::path& file) {
    StatementPtr select = Prepare(db, file, kSelectAllSql);
    EntryMap entries;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
      std::string key(ColumnText(select.get(), 0));
      std::optional<Value> value = DecodeValue(select.get());
      if (!value) ThrowUnreadable(file, "entry " + QuoteKey(key) + " is damaged");
      entries.emplace(std::move(key), std::move(*value));
    }
    if (rc != SQLITE_DONE) ThrowFailure(db, rc, file);
    return entries;
  }

  // Columns 1 and 2 of a row as written by Persist; nullopt for anything Persist cannot write.
  static std::optional<Value> DecodeValue(sqlite3_stmt* row) {
    const int storage = sqlite3_column_type(row, 2);
    switch (sqlite3_column_int64(row, 1)) {
      case static_cast<int>(ValueType::Int): {
        if (storage != SQLITE_INTEGER) return std::nullopt;
        const int64_t number = sqlite3_column_int64(row, 2);
        if (number < std::numeric_limits<int32_t>::min() ||
            number > std::numeric_limits<int32_t>::max()) {
          return std::nullopt;
        }
        return Value(std::in_place_index<0>, static_cast<int32_t>(number));
      }
      case static_cast<int>(ValueType::Float): {
        if (storage == SQLITE_NULL) {
          return Value(std::in_place_index<1>, std::numeric_limits<float>::quiet_NaN());
        }
        if (storage != SQLITE_FLOAT) return std::nullopt;
        const double real = sqlite3_column_double(row, 2);
        // Every value we wrote came from a float; anything past float range was not ours.
        if (std::isfinite(real) && std::abs(real) > std::numeric_limits<float>::max()) {
          return std::nullopt;
        }
        return Value(std::in_place_index<1>, static_cast<float>(real));
      }
      case static_cast<int>(ValueType::Text):
        if (storage != SQLITE_TEXT) return std::nullopt;
        return Value(std::in_place_index<2>, ColumnText(row, 2));
      default:
        return std::nullopt;
    }
  }

  fs::path File;
  DatabasePtr Db;
  // Declared after Db so they are finalized before the connection closes.
  StatementPtr Upsert;
  StatementPtr Delete;
};

}  // namespace

std::unique_ptr<PreferenceStore> MakeMemoryPreferenceStore() {
  return std::make_unique<MemoryPreferenceStore>();
}

std::unique_ptr<PreferenceStore> OpenSqlitePreferenceStore(const std::filesystem::path& file,
                                                           StoreAccess access) {
  return SqlitePreferenceStore::Open(file, access);
}

std::filesystem::path DefaultUserDataFolder() {
  constexpr const char* kFolderName = "tolvaris";
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && *dataHome != '\0')
    return std::filesystem::path(dataHome) / kFolderName;
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / kFolderName;
  }
  return std::filesystem::path(".") / "tolvaris-data";
}

}  // namespace engine
