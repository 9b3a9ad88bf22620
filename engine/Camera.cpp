/*
 * Reads aspect and pixel size from the engine's ScreenInfo at each call, caching nothing, so every
 * camera of one engine reports the same values.
 */
#include "engine/Camera.h"

#include "engine/Engine.h"

namespace engine {

float Camera::Aspect() const {
  return GetEngine().GetScreen().Aspect();
}
int Camera::PixelWidth() const {
  return GetEngine().GetScreen().Width;
}
int Camera::PixelHeight() const {
  return GetEngine().GetScreen().Height;
}

Camera* Camera::Main(Scene& scene) {
  GameObject* tagged = scene.FindWithTag("MainCamera");
  return tagged ? tagged->GetComponent<Camera>() : nullptr;
}

}  // namespace engine
