#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "content/GamePack.h"
#include "engine/Engine.h"
#include "engine/EngineTypes.h"
#include "engine/Format.h"
#include "engine/render/Geometry.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIShapes.h"

namespace {

using namespace engine;

// ---- Triangulation ----

double TriangleArea2(Vector2 a, Vector2 b, Vector2 c) {
  return (static_cast<double>(b.X) - a.X) * (static_cast<double>(c.Y) - a.Y) -
         (static_cast<double>(b.Y) - a.Y) * (static_cast<double>(c.X) - a.X);
}

bool InsidePolygon(const std::vector<Vector2>& ring, Vector2 p) {
  bool inside = false;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    if ((ring[i].Y > p.Y) != (ring[j].Y > p.Y) &&
        p.X < (ring[j].X - ring[i].X) * (p.Y - ring[i].Y) / (ring[j].Y - ring[i].Y) + ring[i].X)
      inside = !inside;
  }
  return inside;
}

// A cut is right when its triangles all turn the polygon's way, lie inside it, and add up to
// its area.
void ExpectCoversPolygon(const std::vector<Vector2>& points, const Triangulation& cut) {
  ASSERT_FALSE(cut.Empty());
  ASSERT_EQ(cut.Triangles.size() % 3, 0u);
  // n-2 triangles, fewer when a cut leaves a corner straight (it is then dropped).
  EXPECT_LE(cut.Triangles.size() / 3, cut.Outline.size() - 2);
  const double area = SignedArea2(points);
  double sum = 0;
  for (size_t t = 0; t < cut.Triangles.size(); t += 3) {
    Vector2 a = points[cut.Triangles[t]], b = points[cut.Triangles[t + 1]],
            c = points[cut.Triangles[t + 2]];
    double piece = TriangleArea2(a, b, c);
    EXPECT_GT(piece * area, 0) << "triangle " << t / 3 << " is flat or turned over";
    sum += piece;
    Vector2 centre{(a.X + b.X + c.X) / 3, (a.Y + b.Y + c.Y) / 3};
    EXPECT_TRUE(InsidePolygon(points, centre)) << "triangle " << t / 3 << " lies outside";
  }
  EXPECT_NEAR(sum, area, std::abs(area) * 1e-5);
}

std::vector<Vector2> Reversed(std::vector<Vector2> points) {
  return {points.rbegin(), points.rend()};
}

// A star of `count` corners whose every other corner dips in: deeply concave.
std::vector<Vector2> Star(int count, float outer, float inner) {
  std::vector<Vector2> points;
  for (int i = 0; i < count; ++i) {
    double angle = 2 * std::numbers::pi * i / count;
    float r = i % 2 == 0 ? outer : inner;
    points.push_back(
        {static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle))});
  }
  return points;
}

TEST(TriangulationTest, SimplePolygonsOfEitherWindingAreCutIntoTrianglesCoveringThem) {
  const std::vector<Vector2> chevron = {{0, 0}, {5, 6}, {10, 0}, {10, 4}, {5, 10}, {0, 4}};
  const std::vector<Vector2> comb = {{0, 0}, {2, 0}, {2, 8}, {4, 8},  {4, 0},   {6, 0},
                                     {6, 8}, {8, 8}, {8, 0}, {10, 0}, {10, 10}, {0, 10}};
  struct Case {
    const char* Name;
    std::vector<Vector2> Points;
    size_t Corners;  // left after repeated and collinear points are dropped
  };
  const Case cases[] = {
      {"triangle", {{0, 0}, {4, 0}, {0, 3}}, 3},
      {"concave chevron", chevron, 6},
      {"concave chevron, other winding", Reversed(chevron), 6},
      {"comb of deep notches", comb, 12},
      {"comb, other winding", Reversed(comb), 12},
      // Points on an edge and repeated points are no corners; the closing copy is dropped.
      {"collinear and repeated points",
       {{0, 0}, {5, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}, {0, 0}},
       4},
      {"200-corner star", Star(200, 100, 40), 200},
      {"tiny coordinates", {{0, 0}, {1e-4f, 0}, {1e-4f, 1e-4f}, {5e-5f, 2e-5f}, {0, 1e-4f}}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Triangulation cut = TriangulatePolygon(c.Points);
    EXPECT_EQ(cut.Outline.size(), c.Corners);
    ExpectCoversPolygon(c.Points, cut);
  }
}

TEST(TriangulationTest, PolygonsWithoutAProperInsideCutToNothing) {
  const float nan = std::nanf("");
  struct Case {
    const char* Name;
    std::vector<Vector2> Points;
  };
  const Case cases[] = {
      {"no points", {}},
      {"two points", {{0, 0}, {1, 1}}},
      {"one point repeated", {{2, 2}, {2, 2}, {2, 2}, {2, 2}}},
      {"all on a line", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"a line walked there and back", {{0, 0}, {5, 0}, {10, 0}, {5, 0}}},
      {"bow tie (edges cross)", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}},
      {"corner touching an edge", {{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}}},
      {"spike back along an edge", {{0, 0}, {10, 0}, {10, 10}, {10, 5}, {10, 12}, {0, 10}}},
      {"not a number", {{0, 0}, {10, 0}, {nan, 5}, {0, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_TRUE(TriangulatePolygon(c.Points).Empty());
  }
}

TEST(TriangulationTest, RandomSimplePolygonsAreAlwaysCovered) {
  // Star-shaped outlines around a centre with random radii: simple, and as concave as chance
  // makes them.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> radius(5.0f, 100.0f);
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE(round);
    int count = 3 + round * 4;
    std::vector<Vector2> points;
    for (int i = 0; i < count; ++i) {
      double angle = 2 * std::numbers::pi * i / count;
      float r = radius(random);
      points.push_back(
          {static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle))});
    }
    ExpectCoversPolygon(points, TriangulatePolygon(points));
  }
}

