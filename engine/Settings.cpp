#include "engine/Settings.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine {

Settings Settings::LoadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return Settings();
  std::stringstream text;
  text << in.rdbuf();
  Json values;
  try {
    values = Json::parse(text.str());
  } catch (const Json::parse_error& error) {
    throw std::runtime_error("settings file " + file.string() +
                             " is not valid JSON: " + error.what());
  }
  if (!values.is_object())
    throw std::runtime_error("settings file " + file.string() + " must hold a JSON object");
  return Settings(std::move(values));
}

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
    if (!item.is_string()) return defaultValue;
    out.push_back(item.get<std::string>());
  }
  return out;
}

double Settings::GetNumber(std::string_view key, double defaultValue) const {
  auto it = Values.find(std::string(key));
  if (it == Values.end() || !it->is_number()) return defaultValue;
  return it->get<double>();
}

}  // namespace engine
