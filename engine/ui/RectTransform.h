#pragma once

#include "engine/Component.h"
#include "engine/Input.h"

namespace engine {

// Where an interface node sits inside its parent's rectangle, in canvas units (the design
// resolution, 1920×1080; y grows down). Anchors are fractions of the parent (0,0 = its top
// left), the pivot a fraction of the node's own size.
class RectTransform : public Component {
  TOLVARIS_COMPONENT(RectTransform)
 public:
  Vector2 AnchorMin{0.5f, 0.5f};
  Vector2 AnchorMax{0.5f, 0.5f};
  Vector2 Pivot{0.5f, 0.5f};
  Vector2 AnchoredPosition{0.0f, 0.0f};
  Vector2 SizeDelta{100.0f, 100.0f};
  Vector2 Scale{1.0f, 1.0f};
  float Rotation = 0.0f;  // degrees, clockwise on screen

  template <class B>
  static void Reflect(B& b) {
    Component::Reflect(b);
    b.Field("AnchorMin", &RectTransform::AnchorMin);
    b.Field("AnchorMax", &RectTransform::AnchorMax);
    b.Field("Pivot", &RectTransform::Pivot);
    b.Field("AnchoredPosition", &RectTransform::AnchoredPosition);
    b.Field("SizeDelta", &RectTransform::SizeDelta);
    b.Field("Scale", &RectTransform::Scale);
    b.Field("Rotation", &RectTransform::Rotation);
  }

  // Stretches the node over its whole parent.
  void Fill() {
    SetAnchors({0, 0}, {1, 1});
    SetSizeDelta({0, 0});
    SetAnchoredPosition({0, 0});
  }

  // Setters for code that moves a node after it was made: each says the canvas changed (when
  // the value did), so it is drawn again.
  void SetAnchoredPosition(Vector2 position);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 pivot);
  void SetScale(Vector2 scale);
  void SetRotation(float degrees);

  // Sets the size and tells the layout boxes that depend on it (the parent's, its own and those
  // stretched below it). Code that writes SizeDelta of a laid-out node directly calls
  // MarkLayoutDirty instead (which also says the canvas changed).
  void SetSizeDelta(Vector2 size);
  void MarkLayoutDirty();

  // The node's rectangle inside a parent rectangle, before scale and rotation.
  Rect LayoutIn(const Rect& parent) const;
  // The node's rectangle in its parent's frame, before scale and rotation; a canvas root spans
  // the design resolution.
  Rect LocalRect() const;
  // The parent node's transform, or null at a canvas root.
  RectTransform* ParentTransform() const;
};

// The placement of a node on the canvas after every ancestor's layout, scale and rotation:
// the rectangle is the unrotated one around Center, of its scaled size, turned by Angle.
struct CanvasPlacement {
  Vector2 Center;
  float Width = 0.0f;
  float Height = 0.0f;
  float Angle = 0.0f;
  // A negative scale along the way mirrors the node in its own frame; the size stays positive.
  bool bMirrorX = false;
  bool bMirrorY = false;
  Rect Bounds() const { return Rect{Center.X - Width / 2, Center.Y - Height / 2, Width, Height}; }
  // Whether a canvas point lies inside the turned rectangle.
  bool Contains(Vector2 point) const;
  // A canvas point in the node's own frame: relative to its top left corner, turned back by
  // its angle, in canvas units (still scaled).
  Vector2 ToLocal(Vector2 point) const;
};

// The root of an interface tree drawn over the screen: the design resolution scaled to fit the
// window, centred (letterboxed).
class Canvas : public Component {
  TOLVARIS_COMPONENT(Canvas)
 public:
  static constexpr float kDesignWidth = 1920.0f;
  static constexpr float kDesignHeight = 1080.0f;
  int SortingOrder = 0;

  template <class B>
  static void Reflect(B& b) {
    Component::Reflect(b);
    b.Field("SortingOrder", &Canvas::SortingOrder);
  }
  // A canvas brings the pointer's event system with it.
  void Awake() override;

  // Screen pixels per canvas unit, and where the canvas' top left sits on the screen.
  static float ScaleFor(const ScreenInfo& screen);
  static Vector2 OffsetFor(const ScreenInfo& screen);
  static Vector2 ScreenToCanvas(const ScreenInfo& screen, Vector2 point);
  static Vector2 CanvasToScreen(const ScreenInfo& screen, Vector2 point);
};

// The placement of an interface node, walking up to its canvas. False when the node is not
// under a canvas.
bool PlaceOnCanvas(const RectTransform& node, CanvasPlacement& out);

}  // namespace engine
