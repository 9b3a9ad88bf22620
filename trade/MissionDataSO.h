#pragma once

#include "core/SerializedBaseData.h"
#include "events/CongressSO.h"

// A trading mission.
class MissionDataSO : public SerializedBaseData {
  TOLVARIS_ASSET(MissionDataSO)
 public:
  // Congress used for an impeachment during this mission's turn.
  const CongressSO* MissionImpeachment = nullptr;
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("MissionImpeachment", &MissionDataSO::MissionImpeachment);
  }
};
