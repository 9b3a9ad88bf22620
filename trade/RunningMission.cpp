/*
 * Both lookups ask the locator for the mission holder on each call and keep no pointer in between.
 */
#include "trade/RunningMission.h"

#include "core/GameInstance.h"

MissionIO* RunningMission() {
  const IRunningMission* holder = GameInstance::Locate<IRunningMission>(false);
  return holder ? holder->GetRunningMission() : nullptr;
}

MissionIO* TurnMission() {
  const IRunningMission* holder = GameInstance::Locate<IRunningMission>(false);
  return holder ? holder->GetTurnMission() : nullptr;
}
