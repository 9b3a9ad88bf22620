#pragma once

// A web server on a loopback port for tests, with the faults a real server and network show:
// answers are scripted per path (any method), and each can be a normal answer, an error status,
// a broken body, a connection held without an answer, an answer trickled a byte at a time, or a
// connection closed at once. Every request is recorded. It runs in background threads from the
// constructor on and stops in its destructor, held requests included.
//
//   testing_support::TestHttpServer server;
//   server.Answer("/api/v1/userdata/device", TestHttpServer::Mode::NotFound);
//   web.Get(server.Address("/api/v1/userdata/device"), 25.0);

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_support {

class TestHttpServer {
 public:
  enum class Mode {
    Normal,            // the reply's status and body
    ServerError,       // 500
    NotFound,          // 404
    BadRequest,        // 400
    GarbageJson,       // 200 with text that starts like JSON and is not
    WrongCaseValid,    // 200 "Valid"
    ValidWithNewline,  // 200 "valid\n"
    NeverAnswer,       // holds the connection until ReleaseHeld or the server stops, then closes it
    SlowTrickle,       // the reply's status and body (or "valid"), a byte every trickle interval
    CloseAtOnce,       // closes the connection without a word
  };

  struct Reply {
    Mode Kind = Mode::Normal;
    // Normal and SlowTrickle only; the error modes have their own.
    int Status = 200;
    // Empty: the mode's own text.
    std::string Body;
    std::string ContentType = "text/plain; charset=utf-8";
    // Sent with every answer but a held or closed one ("Location" for a redirect).
    std::vector<std::pair<std::string, std::string>> Headers;
  };

  struct Received {
    std::string Method;
    std::string Path;    // percent-decoded, without the query
    std::string Target;  // as it was sent
    std::string Body;
    std::string ContentType;
  };

  using Responder = std::function<Reply(const Received&)>;

  TestHttpServer();
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  int Port() const;
  // "http://127.0.0.1:<port>".
  std::string BaseAddress() const;
  // The base address followed by `path` ("/a/b").
  std::string Address(std::string_view path) const;

  // What a request for `path` (decoded, as Received::Path) gets from now on.
  void Answer(std::string path, Reply reply);
  void Answer(std::string path, Mode mode);
  void Answer(std::string path, Responder responder);
  // What a path without an answer gets: 404 "no answer scripted" unless set.
  void AnswerOthers(Reply reply);
  // 200 ms unless set.
  void SetTrickleInterval(std::chrono::milliseconds interval);

  std::vector<Received> Requests() const;
  size_t RequestCount(std::string_view path) const;
  // Requests held now (NeverAnswer).
  size_t HeldCount() const;
  // Waits in real time, at most `limit`, until `count` requests are held or have arrived; false
  // when they did not. For ordering a test after the server has its request, never for timing.
  bool WaitUntilHeld(size_t count,
                     std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) const;
  bool WaitForRequests(size_t count,
                       std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) const;
  // Ends every held request by closing its connection.
  void ReleaseHeld();

 private:
  struct State;
  std::unique_ptr<State> Impl;
};

}  // namespace testing_support
