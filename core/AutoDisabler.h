#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

// Hides its object a while after it starts (a notice that goes away by itself).
class AutoDisabler : public engine::Component {
  TOLVARIS_COMPONENT(AutoDisabler)
 public:
  float DisableTime = 2.5f;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("DisableTime", &AutoDisabler::DisableTime);
  }

  void Start() override {
    Invoke([this] { DisableMe(); }, DisableTime);
  }
  void DisableMe() { GetGameObject().SetActive(false); }
};
