/*
 * Turns HTTP requests into game calls and logs how they went. The constructor registers one
 * handler for five methods on any path; the handler passes the raw target to Answer, which serves
 * the health check and the rules page itself and sends the rest through RouteCall to Calls. Answer
 * reports through its reference parameters, so the response and the log entry come from the same
 * values. Bind has to succeed before Serve, which blocks its thread until Stop is called from
 * another one; bServing and bStopping let those two agree whichever starts first.
 */
#include "server/GameServer.h"

#include <httplib.h>

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

namespace server {
namespace {

// A plain dot would not match a line break, which a percent-decoded path can hold, so the class
// spells out every character.
constexpr const char* kAnyPath = R"([\s\S]*)";

}  // namespace

GameServer::GameServer(const ServerConfig& config, Repository& store, SmsSender& sms,
                       const ServerClock& clock, CallLimits limits)
    : Config(config),
      Store(store),
      Calls(store, sms, clock,
            [&] {
              // The configured board size overrides whatever the caller put in limits; its other
              // fields pass through.
              limits.LeaderboardSize = config.LeaderboardSize;
              return limits;
            }()),
      Log(config.AccessLog),
      Http(std::make_unique<httplib::Server>()),
      Started(std::chrono::steady_clock::now()) {
  if (!Config.RulesPage.empty()) {
    // An unreadable page is only reported and the server still starts; RulesPage then stays empty,
    // which makes Answer treat the address like any other.
    std::ifstream in(Config.RulesPage);
    std::stringstream text;
    text << in.rdbuf();
    if (in)
      RulesPage = text.str();
    else
      std::cerr << "tolvaris-server: cannot read the rules page " << Config.RulesPage << "\n";
  }
  // The clamp comes before the cast: 0 or -4 gives one thread, while a negative number cast
  // directly would become a huge size.
  const size_t threads = static_cast<size_t>(std::max(1, Config.Threads));
  Http->new_task_queue = [threads]() -> httplib::TaskQueue* {
    // The server owns the queue it is handed and deletes it when it stops.
    return std::make_unique<httplib::ThreadPool>(threads).release();
  };
  Http->set_payload_max_length(64 * 1024);
  // Headers and body go out in two writes; without this the body waits for the client's
  // delayed acknowledgement.
  Http->set_tcp_nodelay(true);
  Http->set_keep_alive_max_count(1000);
  Http->set_read_timeout(10, 0);
  Http->set_write_timeout(10, 0);
  auto handler = [this](const httplib::Request& request, httplib::Response& response) {
    const auto began = std::chrono::steady_clock::now();
    // These starting values stand until Answer replaces them.
    int32_t status = 500;
    std::string body, contentType = "text/plain; charset=utf-8";
    std::string_view callName = "unknown";
    bool bPathLogged = false;
    Answer(request.method, request.target, request.body, status, body, contentType, callName,
           bPathLogged);
    response.status = status;
    response.set_content(body, contentType.c_str());
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    // The query is cut off before logging: "/health?x=1" is logged as "/health". Without a "?"
    // find gives npos and the whole target stays.
    const std::string_view path =
        std::string_view(request.target).substr(0, std::string_view(request.target).find('?'));
    Log.Write(
        AccessEntry{request.method, callName, bPathLogged ? path : std::string_view(), status, ms});
  };
  Http->Get(kAnyPath, handler);
  Http->Post(kAnyPath, handler);
  Http->Put(kAnyPath, handler);
  Http->Delete(kAnyPath, handler);
  Http->Patch(kAnyPath, handler);
}

GameServer::~GameServer() {
  Stop();
}

void GameServer::Answer(const std::string& method, const std::string& target,
                        const std::string& body, int32_t& status, std::string& answer,
                        std::string& contentType, std::string_view& callName, bool& bPathLogged) {
  const std::string_view path = std::string_view(target).substr(0, target.find('?'));
  try {
    if (method == "GET" && path == "/health") {
      callName = "health";
      bPathLogged = true;
      nlohmann::ordered_json health;
      health["status"] = "ok";
      health["store"] = Store.Kind();
      health["uptime_s"] = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::steady_clock::now() - Started)
                               .count();
      status = 200;
      answer = health.dump();
      contentType = "application/json; charset=utf-8";
      return;
    }
    if (method == "GET" && path == "/tolvaris_rules.html" && !RulesPage.empty()) {
      callName = "rules-page";
      bPathLogged = true;
      status = 200;
      answer = RulesPage;
      contentType = "text/html; charset=utf-8";
      return;
    }
    const Call call = RouteCall(method, target, Config.BasePath, Config.Paths);
    // Set before the call runs, so that if it throws, the error line and the access log still name
    // it.
    callName = CallName(call.Kind);
    // The code check's address holds the code; an address no call matched may hold anything.
    bPathLogged = call.Kind != CallKind::CheckCode && call.Kind != CallKind::Unknown;
    CallReply reply = Calls.Answer(call, body);
    status = reply.Status;
    answer = std::move(reply.Body);
    contentType = std::move(reply.ContentType);
  } catch (const std::exception& error) {
    // The message may quote a statement, never a value: values travel as parameters.
    std::cerr << "tolvaris-server: " << callName << ": " << error.what() << "\n";
    status = 500;
    answer = "server error";
    contentType = "text/plain; charset=utf-8";
  }
}

int32_t GameServer::Bind() {
  // With port 0 the system picks a free port and the library returns its number, or -1 on failure,
  // the same failure value as the line below.
  if (Config.Port == 0) return Http->bind_to_any_port(Config.ListenAddress);
  return Http->bind_to_port(Config.ListenAddress, Config.Port) ? Config.Port : -1;
}

bool GameServer::Serve() {
  bServing = true;
  // A Stop that came first is seen here: listening is skipped and the result is true, since
  // nothing failed. Raising bServing before this check is what lets a later Stop know it must
  // wait.
  const bool served = bStopping || Http->listen_after_bind();
  bServing = false;
  return served;
}

void GameServer::Stop() {
  bStopping = true;
  // A stop that comes while Serve is starting waits until the listener runs, so it is not lost.
  while (bServing && !Http->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  Http->stop();
}

}  // namespace server
