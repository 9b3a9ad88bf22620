/*
 * Carries a component's calls to its owner, scene and engine: enabling goes to the scene, routines
 * to the engine's scheduler with the component as their key. GetScene and GetEngine need an owner,
 * so SetEnabled and MarkCanvasChanged test for one first.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

// LifeToken() holders share this flag, so they can still read it after the component is gone.
Component::~Component() {
  *Alive = false;
}

Scene& Component::GetScene() const {
  return Owner->GetScene();
}
Engine& Component::GetEngine() const {
  return Owner->GetScene().GetEngine();
}

void Component::SetEnabled(bool enabled) {
  if (EnabledFlag == enabled) return;
  EnabledFlag = enabled;
  if (Owner != nullptr) {
    MarkCanvasChanged();
    GetScene().SyncEnabled(*this);
  }
}

void Component::MarkCanvasChanged() const {
  if (Owner != nullptr) Owner->GetScene().GetEngine().MarkCanvasChanged();
}

bool Component::IsActiveAndEnabled() const {
  return EnabledFlag && !Destroyed && Owner != nullptr && Owner->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // A routine cannot run on a component that is not running; it would never be stopped.
  if (!IsActiveAndEnabled()) return {};
  return GetEngine().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  GetEngine().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
  GetEngine().Routines().StopAll(this);
}

namespace {
// `action` is taken by value so that the coroutine keeps it alive through the wait.
Routine InvokeAfter(float seconds, std::function<void()> action) {
  co_await WaitForSeconds{seconds};
  action();
}
}  // namespace

RoutineHandle Component::Invoke(std::function<void()> action, float seconds) {
  return StartRoutine(InvokeAfter(seconds, std::move(action)));
}

}  // namespace engine
