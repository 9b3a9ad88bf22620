#pragma once

// Flat shapes as triangles for the draw list: filled simple polygons (ear clipping) and lines
// of any width with joins and caps. Edges get a feather strip about a pixel wide whose outer
// corners are transparent, so SDL's geometry rendering (which does not anti-alias) still draws
// smooth outlines.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/render/DrawList.h"

namespace engine {

// A polygon cut into triangles. Indices refer to the points it was made from.
struct Triangulation {
  // The outline that was cut, without repeated and collinear points, in the input's order.
  std::vector<uint32_t> Outline;
  std::vector<uint32_t> Triangles;  // three indices per triangle
  bool Empty() const { return Triangles.empty(); }
};

// Ear clipping of a simple polygon given in either winding, concave or not, closed implicitly
// (a last point equal to the first is dropped). Repeated and collinear points are left out.
// A polygon that crosses or touches itself, or has no area, gives an empty result: drawing
// nothing is better than drawing a wrong shape.
Triangulation TriangulatePolygon(std::span<const Vector2> points);

// Whether no two edges of the closed outline meet except neighbours at their shared corner.
bool IsSimplePolygon(std::span<const Vector2> points);

// Twice the signed area: positive when the points turn clockwise on screen (y down).
float SignedArea2(std::span<const Vector2> points);

enum class LineJoin { Miter, Bevel, Round };
enum class LineCap { Butt, Square, Round };

struct StrokeStyle {
  float Width = 1.0f;  // pixels
  LineJoin Join = LineJoin::Miter;
  LineCap Cap = LineCap::Butt;
  // A miter longer than this many half widths is cut to a bevel (sharp turns would spike).
  float MiterLimit = 4.0f;
  float Feather = 1.0f;  // pixels of fading edge outside the line; 0 for hard edges
  bool Closed = false;   // joins the last point to the first
};

// Appends the triangles of a filled polygon (points in pixels, cut by TriangulatePolygon) and
// its feather strip.
void AddPolygonFill(std::vector<DrawVertex>& out, std::span<const Vector2> points,
                    const Triangulation& shape, Color color, float feather = 1.0f);

// Appends the triangles of a line through `points` (pixels). Repeated points are skipped; fewer
// than two distinct points draw nothing.
void AddPolyline(std::vector<DrawVertex>& out, std::span<const Vector2> points, Color color,
                 const StrokeStyle& style);

// A filled circle (point markers), with a feather.
void AddDisc(std::vector<DrawVertex>& out, Vector2 centre, float radius, Color color,
             float feather = 1.0f);

// An axis-aligned filled rectangle as two triangles, hard-edged (bars, grid lines: their edges
// sit on pixel boundaries, where a feather would only blur them).
void AddRectangle(std::vector<DrawVertex>& out, const Rect& rect, Color color);

// Turns every position by `degrees` (clockwise on screen) about `centre`.
void RotateVertices(std::span<DrawVertex> vertices, Vector2 centre, float degrees);

}  // namespace engine
