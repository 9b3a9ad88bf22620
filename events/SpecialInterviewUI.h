#pragma once

#include "core/StreamScreens.h"
#include "events/QuestionScreenUI.h"
#include "events/SpecialInterviewSO.h"

// The special press interview in the TV studio: a reporter's questions, the player's short and
// long answers, then the friendship changes the answers earned, one result item per country.
// Music plays while the studio is up.
class SpecialInterviewUI : public QuestionScreenUI, public ISpecialInterviewScreen {
  TOLVARIS_COMPONENT(SpecialInterviewUI)
 public:
  static constexpr float kMusicVolume = 0.15f;

  const SpecialInterviewSO* Data = nullptr;

  template <class B>
  static void Reflect(B& b) {
    QuestionScreenUI::Reflect(b);
    b.Field("RequestForExitSpecialInterviewIOEvent", &SpecialInterviewUI::ExitIOEvent);
  }

  void ShowSpecialInterview(const SpecialInterviewSO* data) override;
  void CloseSpecialInterview() override;

 protected:
  void OnSceneShown() override;
  double LeaveQuestion() override;
  double LeaveShortAnswers(const AnswerData& chosen) override;
  double LeaveLongAnswer(bool toResult) override;
  void ShowQuestion(const SpecialInterviewData& question) override;
  void ShowShortAnswers(const SpecialInterviewData& question) override;
  void ShowLongAnswer(const SpecialInterviewData& question, const AnswerData& chosen) override;
  void ShowResultPage() override;
};
