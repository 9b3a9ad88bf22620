#pragma once

class MissionIO;

// Who holds the turn's mission: the turn stream. The mission's screens sit below it, so they
// ask through this interface instead of knowing the stream.
class IRunningMission {
 public:
  virtual ~IRunningMission() = default;
  // The turn's mission once it has been entered and until the turn ends; none otherwise.
  virtual MissionIO* GetRunningMission() const = 0;
  // The turn's mission with its results, once made and until the turn ends, left or not: what
  // the turn result reads after the mission is over.
  virtual MissionIO* GetTurnMission() const = 0;
};

// The running mission as the locator finds it, or none (no locator, no stream, no mission).
MissionIO* RunningMission();
// The turn's mission as the locator finds it, left or not, or none.
MissionIO* TurnMission();
