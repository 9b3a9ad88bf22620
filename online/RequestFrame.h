#pragma once

// The request frame each online component owns: one result slot and the two waiting routines
// that fill it. A caller starts one, waits for it to end, then reads the slot; a component
// never has two requests outstanding through one frame.

#include <cstdint>
#include <string>

#include "engine/Routine.h"

namespace engine {
class Engine;
}

struct RequestResult {
  std::string CurrentRequestResponse;
  bool ErrorAppeared = false;
  // The HTTP status of a failed request; 0 when no answer came (no connection, time-out), and
  // -1 only while no request has failed.
  int32_t ErrorCode = -1;
  std::string ErrorText;

  // What every caller tests first.
  bool Failed() const { return CurrentRequestResponse.empty() || ErrorAppeared; }
};

class RequestFrame {
 public:
  static constexpr double kGetTimeoutSeconds = 25.0;
  static constexpr double kPostTimeoutSeconds = 35.0;

  RequestResult Slot;

  void ClearRequestData() { Slot = RequestResult{}; }
  // One GET; the slot holds the body on success, else the status and the error text. Stopping
  // the routine (its owner disabled) abandons the request.
  engine::Routine GetRequest(engine::Engine& engine, std::string fullUrl);
  // One POST of `content` as UTF-8 with "Content-Type: application/json".
  engine::Routine PostRequest(engine::Engine& engine, std::string fullUrl, std::string content);
};