TEST(PersianNumberTest, NumbersAreWrittenInPersianDigits) {
  struct Case {
    double Value;
    int Decimals;
    const char* Expected;
  };
  const Case cases[] = {
      {1405, 0, "۱۴۰۵"},
      {12.5, 1, "۱۲٫۵"},
      {-3.5, 1, "\u200E−۳٫۵"},
      {2.46, 0, "۲"},
      {-0.2, 0, "۰"},
      {0.125, 2, "۰٫۱۳"},
      // Too large for a short buffer, and no number at all.
      {1e20, 1, "۱۰۰۰۰۰۰۰۰۰۰۰۰۰۰۰۰۰۰۰۰٫۰"},
      {std::nan(""), 0, "NaN"},
  };
  for (const Case& c : cases) EXPECT_EQ(PersianDecimal(c.Value, c.Decimals), c.Expected);
}

// ---- Drawn shapes ----

constexpr uint32_t kBackground = 0x080C14;  // the renderer's clear colour

// A headless engine with the pack's fonts and one canvas over a 1920×1080 screen, so one
// canvas unit is one pixel.
class ShapesTest : public ::testing::Test {
 protected:
  ShapesTest() { Reset(); }
  // A fresh engine, for each case of a table.
  void Reset() {
    Game = nullptr;
    EngineConfig config;
    config.ScreenWidth = 1920;
    config.ScreenHeight = 1080;
    Game = std::make_unique<Engine>(std::move(config));
    RegisterEngineTypes(Game->Types());
    Game->SetFonts(ReadPackFonts(TOLVARIS_SOURCE_ASSETS));
  }
  void Build(const std::string& children) {
    Json canvas = Json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"},
                                 {"type": "RectTransform"}]})");
    canvas["children"] = Json::parse(children);
    Game->GetScene().InstantiateDescription(canvas, nullptr, "test canvas");
    Game->Step();
  }
  Image Frame() { return Game->Service<RenderSystem>().RenderFrame(); }
  static uint32_t Rgb(const Image& image, int x, int y) { return image.At(x, y) & 0xFFFFFF; }
  std::unique_ptr<Engine> Game;
};

std::string PointsJson(const std::vector<Vector2>& points) {
  std::string out = "[";
  for (size_t i = 0; i < points.size(); ++i)
    out += (i ? ", [" : "[") + ToText(points[i].X) + ", " + ToText(points[i].Y) + "]";
  return out + "]";
}

