/*
 * Runs the notices as two routines that hand over through IsClosing. ShowAdvice starts the close
 * of whatever is showing and then the opening routine, which holds back until IsClosing is false
 * before it shows the new box, text and voice. The closing routine plays the clip, hides the box,
 * clears IsClosing and raises the exit event unless a new notice caused the close. Each routine
 * clears its own handle at its end, and OnDisable resets both handles and the closing flags for
 * routines that were cut short.
 */
#include "tutorial/ConsultantUI.h"

#include <algorithm>
#include <utility>

#include "audio/BankSounds.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/QuitRequest.h"
#include "engine/ui/RectTransform.h"

void ConsultantUI::Awake() {
  for (engine::GameObject* group : {SmallNotifGroup.Get(), MediumNotifGroup.Get(),
                                    BigNotifGroup.Get(), BigNotif_QuitButton.Get()})
    if (group != nullptr) group->SetActive(false);
}

void ConsultantUI::OnDisable() {
  // The engine stops this component's routines with it: a close cut short would otherwise
  // leave IsClosing set and every later notice waiting for it. Switched off, nothing shows.
  IsClosingCoroutine = {};
  Opening = {};
  IsClosing = false;
  ClosedByNewNewNotification = false;
  // HideBox is used rather than a plain switch-off, so that a nobleman's face on the medium box is
  // put back as well.
  for (engine::GameObject* group :
       {SmallNotifGroup.Get(), MediumNotifGroup.Get(), BigNotifGroup.Get()})
    HideBox(group);
}

bool ConsultantUI::Shown(const engine::Ref<engine::GameObject>& group) {
  return group && group->ActiveSelf();
}

float ConsultantUI::SmallNotifPositionFor(float lerp) const {
  // With the default track of -4 to 2, a lerp of 0.5 gives -4 + 6 * 0.5 = -1, and a lerp of 1.5 is
  // clamped to 1 and gives 2.
  return SmallNotif_MinPos + (SmallNotif_MaxPos - SmallNotif_MinPos) * std::clamp(lerp, 0.0f, 1.0f);
}

void ConsultantUI::ShowAdvice(NotificationType type, const std::string& advice,
                              float smallNotifPosLerp, const engine::AudioClip* AdviceVoice) {
  // The close has to start before the opening routine: it sets IsClosing at once, and that is what
  // makes the new notice wait.
  CloseEveryOpenedNotif();
  // A notice asked for while another still waits to open replaces it: two would open one
  // after the other in the same frame and leave two boxes on screen.
  if (Opening.IsSet()) StopRoutine(Opening);
  // Reset for every notice, so that a nobleman's notice replaced before it opened does not pass
  // its face on to this one.
  bNoblemanFaceNext = false;
  Opening = StartRoutine(ShowAdviceWithDelay(0.01, type, advice, smallNotifPosLerp, AdviceVoice));
}

void ConsultantUI::ShowAdvice_Nobleman(const std::string& advice,
                                       const engine::AudioClip* AdviceVoice) {
  ShowAdvice(NotificationType::MediumNotification, advice, 0.0f, AdviceVoice);
  // The face is put on when the box opens, after any running close has put the consultant's
  // back; written now it would be undone by that close.
  bNoblemanFaceNext = true;
}

void ConsultantUI::ShowAdvice(const std::string& advice) {
  PlayBankFXOnce(&AudioBankSO::SFX_OpenConsultant);
  if (AdviceText) AdviceText->SetText(advice);
}

