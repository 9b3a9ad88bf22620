#pragma once

#include "core/StreamIO.h"
#include "trade/MissionDataSO.h"

class TimerUpdateChannelSO;

// The stream element of a trading mission. The turn stream scores it (CalculateResult) and
// leaves it when the mission page asks to end the mission.
class MissionIO : public StreamIO {
  TOLVARIS_COMPONENT(MissionIO)
 public:
  const MissionDataSO* MissionData = nullptr;
  TimerUpdateChannelSO* TimerChannel = nullptr;

  template <class B>
  static void Reflect(B& b) {
    StreamIO::Reflect(b);
  }

  // Scores the mission before it is left.
  virtual void CalculateResult() {}
};
