#include "engine/render/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Doubles for the tests that decide the shape: floats lose the sign of thin ears.
struct Point {
  double X, Y;
};

Point P(Vector2 v) {
  return {v.X, v.Y};
}

double Cross(Point o, Point a, Point b) {
  return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
}

int Sign(double value, double tolerance) {
  return value > tolerance ? 1 : (value < -tolerance ? -1 : 0);
}

// Whether q lies on the segment a–b, given that the three are collinear.
bool Within(Point a, Point b, Point q) {
  return std::min(a.X, b.X) <= q.X && q.X <= std::max(a.X, b.X) && std::min(a.Y, b.Y) <= q.Y &&
         q.Y <= std::max(a.Y, b.Y);
}

// Whether segments a–b and c–d share any point (touching counts).
bool SegmentsMeet(Point a, Point b, Point c, Point d, double tolerance) {
  int d1 = Sign(Cross(a, b, c), tolerance), d2 = Sign(Cross(a, b, d), tolerance);
  int d3 = Sign(Cross(c, d, a), tolerance), d4 = Sign(Cross(c, d, b), tolerance);
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  return (d1 == 0 && Within(a, b, c)) || (d2 == 0 && Within(a, b, d)) ||
         (d3 == 0 && Within(c, d, a)) || (d4 == 0 && Within(c, d, b));
}

// A tolerance for cross products of the shape's own size, so the same outline at any scale
// is judged alike.
double AreaTolerance(std::span<const Point> points) {
  double minX = points[0].X, maxX = minX, minY = points[0].Y, maxY = minY;
  for (const Point& p : points) {
    minX = std::min(minX, p.X);
    maxX = std::max(maxX, p.X);
    minY = std::min(minY, p.Y);
    maxY = std::max(maxY, p.Y);
  }
  double extent = std::max(maxX - minX, maxY - minY);
  return extent * extent * 1e-9;
}

bool SimpleOutline(std::span<const Point> ring, double tolerance) {
  const size_t n = ring.size();
  // Each pair of edges is tested, but most pairs are far apart: their boxes, sorted by left
  // edge, rule them out without a cross product.
  struct Box {
    double MinX, MaxX, MinY, MaxY;
    size_t Edge;
  };
  std::vector<Box> boxes(n);
  for (size_t i = 0; i < n; ++i) {
    Point a = ring[i], b = ring[(i + 1) % n];
    boxes[i] = {std::min(a.X, b.X), std::max(a.X, b.X), std::min(a.Y, b.Y), std::max(a.Y, b.Y), i};
  }
  std::sort(boxes.begin(), boxes.end(), [](const Box& l, const Box& r) { return l.MinX < r.MinX; });
  for (size_t p = 0; p < n; ++p) {
    const Box& first = boxes[p];
    for (size_t q = p + 1; q < n && boxes[q].MinX <= first.MaxX; ++q) {
      const Box& second = boxes[q];
      if (second.MinY > first.MaxY || second.MaxY < first.MinY) continue;
      size_t i = std::min(first.Edge, second.Edge), j = std::max(first.Edge, second.Edge);
      // Neighbouring edges share a corner; every other pair must stay apart.
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;
      if (SegmentsMeet(ring[i], ring[(i + 1) % n], ring[j], ring[(j + 1) % n], tolerance))
        return false;
    }
  }
  return true;
}

Vector2 Normalized(Vector2 v) {
  float length = std::sqrt(v.X * v.X + v.Y * v.Y);
  return length > 1e-12f ? Vector2{v.X / length, v.Y / length} : Vector2{};
}

float Dot(Vector2 a, Vector2 b) {
  return a.X * b.X + a.Y * b.Y;
}

float CrossV(Vector2 a, Vector2 b) {
  return a.X * b.Y - a.Y * b.X;
}

// The left-hand normal of a direction (a quarter turn).
Vector2 NormalOf(Vector2 direction) {
  return {-direction.Y, direction.X};
}

Color Clear(Color color) {
  return Color{color.R, color.G, color.B, 0};
}

