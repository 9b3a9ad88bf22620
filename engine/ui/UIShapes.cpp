/*
 * Turns polygons and charts into draw commands: shapes become triangles in screen pixels, gathered
 * per node into one command, and each label becomes an image command pushed after them. Charts
 * first take a Frame from Layout and an Axis from ValueAxis and pass both on, so grid, lines, bars
 * and labels agree on where a value lies. Positions are worked out unrotated; PushTriangles and
 * AddLabel turn them about the centre of the node's rectangle at the end. Setters report a change
 * only when something differs.
 */
#include "engine/ui/UIShapes.h"

#include <algorithm>
#include <cmath>

#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Theme.h"

namespace engine {

namespace {

// A colour of the shape under the graphic's own colour and its groups' alpha.
Color Under(Color color, const GraphicDraw& draw) {
  // Adding 127 rounds to the nearest step: 255 leaves the other factor unchanged, and 200 under
  // 128 gives 100.
  auto times = [](int a, int b) { return static_cast<uint8_t>((a * b + 127) / 255); };
  return Color{times(color.R, draw.Tint.R), times(color.G, draw.Tint.G),
               times(color.B, draw.Tint.B), times(color.A, draw.Tint.A)};
}

// Screen pixels per canvas unit for the node, with the scale of it and its parents.
float NodeUnit(const UIGraphic& graphic, const DrawContext& context, const GraphicDraw& draw) {
  float scale = 1.0f;
  if (const RectTransform* transform = graphic.Transform()) {
    Rect local = transform->LocalRect();
    float sx = local.Width > 0 ? draw.Placement.Width / local.Width : 1.0f;
    float sy = local.Height > 0 ? draw.Placement.Height / local.Height : 1.0f;
    // Line widths and text need a single factor, so an uneven stretch is averaged: a 100 by 50
    // node shown at 200 by 50 gives (2 + 1) / 2 = 1.5.
    scale = (std::abs(sx) + std::abs(sy)) / 2;
  }
  return context.Unit * scale;
}

Vector2 CentreOf(const Rect& rect) {
  return {rect.X + rect.Width / 2, rect.Y + rect.Height / 2};
}

// Pushes the triangles as one command, turned with the node.
void PushTriangles(DrawContext& context, const GraphicDraw& draw,
                   std::vector<DrawVertex> triangles) {
  if (triangles.empty()) return;
  // Callers pass unrotated positions; turning them about the same centre as AddLabel does keeps
  // labels beside their points.
  RotateVertices(triangles, CentreOf(draw.Dst), draw.Placement.Angle);
  DrawCommand command;
  command.Triangles = std::move(triangles);
  command.Clip = context.Clip;
  context.List.Commands.push_back(std::move(command));
}

// A step of 1, 2, 2.5 or 5 times a power of ten near `raw`.
// Steps from the axis' bottom to its top, counted rather than added up so rounding never
// drops or doubles the top line.
int GridLineCount(const UIChart::Axis& axis) {
  // The negated tests also catch NaN. The result counts steps, so callers loop with <= and get one
  // line more: 0 to 60 by 20 gives 3 steps and four lines.
  if (!(axis.Step > 0) || !(axis.Max > axis.Min)) return 0;
  return static_cast<int>(std::clamp(std::round((axis.Max - axis.Min) / axis.Step), 0.0, 80.0));
}

double RoundStep(double raw) {
  // Zero, negative, NaN and infinite input have no usable logarithm here, so they fall back to 1.
  if (!(raw > 0) || !std::isfinite(raw)) return 1;
  double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  double norm = raw / magnitude;
  // Rounds up to the next listed factor, so the data needs no more steps than asked for: 11
  // becomes 20, 30 becomes 50 and 80 becomes 100.
  double step = norm <= 1 ? 1 : norm <= 2 ? 2 : norm <= 2.5 ? 2.5 : norm <= 5 ? 5 : 10;
  return step * magnitude;
}

}  // namespace

// ---- UIPolygon ----

void UIPolygon::SetPoints(std::vector<Vector2> points) {
  if (points == Points) return;
  Points = std::move(points);
  MarkChanged();
}

void UIPolygon::SetFillColor(Color color) {
  if (color == FillColor) return;
  FillColor = color;
  MarkChanged();
}

void UIPolygon::SetOutline(Color color, float width) {
  if (color == OutlineColor && width == OutlineWidth) return;
  OutlineColor = color;
  OutlineWidth = width;
  MarkChanged();
}

const Triangulation& UIPolygon::Shape() const {
  // Compared with the points last cut rather than trusting setters alone: content and tools
  // write the reflected field directly.
  if (!bCut || CutPoints != Points) {
    CutPoints = Points;
    Cut = TriangulatePolygon(Points);
    // Needed beside the comparison: before the first cut, an empty Points equals the empty
    // CutPoints and would look already cut.
    bCut = true;
  }
  return Cut;
}

void UIPolygon::AddDrawCommands(DrawContext& context, const GraphicDraw& draw) const {
  if (Points.size() < 3) return;
  const Triangulation& shape = Shape();
  if (shape.Empty()) return;
  // Keeps the order of Points, because the triangulation's indices refer to it.
  std::vector<Vector2> screen(Points.size());
  // A mirrored node (a negative scale) draws its shape mirrored, as an arrow turned to face
  // the other way.
  const bool mirrorX = draw.Placement.bMirrorX, mirrorY = draw.Placement.bMirrorY;
  for (size_t i = 0; i < Points.size(); ++i)
    screen[i] = {draw.Dst.X + (mirrorX ? 1.0f - Points[i].X : Points[i].X) * draw.Dst.Width,
                 draw.Dst.Y + (mirrorY ? 1.0f - Points[i].Y : Points[i].Y) * draw.Dst.Height};
  std::vector<DrawVertex> triangles;
  const float outline = OutlineWidth * NodeUnit(*this, context, draw);
  const Color outlineColor = Under(OutlineColor, draw);
  const bool bOutline = outline > 0 && outlineColor.A > 0;
  // Under an opaque outline the fill's own soft edge would only darken the line's inner side.
  AddPolygonFill(triangles, screen, shape, Under(FillColor, draw),
                 bOutline && outlineColor.A == 255 ? 0.0f : 1.0f);
  if (bOutline) {
    std::vector<Vector2> ring;
    ring.reserve(shape.Outline.size());
    for (uint32_t index : shape.Outline) ring.push_back(screen[index]);
    StrokeStyle style;
    style.Width = outline;
    style.Join = OutlineJoin;
    style.Closed = true;
    // Appended after the fill in the same list, so the line lies over the fill's edge.
    AddPolyline(triangles, ring, outlineColor, style);
  }
  PushTriangles(context, draw, std::move(triangles));
}

// ---- UIChart ----

void UIChart::ApplyLabelStyle(LoadContext& context) {
  const ThemeTextStyle& style = FindTheme(context.Assets).TextStyle(LabelStyleName);
  // The values are copied, so a new LabelStyleName has no effect until this runs again.
  LabelSize = style.Size;
  LabelColor = style.Tint;
  bLabelBold = style.Bold;
}

void UIChart::SetSeries(std::vector<ChartSeries> series) {
  if (series == Series) return;
  Series = std::move(series);
  MarkChanged();
}

void UIChart::SetValues(size_t series, std::vector<float> values) {
  // Missing rows before this one are created too, empty and with default looks: index 2 on a chart
  // without series makes three.
  if (series >= Series.size()) Series.resize(series + 1);
  // NaN never equals itself, so a row holding one counts as changed on each call.
  if (Series[series].Values == values) return;
  Series[series].Values = std::move(values);
  MarkChanged();
}

void UIChart::SetCategories(std::vector<std::string> categories) {
  if (categories == Categories) return;
  Categories = std::move(categories);
  MarkChanged();
}

// A maximum not above the minimum, such as 0 and 0, makes ValueAxis fit the values again.
void UIChart::SetRange(float minValue, float maxValue) {
  if (minValue == MinValue && maxValue == MaxValue) return;
  MinValue = minValue;
  MaxValue = maxValue;
  MarkChanged();
}

size_t UIChart::ValueCount() const {
  size_t count = 0;
  // Non-finite values are counted too, since a gap keeps its place; rows of 3 and 5 values give 5
  // places.
  for (const ChartSeries& series : Series) count = std::max(count, series.Values.size());
  return count;
}

UIChart::Axis UIChart::ValueAxis() const {
  // A screen has room for a few dozen lines at most; a stray large number draws no more.
  const int steps = std::clamp(GridLines, 1, 40);
  // A fixed range is used as given, with no rounding of its ends or step: 0 to 10 in four steps
  // has a line every 2.5.
  if (MaxValue > MinValue) return Axis{MinValue, MaxValue, (MaxValue - MinValue) / steps};
  double low = 0, high = 0;
  bool bAny = false;
  for (const ChartSeries& series : Series)
    for (float value : series.Values) {
      // One infinite or NaN value would spoil the ends of the axis; the charts skip such values
      // when drawing as well.
      if (!std::isfinite(value)) continue;
      low = bAny ? std::min<double>(low, value) : value;
      high = bAny ? std::max<double>(high, value) : value;
      bAny = true;
    }
  if (!bAny) return Axis{0, 1, 1.0 / steps};
  // Bars grow from zero, so zero has to lie on their axis; a line chart may start anywhere.
  if (StartsAtZero()) {
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
  }
  if (high - low < 1e-9) {
    // One value: an axis around it.
    double pad = std::max(1.0, std::abs(high) * 0.1);
    // A lone 50 on a line chart gets 45 to 55. Bars come here only when their finite values are
    // all practically zero.
    low = StartsAtZero() && low >= 0 ? 0 : low - pad;
    high += pad;
  }
  double step = RoundStep((high - low) / steps);
  // Both ends move outwards to whole steps: 3 and 47 with four steps give a raw 11, a step of 20
  // and an axis from 0 to 60. The 1e-9 stops rounding noise from adding an empty step when an end
  // already lies on one.
  return Axis{std::floor(low / step + 1e-9) * step, std::ceil(high / step - 1e-9) * step, step};
}

std::string UIChart::ValueLabel(float value) const {
  return PersianDecimal(value, Decimals) + ValueSuffix;
}

std::string UIChart::CategoryLabel(size_t index) const {
  if (index < Categories.size()) return Categories[index];
  // Numbers stand in only when there are no names at all: with two names the third place stays
  // blank, with none it reads 3.
  if (!Categories.empty()) return {};
  return PersianDecimal(static_cast<double>(index + 1));
}

UIChart::Frame UIChart::Layout(const DrawContext& context, const GraphicDraw& draw) const {
  Frame frame;
  frame.Unit = NodeUnit(*this, context, draw);
  frame.LabelHeight = std::ceil(LabelSize * frame.Unit * 1.4f);
  const Rect& box = draw.Dst;
  const float axis = bAxisLabels ? AxisLabelWidth * frame.Unit : 0.0f;
  // Room for a value label above the highest point and below the lowest, and for the
  // category names under the plot.
  bool bBelow = false;
  for (const ChartSeries& series : Series)
    for (float value : series.Values) bBelow = bBelow || (series.bValueLabels && value < 0);
  const float top = frame.LabelHeight;
  const float names = bCategoryLabels ? frame.LabelHeight : frame.LabelHeight / 2;
  // Only bars write labels under negative values; line charts put theirs above the point and need
  // no extra row.
  const float bottom = names + (bBelow && StartsAtZero() ? frame.LabelHeight : 0.0f);
  frame.NamesY = box.Y + box.Height - names;
  const float side = 4.0f * frame.Unit;
  // The strip for the axis numbers is taken from the right. At one pixel per unit and default
  // sizes, a 400 by 300 node without the extra bottom row has a plot 322 wide (400 - 70 - 8) and
  // 232 high (300 - 34 - 34). The lower bound of one pixel keeps a tiny node's plot from turning
  // inside out.
  frame.Plot = Rect{box.X + side, box.Y + top, std::max(1.0f, box.Width - axis - 2 * side),
                    std::max(1.0f, box.Height - top - bottom)};
  return frame;
}

float UIChart::ValueY(const Frame& frame, const Axis& axis, double value) const {
  double span = axis.Max - axis.Min;
  // Screen Y grows downwards, so t is measured up from the plot's bottom: on an axis of 0 to 60,
  // 15 lies a quarter of the height up. Nothing is limited here; callers clamp data values to the
  // axis first.
  double t = span > 0 ? (value - axis.Min) / span : 0;
  return static_cast<float>(frame.Plot.Y + frame.Plot.Height - t * frame.Plot.Height);
}

void UIChart::AddGrid(std::vector<DrawVertex>& triangles, const Frame& frame, const Axis& axis,
                      const GraphicDraw& draw) const {
  const Rect& plot = frame.Plot;
  // At least one whole pixel, so the lines do not vanish when the node is drawn small.
  const float grid = std::max(1.0f, std::round(GridWidth * frame.Unit));
  const Color gridColor = Under(GridColor, draw);
  for (int line = 0, lines = GridLineCount(axis); line <= lines; ++line) {
    const double value = axis.Min + axis.Step * line;
    // Whole pixels keep thin lines even.
    float y = std::round(ValueY(frame, axis, value) - grid / 2);
    AddRectangle(triangles, Rect{plot.X, y, plot.Width, grid}, gridColor);
  }
}

void UIChart::AddBaseline(std::vector<DrawVertex>& triangles, const Frame& frame, const Axis& axis,
                          const GraphicDraw& draw) const {
  const Rect& plot = frame.Plot;
  const float base = std::max(1.0f, std::round(BaselineWidth * frame.Unit));
  // An axis without zero gets the line at its nearer end: at the bottom for 20 to 80, at the top
  // for -80 to -20.
  const double zero = std::clamp(0.0, axis.Min, axis.Max);
  float y = std::round(ValueY(frame, axis, zero) - base / 2);
  AddRectangle(triangles, Rect{plot.X, y, plot.Width, base}, Under(BaselineColor, draw));
}

void UIChart::AddAxisLabels(DrawContext& context, const GraphicDraw& draw, const Frame& frame,
                            const Axis& axis) const {
  if (!bAxisLabels) return;
  const float gap = 8.0f * frame.Unit;
  const float left = frame.Plot.X + frame.Plot.Width + gap;
  // The numbers get what is left of the node beside the plot; if that is a pixel or less, none are
  // written.
  const float width = draw.Dst.X + draw.Dst.Width - left;
  if (width <= 1) return;
  for (int line = 0, lines = GridLineCount(axis); line <= lines; ++line) {
    const double value = axis.Min + axis.Step * line;
    // Round steps of 2.5 need a decimal; others do not.
    double shown = std::round(value * 1000.0) / 1000.0;
    // The rounding to thousandths above keeps floating-point noise from counting as a fraction:
    // 7.5 gets one decimal, 10 gets none.
    int decimals = std::abs(shown - std::round(shown)) > 1e-6 ? 1 : 0;
    float y = ValueY(frame, axis, value);
    AddLabel(context, draw, PersianDecimal(shown, decimals),
             Rect{left, y - frame.LabelHeight / 2, width, frame.LabelHeight}, TextAlign::Right);
  }
}

void UIChart::AddLabel(DrawContext& context, const GraphicDraw& draw, std::string_view text,
                       const Rect& box, TextAlign align) const {
  // Crowded charts pass boxes of tiny or negative width, and unnamed categories pass empty text;
  // both end here.
  if (text.empty() || box.Width < 1 || box.Height < 1) return;
  TextRenderer* fonts = context.Fonts(bLabelBold);
  if (fonts == nullptr) return;
  TextStyle style;
  style.Size = LabelSize * NodeUnit(*this, context, draw);
  // The colour is baked into the glyphs; the fade is applied when drawing, as for UIText.
  style.Tint = Under(LabelColor, draw);
  style.Tint.A = 255;
  style.Align = align;
  style.Vertical = TextVerticalAlign::Middle;
  style.Wrap = false;
  style.RichText = false;
  const int w = static_cast<int>(std::ceil(box.Width));
  const int h = static_cast<int>(std::ceil(box.Height));
  std::shared_ptr<const Image> rendered;
  try {
    rendered = fonts->Render(text, style, w, h);
  } catch (const FontError&) {
    // Font errors go on to the caller, while any other standard exception is logged and costs only
    // this label.
    throw;
  } catch (const std::exception& error) {
    Log::Error(error.what());
    return;
  }
  if (!rendered || rendered->Empty()) return;
  // Labels turn with the chart: about the chart's centre, each upright in its own box.
  Vector2 centre = CentreOf(box);
  if (draw.Placement.Angle != 0.0f) {
    // A single vertex borrows the rotation used for the triangles, so the box's centre moves
    // exactly as they do.
    DrawVertex at{centre, {}, {}};
    RotateVertices(std::span<DrawVertex>(&at, 1), CentreOf(draw.Dst), draw.Placement.Angle);
    centre = at.Position;
  }
  DrawCommand command;
  command.Pixels = rendered.get();
  // Pixels is a bare pointer and `rendered` ends with this call; the shared copy keeps the image
  // alive as long as the command.
  command.Keep = rendered;
  command.SrcW = rendered->Width;
  command.SrcH = rendered->Height;
  command.Dst = Rect{std::round(centre.X - w / 2.0f), std::round(centre.Y - h / 2.0f),
                     static_cast<float>(w), static_cast<float>(h)};
  command.Angle = draw.Placement.Angle;
  // White leaves the baked colour alone. The label's own alpha was set to 255 for rendering, so it
  // comes in here, once: 200 under a fade of 128 gives 100.
  command.Tint = Color{255, 255, 255, static_cast<uint8_t>(LabelColor.A * draw.Tint.A / 255)};
  command.Clip = context.Clip;
  context.List.Commands.push_back(std::move(command));
}

// ---- UILineChart ----

float UILineChart::PointX(const Rect& plot, size_t index, size_t count, float inset) const {
  const float right = plot.X + plot.Width - inset;
  // A lone value sits in the middle, which also avoids dividing by zero below.
  if (count <= 1) return plot.X + plot.Width / 2;
  // Index 0 is at the right: with the plot at 4, 322 wide, an inset of 20 and three values, the
  // places are 306, 165 and 24.
  return right - (plot.Width - 2 * inset) * static_cast<float>(index) / (count - 1);
}

void UILineChart::AddDrawCommands(DrawContext& context, const GraphicDraw& draw) const {
  const Frame frame = Layout(context, draw);
  const Axis axis = ValueAxis();
  const size_t count = ValueCount();
  float inset = 0;
  // The widest stroke or marker of any series sets one inset for all, so values of the same index
  // line up.
  for (const ChartSeries& series : Series)
    inset = std::max(inset, (series.bMarkers ? series.MarkerSize : series.Width) / 2);
  // The end points keep clear of the frame, and their labels stay inside it.
  inset = std::max(inset * frame.Unit + 2.0f, 20.0f * frame.Unit);

  std::vector<DrawVertex> triangles;
  // Grid and baseline go in first, so the series' lines cover them.
  AddGrid(triangles, frame, axis, draw);
  AddBaseline(triangles, frame, axis, draw);
  for (const ChartSeries& series : Series) {
    std::vector<Vector2> points;
    points.reserve(series.Values.size());
    for (size_t i = 0; i < series.Values.size(); ++i) {
      // The place comes from i, so a skipped value keeps its gap across the plot, while the line
      // runs straight over it to the next point.
      if (!std::isfinite(series.Values[i])) continue;
      points.push_back(
          {PointX(frame.Plot, i, count, inset),
           ValueY(frame, axis, std::clamp<double>(series.Values[i], axis.Min, axis.Max))});
    }
    StrokeStyle style;
    style.Width = std::max(1.0f, series.Width * frame.Unit);
    style.Join = Join;
    style.Cap = LineCap::Round;
    const Color color = Under(series.Tint, draw);
    AddPolyline(triangles, points, color, style);
    if (series.bMarkers)
      for (Vector2 p : points) AddDisc(triangles, p, series.MarkerSize * frame.Unit / 2, color);
  }
  PushTriangles(context, draw, std::move(triangles));

  AddAxisLabels(context, draw, frame, axis);
  // The distance between neighbouring points, used as label width so labels do not overlap. A plot
  // narrower than its insets makes it negative, and AddLabel then drops the box.
  const float step = count > 1 ? (frame.Plot.Width - 2 * inset) / (count - 1) : frame.Plot.Width;
  if (bCategoryLabels) {
    for (size_t i = 0; i < count; ++i) {
      float x = PointX(frame.Plot, i, count, inset);
      // Limits a centred name to twice its distance from the node's left edge: with the last point
      // at 24 and the node at 0, it gets at most 48.
      float width = std::min(step, 2 * (x - draw.Dst.X));
      AddLabel(context, draw, CategoryLabel(i),
               Rect{x - width / 2, frame.NamesY, width, frame.LabelHeight}, TextAlign::Center);
    }
  }
  for (const ChartSeries& series : Series) {
    if (!series.bValueLabels) continue;
    // Half the thicker of line and marker, so the label clears whichever is drawn.
    const float lift =
        std::max(series.Width, series.bMarkers ? series.MarkerSize : 0.0f) / 2 * frame.Unit;
    for (size_t i = 0; i < series.Values.size(); ++i) {
      if (!std::isfinite(series.Values[i])) continue;
      float x = PointX(frame.Plot, i, count, inset);
      // A value outside a fixed range is placed at the plot's edge, but its label still gives the
      // real number.
      float y = ValueY(frame, axis, std::clamp<double>(series.Values[i], axis.Min, axis.Max));
      AddLabel(context, draw, ValueLabel(series.Values[i]),
               Rect{x - step / 2, y - lift - frame.LabelHeight, step, frame.LabelHeight},
               TextAlign::Center);
    }
  }
}

// ---- UIBarChart ----

Rect UIBarChart::BarRect(const Rect& plot, float baselineY, float valueY, size_t index,
                         size_t count, size_t series, size_t seriesCount) const {
  // Counts of zero are raised to 1 here and below, so an empty chart does not divide by zero.
  const float group = plot.Width / std::max<size_t>(1, count);
  const float fill = std::clamp(BarFill, 0.05f, 1.0f);
  const float bar = group * fill / std::max<size_t>(1, seriesCount);
  // Right to left: the first category at the right, and in it the first series.
  const float groupRight = plot.X + plot.Width - group * static_cast<float>(index);
  // With a plot from 0 to 300, three categories, two series and a fill of 0.7, a group is 100
  // wide, a bar 35 and each side gap 15: the first category's bars span 250 to 285 and 215 to 250.
  const float right = groupRight - group * (1 - fill) / 2 - bar * static_cast<float>(series);
  const float top = std::min(baselineY, valueY), bottom = std::max(baselineY, valueY);
  // Edges are rounded, not widths, so neighbouring bars meet without a gap or an overlap.
  return Rect{std::round(right - bar), std::round(top), std::round(right) - std::round(right - bar),
              std::round(bottom) - std::round(top)};
}

void UIBarChart::AddDrawCommands(DrawContext& context, const GraphicDraw& draw) const {
  const Frame frame = Layout(context, draw);
  const Axis axis = ValueAxis();
  const size_t count = ValueCount();
  const float baseline = ValueY(frame, axis, std::clamp(0.0, axis.Min, axis.Max));

  std::vector<DrawVertex> triangles;
  AddGrid(triangles, frame, axis, draw);
  for (size_t s = 0; s < Series.size(); ++s) {
    const Color color = Under(Series[s].Tint, draw);
    for (size_t i = 0; i < Series[s].Values.size(); ++i) {
      float value = Series[s].Values[i];
      if (!std::isfinite(value)) continue;
      float y = ValueY(frame, axis, std::clamp<double>(value, axis.Min, axis.Max));
      AddRectangle(triangles, BarRect(frame.Plot, baseline, y, i, count, s, Series.size()), color);
    }
  }
  // The baseline over the bars' feet.
  AddBaseline(triangles, frame, axis, draw);
  PushTriangles(context, draw, std::move(triangles));

  AddAxisLabels(context, draw, frame, axis);
  // The same division as in BarRect, so each name is centred under its bars.
  const float group = frame.Plot.Width / std::max<size_t>(1, count);
  if (bCategoryLabels) {
    for (size_t i = 0; i < count; ++i) {
      float right = frame.Plot.X + frame.Plot.Width - group * static_cast<float>(i);
      AddLabel(context, draw, CategoryLabel(i),
               Rect{right - group, frame.NamesY, group, frame.LabelHeight}, TextAlign::Center);
    }
  }
  for (size_t s = 0; s < Series.size(); ++s) {
    if (!Series[s].bValueLabels) continue;
    for (size_t i = 0; i < Series[s].Values.size(); ++i) {
      float value = Series[s].Values[i];
      if (!std::isfinite(value)) continue;
      float y = ValueY(frame, axis, std::clamp<double>(value, axis.Min, axis.Max));
      // Same arguments as when the bar was drawn, so the label follows its rounded edges.
      Rect bar = BarRect(frame.Plot, baseline, y, i, count, s, Series.size());
      // Above a bar that stands up, below one that hangs down; as wide as the category.
      float centre = bar.X + bar.Width / 2;
      // A fifth of the category is added so that longer numbers fit: a group of 100 with two
      // series gives 70 for a bar 35 wide.
      float width = group / std::max<size_t>(1, Series.size()) + group * 0.2f;
      float labelY = value >= 0 ? bar.Y - frame.LabelHeight : bar.Y + bar.Height;
      AddLabel(context, draw, ValueLabel(value),
               Rect{centre - width / 2, labelY, width, frame.LabelHeight}, TextAlign::Center);
    }
  }
}

}  // namespace engine
