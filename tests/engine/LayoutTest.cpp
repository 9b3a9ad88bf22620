/*
 * Lays out boxes in a headless engine and checks the rectangles their children land in. BuildBox
 * turns short JSON into a tree of Canvas, Box and children, then steps the engine once; Placed
 * looks an object up by path and returns its bounds on the canvas, which ExpectRect compares
 * within a small tolerance. A table of cases covers the placement rules of rows, columns and
 * grids. The later tests change a built tree and check when the layout runs again, by its
 * LayoutCount, and where the children are afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/EngineTypes.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace engine;

// A headless engine with a canvas and, at its top left, a box whose children are laid out.
class LayoutTest : public ::testing::Test {
 protected:
  // The types are registered before a test can call BuildBox, because the descriptions refer to
  // components by type name.
  LayoutTest() {
    Game = std::make_unique<Engine>();
    RegisterEngineTypes(Game->Types());
  }

  // `children`: a list of {"size": [w, h], "active": bool, "element": {LayoutElement fields},
  // "box": {a layout component of the child}} (all but size optional), named C0, C1, ...
  GameObject& BuildBox(const char* box, Vector2 size, const char* children) {
    // With both anchors and the pivot at zero, the box's corner is the canvas's corner and
    // SizeDelta is its full size. Rectangles read on the canvas can therefore be compared directly
    // with positions inside the box.
    Json boxNode = {{"name", "Box"},
                    {"components",
                     {{{"type", "RectTransform"},
                       {"AnchorMin", {0, 0}},
                       {"AnchorMax", {0, 0}},
                       {"Pivot", {0, 0}},
                       {"SizeDelta", {size.X, size.Y}}},
                      Json::parse(box)}},
                    {"children", Json::array()}};
    Json list = Json::parse(children);
    for (size_t i = 0; i < list.size(); ++i) boxNode["children"].push_back(Child(i, list[i]));
    Json canvas = {{"name", "Canvas"},
                   {"components", {{{"type", "Canvas"}}, {{"type", "RectTransform"}}}},
                   {"children", {boxNode}}};
    GameObject& root = *Game->GetScene().InstantiateDescription(canvas, nullptr, "test").front();
    // The children have been laid out once by the time BuildBox returns, and the tests that count
    // layouts start from there.
    Game->Step();
    return *root.FindChild("Box");
  }

  // Makes the description of one child, calling itself for the children of a nested box. The
  // position of -1000, -1000 lies far outside the box, so a child the layout leaves alone cannot
  // be mistaken for a placed one. An ignored 50 by 50 child in a 1000 by 100 box shows it: from
  // the middle at 500, 50, less 1000 and half its size, it lands at -525, -975.
  static Json Child(size_t index, const Json& shape) {
    Json child = {{"name", "C" + std::to_string(index)},
                  {"components",
                   {{{"type", "RectTransform"},
                     {"Pivot", {0.5, 0.5}},
                     {"SizeDelta", shape["size"]},
                     {"AnchoredPosition", {-1000, -1000}}}}}};
    if (shape.contains("active")) child["active"] = shape["active"];
    if (shape.contains("element")) {
      // Works on a copy, since `shape` is const and the type has to be added to the fields.
      Json element = shape["element"];
      element["type"] = "LayoutElement";
      child["components"].push_back(element);
    }
    // A shape with "box" must have "inner" too, as the loop reads it without checking. Names start
    // again at C0 inside, so the first inner child of C1 is found as "C1/C0".
    if (shape.contains("box")) {
      child["components"].push_back(shape["box"]);
      child["children"] = Json::array();
      for (size_t i = 0; i < shape["inner"].size(); ++i)
        child["children"].push_back(Child(i, shape["inner"][i]));
    }
    return child;
  }

  // Takes a path below the box, or, if nothing is there, below the canvas, which is how "Box"
  // finds the box itself. A path that matches nothing fails the expectation and gives the bounds
  // of an untouched placement instead of following a null pointer. The object found must have a
  // RectTransform.
  Rect Placed(const std::string& path) {
    GameObject* object = Game->GetScene().FindByPath("Canvas/Box/" + path);
    if (object == nullptr) object = Game->GetScene().FindByPath("Canvas/" + path);
    EXPECT_NE(object, nullptr) << path;
    CanvasPlacement placement;
    if (object != nullptr) PlaceOnCanvas(*object->GetComponent<RectTransform>(), placement);
    return placement.Bounds();
  }

  std::unique_ptr<Engine> Game;
};

// Compares each side on its own, so a failure tells which one is off, with `what` naming the
// object. The tolerance leaves room for float rounding.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.X, expected.X, 0.01f) << what;
  EXPECT_NEAR(actual.Y, expected.Y, 0.01f) << what;
  EXPECT_NEAR(actual.Width, expected.Width, 0.01f) << what;
  EXPECT_NEAR(actual.Height, expected.Height, 0.01f) << what;
}

// Expected need not list each child, and those left out are not checked. A negative FittedBox, the
// default, means the box's own size is not checked either.
struct PlacementCase {
  const char* Name;
  const char* Box;  // the box's layout component
  Vector2 BoxSize;
  const char* Children;
  std::vector<std::pair<const char*, Rect>> Expected;  // child path: rectangle in the box
  Vector2 FittedBox{-1, -1};                           // the box's own size, when it fits
};

// GoogleTest finds this overload by its name and argument type and uses it to print the parameter;
// without it, a failure would show the struct as raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) {
  *os << c.Name;
}

class LayoutPlacementTest : public LayoutTest,
                            public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(LayoutPlacementTest, ChildrenLandWhereTheRulesPutThem) {
  const PlacementCase& c = GetParam();
  BuildBox(c.Box, c.BoxSize, c.Children);
  for (const auto& [path, rect] : c.Expected) ExpectRect(Placed(path), rect, path);
  // X alone decides whether the size is compared, so a case that fits just its height still has to
  // give the full width, as ColumnFitsItsHeight does with 400, 140.
  if (c.FittedBox.X >= 0) {
    Rect box = Placed("Box");
    EXPECT_FLOAT_EQ(box.Width, c.FittedBox.X);
    EXPECT_FLOAT_EQ(box.Height, c.FittedBox.Y);
  }
}

// The widths differ so that a swapped order or direction shows in the result: from the right of a
// 1000 wide box, C0 starts at 900 and C1 at 700.
constexpr const char* kTwo = R"([{"size": [100, 50]}, {"size": [200, 50]}])";

// PaddingAndSpacing starts from the right: 1000 - 20 - 100 = 880 for C0, then 880 - 15 - 200 = 665
// for C1. RowFitsBothAxes adds up to 10 + 100 + 5 + 200 + 10 = 325 wide and, with the taller
// child, 2 + 50 + 2 = 54 high. GridWrapsRightToLeft gets three cells into 350, as they need 320
// and a fourth would need 430, so C3 opens the second row. In the last case the inner column
// shrinks to 300 by 80 before the row places it at 900 - 10 - 300 = 590.
const PlacementCase kPlacementCases[] = {
    {"RowRunsRightToLeftByDefault",
     R"({"type": "HorizontalLayout"})",
     {1000, 100},
     kTwo,
     {{"C0", {900, 0, 100, 50}}, {"C1", {700, 0, 200, 50}}}},
    {"RowLeftToRightOnRequest",
     R"({"type": "HorizontalLayout", "Direction": "LeftToRight"})",
     {1000, 100},
     kTwo,
     {{"C0", {0, 0, 100, 50}}, {"C1", {100, 0, 200, 50}}}},
    {"PaddingAndSpacing",
     R"({"type": "HorizontalLayout", "Spacing": 15,
         "Padding": {"Left": 10, "Right": 20, "Top": 5, "Bottom": 5}})",
     {1000, 100},
     kTwo,
     {{"C0", {880, 5, 100, 50}}, {"C1", {665, 5, 200, 50}}}},
    {"CentredRunAndCentredCross",
     R"({"type": "HorizontalLayout", "Align": "Center", "CrossAlign": "Center"})",
     {1000, 100},
     kTwo,
     {{"C0", {550, 25, 100, 50}}, {"C1", {350, 25, 200, 50}}}},
    {"RunAtTheEndAndCrossAtTheEnd",
     R"({"type": "HorizontalLayout", "Align": "End", "CrossAlign": "End"})",
     {1000, 100},
     kTwo,
     {{"C0", {200, 50, 100, 50}}, {"C1", {0, 50, 200, 50}}}},
    {"CrossStretchFillsTheHeightInsidePadding",
     R"({"type": "HorizontalLayout", "CrossAlign": "Stretch", "Padding": {"Top": 10, "Bottom": 20}})",
     {1000, 100},
     kTwo,
     {{"C0", {900, 10, 100, 70}}, {"C1", {700, 10, 200, 70}}}},
    {"InactiveAndIgnoredChildrenTakeNoPlace",
     R"({"type": "HorizontalLayout", "Spacing": 10})",
     {1000, 100},
     R"([{"size": [100, 50]}, {"size": [300, 50], "active": false},
         {"size": [50, 50], "element": {"IgnoreLayout": true}}, {"size": [100, 50]}])",
     {{"C0", {900, 0, 100, 50}}, {"C3", {790, 0, 100, 50}}, {"C2", {-525, -975, 50, 50}}}},
    {"ExpandSharesTheSpareRoomByWeight",
     R"({"type": "HorizontalLayout", "Expand": true, "Spacing": 10})",
     {1000, 100},
     R"([{"size": [100, 50], "element": {"Flexible": 0}}, {"size": [10, 50], "element": {"Flexible": 2}},
         {"size": [10, 50], "element": {"Flexible": 1, "PreferredWidth": 40}}])",
     // 1000 - 100 - 40 - 2 * 10 = 840 spare: 560 and 280 (+40 asked).
     {{"C0", {900, 0, 100, 50}}, {"C1", {330, 0, 560, 50}}, {"C2", {0, 0, 320, 50}}}},
    {"PreferredSizeOfAnElementWins",
     R"({"type": "HorizontalLayout"})",
     {1000, 100},
     R"([{"size": [100, 50], "element": {"PreferredWidth": 250, "PreferredHeight": 30}}])",
     {{"C0", {750, 0, 250, 30}}}},
    {"ColumnRunsDownAndStartsAtTheRight",
     R"({"type": "VerticalLayout", "Spacing": 10})",
     {400, 1000},
     R"([{"size": [100, 50]}, {"size": [200, 60]}])",
     {{"C0", {300, 0, 100, 50}}, {"C1", {200, 60, 200, 60}}}},
    {"ColumnLeftToRightStartsAtTheLeft",
     R"({"type": "VerticalLayout", "Direction": "LeftToRight", "Padding": {"Left": 8, "Top": 4}})",
     {400, 1000},
     R"([{"size": [100, 50]}, {"size": [200, 60]}])",
     {{"C0", {8, 4, 100, 50}}, {"C1", {8, 54, 200, 60}}}},
    {"ColumnCentredBothWays",
     R"({"type": "VerticalLayout", "Align": "Center", "CrossAlign": "Center"})",
     {400, 1000},
     R"([{"size": [100, 50]}, {"size": [200, 50]}])",
     {{"C0", {150, 450, 100, 50}}, {"C1", {100, 500, 200, 50}}}},
    {"ColumnExpandsAndStretches",
     R"({"type": "VerticalLayout", "Expand": true, "CrossAlign": "Stretch"})",
     {400, 300},
     R"([{"size": [100, 60], "element": {"Flexible": 0}}, {"size": [100, 0]}])",
     {{"C0", {0, 0, 400, 60}}, {"C1", {0, 60, 400, 240}}}},
    {"ColumnFitsItsHeight",
     R"({"type": "VerticalLayout", "Spacing": 10, "FitHeight": true,
         "Padding": {"Top": 10, "Bottom": 10}})",
     {400, 1000},
     R"([{"size": [100, 50]}, {"size": [200, 60]}])",
     {{"C0", {300, 10, 100, 50}}, {"C1", {200, 70, 200, 60}}},
     {400, 140}},
    {"RowFitsBothAxes",
     R"({"type": "HorizontalLayout", "Spacing": 5, "FitWidth": true, "FitHeight": true,
         "Padding": {"Left": 10, "Right": 10, "Top": 2, "Bottom": 2}})",
     {1000, 1000},
     R"([{"size": [100, 50]}, {"size": [200, 30]}])",
     {{"C0", {215, 2, 100, 50}}, {"C1", {10, 2, 200, 30}}},
     {325, 54}},
    {"GridWrapsRightToLeft",
     R"({"type": "GridLayout", "CellSize": [100, 100], "Spacing": [10, 10]})",
     {350, 400},
     R"([{"size": [1, 1]}, {"size": [1, 1]}, {"size": [1, 1]}, {"size": [1, 1]}, {"size": [1, 1]}])",
     {{"C0", {250, 0, 100, 100}},
      {"C1", {140, 0, 100, 100}},
      {"C2", {30, 0, 100, 100}},
      {"C3", {250, 110, 100, 100}},
      {"C4", {140, 110, 100, 100}}}},
    {"GridOfTwoColumnsLeftToRightCentred",
     R"({"type": "GridLayout", "CellSize": [100, 50], "Columns": 2, "Direction": "LeftToRight",
         "Align": "Center", "CrossAlign": "Center"})",
     {400, 300},
     R"([{"size": [1, 1]}, {"size": [1, 1]}, {"size": [1, 1], "active": false},
                     {"size": [1, 1]}])",
     {{"C0", {100, 100, 100, 50}}, {"C1", {200, 100, 100, 50}}, {"C3", {100, 150, 100, 50}}}},
    {"GridFitsItsCells",
     R"({"type": "GridLayout", "CellSize": [100, 100], "Spacing": [10, 10], "Columns": 2,
         "FitWidth": true, "FitHeight": true})",
     {1000, 1000},
     R"([{"size": [1, 1]}, {"size": [1, 1]}, {"size": [1, 1]}])",
     {{"C0", {110, 0, 100, 100}}, {"C1", {0, 0, 100, 100}}, {"C2", {110, 110, 100, 100}}},
     {210, 210}},
    {"AFittedColumnInsideARowTakesItsFittedSize",
     R"({"type": "HorizontalLayout", "Spacing": 10})",
     {1000, 500},
     R"([{"size": [100, 50]},
         {"size": [10, 10], "box": {"type": "VerticalLayout", "FitWidth": true, "FitHeight": true},
          "inner": [{"size": [300, 40]}, {"size": [200, 40]}]}])",
     {{"C0", {900, 0, 100, 50}},
      {"C1", {590, 0, 300, 80}},
      {"C1/C0", {590, 0, 300, 40}},
      {"C1/C1", {690, 40, 200, 40}}}},
};

// Each case's Name becomes part of a test name, so names must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, LayoutPlacementTest, ::testing::ValuesIn(kPlacementCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(LayoutTest, AStaticBoxIsLaidOutOnceAndAgainOnlyWhenAChildChanges) {
  GameObject& box = BuildBox(R"({"type": "HorizontalLayout", "Spacing": 10})", {1000, 100},
                             R"([{"size": [100, 50]}, {"size": [100, 50]}, {"size": [100, 50]}])");
  auto* layout = box.GetComponent<HorizontalLayout>();
  // The layout is used through this pointer from here on, so a missing component has to end the
  // test.
  ASSERT_NE(layout, nullptr);
  int first = layout->LayoutCount();
  EXPECT_EQ(first, 1);
  // Nothing changes during these frames, so the count must stand still; a layout that ran each
  // frame would add 30.
  Game->RunFrames(30);
  EXPECT_EQ(layout->LayoutCount(), first);

  // Hiding a child closes the gap in the same frame.
  box.FindChild("C1")->SetActive(false);
  Game->Step();
  // One change costs exactly one more layout. C2 moves up beside C0, which starts at 900: 900 - 10
  // - 100 = 790.
  EXPECT_EQ(layout->LayoutCount(), first + 1);
  ExpectRect(Placed("C2"), {790, 0, 100, 50}, "C2 after hiding C1");

  // A size set through the transform moves the children after it.
  box.FindChild("C0")->GetComponent<RectTransform>()->SetSizeDelta({300, 50});
  Game->Step();
  EXPECT_EQ(layout->LayoutCount(), first + 2);
  // C0 now starts at 700, so C2 lands at 700 - 10 - 100 = 590, although C2 itself was not touched.
  ExpectRect(Placed("C2"), {590, 0, 100, 50}, "C2 after widening C0");

  // A child made at run time takes its place; a destroyed one gives it up.
  GameObject& extra = Game->GetScene().CreateObject("Extra", &box);
  // Here the size is written straight to the field, before the new child's first frame. It follows
  // C2 at 590 - 10 - 50 = 530, and moves to 700 - 10 - 50 = 640 once C2 is gone.
  extra.AddComponent<RectTransform>()->SizeDelta = {50, 50};
  Game->Step();
  ExpectRect(Placed("Extra"), {530, 0, 50, 50}, "Extra");
  Game->GetScene().Destroy(*box.FindChild("C2"));
  Game->Step();
  ExpectRect(Placed("Extra"), {640, 0, 50, 50}, "Extra after C2 went");
  // How many layouts the new and the destroyed child took is left open; what counts is that the
  // number stops rising afterwards.
  int settled = layout->LayoutCount();
  Game->RunFrames(10);
  EXPECT_EQ(layout->LayoutCount(), settled);
}

// The row depends on the size the column inside it works out, so a change deep in the tree has to
// pass through both layouts within a single step. If the row ran first and were not run again, C1
// would stay at 800.
TEST_F(LayoutTest, AFittedBoxThatGrowsMovesItsNeighboursInTheSameFrame) {
  GameObject& box = BuildBox(
      R"({"type": "HorizontalLayout"})", {1000, 500},
      R"([{"size": [10, 10], "box": {"type": "VerticalLayout", "FitWidth": true, "FitHeight": true},
           "inner": [{"size": [100, 40]}, {"size": [300, 40], "active": false}]},
          {"size": [100, 50]}])");
  ExpectRect(Placed("C1"), {800, 0, 100, 50}, "C1 before");
  // The shown child widens the column from 100 to 300 and doubles its height to 80. The column
  // then starts at 700 and its neighbour at 600.
  box.FindChild("C0/C1")->SetActive(true);
  Game->Step();
  ExpectRect(Placed("C0"), {700, 0, 300, 80}, "C0 grown");
  ExpectRect(Placed("C1"), {600, 0, 100, 50}, "C1 moved");
}

// Calls Placed with no Step after the change, so asking for a placement must itself bring the
// pending layout up to date. With C0 still in the row, C1 would be at 800.
TEST_F(LayoutTest, APlacementAskedForMidFrameIsNeverStale) {
  GameObject& box = BuildBox(R"({"type": "HorizontalLayout"})", {1000, 100},
                             R"([{"size": [100, 50]}, {"size": [100, 50]}])");
  box.FindChild("C0")->SetActive(false);
  // No frame has run: the box has not had its update, yet the placement is already the new one.
  ExpectRect(Placed("C1"), {900, 0, 100, 50}, "C1 right after C0 was hidden");
}

// A change made while the box is hidden must cost no layout, yet must not be lost.
TEST_F(LayoutTest, AHiddenBoxWaitsUntilItShows) {
  GameObject& box =
      BuildBox(R"({"type": "HorizontalLayout"})", {1000, 100}, R"([{"size": [100, 50]}])");
  auto* layout = box.GetComponent<HorizontalLayout>();
  box.SetActive(false);
  box.FindChild("C0")->GetComponent<RectTransform>()->SetSizeDelta({200, 50});
  // Read after both the hiding and the resize, so a layout set off by either during the next three
  // frames would show as a difference.
  int before = layout->LayoutCount();
  Game->RunFrames(3);
  EXPECT_EQ(layout->LayoutCount(), before);
  box.SetActive(true);
  Game->Step();
  // The width of 200 was set while the box was hidden, and one step after showing it C0 starts at
  // 1000 - 200 = 800.
  ExpectRect(Placed("C0"), {800, 0, 200, 50}, "C0");
}

}  // namespace