void Triangle(std::vector<DrawVertex>& out, Vector2 a, Vector2 b, Vector2 c, Color color) {
  out.push_back({a, color, {}});
  out.push_back({b, color, {}});
  out.push_back({c, color, {}});
}

// The fading strip outside the edge a–b: full colour on the edge, transparent `feather`
// pixels out along each corner's own direction.
void FeatherEdge(std::vector<DrawVertex>& out, Vector2 a, Vector2 b, Vector2 outA, Vector2 outB,
                 Color color, float feather) {
  if (feather <= 0) return;
  Vector2 a2 = a + outA * feather, b2 = b + outB * feather;
  Color clear = Clear(color);
  out.push_back({a, color, {}});
  out.push_back({b, color, {}});
  out.push_back({b2, clear, {}});
  out.push_back({a, color, {}});
  out.push_back({b2, clear, {}});
  out.push_back({a2, clear, {}});
}

// Steps for an arc of `angle` radians at `radius` pixels, so a chord strays at most a
// quarter pixel from the circle.
int ArcSteps(double angle, float radius) {
  double r = std::max(0.5, static_cast<double>(radius));
  double step = 2.0 * std::acos(std::max(0.0, 1.0 - 0.25 / r));
  if (step <= 1e-6) return 64;
  return std::clamp(static_cast<int>(std::ceil(angle / step)), 1, 64);
}

// A fan from `centre` along the circle from direction `from` turning by `angle` radians
// (clockwise on screen when positive), with its feather.
void Arc(std::vector<DrawVertex>& out, Vector2 centre, float radius, Vector2 from, double angle,
         Color color, float feather) {
  int steps = ArcSteps(std::abs(angle), radius);
  double start = std::atan2(from.Y, from.X);
  Vector2 previous = from;
  for (int i = 1; i <= steps; ++i) {
    double at = start + angle * i / steps;
    Vector2 direction{static_cast<float>(std::cos(at)), static_cast<float>(std::sin(at))};
    Vector2 p0 = centre + previous * radius, p1 = centre + direction * radius;
    Triangle(out, centre, p0, p1, color);
    FeatherEdge(out, p0, p1, previous, direction, color, feather);
    previous = direction;
  }
}

}  // namespace

float SignedArea2(std::span<const Vector2> points) {
  double sum = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    Vector2 a = points[i], b = points[(i + 1) % points.size()];
    sum += static_cast<double>(a.X) * b.Y - static_cast<double>(b.X) * a.Y;
  }
  return static_cast<float>(sum);
}

bool IsSimplePolygon(std::span<const Vector2> points) {
  if (points.size() < 3) return false;
  std::vector<Point> ring;
  ring.reserve(points.size());
  for (Vector2 v : points) ring.push_back(P(v));
  return SimpleOutline(ring, AreaTolerance(ring));
}

