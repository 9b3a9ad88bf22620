#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// Persistent map from text keys to int, float or text values. Every write is durable when the
// call returns: there is no flush and no batching. A typed read of a key stored with another
// type yields the default, as a key that is absent would.
class PreferenceStore {
 public:
  enum class ValueType { Int, Float, Text };
  using Value = std::variant<int32_t, float, std::string>;
  struct Entry {
    std::string Key;
    Value Stored;
    ValueType Type() const { return static_cast<ValueType>(Stored.index()); }
  };

  virtual ~PreferenceStore() = default;

  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const = 0;
  virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  // Every stored entry, ordered by key, for inspection tools.
  virtual std::vector<Entry> AllEntries() const = 0;

  static const char* TypeName(ValueType type);
};

// Raised when a save cannot be opened, is not a save, or is damaged. The message names the file.
class SaveStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Volatile store for unit tests.
std::unique_ptr<PreferenceStore> MakeMemoryPreferenceStore();

// ReadOnly is for inspecting a save: it is never created or changed (a write throws
// SaveStoreError), and a missing file is refused rather than made.
enum class StoreAccess { ReadWrite, ReadOnly };

// The embedded store: one SQLite database in WAL mode, made with its table when the file does
// not exist. Throws SaveStoreError when the file cannot be opened, read or written (the message
// names the file and the cause) or is not a save: damaged, empty, without the table, or a log
// without its main file. An unreadable save is never replaced.
std::unique_ptr<PreferenceStore> OpenSqlitePreferenceStore(
    const std::filesystem::path& file, StoreAccess access = StoreAccess::ReadWrite);

// The folder that holds the player's save when no --save option is given:
// $XDG_DATA_HOME/tolvaris, else ~/.local/share/tolvaris.
std::filesystem::path DefaultUserDataFolder();

// File name of the store inside a save folder.
inline constexpr const char* kPreferenceFileName = "preferences.sqlite3";

}  // namespace engine
