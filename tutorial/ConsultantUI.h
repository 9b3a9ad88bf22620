#pragma once

#include <string>

#include "core/Channels.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/UIGraphics.h"
#include "tutorial/ConsultantAdvice.h"

namespace engine {
class AudioClip;
}

// The consultant who speaks to the player: one notice at a time in one of three boxes (small,
// medium, big), each opened and closed by its own clip, with a text and an optional voice line.
// A new notice closes the one showing first and opens when that close has run; a notice closed
// without being replaced raises OnExitEvent, which the calendar and the tutorial wait for.
//
// Only the boxes take taps: the consultant's root and figure let every tap outside a box reach
// the screen below, so a notice never blocks the page it comments on.
class ConsultantUI : public engine::Component, public IConsultantAdvisor {
  TOLVARIS_COMPONENT(ConsultantUI)
 public:
  NotificationType CurrentNotifType = NotificationType::None;
  engine::Ref<engine::UIText> AdviceText;

  engine::Ref<engine::GameObject> SmallNotifGroup;
  engine::Ref<engine::UIText> SmallNotifText;
  engine::Ref<engine::Animator> SmallNotifAnimComp;
  std::string SmallNotifOpen_AnimName;
  std::string SmallNotifClose_AnimName;
  float SmallNotif_AnimSpeed = 1.0f;
  // The small box's track: its vertical anchored position, in canvas units, between these.
  float SmallNotif_MinPos = -4.0f;
  float SmallNotif_MaxPos = 2.0f;
  float SmallNotif_PosLerp = 0.0f;

  engine::Ref<engine::GameObject> MediumNotifGroup;
  std::string MediumNotif_ConsultantAvatar;
  std::string MediumNotif_NoblemanAvatar;
  engine::Ref<engine::UIImage> MediumNotif_Avatar;
  engine::Ref<engine::UIText> MediumNotifText;
  engine::Ref<engine::Animator> MediumNotifAnimComp;
  std::string MediumNotifOpen_AnimName;
  std::string MediumNotifClose_AnimName;
  float MediumNotif_AnimSpeed = 1.0f;

  engine::Ref<engine::GameObject> BigNotifGroup;
  engine::Ref<engine::UIText> BigNotifText;
  engine::Ref<engine::Animator> BigNotifAnimComp;
  std::string BigNotifOpen_AnimName;
  std::string BigNotifClose_AnimName;
  float BigNotif_AnimSpeed = 1.0f;
  engine::Ref<engine::GameObject> BigNotif_QuitButton;

  VoidChannelSO* OnExitEvent = nullptr;
  VoidChannelSO* OnOpenEvent = nullptr;

