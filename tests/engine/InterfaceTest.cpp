/*
 * Runs the interface in a headless engine, from JSON description to laid-out nodes, pointer and
 * text input, draw lists and rendered pixels. Each test builds a scene under one canvas, steps the
 * engine so that queued input and component updates take effect, then reads component state, the
 * draw list or the frame. Two kinds of draw list matter: BuildDrawList makes a new one from the
 * scene as it stands, while CurrentDrawList keeps the last one until a change is marked. Sprite
 * tests write their own small atlas to a temporary folder first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/EngineTypes.h"
#include "engine/Log.h"
#include "engine/SpriteAtlas.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Controls.h"
#include "engine/ui/EventSystem.h"

namespace {

using namespace engine;

// A headless engine with one canvas; nodes are described in JSON under it.
class InterfaceTest : public ::testing::Test {
 protected:
  // At the default 1920×1080 one canvas unit is one screen pixel, so pointer positions and pixel
  // probes can be worked out straight from the JSON. The types are registered before any Build,
  // because descriptions name their components by type.
  explicit InterfaceTest(int width = 1920, int height = 1080) {
    EngineConfig config;
    config.ScreenWidth = width;
    config.ScreenHeight = height;
    Game = std::make_unique<Engine>(std::move(config));
    RegisterEngineTypes(Game->Types());
  }
  // Takes a JSON array of nodes and hangs it under a new canvas, whose object is returned. Paths
  // given to Find and PlacedBounds therefore start with "Canvas/".
  GameObject& Build(const char* children) {
    Json canvas = Json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"},
                                 {"type": "RectTransform"}]})");
    canvas["children"] = Json::parse(children);
    return *Game->GetScene().InstantiateDescription(canvas, nullptr, "test canvas").front();
  }
  // Gives null both when no object has the path and when the object lacks the component. The tests
  // use the result unchecked, so path and component must match the JSON passed to Build.
  template <class T>
  T* Find(const char* path) {
    GameObject* object = Game->GetScene().FindByPath(path);
    return object ? object->GetComponent<T>() : nullptr;
  }
  // Works on the node's placement in the canvas, with anchors, pivots and the scale of its parents
  // already applied. The node must have a RectTransform.
  Rect PlacedBounds(const char* path) {
    CanvasPlacement placement;
    EXPECT_TRUE(PlaceOnCanvas(*Find<RectTransform>(path), placement));
    return placement.Bounds();
  }
  // Press and release each get a frame of their own, and the second Step means that any click has
  // been handled by the time this returns.
  void Tap(Vector2 at) {
    Game->GetInput().PointerDown(0, at);
    Game->Step();
    Game->GetInput().PointerUp(0, at);
    Game->Step();
  }
  std::unique_ptr<Engine> Game;
};

TEST_F(InterfaceTest, NodesAreLaidOutByAnchorsPivotAndOffset) {
  // Offsets run right and down from the anchor. Centre uses the default anchors and pivot in the
  // middle: (1920 − 200) / 2 = 860 and (1080 − 100) / 2 = 490. For Stretch, SizeDelta is added to
  // the span between the anchors: 1920 − 40 = 1880, which leaves 20 on each side.
  Build(R"([
    {"name": "Centre", "components": [{"type": "RectTransform", "SizeDelta": [200, 100]}]},
    {"name": "TopLeft", "components": [{"type": "RectTransform", "AnchorMin": [0, 0],
      "AnchorMax": [0, 0], "Pivot": [0, 0], "AnchoredPosition": [10, 20], "SizeDelta": [100, 50]}]},
    {"name": "Stretch", "components": [{"type": "RectTransform", "AnchorMin": [0, 0],
      "AnchorMax": [1, 1], "SizeDelta": [-40, -40]}]},
    {"name": "Scaled", "components": [{"type": "RectTransform", "SizeDelta": [400, 400],
      "Scale": [0.5, 0.5]}], "children": [
      {"name": "Corner", "components": [{"type": "RectTransform", "AnchorMin": [1, 1],
        "AnchorMax": [1, 1], "Pivot": [1, 1], "SizeDelta": [100, 100]}]}]}
  ])");
  struct Case {
    const char* Path;
    Rect Expected;
  };
  // For the last case, the parent's 400 units halve to 200 around (960, 540), so its lower right
  // corner is at (1060, 640). The child's 100 units become 50, and its pivot sits on that corner,
  // giving (1010, 590).
  const Case cases[] = {
      {"Canvas/Centre", {860, 490, 200, 100}},
      {"Canvas/TopLeft", {10, 20, 100, 50}},
      {"Canvas/Stretch", {20, 20, 1880, 1040}},
      // A child of a half-size parent shrinks with it, towards the parent's pivot.
      {"Canvas/Scaled/Corner", {1010, 590, 50, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path);
    Rect r = PlacedBounds(c.Path);
    EXPECT_NEAR(r.X, c.Expected.X, 1e-3);
    EXPECT_NEAR(r.Y, c.Expected.Y, 1e-3);
    EXPECT_NEAR(r.Width, c.Expected.Width, 1e-3);
    EXPECT_NEAR(r.Height, c.Expected.Height, 1e-3);
  }
}

TEST_F(InterfaceTest, AButtonIsHitExactlyUpToItsCornersAlsoWhenTurned) {
  Build(R"([
    {"name": "Button", "components": [{"type": "RectTransform", "AnchorMin": [0, 0],
      "AnchorMax": [0, 0], "Pivot": [0, 0], "AnchoredPosition": [100, 100],
      "SizeDelta": [300, 120]}, {"type": "UIImage"}, {"type": "UIButton"}]},
    {"name": "Turned", "components": [{"type": "RectTransform", "AnchorMin": [0, 0],
      "AnchorMax": [0, 0], "AnchoredPosition": [1200, 600], "SizeDelta": [200, 200],
      "Rotation": 45}, {"type": "UIImage"}]}
  ])");
  // No frame is stepped between Build and the raycasts, so a hit may not depend on one having run.
  // Turned has no button: a plain image is enough to be hit.
  UIEventSystem& events = Game->Service<UIEventSystem>();
  struct Case {
    Vector2 Point;
    bool Hit;
  };
  // The button covers 100 to 400 across and 100 to 220 down, and the points lie half a pixel to
  // either side of those edges. The turned square has its centre at (1200, 600) and a half
  // diagonal of about 141.4, so its upper tip is near y 458.6: 462 is inside and 455 is not. The
  // point (1105, 505) would be inside if the rotation were ignored.
  const Case corners[] = {
      {{100.5f, 100.5f}, true},
      {{399.5f, 100.5f}, true},
      {{100.5f, 219.5f}, true},
      {{399.5f, 219.5f}, true},
      {{99.5f, 100.5f}, false},
      {{400.5f, 219.5f}, false},
      {{100.5f, 99.5f}, false},
      {{100.5f, 220.5f}, false},
      // The turned square's bounding-box corner lies outside it; its tip does not.
      {{1105.0f, 505.0f}, false},
      {{1200.0f, 462.0f}, true},
      {{1200.0f, 455.0f}, false},
  };
  for (const Case& c : corners) {
    SCOPED_TRACE(std::to_string(c.Point.X) + "," + std::to_string(c.Point.Y));
    EXPECT_EQ(events.RaycastInterface(c.Point) != nullptr, c.Hit);
  }
}

TEST_F(InterfaceTest, AClickIsAPressAndReleaseOverTheSameButton) {
  Build(R"([
    {"name": "Button", "components": [{"type": "RectTransform", "SizeDelta": [300, 120]},
      {"type": "UIImage"}, {"type": "UIButton"}]}
  ])");
  auto* button = Find<UIButton>("Canvas/Button");
  int clicks = 0;
  button->OnClick.AddListener([&] { ++clicks; });
  Game->Step();

  Tap({960, 540});
  EXPECT_EQ(clicks, 1);

  // Pressed on the button, released beside it: no click.
  Game->GetInput().PointerDown(0, {960, 540});
  Game->Step();
  // Shows that the press did land, so the missing click below can only come from where the pointer
  // was released.
  EXPECT_TRUE(button->IsHeld());
  Game->GetInput().PointerUp(0, {1500, 540});
  Game->Step();
  EXPECT_EQ(clicks, 1);

  // Turning the button off must block both ways in: the pointer and a direct call to Press.
  button->Interactable = false;
  Tap({960, 540});
  button->Press();
  EXPECT_EQ(clicks, 1);
}

TEST_F(InterfaceTest, DraggingAListCancelsTheClickOfTheRowItStartedOn) {
  Build(R"([
    {"name": "List", "components": [{"type": "RectTransform", "SizeDelta": [600, 400]},
      {"type": "UIImage"}, {"type": "UIMask"}, {"type": "UIScrollView", "Content": "Canvas/List/Content"}],
     "children": [
      {"name": "Content", "components": [{"type": "RectTransform", "AnchorMin": [0, 0],
        "AnchorMax": [1, 0], "Pivot": [0.5, 0], "SizeDelta": [0, 1200]}], "children": [
        {"name": "Row", "components": [{"type": "RectTransform", "AnchorMin": [0, 0],
          "AnchorMax": [1, 0], "Pivot": [0.5, 0], "SizeDelta": [0, 100]},
          {"type": "UIImage"}, {"type": "UIButton"}]}]}]}
  ])");
  auto* row = Find<UIButton>("Canvas/List/Content/Row");
  auto* list = Find<UIScrollView>("Canvas/List");
  int clicks = 0;
  row->OnClick.AddListener([&] { ++clicks; });
  Game->Step();

  // The list's window spans y 340 to 740 and the row fills its first 100 units, so a press at 400
  // starts on the row.
  Game->GetInput().PointerDown(0, {960, 400});
  Game->Step();
  // The finger climbs in small steps, as in a real drag, and passes the window's top edge at 340
  // on the way. The list must go on following it there: 400 − 250 gives the 150 expected below.
  for (float y = 390; y >= 250; y -= 20) {
    Game->GetInput().PointerMove(0, {960, y});
    Game->Step();
  }
  Game->GetInput().PointerUp(0, {960, 250});
  Game->Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_NEAR(list->Position, 150.0f, 1.0f);
  EXPECT_FALSE(row->IsHeld());

  list->ScrollTo(10000);
  EXPECT_FLOAT_EQ(list->Position, 800.0f) << "content 1200 in a 400 window";
  list->OnScroll(3);
  // Scrolling by 3 goes back towards the start by 180, or 60 a unit: 800 − 180 = 620.
  EXPECT_FLOAT_EQ(list->Position, 620.0f);
}

TEST_F(InterfaceTest, ATextFieldTakesPersianTypingWithinItsLimit) {
  Build(R"([
    {"name": "Field", "components": [{"type": "RectTransform", "SizeDelta": [500, 80]},
      {"type": "UIImage"}, {"type": "UIInputField", "CharacterLimit": 6}]}
  ])");
  auto* field = Find<UIInputField>("Canvas/Field");
  Game->Step();
  Game->GetInput().TextEntered("نادیده");  // not focused yet
  Game->Step();
  EXPECT_EQ(field->Text, "");

  Tap({960, 540});
  EXPECT_TRUE(field->IsFocused());
  Game->GetInput().TextEntered("سلام");
  Game->Step();
  // Four letters are in already, so only two of these five characters fit: the space and the first
  // letter. Persian letters take two bytes each in UTF-8, so a limit counted in bytes would have
  // stopped after three letters.
  Game->GetInput().TextEntered(" دنیا");
  Game->Step();
  EXPECT_EQ(field->Text, "سلام د") << "six characters, never a split one";
  Game->GetInput().KeyPressed(Key::Backspace);
  Game->Step();
  // Backspace takes the whole two-byte letter and leaves the space before it.
  EXPECT_EQ(field->Text, "سلام ");

  int submitted = 0;
  field->OnSubmit.AddListener([&] { ++submitted; });
  Game->GetInput().KeyPressed(Key::Enter);
  Game->Step();
  EXPECT_EQ(submitted, 1);
  EXPECT_FALSE(field->IsFocused());
}

TEST_F(InterfaceTest, ASliderFollowsTheFingerFromTheRight) {
  Build(R"([
    {"name": "Slider", "components": [{"type": "RectTransform", "SizeDelta": [1000, 40]},
      {"type": "UIImage"}, {"type": "UISlider", "MaxValue": 10, "WholeNumbers": true}]}
  ])");
  auto* slider = Find<UISlider>("Canvas/Slider");
  Game->Step();
  Game->GetInput().PointerDown(0, {860, 540});  // 40% along from the left edge at 460
  Game->Step();
  // The slider spans 460 to 1460. The finger is 600 of 1000 units from the right edge, and 0.6 ×
  // 10 = 6.
  EXPECT_FLOAT_EQ(slider->Value, 6.0f) << "Persian sliders grow from the right";
  // Well past the left edge: unclamped this would be (1460 − 200) / 1000 × 10 = 12.6, so the value
  // must stop at MaxValue. The drag also goes on although the finger has left the slider.
  Game->GetInput().PointerMove(0, {200, 540});
  Game->Step();
  EXPECT_FLOAT_EQ(slider->Value, 10.0f);
  Game->GetInput().PointerUp(0, {200, 540});
  Game->Step();
}

TEST_F(InterfaceTest, ADropDownOpensItsOptionsAndTakesTheChosenOne) {
  Build(R"([
    {"name": "Drop", "components": [{"type": "RectTransform", "SizeDelta": [400, 64]},
      {"type": "UIImage"}, {"type": "UIDropdown", "Options": ["تهران", "اصفهان", "شیراز"],
       "CaptionText": "Canvas/Drop/Caption", "List": "Canvas/Drop/List"}],
     "children": [
      {"name": "Caption", "components": [{"type": "RectTransform"}, {"type": "UIText"}]},
      {"name": "List", "components": [{"type": "RectTransform", "AnchorMin": [0, 1],
        "AnchorMax": [1, 1], "Pivot": [0.5, 0], "SizeDelta": [0, 0]}]}]}
  ])");
  auto* drop = Find<UIDropdown>("Canvas/Drop");
  Game->Step();
  // The caption has no text in the JSON; the first frame fills it from the option at the starting
  // Value of 0.
  EXPECT_EQ(Find<UIText>("Canvas/Drop/Caption")->Text, "تهران");
  // The list node is anchored to the field's bottom edge with its pivot at its own top, so the
  // rows start at 572. The third one runs from 700 to 764, and the second tap lands in its middle
  // at 732.
  Tap({960, 540});
  ASSERT_TRUE(drop->IsOpen());
  // The third row: below the field (bottom at 572), rows of 64.
  Tap({960, 572 + 64 * 2 + 32});
  EXPECT_EQ(drop->Value, 2);
  EXPECT_FALSE(drop->IsOpen());
  EXPECT_EQ(Find<UIText>("Canvas/Drop/Caption")->Text, "شیراز");
}

// A square screen, which the 1920×1080 canvas cannot fill without bars.
class LetterboxTest : public InterfaceTest {
 protected:
  LetterboxTest() : InterfaceTest(1000, 1000) {}
};

TEST_F(LetterboxTest, MasksClipChildrenAndTheCanvasIsLetterboxed) {
  Build(R"([
    {"name": "Paper", "components": [{"type": "RectTransform", "AnchorMin": [0, 0],
      "AnchorMax": [1, 1], "SizeDelta": [0, 0]}, {"type": "UIImage", "Color": "#FFFFFF"}]},
    {"name": "Window", "components": [{"type": "RectTransform", "SizeDelta": [400, 400]},
      {"type": "UIImage", "Color": "#0000FF"}, {"type": "UIMask"}], "children": [
      {"name": "Spill", "components": [{"type": "RectTransform", "SizeDelta": [1200, 200]},
        {"type": "UIImage", "Color": "#FF0000"}]}]}
  ])");
  Game->Step();
  Image frame = Game->Service<RenderSystem>().RenderFrame();
  // Drops the alpha in the top byte and leaves red, green and blue, in that order from the high
  // end.
  auto rgb = [&](int x, int y) { return frame.At(x, y) & 0xFFFFFF; };
  // 1920×1080 fits 1000 wide at scale 0.5208: 562.5 tall, bars of 218.75 above and below.
  EXPECT_NE(rgb(500, 100), 0xFFFFFFu) << "bar";
  EXPECT_EQ(rgb(500, 240), 0xFFFFFFu) << "canvas";
  // The window is 400 canvas units (208 px) square in the middle; red spills only inside it.
  EXPECT_EQ(rgb(500, 500), 0xFF0000u);
  // The window's edges are at about 396 and 604, so 400 is just inside and 390 just outside.
  // Unmasked, the 1200-unit strip would be 625 px wide and would cover both.
  EXPECT_EQ(rgb(500 - 100, 500), 0xFF0000u);
  EXPECT_EQ(rgb(500 - 110, 500), 0xFFFFFFu) << "clipped by the mask";
  // The strip is 200 units, about 104 px, tall and starts near y 448; 420 is above it but still
  // within the window.
  EXPECT_EQ(rgb(500, 420), 0x0000FFu) << "the mask's own picture above the strip";
}

// A graphic wholly outside its mask adds nothing to the draw list; one partly inside is drawn
// (clipped); a turned one is kept, since it may reach past its unturned bounds.
TEST_F(InterfaceTest, AMaskLeavesOutTheGraphicsWhollyOutsideIt) {
  // The window covers y 340 to 740. Across is centred on its lower edge and so lies half in, while
  // Below starts at 890. Turned sits at the same place as Below, so that the rotation alone makes
  // the difference.
  Build(R"([
    {"name": "Window", "components": [{"type": "RectTransform", "SizeDelta": [400, 400]},
      {"type": "UIMask"}], "children": [
      {"name": "Inside", "components": [{"type": "RectTransform", "SizeDelta": [100, 100]},
        {"type": "UIImage", "Color": "#FF0000"}]},
      {"name": "Across", "components": [{"type": "RectTransform", "AnchoredPosition": [0, 200],
        "SizeDelta": [100, 100]}, {"type": "UIImage", "Color": "#00FF00"}]},
      {"name": "Below", "components": [{"type": "RectTransform", "AnchoredPosition": [0, 400],
        "SizeDelta": [100, 100]}, {"type": "UIImage", "Color": "#0000FF"}]},
      {"name": "Turned", "components": [{"type": "RectTransform", "AnchoredPosition": [0, 400],
        "SizeDelta": [100, 100], "Rotation": 45}, {"type": "UIImage", "Color": "#FFFF00"}]}]}
  ])");
  Game->Step();
  // Every graphic has a colour of its own, so a tint found among the commands tells which graphic
  // was kept.
  std::vector<Color> drawn;
  for (const DrawCommand& command : Game->Service<RenderSystem>().BuildDrawList().Commands)
    drawn.push_back(command.Tint);
  auto has = [&](Color color) {
    return std::find(drawn.begin(), drawn.end(), color) != drawn.end();
  };
  EXPECT_TRUE(has(Color{255, 0, 0, 255}));
  EXPECT_TRUE(has(Color{0, 255, 0, 255})) << "half inside";
  EXPECT_FALSE(has(Color{0, 0, 255, 255})) << "wholly below the window";
  EXPECT_TRUE(has(Color{255, 255, 0, 255})) << "turned";
}

TEST_F(InterfaceTest, AnUnchangedSceneGivesTheSameDrawList) {
  Build(R"([{"name": "Box", "components": [{"type": "RectTransform"},
    {"type": "UIImage", "Color": "#336699"}]}])");
  Game->Step();
  RenderSystem& render = Game->Service<RenderSystem>();
  // The hash must depend on what is drawn alone: running frames or building the list again may not
  // alter it.
  uint64_t first = render.BuildDrawList().Hash();
  Game->RunFrames(3);
  EXPECT_EQ(render.BuildDrawList().Hash(), first);
  // #336699 is (51, 102, 153), so blue differs by a single step and the hash must still notice.
  // Writing Tint directly is enough here, because BuildDrawList reads the scene anew.
  Find<UIImage>("Canvas/Box")->Tint = Color{51, 102, 154, 255};
  EXPECT_NE(render.BuildDrawList().Hash(), first);
}

// The draw list is built again only after a change that says so; an unmarked write is found by
// the check the test suite runs with.
TEST_F(InterfaceTest, TheDrawListIsBuiltAgainOnlyWhenSomethingChanged) {
  Build(R"([{"name": "Box", "components": [{"type": "RectTransform"},
    {"type": "UIImage", "Color": "#336699"}]},
    {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "UIText"}]}])");
  RenderSystem& render = Game->Service<RenderSystem>();
  // Off while builds are counted, so that this part rests on marked changes alone; it is turned on
  // again below for the unmarked write.
  render.CheckUnmarkedChanges = false;
  Game->Step();
  render.CurrentDrawList();
  Game->RunFrames(1);  // the build laid the canvas out, which is drawn once more
  render.CurrentDrawList();
  // The baseline for counting, taken once the extra build after the first layout is over.
  const int64_t settled = render.DrawListBuilds();
  struct Change {
    const char* Name;
    std::function<void()> Apply;
  };
  auto* box = Find<UIImage>("Canvas/Box");
  // The changes run in this order on the same scene and add up: "shown" needs "hidden" before it,
  // and "disabled" leaves the box off until it is enabled again further down.
  const std::vector<Change> changes = {
      {"colour",
       [&] {
         box->SetColor(Color{255, 0, 0, 255});
       }},
      {"sprite", [&] { box->SetSprite("ui/panel"); }},
      {"text", [&] { Find<UIText>("Canvas/Label")->SetText("سلام"); }},
      {"position",
       [&] {
         box->Transform()->SetAnchoredPosition({40, 0});
       }},
      {"size",
       [&] {
         box->Transform()->SetSizeDelta({300, 20});
       }},
      {"hidden", [&] { box->GetGameObject().SetActive(false); }},
      {"shown", [&] { box->GetGameObject().SetActive(true); }},
      {"disabled", [&] { box->SetEnabled(false); }},
      {"made", [&] { Game->GetScene().CreateObject("New", &box->GetGameObject()); }},
  };
  int64_t builds = settled;
  for (const Change& change : changes) {
    // Idle frames before each change show that stepping marks nothing, and that the change before
    // cost one build and no more.
    Game->RunFrames(2);
    render.CurrentDrawList();
    EXPECT_EQ(render.DrawListBuilds(), builds) << "an idle frame before: " << change.Name;
    change.Apply();
    render.CurrentDrawList();
    // The expected count goes up by exactly one a round, so a change that is missed or built twice
    // fails under its own name.
    EXPECT_EQ(render.DrawListBuilds(), ++builds) << change.Name;
  }
  // The same value again is no change.
  box->SetColor(box->Tint);
  render.CurrentDrawList();
  EXPECT_EQ(render.DrawListBuilds(), builds);

  render.CheckUnmarkedChanges = true;
  // The box was left disabled above. Enabling it is a marked change, and the call after it brings
  // the kept list up to date, so the tint written next is the only difference.
  box->SetEnabled(true);
  render.CurrentDrawList();
  box->Tint = Color{0, 255, 0, 255};  // written past its setter
  render.CurrentDrawList();
  // A second call with the write still unmarked: a check that reported every time would count 2.
  render.CurrentDrawList();
  EXPECT_EQ(render.UnmarkedChanges(), 1) << "said once";
  // The kept list still has the old tint while the fresh build has the green one, so the check
  // reports the difference without repairing it.
  EXPECT_NE(render.CurrentDrawList().Hash(), render.BuildDrawList().Hash())
      << "the kept list is drawn, as it would be without the check";
}

TEST_F(InterfaceTest, AnimatorTracksMoveAndFadeTheirNodes) {
  // The first track has no Target and so acts on the Banner itself; the second names the child it
  // moves.
  Build(R"([
    {"name": "Banner", "components": [{"type": "RectTransform"}, {"type": "UIImage"},
      {"type": "Animator", "States": [
        {"Name": "Idle", "Length": 1, "Loop": true},
        {"Name": "Show", "Length": 0.5, "Next": "Idle", "Tracks": [
          {"Property": "Alpha", "Keys": [{"Time": 0, "Value": [0]}, {"Time": 0.5, "Value": [1]}]},
          {"Target": "Badge", "Property": "Position",
           "Keys": [{"Time": 0, "Value": [0, 100]}, {"Time": 0.5, "Value": [0, 0]}]}]}]}],
     "children": [{"name": "Badge", "components": [{"type": "RectTransform"}, {"type": "UIImage"}]}]}
  ])");
  auto* animator = Find<Animator>("Canvas/Banner");
  Game->Step();
  animator->Play("Show");
  // Frames advance a sixtieth of a second, so 15 of them reach 0.25 of the 0.5 second clip. Alpha
  // is then 0.5 × 255, about 128, and the badge has covered half of the way from 100 to 0.
  Game->RunFrames(15);  // a quarter second: half way
  EXPECT_NEAR(Find<UIImage>("Canvas/Banner")->Tint.A, 128, 2);
  EXPECT_NEAR(Find<RectTransform>("Canvas/Banner/Badge")->AnchoredPosition.Y, 50.0f, 1.0f);
  EXPECT_FLOAT_EQ(animator->ClipLength("Show"), 0.5f);
  EXPECT_TRUE(animator->IsPlaying());
  // 31 frames in all, about 0.517 seconds: one frame past the end of Show, which then hands over
  // to its Next state.
  Game->RunFrames(16);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

// A one-page atlas of flat sprites written to a temporary folder, for pixel tests of sprites.
class SpriteFolder {
 public:
  // The first and third Border values are the left and right sides, the second and fourth the top
  // and bottom caps. Colour has its alpha in the top byte.
  struct Entry {
    std::string Name;
    int W, H;
    std::array<int, 4> Border;
    uint32_t Colour;
  };
  // Writes the page and its manifest in full before returning, so the folder can be handed to the
  // sprite library at once. The random number in the name keeps test runs going on at the same
  // time out of each other's files.
  explicit SpriteFolder(const std::vector<Entry>& sprites) {
    std::random_device seed;
    Root = std::filesystem::temp_directory_path() /
           ("tolvaris-sprites-" + std::to_string(std::mt19937_64(seed())()));
    std::filesystem::create_directories(Root);
    // Side by side with two transparent pixels between, as the bake pads them.
    int width = 2, height = 2;
    // Must add up the same way as the placing loop below, or sprites would run off the page. Two
    // sprites 12 and 8 wide give 2 + 14 + 10 = 26 across, and a height of 8 gives 8 + 4 = 12.
    for (const Entry& e : sprites) {
      width += e.W + 2;
      height = std::max(height, e.H + 4);
    }
    Image page(width, height, 0);
    Json manifest = {{"image", "test.png"}, {"width", width}, {"height", height}};
    manifest["sprites"] = Json::object();
    int x = 2;
    for (const Entry& e : sprites) {
      for (int y = 0; y < e.H; ++y)
        for (int i = 0; i < e.W; ++i) page.At(x + i, 2 + y) = e.Colour;
      // The position stored here has to match the pixels just written: the same x, and 2 rows down
      // from the top.
      manifest["sprites"][e.Name] = {
          {"x", x}, {"y", 2}, {"w", e.W}, {"h", e.H}, {"border", e.Border}};
      x += e.W + 2;
    }
    SavePng(page, Root / "test.png");
    // The stream is a temporary that ends with this statement, so the manifest is flushed and
    // closed before anyone reads it.
    std::ofstream(Root / "test.json") << manifest.dump();
  }
  ~SpriteFolder() {
    // With an error code the removal reports a failure instead of throwing it; a filesystem
    // exception leaving a destructor would end the whole test program.
    std::error_code ignored;
    std::filesystem::remove_all(Root, ignored);
  }
  std::filesystem::path Root;
};

TEST_F(InterfaceTest, ANineSliceWhoseBordersMeetStillFillsItsMiddle) {
  // A pill's caps take its whole height (the congress title, the studio clock): without a middle
  // row in the picture, the line where the borders meet must stretch over the box.
  struct Case {
    const char* Sprite;
    std::array<int, 4> Border;
  };
  const std::vector<Case> cases = {
      {"pill", {3, 4, 3, 4}},     // the caps take the whole height
      {"column", {4, 3, 4, 3}},   // the sides take the whole width
      {"meeting", {6, 4, 6, 4}},  // both: a single pixel is the middle
      {"framed", {2, 1, 2, 1}},   // an ordinary frame keeps working
  };
  std::vector<SpriteFolder::Entry> entries;
  for (const Case& c : cases) entries.push_back({c.Sprite, 12, 8, c.Border, 0xFFD03020u});
  // Entry 1 is "column". Its side borders of 4 and 4 only meet if the sprite is 8 wide instead of
  // 12, so this index is tied to the order of the cases.
  entries[1].W = 8;
  SpriteFolder folder(entries);
  // The "test/" in the sprite names below is the name of the manifest in this folder, without its
  // extension. The folder object lives to the end of the test, so the files are there when the
  // frame is rendered.
  Game->Service<SpriteLibrary>().SetFolder(folder.Root);
  Json nodes = Json::array();
  for (size_t i = 0; i < cases.size(); ++i) {
    // Boxes 400 wide are set 460 apart and so never touch. The first runs from 60 to 460 and the
    // last from 1440 to 1840, all within the canvas.
    nodes.push_back(
        {{"name", cases[i].Sprite},
         {"components",
          {{{"type", "RectTransform"},
            {"SizeDelta", {400, 100}},
            {"AnchoredPosition", {-700.0 + 460.0 * static_cast<double>(i), 0}}},
           {{"type", "UIImage"}, {"Sprite", std::string("test/") + cases[i].Sprite}}}}});
  }
  Build(nodes.dump().c_str());
  Game->Step();
  Image frame = Game->Service<RenderSystem>().RenderFrame();
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].Sprite);
    Rect box = PlacedBounds((std::string("Canvas/") + cases[i].Sprite).c_str());
    // The probes sit two or three pixels in from the edges, clear of rounding there. A middle that
    // failed to stretch would show up at the centre or halfway along an edge, even if the corners
    // were right.
    int cx = static_cast<int>(box.X + box.Width / 2), cy = static_cast<int>(box.Y + box.Height / 2);
    // The middle, the middle of each edge and a corner are the sprite's colour; outside is not.
    for (auto [x, y] : {std::pair{cx, cy}, std::pair{cx, static_cast<int>(box.Y) + 2},
                        std::pair{static_cast<int>(box.X) + 2, cy},
                        std::pair{static_cast<int>(box.X + box.Width) - 3, cy},
                        std::pair{static_cast<int>(box.X) + 2, static_cast<int>(box.Y) + 2}})
      EXPECT_EQ(frame.At(x, y) & 0xFFFFFF, 0xD03020u) << x << "," << y;
    EXPECT_NE(frame.At(cx, static_cast<int>(box.Y) - 3) & 0xFFFFFF, 0xD03020u) << "above";
  }
}

TEST_F(InterfaceTest, AButtonShowsItsStateOverTheColourItsImageWasGiven) {
  Build(R"([{"name": "Card", "components": [{"type": "RectTransform", "SizeDelta": [300, 200]},
    {"type": "UIImage", "Color": "#FFFFFF"},
    {"type": "UIButton", "PressedColor": "#808080", "DisabledColor": "#FF000080"}]}])");
  Game->Step();
  // The screen greys the card; the button must not paint it white again.
  Find<UIImage>("Canvas/Card")->SetColor(Color{128, 128, 128, 255});
  // Gives the button frames in which to apply its own state after the colour was set, which is
  // when it could overwrite the grey.
  Game->RunFrames(2);
  RenderSystem& render = Game->Service<RenderSystem>();
  auto centre = [&] { return render.RenderFrame().At(960, 540) & 0xFFFFFF; };
  EXPECT_EQ(centre(), 0x808080u) << "grey stays";
  // The state colour is applied on top when drawing; the tint that the screen has set is left as
  // it was.
  EXPECT_EQ(Find<UIImage>("Canvas/Card")->Tint, (Color{128, 128, 128, 255}));
  // Held: pressed colour times the grey.
  Game->GetInput().PointerDown(0, {960, 540});
  Game->Step();
  // Each channel is 128 × 128 / 255, about 64, which is 0x40.
  EXPECT_EQ(centre(), 0x404040u) << "pressed";
  Game->GetInput().PointerUp(0, {960, 540});
  Game->Step();
  EXPECT_EQ(centre(), 0x808080u) << "released";
  // Disabled: half transparent red over the grey, on the letterbox colour behind.
  Find<UIButton>("Canvas/Card")->Interactable = false;
  Game->Step();
  uint32_t disabled = centre();
  // Red over grey gives (128, 0, 0) at about half opacity, so the exact pixel depends on the
  // background. Only bounds are checked: red must lead green, and must stay below the 0x80 of an
  // opaque result.
  EXPECT_GT((disabled >> 16) & 0xFF, (disabled >> 8) & 0xFF) << std::hex << disabled;
  EXPECT_LT((disabled >> 16) & 0xFF, 0x80u) << std::hex << disabled;
  Find<UIButton>("Canvas/Card")->Interactable = true;
  Game->Step();
  // Back to the plain grey, so the pressed and disabled colours have left nothing behind in the
  // image.
  EXPECT_EQ(centre(), 0x808080u);
}

}  // namespace

namespace {

// An engine the game gave no fonts draws its pictures and no text, and says why once, not once a
// label a frame.
TEST_F(InterfaceTest, MissingFontsAreReportedOnceAndTheRestIsStillDrawn) {
  Build(R"([{"name": "First", "components": [{"type": "RectTransform", "SizeDelta": [400, 80]},
                                                {"type": "UIText", "Text": "سلام"}]},
            {"name": "Second", "components": [{"type": "RectTransform", "SizeDelta": [400, 80]},
                                                 {"type": "UIText", "Text": "دنیا"}]},
            {"name": "Panel", "components": [{"type": "RectTransform", "SizeDelta": [100, 100]},
                                                {"type": "UIImage"}]}])");
  // Must be in place before the first Step, so that a report made during that frame is captured
  // and counted too.
  engine::CaptureLogSink log;
  Game->Step();
  size_t firstCommands = Game->Service<RenderSystem>().BuildDrawList().Commands.size();
  // Two labels in two builds give at least four occasions to complain, yet the count below must be
  // 1. The second list must also match the first in size, so having reported the problem does not
  // alter what is drawn.
  size_t secondCommands = Game->Service<RenderSystem>().BuildDrawList().Commands.size();
  EXPECT_EQ(log.Count("no font is named"), 1u);
  EXPECT_EQ(firstCommands, 1u) << "the panel is drawn without the labels";
  EXPECT_EQ(secondCommands, firstCommands);
}

}  // namespace
