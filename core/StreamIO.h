#pragma once

#include <string>

#include "core/SerializedBaseData.h"
#include "engine/Component.h"
#include "engine/Delegate.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

// Base of every stream element: one scene of a turn. The creator of an element attaches its
// enter and exit callbacks; Enter shows the element's screen, Exit closes it.
class StreamIO : public engine::Component {
  TOLVARIS_COMPONENT(StreamIO)
 public:
  using DelegateOnEnter = engine::MulticastDelegate<StreamIO*>;
  using DelegateOnExit = engine::MulticastDelegate<StreamIO*>;

  DelegateOnEnter OnEnter;
  DelegateOnExit OnExit;
  const SerializedBaseData* Data = nullptr;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
  }

  // Runs the enter callbacks. Kinds override it to show their screen after the callbacks.
  virtual void Enter() { OnEnter.Invoke(this); }
  // Runs the exit callbacks. The turn stream's exit callback enters the next element from
  // inside this call, before the leaving element closes its own screen.
  virtual void Exit() { OnExit.Invoke(this); }
};

// Elements are made the same way by the turn stream and by the game flow: a new child object of
// the owner's, named as the design names it, carrying the element component.
template <class T>
T* MakeStreamElement(engine::GameObject& owner, const std::string& name) {
  engine::GameObject& object = owner.GetScene().CreateObject(name, &owner);
  return object.AddComponent<T>();
}

// The owner's enter and exit handlers of an element, keyed by the owner so they can be removed.
template <class Owner>
void AttachStreamCallbacks(StreamIO& element, Owner& owner, void (Owner::*onEnter)(StreamIO*),
                           void (Owner::*onExit)(StreamIO*)) {
  Owner* self = &owner;
  element.OnEnter.Add(self, nullptr,
                      [self, onEnter](StreamIO* stream) { (self->*onEnter)(stream); });
  element.OnExit.Add(self, nullptr, [self, onExit](StreamIO* stream) { (self->*onExit)(stream); });
}

inline void DetachStreamCallbacks(StreamIO* element, const void* owner) {
  if (element == nullptr) return;
  element->OnEnter.RemoveAll(owner);
  element->OnExit.RemoveAll(owner);
}