  bool IsClosing = false;
  bool ClosedByNewNewNotification = false;
  bool bVocalVoiceIsPlaying = false;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("AdviceText", &ConsultantUI::AdviceText);
    b.Field("SmallNotifGroup", &ConsultantUI::SmallNotifGroup);
    b.Field("SmallNotifText", &ConsultantUI::SmallNotifText);
    b.Field("SmallNotifAnimComp", &ConsultantUI::SmallNotifAnimComp);
    b.Field("SmallNotifOpen_AnimName", &ConsultantUI::SmallNotifOpen_AnimName);
    b.Field("SmallNotifClose_AnimName", &ConsultantUI::SmallNotifClose_AnimName);
    b.Field("SmallNotif_AnimSpeed", &ConsultantUI::SmallNotif_AnimSpeed);
    b.Field("SmallNotif_MinPos", &ConsultantUI::SmallNotif_MinPos);
    b.Field("SmallNotif_MaxPos", &ConsultantUI::SmallNotif_MaxPos);
    b.Field("MediumNotifGroup", &ConsultantUI::MediumNotifGroup);
    b.Field("MediumNotif_ConsultantAvatar", &ConsultantUI::MediumNotif_ConsultantAvatar);
    b.Field("MediumNotif_NoblemanAvatar", &ConsultantUI::MediumNotif_NoblemanAvatar);
    b.Field("MediumNotif_Avatar", &ConsultantUI::MediumNotif_Avatar);
    b.Field("MediumNotifText", &ConsultantUI::MediumNotifText);
    b.Field("MediumNotifAnimComp", &ConsultantUI::MediumNotifAnimComp);
    b.Field("MediumNotifOpen_AnimName", &ConsultantUI::MediumNotifOpen_AnimName);
    b.Field("MediumNotifClose_AnimName", &ConsultantUI::MediumNotifClose_AnimName);
    b.Field("MediumNotif_AnimSpeed", &ConsultantUI::MediumNotif_AnimSpeed);
    b.Field("BigNotifGroup", &ConsultantUI::BigNotifGroup);
    b.Field("BigNotifText", &ConsultantUI::BigNotifText);
    b.Field("BigNotifAnimComp", &ConsultantUI::BigNotifAnimComp);
    b.Field("BigNotifOpen_AnimName", &ConsultantUI::BigNotifOpen_AnimName);
    b.Field("BigNotifClose_AnimName", &ConsultantUI::BigNotifClose_AnimName);
    b.Field("BigNotif_AnimSpeed", &ConsultantUI::BigNotif_AnimSpeed);
    b.Field("BigNotif_QuitButton", &ConsultantUI::BigNotif_QuitButton);
    b.Field("OnExitEvent", &ConsultantUI::OnExitEvent);
    b.Field("OnOpenEvent", &ConsultantUI::OnOpenEvent);
    b.Operation("ButtonClose", &ConsultantUI::ButtonClose);
    b.Operation("Button_Close_SmallNotification", &ConsultantUI::Button_Close_SmallNotification);
    b.Operation("Button_Close_MediumNotification", &ConsultantUI::Button_Close_MediumNotification);
    b.Operation("Button_Close_BigNotification", &ConsultantUI::Button_Close_BigNotification);
    b.Operation("Button_QuitGame", &ConsultantUI::Button_QuitGame);
  }

  // Closes what is showing, then opens the new notice a moment later, once that close has run.
  void ShowAdvice(NotificationType type, const std::string& advice, float smallNotifPosLerp,
                  const engine::AudioClip* AdviceVoice) override;
  // A medium notice with the nobleman's face; the consultant's comes back when it closes.
  void ShowAdvice_Nobleman(const std::string& advice,
                           const engine::AudioClip* AdviceVoice) override;
  // A plain line: the opening sound and the text, no box.
  void ShowAdvice(const std::string& advice);
  void CloseAllNotifications() override { ButtonClose(); }
  void ToggleQuitButtonActivation(bool bActive) override;

  // Closes what is showing, as the player's close would (sound, voice stopped).
  void ButtonClose();
  void Button_Close_SmallNotification();
  void Button_Close_MediumNotification();
  void Button_Close_BigNotification();
  void Button_QuitGame();

  // At most one box closes with its clip; a box shown beside a closing one vanishes at once.
  // Every close started here is marked as made by a new notice.
  void CloseEveryOpenedNotif();
  // Runs a box's closing clip; the box hides at its end.
  void CloseAnim(engine::Animator* AnimComp, const std::string& AnimName, float animSpeed);

  // The small box's vertical position for a point of its track (clamped to 0..1).
  float SmallNotifPositionFor(float lerp) const;

  void Awake() override;
  void OnDisable() override;

 private:
  engine::Routine ShowAdviceWithDelay(double DelayTime, NotificationType type, std::string advice,
                                      float smallNotifPosLerp,
                                      const engine::AudioClip* AdviceVoice);
  engine::Routine CloseRoutine(engine::Ref<engine::Animator> AnimComp, std::string AnimName,
                               float animSpeed);
  void CloseOpenBoxes(bool bByNewNotice);
  void OnCloseAnimStart();
  void OnCloseAnimEnd();
  void PlayAnim(engine::Animator* AnimComp, const std::string& AnimName, float animSpeed);
  void HideBox(engine::GameObject* group);
  engine::GameObject* GroupOf(const engine::Animator* AnimComp) const;
  static bool Shown(const engine::Ref<engine::GameObject>& group);
  engine::RoutineHandle IsClosingCoroutine;
  engine::RoutineHandle Opening;
  // The notice waiting to open shows the nobleman's face.
  bool bNoblemanFaceNext = false;
};