// The text is taken by value because the routine outlives the caller's string. The voice clip is
// held by plain pointer and must still exist when the waits are over.
engine::Routine ConsultantUI::ShowAdviceWithDelay(double DelayTime, NotificationType type,
                                                  std::string advice, float smallNotifPosLerp,
                                                  const engine::AudioClip* AdviceVoice) {
  co_await engine::WaitForSeconds{DelayTime};
  // Tested after the delay, so a close that began during the delay is waited for as well.
  engine::WaitUntil closed{[this] { return !IsClosing; }};
  co_await closed;
  PlayBankFXOnce(&AudioBankSO::SFX_OpenConsultant);
  CurrentNotifType = type;
  // Read here and not passed in as an argument, since ShowAdvice_Nobleman sets it after the
  // routine has been started. The exchange uses it up, so it serves one notice.
  const bool noblemanFace = std::exchange(bNoblemanFaceNext, false);
  switch (type) {
    case NotificationType::BigNotification:
      if (BigNotifGroup) BigNotifGroup->SetActive(true);
      PlayAnim(BigNotifAnimComp.Get(), BigNotifOpen_AnimName, BigNotif_AnimSpeed);
      if (BigNotifText) BigNotifText->SetText(advice);
      break;
    case NotificationType::MediumNotification:
      if (MediumNotif_Avatar)
        MediumNotif_Avatar->SetSprite(noblemanFace ? MediumNotif_NoblemanAvatar
                                                   : MediumNotif_ConsultantAvatar);
      if (MediumNotifGroup) MediumNotifGroup->SetActive(true);
      PlayAnim(MediumNotifAnimComp.Get(), MediumNotifOpen_AnimName, MediumNotif_AnimSpeed);
      if (MediumNotifText) MediumNotifText->SetText(advice);
      break;
    case NotificationType::SmallNotification:
      SmallNotif_PosLerp = smallNotifPosLerp;
      if (SmallNotifGroup) {
        SmallNotifGroup->SetActive(true);
        if (auto* rect = SmallNotifGroup->GetComponent<engine::RectTransform>())
          rect->SetAnchoredPosition(
              {rect->AnchoredPosition.X, SmallNotifPositionFor(smallNotifPosLerp)});
      }
      PlayAnim(SmallNotifAnimComp.Get(), SmallNotifOpen_AnimName, SmallNotif_AnimSpeed);
      if (SmallNotifText) SmallNotifText->SetText(advice);
      break;
    // No box opens for None, but the sound, the voice and the open event still take place.
    case NotificationType::None:
      break;
  }
  IAudioController* audio = SceneAudio();
  // The flag marks a vocal as belonging to the notice, so that closing the notice stops it. A
  // notice without a voice clears the flag and leaves a vocal that is already running alone.
  if (AdviceVoice != nullptr && audio != nullptr) {
    bVocalVoiceIsPlaying = true;
    if (audio->VocalIsPlaying()) audio->StopVocal(false);
    audio->PlayVocal(AdviceVoice, false, true);
  } else {
    bVocalVoiceIsPlaying = false;
  }
  // Cleared before the event is raised: a listener that asks for another notice at once would
  // otherwise stop this routine from within itself.
  Opening = {};
  RaiseIfSet(OnOpenEvent);
}

void ConsultantUI::PlayAnim(engine::Animator* AnimComp, const std::string& AnimName,
                            float animSpeed) {
  if (AnimComp == nullptr || AnimName.empty()) return;
  AnimComp->Speed = animSpeed;
  AnimComp->Play(AnimName);
}

engine::GameObject* ConsultantUI::GroupOf(const engine::Animator* AnimComp) const {
  // The box to hide may be a different object from the one that carries the animator, so the three
  // known animators are matched to their groups first. Another animator stands for its own object.
  if (AnimComp == nullptr) return nullptr;
  if (AnimComp == SmallNotifAnimComp.Get()) return SmallNotifGroup.Get();
  if (AnimComp == MediumNotifAnimComp.Get()) return MediumNotifGroup.Get();
  if (AnimComp == BigNotifAnimComp.Get()) return BigNotifGroup.Get();
  return &AnimComp->GetGameObject();
}

void ConsultantUI::HideBox(engine::GameObject* group) {
  if (group == nullptr) return;
  if (group == MediumNotifGroup.Get() && MediumNotif_Avatar &&
      MediumNotif_Avatar->Sprite != MediumNotif_ConsultantAvatar)
    MediumNotif_Avatar->SetSprite(MediumNotif_ConsultantAvatar);
  group->SetActive(false);
}

void ConsultantUI::CloseEveryOpenedNotif() {
  CloseOpenBoxes(true);
}

void ConsultantUI::CloseOpenBoxes(bool bByNewNotice) {
  // The small box comes first and gets its clip even when a close is already running: CloseAnim
  // then stops that routine and starts over. As CloseAnim sets IsClosing at once, a medium or big
  // box shown beside it takes the immediate path below.
  if (Shown(SmallNotifGroup)) {
    CloseAnim(SmallNotifAnimComp.Get(), SmallNotifClose_AnimName, SmallNotif_AnimSpeed);
    ClosedByNewNewNotification = bByNewNotice;
  }
  if (Shown(MediumNotifGroup)) {
    // This is also the case when the medium box itself is closing. It vanishes now, while its
    // routine runs on, clears IsClosing at the end and keeps the reason it was started with: a
    // close by the player still raises the exit event.
    if (IsClosing) {
      HideBox(MediumNotifGroup.Get());
    } else {
      CloseAnim(MediumNotifAnimComp.Get(), MediumNotifClose_AnimName, MediumNotif_AnimSpeed);
      ClosedByNewNewNotification = bByNewNotice;
    }
  }
  if (Shown(BigNotifGroup)) {
    if (IsClosing) {
      HideBox(BigNotifGroup.Get());
    } else {
      CloseAnim(BigNotifAnimComp.Get(), BigNotifClose_AnimName, BigNotif_AnimSpeed);
      ClosedByNewNewNotification = bByNewNotice;
    }
  }
}