Triangulation TriangulatePolygon(std::span<const Vector2> points) {
  Triangulation result;
  for (Vector2 v : points)
    if (!std::isfinite(v.X) || !std::isfinite(v.Y)) return result;
  // Repeated points (and a closing copy of the first) carry no edge.
  std::vector<uint32_t> kept;
  kept.reserve(points.size());
  for (uint32_t i = 0; i < points.size(); ++i)
    if (kept.empty() || !(points[kept.back()] == points[i])) kept.push_back(i);
  while (kept.size() > 1 && points[kept.front()] == points[kept.back()]) kept.pop_back();
  if (kept.size() < 3) return result;

  std::vector<Point> all;
  all.reserve(kept.size());
  for (uint32_t i : kept) all.push_back(P(points[i]));
  const double tolerance = AreaTolerance(all);
  if (tolerance <= 0) return result;

  // Collinear corners are not corners. One that turns straight back is a spike: the outline
  // runs over itself there, so the polygon is not simple.
  for (bool removed = true; removed && kept.size() >= 3;) {
    removed = false;
    for (size_t i = 0; i < kept.size() && kept.size() >= 3; ++i) {
      Point a = P(points[kept[(i + kept.size() - 1) % kept.size()]]);
      Point b = P(points[kept[i]]);
      Point c = P(points[kept[(i + 1) % kept.size()]]);
      if (Sign(Cross(a, b, c), tolerance) != 0) continue;
      if ((b.X - a.X) * (c.X - b.X) + (b.Y - a.Y) * (c.Y - b.Y) < 0) return result;
      kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
      removed = true;
      --i;
    }
  }
  if (kept.size() < 3) return result;

  std::vector<Point> ring;
  ring.reserve(kept.size());
  for (uint32_t i : kept) ring.push_back(P(points[i]));
  double area2 = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Point& a = ring[i];
    const Point& b = ring[(i + 1) % ring.size()];
    area2 += a.X * b.Y - b.X * a.Y;
  }
  if (std::abs(area2) <= tolerance || !SimpleOutline(ring, tolerance)) return result;
  const double orientation = area2 > 0 ? 1.0 : -1.0;

  // Ear clipping: cut off a convex corner whose triangle holds no other corner, until three
  // are left. Only corners that turn the other way (reflex) can lie inside an ear, so they are
  // flagged and kept up to date as neighbours are cut. A pass without an ear means the outline
  // is not what it seemed (rounding on a nearly self-touching shape): give up rather than draw
  // a wrong fill.
  const size_t n = ring.size();
  std::vector<size_t> prev(n), next(n);
  for (size_t i = 0; i < n; ++i) {
    prev[i] = (i + n - 1) % n;
    next[i] = (i + 1) % n;
  }
  auto turn = [&](size_t at) {
    return Cross(ring[prev[at]], ring[at], ring[next[at]]) * orientation;
  };
  std::vector<char> reflex(n);
  size_t reflexCount = 0;
  std::vector<size_t> reflexCorners;
  for (size_t i = 0; i < n; ++i) {
    reflex[i] = turn(i) <= tolerance;
    reflexCount += reflex[i];
    if (reflex[i]) reflexCorners.push_back(i);
  }
  auto isEar = [&](size_t at) {
    if (reflex[at]) return false;
    if (reflexCount == 0) return true;
    const Point a = ring[prev[at]], b = ring[at], c = ring[next[at]];
    const double minX = std::min({a.X, b.X, c.X}), maxX = std::max({a.X, b.X, c.X});
    const double minY = std::min({a.Y, b.Y, c.Y}), maxY = std::max({a.Y, b.Y, c.Y});
    for (size_t k : reflexCorners) {
      if (!reflex[k] || k == prev[at] || k == next[at]) continue;
      const Point q = ring[k];
      if (q.X < minX || q.X > maxX || q.Y < minY || q.Y > maxY) continue;
      if (Cross(a, b, q) * orientation >= -tolerance &&
          Cross(b, c, q) * orientation >= -tolerance && Cross(c, a, q) * orientation >= -tolerance)
        return false;
    }
    return true;
  };
  auto unlink = [&](size_t at) {
    next[prev[at]] = next[at];
    prev[next[at]] = prev[at];
    reflexCount -= reflex[at];
    reflex[at] = 0;
  };
  // A corner cut off changes its neighbours' turns; a reflex one may become convex (never the
  // other way round) or straight, which is dropped as it adds no area.
  auto refresh = [&](size_t at) {
    if (!reflex[at]) return;
    if (turn(at) > tolerance) {
      reflex[at] = 0;
      --reflexCount;
      // Corners that stopped being reflex leave the list now and then, not one by one.
      if (reflexCount * 2 < reflexCorners.size())
        std::erase_if(reflexCorners, [&](size_t k) { return !reflex[k]; });
    }
  };
  result.Triangles.reserve((n - 2) * 3);
  size_t remaining = n, at = 0, sinceEar = 0;
  while (remaining > 3) {
    if (std::abs(turn(at)) <= tolerance) {
      size_t after = next[at];
      unlink(at);
      --remaining;
      refresh(prev[after]);
      refresh(after);
      at = after;
      sinceEar = 0;
      continue;
    }
    if (isEar(at)) {
      result.Triangles.push_back(kept[prev[at]]);
      result.Triangles.push_back(kept[at]);
      result.Triangles.push_back(kept[next[at]]);
      size_t before = prev[at], after = next[at];
      unlink(at);
      --remaining;
      refresh(before);
      refresh(after);
      // Continue from the corner before: clipping walks around the outline in order, which
      // keeps the fan of thin triangles short.
      at = before;
      sinceEar = 0;
      continue;
    }
    at = next[at];
    if (++sinceEar > remaining) {
      result.Triangles.clear();
      return result;
    }
  }
  if (std::abs(turn(at)) > tolerance) {
    result.Triangles.push_back(kept[prev[at]]);
    result.Triangles.push_back(kept[at]);
    result.Triangles.push_back(kept[next[at]]);
  }
  result.Outline = std::move(kept);
  return result;
}

