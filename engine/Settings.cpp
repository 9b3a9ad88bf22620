/*
 * Loads operator settings from a JSON file, compares them with the declared ones and hands out
 * typed values. LoadFile turns file and text faults into SettingsError; while it parses, a
 * DepthLimitedParse callback follows the parser, refuses deep nesting and supplies the JSON path
 * for the messages. After loading, unsuitable content no longer throws: Check returns warnings,
 * and the typed getters read the same values and fall back to the caller's default. Loading does
 * not run Check, so a caller who wants the warnings must ask for them.
 */
#include "engine/Settings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Format.h"

namespace engine {

namespace {

// Where the parser is, as a JSON path ("$.a[2].b"), and how deep: the parser reports each
// container and key as it goes, so a file too deep is refused at the container that crosses the
// limit, before anything is built below it.
class DepthLimitedParse {
 public:
  explicit DepthLimitedParse(std::string file) : File(std::move(file)) {}

  // Runs on each parser event. It returns true throughout, so no value is filtered out of the
  // result; the callback only keeps Levels in step with the containers that are open.
  bool operator()(int, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
      case Json::parse_event_t::array_start:
        // Tested before the push: with a limit of 32, the 32nd open container is accepted and the
        // 33rd throws. Levels then still describes the place where the refused container starts.
        if (Levels.size() >= static_cast<size_t>(kMaxSettingsDepth))
          throw SettingsError(SettingsError::Fault::Malformed,
                              File + ": " + Path() + ": nested too deeply (more than " +
                                  std::to_string(kMaxSettingsDepth) + " levels)");
        Levels.push_back({event == Json::parse_event_t::array_start, 0, {}});
        break;
      case Json::parse_event_t::key:
        Levels.back().Key = parsed.get<std::string>();
        break;
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        // The closed container is itself an element of its parent, so it must be popped before
        // counting. In [10, [1], 3] the outer count is 1 while the inner list is read, becomes 2
        // when that list closes, and so points at the 3.
        Levels.pop_back();
        CountElement();
        break;
      case Json::parse_event_t::value:
        CountElement();
        break;
    }
    return true;
  }

  // Joins one step per open container. A list contributes its count of finished elements, which is
  // the index of the one being read; an object contributes the last key seen.
  std::string Path() const {
    std::string path = "$";
    for (const Level& level : Levels)
      path += level.bArray ? "[" + std::to_string(level.Count) + "]" : "." + EchoInput(level.Key);
    return EchoInput(path);
  }

 private:
  struct Level {
    bool bArray;
    size_t Count;
    std::string Key;
  };
  void CountElement() {
    if (!Levels.empty() && Levels.back().bArray) ++Levels.back().Count;
  }

  std::string File;
  std::vector<Level> Levels;
};

const char* KindOf(const Json& value) {
  if (value.is_string()) return "a text";
  if (value.is_number()) return "a number";
  if (value.is_boolean()) return "true or false";
  if (value.is_array()) return "a list";
  if (value.is_object()) return "an object";
  return "null";
}

// An empty list passes as TextList, since all_of holds for no items; GetTextList likewise returns
// it as an empty list, not the default.
bool HoldsType(const Json& value, SettingType type) {
  switch (type) {
    case SettingType::Text:
      return value.is_string();
    case SettingType::Number:
      return value.is_number();
    case SettingType::Flag:
      return value.is_boolean();
    case SettingType::TextList:
      return value.is_array() && std::all_of(value.begin(), value.end(),
                                             [](const Json& item) { return item.is_string(); });
  }
  return false;
}

const char* TypeName(SettingType type) {
  switch (type) {
    case SettingType::Text:
      return "a text";
    case SettingType::Number:
      return "a number";
    case SettingType::Flag:
      return "true or false";
    case SettingType::TextList:
      return "a list of texts";
  }
  return "?";
}

}  // namespace

