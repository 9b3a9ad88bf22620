#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

// Lets an authored action list show or hide one window: a button that opens a window of its
// own screen (one with no screen component to open it) binds its click to Show.
class WindowSwitch : public engine::Component {
  TOLVARIS_COMPONENT(WindowSwitch)
 public:
  engine::Ref<engine::GameObject> Window;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("Window", &WindowSwitch::Window);
    b.Operation("Show", &WindowSwitch::Show);
    b.Operation("Hide", &WindowSwitch::Hide);
  }

  void Show() {
    if (engine::GameObject* window = Window.Get()) window->SetActive(true);
  }
  void Hide() {
    if (engine::GameObject* window = Window.Get()) window->SetActive(false);
  }
};