void AddPolygonFill(std::vector<DrawVertex>& out, std::span<const Vector2> points,
                    const Triangulation& shape, Color color, float feather) {
  if (shape.Empty() || color.A == 0) return;
  for (uint32_t index : shape.Triangles) out.push_back({points[index], color, {}});
  if (feather <= 0) return;
  const size_t n = shape.Outline.size();
  std::vector<Vector2> ring(n);
  for (size_t i = 0; i < n; ++i) ring[i] = points[shape.Outline[i]];
  // Outward is to the left of the direction of travel for a clockwise outline (y down).
  const float outward = SignedArea2(ring) > 0 ? -1.0f : 1.0f;
  std::vector<Vector2> edgeOut(n), cornerOut(n);
  for (size_t i = 0; i < n; ++i)
    edgeOut[i] = NormalOf(Normalized(ring[(i + 1) % n] - ring[i])) * outward;
  for (size_t i = 0; i < n; ++i) {
    Vector2 before = edgeOut[(i + n - 1) % n], after = edgeOut[i];
    Vector2 mid = Normalized(before + after);
    // Reach the feather's width from both edges, but not far out of a sharp corner.
    float along = std::max(Dot(mid, after), 0.35f);
    cornerOut[i] = mid * (1.0f / along);
  }
  for (size_t i = 0; i < n; ++i)
    FeatherEdge(out, ring[i], ring[(i + 1) % n], cornerOut[i], cornerOut[(i + 1) % n], color,
                feather);
}

