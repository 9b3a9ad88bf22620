#pragma once

#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Reflection.h"

namespace engine {

// Raised when a settings file cannot be used. The message names the file and, for a fault in
// its text, the JSON path; never a value, which may be a secret.
class SettingsError : public std::runtime_error {
 public:
  enum class Fault { Unreadable, Malformed };
  SettingsError(Fault kind, const std::string& message) : std::runtime_error(message), Kind(kind) {}
  Fault Kind;
};

// What a setting holds, for the check of a loaded file.
enum class SettingType { Text, TextList, Number, Flag };
struct SettingDeclaration {
  std::string_view Key;
  SettingType Type;
};

// Operator settings: a JSON object of named values read at start-up from a settings file.
// Anything not set there takes the default the caller gives, so a game without a settings
// file behaves as built. Values may be secrets: this class never logs them.
class Settings {
 public:
  Settings() = default;
  explicit Settings(Json values) : Values(std::move(values)) {}
  // Reads a settings file; a missing one gives empty settings unless `bRequired` (a file the
  // operator named). Throws SettingsError for a file that is missing when required,
  // unreadable, not JSON, nested too deeply or not an object.
  static Settings LoadFile(const std::filesystem::path& file, bool bRequired = false);

  // One warning per setting that is not declared or holds the wrong type: the getters fall
  // back to their defaults for those, which the operator would otherwise never learn.
  std::vector<std::string> Check(std::span<const SettingDeclaration> declared) const;

  bool Has(std::string_view key) const;
  std::string GetText(std::string_view key, std::string_view defaultValue) const;
  std::vector<std::string> GetTextList(std::string_view key,
                                       const std::vector<std::string>& defaultValue) const;
  double GetNumber(std::string_view key, double defaultValue) const;
  bool GetFlag(std::string_view key, bool defaultValue) const;
  void Set(std::string_view key, Json value) { Values[std::string(key)] = std::move(value); }

 private:
  Json Values = Json::object();
  // The file the values came from, for the warnings; empty for settings made in code.
  std::string Source;
};

inline constexpr const char* kSettingsFileName = "settings.json";
// Containers inside containers a settings file may hold; settings are flat, and a limit keeps a
// hostile file from exhausting the stack of whatever walks the values.
inline constexpr int kMaxSettingsDepth = 32;

}  // namespace engine
