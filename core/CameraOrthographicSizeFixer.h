#pragma once

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Ref.h"

// Fits the camera to screens narrower than the designed 16:9, so the world keeps its width.
class CameraOrthographicSizeFixer : public engine::Component {
  TOLVARIS_COMPONENT(CameraOrthographicSizeFixer)
 public:
  engine::Ref<engine::Camera> MainCamera;
  float _aspectRatio = 0.0f;
  float DesignedAspectRatio = 1.7777f;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("MainCamera", &CameraOrthographicSizeFixer::MainCamera);
    b.Field("DesignedAspectRatio", &CameraOrthographicSizeFixer::DesignedAspectRatio);
  }

  void Awake() override;
};