void AddPolyline(std::vector<DrawVertex>& out, std::span<const Vector2> points, Color color,
                 const StrokeStyle& style) {
  if (color.A == 0 || style.Width <= 0) return;
  std::vector<Vector2> line;
  line.reserve(points.size());
  for (Vector2 p : points) {
    if (!std::isfinite(p.X) || !std::isfinite(p.Y)) return;
    if (line.empty() || std::abs(p.X - line.back().X) + std::abs(p.Y - line.back().Y) > 1e-4f)
      line.push_back(p);
  }
  bool closed = style.Closed;
  if (closed && line.size() > 2 &&
      std::abs(line.front().X - line.back().X) + std::abs(line.front().Y - line.back().Y) <= 1e-4f)
    line.pop_back();
  if (line.size() < 2) return;
  if (line.size() < 3) closed = false;
  const float half = style.Width / 2;
  const float feather = std::max(0.0f, style.Feather);

  // Square caps are butt caps of a line half a width longer at each end.
  if (!closed && style.Cap == LineCap::Square) {
    line.front() = line.front() + Normalized(line.front() - line[1]) * half;
    line.back() = line.back() + Normalized(line.back() - line[line.size() - 2]) * half;
  }

  const size_t segments = closed ? line.size() : line.size() - 1;
  for (size_t i = 0; i < segments; ++i) {
    Vector2 a = line[i], b = line[(i + 1) % line.size()];
    Vector2 n = NormalOf(Normalized(b - a));
    Vector2 a1 = a + n * half, b1 = b + n * half, a2 = a - n * half, b2 = b - n * half;
    Triangle(out, a1, b1, b2, color);
    Triangle(out, a1, b2, a2, color);
    FeatherEdge(out, a1, b1, n, n, color, feather);
    FeatherEdge(out, b2, a2, n * -1.0f, n * -1.0f, color, feather);
  }

  // Joins fill the wedge the two segments leave open on the outside of the turn.
  const size_t first = closed ? 0 : 1;
  const size_t last = closed ? line.size() : line.size() - 1;
  for (size_t i = first; i < last; ++i) {
    Vector2 a = line[(i + line.size() - 1) % line.size()], b = line[i],
            c = line[(i + 1) % line.size()];
    Vector2 d1 = Normalized(b - a), d2 = Normalized(c - b);
    float turn = CrossV(d1, d2);
    if (std::abs(turn) < 1e-6f && Dot(d1, d2) > 0) continue;
    const float side = turn > 0 ? -1.0f : 1.0f;
    Vector2 o1 = NormalOf(d1) * side, o2 = NormalOf(d2) * side;
    Vector2 p1 = b + o1 * half, p2 = b + o2 * half;
    LineJoin join = style.Join;
    Vector2 mid = Normalized(o1 + o2);
    float along = Dot(mid, o1);
    if (join == LineJoin::Miter && (along <= 1e-4f || 1.0f / along > style.MiterLimit))
      join = LineJoin::Bevel;
    if (join == LineJoin::Round) {
      double angle = std::acos(std::clamp(static_cast<double>(Dot(o1, o2)), -1.0, 1.0));
      Arc(out, b, half, o1, CrossV(o1, o2) >= 0 ? angle : -angle, color, feather);
    } else if (join == LineJoin::Miter) {
      Vector2 tip = b + mid * (half / along);
      Triangle(out, b, p1, tip, color);
      Triangle(out, b, tip, p2, color);
      FeatherEdge(out, p1, tip, o1, o1, color, feather);
      FeatherEdge(out, tip, p2, o2, o2, color, feather);
    } else {
      Triangle(out, b, p1, p2, color);
      FeatherEdge(out, p1, p2, mid, mid, color, feather);
    }
  }

  if (closed) return;
  // End caps; square ones were made by lengthening the line above.
  for (int end = 0; end < 2; ++end) {
    Vector2 p = end == 0 ? line.front() : line.back();
    Vector2 inner = end == 0 ? line[1] : line[line.size() - 2];
    Vector2 away = Normalized(p - inner);
    Vector2 n = NormalOf(away);
    if (style.Cap == LineCap::Round) {
      Arc(out, p, half, n, -kPi, color, feather);
    } else {
      FeatherEdge(out, p + n * half, p - n * half, away, away, color, feather);
    }
  }
}

void AddDisc(std::vector<DrawVertex>& out, Vector2 centre, float radius, Color color,
             float feather) {
  if (radius <= 0 || color.A == 0) return;
  Arc(out, centre, radius, Vector2{1, 0}, 2 * kPi, color, feather);
}

void AddRectangle(std::vector<DrawVertex>& out, const Rect& rect, Color color) {
  if (rect.Width <= 0 || rect.Height <= 0 || color.A == 0) return;
  Vector2 a{rect.X, rect.Y}, b{rect.X + rect.Width, rect.Y},
      c{rect.X + rect.Width, rect.Y + rect.Height}, d{rect.X, rect.Y + rect.Height};
  Triangle(out, a, b, c, color);
  Triangle(out, a, c, d, color);
}

void RotateVertices(std::span<DrawVertex> vertices, Vector2 centre, float degrees) {
  if (degrees == 0.0f) return;
  const double radians = degrees * kPi / 180.0;
  const float c = static_cast<float>(std::cos(radians)), s = static_cast<float>(std::sin(radians));
  for (DrawVertex& vertex : vertices) {
    Vector2 v = vertex.Position - centre;
    vertex.Position = centre + Vector2{v.X * c - v.Y * s, v.X * s + v.Y * c};
  }
}

}  // namespace engine
