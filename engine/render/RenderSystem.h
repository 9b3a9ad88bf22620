#pragma once

// Drawing: each frame the scene becomes a list of textured quads (world sprites first, then the
// interface canvases in order), which one backend rasterises with SDL2's renderer, either into
// a window or, headless, into an image in memory. Headless runs draw nothing unless an image or
// screenshot is asked for, and a window is not redrawn when the list has not changed.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/render/DrawList.h"

namespace engine {

class RenderSystem : public EngineService {
 public:
  explicit RenderSystem(Engine& engine);
  ~RenderSystem() override;

  DrawList BuildDrawList();
  // Rasterises the scene as it stands into an image of the screen's size.
  Image RenderFrame();
  // Saves the frame being built as PNG at the end of this frame.
  void RequestScreenshot(std::filesystem::path file);
  // Draws into an SDL window (SDL_Window*) from now on.
  void AttachWindow(void* sdlWindow);
  // Forces the next window frame to be drawn (after a resize or expose).
  void Invalidate() { LastHash.reset(); }
  int64_t FramesPresented() const { return Presented; }

  void EndFrame() override;

  // Clear colour outside the canvas (letterbox bars).
  Color Background{8, 12, 20, 255};

 private:
  struct Backend;
  class Context;
  Engine& Owner;
  std::unique_ptr<Backend> Software;
  std::unique_ptr<Backend> Window;
  std::vector<std::filesystem::path> PendingScreenshots;
  std::optional<uint64_t> LastHash;
  bool SpritesUnavailable = false;
  // Said once too: without its fonts the interface draws no text, and each label would fail again.
  bool FontsUnavailable = false;
  int64_t Presented = 0;
};

}  // namespace engine
