#include "online/RequestFrame.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/WebRequests.h"

namespace {

// The request a waiting routine has out. Abandoned unless its result was taken, so a routine
// stopped while it waits (its owner disabled, the engine shut down) leaves nothing behind.
class PendingRequest {
 public:
  PendingRequest(engine::WebRequests& web, engine::WebRequestHandle handle)
      : Web(web), Handle(handle) {}
  ~PendingRequest() {
    if (Handle) Web.Abandon(Handle);
  }
  PendingRequest(const PendingRequest&) = delete;
  PendingRequest& operator=(const PendingRequest&) = delete;

  engine::WebRequestHandle Request() const { return Handle; }
  engine::WebResponse Take() {
    std::optional<engine::WebResponse> response = Web.Take(std::exchange(Handle, {}));
    if (response) return std::move(*response);
    engine::WebResponse missing;
    missing.ErrorText = "the request's result was lost";
    return missing;
  }

 private:
  engine::WebRequests& Web;
  engine::WebRequestHandle Handle;
};

void FillSlot(RequestResult& slot, engine::WebResponse response) {
  if (response.Succeeded) {
    slot.CurrentRequestResponse = std::move(response.Body);
    return;
  }
  slot.ErrorAppeared = true;
  // The status the server answered with; 0 when none came (no connection, time-out).
  slot.ErrorCode = response.Status;
  slot.ErrorText = std::move(response.ErrorText);
}

engine::Routine Exchange(RequestFrame& frame, engine::Engine& engine, engine::WebRequest request) {
  frame.ClearRequestData();
  engine::WebRequests& web = engine.Service<engine::WebRequests>();
  PendingRequest pending(web, web.Send(std::move(request)));
  co_await engine::WaitForWebRequest{web, pending.Request()};
  FillSlot(frame.Slot, pending.Take());
  co_await engine::WaitFrames{1};
}

}  // namespace

engine::Routine RequestFrame::GetRequest(engine::Engine& engine, std::string fullUrl) {
  engine::WebRequest request;
  request.Method = "GET";
  request.Address = std::move(fullUrl);
  request.TimeoutSeconds = kGetTimeoutSeconds;
  return Exchange(*this, engine, std::move(request));
}

engine::Routine RequestFrame::PostRequest(engine::Engine& engine, std::string fullUrl,
                                          std::string content) {
  engine::WebRequest request;
  request.Method = "POST";
  request.Address = std::move(fullUrl);
  // The text is UTF-8 already; it is sent byte for byte.
  request.Body = std::move(content);
  request.Headers.emplace_back("Content-Type", "application/json");
  request.TimeoutSeconds = kPostTimeoutSeconds;
  return Exchange(*this, engine, std::move(request));
}
