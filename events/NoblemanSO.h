#pragma once

#include <string>
#include <vector>

#include "core/SerializedBaseData.h"
#include "engine/AudioClip.h"
#include "events/Effectors.h"
#include "events/NewspaperSO.h"
#include "events/SpecialInterviewSO.h"
#include "online/FirebaseLogger.h"

// The nobleman's offer. An answer sum above 0 accepts it; the result-only kind shows a
// newspaper and then the outcome of an offer accepted earlier.
class NoblemanSO : public SerializedBaseData {
  TOLVARIS_ASSET(NoblemanSO)
 public:
  std::vector<SpecialInterviewData> QuestionList;
  std::string ResultText_OnAccept;
  std::string ResultText_OnRefuse;
  BaseEffectorSO* EffectsData = nullptr;
  float AnswerValueMax = 1.0f;
  bool ShowOnlyResult = false;
  // The answer sum the result-only kind uses.
  float AnswerValue = 0.0f;
  std::string ResultOnly_Revealed;
  const NewspaperSO* ResultOnly_NewsPaper = nullptr;
  const FirebaseLogger* Firebase_Nobleman = nullptr;
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("QuestionList", &NoblemanSO::QuestionList);
    b.Field("ResultText_OnAccept", &NoblemanSO::ResultText_OnAccept);
    b.Field("ResultText_OnRefuse", &NoblemanSO::ResultText_OnRefuse);
    b.Field("EffectsData", &NoblemanSO::EffectsData);
    b.Field("AnswerValueMax", &NoblemanSO::AnswerValueMax);
    b.Field("ShowOnlyResult", &NoblemanSO::ShowOnlyResult);
    b.Field("AnswerValue", &NoblemanSO::AnswerValue);
    b.Field("ResultOnly_Revealed", &NoblemanSO::ResultOnly_Revealed);
    b.Field("ResultOnly_NewsPaper", &NoblemanSO::ResultOnly_NewsPaper);
    b.Field("Firebase_Nobleman", &NoblemanSO::Firebase_Nobleman);
  }
  void Validate(engine::LoadContext& context) const override {
    // The result-only kind asks nothing: it needs its newspaper instead.
    if (!ShowOnlyResult) ValidateQuestionList(context, "QuestionList", QuestionList);
    ValidateAnswerValueMax(context, AnswerValueMax);
  }
};

// One remark the nobleman makes in the office.
struct NoblemanTalk {
  static constexpr const char* TypeName = "NoblemanTalk";
  std::string TalkText;
  const engine::AudioClip* TalkVoice = nullptr;
  template <class B>
  static void Reflect(B& b) {
    b.Field("TalkText", &NoblemanTalk::TalkText);
    b.Field("TalkVoice", &NoblemanTalk::TalkVoice);
  }
};
