#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Channels.h"
#include "core/StreamScreens.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Subscription.h"

namespace engine {
class AudioClip;
class ObjectTemplate;
}  // namespace engine

// The year board between turns: the tiles of past turns carry a check mark and the indicator
// walks tile by tile from the last turn's tile to this turn's, then the next and leaderboard
// buttons come. From the fifth turn on, once the app has run for a while, the consultant first
// asks the player to rest, and the walk waits until that notice is closed.
//
// Tiles are the children of TilesParent in order; the indicator and the selector are placed at
// a tile's anchored position, so they share the tiles' parent frame (same anchors and pivot).
class CalenderUI : public engine::Component, public ICalenderScreen {
  TOLVARIS_COMPONENT(CalenderUI)
 public:
  // Tiles the walk reaches without gliding: the first of each season row.
  static constexpr int32_t kRowLength = 12;
  static constexpr const char* kIndicatorScaleAnimation = "A_Indicator_Scale";

  engine::Ref<engine::GameObject> TilesParent;
  // The child of each tile whose image marks a turn's tile; drawn only on those.
  std::string TileMarkName = "Turn Mark";
  std::vector<int32_t> ActiveTiles;
  VoidChannelSO* ExitEvent = nullptr;
  engine::Ref<engine::GameObject> Indicator;
  float IndicatorMoveSpeed = 2.0f;
  engine::Ref<engine::GameObject> CurrentTileSelector;
  const engine::ObjectTemplate* Chcked = nullptr;
  VoidChannelSO* ConsultantExitEvent = nullptr;
  std::string ConsultantText;
  const engine::AudioClip* ConsultantAudio = nullptr;
  float MaximumPlayTimeForConsultantWarning = 300.0f;
  engine::Ref<engine::GameObject> NextButton;
  engine::Ref<engine::GameObject> LeaderboardButton;
  // Asks for the online leaderboard; while nothing answers it the consultant says so.
  VoidChannelSO* LeaderboardOpenEvent = nullptr;
  std::string LeaderboardUnavailableText;

  int32_t IndicatorLastIndex = 0;
  int32_t IndicatorTargetIndex = 0;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("TilesParent", &CalenderUI::TilesParent);
    b.Field("TileMarkName", &CalenderUI::TileMarkName);
    b.Field("ActiveTiles", &CalenderUI::ActiveTiles);
    b.Field("ExitEvent", &CalenderUI::ExitEvent);
    b.Field("Indicator", &CalenderUI::Indicator);
    b.Field("IndicatorMoveSpeed", &CalenderUI::IndicatorMoveSpeed);
    b.Field("CurrentTileSelector", &CalenderUI::CurrentTileSelector);
    b.Field("Chcked", &CalenderUI::Chcked);
    b.Field("ConsultantExitEvent", &CalenderUI::ConsultantExitEvent);
    b.Field("ConsultantText", &CalenderUI::ConsultantText);
    b.Field("ConsultantAudio", &CalenderUI::ConsultantAudio);
    b.Field("MaximumPlayTimeForConsultantWarning",
            &CalenderUI::MaximumPlayTimeForConsultantWarning);
    b.Field("NextButton", &CalenderUI::NextButton);
    b.Field("LeaderboardButton", &CalenderUI::LeaderboardButton);
    b.Field("LeaderboardOpenEvent", &CalenderUI::LeaderboardOpenEvent);
    b.Field("LeaderboardUnavailableText", &CalenderUI::LeaderboardUnavailableText);
    b.Operation("Button_Next", &CalenderUI::Button_Next);
    b.Operation("Button_Leaderboard", &CalenderUI::Button_Leaderboard);
  }

  // Leaves the calendar: raises ExitEvent once for each board shown.
  void Button_Next();
  void Button_Leaderboard();
  // The rest warning has closed: the walk starts and the quit button goes.
  void ContinueGame();
  void StartCalender();
  void PlayShowIndicatorSFX();

  // Whether the walk has ended and the buttons are shown.
  bool WalkEnded() const { return bWalkEnded; }
  bool RestWarningShown() const { return bWaitingForConsultant; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void BeginBoard();
  engine::Routine MoveIndicatorToTarget();
  engine::Routine EndOnTarget();
  engine::GameObject* Tile(int32_t index) const;
  int32_t TileCount() const;
  void PlaceAt(engine::GameObject* object, int32_t tile);
  void PlayIndicatorScale();
  void ShowButtons();
  bool bStartedThisLoad = false;
  bool bWaitingForConsultant = false;
  bool bWalkEnded = false;
  bool bExitRequested = false;
  engine::RoutineHandle Walk;
  engine::Subscriptions Listening;
};
