#pragma once

#include <functional>

namespace engine {

struct Vector2 {
  float X = 0.0f;
  float Y = 0.0f;
  friend bool operator==(Vector2, Vector2) = default;
};

struct Rect {
  float X = 0.0f;
  float Y = 0.0f;
  float Width = 0.0f;
  float Height = 0.0f;
};

// Size of the screen in pixels and the part of it that is safe from notches.
struct ScreenInfo {
  int Width = 1920;
  int Height = 1080;
  Rect SafeArea{0, 0, 1920, 1080};
  float Aspect() const { return Height > 0 ? static_cast<float>(Width) / Height : 1.0f; }
};

// Pointer state. The interface layer installs a raycaster that answers whether a screen point
// is over an interface element; without one, nothing is.
class Input {
 public:
  Vector2 PointerPosition;
  std::function<bool(Vector2 screenPoint)> InterfaceRaycaster;
  bool IsPointerOverInterface() const {
    return InterfaceRaycaster ? InterfaceRaycaster(PointerPosition) : false;
  }
};

}  // namespace engine
