#pragma once

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"

// Fits an interface rectangle to the part of the screen that no notch or rounded corner
// covers, by its anchors; checked every frame, as the safe area changes when the phone turns.
class CanvasSafeArea : public engine::Component {
  TOLVARIS_COMPONENT(CanvasSafeArea)
 public:
  engine::Ref<engine::RectTransform> SafeAreaRect;
  // The canvas above this object, found when it awakes.
  engine::Ref<engine::Canvas> canvas;
  // Empty until the first fit.
  engine::Rect lastSafeArea;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("SafeAreaRect", &CanvasSafeArea::SafeAreaRect);
  }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void ApplySafeArea();
};
