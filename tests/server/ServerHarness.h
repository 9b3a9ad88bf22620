#pragma once

// A real game server on a free loopback port, its store (a fresh SQLite file, or a schema of
// its own on the test PostgreSQL), codes written to a folder, and a clock the test moves. Tests
// talk to it over HTTP with the addresses the game builds.

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "online/protocol/ServerProtocol.h"
#include "server/GameServer.h"
#include "server/Repository.h"
#include "server/ServerClock.h"
#include "server/SmsSender.h"

namespace server_testing {

enum class StoreKind { Sqlite, Postgres };
const char* StoreName(StoreKind kind);
// The test PostgreSQL's connection string (TOLVARIS_TEST_POSTGRES), empty when there is none.
std::string TestPostgres();

struct Reply {
  int Status = 0;  // 0: no answer at all
  std::string Body;
  std::string ContentType;
};

class ServerHarness {
 public:
  // Starts at 2027-03-01 10:00 local time.
  ServerHarness(StoreKind kind, server::ServerConfig config = {});
  ~ServerHarness();

  Reply Get(const std::string& path);
  Reply Post(const std::string& path, const std::string& body = "");

  // Registers and, unless told not to, activates a player through the calls.
  void AddPlayer(const std::string& device, const std::string& name, const std::string& state,
                 protocol::Gender gender, bool activated = true, std::string phone = "");
  std::string RegisterBody(const std::string& device, const std::string& name,
                           const std::string& phone, const std::string& state,
                           protocol::Gender gender = protocol::Gender::Male) const;
  // The last code sent for the device (from the SMS folder); empty when none was.
  std::string LastCode(const std::string& device) const;

  protocol::CallAddresses Calls;  // paths only: the base is the base path
  server::ManualClock Clock;
  std::filesystem::path Folder;  // the test's own files
  server::ServerConfig Config;
  std::unique_ptr<server::Repository> Store;

 private:
  int32_t PlayersAdded = 0;  // each added player gets a phone of its own
  std::string Schema;        // the PostgreSQL schema made for this test
  std::unique_ptr<server::SmsSender> Sms;
  std::unique_ptr<server::GameServer> Game;
  std::thread Serving;
  std::unique_ptr<httplib::Client> Client;
};

}  // namespace server_testing
