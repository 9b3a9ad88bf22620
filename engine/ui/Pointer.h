#pragma once

#include "engine/Input.h"

namespace engine {

struct PointerEvent {
  int Finger = 0;
  Vector2 ScreenPosition;
  Vector2 Delta;  // screen pixels since the last event of this press
};

// Implemented by components that react to the pointer: interface controls, and components on
// objects with a 2D collider. Pressed and released arrive for the object the press began on;
// a click is a release over that same object.
class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  // Drags go to the nearest handler that takes them (a scroll view under a row of buttons);
  // once a press turns into such a drag it no longer clicks.
  virtual bool HandlesDrag() const { return false; }
  // The press was taken over by a drag elsewhere.
  virtual void OnPointerCancel() {}
  // A disabled component normally gets no pointer events; one that reacts while disabled
  // (a greyed button that explains why) says so here.
  virtual bool ReceivesWhileDisabled() const { return false; }
};

class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(float amount) = 0;
};

// Receives typed text and keys while it has the keyboard focus.
class IKeyboardHandler {
 public:
  virtual ~IKeyboardHandler() = default;
  virtual void OnTextInput(const std::string& utf8) = 0;
  virtual void OnKey(Key key) = 0;
  virtual void OnFocusChanged(bool focused) = 0;
};

}  // namespace engine
