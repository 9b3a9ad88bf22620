#pragma once

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

// The loading overlay: a covering animation, behind which a screen is shown or hidden after a
// fixed delay.
class LoadingManager : public engine::Component {
  TOLVARIS_COMPONENT(LoadingManager)
 public:
  engine::Ref<engine::Animator> LoadingAnimator;
  float SpeedMuliplier = 1.0f;
  float WhenScreenIsFullyCovered = 0.25f;
  // The wait of a delayed switch: 1 s until start work replaces it with the covered delay.
  float LoadTime = 1.0f;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("LoadingAnimator", &LoadingManager::LoadingAnimator);
    b.Field("SpeedMuliplier", &LoadingManager::SpeedMuliplier);
    b.Field("WhenScreenIsFullyCovered", &LoadingManager::WhenScreenIsFullyCovered);
  }

  void Start() override;

  void PlayLoadingAnimation();
  void LoadObjectByDelay(engine::GameObject* ObjecToLoad);
  void UnloadObjectByDelay(engine::GameObject* ObjecToUnload);
  bool IsLoading() const;

 private:
  engine::Routine SwitchAfterDelay(engine::Ref<engine::GameObject> target, bool show);
};
