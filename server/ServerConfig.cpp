/*
 * Fills a ServerConfig from a JSON file and from environment variables. Both entry points return
 * nothing on success and a message on failure, and they overwrite only the settings they find, so
 * defaults remain for the rest and the later of the two calls wins. Neither undoes its work: after
 * a failure the settings read up to that point stay changed.
 */
#include "server/ServerConfig.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace server {
namespace {

using Json = nlohmann::json;

// True means "no objection": a missing member leaves out as it was and still succeeds, while a
// member of another type, null included, fails. That lets the reader chain calls with && and stop
// at the first bad one.
bool Take(const Json& object, const char* name, std::string& out) {
  auto found = object.find(name);
  if (found == object.end()) return true;
  if (!found->is_string()) return false;
  out = found->get<std::string>();
  return true;
}

// The value must be written as a JSON integer: 8080 passes, while "8080" and 8080.0 are refused.
bool Take(const Json& object, const char* name, int32_t& out) {
  auto found = object.find(name);
  if (found == object.end()) return true;
  if (!found->is_number_integer()) return false;
  out = found->get<int32_t>();
  return true;
}

// The whole text has to be the number. "80" gives 80 and "-1" gives -1, but "80x", " 80", "+80"
// and empty text give nothing, as does 3000000000, which does not fit 32 bits.
std::optional<int32_t> Number(const char* text) {
  int32_t value = 0;
  const std::string_view view(text);
  auto result = std::from_chars(view.data(), view.data() + view.size(), value);
  if (result.ec != std::errc() || result.ptr != view.data() + view.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::string> ReadConfigFile(const std::string& file, ServerConfig& config) {
  std::ifstream in(file);
  if (!in) return "cannot read " + file;
  std::stringstream text;
  text << in.rdbuf();
  // The false argument turns off exceptions, so malformed text comes back as a discarded value and
  // ends in a message.
  const Json root = Json::parse(text.str(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) return file + " is not a JSON object";
  // Member names match exactly, including case, and unknown ones are ignored, so a misspelt name
  // leaves its default in place without a message.
  bool ok = Take(root, "ListenAddress", config.ListenAddress) && Take(root, "Port", config.Port) &&
            Take(root, "BasePath", config.BasePath) && Take(root, "Threads", config.Threads) &&
            Take(root, "Database", config.Database) && Take(root, "Postgres", config.Postgres) &&
            Take(root, "PostgresPoolSize", config.PostgresPoolSize) &&
            Take(root, "LeaderboardSize", config.LeaderboardSize) &&
            Take(root, "AccessLog", config.AccessLog) && Take(root, "RulesPage", config.RulesPage);
  // Once ok is false the remaining sections are skipped. A section that is absent is fine, but one
  // that is present must be an object.
  if (auto paths = root.find("Paths"); ok && paths != root.end()) {
    protocol::ServerPaths& p = config.Paths;
    ok = paths->is_object() && Take(*paths, "UserdataUrl", p.UserdataUrl) &&
         Take(*paths, "UserCreation", p.UserCreation) &&
         Take(*paths, "PhoneActivationCreation", p.PhoneActivationCreation) &&
         Take(*paths, "leaderboardUrl", p.leaderboardUrl) &&
         Take(*paths, "MyleaderboardUrl", p.MyleaderboardUrl) &&
         Take(*paths, "CustomEventURL", p.CustomEventURL) &&
         Take(*paths, "CustomEventLeaderboardURL", p.CustomEventLeaderboardURL) &&
         Take(*paths, "CustomEventMyLeaderboardURL", p.CustomEventMyLeaderboardURL) &&
         Take(*paths, "CustomEventAttendCountURL", p.CustomEventAttendCountURL) &&
         Take(*paths, "Address_EventDataAddress", p.Address_EventDataAddress);
  }
  if (auto sms = root.find("Sms"); ok && sms != root.end()) {
    ok = sms->is_object() && Take(*sms, "Kind", config.Sms.Kind) &&
         Take(*sms, "File", config.Sms.File) && Take(*sms, "Folder", config.Sms.Folder) &&
         Take(*sms, "Url", config.Sms.Url) && Take(*sms, "Token", config.Sms.Token) &&
         Take(*sms, "Text", config.Sms.Text);
  }
  if (auto events = root.find("Events"); ok && events != root.end()) {
    ok = events->is_array();
    // The empty array stands in when the member is not an array. Without it a lone string would be
    // visited as if it were its own single entry, since the JSON library iterates plain values
    // that way.
    for (const Json& entry : ok ? *events : Json::array()) {
      if (!entry.is_string()) {
        ok = false;
        break;
      }
      // Entries are appended, so files already listed in config stay, and order is kept.
      config.EventFiles.push_back(entry.get<std::string>());
    }
  }
  if (!ok) return file + ": a member has the wrong type";
  return std::nullopt;
}

// Sms.Text, Paths and EventFiles have no variable in these tables and keep the values they had.
std::optional<std::string> ApplyEnvironment(ServerConfig& config) {
  struct TextVariable {
    const char* Name;
    std::string* Field;
  };
  const TextVariable texts[] = {
      {"TOLVARIS_SERVER_LISTEN", &config.ListenAddress},
      {"TOLVARIS_SERVER_BASE_PATH", &config.BasePath},
      {"TOLVARIS_SERVER_DATABASE", &config.Database},
      {"TOLVARIS_SERVER_POSTGRES", &config.Postgres},
      {"TOLVARIS_SERVER_ACCESS_LOG", &config.AccessLog},
      {"TOLVARIS_SERVER_RULES_PAGE", &config.RulesPage},
      {"TOLVARIS_SERVER_SMS_KIND", &config.Sms.Kind},
      {"TOLVARIS_SERVER_SMS_FILE", &config.Sms.File},
      {"TOLVARIS_SERVER_SMS_FOLDER", &config.Sms.Folder},
      {"TOLVARIS_SERVER_SMS_URL", &config.Sms.Url},
      {"TOLVARIS_SERVER_SMS_TOKEN", &config.Sms.Token},
  };
  // A variable that is set but empty counts as set and clears the field; for RulesPage that turns
  // the page off.
  for (const TextVariable& variable : texts)
    if (const char* value = std::getenv(variable.Name)) *variable.Field = value;
  struct NumberVariable {
    const char* Name;
    int32_t* Field;
  };
  const NumberVariable numbers[] = {
      {"TOLVARIS_SERVER_PORT", &config.Port},
      {"TOLVARIS_SERVER_THREADS", &config.Threads},
      {"TOLVARIS_SERVER_POSTGRES_POOL", &config.PostgresPoolSize},
      {"TOLVARIS_SERVER_LEADERBOARD_SIZE", &config.LeaderboardSize},
  };
  for (const NumberVariable& variable : numbers) {
    if (const char* value = std::getenv(variable.Name)) {
      std::optional<int32_t> number = Number(value);
      // Unlike the texts, an empty number is an error. Texts and earlier numbers are already
      // applied by then: a bad thread count still leaves the new port in config.
      if (!number) return std::string(variable.Name) + " is not a whole number";
      *variable.Field = *number;
    }
  }
  return std::nullopt;
}

}  // namespace server
