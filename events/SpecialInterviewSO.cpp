/*
 * Checks the data of question scenes and reports each problem to the load context under the path
 * of the field at fault. The checks change nothing themselves, and the question check goes on
 * after an error, so one pass can report several.
 */
#include "events/SpecialInterviewSO.h"

void ValidateQuestionList(engine::LoadContext& context, const char* field,
                          const std::vector<SpecialInterviewData>& questions) {
  engine::LoadContext::PathScope list(context, field);
  if (questions.empty()) context.Error("a question scene needs at least one question");
  for (size_t i = 0; i < questions.size(); ++i) {
    // The index joins the path for the whole turn of the loop, so each check below only adds its
    // own field name.
    engine::LoadContext::PathScope item(context, i);
    if (questions[i].Question.empty()) {
      engine::LoadContext::PathScope text(context, "Question");
      context.Error("a question needs its text");
    }
    if (questions[i].Answers.empty()) {
      engine::LoadContext::PathScope answers(context, "Answers");
      context.Error("a question needs at least one answer, or it can never be left");
    }
    for (size_t a = 0; a < questions[i].Answers.size(); ++a) {
      const AnswerData& answer = questions[i].Answers[a];
      if (!answer.ShortAnswer.empty() && !answer.LongAnswer.empty()) continue;
      // The path is extended only for an answer that fails: with "Data" as the field, answer 1 of
      // question 0 is reported under Data, 0, Answers, 1.
      engine::LoadContext::PathScope answers(context, "Answers");
      engine::LoadContext::PathScope one(context, a);
      context.Error("an answer needs both its short and its long text");
    }
  }
}

void ValidateAnswerValueMax(engine::LoadContext& context, float AnswerValueMax) {
  // Written as a test for the good case, so NaN is reported along with 0 and negative values.
  if (AnswerValueMax > 0.0f) return;
  engine::LoadContext::PathScope field(context, "AnswerValueMax");
  context.Error("the divisor of the answer sum must be above 0");
}
