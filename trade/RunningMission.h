#pragma once

class MissionIO;

// Who holds the turn's mission: the turn stream. The mission's screens sit below it, so they
// ask through this interface instead of knowing the stream.
class IRunningMission {
 public:
  virtual ~IRunningMission() = default;
  // The turn's mission once it has been entered and until the turn ends; none otherwise.
  virtual MissionIO* GetRunningMission() const = 0;
};

// The running mission as the locator finds it, or none (no locator, no stream, no mission).
MissionIO* RunningMission();
