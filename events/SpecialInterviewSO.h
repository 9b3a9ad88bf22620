#pragma once

#include <string>
#include <vector>

#include "core/SerializedBaseData.h"
#include "engine/AudioClip.h"
#include "events/Effectors.h"
#include "online/FirebaseLogger.h"

// One answer: the short text on its button, the long text read after the choice, its value.
struct AnswerData {
  static constexpr const char* TypeName = "AnswerData";
  std::string ShortAnswer;
  std::string LongAnswer;
  float Value = 0.0f;
  template <class B>
  static void Reflect(B& b) {
    b.Field("ShortAnswer", &AnswerData::ShortAnswer);
    b.Field("LongAnswer", &AnswerData::LongAnswer);
    b.Field("Value", &AnswerData::Value);
  }
};

// One question of a question scene (interview, spokesperson, nobleman, information agent).
struct SpecialInterviewData {
  static constexpr const char* TypeName = "SpecialInterviewData";
  std::string Question;
  const engine::AudioClip* QuestionAudio = nullptr;
  // A second voice; the spokesperson picks one of the two at random.
  const engine::AudioClip* QuestionAudio_Woman = nullptr;
  std::vector<AnswerData> Answers;
  const FirebaseLogger* FirebaseLog = nullptr;
  template <class B>
  static void Reflect(B& b) {
    b.Field("Question", &SpecialInterviewData::Question);
    b.Field("QuestionAudio", &SpecialInterviewData::QuestionAudio);
    b.Field("QuestionAudio_Woman", &SpecialInterviewData::QuestionAudio_Woman);
    b.Field("Answers", &SpecialInterviewData::Answers);
    b.Field("FirebaseLog", &SpecialInterviewData::FirebaseLog);
  }
};

// A question list must not be empty and every question needs text and at least one answer:
// a question without answers can never be left. `field` names the list in the error.
void ValidateQuestionList(engine::LoadContext& context, const char* field,
                          const std::vector<SpecialInterviewData>& questions);
// The divisor of an answer sum must be above 0.
void ValidateAnswerValueMax(engine::LoadContext& context, float AnswerValueMax);

// A special press interview: the answer sum over its maximum picks a row of friendship changes.
class SpecialInterviewSO : public SerializedBaseData {
  TOLVARIS_ASSET(SpecialInterviewSO)
 public:
  std::vector<SpecialInterviewData> Data;
  // Shared effector assets keep a run-time value, so the reference is writable.
  BaseEffectorSO* EffectsData = nullptr;
  std::string ResultText;
  float AnswerValueMax = 1.0f;
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("Data", &SpecialInterviewSO::Data);
    b.Field("EffectsData", &SpecialInterviewSO::EffectsData);
    b.Field("ResultText", &SpecialInterviewSO::ResultText);
    b.Field("AnswerValueMax", &SpecialInterviewSO::AnswerValueMax);
  }
  void Validate(engine::LoadContext& context) const override {
    ValidateQuestionList(context, "Data", Data);
    ValidateAnswerValueMax(context, AnswerValueMax);
  }
};
