#pragma once

#include <string>
#include <vector>

#include "core/Channels.h"
#include "core/StreamScreens.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/UIGraphics.h"
#include "events/NarrativeBoxSO.h"
#include "events/SituationBoxSO.h"
#include "ui/SubtitleText.h"
#include "ui/typewriterUI_v2.h"

// The television news programme: a host speaks the lines of a narrative, each typed out while
// the host's lips move, with a studio clock and a news ticker. The first tap completes the line
// being typed, the next moves on; after the last line the box asks to leave.
class NarrativeBoxUI : public engine::Component, public INarrativeBoxScreen, public ISubtitlePool {
  TOLVARIS_COMPONENT(NarrativeBoxUI)
 public:
  // A line is typed resting on the bottom of the lines area, its box as tall as its rows; when
  // the next line starts it moves up to sit that gap above it, or, when it would no longer fit
  // whole inside the area, fades out on the way and is hidden, so no line is ever cut.
  static constexpr float kLineGap = 36.0f;
  static constexpr float kMoveSpeed = 5.0f * 60.0f;
  static constexpr float kFadeSeconds = 0.25f;

  const NarrativeBoxSO* NarrativeData = nullptr;
  engine::Ref<engine::UIText> FirstText;
  engine::Ref<engine::UIText> SecondText;
  engine::Ref<typewriterUI_v2> FirstTextTypeWriter;
  engine::Ref<typewriterUI_v2> SecondTextTypeWriter;
  engine::Ref<engine::UIText> TimeLabel;
  int32_t NarrativeIndex = 0;
  bool bButtonIsDisabled = false;
  VoidChannelSO* RequestForExitNarrativeBoxIOEvent = nullptr;
  engine::RoutineHandle MoveTopAnim;
  engine::Ref<engine::GameObject> HostMan;
  engine::Ref<engine::Animator> ProgramHostAnim;
  engine::Ref<engine::GameObject> HostWoman;
  engine::Ref<engine::Animator> HostWomanAnimationComponent;
  engine::Ref<engine::GameObject> SubtitleParent;
  const engine::ObjectTemplate* SubtitleTemplate = nullptr;
  std::vector<engine::Ref<engine::GameObject>> Subtitles;
  std::vector<engine::Ref<engine::GameObject>> InActiveSubtitles;
  int32_t SubtitleIndex = 0;
  float SubtitleLastPosition = 0.0f;
  engine::Ref<engine::GameObject> LastSubtitle;
  float SubtitleOffset = 5.0f;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("FirstText", &NarrativeBoxUI::FirstText);
    b.Field("SecondText", &NarrativeBoxUI::SecondText);
    b.Field("FirstTextTypeWriter", &NarrativeBoxUI::FirstTextTypeWriter);
    b.Field("SecondTextTypeWriter", &NarrativeBoxUI::SecondTextTypeWriter);
    b.Field("TimeLabel", &NarrativeBoxUI::TimeLabel);
    b.Field("RequestForExitNarrativeBoxIOEvent",
            &NarrativeBoxUI::RequestForExitNarrativeBoxIOEvent);
    b.Field("HostMan", &NarrativeBoxUI::HostMan);
    b.Field("ProgramHostAnim", &NarrativeBoxUI::ProgramHostAnim);
    b.Field("HostWoman", &NarrativeBoxUI::HostWoman);
    b.Field("HostWomanAnimationComponent", &NarrativeBoxUI::HostWomanAnimationComponent);
    b.Field("SubtitleParent", &NarrativeBoxUI::SubtitleParent);
    b.Field("SubtitleTemplate", &NarrativeBoxUI::SubtitleTemplate);
    b.Field("SubtitleOffset", &NarrativeBoxUI::SubtitleOffset);
    b.Operation("Button_GoToNext", &NarrativeBoxUI::Button_GoToNext);
  }

  void ShowNarrativeBox(const NarrativeBoxSO* narrativeBoxSO) override;
  void Button_GoToNext();
  void OnFirstTextWritterEnd();
  void OnSecondTextWritterEnd();

  void OnEnable() override;
  void OnDisable() override;

  void SetTextToLabels();
  void UpdateCurrentTimeLabel();
  void ManageSubtitles();

  // The host chosen for the present narrative (the asset is left as authored).
  NarrativeboxHostGender Host() const { return ShownGender; }

  // ISubtitlePool.
  void AddToInActiveSubtitles(engine::GameObject& subtitle) override;
  void RemoveFromSubtitles(engine::GameObject& subtitle) override;

 private:
  engine::Routine TextGoUp(engine::Ref<engine::UIText> text, float targetY);
  // Sizes a line's box to the rows of the whole line (the label may hold only its typed part)
  // and rests it on the bottom of the lines area; returns its top.
  float RestAtBottom(engine::UIText& text, const std::string& line);
  engine::Routine SettleLine(engine::Ref<engine::UIText> text, std::string line);
  // How long the line moving up needs before a line whose top is `arrivingTop` can be typed
  // without landing on it.
  float SecondsUntilClear(float arrivingTop, const engine::UIText& leaving);
  // Puts the line moving up at its place at once (or takes it away when it was fading).
  void FinishMovingUp();
  float MoveTargetY = 0.0f;
  engine::Routine SpawnNextSubtitle();
  void Talk(bool talking);
  NarrativeboxHostGender ShownGender = NarrativeboxHostGender::Man;
  bool Subscribed = false;
  engine::Subscriptions Listening;
  // When the present programme was put on: its clock runs on from its authored time.
  engine::Clock::TimePoint ProgrammeShownAt{};
};

// A single typed message with an optional picture and voice, then a confirm button.
class SituationBoxUI : public engine::Component, public ISituationBoxScreen {
  TOLVARIS_COMPONENT(SituationBoxUI)
 public:
  const SituationBoxSO* Data = nullptr;
  engine::Ref<engine::UIText> MainText;
  engine::Ref<typewriterUI_v2> MainTextTypeWriter;
  engine::Ref<engine::UIImage> Icon;
  engine::Ref<engine::GameObject> ConfirmButton;
  engine::Ref<engine::Animator> ScreenAnimator;
  engine::WaitForSeconds WFS_Half{0.5};
  engine::WaitForSeconds WFS_One{1.0};

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("MainText", &SituationBoxUI::MainText);
    b.Field("MainTextTypeWriter", &SituationBoxUI::MainTextTypeWriter);
    b.Field("Icon", &SituationBoxUI::Icon);
    b.Field("ConfirmButton", &SituationBoxUI::ConfirmButton);
    b.Field("ScreenAnimator", &SituationBoxUI::ScreenAnimator);
    b.Operation("SkipText", &SituationBoxUI::SkipText);
  }

  void ShowSituationBox(const SituationBoxSO* situationboxSO) override;
  void CloseSituationBox() override;
  void SkipText();
  void OnTextAnimationFinished();
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine PlayVoiceLater();
  engine::Routine ShowConfirmLater();
  // The effect player's level is halved while the typing sound plays and restored after: the
  // level saved at the start comes back, so repeated skips cannot raise it.
  void RestoreEffectVolume();
  float SavedEffectVolume = -1.0f;
  bool Subscribed = false;
  engine::Subscriptions Listening;
};
