#pragma once

// Objects placed in the world (not on the interface canvas), seen through the orthographic
// main camera: world units, y grows up, 100 sprite pixels per unit.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Graphics.h"
#include "engine/Input.h"

namespace engine {

class Camera;
class Scene;

class Transform2D : public Component {
  TOLVARIS_COMPONENT(Transform2D)
 public:
  Vector2 LocalPosition;
  Vector2 LocalScale{1.0f, 1.0f};
  template <class B>
  static void Reflect(B& b) {
    Component::Reflect(b);
    b.Field("Position", &Transform2D::LocalPosition);
    b.Field("Scale", &Transform2D::LocalScale);
  }
  // Moves the node and says the canvas changed (world sprites are drawn with it).
  void SetLocalPosition(Vector2 position) {
    if (LocalPosition == position) return;
    LocalPosition = position;
    MarkCanvasChanged();
  }
  // Position and scale after every ancestor's transform.
  Vector2 WorldPosition() const;
  Vector2 WorldScale() const;
};

class SpriteRenderer : public Component {
  TOLVARIS_COMPONENT(SpriteRenderer)
 public:
  std::string Sprite;
  Color Tint;
  Vector2 Size{1.0f, 1.0f};  // world units at scale 1
  int SortingOrder = 0;
  template <class B>
  static void Reflect(B& b) {
    Component::Reflect(b);
    b.Field("Sprite", &SpriteRenderer::Sprite);
    b.Field("Color", &SpriteRenderer::Tint);
    b.Field("Size", &SpriteRenderer::Size);
    b.Field("SortingOrder", &SpriteRenderer::SortingOrder);
  }
};

// A shape in the world that pointers can hit; the kinds differ in their shape only.
class Collider2D : public Component {
 public:
  int SortingOrder = 0;  // among overlapping colliders the highest is hit
  virtual bool ContainsWorldPoint(Vector2 point) const = 0;
};

class BoxCollider2D : public Collider2D {
  TOLVARIS_COMPONENT(BoxCollider2D)
 public:
  Vector2 Size{1.0f, 1.0f};
  Vector2 Offset;
  template <class B>
  static void Reflect(B& b) {
    Component::Reflect(b);
    b.Field("Size", &BoxCollider2D::Size);
    b.Field("Offset", &BoxCollider2D::Offset);
    b.Field("SortingOrder", &BoxCollider2D::SortingOrder);
  }
  bool ContainsWorldPoint(Vector2 point) const override;
};

namespace Physics2D {
// The enabled collider of an active object under a world point, or null.
Collider2D* Raycast(Scene& scene, Vector2 worldPoint);
}  // namespace Physics2D

// Conversions through the orthographic camera (null camera: centred at 0 with size 5.4).
Vector2 ScreenToWorld(const Camera* camera, const ScreenInfo& screen, Vector2 screenPoint);
Vector2 WorldToScreen(const Camera* camera, const ScreenInfo& screen, Vector2 worldPoint);
// Screen pixels per world unit.
float PixelsPerUnit(const Camera* camera, const ScreenInfo& screen);

}  // namespace engine
