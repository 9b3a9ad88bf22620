/*
 * Holds the questions, result text and scoring data of one press conference, using the same
 * question type and load checks as the special interview. The screen divides the answer sum by
 * AnswerValueMax before asking the effector for a row.
 */
#pragma once

#include <string>
#include <vector>

#include "core/SerializedBaseData.h"
#include "events/Effectors.h"
#include "events/SpecialInterviewSO.h"

// The government spokesperson's press conference: the answer sum moves popularity.
class SpokespersonSO : public SerializedBaseData {
  TOLVARIS_ASSET(SpokespersonSO)
 public:
  std::vector<SpecialInterviewData> Data;
  // Writable because the screen applies it; only a popularity effector has an effect there.
  BaseEffectorSO* EffectsData = nullptr;
  std::string ResultText;
  float AnswerValueMax = 1.0f;
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("Data", &SpokespersonSO::Data);
    b.Field("EffectsData", &SpokespersonSO::EffectsData);
    b.Field("ResultText", &SpokespersonSO::ResultText);
    b.Field("AnswerValueMax", &SpokespersonSO::AnswerValueMax);
  }
  void Validate(engine::LoadContext& context) const override {
    ValidateQuestionList(context, "Data", Data);
    ValidateAnswerValueMax(context, AnswerValueMax);
  }
};