void ConsultantUI::CloseAnim(engine::Animator* AnimComp, const std::string& AnimName,
                             float animSpeed) {
  IsClosing = true;
  if (IsClosingCoroutine.IsSet()) StopRoutine(IsClosingCoroutine);
  IsClosingCoroutine =
      StartRoutine(CloseRoutine(engine::Ref<engine::Animator>(AnimComp), AnimName, animSpeed));
}

engine::Routine ConsultantUI::CloseRoutine(engine::Ref<engine::Animator> AnimComp,
                                           std::string AnimName, float animSpeed) {
  // Without a clip the box hides at once; left closing, it would hold every later notice.
  if (engine::Animator* anim = AnimComp.Get(); anim != nullptr && !AnimName.empty()) {
    // Lets the opening clip finish before the closing one starts. The lambda holds the Ref and not
    // a raw pointer, so a destroyed animator reads as null and ends the wait, as does one whose
    // object has become inactive.
    engine::WaitUntil opened{[AnimComp] {
      engine::Animator* live = AnimComp.Get();
      return live == nullptr || !live->IsPlaying() || !live->GetGameObject().ActiveInHierarchy();
    }};
    co_await opened;
    if (engine::Animator* live = AnimComp.Get()) {
      PlayAnim(live, AnimName, animSpeed);
      // A clip of 0.5 seconds at speed 2 is waited for 0.25 seconds. A speed of zero or below
      // counts as 1 here, which keeps the division valid.
      const float speed = animSpeed > 0.0f ? animSpeed : 1.0f;
      co_await engine::WaitForSeconds{live->ClipLength(AnimName) / speed};
    }
  }
  IsClosingCoroutine = {};
  // The box is hidden before IsClosing is cleared, because the waiting notice may open from then
  // on. The replacement flag is reset last, as OnCloseAnimEnd still has to read it.
  HideBox(GroupOf(AnimComp.Get()));
  IsClosing = false;
  OnCloseAnimEnd();
  ClosedByNewNewNotification = false;
}

void ConsultantUI::OnCloseAnimEnd() {
  if (!ClosedByNewNewNotification) RaiseIfSet(OnExitEvent);
}

void ConsultantUI::OnCloseAnimStart() {
  // Called for closes by a button or a caller, not for a replacement: there the next notice plays
  // its own sound and stops the vocal if it brings a voice.
  PlayBankFXOnce(&AudioBankSO::SFX_CloseConsultant);
  if (bVocalVoiceIsPlaying) {
    if (IAudioController* audio = SceneAudio(); audio != nullptr && audio->VocalIsPlaying())
      audio->StopVocal(true);
    bVocalVoiceIsPlaying = false;
  }
}

void ConsultantUI::ButtonClose() {
  // A caller's close is no replacement: the exit is raised, so whoever waits for the notice
  // (the calendar's rest warning, the tutorial) goes on.
  CloseOpenBoxes(false);
  OnCloseAnimStart();
}

void ConsultantUI::Button_Close_SmallNotification() {
  // A second tap during the close is ignored, so the clip is not restarted and the sound plays
  // once. The replacement flag is still false here, so the exit event follows.
  if (IsClosing || !Shown(SmallNotifGroup)) return;
  CloseAnim(SmallNotifAnimComp.Get(), SmallNotifClose_AnimName, SmallNotif_AnimSpeed);
  OnCloseAnimStart();
}

void ConsultantUI::Button_Close_MediumNotification() {
  if (IsClosing || !Shown(MediumNotifGroup)) return;
  CloseAnim(MediumNotifAnimComp.Get(), MediumNotifClose_AnimName, MediumNotif_AnimSpeed);
  OnCloseAnimStart();
}

void ConsultantUI::Button_Close_BigNotification() {
  if (IsClosing || !Shown(BigNotifGroup)) return;
  CloseAnim(BigNotifAnimComp.Get(), BigNotifClose_AnimName, BigNotif_AnimSpeed);
  OnCloseAnimStart();
}

void ConsultantUI::ToggleQuitButtonActivation(bool bActive) {
  // Awake switches the button off. After that it keeps the state set here from one big notice to
  // the next, as opening and closing do not touch it.
  if (BigNotif_QuitButton) BigNotif_QuitButton->SetActive(bActive);
}

void ConsultantUI::Button_QuitGame() {
  GetEngine().Service<engine::QuitRequest>().Request();
  GetEngine().Quit();
}
