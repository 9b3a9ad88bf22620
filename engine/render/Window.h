#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Engine;

// A desktop window running the engine's frame loop in real time: events become input, frames
// run at 60 per second, and the renderer presents into the window when the picture changed.
class GameWindow {
 public:
  // Opens a window; throws std::runtime_error with SDL's reason when no display is available.
  GameWindow(Engine& engine, const std::string& title, int width, int height);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Runs until the window is closed, or for `maxFrames` frames when that is positive.
  // `beforeFrame`, when given, is called with the number of each frame (from 1) before it runs.
  void Run(int64_t maxFrames = 0, const std::function<void(int64_t)>& beforeFrame = {});

 private:
  bool PumpEvents();
  Engine& Owner;
  struct State;
  std::unique_ptr<State> Impl;
};

}  // namespace engine
