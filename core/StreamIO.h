#pragma once

#include "core/SerializedBaseData.h"
#include "engine/Component.h"
#include "engine/Delegate.h"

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