TEST_F(ShapesTest, AConcavePolygonFillsItsInsideOnlyInAnyWindingTurnAndScale) {
  // A chevron pointing down: its notch at the top is outside.
  const std::vector<Vector2> chevron = {{0, 0},    {0.5f, 0.6f}, {1, 0},
                                        {1, 0.4f}, {0.5f, 1},    {0, 0.4f}};
  std::vector<Vector2> withExtras = chevron;
  withExtras.insert(withExtras.begin() + 1, Vector2{0.25f, 0.3f});  // on an edge
  withExtras.push_back(chevron.front());                            // closed by hand
  struct Sample {
    Vector2 Local;  // fraction of the node's rectangle
    bool bInside;
  };
  const Sample samples[] = {
      {{0.5f, 0.3f}, false}, {{0.5f, 0.8f}, true},  {{0.1f, 0.2f}, true},
      {{0.9f, 0.2f}, true},  {{0.1f, 0.9f}, false}, {{0.9f, 0.9f}, false},
  };
  struct Case {
    const char* Name;
    std::vector<Vector2> Points;
    float Rotation;
    float Scale;
  };
  const Case cases[] = {
      {"as drawn", chevron, 0, 1},
      {"other winding", Reversed(chevron), 0, 1},
      {"with a point on an edge and closed", withExtras, 0, 1},
      {"turned and scaled", chevron, 90, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Reset();
    Build(R"([{"name": "Shape", "components": [{"type": "RectTransform", "SizeDelta": [400, 300],
              "Rotation": )" +
          ToText(c.Rotation) + R"(, "Scale": [)" + ToText(c.Scale) + ", " + ToText(c.Scale) +
          R"(]}, {"type": "UIPolygon", "FillColor": "#D04030", "Points": )" + PointsJson(c.Points) +
          "}]}]");
    Image frame = Frame();
    const double turn = c.Rotation * std::numbers::pi / 180;
    for (const Sample& s : samples) {
      // From the node's frame to the screen: about the centre, scaled, then turned.
      double x = (s.Local.X - 0.5) * 400 * c.Scale, y = (s.Local.Y - 0.5) * 300 * c.Scale;
      int sx = static_cast<int>(960 + x * std::cos(turn) - y * std::sin(turn));
      int sy = static_cast<int>(540 + x * std::sin(turn) + y * std::cos(turn));
      SCOPED_TRACE(testing::Message() << "at " << s.Local.X << ", " << s.Local.Y);
      EXPECT_EQ(Rgb(frame, sx, sy), s.bInside ? 0xD04030u : kBackground);
    }
  }
}

TEST_F(ShapesTest, ANegativeScaleMirrorsAPolygonInItsOwnFrame) {
  // A triangle in the top left corner of its 400×300 node.
  struct Case {
    float ScaleX, ScaleY;
    Vector2 Filled, Empty;  // screen points
  };
  for (const Case& c :
       {Case{1, 1, {820, 410}, {1100, 670}}, Case{-1, 1, {1100, 410}, {820, 670}},
        Case{1, -1, {820, 670}, {1100, 410}}, Case{-1, -1, {1100, 670}, {820, 410}}}) {
    SCOPED_TRACE(testing::Message() << c.ScaleX << " " << c.ScaleY);
    Reset();
    Build(
        R"([{"name": "Shape", "components": [{"type": "RectTransform", "SizeDelta": [400, 300],
              "Scale": [)" +
        ToText(c.ScaleX) + ", " + ToText(c.ScaleY) +
        R"(]}, {"type": "UIPolygon", "FillColor": "#D04030", "Points": [[0, 0], [1, 0], [0, 1]]}]}])");
    Image frame = Frame();
    EXPECT_EQ(Rgb(frame, static_cast<int>(c.Filled.X), static_cast<int>(c.Filled.Y)), 0xD04030u);
    EXPECT_EQ(Rgb(frame, static_cast<int>(c.Empty.X), static_cast<int>(c.Empty.Y)), kBackground);
  }
}

TEST_F(ShapesTest, APolygonThatCrossesItselfDrawsNothing) {
  Build(R"([{"name": "Bow", "components": [{"type": "RectTransform", "SizeDelta": [400, 400]},
             {"type": "UIPolygon", "FillColor": "#D04030", "OutlineColor": "#FFFFFF",
              "OutlineWidth": 6, "Points": [[0, 0], [1, 1], [1, 0], [0, 1]]}]}])");
  EXPECT_TRUE(Game->Service<RenderSystem>().BuildDrawList().Commands.empty());
  Image frame = Frame();
  for (int x = 760; x < 1160; x += 20) EXPECT_EQ(Rgb(frame, x, 740 - (x - 760)), kBackground);
}

