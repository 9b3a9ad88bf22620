/*
 * Lays a dim cover and a separate hole rectangle on one canvas and checks that InvertedMask covers
 * everything but the hole. The fixture wires the objects and runs one frame, so each test starts
 * with the strips already laid out around the centred hole. Tests that move, scale or unset
 * something run another frame before they look, because the strips are expected to catch up then.
 * The result is read in two ways: pointer raycasts tell what lies at a point, and StripRect tells
 * where the strips are in canvas units.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "ui/InvertedMask.h"

namespace {

// A dim cover over the whole canvas with a hole of 200×100 at the centre (960, 540).
class InvertedMaskTest : public testing::Test {
 protected:
  InvertedMaskTest() {
    engine::Scene& scene = Game.GetScene();
    engine::GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::RectTransform>()->Fill();
    canvas.AddComponent<engine::Canvas>();

    engine::GameObject& hole = scene.CreateObject("Hole", &canvas);
    Hole = hole.AddComponent<engine::RectTransform>();
    // Anchors and position keep their defaults, which centre the rectangle: 960 ± 100 across and
    // 540 ± 50 down.
    Hole->SizeDelta = {200, 100};

    CoverObject = &scene.CreateObject("Cover", &canvas);
    // Kept inactive until Mask is assigned, so the cover first runs with its image and hole in
    // place.
    CoverObject->SetActive(false);
    CoverTransform = CoverObject->AddComponent<engine::RectTransform>();
    CoverTransform->Fill();
    Image = CoverObject->AddComponent<engine::UIImage>();
    Image->Tint = {0, 0, 0, 160};
    Image->Sprite = "ui/panel";
    // Created before the strips exist, so a later test can tell whether the strips were put
    // beneath it.
    engine::GameObject& hint = scene.CreateObject("Hint", CoverObject);
    hint.AddComponent<engine::RectTransform>();
    Cover = CoverObject->AddComponent<InvertedMask>();
    Cover->Mask = Hole;
    CoverObject->SetActive(true);
    Game.RunFrames(1);
  }

  // The graphic the pointer would hit at a canvas point (screen and canvas agree at 1920×1080).
  engine::UIGraphic* HitAt(engine::Vector2 point) {
    return Game.Service<engine::UIEventSystem>().RaycastInterface(point);
  }
  // True only when the hit graphic is on a direct child of the cover, as a strip is. The plain
  // image sits on the cover object itself, so a hit on it gives false here.
  bool Covered(engine::Vector2 point) {
    engine::UIGraphic* hit = HitAt(point);
    return hit != nullptr && hit->GetGameObject().Parent() == CoverObject;
  }

  engine::Engine Game;
  engine::RectTransform* Hole = nullptr;
  engine::GameObject* CoverObject = nullptr;
  engine::RectTransform* CoverTransform = nullptr;
  engine::UIImage* Image = nullptr;
  InvertedMask* Cover = nullptr;
};

struct Probe {
  const char* Name;
  engine::Vector2 Point;
  bool Covered;
};

// The hole spans x 860..1060, y 490..590.
const Probe kCentredHoleProbes[] = {
    {"hole centre", {960, 540}, false},
    {"inside the hole's top left", {865, 495}, false},
    {"inside the hole's bottom right", {1055, 585}, false},
    {"above", {960, 480}, true},
    {"below", {960, 600}, true},
    {"left", {850, 540}, true},
    {"right", {1070, 540}, true},
    {"top left corner of the screen", {5, 5}, true},
    {"bottom right corner of the screen", {1915, 1075}, true},
    {"beside the hole, above its top", {800, 480}, true},
};

TEST_F(InvertedMaskTest, CoversEverythingButTheHole) {
  for (const Probe& probe : kCentredHoleProbes) {
    SCOPED_TRACE(probe.Name);
    EXPECT_EQ(Covered(probe.Point), probe.Covered);
  }
  EXPECT_FALSE(Image->IsEnabled()) << "the whole image is not drawn over the hole";
}

TEST_F(InvertedMaskTest, StripsTileTheCoverAroundTheHole) {
  using S = InvertedMask;
  // Top and Bottom take the full width and Left and Right only the hole's height, so nothing
  // overlaps: 490 + 100 + 490 = 1080 down and 860 + 200 + 860 = 1920 across.
  EXPECT_EQ(Cover->StripRect(S::Top), (engine::Rect{0, 0, 1920, 490}));
  EXPECT_EQ(Cover->StripRect(S::Bottom), (engine::Rect{0, 590, 1920, 490}));
  EXPECT_EQ(Cover->StripRect(S::Left), (engine::Rect{0, 490, 860, 100}));
  EXPECT_EQ(Cover->StripRect(S::Right), (engine::Rect{1060, 490, 860, 100}));
  for (int i = 0; i < S::StripCount; ++i) {
    const engine::UIImage* strip = Cover->StripImage(static_cast<S::Strip>(i));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->Tint, Image->Tint);
    EXPECT_EQ(strip->Sprite, Image->Sprite);
  }
  const auto& children = CoverObject->Children();
  // Four strips and the hint.
  ASSERT_EQ(children.size(), 5u);
  EXPECT_EQ(children.back()->Name(), "Hint") << "the cover's own children stay on top";
}

TEST_F(InvertedMaskTest, TheStripsFollowTheHoleAndTheImage) {
  Hole->SetAnchoredPosition({-700, -400});  // centred at (260, 140)
  // The image is disabled by now, yet it still has to supply the strips' colour after the first
  // layout.
  Image->SetColor({255, 0, 0, 90});
  Game.RunFrames(1);
  EXPECT_FALSE(Covered({260, 140}));
  EXPECT_TRUE(Covered({960, 540})) << "the old hole is covered again";
  EXPECT_EQ(Cover->StripImage(InvertedMask::Left)->Tint, (engine::Color{255, 0, 0, 90}));
}

TEST_F(InvertedMaskTest, AHolePartlyOutsideTheCoverIsCutToIt) {
  // The cover is the right half of the screen; the hole straddles its left edge.
  CoverTransform->SetAnchors({0.5f, 0}, CoverTransform->AnchorMax);
  Hole->SetAnchoredPosition({0, 0});  // x 860..1060, the cover starts at 960
  Game.RunFrames(1);
  EXPECT_FALSE(Covered({1000, 540}));
  EXPECT_FALSE(Covered({900, 540})) << "left of the cover nothing is drawn at all";
  EXPECT_TRUE(Covered({1000, 480}));
  // The hole starts at 860 and the cover at 960, so the width is held at 0 instead of becoming
  // -100.
  EXPECT_EQ(Cover->StripRect(InvertedMask::Left).Width, 0.0f);
}

TEST_F(InvertedMaskTest, ScaledCoverKeepsTheHoleInCanvasUnits) {
  CoverTransform->SetScale({0.5f, 0.5f});  // 960×540 around the centre
  Game.RunFrames(1);
  // The scaled cover spans x 480..1440 and y 270..810. The hole keeps its size, so Top is 490 -
  // 270 = 220 high and Right is 1440 - 1060 = 380 wide.
  EXPECT_EQ(Cover->StripRect(InvertedMask::Top), (engine::Rect{480, 270, 960, 220}));
  EXPECT_EQ(Cover->StripRect(InvertedMask::Right), (engine::Rect{1060, 490, 380, 100}));
  EXPECT_FALSE(Covered({960, 540}));
  EXPECT_TRUE(Covered({500, 300}));
  EXPECT_FALSE(Covered({300, 200})) << "outside the scaled cover";
}

TEST_F(InvertedMaskTest, WithoutAHoleOrWhenDisabledTheImageCoversAll) {
  Cover->Mask = nullptr;
  Game.RunFrames(1);
  // Covered accepts only children of the cover, so without a mask the strips themselves must close
  // the hole.
  EXPECT_TRUE(Covered({960, 540}));

  Cover->Mask = Hole;
  // No frame runs before the checks: disabling has to hide the strips and bring the image back at
  // once.
  Cover->SetEnabled(false);
  EXPECT_TRUE(Image->IsEnabled());
  engine::UIGraphic* hit = HitAt({960, 540});
  EXPECT_EQ(hit, Image) << "the plain image, strips hidden";
  Cover->SetEnabled(true);
  Game.RunFrames(1);
  EXPECT_FALSE(Covered({960, 540}));
}

}  // namespace
