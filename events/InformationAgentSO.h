#pragma once

#include "core/SerializedBaseData.h"

// The information agent's briefing.
class InformationAgentSO : public SerializedBaseData {
  TOLVARIS_ASSET(InformationAgentSO)
 public:
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
  }
};