TEST_F(ShapesTest, AMaskClipsShapesLikePictures) {
  Build(R"([{"name": "Window", "components": [{"type": "RectTransform", "SizeDelta": [200, 200]},
              {"type": "UIMask"}], "children": [
              {"name": "Square", "components": [{"type": "RectTransform",
                "SizeDelta": [400, 400]}, {"type": "UIPolygon", "FillColor": "#D04030",
                "Points": [[0, 0], [1, 0], [1, 1], [0, 1]]}]}]}])");
  Image frame = Frame();
  EXPECT_EQ(Rgb(frame, 960, 540), 0xD04030u);
  EXPECT_EQ(Rgb(frame, 1059, 639), 0xD04030u);
  EXPECT_EQ(Rgb(frame, 1061, 540), kBackground);
  EXPECT_EQ(Rgb(frame, 960, 420), kBackground);
}

// Outlines meet at their corners by their join: the outer corner of a thick square outline is
// filled up to the miter's tip, cut straight by a bevel, or rounded.
TEST_F(ShapesTest, OutlinesJoinTheirCornersWithoutAGap) {
  struct Sample {
    int X, Y;
    bool bLine;
  };
  struct Case {
    const char* Join;
    std::vector<Vector2> Points;
    std::vector<Sample> Samples;
  };
  // A 400×400 node at the centre: the square's first corner is at (860, 440), the line is 40
  // wide, so its outer corner reaches (840, 420).
  const std::vector<Vector2> square = {
      {0.25f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}};
  // A spike whose apex at (960, 380) is far sharper than the miter limit allows.
  const std::vector<Vector2> spike = {{0.45f, 0.9f}, {0.55f, 0.9f}, {0.5f, 0.1f}};
  const Case cases[] = {
      {"Miter", square, {{843, 423, true}, {847, 427, true}, {852, 432, true}}},
      {"Bevel", square, {{843, 423, false}, {847, 427, false}, {852, 432, true}}},
      {"Round", square, {{843, 423, false}, {847, 427, true}, {852, 432, true}}},
      // Past the limit a miter becomes a bevel: no spike far above the apex.
      {"Miter", spike, {{960, 370, false}, {960, 330, false}, {960, 386, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Join);
    Reset();
    Build(R"([{"name": "Outline", "components": [{"type": "RectTransform",
              "SizeDelta": [400, 400]}, {"type": "UIPolygon", "FillColor": "#00000000",
              "OutlineColor": "#F0C020", "OutlineWidth": 40, "OutlineJoin": ")" +
          std::string(c.Join) + R"(", "Points": )" + PointsJson(c.Points) + "}]}]");
    Image frame = Frame();
    for (const Sample& s : c.Samples) {
      SCOPED_TRACE(testing::Message() << "at " << s.X << ", " << s.Y);
      EXPECT_EQ(Rgb(frame, s.X, s.Y), s.bLine ? 0xF0C020u : kBackground);
    }
    // The middle of every side is line, the middle of the shape is not.
    if (c.Points.size() == 4) {
      EXPECT_EQ(Rgb(frame, 960, 440), 0xF0C020u);
      EXPECT_EQ(Rgb(frame, 1060, 540), 0xF0C020u);
      EXPECT_EQ(Rgb(frame, 960, 540), kBackground);
    }
  }
}

// The topmost and bottommost rows of `color` in a column, or -1.
std::pair<int, int> RowsOf(const Image& frame, int x, uint32_t color, int top, int bottom) {
  int first = -1, last = -1;
  for (int y = top; y < bottom; ++y)
    if ((frame.At(x, y) & 0xFFFFFF) == color) {
      if (first < 0) first = y;
      last = y;
    }
  return {first, last};
}

// The runs of non-background colour along a row, right to left.
std::vector<uint32_t> RunsRightToLeft(const Image& frame, int y, int left, int right,
                                      const std::vector<uint32_t>& colors) {
  std::vector<uint32_t> runs;
  uint32_t previous = 0xFF000000u;  // none
  for (int x = right; x >= left; --x) {
    uint32_t c = frame.At(x, y) & 0xFFFFFF;
    if (std::find(colors.begin(), colors.end(), c) == colors.end()) c = 0xFF000000u;
    if (c != previous && c != 0xFF000000u) runs.push_back(c);
    previous = c;
  }
  return runs;
}

