/*
 * Checks a congress asset: an empty question list is an error, and so is each question without
 * answers, reported under its index and the Answers field.
 */
#include "events/CongressSO.h"

void CongressSO::Validate(engine::LoadContext& context) const {
  engine::LoadContext::PathScope field(context, "CongressQuestions");
  if (CongressQuestions.empty()) context.Error("a congress needs at least one question");
  for (size_t i = 0; i < CongressQuestions.size(); ++i) {
    if (!CongressQuestions[i].Answers.empty()) continue;
    engine::LoadContext::PathScope item(context, i);
    engine::LoadContext::PathScope answers(context, "Answers");
    context.Error("a question needs at least one answer");
  }
}
