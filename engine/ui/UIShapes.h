#pragma once

// Interface shapes drawn as triangles: a polygon, and line and bar charts for the results and
// statistics screens. Charts read right to left, as Persian does: the first value is at the
// right, the value axis is on the right, and every number is written in Persian digits.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Geometry.h"
#include "engine/ui/UIGraphics.h"

namespace engine {

inline constexpr std::array<std::string_view, 3> kLineJoinNames = {"Miter", "Bevel", "Round"};
inline EnumInfo DescribeEnum(LineJoin) {
  return {"LineJoin", kLineJoinNames};
}

// A filled polygon with an optional outline. Points are fractions of the node's rectangle
// ([0, 0] its top left, [1, 1] its bottom right), so the shape follows the rectangle's size,
// scale and rotation. "Color" tints the whole shape (and fades with its groups); FillColor
// and OutlineColor are multiplied by it.
class UIPolygon : public UIGraphic {
  TOLVARIS_COMPONENT(UIPolygon)
 public:
  std::vector<Vector2> Points;
  Color FillColor;
  Color OutlineColor{0, 0, 0, 0};
  float OutlineWidth = 0.0f;  // canvas units, centred on the edge
  LineJoin OutlineJoin = LineJoin::Miter;

  UIPolygon() { RaycastTarget = false; }

  template <class B>
  static void Reflect(B& b) {
    UIGraphic::Reflect(b);
    b.Field("Points", &UIPolygon::Points);
    b.Field("FillColor", &UIPolygon::FillColor);
    b.Field("OutlineColor", &UIPolygon::OutlineColor);
    b.Field("OutlineWidth", &UIPolygon::OutlineWidth);
    b.Field("OutlineJoin", &UIPolygon::OutlineJoin);
  }

  void SetPoints(std::vector<Vector2> points);
  void SetFillColor(Color color);
  void SetOutline(Color color, float width);

  // The triangles of Points, cut once and kept until the points change. Empty when the
  // points do not make a simple polygon (which then draws nothing).
  const Triangulation& Shape() const;
  void AddDrawCommands(DrawContext& context, const GraphicDraw& draw) const override;

 private:
  mutable std::vector<Vector2> CutPoints;
  mutable Triangulation Cut;
  mutable bool bCut = false;
};

// One row of values of a chart.
struct ChartSeries {
  static constexpr const char* TypeName = "ChartSeries";
  std::vector<float> Values;
  Color Tint{232, 184, 74, 255};
  float Width = 4.0f;        // line charts: the line's width in canvas units
  bool bMarkers = false;     // line charts: a dot on every value
  float MarkerSize = 12.0f;  // canvas units across
  bool bValueLabels = true;  // each value written by its point or bar
  friend bool operator==(const ChartSeries&, const ChartSeries&) = default;

  template <class B>
  static void Reflect(B& b) {
    b.Field("Values", &ChartSeries::Values);
    b.Field("Color", &ChartSeries::Tint);
    b.Field("Width", &ChartSeries::Width);
    b.Field("Markers", &ChartSeries::bMarkers);
    b.Field("MarkerSize", &ChartSeries::MarkerSize);
    b.Field("ValueLabels", &ChartSeries::bValueLabels);
  }
};

// What line and bar charts share: the series, the value axis and its grid, and the labels.
// With MinValue equal to MaxValue the axis fits the values at round steps.
class UIChart : public UIGraphic {
 public:
  std::vector<ChartSeries> Series;
  // Names under the values, first at the right; empty: the values are numbered ۱, ۲, ...
  std::vector<std::string> Categories;
  float MinValue = 0.0f;
  float MaxValue = 0.0f;
  int GridLines = 4;  // steps of the value axis
  Color GridColor{255, 255, 255, 40};
  float GridWidth = 2.0f;  // canvas units
  Color BaselineColor{255, 255, 255, 160};
  float BaselineWidth = 3.0f;
  bool bAxisLabels = true;      // numbers of the value axis, at its right
  bool bCategoryLabels = true;  // names under the values
  int Decimals = 0;             // of value labels
  std::string ValueSuffix;      // after value labels ("٪")
  float AxisLabelWidth = 70.0f;
  // Label look: "LabelStyle" takes the size, colour and weight of a theme text style.
  std::string LabelStyleName;
  float LabelSize = 24.0f;
  Color LabelColor{233, 223, 198, 255};
  bool bLabelBold = false;

  UIChart() { RaycastTarget = false; }

