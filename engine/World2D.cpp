/*
 * Places objects in the world and converts between world units and screen pixels. Positions and
 * scales are worked out afresh on each call by walking up the parents, so a moved ancestor takes
 * effect at once. The box test builds on both, and the raycast puts its point to the colliders one
 * by one. Both conversions take their scale from PixelsPerUnit, which keeps them inverse to each
 * other.
 */
#include "engine/World2D.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

Vector2 Transform2D::WorldPosition() const {
  Vector2 position = LocalPosition;
  for (const GameObject* up = GetGameObject().Parent(); up != nullptr; up = up->Parent()) {
    if (const auto* parent = up->GetComponent<Transform2D>()) {
      // Nearest parent first, each step scaling and then shifting: local X 2 under a parent with
      // scale 3 at 10 gives 16, and a grandparent with scale 2 at 1 makes that 33.
      position = {position.X * parent->LocalScale.X + parent->LocalPosition.X,
                  position.Y * parent->LocalScale.Y + parent->LocalPosition.Y};
    }
  }
  return position;
}

Vector2 Transform2D::WorldScale() const {
  Vector2 scale = LocalScale;
  for (const GameObject* up = GetGameObject().Parent(); up != nullptr; up = up->Parent())
    if (const auto* parent = up->GetComponent<Transform2D>())
      scale = {scale.X * parent->LocalScale.X, scale.Y * parent->LocalScale.Y};
  return scale;
}

bool BoxCollider2D::ContainsWorldPoint(Vector2 point) const {
  const auto* transform = GetGameObject().GetComponent<Transform2D>();
  Vector2 centre = transform ? transform->WorldPosition() : Vector2{};
  Vector2 scale = transform ? transform->WorldScale() : Vector2{1, 1};
  centre = centre + Vector2{Offset.X * scale.X, Offset.Y * scale.Y};
  // A mirrored object has a negative scale; without the absolute value its half size would be
  // negative and no point could be inside.
  float halfW = std::abs(Size.X * scale.X) / 2;
  float halfH = std::abs(Size.Y * scale.Y) / 2;
  return std::abs(point.X - centre.X) <= halfW && std::abs(point.Y - centre.Y) <= halfH;
}

Collider2D* Physics2D::Raycast(Scene& scene, Vector2 worldPoint) {
  Collider2D* hit = nullptr;
  for (Collider2D* collider : scene.FindObjectsOfType<Collider2D>(false)) {
    if (!collider->IsActiveAndEnabled() || !collider->ContainsWorldPoint(worldPoint)) continue;
    // Later objects lie on top of earlier ones of the same order.
    if (hit == nullptr || collider->SortingOrder >= hit->SortingOrder) hit = collider;
  }
  return hit;
}

float PixelsPerUnit(const Camera* camera, const ScreenInfo& screen) {
  float size = camera ? camera->OrthographicSize : 5.4f;
  // OrthographicSize is half the visible height: 1080 pixels at size 5.4 give 100 pixels per unit.
  // A size of zero or less yields 1 instead.
  return size > 0 ? screen.Height / (2.0f * size) : 1.0f;
}

Vector2 ScreenToWorld(const Camera* camera, const ScreenInfo& screen, Vector2 point) {
  float ppu = PixelsPerUnit(camera, screen);
  Vector2 eye = camera ? camera->Position : Vector2{};
  // On a 1920 by 1080 screen at 100 pixels per unit with the eye at 0, pixel (1060, 440) is world
  // (1, 1); Y is subtracted because screen Y grows down.
  return {eye.X + (point.X - screen.Width / 2.0f) / ppu,
          eye.Y - (point.Y - screen.Height / 2.0f) / ppu};
}

Vector2 WorldToScreen(const Camera* camera, const ScreenInfo& screen, Vector2 point) {
  float ppu = PixelsPerUnit(camera, screen);
  Vector2 eye = camera ? camera->Position : Vector2{};
  return {screen.Width / 2.0f + (point.X - eye.X) * ppu,
          screen.Height / 2.0f - (point.Y - eye.Y) * ppu};
}

}  // namespace engine
