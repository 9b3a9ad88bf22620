#include "engine/WorldShapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

// Asked every frame of a large map: equal bytes are equal rings without comparing each float.
bool SameRings(const PolygonList& a, const PolygonList& b) {
  if (a.size() != b.size()) return false;
  for (size_t r = 0; r < a.size(); ++r) {
    if (a[r].size() != b[r].size()) return false;
    if (!a[r].empty() &&
        std::memcmp(a[r].data(), b[r].data(), a[r].size() * sizeof(Vector2)) != 0 && a[r] != b[r])
      return false;
  }
  return true;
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
  if (bCut && SameRings(Kept.Points, Polygons)) return Kept;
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

namespace {

// Two drawing scales (pixels per unit) at which the triangles are made: a corner's anchor moves
// with the scale and its offset (stroke width, feather) does not, so the two tell them apart.
// Powers of two keep the products exact.
constexpr float kScaleA = 64.0f;
constexpr float kScaleB = 128.0f;
// Outline points closer than this on the screen at a level's scale are one point.
constexpr float kOutlineStepPixels = 1.5f;

template <class Vertex, class Make>
void KeepAtTwoScales(std::vector<Vertex>& into, const std::vector<Vector2>& points,
                     const Make& make) {
  std::vector<Vector2> a(points.size()), b(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    a[i] = points[i] * kScaleA;
    b[i] = points[i] * kScaleB;
  }
  std::vector<DrawVertex> atA, atB;
  make(a, atA);
  make(b, atB);
  const bool split = atA.size() == atB.size();
  for (size_t i = 0; i < atA.size(); ++i) {
    Vector2 anchor = split ? (atB[i].Position - atA[i].Position) * (1.0f / (kScaleB - kScaleA))
                           : atA[i].Position * (1.0f / kScaleA);
    into.push_back({anchor, atA[i].Position - anchor * kScaleA, atA[i].Tint});
  }
}

}  // namespace

size_t PolygonRenderer::KeptVertices() const {
  size_t count = Fill.Vertices.size();
  for (const auto& [level, mesh] : Levels) count += mesh.Vertices.size();
  return count;
}

const PolygonRenderer::KeptMesh& PolygonRenderer::FillMesh() const {
  if (bFillKept) return Fill;
  const Cache& cut = Cut();
  const bool outline = KeptFor.Outline.A > 0 && KeptFor.Width > 0;
  Fill = {};
  std::vector<Vector2> flipped;
  for (size_t r = 0; r < Polygons.size(); ++r) {
    const auto begin = static_cast<uint32_t>(Fill.Vertices.size());
    const auto& ring = Polygons[r];
    flipped.resize(ring.size());
    for (size_t i = 0; i < ring.size(); ++i)
      flipped[i] = {ring[i].X * KeptFor.Scale.X, -ring[i].Y * KeptFor.Scale.Y};
    if (KeptFor.Fill.A > 0)
      KeepAtTwoScales(Fill.Vertices, flipped,
                      [&](const std::vector<Vector2>& points, std::vector<DrawVertex>& out) {
                        // An outline covers the edge, so only a bare fill is feathered.
                        AddPolygonFill(out, points, cut.Shapes[r], KeptFor.Fill, outline ? 0 : 1);
                      });
    Fill.Rings.emplace_back(begin, static_cast<uint32_t>(Fill.Vertices.size()));
  }
  bFillKept = true;
  return Fill;
}

PolygonRenderer::KeptMesh& PolygonRenderer::OutlineMesh(int level) const {
  for (auto& [kept, mesh] : Levels)
    if (kept == level) return mesh;
  KeptMesh mesh;
  mesh.Rings.assign(Polygons.size(), {kNotStroked, kNotStroked});
  Levels.emplace_back(level, std::move(mesh));
  return Levels.back().second;
}

void PolygonRenderer::StrokeRing(KeptMesh& mesh, int level, size_t r) const {
  StrokeStyle stroke;
  stroke.Width = KeptFor.Width;
  stroke.Closed = true;
  stroke.Join = LineJoin::Miter;
  // Far out, many points of a detailed coast fall on the same pixel; a border drawn through
  // all of them costs more and looks no different.
  const float step = kOutlineStepPixels / std::ldexp(1.0f, level);
  const float step2 = step * step;
  std::vector<Vector2> line;
  for (Vector2 p : Polygons[r]) {
    const Vector2 q{p.X * KeptFor.Scale.X, -p.Y * KeptFor.Scale.Y};
    if (!line.empty()) {
      const Vector2 d = q - line.back();
      if (d.X * d.X + d.Y * d.Y < step2) continue;
    }
    line.push_back(q);
  }
  const auto begin = static_cast<uint32_t>(mesh.Vertices.size());
  if (line.size() >= 2)
    KeepAtTwoScales(mesh.Vertices, line,
                    [&](const std::vector<Vector2>& points, std::vector<DrawVertex>& out) {
                      AddPolyline(out, points, KeptFor.Outline, stroke);
                    });
  mesh.Rings[r] = {begin, static_cast<uint32_t>(mesh.Vertices.size())};
}

void PolygonRenderer::AddDrawCommands(DrawList& list, const Camera* camera,
                                      const ScreenInfo& screen) const {
  const Cache& cut = Cut();
  const Placement at = PlacementOf(*this);
  const MeshKey key{FillColor, OutlineColor, OutlineWidth, at.Scale};
  if (!(key == KeptFor) || !bFillKept) {
    KeptFor = key;
    bFillKept = false;
    Levels.clear();
  }
  const KeptMesh& fill = FillMesh();
  const bool outline = OutlineColor.A > 0 && OutlineWidth > 0;
  const float ppu = PixelsPerUnit(camera, screen);
  const Vector2 origin = WorldToScreen(camera, screen, at.Position);
  const float margin = outline ? OutlineWidth + 2 : 2;
  const Rect view{-margin, -margin, screen.Width + 2 * margin, screen.Height + 2 * margin};
  const float sx = std::abs(at.Scale.X) * ppu, sy = std::abs(at.Scale.Y) * ppu;

  // First which rings show and how many corners they take, so the corners are written in
  // one buffer of the right size.
  // 0: off the screen or under a pixel; 1: filled; 2: filled and outlined.
  Visible.assign(Polygons.size(), 0);
  const int level = static_cast<int>(std::floor(std::log2(std::max(ppu, 1e-3f))));
  KeptMesh* lines = outline ? &OutlineMesh(level) : nullptr;
  size_t total = 0;
  for (size_t r = 0; r < Polygons.size(); ++r) {
    const Rect& local = cut.Bounds[r];
    // The ring's rectangle on the screen (y flips).
    const float x0 =
        origin.X + std::min(local.X * at.Scale.X, (local.X + local.Width) * at.Scale.X) * ppu;
    const float y0 =
        origin.Y - std::max(local.Y * at.Scale.Y, (local.Y + local.Height) * at.Scale.Y) * ppu;
    const Rect onScreen{x0, y0, local.Width * sx, local.Height * sy};
    if (onScreen.X > view.X + view.Width || onScreen.Y > view.Y + view.Height ||
        onScreen.X + onScreen.Width < view.X || onScreen.Y + onScreen.Height < view.Y)
      continue;
    // Under a pixel across: nothing a player could see.
    if (onScreen.Width < 1.0f && onScreen.Height < 1.0f) continue;
    // A ring a few pixels across reads as a dot; an outline round it would only blot it.
    Visible[r] = outline && !(onScreen.Width < 3.0f && onScreen.Height < 3.0f) ? 2 : 1;
    total += fill.Rings[r].second - fill.Rings[r].first;
    if (Visible[r] != 2) continue;
    // A level strokes a ring the first time it shows there: close up, most rings never do.
    if (lines->Rings[r].first == kNotStroked) StrokeRing(*lines, level, r);
    total += lines->Rings[r].second - lines->Rings[r].first;
  }
  if (total == 0) return;

  DrawCommand command;
  std::vector<DrawVertex>& out = command.Triangles;
  out.resize(total);
  DrawVertex* to = out.data();
  auto emit = [&](const KeptMesh& mesh, size_t r) {
    const auto [begin, end] = mesh.Rings[r];
    for (const KeptVertex *v = mesh.Vertices.data() + begin, *last = mesh.Vertices.data() + end;
         v != last; ++v, ++to) {
      to->Position = {origin.X + v->Anchor.X * ppu + v->Offset.X,
                      origin.Y + v->Anchor.Y * ppu + v->Offset.Y};
      to->Tint = v->Tint;
    }
  };
  for (size_t r = 0; r < Polygons.size(); ++r)
    if (Visible[r] != 0) emit(fill, r);
  // Outlines are drawn after every fill, so a neighbour's fill never covers a shared border.
  if (lines != nullptr)
    for (size_t r = 0; r < Polygons.size(); ++r)
      if (Visible[r] == 2) emit(*lines, r);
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
