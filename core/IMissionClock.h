#pragma once

// The running mission's clock as the online panel sees it: the panel stops it while it is open
// and starts it again on closing only if it was running.
class IMissionClock {
 public:
  virtual ~IMissionClock() = default;
  // Whether the turn stream has a current mission.
  virtual bool HasCurrentMission() const = 0;
  virtual bool IsMissionClockRunning() const = 0;
  virtual void SetMissionClockRunning(bool running) = 0;
};