  template <class B>
  static void Reflect(B& b) {
    UIGraphic::Reflect(b);
    b.Field("Series", &UIChart::Series);
    b.Field("Categories", &UIChart::Categories);
    b.Field("MinValue", &UIChart::MinValue);
    b.Field("MaxValue", &UIChart::MaxValue);
    b.Field("GridLines", &UIChart::GridLines);
    b.Field("GridColor", &UIChart::GridColor);
    b.Field("GridWidth", &UIChart::GridWidth);
    b.Field("BaselineColor", &UIChart::BaselineColor);
    b.Field("BaselineWidth", &UIChart::BaselineWidth);
    b.Field("AxisLabels", &UIChart::bAxisLabels);
    b.Field("CategoryLabels", &UIChart::bCategoryLabels);
    b.Field("Decimals", &UIChart::Decimals);
    b.Field("ValueSuffix", &UIChart::ValueSuffix);
    b.Field("AxisLabelWidth", &UIChart::AxisLabelWidth);
    b.NamedEntry("LabelStyle", &UIChart::LabelStyleName, &UIChart::ApplyLabelStyle);
    b.Field("LabelSize", &UIChart::LabelSize);
    b.Field("LabelColor", &UIChart::LabelColor);
    b.Field("LabelBold", &UIChart::bLabelBold);
  }
  void ApplyLabelStyle(LoadContext& context);

  void SetSeries(std::vector<ChartSeries> series);
  void SetValues(size_t series, std::vector<float> values);
  void SetCategories(std::vector<std::string> categories);
  void SetRange(float minValue, float maxValue);

  // The value axis drawn: its ends and step. Bars always include zero.
  struct Axis {
    double Min = 0, Max = 1, Step = 1;
  };
  Axis ValueAxis() const;
  // The most values any series has.
  size_t ValueCount() const;
  // A value as its label reads.
  std::string ValueLabel(float value) const;
  // The name under the value at `index` (0: the rightmost).
  std::string CategoryLabel(size_t index) const;

  // The chart's frame in screen pixels (unrotated): where values are plotted.
  struct Frame {
    Rect Plot;
    float Unit = 1;  // screen pixels per canvas unit, with the node's scale
    float LabelHeight = 0;
    float NamesY = 0;  // top of the row of category names
  };
  Frame Layout(const DrawContext& context, const GraphicDraw& draw) const;
  float ValueY(const Frame& frame, const Axis& axis, double value) const;

 protected:
  virtual bool StartsAtZero() const = 0;
  // The grid lines, the zero line (or the axis' end nearest zero) and the axis' numbers.
  void AddGrid(std::vector<DrawVertex>& triangles, const Frame& frame, const Axis& axis,
               const GraphicDraw& draw) const;
  void AddBaseline(std::vector<DrawVertex>& triangles, const Frame& frame, const Axis& axis,
                   const GraphicDraw& draw) const;
  void AddAxisLabels(DrawContext& context, const GraphicDraw& draw, const Frame& frame,
                     const Axis& axis) const;
  // A one-line label centred in `box` (screen pixels, unrotated).
  void AddLabel(DrawContext& context, const GraphicDraw& draw, std::string_view text,
                const Rect& box, TextAlign align) const;
};

// Values joined by lines, one line per series; the first value at the right.
class UILineChart : public UIChart {
  TOLVARIS_COMPONENT(UILineChart)
 public:
  LineJoin Join = LineJoin::Round;

  template <class B>
  static void Reflect(B& b) {
    UIChart::Reflect(b);
    b.Field("Join", &UILineChart::Join);
  }
  // Where the value at `index` sits across the plot (screen pixels, unrotated).
  float PointX(const Rect& plot, size_t index, size_t count, float inset) const;
  void AddDrawCommands(DrawContext& context, const GraphicDraw& draw) const override;

 protected:
  bool StartsAtZero() const override { return false; }
};

// Bars standing on the baseline, one per series in each category, right to left; negative
// values hang below it.
class UIBarChart : public UIChart {
  TOLVARIS_COMPONENT(UIBarChart)
 public:
  float BarFill = 0.7f;  // of each category's width taken by its bars

  template <class B>
  static void Reflect(B& b) {
    UIChart::Reflect(b);
    b.Field("BarFill", &UIBarChart::BarFill);
  }
  // The bar of `series` in category `index` (screen pixels, unrotated).
  Rect BarRect(const Rect& plot, float baselineY, float valueY, size_t index, size_t count,
               size_t series, size_t seriesCount) const;
  void AddDrawCommands(DrawContext& context, const GraphicDraw& draw) const override;

 protected:
  bool StartsAtZero() const override { return true; }
};

}  // namespace engine
