#pragma once

#include <cstdint>

// What the turn stream and the save store ask of the game flow.
class IGameFlow {
 public:
  virtual ~IGameFlow() = default;
  virtual void RunCongressLoop() = 0;
  virtual void ImpeachPlayer() = 0;
  // True while the congress loop or an impeachment runs: nothing of the turn is showing then.
  virtual bool HasControl() const = 0;
  virtual int32_t GetTurn() const = 0;
  virtual void SetTurn(int32_t turn) = 0;
  // The popularity below which a turn result sets an impeachment pending.
  virtual float GetImpeachTriggerValue() const = 0;
  // Shows the nobleman in the office when his offer is stored as accepted, hides him otherwise.
  virtual void ActiveNobleman() {}
};
