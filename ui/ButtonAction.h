#pragma once

#include "engine/ActionList.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/ui/Pointer.h"

// A button made of a 2D collider in the world (not an interface control). The event system
// sends it the pointer pressed, dragged and clicked (released over the same object); each runs
// its authored action list unless the button is disabled, the pointer is over the interface or
// the one-second lock is running.
class ButtonAction : public engine::Component, public engine::IPointerHandler {
  TOLVARIS_COMPONENT(ButtonAction)
 public:
  static constexpr double kLockSeconds = 1.0;

  bool DelayAfterClick = false;
  engine::WaitForSeconds WFS_One{kLockSeconds};
  // The running lock; unset when none runs.
  engine::RoutineHandle ReactiveButtonCoroutine;
  engine::ActionList OnButtonPressed;
  engine::ActionList OnButtonReleased;
  engine::ActionList OnDisabledButtonReleased;
  engine::ActionList OnButtonDraged;
  bool CallFunctionOnDisable = false;
  bool PlayConfirmSFXOnClick = false;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("DelayAfterClick", &ButtonAction::DelayAfterClick);
    b.Field("OnButtonPressed", &ButtonAction::OnButtonPressed);
    b.Field("OnButtonReleased", &ButtonAction::OnButtonReleased);
    b.Field("OnDisabledButtonReleased", &ButtonAction::OnDisabledButtonReleased);
    b.Field("OnButtonDraged", &ButtonAction::OnButtonDraged);
    b.Field("CallFunctionOnDisable", &ButtonAction::CallFunctionOnDisable);
    b.Field("PlayConfirmSFXOnClick", &ButtonAction::PlayConfirmSFXOnClick);
    b.Operation("ForwardedPress", &ButtonAction::ForwardedPress);
  }

  // The lock dies with the component's routines; forget it so a re-enabled button is free.
  void OnDisable() override;

  // Pointer events from the event system. A collider button takes its own drags, so moving the
  // finger never cancels its click.
  void OnPointerDown(const engine::PointerEvent&) override { ButtonPressed(); }
  void OnPointerClick(const engine::PointerEvent&) override { ButtonReleased(); }
  void OnDrag(const engine::PointerEvent&) override { ButtonDragged(); }
  bool HandlesDrag() const override { return true; }
  // A disabled button that explains itself still hears its release.
  bool ReceivesWhileDisabled() const override { return CallFunctionOnDisable; }

  // The three reactions, callable without a pointer event (scripts, tests).
  void ButtonPressed();
  void ButtonReleased();
  void ButtonDragged();

  // A press handed on by something that caught the touch first (a list box's mask). It takes
  // the same path as a real press: enabled state, interface tests, lock and sound all apply.
  void ForwardedPress() { ButtonPressed(); }

  bool IsLocked() const;

 private:
  // Both the engine's event system and the locator are asked, as either may know of an
  // interface element under the pointer.
  bool PointerIsOverInterface() const;
  // With DelayAfterClick: false while the lock runs, else starts it. Without: always true.
  bool PassDelayLock();
  void StartLock();
  void PlayConfirmSound() const;
  engine::Routine ReactiveButton();
};
