#pragma once

#include "engine/Engine.h"

namespace engine {

// The game asking the application to end (a quit button): the window's loop and a headless
// run of frames stop before their next frame, and the engine's quit is broadcast as usual.
class QuitRequest : public EngineService {
 public:
  explicit QuitRequest(Engine&) {}
  void Request() { bRequested = true; }
  bool Requested() const { return bRequested; }

 private:
  bool bRequested = false;
};

// Whether the game asked to quit; false while nobody asked (the service is not made then).
inline bool QuitWasRequested(Engine& engine) {
  const QuitRequest* request = engine.FindService<QuitRequest>();
  return request != nullptr && request->Requested();
}

}  // namespace engine
