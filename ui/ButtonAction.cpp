/*
 * Passes presses, releases and drags on to their events when the button may act. The calls check
 * the component's state, the pointer and the event before they touch the lock, which a routine
 * holds for the length of WFS_One. All of them share that lock, so with DelayAfterClick a press
 * that takes it also holds back a release that comes too soon.
 */
#include "ui/ButtonAction.h"

#include "audio/BankSounds.h"
#include "core/GameInstance.h"
#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"

void ButtonAction::OnDisable() {
  // Dropping the handle ends the lock, so a button enabled again can be used at once.
  ReactiveButtonCoroutine = {};
}

bool ButtonAction::IsLocked() const {
  // A set handle is not enough: if its routine was stopped before clearing it, the button would
  // stay locked.
  return ReactiveButtonCoroutine.IsSet() &&
         GetEngine().Routines().IsRunning(ReactiveButtonCoroutine);
}

bool ButtonAction::PointerIsOverInterface() const {
  engine::Engine& engine = GetEngine();
  if (auto* events = engine.FindService<engine::UIEventSystem>())
    if (events->IsOverInterface(engine.GetInput().PointerPosition)) return true;
  return GameInstance::Instance != nullptr && GameInstance::Instance->IsPointerOverUIObject();
}

bool ButtonAction::PassDelayLock() {
  if (!DelayAfterClick) return true;
  if (IsLocked()) return false;
  StartLock();
  return true;
}

void ButtonAction::StartLock() {
  // Started through the scheduler with this component as owner: a disabled button may start
  // its lock too (a disabled release), and the lock still ends when the component is destroyed.
  ReactiveButtonCoroutine = GetEngine().Routines().Start(this, ReactiveButton());
}

engine::Routine ButtonAction::ReactiveButton() {
  co_await WFS_One;
  ReactiveButtonCoroutine = {};
}

void ButtonAction::PlayConfirmSound() const {
  if (!PlayConfirmSFXOnClick) return;
  PlayBankFXOnce(&AudioBankSO::Sfx_ConfirmButtonClick);
}

void ButtonAction::ButtonPressed() {
  if (!IsActiveAndEnabled() || PointerIsOverInterface() || OnButtonPressed.Empty()) return;
  // Taken last, so a press refused above does not start the delay.
  if (!PassDelayLock()) return;
  OnButtonPressed.Invoke();
  PlayConfirmSound();
}

void ButtonAction::ButtonReleased() {
  if (IsActiveAndEnabled()) {
    if (PointerIsOverInterface() || OnButtonReleased.Empty()) return;
    if (!PassDelayLock()) return;
    OnButtonReleased.Invoke();
    PlayConfirmSound();
    return;
  }
  if (!CallFunctionOnDisable || PointerIsOverInterface() || OnDisabledButtonReleased.Empty() ||
      IsLocked())
    return;
  // A disabled release takes the lock whatever DelayAfterClick says.
  StartLock();
  OnDisabledButtonReleased.Invoke();
  PlayConfirmSound();
}

void ButtonAction::ButtonDragged() {
  if (!IsActiveAndEnabled() || PointerIsOverInterface() || OnButtonDraged.Empty()) return;
  // With DelayAfterClick, a continuing drag is passed on once per delay and not on every call.
  if (!PassDelayLock()) return;
  OnButtonDraged.Invoke();
}
