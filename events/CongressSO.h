#pragma once

#include <string>
#include <vector>

#include "core/SerializedBaseData.h"
#include "events/Effectors.h"
#include "online/FirebaseLogger.h"

struct CongressAnswerValue {
  static constexpr const char* TypeName = "CongressAnswerValue";
  std::string Answer;
  // Authored between −1 and 1: higher values win more votes in favour.
  float AnswerValue = 0.0f;
  template <class B>
  static void Reflect(B& b) {
    b.Field("Answer", &CongressAnswerValue::Answer);
    b.Field("AnswerValue", &CongressAnswerValue::AnswerValue);
  }
};

struct CongressData {
  static constexpr const char* TypeName = "CongressData";
  std::string Question;
  std::vector<CongressAnswerValue> Answers;
  const FirebaseLogger* FirebaseLog = nullptr;
  template <class B>
  static void Reflect(B& b) {
    b.Field("Question", &CongressData::Question);
    b.Field("Answers", &CongressData::Answers);
    b.Field("FirebaseLog", &CongressData::FirebaseLog);
  }
};

// A congress vote: questions answered one by one, then the votes follow the average answer.
class CongressSO : public SerializedBaseData {
  TOLVARIS_ASSET(CongressSO)
 public:
  std::vector<CongressData> CongressQuestions;
  // The session's name over the hall («جلسهٔ علنی مجلس: استیضاح وزیر»); empty keeps the
  // screen's own.
  std::string SessionTitle;
  // Shared effector assets keep a run-time value, so the reference is writable.
  BaseEffectorSO* EffectOnSucceed = nullptr;
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("CongressQuestions", &CongressSO::CongressQuestions);
    b.Field("EffectOnSucceed", &CongressSO::EffectOnSucceed);
    b.Field("SessionTitle", &CongressSO::SessionTitle);
  }
  // A congress without questions cannot open, and a question without answers cannot be left.
  void Validate(engine::LoadContext& context) const override;
};
