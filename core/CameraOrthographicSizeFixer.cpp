#include "core/CameraOrthographicSizeFixer.h"

#include "core/GameInstance.h"
#include "engine/Engine.h"

void CameraOrthographicSizeFixer::Awake() {
  engine::Camera* camera = MainCamera.Get();
  if (camera == nullptr) return;
  const engine::ScreenInfo& screen = GetEngine().GetScreen();
  _aspectRatio = camera->Aspect();
  if (_aspectRatio < DesignedAspectRatio) {
    // Keep the designed 1920 pixels of width at 100 pixels per unit.
    float size = static_cast<float>(screen.Height) * 0.5f *
                 (1920.0f / static_cast<float>(screen.Width)) / 100.0f;
    camera->OrthographicSize = size;
    // The locator may be created after this component in the same scene load.
    GameInstance* locator = GameInstance::Instance != nullptr
                                ? GameInstance::Instance
                                : GetScene().FindObjectOfType<GameInstance>(true);
    if (locator != nullptr) locator->DefaultOrthographicSize = size;
  }
}
