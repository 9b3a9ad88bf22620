#pragma once

// The server's settings: defaults, then the JSON configuration file, then the environment
// (TOLVARIS_SERVER_…), then the command line, each overriding the one before.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "online/protocol/ServerProtocol.h"

namespace server {

struct SmsSettings {
  std::string Kind = "file";  // "file" or "http"
  std::string File;           // file sender: "<phone>\t<code>" lines appended here
  std::string Folder;         // file sender: one "<device>.code" file per device
  std::string Url;            // http sender: the gateway's address
  std::string Token;          // http sender: bearer token (better from the environment)
  std::string Text = "کد تأیید تولواریس: {code}";
};

struct ServerConfig {
  std::string ListenAddress = "127.0.0.1";
  int32_t Port = 8080;  // 0: any free port
  std::string BasePath = "/api/v1";
  protocol::ServerPaths Paths;
  // A keep-alive connection holds its thread while it stays open: at least the connections
  // expected at once (a reverse proxy's pool, say).
  int32_t Threads = 32;
  // The store: PostgreSQL when a connection string is given, else the SQLite file.
  std::string Database = "tolvaris-server.db";
  std::string Postgres;
  int32_t PostgresPoolSize = 8;
  int32_t LeaderboardSize = 100;
  SmsSettings Sms;
  std::string AccessLog = "-";          // "-": standard output; empty: none; else a file
  std::string RulesPage;                // served as /tolvaris_rules.html when set
  std::vector<std::string> EventFiles;  // EventData JSON files stored on start
};

// Reads a configuration file's members into `config`; an error text when the file cannot be
// read or holds a member of the wrong type.
std::optional<std::string> ReadConfigFile(const std::string& file, ServerConfig& config);
// Applies the TOLVARIS_SERVER_… variables; an error text for a value that does not read.
std::optional<std::string> ApplyEnvironment(ServerConfig& config);

}  // namespace server
