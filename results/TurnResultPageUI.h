#pragma once

#include "core/StreamScreens.h"
#include "engine/Component.h"
#include "results/TurnResultSO.h"

// The page that closes a turn's trading mission: the turn's verdict in four steps.
class TurnResultPageUI : public engine::Component, public ITurnResultScreen {
  TOLVARIS_COMPONENT(TurnResultPageUI)
 public:
  const TurnResultSO* Data = nullptr;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
  }

  void ShowTurnResult(const TurnResultSO* data) override;
  void CloseTurnResult() override;
};