TEST_F(ShapesTest, ALineChartReadsFromTheRightAndJoinsItsPointsWithoutAGap) {
  // The first value, the lowest, at the right; the highest second from the right.
  Build(R"([{"name": "Chart", "components": [{"type": "RectTransform", "SizeDelta": [800, 400]},
             {"type": "UILineChart", "GridColor": "#00000000", "BaselineColor": "#00000000",
              "Series": [{"Values": [10, 40, 25, 30], "Color": "#20C0FF", "Width": 12,
                          "ValueLabels": false}],
              "AxisLabels": false, "CategoryLabels": false}]}])");
  Image frame = Frame();
  const uint32_t line = 0x20C0FF;
  int right = -1, left = -1;
  for (int x = 560; x < 1360; ++x)
    if (RowsOf(frame, x, line, 340, 740).first >= 0) {
      if (left < 0) left = x;
      right = x;
    }
  ASSERT_GE(left, 0) << "no line drawn";
  auto middleRow = [&](int x) {
    auto [top, bottom] = RowsOf(frame, x, line, 340, 740);
    return (top + bottom) / 2;
  };
  // The round caps reach 6 px past the end points.
  const int xFirst = right - 6, xLast = left + 6;
  const int xPeak = xFirst - (xFirst - xLast) / 3;
  EXPECT_GT(middleRow(xFirst), middleRow(xLast)) << "the first value (10) is the lowest";
  EXPECT_LT(middleRow(xPeak), middleRow(xLast)) << "40 is the highest, second from the right";
  // Above the peak the round join closes what two segments alone would leave open.
  auto [peakTop, peakBottom] = RowsOf(frame, xPeak, line, 340, 740);
  for (int dx = -2; dx <= 2; ++dx) {
    SCOPED_TRACE(dx);
    EXPECT_EQ(Rgb(frame, xPeak + dx, peakTop + 2), line);
  }
  EXPECT_LE(peakBottom - peakTop, 30) << "the peak's join stays about a line wide";
}

TEST_F(ShapesTest, BarsStandRightToLeftAndNegativeValuesHangBelowTheBaseline) {
  Build(R"([{"name": "Chart", "components": [{"type": "RectTransform", "SizeDelta": [900, 500]},
             {"type": "UIBarChart", "GridColor": "#00000000", "BaselineColor": "#FFFFFF",
              "Series": [{"Values": [30, 20, -10], "Color": "#E04040"},
                         {"Values": [10, 25, 15], "Color": "#40A0E0"}],
              "Categories": ["الف", "ب", "پ"]}]}])");
  Image frame = Frame();
  const uint32_t red = 0xE04040, blue = 0x40A0E0;
  // The baseline: the white row nearest the middle of the chart's left side.
  auto [baseTop, baseBottom] = RowsOf(frame, 530, 0xFFFFFF, 290, 790);
  ASSERT_GE(baseTop, 0) << "no baseline";
  const int above = baseTop - 3, below = baseBottom + 3;
  EXPECT_EQ(RunsRightToLeft(frame, above, 510, 1410, {red, blue}),
            (std::vector<uint32_t>{red, blue, red, blue, blue}))
      << "category by category from the right, first series first; the third red bar is "
         "negative";
  EXPECT_EQ(RunsRightToLeft(frame, below, 510, 1410, {red, blue}), (std::vector<uint32_t>{red}))
      << "only the negative bar hangs below";
  // Heights follow the values: the first red bar (30) is three times the first blue (10).
  std::vector<int> tops;
  for (int x = 1410; x >= 510; --x) {
    uint32_t c = Rgb(frame, x, above);
    if (c != red && c != blue) continue;
    if (tops.empty() || Rgb(frame, x + 1, above) != c)
      tops.push_back(RowsOf(frame, x, c, 290, 790).first);
  }
  ASSERT_GE(tops.size(), 2u);
  EXPECT_NEAR(baseTop - tops[0], 3 * (baseTop - tops[1]), 4);
  // Every value and name has its label: 6 values, 3 names and the axis' numbers.
  size_t labels = 0;
  for (const DrawCommand& c : Game->Service<RenderSystem>().BuildDrawList().Commands)
    labels += c.Pixels != nullptr;
  EXPECT_GE(labels, 9u + 3u);
}

