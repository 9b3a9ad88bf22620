/*
 * Drives a question scene as a small state machine. A tap sets bChangingStep, asks the scene's
 * Leave hook for a wait in seconds and starts MoveTo, which sleeps that long and calls Arrive.
 * Arrive sets the step, lifts the block on taps and calls the matching Show hook. Step,
 * bChangingStep and QuestionIndex together decide whether a tap counts.
 */
#include "events/QuestionCycleUI.h"

const SpecialInterviewData* QuestionCycleUI::CurrentQuestion() const {
  if (QuestionList == nullptr || QuestionIndex < 0 || QuestionIndex >= NumberOfQuestions())
    return nullptr;
  return &(*QuestionList)[size_t(QuestionIndex)];
}

void QuestionCycleUI::BeginCycle(const std::vector<SpecialInterviewData>* questions,
                                 double firstDelay) {
  // A move still waiting from an earlier run would otherwise arrive in the middle of the new one.
  EndCycle();
  QuestionList = questions;
  QuestionIndex = 0;
  ShortSelectedAnswerIndex = -1;
  AnswerValues = 0.0f;
  bCounted = false;
  bChangingStep = true;
  Moving = StartRoutine(MoveTo(QuestionStep::Question, firstDelay));
}

void QuestionCycleUI::EndCycle() {
  StopRoutine(Moving);
  Moving = {};
  Step = QuestionStep::None;
  bChangingStep = false;
}

bool QuestionCycleUI::TapQuestion() {
  if (Step != QuestionStep::Question || bChangingStep || CurrentQuestion() == nullptr) return false;
  bChangingStep = true;
  Moving = StartRoutine(MoveTo(QuestionStep::ShortAnswers, LeaveQuestion()));
  return true;
}

bool QuestionCycleUI::ChooseAnswer(int32_t index) {
  const SpecialInterviewData* question = CurrentQuestion();
  // Only the four buttons exist: answers after the fourth are never shown.
  if (Step != QuestionStep::ShortAnswers || bChangingStep || question == nullptr || index < 0 ||
      index > 3 || index >= int32_t(question->Answers.size()))
    return false;
  bChangingStep = true;
  ShortSelectedAnswerIndex = index;
  if (CountsAnswerOnChoice()) CountChosenAnswer();
  Moving = StartRoutine(
      MoveTo(QuestionStep::LongAnswer, LeaveShortAnswers(question->Answers[size_t(index)])));
  return true;
}

bool QuestionCycleUI::TapLongAnswer() {
  if (Step != QuestionStep::LongAnswer || bChangingStep) return false;
  bChangingStep = true;
  // The index moves on at the tap, so LeaveLongAnswer already runs with the next index. With 3
  // questions, the tap on the last long answer takes it from 2 to 3 and the cycle heads for
  // Result.
  ++QuestionIndex;
  const bool toResult = QuestionIndex >= NumberOfQuestions();
  Moving = StartRoutine(
      MoveTo(toResult ? QuestionStep::Result : QuestionStep::Question, LeaveLongAnswer(toResult)));
  return true;
}

void QuestionCycleUI::CountChosenAnswer() {
  const SpecialInterviewData* question = CurrentQuestion();
  // bCounted lets both ChooseAnswer and Arrive call this while the value is added once per
  // question.
  if (bCounted || question == nullptr || ShortSelectedAnswerIndex < 0 ||
      ShortSelectedAnswerIndex >= int32_t(question->Answers.size()))
    return;
  AnswerValues += question->Answers[size_t(ShortSelectedAnswerIndex)].Value;
  bCounted = true;
}

engine::Routine QuestionCycleUI::MoveTo(QuestionStep next, double wait) {
  if (wait > 0.0) co_await engine::WaitForSeconds{wait};
  // Cleared before Arrive, so a hook that ends or restarts the cycle does not stop the routine it
  // is running in.
  Moving = {};
  Arrive(next);
}

void QuestionCycleUI::Arrive(QuestionStep next) {
  Step = next;
  bChangingStep = false;
  const SpecialInterviewData* question = CurrentQuestion();
  switch (next) {
    case QuestionStep::Question:
      ShortSelectedAnswerIndex = -1;
      bCounted = false;
      if (question) ShowQuestion(*question);
      break;
    case QuestionStep::ShortAnswers:
      if (question) ShowShortAnswers(*question);
      break;
    case QuestionStep::LongAnswer:
      if (question && ShortSelectedAnswerIndex >= 0) {
        CountChosenAnswer();
        ShowLongAnswer(*question, question->Answers[size_t(ShortSelectedAnswerIndex)]);
      }
      break;
    case QuestionStep::Result:
      // CurrentQuestion is null by now, as the index has passed the last question.
      ShowResultPage();
      break;
    case QuestionStep::None:
      break;
  }
}
