#include "engine/WorldShapes.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/render/DrawList.h"

namespace engine {

namespace {

struct Placement {
  Vector2 Position;
  Vector2 Scale{1, 1};
};

Placement PlacementOf(const Component& component) {
  const auto* transform = component.GetGameObject().GetComponent<Transform2D>();
  if (transform == nullptr) return {};
  return {transform->WorldPosition(), transform->WorldScale()};
}

bool RingContains(const std::vector<Vector2>& ring, Vector2 p) {
  bool inside = false;
  const size_t n = ring.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vector2 a = ring[j], b = ring[i];
    if ((a.Y > p.Y) != (b.Y > p.Y) && p.X < a.X + (p.Y - a.Y) * (b.X - a.X) / (b.Y - a.Y))
      inside = !inside;
  }
  return inside;
}

Rect BoundsOf(const std::vector<Vector2>& ring) {
  if (ring.empty()) return {};
  float x0 = ring[0].X, x1 = ring[0].X, y0 = ring[0].Y, y1 = ring[0].Y;
  for (Vector2 p : ring) {
    x0 = std::min(x0, p.X);
    x1 = std::max(x1, p.X);
    y0 = std::min(y0, p.Y);
    y1 = std::max(y1, p.Y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

bool PolygonsContain(const PolygonList& polygons, Vector2 point) {
  bool inside = false;
  for (const auto& ring : polygons)
    if (ring.size() >= 3 && RingContains(ring, point)) inside = !inside;
  return inside;
}

// ---- PolygonRenderer ----

void PolygonRenderer::SetPolygons(PolygonList polygons) {
  if (polygons == Polygons) return;
  Polygons = std::move(polygons);
  MarkCanvasChanged();
}

void PolygonRenderer::SetFillColor(Color color) {
  if (color == FillColor) return;
  FillColor = color;
  MarkCanvasChanged();
}

void PolygonRenderer::SetOutline(Color color, float width) {
  if (color == OutlineColor && width == OutlineWidth) return;
  OutlineColor = color;
  OutlineWidth = width;
  MarkCanvasChanged();
}

void PolygonRenderer::SetSortingOrder(int order) {
  if (order == SortingOrder) return;
  SortingOrder = order;
  MarkCanvasChanged();
}

const PolygonRenderer::Cache& PolygonRenderer::Cut() const {
  // Compared with what was cut rather than trusted to the setters, so rings written straight
  // into the field (by a scene file or a test) are cut again too.
  if (bCut && Kept.Points == Polygons) return Kept;
  Kept.Points = Polygons;
  Kept.Shapes.clear();
  Kept.Bounds.clear();
  for (const auto& ring : Polygons) {
    Kept.Shapes.push_back(TriangulatePolygon(ring));
    Kept.Bounds.push_back(BoundsOf(ring));
  }
  bCut = true;
  return Kept;
}

const std::vector<Triangulation>& PolygonRenderer::Shapes() const {
  return Cut().Shapes;
}

void PolygonRenderer::AddDrawCommands(DrawList& list, const Camera* camera,
                                      const ScreenInfo& screen) const {
  const Cache& cut = Cut();
  const Placement at = PlacementOf(*this);
  const bool outline = OutlineColor.A > 0 && OutlineWidth > 0;
  const float margin = outline ? OutlineWidth + 2 : 2;
  const Rect view{-margin, -margin, screen.Width + 2 * margin, screen.Height + 2 * margin};
  auto toScreen = [&](Vector2 local) {
    return WorldToScreen(
        camera, screen,
        {at.Position.X + local.X * at.Scale.X, at.Position.Y + local.Y * at.Scale.Y});
  };

  DrawCommand command;
  std::vector<DrawVertex>& out = command.Triangles;
  out.reserve(LastVertexCount);
  std::vector<Vector2> points, line;
  StrokeStyle stroke;
  stroke.Width = OutlineWidth;
  stroke.Closed = true;
  stroke.Join = LineJoin::Miter;
  // Outlines are drawn after every fill, so a neighbour's fill never covers a shared border.
  std::vector<std::vector<Vector2>> lines;
  for (size_t r = 0; r < Polygons.size(); ++r) {
    const Rect& local = cut.Bounds[r];
    // The ring's rectangle on the screen (y flips).
    Vector2 a = toScreen({local.X, local.Y + local.Height});
    Vector2 b = toScreen({local.X + local.Width, local.Y});
    Rect onScreen{std::min(a.X, b.X), std::min(a.Y, b.Y), std::abs(b.X - a.X), std::abs(b.Y - a.Y)};
    if (onScreen.X > view.X + view.Width || onScreen.Y > view.Y + view.Height ||
        onScreen.X + onScreen.Width < view.X || onScreen.Y + onScreen.Height < view.Y)
      continue;
    // Under a pixel across: nothing a player could see.
    if (onScreen.Width < 1.0f && onScreen.Height < 1.0f) continue;
    const auto& ring = Polygons[r];
    points.resize(ring.size());
    for (size_t i = 0; i < ring.size(); ++i) points[i] = toScreen(ring[i]);
    if (FillColor.A > 0) AddPolygonFill(out, points, cut.Shapes[r], FillColor, outline ? 0 : 1);
    // A ring a few pixels across reads as a dot; an outline round it would only blot it.
    if (!outline || (onScreen.Width < 3.0f && onScreen.Height < 3.0f)) continue;
    // Far out, many points of a detailed coast fall on the same pixel; a border drawn through
    // all of them costs more and looks no different.
    line.clear();
    const float step2 = 1.5f * 1.5f;
    for (Vector2 p : points) {
      if (!line.empty()) {
        const Vector2 d = p - line.back();
        if (d.X * d.X + d.Y * d.Y < step2) continue;
      }
      line.push_back(p);
    }
    if (line.size() >= 2) lines.push_back(line);
  }
  for (const auto& l : lines) AddPolyline(out, l, OutlineColor, stroke);
  LastVertexCount = out.size();
  if (out.empty()) return;
  list.Commands.push_back(std::move(command));
}

// ---- PolygonCollider2D ----

bool PolygonCollider2D::ContainsWorldPoint(Vector2 point) const {
  const Placement at = PlacementOf(*this);
  if (at.Scale.X == 0 || at.Scale.Y == 0) return false;
  const Vector2 local{(point.X - at.Position.X) / at.Scale.X,
                      (point.Y - at.Position.Y) / at.Scale.Y};
  return PolygonsContain(Polygons, local);
}

}  // namespace engine
