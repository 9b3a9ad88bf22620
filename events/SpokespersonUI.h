#pragma once

#include "core/StreamScreens.h"
#include "events/QuestionScreenUI.h"
#include "events/SpokespersonSO.h"

// The government spokesperson's press conference: journalists' questions at the podium, each
// read in one of two voices, then one result item with the popularity the answers earned.
// The cycle of the shared screen takes one tap per step, so an answer tapped twice counts once
// and a long answer tapped twice skips no question. No music of its own.
class SpokespersonUI : public QuestionScreenUI, public ISpokespersonScreen {
  TOLVARIS_COMPONENT(SpokespersonUI)
 public:
  const SpokespersonSO* Data = nullptr;

  template <class B>
  static void Reflect(B& b) {
    QuestionScreenUI::Reflect(b);
    b.Field("RequestForExitSpokespersonIOEvent", &SpokespersonUI::ExitIOEvent);
  }

  void ShowSpokesperson(const SpokespersonSO* data) override;
  void CloseSpokesperson() override;

 protected:
  double LeaveQuestion() override;
  double LeaveShortAnswers(const AnswerData& chosen) override;
  double LeaveLongAnswer(bool toResult) override;
  void ShowQuestion(const SpecialInterviewData& question) override;
  void ShowShortAnswers(const SpecialInterviewData& question) override;
  void ShowLongAnswer(const SpecialInterviewData& question, const AnswerData& chosen) override;
  void ShowResultPage() override;
  // The long answer comes at once, so the value counts with the choice.
  bool CountsAnswerOnChoice() const override { return true; }
  // As long as the long answer's opening animation.
  double LongAnswerLock() const override { return 0.5; }
};
