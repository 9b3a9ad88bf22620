#pragma once

#include "core/StreamScreens.h"
#include "engine/Component.h"

// The closing screen of the game: the final score and verdict in three pages.
class FinalResultUI : public engine::Component, public IFinalResultScreen {
  TOLVARIS_COMPONENT(FinalResultUI)
 public:
  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
  }
};
