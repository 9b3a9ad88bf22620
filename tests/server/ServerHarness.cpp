/*
 * Runs a complete game server inside the test process and talks to it over HTTP. The constructor
 * prepares a folder, and on PostgreSQL a schema, under random names, opens the store, binds the
 * server, serves it on a thread and points a client at the port. Get and Post go through that
 * client, and AddPlayer uses Post to register and activate a player, reading the code from the
 * sender's file. The destructor stops the server before it closes the store and removes what was
 * made.
 */
#include "ServerHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>

#include "server/PostgresConnection.h"
#include "server/ServerSetup.h"

namespace server_testing {
namespace {

std::chrono::system_clock::time_point StartTime() {
  return *protocol::ParseLocalDateTime("2027-03-01T10:00:00");
}

// The leading letter matters: the name also serves as an unquoted schema name, which cannot start
// with a digit.
std::string RandomName() {
  std::random_device device;
  std::mt19937_64 random(device());
  std::ostringstream out;
  out << "t" << std::hex << random();
  return out.str();
}

}  // namespace

const char* StoreName(StoreKind kind) {
  return kind == StoreKind::Postgres ? "postgres" : "sqlite";
}

std::string TestPostgres() {
  const char* value = std::getenv("TOLVARIS_TEST_POSTGRES");
  return value != nullptr ? value : "";
}

ServerHarness::ServerHarness(StoreKind kind, server::ServerConfig config)
    : Clock(StartTime()), Config(std::move(config)) {
  Folder = std::filesystem::temp_directory_path() / ("tolvaris-server-test-" + RandomName());
  std::filesystem::create_directories(Folder);
  Config.ListenAddress = "127.0.0.1";
  // Port 0 lets the system pick a free one; Bind returns the port chosen.
  Config.Port = 0;
  Config.Threads = 4;
  Config.AccessLog = (Folder / "access.log").string();
  Config.Sms.Kind = "file";
  Config.Sms.File = (Folder / "sms.txt").string();
  Config.Sms.Folder = (Folder / "codes").string();
  if (kind == StoreKind::Postgres) {
    // A schema of its own, so tests running side by side never meet.
    Schema = RandomName();
    server::PostgresConnection admin(TestPostgres());
    admin.RunScript("CREATE SCHEMA " + Schema);
    // Each connection opened with this string looks for its tables in the new schema. The suffix
    // is in keyword form, so the test connection string must be too, not a URI.
    Config.Postgres = TestPostgres() + " options='-csearch_path=" + Schema + "'";
    Config.PostgresPoolSize = 4;
  } else {
    Config.Database = (Folder / "store.db").string();
  }
  Store = server::OpenStore(Config);
  std::string error;
  Sms = server::MakeSmsSender(Config.Sms, error);
  Game = std::make_unique<server::GameServer>(Config, *Store, *Sms, Clock);
  const int32_t port = Game->Bind();
  // Thrown before the thread starts: leaving a constructor destroys its members, and destroying a
  // running thread object would end the process.
  if (port <= 0) throw std::runtime_error("the test server cannot bind");
  Serving = std::thread([this] { Game->Serve(); });
  Client = std::make_unique<httplib::Client>("127.0.0.1", port);
  Client->set_connection_timeout(5, 0);
  Client->set_read_timeout(10, 0);
  Calls.Base = Config.BasePath;
  Calls.Paths = Config.Paths;
}

ServerHarness::~ServerHarness() {
  Client.reset();
  Game->Stop();
  // The thread works on Game, so it has to finish before Game is released.
  if (Serving.joinable()) Serving.join();
  Game.reset();
  Store.reset();
  if (!Schema.empty()) {
    try {
      server::PostgresConnection admin(TestPostgres());
      admin.RunScript("DROP SCHEMA " + Schema + " CASCADE");
    } catch (const std::exception&) {
      // A schema left behind goes with the throwaway database.
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(Folder, ignored);
}

Reply ServerHarness::Get(const std::string& path) {
  httplib::Result result = Client->Get(path.c_str());
  if (!result) return {};
  return Reply{result->status, result->body, result->get_header_value("Content-Type")};
}

Reply ServerHarness::Post(const std::string& path, const std::string& body) {
  httplib::Result result = Client->Post(path.c_str(), body, "application/json");
  if (!result) return {};
  return Reply{result->status, result->body, result->get_header_value("Content-Type")};
}

std::string ServerHarness::RegisterBody(const std::string& device, const std::string& name,
                                        const std::string& phone, const std::string& state,
                                        protocol::Gender gender) const {
  return protocol::WriteJson(protocol::UserDataModel(device, name, phone, state, gender, false));
}

void ServerHarness::AddPlayer(const std::string& device, const std::string& name,
                              const std::string& state, protocol::Gender gender, bool activated,
                              std::string phone) {
  // The first player gets 09121000001, the next 09121000002, so sending limits per phone do not
  // collide.
  if (phone.empty()) phone = "0912" + std::to_string(1000000 + ++PlayersAdded);
  // A failed ASSERT leaves only this method; the calling test goes on.
  ASSERT_EQ(Post(Calls.CreatePlayer(), RegisterBody(device, name, phone, state, gender)).Body,
            "valid");
  if (!activated) return;
  ASSERT_EQ(Post(Calls.RequestCode(device)).Body, "valid");
  ASSERT_EQ(Post(Calls.CheckCode(device, LastCode(device))).Body, "valid");
}

std::string ServerHarness::LastCode(const std::string& device) const {
  // The id is percent-encoded so that one with a slash still names a single file. With no such
  // file the code stays empty.
  std::ifstream in(std::filesystem::path(Config.Sms.Folder) /
                   (protocol::PercentEncode(device) + ".code"));
  std::string code;
  in >> code;
  return code;
}

}  // namespace server_testing
