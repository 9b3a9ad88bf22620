#pragma once

#include <string>

#include "core/Channels.h"
#include "core/StreamScreens.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Subscription.h"
#include "engine/ui/UIGraphics.h"
#include "events/IranStatsData.h"
#include "events/IranStatsSO.h"
#include "ui/typewriterUI_v2.h"

// The national statistics board: seven indicators brought in by an opening animation, then an
// explanation typed out, then a confirm button. A first tap jumps to the explanation, a second
// completes it and shows the confirm button at once.
class IranStatsUI : public engine::Component, public IIranStatsScreen {
  TOLVARIS_COMPONENT(IranStatsUI)
 public:
  static constexpr const char* kOpenAnimation = "A_IranStats_Open";
  // The opening's length: a first tap jumps the animation to here, its end.
  static constexpr float kOpenAnimationSeconds = 10.0f;

  engine::Ref<engine::UIText> Txt_Inflation;
  engine::Ref<engine::UIText> Txt_Safety;
  engine::Ref<engine::UIText> Txt_OilExport;
  engine::Ref<engine::UIText> Txt_NonOilExport;
  engine::Ref<engine::UIText> Txt_Money;
  engine::Ref<engine::UIText> Txt_Passport;
  engine::Ref<engine::UIText> Txt_FoodSafety;
  engine::Ref<engine::UIText> Txt_Explanation;
  engine::Ref<typewriterUI_v2> ExplanationTypeWriter;
  // The box the explanation is typed in, shown and hidden with it; optional.
  engine::Ref<engine::GameObject> ExplanationPanel;
  float Explanation_Text_ActivationDelay = 10.0f;
  engine::Ref<engine::GameObject> ConfirmButton;
  float ConfirmButton_ActivationDelay = 3.0f;
  engine::Ref<engine::Animator> BoardAnimator;
  VoidChannelSO* RequestForExitIranStatsIOEvent = nullptr;
  IranStatsData DefaultData;
  IranStatsData CalculatedData;
  float CalcValue = 0.5f;
  bool FirstAnimationIsSkipped = false;
  bool TextAnimationIsSkipped = false;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("Txt_Inflation", &IranStatsUI::Txt_Inflation);
    b.Field("Txt_Safety", &IranStatsUI::Txt_Safety);
    b.Field("Txt_OilExport", &IranStatsUI::Txt_OilExport);
    b.Field("Txt_NonOilExport", &IranStatsUI::Txt_NonOilExport);
    b.Field("Txt_Money", &IranStatsUI::Txt_Money);
    b.Field("Txt_Passport", &IranStatsUI::Txt_Passport);
    b.Field("Txt_FoodSafety", &IranStatsUI::Txt_FoodSafety);
    b.Field("Txt_Explanation", &IranStatsUI::Txt_Explanation);
    b.Field("ExplanationTypeWriter", &IranStatsUI::ExplanationTypeWriter);
    b.Field("ExplanationPanel", &IranStatsUI::ExplanationPanel);
    b.Field("Explanation_Text_ActivationDelay", &IranStatsUI::Explanation_Text_ActivationDelay);
    b.Field("ConfirmButton", &IranStatsUI::ConfirmButton);
    b.Field("ConfirmButton_ActivationDelay", &IranStatsUI::ConfirmButton_ActivationDelay);
    b.Field("BoardAnimator", &IranStatsUI::BoardAnimator);
    b.Field("RequestForExitIranStatsIOEvent", &IranStatsUI::RequestForExitIranStatsIOEvent);
    b.Field("DefaultData", &IranStatsUI::DefaultData);
    b.Field("CalculatedData", &IranStatsUI::CalculatedData);
    b.Field("CalcValue", &IranStatsUI::CalcValue);
    b.Operation("SkipFirstAnimation", &IranStatsUI::SkipFirstAnimation);
    b.Operation("Button_Confirm", &IranStatsUI::Button_Confirm);
    b.Operation("Event_PlaySfx_Intro", &IranStatsUI::Event_PlaySfx_Intro);
    b.Operation("Event_PlaySfx_ShowItem", &IranStatsUI::Event_PlaySfx_ShowItem);
    b.Operation("Event_PlaySfx_Whoosh", &IranStatsUI::Event_PlaySfx_Whoosh);
  }

  void ShowIranStats(const IranStatsSO* stats) override;
  void CloseIranStats() override;
  // Recomputes CalculatedData from CalcValue (the final result calls it too).
  void UpdateCalculatedData();
  // Writes a record into the seven value texts, in Persian digits.
  void UpdateLabels(const IranStatsData& data);

  // The board's tap: the first jumps to the explanation, the second completes it.
  void SkipFirstAnimation();
  // The confirm button: asks the turn stream to leave, once for each board shown.
  void Button_Confirm();
  void OnTypeWritterEnd();
  // Sound marks of the opening animation; silent once the opening has been skipped or is over.
  void Event_PlaySfx_Intro();
  void Event_PlaySfx_ShowItem();
  void Event_PlaySfx_Whoosh();

  // The value texts as the board shows them: the inflation rate in general format (at most
  // seven significant digits) after a percent sign, the ranks as whole numbers.
  static std::string InflationLabel(float inflation);
  static std::string RankLabel(int32_t rank);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Starts the opening, its animation and the routine that brings in the explanation.
  void BeginOpening();
  engine::Routine ActivationRoutine();
  engine::Routine ConfirmAfterDelay();
  void ShowExplanation();
  void ShowConfirm();
  void StopActivation();
  void PlayBackMusic();
  // What the screen's explanation said as authored, for boards that bring no text of their own.
  std::string AuthoredExplanation;
  engine::RoutineHandle Activation;
  bool bExitRequested = false;
  // The frame in which a board was shown over the one showing; -1: none.
  int64_t ShownOverFrame = -1;
  // The typing sound is on the effect player until another clip replaces it there.
  bool bTypingSoundPlaying = false;
  engine::Subscriptions Listening;
};
