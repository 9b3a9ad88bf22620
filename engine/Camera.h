#pragma once

#include "engine/Component.h"
#include "engine/Input.h"

namespace engine {

// An orthographic camera; its aspect is the screen's.
class Camera : public Component {
  TOLVARIS_COMPONENT(Camera)
 public:
  float OrthographicSize = 5.4f;
  Vector2 Position;

  template <class B>
  static void Reflect(B& b) {
    Component::Reflect(b);
    b.Field("OrthographicSize", &Camera::OrthographicSize);
  }

  // Setters for code that moves the camera: each says the canvas changed (when the value did),
  // since everything in the world is drawn through it.
  void SetPosition(Vector2 position) {
    if (Position == position) return;
    Position = position;
    MarkCanvasChanged();
  }
  void SetOrthographicSize(float size) {
    if (OrthographicSize == size) return;
    OrthographicSize = size;
    MarkCanvasChanged();
  }

  float Aspect() const;
  int PixelWidth() const;
  int PixelHeight() const;

  // The active camera tagged "MainCamera", or null.
  static Camera* Main(class Scene& scene);
};

}  // namespace engine
