/*
 * Holds a briefing's questions and closing text, and registers both with the reflection builder.
 */
#pragma once

#include <string>
#include <vector>

#include "core/SerializedBaseData.h"
#include "events/SpecialInterviewSO.h"

// The information agent's briefing: story only, the answers change nothing.
class InformationAgentSO : public SerializedBaseData {
  TOLVARIS_ASSET(InformationAgentSO)
 public:
  std::vector<SpecialInterviewData> QuestionList;
  std::string ResultText;
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("QuestionList", &InformationAgentSO::QuestionList);
    b.Field("ResultText", &InformationAgentSO::ResultText);
  }
  // Only the questions are checked, with errors reported under their field name; an empty
  // ResultText passes without complaint.
  void Validate(engine::LoadContext& context) const override {
    ValidateQuestionList(context, "QuestionList", QuestionList);
  }
};
