/*
 * Shows or hides a screen after a delay, timed to fall behind a covering animation. Loading plays
 * the animation and then starts the delayed switch; unloading starts only the switch. Both wait
 * for LoadTime, which Start sets.
 */
#include "core/LoadingManager.h"

void LoadingManager::Start() {
  LoadTime = WhenScreenIsFullyCovered;
}

void LoadingManager::PlayLoadingAnimation() {
  engine::Animator* animator = LoadingAnimator.Get();
  if (animator == nullptr) return;
  animator->SetFloat("SpeedMultiplier", SpeedMuliplier);
  // IsLoading asks for this same state name and layer, so they must change together.
  animator->Play("LoadingAnim", 0, 0.0f);
}

void LoadingManager::LoadObjectByDelay(engine::GameObject* ObjecToLoad) {
  PlayLoadingAnimation();
  StartRoutine(SwitchAfterDelay(ObjecToLoad, true));
}

void LoadingManager::UnloadObjectByDelay(engine::GameObject* ObjecToUnload) {
  StartRoutine(SwitchAfterDelay(ObjecToUnload, false));
}

bool LoadingManager::IsLoading() const {
  const engine::Animator* animator = LoadingAnimator.Get();
  return animator != nullptr && animator->IsInState("LoadingAnim", 0);
}

// Takes a handle because a raw pointer could dangle across the wait.
engine::Routine LoadingManager::SwitchAfterDelay(engine::Ref<engine::GameObject> target,
                                                 bool show) {
  co_await engine::WaitForSeconds{LoadTime};
  // The screen may have gone with a scene load meanwhile.
  if (engine::GameObject* object = target.Get()) object->SetActive(show);
}
