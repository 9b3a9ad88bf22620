#pragma once

// The HTTP side: listens, hands each request's raw target to the calls, writes the access log,
// and answers /health and the rules page. Stopping lets the requests in flight finish.

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "server/AccessLog.h"
#include "server/GameCalls.h"
#include "server/ServerConfig.h"

namespace httplib {
class Server;
}

namespace server {

class GameServer {
 public:
  GameServer(const ServerConfig& config, Repository& store, SmsSender& sms,
             const ServerClock& clock, CallLimits limits = {});
  ~GameServer();

  // Binds the listening socket; the port actually bound (the configured one, or a free one for
  // port 0), or -1 when it cannot.
  int32_t Bind();
  // Serves until Stop; returns false when serving failed.
  bool Serve();
  // Safe from any thread and from a signal-watching thread; returns at once.
  void Stop();

 private:
  void Answer(const std::string& method, const std::string& target, const std::string& body,
              int32_t& status, std::string& answer, std::string& contentType,
              std::string_view& callName, bool& bPathLogged);

  ServerConfig Config;
  Repository& Store;
  GameCalls Calls;
  AccessLog Log;
  std::unique_ptr<httplib::Server> Http;
  std::chrono::steady_clock::time_point Started;
  std::string RulesPage;  // the page's text, read once at start
  std::atomic<bool> bServing = false;
  std::atomic<bool> bStopping = false;
};

}  // namespace server
