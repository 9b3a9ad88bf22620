/*
 * Turns anchors, pivots and size deltas into rectangles and carries them onto the canvas. LayoutIn
 * resolves one node against its parent's rectangle, LocalRect repeats that up the chain, and
 * PlaceOnCanvas adds scale and rotation from the root down. The setters report a real change: to
 * the canvas, and also to the layout boxes around and below the node when its size may change.
 * Canvas maps between screen and design space with one uniform scale and a centring offset.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"

namespace engine {

namespace {
constexpr float kDegrees = 3.14159265358979f / 180.0f;

// With y growing downward, a positive angle turns clockwise on screen: (1, 0) by 90 degrees
// becomes (0, 1).
Vector2 Rotate(Vector2 v, float degrees) {
  float c = std::cos(degrees * kDegrees);
  float s = std::sin(degrees * kDegrees);
  return {v.X * c - v.Y * s, v.X * s + v.Y * c};
}
}  // namespace

// SizeDelta is added to the span between the anchors, so it is the full size where they meet. In a
// parent 400 wide, anchors 0 to 1, SizeDelta -40 and a centred pivot give width 360 at x 20. Scale
// and rotation are left out.
Rect RectTransform::LayoutIn(const Rect& parent) const {
  float minX = parent.X + AnchorMin.X * parent.Width;
  float maxX = parent.X + AnchorMax.X * parent.Width;
  float minY = parent.Y + AnchorMin.Y * parent.Height;
  float maxY = parent.Y + AnchorMax.Y * parent.Height;
  float width = (maxX - minX) + SizeDelta.X;
  float height = (maxY - minY) + SizeDelta.Y;
  float pivotX = minX + (maxX - minX) * Pivot.X + AnchoredPosition.X;
  float pivotY = minY + (maxY - minY) * Pivot.Y + AnchoredPosition.Y;
  return Rect{pivotX - width * Pivot.X, pivotY - height * Pivot.Y, width, height};
}

// The position is relative to the parent's top left, so just the parent's size is passed on. A
// root takes the design rectangle whatever its own anchors say.
Rect RectTransform::LocalRect() const {
  const RectTransform* parent = ParentTransform();
  if (parent == nullptr) return Rect{0, 0, Canvas::kDesignWidth, Canvas::kDesignHeight};
  Rect outer = parent->LocalRect();
  return LayoutIn(Rect{0, 0, outer.Width, outer.Height});
}

void RectTransform::SetSizeDelta(Vector2 size) {
  if (SizeDelta == size) return;
  SizeDelta = size;
  MarkLayoutDirty();
}

// A move leaves the size alone, so the canvas is marked but no layout box is; the same holds for
// pivot, scale and rotation.
void RectTransform::SetAnchoredPosition(Vector2 position) {
  if (AnchoredPosition == position) return;
  AnchoredPosition = position;
  MarkCanvasChanged();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  if (AnchorMin == min && AnchorMax == max) return;
  AnchorMin = min;
  AnchorMax = max;
  MarkLayoutDirty();
}

void RectTransform::SetPivot(Vector2 pivot) {
  if (Pivot == pivot) return;
  Pivot = pivot;
  MarkCanvasChanged();
}

void RectTransform::SetScale(Vector2 scale) {
  if (Scale == scale) return;
  Scale = scale;
  MarkCanvasChanged();
}

void RectTransform::SetRotation(float degrees) {
  if (Rotation == degrees) return;
  Rotation = degrees;
  MarkCanvasChanged();
}

void RectTransform::MarkLayoutDirty() {
  MarkCanvasChanged();
  if (!IsAttached()) return;
  if (GameObject* parent = GetGameObject().Parent())
    if (auto* group = parent->GetComponent<LayoutGroup>()) group->MarkDirty();
  // Boxes at or below this node whose size follows it.
  std::vector<GameObject*> open{&GetGameObject()};
  // Walks the whole subtree with an explicit stack. The order does not matter, since marking sets
  // flags and places nothing yet.
  while (!open.empty()) {
    GameObject* at = open.back();
    open.pop_back();
    if (auto* group = at->GetComponent<LayoutGroup>()) group->MarkDirty();
    for (GameObject* child : at->Children()) open.push_back(child);
  }
}

RectTransform* RectTransform::ParentTransform() const {
  for (GameObject* up = GetGameObject().Parent(); up != nullptr; up = up->Parent())
    if (auto* transform = up->GetComponent<RectTransform>()) return transform;
  return nullptr;
}

bool CanvasPlacement::Contains(Vector2 point) const {
  // Turns the point back by the angle to test it against an upright rectangle, edges included: at
  // 90 degrees with width 100 and height 20, a point 40 below the centre becomes (40, 0) and is
  // inside.
  Vector2 local = Rotate(point - Center, -Angle);
  return std::abs(local.X) <= Width / 2 && std::abs(local.Y) <= Height / 2;
}

Vector2 CanvasPlacement::ToLocal(Vector2 point) const {
  Vector2 local = Rotate(point - Center, -Angle);
  return {local.X + Width / 2, local.Y + Height / 2};
}

void Canvas::Awake() {
  GetEngine().Service<UIEventSystem>();
}

float Canvas::ScaleFor(const ScreenInfo& screen) {
  // The smaller ratio lets the whole design fit: ratios 1.5 and 1.2 give 1.2, and OffsetFor splits
  // the room left on the other axis into equal margins.
  return std::min(screen.Width / kDesignWidth, screen.Height / kDesignHeight);
}

Vector2 Canvas::OffsetFor(const ScreenInfo& screen) {
  float scale = ScaleFor(screen);
  return {(screen.Width - kDesignWidth * scale) / 2, (screen.Height - kDesignHeight * scale) / 2};
}

Vector2 Canvas::ScreenToCanvas(const ScreenInfo& screen, Vector2 point) {
  float scale = ScaleFor(screen);
  Vector2 offset = OffsetFor(screen);
  return {(point.X - offset.X) / scale, (point.Y - offset.Y) / scale};
}

Vector2 Canvas::CanvasToScreen(const ScreenInfo& screen, Vector2 point) {
  float scale = ScaleFor(screen);
  Vector2 offset = OffsetFor(screen);
  return {point.X * scale + offset.X, point.Y * scale + offset.Y};
}

bool PlaceOnCanvas(const RectTransform& node, CanvasPlacement& out) {
  // The chain from the canvas root down to the node.
  std::vector<const RectTransform*> chain;
  for (const RectTransform* at = &node; at != nullptr; at = at->ParentTransform())
    chain.push_back(at);
  // The topmost transform must sit on a canvas; otherwise the caller gets false and out is left
  // untouched.
  if (chain.back()->GetGameObject().GetComponent<Canvas>() == nullptr) return false;
  std::reverse(chain.begin(), chain.end());
  // A box above the node that changed places its children first, outermost first, so a
  // placement asked for mid-frame (a scripted tap, a mask) is never a stale one.
  if (node.GetScene().HasPendingLayouts())
    for (const RectTransform* at : chain)
      if (auto* group = at->GetGameObject().GetComponent<LayoutGroup>(); group && group->IsDirty())
        group->LayoutIfDirty();

  // The canvas itself spans the design resolution; each child is laid out in its parent's
  // unscaled rectangle, then the parent's scale and rotation carry it about the parent's pivot.
  Rect parentRect{0, 0, Canvas::kDesignWidth, Canvas::kDesignHeight};
  float scaleX = 1.0f, scaleY = 1.0f, angle = 0.0f;
  Vector2 pivotWorld{0, 0};
  Vector2 pivotLocal{0, 0};
  CanvasPlacement placement;
  for (size_t i = 0; i < chain.size(); ++i) {
    const RectTransform& at = *chain[i];
    Rect local = i == 0 ? parentRect : at.LayoutIn(Rect{0, 0, parentRect.Width, parentRect.Height});
    // Centre of this node in the parent's frame, mapped through the ancestors' transform.
    Vector2 centreInParent{local.X + local.Width / 2, local.Y + local.Height / 2};
    // Scale and angle still hold the ancestors' values alone here, as this node's own are
    // multiplied in further down.
    Vector2 fromPivot{(centreInParent.X - pivotLocal.X) * scaleX,
                      (centreInParent.Y - pivotLocal.Y) * scaleY};
    Vector2 centre = i == 0 ? centreInParent : pivotWorld + Rotate(fromPivot, angle);
    // This node's own pivot, in its own frame and on the canvas.
    Vector2 ownPivotLocal{local.Width * at.Pivot.X, local.Height * at.Pivot.Y};
    // The pivot is placed before the node's own scale and rotation are added, because it is the
    // point they leave fixed. Width 100, pivot 0, scale 2 and centre 50 put the pivot at 0 and
    // move the centre to 100.
    Vector2 ownPivotFromCentre{(ownPivotLocal.X - local.Width / 2) * scaleX,
                               (ownPivotLocal.Y - local.Height / 2) * scaleY};
    Vector2 ownPivotWorld = centre + Rotate(ownPivotFromCentre, angle);
    scaleX *= at.Scale.X;
    scaleY *= at.Scale.Y;
    angle += at.Rotation;
    // Own scale and rotation turn the node about its pivot.
    Vector2 centreFromPivot{(local.Width / 2 - ownPivotLocal.X) * scaleX,
                            (local.Height / 2 - ownPivotLocal.Y) * scaleY};
    centre = ownPivotWorld + Rotate(centreFromPivot, angle);
    placement.Center = centre;
    // The size stays positive; a negative scale is reported through the mirror flags instead.
    placement.Width = local.Width * std::abs(scaleX);
    placement.Height = local.Height * std::abs(scaleY);
    placement.Angle = angle;
    placement.bMirrorX = scaleX < 0;
    placement.bMirrorY = scaleY < 0;
    // Kept unscaled, because children resolve their anchors against it and get the scale from the
    // running product.
    parentRect = local;
    pivotWorld = ownPivotWorld;
    pivotLocal = ownPivotLocal;
  }
  out = placement;
  return true;
}

}  // namespace engine