// The draw list is kept while nothing is marked changed: every setter of drawn data must mark
// it, and setting what is already there must not.
TEST_F(ShapesTest, SettersOfDrawnDataHaveTheShapeDrawnAgain) {
  Build(R"([{"name": "Shape", "components": [{"type": "RectTransform", "SizeDelta": [300, 300]},
              {"type": "UIPolygon", "Points": [[0, 0], [1, 0], [0, 1]]}]},
            {"name": "Line", "components": [{"type": "RectTransform", "SizeDelta": [600, 300],
              "AnchoredPosition": [0, 320]},
              {"type": "UILineChart", "Series": [{"Values": [1, 2, 3]}]}]}])");
  auto* polygon = Game->GetScene().FindByPath("Canvas/Shape")->GetComponent<UIPolygon>();
  auto* chart = Game->GetScene().FindByPath("Canvas/Line")->GetComponent<UILineChart>();
  RenderSystem& render = Game->Service<RenderSystem>();
  render.CheckUnmarkedChanges = true;
  struct Case {
    const char* Name;
    std::function<void()> Change;
    bool bDrawsAnew;
  };
  const Case cases[] = {
      {"the same points",
       [&] {
         polygon->SetPoints({{0, 0}, {1, 0}, {0, 1}});
       },
       false},
      {"other points",
       [&] {
         polygon->SetPoints({{0, 0}, {1, 0}, {1, 1}});
       },
       true},
      {"a fill colour",
       [&] {
         polygon->SetFillColor(Color{10, 200, 30, 255});
       },
       true},
      {"an outline",
       [&] {
         polygon->SetOutline(Color{255, 255, 255, 255}, 4);
       },
       true},
      {"the same values",
       [&] {
         chart->SetValues(0, {1, 2, 3});
       },
       false},
      {"other values",
       [&] {
         chart->SetValues(0, {3, 2, 1});
       },
       true},
      {"a second series",
       [&] {
         chart->SetValues(1, {2, 2, 2});
       },
       true},
      {"names",
       [&] {
         chart->SetCategories({"یک", "دو", "سه"});
       },
       true},
      {"a range", [&] { chart->SetRange(0, 10); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Game->Step();
    const uint64_t before = render.CurrentDrawList().Hash();
    c.Change();
    Game->Step();
    EXPECT_EQ(render.CurrentDrawList().Hash() != before, c.bDrawsAnew);
    EXPECT_EQ(render.UnmarkedChanges(), 0);
  }
  // The polygon was cut again for its new points: the upper right half is filled now.
  Image frame = Frame();
  EXPECT_EQ(Rgb(frame, 960 + 100, 540 + 50), 0x0AC81Eu);
  EXPECT_EQ(Rgb(frame, 960 - 100, 540 + 50), kBackground);
}

TEST(ChartAxisTest, TheValueAxisRunsInRoundStepsAroundTheValues) {
  struct Case {
    const char* Name;
    bool bBars;
    std::vector<float> Values;
    float Min, Max;
    double ExpectedMin, ExpectedMax, ExpectedStep;
  };
  const Case cases[] = {
      {"line: fits the values", false, {12, 47, 33}, 0, 0, 10, 50, 10},
      {"bars: from zero", true, {12, 47, 33}, 0, 0, 0, 60, 20},
      {"bars: negative values below zero", true, {-10, 30, 20}, 0, 0, -10, 30, 10},
      {"steps of two and a half", false, {0, 10}, 0, 0, 0, 10, 2.5},
      {"one value", false, {5, 5}, 0, 0, 4, 6, 0.5},
      {"set by hand", true, {12, 47}, 0, 100, 0, 100, 25},
      {"no values", true, {}, 0, 0, 0, 1, 0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    UILineChart line;
    UIBarChart bars;
    UIChart& chart = c.bBars ? static_cast<UIChart&>(bars) : line;
    chart.Series = {ChartSeries{}};
    chart.Series[0].Values = c.Values;
    chart.MinValue = c.Min;
    chart.MaxValue = c.Max;
    UIChart::Axis axis = chart.ValueAxis();
    EXPECT_DOUBLE_EQ(axis.Min, c.ExpectedMin);
    EXPECT_DOUBLE_EQ(axis.Max, c.ExpectedMax);
    EXPECT_DOUBLE_EQ(axis.Step, c.ExpectedStep);
  }
}

TEST(ChartAxisTest, LabelsAreInPersianDigitsAndNamesDefaultToNumbers) {
  UIBarChart chart;
  chart.Decimals = 1;
  chart.ValueSuffix = "٪";
  EXPECT_EQ(chart.ValueLabel(-3.5f), "\u200E−۳٫۵٪");
  EXPECT_EQ(chart.CategoryLabel(0), "۱");
  EXPECT_EQ(chart.CategoryLabel(11), "۱۲");
  chart.Categories = {"تهران"};
  EXPECT_EQ(chart.CategoryLabel(0), "تهران");
  EXPECT_EQ(chart.CategoryLabel(1), "") << "names given: the rest stay unnamed";
}

}  // namespace
