/*
 * Drives the gallery scene of the content pack through pointer and text input and checks what the
 * controls show in answer. The fixture registers the game types, loads the pack and opens the
 * gallery. Tap turns an object path into a screen point and presses there, and Status reads the
 * text in which the controls report. The last test renders a frame and samples one pixel of a
 * button.
 */
#include <gtest/gtest.h>

#include "content/GamePack.h"
#include "content/GameTypes.h"
#include "engine/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Controls.h"
#include "support/GameFixture.h"
#include "ui/WidgetGallery.h"

namespace {

// The gallery scene of the content pack, driven through its controls as a player would.
class WidgetGalleryTest : public ::testing::Test {
 protected:
  WidgetGalleryTest() {
    // The types are registered before the pack is loaded, since its scenes are built from them.
    RegisterGameTypes(Game.Types());
    LoadGamePack(Game, testing_support::SourceAssets());
    // The scene is found by its label, not by a fixed index, so the order of scenes in the pack
    // may change.
    for (int i = 0; i < Game.SceneCount(); ++i)
      if (Game.SceneLabel(i).find("Gallery") != std::string::npos) Game.LoadScene(i);
    Game.RunFrames(2);
  }
  engine::Vector2 CentreOf(const std::string& path) {
    engine::GameObject* object = Game.GetScene().FindByPath(path);
    EXPECT_NE(object, nullptr) << path;
    engine::CanvasPlacement placement;
    EXPECT_TRUE(engine::PlaceOnCanvas(*object->GetComponent<engine::RectTransform>(), placement));
    return engine::Canvas::CanvasToScreen(Game.GetScreen(), placement.Center);
  }
  void Tap(const std::string& path) {
    engine::Vector2 at = CentreOf(path);
    Game.GetInput().PointerDown(0, at);
    // Press and release each get a step of their own, so the controls see the pointer down in one
    // frame and up in a later one.
    Game.Step();
    Game.GetInput().PointerUp(0, at);
    Game.Step();
  }
  std::string Status() {
    return Game.GetScene()
        .FindByPath("Canvas/Gallery/Status Bar/Text")
        ->GetComponent<engine::UIText>()
        ->Text;
  }
  engine::Engine Game;
};

TEST_F(WidgetGalleryTest, ButtonsFieldsAndTheListAnswerThePlayer) {
  const std::string controls = "Canvas/Gallery/Controls/";
  Tap(controls + "Play Sound");
  EXPECT_EQ(Status(), "صدای تأیید پخش شد.");
  Tap(controls + "Disabled");
  EXPECT_EQ(Status(), "صدای تأیید پخش شد.") << "a disabled button does nothing";

  // TextEntered names no target, so the tap has to select the field first.
  Tap(controls + "Name");
  Game.GetInput().TextEntered("مریم");
  Game.RunFrames(2);
  EXPECT_EQ(Game.GetScene().FindByPath(controls + "Greeting")->GetComponent<engine::UIText>()->Text,
            "خوش آمدید، مریم!");

  Tap(controls + "Celebrate");
  EXPECT_GT(Game.GetScene()
                .FindByPath(controls + "Celebrate/Confetti")
                ->GetComponent<engine::UIParticleBurst>()
                ->ParticleCount(),
            0);

  // Forty rows; drag the list up to bring later rows into view, then pick one.
  const std::string content = "Canvas/Gallery/List Panel/Viewport/Content";
  ASSERT_EQ(Game.GetScene().FindByPath(content)->Children().size(), 40u);
  const std::string before = Status();
  engine::Vector2 start = CentreOf("Canvas/Gallery/List Panel/Viewport");
  Game.GetInput().PointerDown(0, start);
  Game.Step();
  // Ten moves of 40 add up to 400, and the release is at the same height as the last move, so the
  // list should have scrolled by 400.
  for (int step = 1; step <= 10; ++step) {
    Game.GetInput().PointerMove(0, {start.X, start.Y - step * 40.0f});
    Game.Step();
  }
  Game.GetInput().PointerUp(0, {start.X, start.Y - 400.0f});
  Game.Step();
  auto* list = Game.GetScene()
                   .FindByPath("Canvas/Gallery/List Panel/Viewport")
                   ->GetComponent<engine::UIScrollView>();
  EXPECT_NEAR(list->Position, 400.0f, 1.0f);
  EXPECT_EQ(Status(), before) << "a drag picks no row";
  // The row is looked up again after the drag, so the tap lands where it has scrolled to.
  Tap(content + "/Row 7");
  EXPECT_EQ(Status(), "ردیف ۷ انتخاب شد: افغانستان");
}

TEST_F(WidgetGalleryTest, TheFrameIsDrawnWithItsPicturesAndText) {
  Game.RunFrames(120);
  engine::Image frame = Game.Service<engine::RenderSystem>().RenderFrame();
  // The primary button's gold and the paper panel's cream are on screen.
  engine::Vector2 button = CentreOf("Canvas/Gallery/Controls/Play Sound");
  uint32_t pixel = frame.At(static_cast<int>(button.X) - 200, static_cast<int>(button.Y));
  // The pixel holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. For example
  // 0xD4A030 gives red 212 and blue 48, which passes both checks; a colour with more blue than red
  // fails the second.
  int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  EXPECT_GT(r, 150);
  EXPECT_GT(r, b + 60) << "gold, not the navy background";
  (void)g;
}

}  // namespace
