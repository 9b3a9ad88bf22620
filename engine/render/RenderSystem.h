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
#include "engine/render/DrawList.h"

namespace engine {

class RenderSystem : public EngineService {
 public:
  explicit RenderSystem(Engine& engine);
  ~RenderSystem() override;

  // Builds the scene's draw list now, whether or not anything changed.
  DrawList BuildDrawList();
  // The draw list of the scene as it stands: built again only when the canvas was marked
  // changed (Engine::MarkCanvasChanged) or the screen changed size since the last build.
  const DrawList& CurrentDrawList();
  int64_t DrawListBuilds() const { return Builds; }
  // Checks every frame that an unmarked frame would have drawn the same list, and logs an error
  // for one that would not (set by TOLVARIS_CHECK_CANVAS=1; the test suite runs with it). What
  // is drawn stays the kept list either way.
  bool CheckUnmarkedChanges = false;
  int64_t UnmarkedChanges() const { return Unmarked; }
  // Rasterises the scene as it stands into an image of the screen's size: in a window with
  // the window's renderer (read back), else with a software renderer.
  Image RenderFrame();
  // Saves the frame being built as PNG at the end of this frame. In a window it is the window's
  // own picture read back, so no second set of textures is made.
  void RequestScreenshot(std::filesystem::path file);
  // Draws into an SDL window (SDL_Window*) from now on.
  void AttachWindow(void* sdlWindow);
  // Frees the window's renderer and textures; called before the window itself goes.
  void DetachWindow();
  // Forces the next window frame to be drawn (after a resize or expose).
  void Invalidate() {
    LastHash.reset();
    bForcePresent = true;
  }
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
  class Context;
  Engine& Owner;
  std::unique_ptr<Backend> Software;
  std::unique_ptr<Backend> Window;
  std::vector<std::filesystem::path> PendingScreenshots;
  std::optional<uint64_t> LastHash;
  bool bForcePresent = true;
  DrawList Current;
  // What the current list was built from: the change count and the screen size.
  std::optional<uint64_t> BuiltAtChange;
  int BuiltWidth = 0, BuiltHeight = 0;
  int64_t Builds = 0;
  int64_t Unmarked = 0;
  uint64_t LastUnmarkedHash = 0;
  bool SpritesUnavailable = false;
  // Said once too: without its fonts the interface draws no text, and each label would fail again.
  bool FontsUnavailable = false;
  int64_t Presented = 0;
  std::optional<std::chrono::steady_clock::time_point> StartedAt;
  // Pages decoded ahead (after the first window frame) are still being taken into textures.
  bool bDecodingAhead = false;
};

}  // namespace engine
