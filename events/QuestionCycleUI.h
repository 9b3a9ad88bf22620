#pragma once

// The question cycle shared by the question scenes (special interview, spokesperson, nobleman,
// information agent): a question, then up to four short answers, then the long form of the
// chosen one, then the next question or the result page.
//
// Each step is left by one tap and the move to the next step takes a while (an animation, a
// wait). The cycle takes exactly one tap per step: a tap on the wrong step or while a step is
// changing is ignored, so a second tap during a reverse animation neither counts an answer
// twice nor skips a question. Scenes differ in their waits, sounds and what the steps show,
// which they give through the virtual hooks.

#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "events/SpecialInterviewSO.h"

enum class QuestionStep { None, Question, ShortAnswers, LongAnswer, Result };

class QuestionCycleUI : public engine::Component {
 public:
  // The steps as the cycle runs them; public for the scenes' tests.
  QuestionStep Step = QuestionStep::None;
  // A step is changing: every tap is ignored until the next step shows.
  bool bChangingStep = false;
  int32_t QuestionIndex = 0;
  // The chosen answer of the current question (0 to 3), −1 before a choice.
  int32_t ShortSelectedAnswerIndex = -1;
  // The sum of the chosen answers' values.
  float AnswerValues = 0.0f;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
  }

  // The taps, under the names the question scenes' buttons bind to. Each returns whether it
  // acted.
  bool TapQuestion();
  bool ChooseAnswer(int32_t index);
  bool TapLongAnswer();

  const std::vector<SpecialInterviewData>& Questions() const { return *QuestionList; }
  const SpecialInterviewData* CurrentQuestion() const;
  int32_t NumberOfQuestions() const { return QuestionList ? int32_t(QuestionList->size()) : 0; }

 protected:
  // Starts a new cycle over `questions` (kept by reference: authored content outlives the
  // scene): index and sum back to 0; the first question shows after `firstDelay` seconds.
  void BeginCycle(const std::vector<SpecialInterviewData>* questions, double firstDelay);
  // Stops whatever step change runs; the cycle takes no tap until it begins again.
  void EndCycle();

  // Leaving a step: the scene plays its sounds and animations and says how long to wait
  // before the next step shows.
  virtual double LeaveQuestion() = 0;
  virtual double LeaveShortAnswers(const AnswerData& chosen) = 0;
  virtual double LeaveLongAnswer(bool toResult) = 0;
  // Showing a step.
  virtual void ShowQuestion(const SpecialInterviewData& question) = 0;
  virtual void ShowShortAnswers(const SpecialInterviewData& question) = 0;
  virtual void ShowLongAnswer(const SpecialInterviewData& question, const AnswerData& chosen) = 0;
  virtual void ShowResultPage() = 0;
  // Whether the chosen value counts at the tap (true) or when the long answer shows.
  virtual bool CountsAnswerOnChoice() const { return false; }

 private:
  engine::Routine MoveTo(QuestionStep next, double wait);
  void Arrive(QuestionStep next);
  void CountChosenAnswer();

  const std::vector<SpecialInterviewData>* QuestionList = nullptr;
  // The current question's answer already counted.
  bool bCounted = false;
  engine::RoutineHandle Moving;
};
