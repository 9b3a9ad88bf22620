#pragma once

#include <string>
#include <vector>

#include "core/SerializedBaseData.h"
#include "engine/Component.h"
#include "engine/Delegate.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Subscription.h"

// Base of every stream element: one scene of a turn. The creator of an element attaches its
// enter and exit callbacks (see StreamCallbacks); Enter shows the element's screen, Exit closes it.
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

// The enter and exit callbacks an owner attached to its elements, kept by element so that
// leaving one element detaches only its own; an element destroyed first takes its callbacks
// with it.
class StreamCallbacks {
 public:
  template <class Owner>
  void Attach(StreamIO& element, Owner& owner, void (Owner::*onEnter)(StreamIO*),
              void (Owner::*onExit)(StreamIO*)) {
    std::erase_if(ByElement, [](const Entry& entry) { return !entry.Enter.IsActive(); });
    Owner* self = &owner;
    Entry entry{&element, element.OnEnter.Add([self, onEnter](StreamIO* stream) {
                  (self->*onEnter)(stream);
                }),
                element.OnExit.Add([self, onExit](StreamIO* stream) { (self->*onExit)(stream); })};
    ByElement.push_back(std::move(entry));
  }
  void Detach(const StreamIO* element) {
    for (Entry& entry : ByElement) {
      if (entry.Element != element) continue;
      entry.Enter.Reset();
      entry.Exit.Reset();
    }
  }
  void Clear() { ByElement.clear(); }

 private:
  struct Entry {
    const StreamIO* Element;
    engine::Subscription Enter;
    engine::Subscription Exit;
  };
  std::vector<Entry> ByElement;
};
