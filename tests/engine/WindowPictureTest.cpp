/*
 * Compares a window's screenshots with the picture a headless engine renders of the same scene.
 * Both engines build the scene through one helper; the headless frame is the reference, and the
 * windowed engine saves two PNG files, one early and one some frames later. Each must match the
 * reference in every pixel's colour, and the sprite pages behind them must have been decoded just
 * once.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/EngineTypes.h"
#include "engine/Graphics.h"
#include "engine/SpriteAtlas.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "support/GameFixture.h"
#include "support/ScopedEnvironment.h"

namespace {

using namespace engine;

// The baked art as a screen uses it: a full-screen background on its own page, pictures of the
// shared scene page, a sliced interface panel and a Persian label.
void BuildStudio(Engine& game) {
  RegisterEngineTypes(game.Types());
  // The background's anchors run from 0 to 1, so it stretches over the canvas; the other elements
  // have a fixed size and an offset.
  Json canvas = Json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"},
      {"type": "RectTransform"}], "children": [
    {"name": "Back", "components": [
      {"type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1]},
      {"type": "UIImage", "Sprite": "scenes/tv_studio"}]},
    {"name": "Host", "components": [
      {"type": "RectTransform", "SizeDelta": [520, 640], "AnchoredPosition": [-500, 0]},
      {"type": "UIImage", "Sprite": "scenes/host_woman"}]},
    {"name": "Panel", "components": [
      {"type": "RectTransform", "SizeDelta": [700, 300], "AnchoredPosition": [400, 100]},
      {"type": "UIImage", "Sprite": "ui/panel", "Sliced": true}]},
    {"name": "Label", "components": [
      {"type": "RectTransform", "SizeDelta": [600, 120], "AnchoredPosition": [400, 100]},
      {"type": "UIText", "Text": "بینندگان عزیز، شب بخیر", "FontSize": 48}]}]})");
  game.GetScene().InstantiateDescription(canvas, nullptr, "studio canvas");
  game.Step();
}

TEST(WindowPictureTest, AWindowScreenshotIsTheHeadlessPictureAndDecodesNoPageTwice) {
  // SDL reads these when it starts, so they are set before the window is created. The offscreen
  // driver and the software renderer let the test run without a display or a graphics card.
  ScopedEnvironment video("SDL_VIDEODRIVER", "offscreen");
  ScopedEnvironment renderer("SDL_RENDER_DRIVER", "software");
  ScopedEnvironment framebuffer("SDL_FRAMEBUFFER_ACCELERATION", "0");

  EngineConfig headlessConfig;
  headlessConfig.ScreenWidth = 1280;
  headlessConfig.ScreenHeight = 720;
  Engine headless(std::move(headlessConfig));
  BuildStudio(headless);
  Image expected = headless.Service<RenderSystem>().RenderFrame();
  // The studio is drawn, not the clear colour: a blank pair of pictures would prove nothing.
  size_t blank = 0;
  // The mask drops the top byte, so only the three colour bytes are compared. Of 1280 x 720 =
  // 921600 pixels, fewer than 9216 may be left blank.
  for (uint32_t pixel : expected.Pixels) blank += (pixel & 0xFFFFFF) == 0x080C14u;
  ASSERT_LT(blank, expected.Pixels.size() / 100);

  Engine windowed;
  std::unique_ptr<GameWindow> window;
  try {
    window = std::make_unique<GameWindow>(windowed, "test", 1280, 720);
  } catch (const std::runtime_error& error) {
    // A machine that cannot open such a window skips the test instead of failing it.
    GTEST_SKIP() << "no offscreen window: " << error.what();
  }
  BuildStudio(windowed);
  testing_support::TempFolder folder;
  RenderSystem& render = windowed.Service<RenderSystem>();
  // The request only names the file; the step after it draws the frame that is saved.
  render.RequestScreenshot(folder.Path() / "first.png");
  windowed.Step();
  windowed.RunFrames(3);
  // A second picture after more frames shows that reused textures still give the same result.
  render.RequestScreenshot(folder.Path() / "later.png");
  windowed.Step();
  EXPECT_GE(render.FramesPresented(), 1);

  for (const char* file : {"first.png", "later.png"}) {
    SCOPED_TRACE(file);
    Image shot = LoadPng(folder.Path() / file);
    // Equal sizes are required first, because the loop below indexes both pictures with one
    // counter.
    ASSERT_EQ(shot.Width, expected.Width);
    ASSERT_EQ(shot.Height, expected.Height);
    size_t differing = 0;
    for (size_t i = 0; i < shot.Pixels.size(); ++i)
      differing += (shot.Pixels[i] & 0xFFFFFF) != (expected.Pixels[i] & 0xFFFFFF);
    EXPECT_EQ(differing, 0u);
  }
  // The screenshots came from the window's own textures: every page drawn was decoded once.
  SpriteLibrary& sprites = windowed.Service<SpriteLibrary>();
  // The count belongs to the page and not to the sprite, so several pictures on one page still add
  // up to a single decode, even after two screenshots.
  for (const char* name : {"scenes/tv_studio", "scenes/host_woman", "ui/panel"})
    EXPECT_EQ(sprites.Find(name)->Page->DecodeCount(), 1) << name;
}

}  // namespace
