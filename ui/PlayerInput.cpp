/*
 * Hands the positions of the frame's first two touches to listeners through channels, one for each
 * pairing of place and phase. Update picks the touches and HandleTouch picks the channel's method
 * by phase; no state is kept between frames.
 */
#include "ui/PlayerInput.h"

#include "engine/Engine.h"

void PlayerInput::Update() {
  const std::vector<engine::Touch>& touches = GetEngine().GetInput().Touches();
  if (touches.empty()) return;
  HandleTouch(touches[0], true);
  // The first touch has been handled by now, so its channel is raised before the second's; a third
  // finger is ignored.
  if (touches.size() > 1) HandleTouch(touches[1], false);
}

void PlayerInput::HandleTouch(const engine::Touch& touch, bool isFirst) {
  switch (touch.Phase) {
    case engine::TouchPhase::Began:
      isFirst ? FirstTouchBegin(touch.Position) : SecondTouchBegin(touch.Position);
      break;
    case engine::TouchPhase::Moved:
      isFirst ? FirstTouchMoved(touch.Position) : SecondTouchMoved(touch.Position);
      break;
    case engine::TouchPhase::Ended:
      isFirst ? FirstTouchEnded(touch.Position) : SecondTouchEnded(touch.Position);
      break;
    case engine::TouchPhase::Stationary:
    // A cancelled touch raises no end either, so a listener cannot count on an end after each
    // begin.
    case engine::TouchPhase::Canceled:
      break;
  }
}

void PlayerInput::FirstTouchBegin(engine::Vector2 TouchPos) {
  RaiseIfSet(FirstTouchBeginEvent, TouchPos);
}
void PlayerInput::FirstTouchMoved(engine::Vector2 TouchPos) {
  RaiseIfSet(FirstTouchMoveEvent, TouchPos);
}
void PlayerInput::FirstTouchEnded(engine::Vector2 TouchPos) {
  RaiseIfSet(FirstTouchEndEvent, TouchPos);
}
void PlayerInput::SecondTouchBegin(engine::Vector2 TouchPos) {
  RaiseIfSet(SecondTouchBeginEvent, TouchPos);
}
void PlayerInput::SecondTouchMoved(engine::Vector2 TouchPos) {
  RaiseIfSet(SecondTouchMoveEvent, TouchPos);
}
void PlayerInput::SecondTouchEnded(engine::Vector2 TouchPos) {
  RaiseIfSet(SecondTouchEndEvent, TouchPos);
}
