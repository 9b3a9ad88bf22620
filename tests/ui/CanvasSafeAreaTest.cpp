#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "ui/CanvasSafeArea.h"

namespace {

// A canvas with a full-screen panel that a CanvasSafeArea fits to the screen's safe area.
struct SafeAreaScene {
  explicit SafeAreaScene(int width = 1920, int height = 1080) {
    engine::EngineConfig config;
    config.ScreenWidth = width;
    config.ScreenHeight = height;
    Game = std::make_unique<engine::Engine>(std::move(config));
    Game->GetScreen().Width = width;
    Game->GetScreen().Height = height;
    Game->GetScreen().SafeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    engine::GameObject& canvas = Game->GetScene().CreateObject("Canvas");
    canvas.AddComponent<engine::RectTransform>()->Fill();
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& panel = Game->GetScene().CreateObject("Safe", &canvas);
    panel.SetActive(false);
    Panel = panel.AddComponent<engine::RectTransform>();
    Panel->Fill();
    Fitter = panel.AddComponent<CanvasSafeArea>();
    Fitter->SafeAreaRect = Panel;
  }
  void Show() {
    Panel->GetGameObject().SetActive(true);
    Game->RunFrames(1);
  }
  std::unique_ptr<engine::Engine> Game;
  engine::RectTransform* Panel = nullptr;
  CanvasSafeArea* Fitter = nullptr;
};

void ExpectAnchors(const engine::RectTransform& rect, engine::Vector2 min, engine::Vector2 max) {
  EXPECT_FLOAT_EQ(rect.AnchorMin.X, min.X);
  EXPECT_FLOAT_EQ(rect.AnchorMin.Y, min.Y);
  EXPECT_FLOAT_EQ(rect.AnchorMax.X, max.X);
  EXPECT_FLOAT_EQ(rect.AnchorMax.Y, max.Y);
}

TEST(SafeAreaTest, ANotchedSafeAreaBecomesTheAnchors) {
  struct Case {
    const char* Name;
    engine::Rect Safe;  // pixels, y down
    engine::Vector2 Min, Max;
  };
  const Case cases[] = {
      {"whole screen", {0, 0, 1920, 1080}, {0, 0}, {1, 1}},
      {"notch on the left", {96, 0, 1824, 1080}, {0.05f, 0}, {1, 1}},
      {"notch left, rounded bottom", {96, 0, 1728, 1026}, {0.05f, 0}, {0.95f, 0.95f}},
      {"status bar on top", {0, 54, 1920, 1026}, {0, 0.05f}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SafeAreaScene scene;
    scene.Game->GetScreen().SafeArea = c.Safe;
    scene.Show();
    ExpectAnchors(*scene.Panel, c.Min, c.Max);
    EXPECT_EQ(scene.Fitter->lastSafeArea, c.Safe);
  }
}

TEST(SafeAreaTest, FollowsTheSafeAreaWhenItChanges) {
  SafeAreaScene scene;
  scene.Show();
  ExpectAnchors(*scene.Panel, {0, 0}, {1, 1});
  // The phone turned: the notch is on the right now.
  scene.Game->GetScreen().SafeArea = {0, 0, 1824, 1080};
  scene.Game->RunFrames(1);
  ExpectAnchors(*scene.Panel, {0, 0}, {0.95f, 1});
  // A screen that moved the anchors itself keeps them while the safe area holds.
  scene.Panel->AnchorMin = {0.2f, 0.2f};
  scene.Game->RunFrames(1);
  EXPECT_FLOAT_EQ(scene.Panel->AnchorMin.X, 0.2f);
}

TEST(SafeAreaTest, OnAWiderScreenTheAnchorsAreFractionsOfTheCanvas) {
  // 2340×1080: the 1920×1080 canvas sits centred with 210 pixels either side, which already
  // clears an 80-pixel notch; a 300-pixel notch cuts 90 pixels into the canvas.
  SafeAreaScene scene(2340, 1080);
  scene.Game->GetScreen().SafeArea = {80, 0, 2180, 1080};
  scene.Show();
  ExpectAnchors(*scene.Panel, {0, 0}, {1, 1});
  scene.Game->GetScreen().SafeArea = {300, 0, 2040, 1080};
  scene.Game->RunFrames(1);
  ExpectAnchors(*scene.Panel, {90.0f / 1920, 0}, {1, 1});
}

TEST(SafeAreaTest, NothingHappensWithoutARectangle) {
  SafeAreaScene scene;
  scene.Fitter->SafeAreaRect = nullptr;
  scene.Game->GetScreen().SafeArea = {96, 0, 1824, 1080};
  scene.Show();
  ExpectAnchors(*scene.Panel, {0, 0}, {1, 1});
}

}  // namespace
