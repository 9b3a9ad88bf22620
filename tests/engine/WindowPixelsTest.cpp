/*
 * Draws one canvas twice, once through an SDL window on the dummy video driver and once as a
 * headless frame, and compares the two pictures pixel by pixel. The driver variables are set
 * first, then the engine is built, the scene is filled from a JSON description, and the window
 * runs and has its surface read back through SDL. The headless frame comes from the same engine
 * and scene, so the two pictures differ only where the two ways of drawing differ. The window has
 * to stay open until its surface has been read.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "content/GamePack.h"
#include "engine/Engine.h"
#include "engine/EngineTypes.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "support/ScopedEnvironment.h"

namespace {

using namespace engine;

// The newest window SDL has open.
SDL_Window* NewestWindow() {
  // SDL hands out window ids in rising order from 1, so the loop goes on past the first match and
  // keeps the last one. With no window open the result is null.
  SDL_Window* found = nullptr;
  for (Uint32 id = 1; id < 4096; ++id)
    if (SDL_Window* window = SDL_GetWindowFromID(id)) found = window;
  return found;
}

// A window drawn by SDL's software renderer shows what a headless frame shows, pixel for
// pixel: shapes, their soft edges, and the labels of charts.
TEST(WindowPixelsTest, AWindowsSoftwareRendererDrawsTheSameShapesAsAHeadlessFrame) {
  // Both variables have to be in place before the window is made, because SDL picks its video and
  // render drivers while starting them.
  ScopedEnvironment video("SDL_VIDEODRIVER", "dummy");
  ScopedEnvironment renderer("SDL_RENDER_DRIVER", "software");
  EngineConfig config;
  config.ScreenWidth = 960;
  config.ScreenHeight = 540;
  Engine game(std::move(config));
  RegisterEngineTypes(game.Types());
  game.SetFonts(ReadPackFonts(TOLVARIS_SOURCE_ASSETS));
  Json canvas = Json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"},
    {"type": "RectTransform"}], "children": [
    {"name": "Star", "components": [{"type": "RectTransform", "AnchorMin": [0, 0],
      "AnchorMax": [0, 0], "AnchoredPosition": [300, 300], "SizeDelta": [400, 400],
      "Rotation": 12},
      {"type": "UIPolygon", "FillColor": "#2E8B83", "OutlineColor": "#E8B84A",
       "OutlineWidth": 9, "OutlineJoin": "Round",
       "Points": [[0.5, 0], [0.62, 0.35], [1, 0.38], [0.7, 0.6], [0.8, 1], [0.5, 0.76],
                  [0.2, 1], [0.3, 0.6], [0, 0.38], [0.38, 0.35]]}]},
    {"name": "Line", "components": [{"type": "RectTransform", "AnchorMin": [0, 0],
      "AnchorMax": [0, 0], "AnchoredPosition": [1000, 280], "SizeDelta": [700, 420]},
      {"type": "UILineChart", "Series": [
        {"Values": [40, 52, 47, 61, 58], "Color": "#E8B84A", "Width": 6, "Markers": true},
        {"Values": [30, 28, 35, 33, 41], "Color": "#C8553D", "Width": 4}]}]},
    {"name": "Bars", "components": [{"type": "RectTransform", "AnchorMin": [0, 0],
      "AnchorMax": [0, 0], "AnchoredPosition": [1000, 800], "SizeDelta": [700, 420]},
      {"type": "UIBarChart", "Categories": ["نفت", "گندم", "فولاد"], "Series": [
        {"Values": [12, -4, 9], "Color": "#2E8B83"}, {"Values": [7, 5, -2], "Color": "#E8B84A"}]}]}
  ]})");
  game.GetScene().InstantiateDescription(canvas, nullptr, "test canvas");

  std::optional<GameWindow> window;
  // A machine that cannot open a window skips the test instead of failing it. The optional lets
  // the window be built inside the try block and live on after it.
  try {
    window.emplace(game, "shapes", 960, 540);
  } catch (const std::exception& error) {
    GTEST_SKIP() << "no window: " << error.what();
  }
  window->Run(2);
  ASSERT_EQ(game.Service<RenderSystem>().FramesPresented(), 1) << "drawn once: nothing changed";
  SDL_Window* sdlWindow = NewestWindow();
  ASSERT_NE(sdlWindow, nullptr);
  SDL_Renderer* sdlRenderer = SDL_GetRenderer(sdlWindow);
  SDL_RendererInfo info{};
  ASSERT_EQ(SDL_GetRendererInfo(sdlRenderer, &info), 0);
  // SDL's software renderer draws into the window's surface; with another driver the pixels read
  // below would not be the drawn picture.
  ASSERT_STREQ(info.name, "software");
  SDL_Surface* surface = SDL_GetWindowSurface(sdlWindow);
  ASSERT_NE(surface, nullptr);
  ASSERT_EQ(surface->w, 960);
  ASSERT_EQ(surface->h, 540);
  // Four bytes a pixel is what allows each row to be read as uint32_t.
  ASSERT_EQ(surface->format->BytesPerPixel, 4);

  Image headless = game.Service<RenderSystem>().RenderFrame();
  ASSERT_EQ(headless.Width, 960);
  SDL_LockSurface(surface);
  int different = 0, shapePixels = 0;
  for (int y = 0; y < 540; ++y) {
    // The pitch is in bytes and may be larger than 960 * 4, so the row is found by byte arithmetic
    // before the cast.
    const auto* row = reinterpret_cast<const uint32_t*>(
        static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch);
    for (int x = 0; x < 960; ++x) {
      Uint8 r = 0, g = 0, b = 0;
      SDL_GetRGB(row[x], surface->format, &r, &g, &b);
      // SDL_GetRGB undoes the surface's own channel order. Packed again, r 0x2E, g 0x8B and b 0x83
      // give 0x2E8B83, the layout of the headless pixel once its top byte is masked off.
      uint32_t windowPixel = (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
      uint32_t headlessPixel = headless.At(x, y) & 0xFFFFFF;
      different += windowPixel != headlessPixel;
      shapePixels += headlessPixel != 0x080C14;
    }
  }
  SDL_UnlockSurface(surface);
  EXPECT_EQ(different, 0);
  // Two blank pictures would also agree, so at least 25,921 pixels, just over a twentieth of the
  // frame, must differ from 0x080C14.
  EXPECT_GT(shapePixels, 960 * 540 / 20) << "the picture compared has the shapes in it";
}

}  // namespace
