#pragma once

#include <array>
#include <string>

#include "core/Channels.h"
#include "core/StreamScreens.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/ui/Controls.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/UIParticleBurst.h"
#include "events/CongressSO.h"

// The congress: a series of questions with up to four answers each, then the vote. Votes in
// favour follow the average value of the chosen answers; the three counts run up on screen side
// by side and the congress passes with a majority of the deputies present. The screen reports
// only "passed" or "failed", through two channels; what follows is its caller's business.
class CongressUI : public engine::Component, public ICongressScreen {
  TOLVARIS_COMPONENT(CongressUI)
 public:
  float NextQuestionLoadDelay = 1.25f;
  float DisplayFeedbackDelay = 1.0f;
  int32_t AllVotes = 290;
  std::string QuestionOpenAnimName = "A_Congress_Question_Open";
  std::string QuestionCloseAnimName = "A_Congress_Question_Close";
  std::string Result_Succeed;
  std::string Result_Failed;
  engine::Color Result_Succeed_Color{0, 255, 0, 255};
  engine::Color Result_Failed_Color{255, 0, 0, 255};
  VoidChannelSO* CongressExitIOEvent = nullptr;
  VoidChannelSO* CongressFailedIOEvent = nullptr;

  engine::Ref<engine::GameObject> QuestionGroup;
  engine::Ref<engine::UIText> QuestionText;
  // The session's name; a congress that names its own session replaces the default.
  engine::Ref<engine::UIText> TitleText;
  std::string DefaultTitle;
  // Set once the vote's result was confirmed; cleared when a congress opens.
  bool bExitRaised = false;
  engine::Ref<engine::GameObject> Answer_Button_01;
  engine::Ref<engine::GameObject> Answer_Button_02;
  engine::Ref<engine::GameObject> Answer_Button_03;
  engine::Ref<engine::GameObject> Answer_Button_04;
  engine::Ref<engine::GameObject> ResultGroup;
  engine::Ref<engine::UIText> ResultLabel;
  engine::Ref<engine::UIText> AllVoteLabel;
  engine::Ref<engine::UIText> AbsentCountLabel;
  engine::Ref<engine::UIText> InFavourVotesLabel;
  engine::Ref<engine::UIText> AgainstVotesLabel;
  engine::Ref<engine::UIText> AbstentionVotesLabel;
  engine::Ref<engine::GameObject> ConfirmButton;
  engine::Ref<engine::UIParticleBurst> Positive;
  engine::Ref<engine::UIParticleBurst> Negative;
  engine::Ref<engine::UIParticleBurst> Angry;
  const engine::ObjectTemplate* SFX_Ahsant_01 = nullptr;
  const engine::ObjectTemplate* SFX_Ahsant_02 = nullptr;
  engine::Ref<engine::Animator> ScreenAnimator;

  const CongressSO* Data = nullptr;
  int32_t QuestionIndex = 0;
  int32_t AnswerIndex = -1;
  float AnswerTotalValue = 0.0f;
  float EachAnswerValue = 0.0f;
  int32_t Absents = 0;
  int32_t FinalVoters = 0;
  bool PlayerFailed = false;
  int32_t VoteCountAnimation = 0;

  // The outcome of the last vote, for the screen and for tests.
  struct VoteResult {
    int32_t InFavour = 0, Against = 0, Abstention = 0;
    int32_t R = 0;
    bool Passed = false;
  };
  VoteResult LastVote;

  template <class B>
  static void Reflect(B& b);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void OpenCongress(const CongressSO* data) override;
  void CloseCongress() override;
  void Button_Answer_01() { Answer(1); }
  void Button_Answer_02() { Answer(2); }
  void Button_Answer_03() { Answer(3); }
  void Button_Answer_04() { Answer(4); }
  void Button_Exit();
  void ManageAnswerFeedback();

  void LoadQuestionTextData();
  void OpenResultPage();
  void OnVoteAnimationDone();
  void ToggleButtonsActionComponent(bool enabled);

