#pragma once

#include "core/Channels.h"
#include "engine/Component.h"
#include "engine/Input.h"

// Turns the screen's touches into the six touch channels, so list boxes and drag gestures
// listen to channels instead of reading the input themselves. Touches are taken by their place
// in the frame's list, not by finger id: when the first finger lifts, the one left becomes the
// first touch.
class PlayerInput : public engine::Component {
  TOLVARIS_COMPONENT(PlayerInput)
 public:
  TouchChannelSO* FirstTouchBeginEvent = nullptr;
  TouchChannelSO* FirstTouchMoveEvent = nullptr;
  TouchChannelSO* FirstTouchEndEvent = nullptr;
  TouchChannelSO* SecondTouchBeginEvent = nullptr;
  TouchChannelSO* SecondTouchMoveEvent = nullptr;
  TouchChannelSO* SecondTouchEndEvent = nullptr;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("FirstTouchBeginEvent", &PlayerInput::FirstTouchBeginEvent);
    b.Field("FirstTouchMoveEvent", &PlayerInput::FirstTouchMoveEvent);
    b.Field("FirstTouchEndEvent", &PlayerInput::FirstTouchEndEvent);
    b.Field("SecondTouchBeginEvent", &PlayerInput::SecondTouchBeginEvent);
    b.Field("SecondTouchMoveEvent", &PlayerInput::SecondTouchMoveEvent);
    b.Field("SecondTouchEndEvent", &PlayerInput::SecondTouchEndEvent);
  }

  // Every frame: reads the engine's touches of this frame (already gathered at the frame's
  // start) and raises channels synchronously. Never reads the platform directly.
  void Update() override;

  // Raises the channel of one touch by its phase: began, moved and ended raise; stationary and
  // cancelled raise nothing.
  void HandleTouch(const engine::Touch& touch, bool isFirst);

  void FirstTouchBegin(engine::Vector2 TouchPos);
  void FirstTouchMoved(engine::Vector2 TouchPos);
  void FirstTouchEnded(engine::Vector2 TouchPos);
  void SecondTouchBegin(engine::Vector2 TouchPos);
  void SecondTouchMoved(engine::Vector2 TouchPos);
  void SecondTouchEnded(engine::Vector2 TouchPos);
};
