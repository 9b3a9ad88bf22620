#pragma once

// Flat shapes placed in the world: filled polygons with outlines, and colliders whose shape is
// the polygon itself. Points are world units relative to the object's Transform2D (y up).

#include <vector>

#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/World2D.h"
#include "engine/render/Geometry.h"

namespace engine {

struct DrawList;

// Rings of points; a ring closes on its first point.
using PolygonList = std::vector<std::vector<Vector2>>;

// Even-odd over every ring: a point inside a ring that lies inside another is outside both.
bool PolygonsContain(const PolygonList& polygons, Vector2 point);

// Filled polygons drawn through the main camera, sorted with the other world objects. The
// fill follows the zoom; the outline keeps its width in screen pixels at any zoom, so borders
// stay crisp close up and far out.
class PolygonRenderer : public Component {
  TOLVARIS_COMPONENT(PolygonRenderer)
 public:
  PolygonList Polygons;
  Color FillColor;
  Color OutlineColor{0, 0, 0, 0};
  float OutlineWidth = 0.0f;  // screen pixels
  int SortingOrder = 0;

  template <class B>
  static void Reflect(B& b) {
    Component::Reflect(b);
    b.Field("Polygons", &PolygonRenderer::Polygons);
    b.Field("FillColor", &PolygonRenderer::FillColor);
    b.Field("OutlineColor", &PolygonRenderer::OutlineColor);
    b.Field("OutlineWidth", &PolygonRenderer::OutlineWidth);
    b.Field("SortingOrder", &PolygonRenderer::SortingOrder);
  }

  void SetPolygons(PolygonList polygons);
  void SetFillColor(Color color);
  void SetOutline(Color color, float width);
  void SetSortingOrder(int order);

  // One cut per ring, made once and kept until the rings change. A ring that is not a simple
  // polygon has an empty cut and is not filled.
  const std::vector<Triangulation>& Shapes() const;

  // Appends one command of triangles (fill, then outlines) in screen pixels; rings wholly off
  // the screen or smaller than a pixel are left out. The triangles are made once per zoom level
  // (an octave of pixels per unit) and kept as world anchors plus pixel offsets, so a frame
  // only moves the kept corners to the camera: panning and zooming cost no cutting or stroking.
  void AddDrawCommands(DrawList& list, const Camera* camera, const ScreenInfo& screen) const;

  // The zoom levels whose triangles are kept, and how many corners they hold in all (memory).
  size_t KeptLevels() const { return Levels.size(); }
  size_t KeptVertices() const;

 private:
  struct Cache {
    PolygonList Points;  // what was cut
    std::vector<Triangulation> Shapes;
    std::vector<Rect> Bounds;  // of each ring, in local units
  };
  // A corner of a kept triangle: on the screen at Anchor × pixels per unit + Offset, from the
  // object's origin (y already flipped).
  struct KeptVertex {
    Vector2 Anchor;
    Vector2 Offset;
    Color Tint;
  };
  struct KeptMesh {
    std::vector<KeptVertex> Vertices;
    std::vector<std::pair<uint32_t, uint32_t>> Rings;  // each ring's range of Vertices
  };
  // What the kept triangles were made with; any change makes them again.
  struct MeshKey {
    Color Fill, Outline;
    float Width = 0;
    Vector2 Scale;
    friend bool operator==(const MeshKey&, const MeshKey&) = default;
  };
  const Cache& Cut() const;
  const KeptMesh& FillMesh() const;
  static constexpr uint32_t kNotStroked = 0xFFFFFFFFu;
  // The outlines of a zoom level; each ring is stroked when it first shows at that level.
  KeptMesh& OutlineMesh(int level) const;
  void StrokeRing(KeptMesh& mesh, int level, size_t ring) const;
  mutable Cache Kept;
  mutable bool bCut = false;
  mutable MeshKey KeptFor;
  mutable bool bFillKept = false;
  mutable KeptMesh Fill;
  mutable std::vector<std::pair<int, KeptMesh>> Levels;  // outlines, by zoom level
  mutable std::vector<uint8_t> Visible;                  // per ring, reused each frame
};

// A collider whose shape is its polygons (even-odd over the rings), so a tap in a notch or a
// hole of the shape passes through to what lies below.
class PolygonCollider2D : public Collider2D {
  TOLVARIS_COMPONENT(PolygonCollider2D)
 public:
  PolygonList Polygons;

  template <class B>
  static void Reflect(B& b) {
    Component::Reflect(b);
    b.Field("Polygons", &PolygonCollider2D::Polygons);
    b.Field("SortingOrder", &PolygonCollider2D::SortingOrder);
  }

  bool ContainsWorldPoint(Vector2 point) const override;
};

}  // namespace engine