  // The votes of an average answer value, with the draws given: in favour from R (260..269),
  // abstentions as P percent (10..25) of the rest. Passing needs more than half the voters.
  static VoteResult CountVotes(float average, int32_t finalVoters, int32_t R, float P);
  // Seconds before vote i of n is shown, for a count whose last vote waits E^1.3.
  static double VoteStepSeconds(int32_t i, int32_t n, float E);

 private:
  void Answer(int k);
  std::array<engine::GameObject*, 4> AnswerButtons() const;
  engine::Routine OpenAfter(double seconds);
  engine::Routine AfterAnswer(bool last);
  engine::Routine CountRoutine(engine::Ref<engine::UIText> label, int32_t total, double startDelay,
                               float E, const engine::AudioClip* sound);
  engine::Routine ShowResultLater();
  void PlayAnswerSFX();
  // Time of the scaled clock at which a congress opened while the screen was still hidden
  // should show its first question; negative when none waits.
  double PendingOpenAt = -1.0;
};

template <class B>
void CongressUI::Reflect(B& b) {
  engine::Component::Reflect(b);
  b.Field("NextQuestionLoadDelay", &CongressUI::NextQuestionLoadDelay);
  b.Field("DisplayFeedbackDelay", &CongressUI::DisplayFeedbackDelay);
  b.Field("AllVotes", &CongressUI::AllVotes);
  b.Field("QuestionOpenAnimName", &CongressUI::QuestionOpenAnimName);
  b.Field("QuestionCloseAnimName", &CongressUI::QuestionCloseAnimName);
  b.Field("Result_Succeed", &CongressUI::Result_Succeed);
  b.Field("Result_Failed", &CongressUI::Result_Failed);
  b.Field("TitleText", &CongressUI::TitleText);
  b.Field("DefaultTitle", &CongressUI::DefaultTitle);
  b.Field("Result_Succeed_Color", &CongressUI::Result_Succeed_Color);
  b.Field("Result_Failed_Color", &CongressUI::Result_Failed_Color);
  b.Field("CongressExitIOEvent", &CongressUI::CongressExitIOEvent);
  b.Field("CongressFailedIOEvent", &CongressUI::CongressFailedIOEvent);
  b.Field("QuestionGroup", &CongressUI::QuestionGroup);
  b.Field("QuestionText", &CongressUI::QuestionText);
  b.Field("Answer_Button_01", &CongressUI::Answer_Button_01);
  b.Field("Answer_Button_02", &CongressUI::Answer_Button_02);
  b.Field("Answer_Button_03", &CongressUI::Answer_Button_03);
  b.Field("Answer_Button_04", &CongressUI::Answer_Button_04);
  b.Field("ResultGroup", &CongressUI::ResultGroup);
  b.Field("ResultLabel", &CongressUI::ResultLabel);
  b.Field("AllVoteLabel", &CongressUI::AllVoteLabel);
  b.Field("AbsentCountLabel", &CongressUI::AbsentCountLabel);
  b.Field("InFavourVotesLabel", &CongressUI::InFavourVotesLabel);
  b.Field("AgainstVotesLabel", &CongressUI::AgainstVotesLabel);
  b.Field("AbstentionVotesLabel", &CongressUI::AbstentionVotesLabel);
  b.Field("ConfirmButton", &CongressUI::ConfirmButton);
  b.Field("Positive", &CongressUI::Positive);
  b.Field("Negative", &CongressUI::Negative);
  b.Field("Angry", &CongressUI::Angry);
  b.Field("SFX_Ahsant_01", &CongressUI::SFX_Ahsant_01);
  b.Field("SFX_Ahsant_02", &CongressUI::SFX_Ahsant_02);
  b.Field("ScreenAnimator", &CongressUI::ScreenAnimator);
  b.Operation("Button_Answer_01", &CongressUI::Button_Answer_01);
  b.Operation("Button_Answer_02", &CongressUI::Button_Answer_02);
  b.Operation("Button_Answer_03", &CongressUI::Button_Answer_03);
  b.Operation("Button_Answer_04", &CongressUI::Button_Answer_04);
  b.Operation("Button_Exit", &CongressUI::Button_Exit);
}
