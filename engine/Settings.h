#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Reflection.h"

namespace engine {

// Operator settings: a JSON object of named values read at start-up from a settings file.
// Anything not set there takes the default the caller gives, so a game without a settings
// file behaves as built. Values may be secrets: this class never logs them.
class Settings {
 public:
  Settings() = default;
  explicit Settings(Json values) : Values(std::move(values)) {}
  // Reads a settings file; a missing file gives empty settings, a malformed one throws
  // std::runtime_error naming the file.
  static Settings LoadFile(const std::filesystem::path& file);

  bool Has(std::string_view key) const;
  std::string GetText(std::string_view key, std::string_view defaultValue) const;
  std::vector<std::string> GetTextList(std::string_view key,
                                       const std::vector<std::string>& defaultValue) const;
  double GetNumber(std::string_view key, double defaultValue) const;
  void Set(std::string_view key, Json value) { Values[std::string(key)] = std::move(value); }

 private:
  Json Values = Json::object();
};

inline constexpr const char* kSettingsFileName = "settings.json";

}  // namespace engine
