#pragma once

// Web requests: GET and POST over HTTP(S), sent on a worker thread so the frame never waits
// for the network, and finished on the main loop: a request's result becomes visible only in
// the frame loop's BeginFrame, so a routine awaiting it resumes in a frame like any other.
//
//   engine::WebRequestHandle request = web.Get(address, 25.0);
//   co_await engine::WaitForWebRequest{web, request};
//   engine::WebResponse response = web.Take(request);

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Routine.h"

namespace engine {

struct WebRequest {
  std::string Method = "GET";  // "GET" or "POST"
  std::string Address;
  std::string Body;  // sent as it is
  std::vector<std::pair<std::string, std::string>> Headers;
  // The whole exchange, connecting included; a server that trickles its answer past it fails.
  double TimeoutSeconds = 30.0;
};

struct WebResponse {
  // Completed with a status below 400.
  bool Succeeded = false;
  // The HTTP status the server answered with; 0 when no answer came (no connection, time-out).
  int32_t Status = 0;
  std::string Body;
  // Why it failed, for logs and the result slot; empty on success.
  std::string ErrorText;
};

struct WebRequestHandle {
  uint64_t Id = 0;
  explicit operator bool() const { return Id != 0; }
  friend bool operator==(WebRequestHandle, WebRequestHandle) = default;
};

class WebRequests : public EngineService {
 public:
  explicit WebRequests(Engine& engine);
  ~WebRequests() override;

  WebRequestHandle Send(WebRequest request);
  WebRequestHandle Get(std::string address, double timeoutSeconds);
  WebRequestHandle Post(std::string address, std::string body, std::string contentType,
                        double timeoutSeconds);

  // Whether the request's result has reached the main loop.
  bool IsDone(WebRequestHandle request) const;
  // The result of a finished request, once; none while it runs or for an unknown handle.
  std::optional<WebResponse> Take(WebRequestHandle request);
  // No longer wanted: its result is dropped when it comes (the transfer itself is stopped).
  void Abandon(WebRequestHandle request);
  // Requests sent and not yet taken or abandoned.
  size_t Outstanding() const;

  // Whether the device has a network through which the address's host could be reached (an
  // interface other than loopback is up). Without one a caller can say so at once instead of
  // waiting for a time-out. A host that is the machine itself (a server on loopback) always is.
  bool IsNetworkReachable(std::string_view address) const;
  // Whether the address's host is the machine itself: "localhost", 127.0.0.0/8 or ::1.
  static bool IsLoopbackAddress(std::string_view address);

  // Scales every time-out, for tests that prove a time-out without waiting for it in full.
  void SetTimeoutScale(double scale);

  void BeginFrame() override;
  // Requests on the wire hold a headless run's clock: the network takes no simulated time.
  bool HoldsSimulatedTime() const override;

 private:
  struct Worker;
  std::unique_ptr<Worker> Impl;
};

// Resumes in the first frame in which the request's result is on the main loop.
struct WaitForWebRequest {
  WebRequests& Web;
  WebRequestHandle Request;
  bool await_ready() const { return Web.IsDone(Request); }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
