/*
 * Checks polygon shapes in the world from their geometry to their drawing: which points they
 * contain, which taps they take, how they are cut into triangles, and how fills and outlines reach
 * the draw list. The fixture supplies an engine, a camera and the event system. Some tests send
 * pointer input and run frames, while others ask a renderer for its draw commands directly, with
 * no frame in between. Expected values come from the ring's own area, from corners projected
 * through the same camera, or from a second renderer that has never drawn before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/World2D.h"
#include "engine/WorldShapes.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Pointer.h"

namespace {

using namespace engine;

// A "C" opening to the right: 4×4 units with a 2×2 notch cut from the middle of its right side.
const std::vector<Vector2> kCShape = {{-2, -2}, {2, -2}, {2, -1}, {0, -1},
                                      {0, 1},   {2, 1},  {2, 2},  {-2, 2}};
// A square 4 units across with a square hole 2 units across.
const PolygonList kSquareWithHole = {{{-2, -2}, {2, -2}, {2, 2}, {-2, 2}},
                                     {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};

// The shoelace sum, halved. Index j trails i and starts on the last point, so the closing edge is
// counted too, and the absolute value makes the winding direction irrelevant. For kCShape it gives
// 16 - 4 = 12. An empty ring gives 0, since the loop never runs.
double Area(const std::vector<Vector2>& ring) {
  double twice = 0;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
    twice +=
        static_cast<double>(ring[j].X) * ring[i].Y - static_cast<double>(ring[i].X) * ring[j].Y;
  return std::abs(twice) / 2;
}

// Counts the clicks that reach its object through the event system.
class ClickCounter : public Component, public IPointerHandler {
  TOLVARIS_COMPONENT(ClickCounter)
 public:
  int Clicks = 0;
  void OnPointerClick(const PointerEvent&) override { ++Clicks; }
};

// A camera at orthographic size 5 and the event system, headless on a 1920×1080 screen.
class WorldShapesTest : public testing::Test {
 public:
  WorldShapesTest() {
    GameObject& camera = Game.GetScene().CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    Eye = camera.AddComponent<Camera>();
    Eye->OrthographicSize = 5;
    Game.Service<UIEventSystem>();
  }

  // An object at `position` whose collider (and, when asked, renderer) is the rings.
  GameObject& Shape(const std::string& name, const PolygonList& rings, Vector2 position = {}) {
    GameObject& object = Game.GetScene().CreateObject(name);
    object.AddComponent<Transform2D>()->LocalPosition = position;
    object.AddComponent<PolygonCollider2D>()->Polygons = rings;
    object.AddComponent<ClickCounter>();
    return object;
  }

  // Projects the world point through the camera and presses and releases at that one pixel. Each
  // half gets its own frame, so the event system handles the press before it meets the release.
  void TapWorld(Vector2 world) {
    Vector2 at = WorldToScreen(Eye, Game.GetScreen(), world);
    Game.GetInput().PointerDown(0, at);
    Game.RunFrames(1);
    Game.GetInput().PointerUp(0, at);
    Game.RunFrames(1);
  }

  Engine Game;
  // Points at a component owned by the scene inside Game, so it is valid only as long as the
  // camera object is.
  Camera* Eye = nullptr;
};

// One point tried against a set of rings, with the answer expected; Name only labels a failure.
struct HitCase {
  const char* Name;
  PolygonList Rings;
  Vector2 Point;
  bool Inside;
};

// Under the even-odd rule a point is inside when a ray from it crosses an odd number of edges,
// counted over all rings together. In kSquareWithHole a ray to the right from (1.5, 0) crosses
// only x = 2, so it is inside, while from (0, 0) it crosses x = 1 and x = 2, so it is outside. The
// last case lies right on the line between its two points and still counts as outside, because two
// points enclose nothing.
TEST(PolygonsContainTest, FollowsTheShapeAndTheEvenOddRule) {
  const HitCase cases[] = {
      {"C upper arm", {kCShape}, {1.5f, 1.5f}, true},
      {"C lower arm", {kCShape}, {1.5f, -1.5f}, true},
      {"C spine", {kCShape}, {-1.5f, 0}, true},
      {"C notch", {kCShape}, {1, 0}, false},
      {"C beyond", {kCShape}, {3, 0}, false},
      {"hole's ring", kSquareWithHole, {1.5f, 0}, true},
      {"hole", kSquareWithHole, {0, 0}, false},
      {"beyond the hole's square", kSquareWithHole, {0, 2.5f}, false},
      {"ring of two points is no shape", {{{0, 0}, {4, 4}}}, {1, 1}, false},
  };
  for (const HitCase& c : cases) EXPECT_EQ(PolygonsContain(c.Rings, c.Point), c.Inside) << c.Name;
}

// World points have to be taken back through position and scale before the rings are tested: (13,
// 8) becomes (1.5, 1.5) in the upper arm, and (12, 5) becomes (1, 0) in the notch. The last point
// would hit if the transform were ignored.
TEST_F(WorldShapesTest, ColliderFollowsItsTransform) {
  GameObject& c = Shape("C", {kCShape}, {10, 5});
  c.GetComponent<Transform2D>()->LocalScale = {2, 2};
  auto* collider = c.GetComponent<PolygonCollider2D>();
  EXPECT_TRUE(collider->ContainsWorldPoint({10 + 3, 5 + 3}));  // upper arm, scaled
  EXPECT_FALSE(collider->ContainsWorldPoint({10 + 2, 5}));     // notch, scaled
  EXPECT_FALSE(collider->ContainsWorldPoint({1.5f, 1.5f}));    // where it would be unmoved
}

// Each tap must reach exactly one of the three counters. The notch tap at (1, 0) lies within the
// bounding box of the "C" but outside its ring, so it has to fall through to the sea. The
// neighbour covers x from 2.5 to 3.5 and y from -0.5 to 0.5, which is where the tap at (3, 0)
// lands.
TEST_F(WorldShapesTest, TapsReachTheShapeUnderThePointerOnly) {
  // A "C" with a square sitting in its notch's mouth further right, and a big box collider
  // under both, as the sea under the land.
  GameObject& sea = Game.GetScene().CreateObject("Sea");
  sea.AddComponent<Transform2D>();
  sea.AddComponent<BoxCollider2D>()->Size = {40, 20};
  // The sea's box lies under every tap in the table, so only its lower order lets the shapes above
  // it win.
  sea.GetComponent<BoxCollider2D>()->SortingOrder = -1;
  auto* seaClicks = sea.AddComponent<ClickCounter>();
  auto* cClicks = Shape("C", {kCShape}).GetComponent<ClickCounter>();
  auto* neighbourClicks = Shape("Neighbour", {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, {2.5f, -0.5f})
                              .GetComponent<ClickCounter>();
  Game.RunFrames(1);

  struct Tap {
    const char* Name;
    Vector2 World;
    int C, Neighbour, Sea;
  };
  const Tap taps[] = {
      {"upper arm", {1.5f, 1.5f}, 1, 0, 0},
      {"spine", {-1.5f, 0}, 1, 0, 0},
      {"notch", {1, 0}, 0, 0, 1},
      {"neighbour", {3, 0}, 0, 1, 0},
      {"sea", {-4, 3}, 0, 0, 1},
  };
  for (const Tap& tap : taps) {
    // Cleared before each tap, so the table holds the clicks of that one tap and not a running
    // total.
    cClicks->Clicks = neighbourClicks->Clicks = seaClicks->Clicks = 0;
    TapWorld(tap.World);
    EXPECT_EQ(cClicks->Clicks, tap.C) << tap.Name;
    EXPECT_EQ(neighbourClicks->Clicks, tap.Neighbour) << tap.Name;
    EXPECT_EQ(seaClicks->Clicks, tap.Sea) << tap.Name;
  }
}

// Triangles holds indices into the ring, three to a triangle. If the triangles leave a gap or
// spill over the notch, their summed area moves away from the ring's. The "C" and the star are
// concave, so a plain fan from one corner would not be enough to rely on. The tolerance is
// relative: for the "C", with area 12, it is 0.0012.
TEST(PolygonRendererTest, TrianglesCoverEachRingsArea) {
  const std::vector<Vector2> star = {{0, 3},  {0.8f, 1},  {3, 1},   {1.2f, -0.4f},
                                     {2, -3}, {0, -1.5f}, {-2, -3}, {-1.2f, -0.4f},
                                     {-3, 1}, {-0.8f, 1}};
  PolygonRenderer renderer;
  renderer.Polygons = {kCShape, star, {{0, 0}, {5, 0}, {0, 5}}};
  const auto& shapes = renderer.Shapes();
  ASSERT_EQ(shapes.size(), renderer.Polygons.size());
  for (size_t r = 0; r < shapes.size(); ++r) {
    const auto& ring = renderer.Polygons[r];
    double covered = 0;
    // Written as t + 2 < size, because size() - 2 would wrap round to a huge number on an empty
    // list.
    for (size_t t = 0; t + 2 < shapes[r].Triangles.size(); t += 3)
      covered += Area({ring[shapes[r].Triangles[t]], ring[shapes[r].Triangles[t + 1]],
                       ring[shapes[r].Triangles[t + 2]]});
    EXPECT_NEAR(covered, Area(ring), 1e-4 * Area(ring)) << "ring " << r;
  }
  // Rings written into the field again are cut again.
  renderer.Polygons = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
  // The field is written directly, without SetPolygons, so Shapes() has to notice the change
  // itself; a stale answer would still hold three entries. A square is cut into two triangles,
  // hence six indices.
  ASSERT_EQ(renderer.Shapes().size(), 1u);
  EXPECT_EQ(renderer.Shapes()[0].Triangles.size(), 6u);
}

// A setter has to raise the canvas change count when its value differs, and leave it alone when it
// does not. The rows build on one another: "same fill colour" is unchanged only because the row
// before it set that colour, and "outline width" differs from the row before it in width alone, 2
// to 3. Reordering the rows changes what they expect.
TEST_F(WorldShapesTest, SettersMarkTheCanvasAndAnUnchangedValueDoesNot) {
  GameObject& object = Game.GetScene().CreateObject("Shape");
  object.AddComponent<Transform2D>();
  auto* renderer = object.AddComponent<PolygonRenderer>();
  renderer->Polygons = {kCShape};
  renderer->FillColor = Color{10, 20, 30, 255};
  // Draws the values written straight into the fields first, so the counts below belong to the
  // setters.
  Game.RunFrames(1);

  struct Change {
    const char* Name;
    std::function<void()> Apply;
    bool Marks;
  };
  const Change changes[] = {
      {"fill colour",
       [&] {
         renderer->SetFillColor(Color{200, 20, 30, 255});
       },
       true},
      {"same fill colour",
       [&] {
         renderer->SetFillColor(Color{200, 20, 30, 255});
       },
       false},
      {"outline",
       [&] {
         renderer->SetOutline(Color{0, 0, 0, 255}, 2);
       },
       true},
      {"outline width",
       [&] {
         renderer->SetOutline(Color{0, 0, 0, 255}, 3);
       },
       true},
      {"points",
       [&] {
         renderer->SetPolygons({{{0, 0}, {3, 0}, {0, 3}}});
       },
       true},
      {"same points",
       [&] {
         renderer->SetPolygons({{{0, 0}, {3, 0}, {0, 3}}});
       },
       false},
      {"sorting order", [&] { renderer->SetSortingOrder(4); }, true},
  };
  for (const Change& change : changes) {
    const uint64_t before = Game.CanvasChangeCount();
    change.Apply();
    EXPECT_EQ(Game.CanvasChangeCount() != before, change.Marks) << change.Name;
    // A frame after each change lets the render system compare what it draws with what was marked,
    // which the final UnmarkedChanges check relies on.
    Game.RunFrames(1);
  }
  // The suite's frame check saw every drawn change marked.
  EXPECT_EQ(Game.Service<RenderSystem>().UnmarkedChanges(), 0);
}

// The rows of fully opaque outline vertices around a horizontal edge at screen row `y`.
float OpaqueThickness(const DrawList& list, float y, float x0, float x1) {
  // The limits start crossed over, so if no vertex matches the result is about -2e9 and the
  // caller's check fails instead of passing by chance.
  float low = 1e9f, high = -1e9f;
  for (const DrawCommand& command : list.Commands)
    for (const DrawVertex& v : command.Triangles)
      if (v.Tint.A == 255 && std::abs(v.Position.Y - y) < 10 && v.Position.X > x0 &&
          v.Position.X < x1) {
        // Only vertices with alpha 255 get here, which leaves out partly transparent ones, and the
        // 10 pixel band around y keeps out the shape's other horizontal edge.
        low = std::min(low, v.Position.Y);
        high = std::max(high, v.Position.Y);
      }
  return high - low;
}

// Changes the camera from size 10 to size 2 and measures the same outline in screen pixels. The
// width has to stay 3 within 0.05, although the square itself grows fivefold on screen.
TEST_F(WorldShapesTest, OutlineKeepsItsPixelWidthAtEveryZoom) {
  GameObject& object = Game.GetScene().CreateObject("Square");
  object.AddComponent<Transform2D>();
  auto* renderer = object.AddComponent<PolygonRenderer>();
  // Corners along the top edge, where the outline's vertices are measured.
  renderer->Polygons = {{{-1, -1}, {1, -1}, {1, 1}, {0.5f, 1}, {-0.5f, 1}, {-1, 1}}};
  // A fully transparent fill, so that the opaque vertices being measured belong to the outline
  // alone.
  renderer->FillColor = Color{0, 0, 0, 0};
  renderer->SetOutline(Color{255, 255, 255, 255}, 3);
  for (float size : {10.0f, 2.0f}) {
    Eye->OrthographicSize = size;
    DrawList list;
    renderer->AddDrawCommands(list, Eye, Game.GetScreen());
    const Vector2 topLeft = WorldToScreen(Eye, Game.GetScreen(), {-1, 1});
    const Vector2 topRight = WorldToScreen(Eye, Game.GetScreen(), {1, 1});
    // The span is drawn in by 8 pixels at both ends to keep the joins at the square's corners out
    // of the measurement.
    EXPECT_NEAR(OpaqueThickness(list, topLeft.Y, topLeft.X + 8, topRight.X - 8), 3.0f, 0.05f)
        << "size " << size;
  }
}

// The objects are created in the order 5, 1, 3, so a list that merely followed creation order
// would fail. The fill tint tells the two shapes apart: blue must come first and red last.
TEST_F(WorldShapesTest, ShapesAreDrawnInSortingOrderWithSprites) {
  auto add = [&](const char* name, int order, Color color) {
    GameObject& object = Game.GetScene().CreateObject(name);
    object.AddComponent<Transform2D>();
    auto* renderer = object.AddComponent<PolygonRenderer>();
    renderer->Polygons = {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
    renderer->FillColor = color;
    renderer->SortingOrder = order;
  };
  add("Top", 5, Color{255, 0, 0, 255});
  add("Bottom", 1, Color{0, 0, 255, 255});
  GameObject& sprite = Game.GetScene().CreateObject("Sprite");
  sprite.AddComponent<Transform2D>();
  sprite.AddComponent<SpriteRenderer>()->SortingOrder = 3;
  const DrawList list = Game.Service<RenderSystem>().BuildDrawList();
  ASSERT_EQ(list.Commands.size(), 3u);
  EXPECT_EQ(list.Commands[0].Triangles.at(0).Tint, (Color{0, 0, 255, 255}));
  EXPECT_TRUE(list.Commands[1].Triangles.empty()) << "the sprite between the shapes";
  EXPECT_EQ(list.Commands[2].Triangles.at(0).Tint, (Color{255, 0, 0, 255}));
}

// The same list is handed to both calls, and commands are added to it. It must still be empty
// after the first call and hold one command once the camera stands over the ring.
TEST_F(WorldShapesTest, RingsOffTheScreenAreNotDrawn) {
  GameObject& object = Game.GetScene().CreateObject("Far");
  object.AddComponent<Transform2D>();
  auto* renderer = object.AddComponent<PolygonRenderer>();
  renderer->Polygons = {{{100, 100}, {101, 100}, {101, 101}}};
  renderer->FillColor = Color{255, 255, 255, 255};
  DrawList list;
  renderer->AddDrawCommands(list, Eye, Game.GetScreen());
  EXPECT_TRUE(list.Commands.empty());
  Eye->Position = {100.5f, 100.5f};
  renderer->AddDrawCommands(list, Eye, Game.GetScreen());
  EXPECT_EQ(list.Commands.size(), 1u);
}

// A renderer that has drawn through other zooms, pans, places and looks draws what a fresh one
// draws at the present state: the triangles it keeps follow the camera and are made again when
// the look changes.
TEST_F(WorldShapesTest, KeptTrianglesDrawAsFreshOnesAtEveryZoomPanAndLook) {
  PolygonList rings = {kCShape};
  std::vector<Vector2> circle;
  // 96 steps of 0.0654498 radians make one full turn, so this is a circle of radius 1.5 around (4,
  // 1), closed without repeating its first point.
  for (int i = 0; i < 96; ++i)
    circle.push_back({4 + 1.5f * std::cos(i * 0.0654498f), 1 + 1.5f * std::sin(i * 0.0654498f)});
  rings.push_back(circle);
  // Both the kept and the fresh renderers come from here, so they differ only in what they have
  // drawn before.
  auto make = [&](const std::string& name) {
    GameObject& object = Game.GetScene().CreateObject(name);
    object.AddComponent<Transform2D>();
    auto* renderer = object.AddComponent<PolygonRenderer>();
    renderer->Polygons = rings;
    renderer->FillColor = Color{40, 90, 160, 255};
    renderer->SetOutline(Color{10, 20, 30, 200}, 1.5f);
    return renderer;
  };
  PolygonRenderer* kept = make("Kept");
  struct Step {
    const char* Name;
    float Size;
    Vector2 Eye;
    Vector2 Place;
    Color Fill;
    float Width;
  };
  const Color blue{40, 90, 160, 255}, sand{220, 200, 150, 255};
  // Each step changes part of the state left by the one before, so the kept renderer meets zoom,
  // pan, place, fill and width changes separately at first. The last step returns to the first
  // zoom with another look, where triangles kept from "far" would be wrong.
  const Step steps[] = {
      {"far", 10, {0, 0}, {0, 0}, blue, 1.5f},
      {"panned", 10, {1.3f, -0.7f}, {0, 0}, blue, 1.5f},
      {"near", 2, {1.3f, -0.7f}, {0, 0}, blue, 1.5f},
      {"between levels", 3.7f, {0.2f, 0.4f}, {0, 0}, blue, 1.5f},
      {"moved object", 3.7f, {0.2f, 0.4f}, {0.5f, -1}, blue, 1.5f},
      {"new fill", 3.7f, {0.2f, 0.4f}, {0.5f, -1}, sand, 1.5f},
      {"wider border", 5, {0, 0}, {0.5f, -1}, sand, 3},
      {"far again", 10, {0, 0}, {0.5f, -1}, sand, 3},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.Name);
    Eye->SetOrthographicSize(step.Size);
    Eye->SetPosition(step.Eye);
    kept->GetGameObject().GetComponent<Transform2D>()->SetLocalPosition(step.Place);
    kept->SetFillColor(step.Fill);
    // Passing the outline colour already held means that only the width can change here.
    kept->SetOutline(kept->OutlineColor, step.Width);
    PolygonRenderer* fresh = make(std::string("Fresh ") + step.Name);
    fresh->GetGameObject().GetComponent<Transform2D>()->SetLocalPosition(step.Place);
    fresh->SetFillColor(step.Fill);
    fresh->SetOutline(fresh->OutlineColor, step.Width);
    DrawList a, b;
    kept->AddDrawCommands(a, Eye, Game.GetScreen());
    fresh->AddDrawCommands(b, Eye, Game.GetScreen());
    ASSERT_EQ(a.Commands.size(), 1u);
    ASSERT_EQ(b.Commands.size(), 1u);
    const auto& got = a.Commands[0].Triangles;
    const auto& want = b.Commands[0].Triangles;
    // The loop below indexes both lists together, so a different length has to stop the test here.
    ASSERT_EQ(got.size(), want.size());
    float worst = 0;
    for (size_t i = 0; i < got.size(); ++i) {
      worst = std::max({worst, std::abs(got[i].Position.X - want[i].Position.X),
                        std::abs(got[i].Position.Y - want[i].Position.Y)});
      ASSERT_EQ(got[i].Tint, want[i].Tint) << i;
    }
    // Positions may differ by rounding, since the kept triangles reach the screen by another route
    // than new ones; tints have no such allowance.
    EXPECT_LT(worst, 0.01f) << "pixels";
    // Removed so that the next step compares against a renderer that has never drawn.
    Game.GetScene().Destroy(fresh->GetGameObject());
  }
  // The last two steps share one look and use sizes 5 and 10, an octave apart, so two levels are
  // due even without those drawn under earlier looks.
  EXPECT_GE(kept->KeptLevels(), 2u) << "a level per octave of zoom met";
}

}  // namespace