Settings Settings::LoadFile(const std::filesystem::path& file, bool bRequired) {
  const std::string name = EchoInput(file.string(), kEchoedPathCharacters);
  auto unreadable = [&](const std::string& reason) {
    return SettingsError(SettingsError::Fault::Unreadable, name + ": " + reason);
  };
  std::error_code error;
  const auto status = std::filesystem::status(file, error);
  // Tested before the error code, because a missing file may set that too, and an optional file
  // that is absent must give empty settings instead of an error.
  if (status.type() == std::filesystem::file_type::not_found) {
    if (bRequired) throw unreadable("there is no such settings file");
    return Settings();
  }
  if (error) throw unreadable("cannot be read: " + error.message());
  if (std::filesystem::is_directory(status)) throw unreadable("is a folder, not a settings file");

  std::ifstream in(file, std::ios::binary);
  if (!in) throw unreadable(std::string("cannot be read: ") + std::strerror(errno));
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) throw unreadable(std::string("cannot be read: ") + std::strerror(errno));

  DepthLimitedParse parse(name);
  Json values;
  try {
    // Passed by reference because the parser copies its callback: the catch block needs this
    // object's Levels to tell where parsing stopped. A depth fault is a SettingsError, not a
    // Json::exception, so it passes the catch with its own message. An empty file is a parse
    // fault, reported as Malformed.
    values = Json::parse(text.str(), std::ref(parse));
  } catch (const Json::exception& fault) {
    // The library's text repeats the last token it read, which may be anything.
    std::string reason = fault.what();
    if (size_t end = reason.find("] "); reason.starts_with("[json.exception") && end != reason.npos)
      reason.erase(0, end + 2);
    throw SettingsError(SettingsError::Fault::Malformed,
                        name + ": " + parse.Path() + ": not valid JSON: " + EchoInput(reason));
  }
  if (!values.is_object())
    throw SettingsError(SettingsError::Fault::Malformed,
                        name + ": $: settings are a JSON object, not " + KindOf(values));
  Settings settings(std::move(values));
  settings.Source = name;
  return settings;
}

// Looks only at keys that are present, so a declared setting missing from the file gives no
// warning. Values are described by kind and never quoted, which keeps secrets out of the text.
std::vector<std::string> Settings::Check(std::span<const SettingDeclaration> declared) const {
  std::vector<std::string> warnings;
  const std::string where = Source.empty() ? std::string("settings") : Source;
  for (const auto& item : Values.items()) {
    // Named, not bound: a lambda cannot capture a structured binding on every compiler.
    const std::string& key = item.key();
    const Json& value = item.value();
    const auto it = std::find_if(declared.begin(), declared.end(),
                                 [&](const SettingDeclaration& d) { return d.Key == key; });
    const std::string path = where + ": $." + EchoInput(key) + ": ";
    if (it == declared.end()) {
      std::string known;
      for (const SettingDeclaration& d : declared)
        known += (known.empty() ? "" : ", ") + std::string(d.Key);
      warnings.push_back(path + "unknown setting, ignored (known: " + known + ")");
    } else if (!HoldsType(value, it->Type)) {
      warnings.push_back(path + "expected " + TypeName(it->Type) + ", found " + KindOf(value) +
                         "; the setting is ignored");
    }
  }
  return warnings;
}

// True for a key with any value, even null or the wrong type, so it does not promise that a getter
// will return the stored value.
bool Settings::Has(std::string_view key) const {
  return Values.contains(std::string(key));
}

std::string Settings::GetText(std::string_view key, std::string_view defaultValue) const {
  auto it = Values.find(std::string(key));
  if (it == Values.end() || !it->is_string()) return std::string(defaultValue);
  return it->get<std::string>();
}

std::vector<std::string> Settings::GetTextList(std::string_view key,
                                               const std::vector<std::string>& defaultValue) const {
  auto it = Values.find(std::string(key));
  if (it == Values.end() || !it->is_array()) return defaultValue;
  std::vector<std::string> out;
  for (const Json& item : *it) {
    // One item of another type rejects the whole list: ["a", 3] gives the default, not ["a"].
    if (!item.is_string()) return defaultValue;
    out.push_back(item.get<std::string>());
  }
  return out;
}

// Only JSON true and false count; 1 or "true" gives the default.
bool Settings::GetFlag(std::string_view key, bool defaultValue) const {
  auto it = Values.find(std::string(key));
  if (it == Values.end() || !it->is_boolean()) return defaultValue;
  return it->get<bool>();
}

double Settings::GetNumber(std::string_view key, double defaultValue) const {
  auto it = Values.find(std::string(key));
  if (it == Values.end() || !it->is_number()) return defaultValue;
  return it->get<double>();
}

}  // namespace engine
