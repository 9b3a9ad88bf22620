#pragma once

// Drawing: each frame the scene becomes a list of textured quads (world sprites first, then the
// interface canvases in order), which one backend rasterises with SDL2's renderer, either into
// a window or, headless, into an image in memory. Headless runs draw nothing unless an image or
// screenshot is asked for, and a window is not redrawn when the list has not changed.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Graphics.h"
#include "engine/Input.h"

namespace engine {

class AtlasPage;

struct DrawCommand {
  const AtlasPage* Page = nullptr;    // a sprite's page, decoded when first drawn
  const Image* Pixels = nullptr;      // null (and no page): a flat colour
  std::shared_ptr<const Image> Keep;  // keeps rendered text alive while it is drawn
  int SrcX = 0, SrcY = 0, SrcW = 0, SrcH = 0;
  Rect Dst;         // screen pixels, before rotation
  float Angle = 0;  // degrees about the centre of Dst
  Color Tint;
  std::optional<Rect> Clip;  // screen pixels
};

struct DrawList {
  std::vector<DrawCommand> Commands;
  // Equal lists give equal hashes; a window redraws only when it changes.
  uint64_t Hash() const;
};

class RenderSystem : public EngineService {
 public:
  explicit RenderSystem(Engine& engine);
  ~RenderSystem() override;

  DrawList BuildDrawList();
  // Rasterises the scene as it stands into an image of the screen's size: in a window with
  // the window's renderer (read back), else with a software renderer.
  Image RenderFrame();
  // Saves the frame being built as PNG at the end of this frame. In a window it is the window's
  // own picture read back, so no second set of textures is made.
  void RequestScreenshot(std::filesystem::path file);
  // Draws into an SDL window (SDL_Window*) from now on.
  void AttachWindow(void* sdlWindow);
  // Forces the next window frame to be drawn (after a resize or expose).
  void Invalidate() { LastHash.reset(); }
  int64_t FramesPresented() const { return Presented; }
  // Says in the log (Info) how long after `start` the window presented its first frame.
  void MeasureStartUpFrom(std::chrono::steady_clock::time_point start) { StartedAt = start; }

  void EndFrame() override;

  // Clear colour outside the canvas (letterbox bars).
  Color Background{8, 12, 20, 255};

 private:
  struct Backend;
  void SaveScreenshots(const Image& frame);
  void AfterFirstPresent();

  Engine& Owner;
  std::unique_ptr<Backend> Software;
  std::unique_ptr<Backend> Window;
  std::vector<std::filesystem::path> PendingScreenshots;
  std::optional<uint64_t> LastHash;
  bool SpritesUnavailable = false;
  // Said once too: without its fonts the interface draws no text, and each label would fail again.
  bool FontsUnavailable = false;
  int64_t Presented = 0;
  std::optional<std::chrono::steady_clock::time_point> StartedAt;
  // Pages decoded ahead (after the first window frame) are still being taken into textures.
  bool bDecodingAhead = false;
};

}  // namespace engine
