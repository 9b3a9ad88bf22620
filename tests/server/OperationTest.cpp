// What an operator relies on: the health answer, the rules page, the access log's lines, the
// settings read from the file and the environment, and a stop that lets the server go.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "StoreTest.h"
#include "server/ServerConfig.h"

namespace server_testing {
namespace {

// A file that cannot be opened yields an empty string, so a missing access log shows up as a wrong
// line count in the test and not as an error here.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class OperationTest : public StoreTest {
 protected:
  void Configure(server::ServerConfig& config) override {
    RulesFile = std::filesystem::temp_directory_path() /
                ("tolvaris-rules-" + std::to_string(::getpid()) + ".html");
    // The temporary stream closes at the end of this statement, so the page is complete on disk
    // before its path goes into the settings.
    std::ofstream(RulesFile) << "<html dir=\"rtl\">قوانین</html>";
    config.RulesPage = RulesFile.string();
  }
  void TearDown() override { std::filesystem::remove(RulesFile); }
  std::filesystem::path RulesFile;
};

TEST_P(OperationTest, HealthRulesAndTheAccessLogAnswerAsDocumented) {
  const Reply health = S().Get("/health");
  ASSERT_EQ(health.Status, 200);
  const nlohmann::json body = nlohmann::json::parse(health.Body);
  EXPECT_EQ(body.at("status"), "ok");
  EXPECT_EQ(body.at("store"), StoreName(GetParam()));
  EXPECT_GE(body.at("uptime_s").get<int64_t>(), 0);

  const Reply rules = S().Get("/tolvaris_rules.html");
  EXPECT_EQ(rules.Status, 200);
  EXPECT_EQ(rules.Body, "<html dir=\"rtl\">قوانین</html>");
  // rfind with position 0 can match only at the start, so this is a prefix check that lets a
  // charset follow the type.
  EXPECT_EQ(rules.ContentType.rfind("text/html", 0), 0u);

  // Two different 404s: the first address matches no call, the second is a known call for an
  // unregistered device. The log lines below tell them apart.
  EXPECT_EQ(S().Get("/api/v1/nothing/0912345|777777").Status, 404);
  EXPECT_EQ(S().Get(S().Calls.ReadPlayer("unknown-device")).Status, 404);

  // One JSON object per line, with the fields the README names.
  std::istringstream log(ReadAll(S().Folder / "access.log"));
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(nlohmann::json::parse(line));
  // Four requests were made above and each leaves one line, in order: index 0 is the health call,
  // 1 the rules page, 2 the unmatched address and 3 the unknown player.
  ASSERT_EQ(lines.size(), 4u);
  for (const nlohmann::json& line : lines)
    for (const char* field : {"time", "method", "call", "status", "ms"})
      EXPECT_TRUE(line.contains(field)) << line.dump() << " " << field;
  EXPECT_EQ(lines[2].at("call"), "unknown");
  EXPECT_FALSE(lines[2].contains("path")) << "an unmatched address may hold anything";
  EXPECT_EQ(lines[3].at("call"), "read-player");
  EXPECT_EQ(lines[3].at("path"), "/api/v1/userdata/unknown-device");
  EXPECT_EQ(lines[3].at("status"), 404);
}

TOLVARIS_ON_BOTH_STORES(OperationTest);

TEST(ServerConfigTest, TheEnvironmentOverridesTheFileWhichOverridesTheDefaults) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("tolvaris-config-" + std::to_string(::getpid()) + ".json");
  std::ofstream(file) << R"({"Port": 9000, "Threads": 3, "Database": "from-file.db",
      "Paths": {"UserdataUrl": "players"}, "Sms": {"Kind": "http", "Url": "https://sms"},
      "Events": ["a.json", "b.json"]})";
  ::setenv("TOLVARIS_SERVER_PORT", "9100", 1);
  ::setenv("TOLVARIS_SERVER_SMS_TOKEN", "secret", 1);
  server::ServerConfig config;
  // Both functions return something that tests true on an error. The order of the calls is the
  // precedence: Port is 9000 after the file and 9100 after the environment, while Threads stays 3
  // because no variable set here names it.
  EXPECT_FALSE(server::ReadConfigFile(file.string(), config));
  EXPECT_FALSE(server::ApplyEnvironment(config));
  EXPECT_EQ(config.Port, 9100);
  EXPECT_EQ(config.Threads, 3);
  EXPECT_EQ(config.Database, "from-file.db");
  EXPECT_EQ(config.Paths.UserdataUrl, "players");
  EXPECT_EQ(config.Paths.leaderboardUrl, "leaderboard") << "unnamed paths keep the defaults";
  EXPECT_EQ(config.Sms.Kind, "http");
  EXPECT_EQ(config.Sms.Token, "secret");
  EXPECT_EQ(config.EventFiles, (std::vector<std::string>{"a.json", "b.json"}));
  EXPECT_EQ(config.ListenAddress, "127.0.0.1") << "loopback unless told otherwise";

  ::setenv("TOLVARIS_SERVER_PORT", "80x", 1);
  // The value starts with digits, but the whole text has to be a number, so reading just the 80
  // would not do.
  EXPECT_TRUE(server::ApplyEnvironment(config)) << "a port that does not read is an error";
  ::unsetenv("TOLVARIS_SERVER_PORT");
  ::unsetenv("TOLVARIS_SERVER_SMS_TOKEN");
  // Valid JSON of the wrong shape: text for a number, a list for an object, a number among the
  // event files, and a list at the top level.
  for (const char* wrong :
       {R"({"Port": "8080"})", R"({"Paths": []})", R"({"Events": [1]})", "[]"}) {
    std::ofstream(file) << wrong;
    server::ServerConfig other;
    EXPECT_TRUE(server::ReadConfigFile(file.string(), other)) << wrong;
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace server_testing
