#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Reflection.h"
#include "engine/Routine.h"

namespace engine {

class Engine;
class GameObject;
class Scene;

// Behaviour attached to a scene object. The lifecycle, in the order the engine drives it:
//   created with its field defaults (and, from a scene description, its authored fields)
//   Awake      once, when its object is first active in the hierarchy
//   OnEnable   each time it becomes active and enabled
//   Start      once, before its first Update
//   Update     every frame while active and enabled
//   OnDisable  each time it stops being active and enabled (its routines stop here)
//   OnDestroy  once, when it is destroyed (at the end of the frame of the destroy request)
// None of these may read the system clock: time comes from the engine (GetEngine().GetTime(),
// GetEngine().GetClock()), so pausing and headless runs hold.
class Component {
 public:
  static constexpr const char* TypeName = "Component";
  template <class B>
  static void Reflect(B&) {}

  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  virtual const TypeInfo& GetTypeInfo() const = 0;

  GameObject& GetGameObject() const { return *Owner; }
  bool IsAttached() const { return Owner != nullptr; }
  Scene& GetScene() const;
  Engine& GetEngine() const;

  bool IsEnabled() const { return EnabledFlag; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return Destroyed; }

  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  // Calls `action` after `seconds` of scaled time, unless the component is disabled first.
  RoutineHandle Invoke(std::function<void()> action, float seconds);

  std::shared_ptr<const bool> LifeToken() const { return Alive; }

  // Says that something this component draws (or places) changed; setters of drawn data call
  // it. Does nothing before the component is on an object.
  void MarkCanvasChanged() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The application was paused or resumed, or is quitting.
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // A child of the object was added, removed, shown or hidden (layout boxes listen).
  virtual void OnChildrenChanged() {}

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* Owner = nullptr;
  bool EnabledFlag = true;
  bool Awoken = false;
  bool EnableCalled = false;
  bool Started = false;
  bool Destroyed = false;
  size_t UpdateSlot = static_cast<size_t>(-1);
  std::shared_ptr<bool> Alive = std::make_shared<bool>(true);
};

// Declares a component class that scene descriptions can create.
#define TOLVARIS_COMPONENT(Type)                           \
 public:                                                   \
  static constexpr const char* TypeName = #Type;           \
  const ::engine::TypeInfo& GetTypeInfo() const override { \
    return ::engine::TypeInfoOf<Type>();                   \
  }

}  // namespace engine
