// The question cycle takes one tap per step: extra taps while a step changes are ignored, so
// an answer counts once and no question is skipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/EngineTypes.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "events/QuestionCycleUI.h"

namespace {

// Stands in for a screen: every Show override appends to a log instead of drawing, and every Leave
// override returns the seconds its step change lasts. The base class keeps the step, the index and
// the sum, so the tests exercise its rules alone.
class CycleProbe : public QuestionCycleUI {
  TOLVARIS_COMPONENT(CycleProbe)
 public:
  template <class B>
  static void Reflect(B& b) {
    QuestionCycleUI::Reflect(b);
  }
  void Begin(const std::vector<SpecialInterviewData>* questions) { BeginCycle(questions, 1.0); }
  bool bOnChoice = false;
  std::vector<std::string> Shown;

 protected:
  double LeaveQuestion() override { return 1.0; }
  double LeaveShortAnswers(const AnswerData&) override { return 1.0; }
  // The way to the result takes 0.5 s and the way to another question 2.0 s; the tests' wait of
  // 2.1 s outlasts both.
  double LeaveLongAnswer(bool toResult) override { return toResult ? 0.5 : 2.0; }
  void ShowQuestion(const SpecialInterviewData& q) override { Shown.push_back("Q:" + q.Question); }
  void ShowShortAnswers(const SpecialInterviewData&) override { Shown.push_back("answers"); }
  void ShowLongAnswer(const SpecialInterviewData&, const AnswerData& a) override {
    Shown.push_back("long:" + a.LongAnswer);
  }
  void ShowResultPage() override { Shown.push_back("result"); }
  // Chooses when an answer's value joins the sum. The suite runs with both settings, so each
  // expected sum must hold whichever moment is used.
  bool CountsAnswerOnChoice() const override { return bOnChoice; }
};

std::vector<SpecialInterviewData> ThreeQuestions() {
  std::vector<SpecialInterviewData> questions(3);
  // Picking answer 0 three times gives 1.0 + 0.5 − 0.5 = 1.0. Counting the first answer twice
  // would give 2.0.
  const float values[3][2] = {{1.0f, -1.0f}, {0.5f, 0.0f}, {-0.5f, 0.25f}};
  for (int i = 0; i < 3; ++i) {
    questions[size_t(i)].Question = std::to_string(i + 1);
    for (int a = 0; a < 2; ++a)
      questions[size_t(i)].Answers.push_back(
          {"short", std::to_string(i + 1) + "." + std::to_string(a + 1), values[i][a]});
  }
  return questions;
}

class QuestionCycleTest : public testing::TestWithParam<bool> {
 protected:
  QuestionCycleTest() {
    // Types are registered before the scene loads, because its JSON names CycleProbe as text and
    // the loader has to find that type.
    engine::RegisterEngineTypes(Game.Types());
    Game.Types().RegisterComponent<CycleProbe>();
    Game.LoadScene(
        Game.AddScene("cycle", engine::Json::parse(R"({"objects": [{"name": "Scene", "components": [
                                        {"type": "CycleProbe"}]}]})")));
    Probe = Game.GetScene().FindByPath("Scene")->GetComponent<CycleProbe>();
    Probe->bOnChoice = GetParam();
  }
  // Turns seconds into frames at 60 a second. The added 0.5 rounds to the nearest frame before the
  // cast truncates: 1.1 s is 66 frames.
  void Seconds(double s) { Game.RunFrames(int64_t(s * 60.0 + 0.5)); }

  engine::Engine Game;
  CycleProbe* Probe = nullptr;
  std::vector<SpecialInterviewData> Questions = ThreeQuestions();
};

TEST_P(QuestionCycleTest, DoubleTapsDuringEveryStepChangeCountOnceAndSkipNothing) {
  Probe->Begin(&Questions);
  EXPECT_FALSE(Probe->TapQuestion()) << "the first question is not shown yet";
  Seconds(1.1);
  for (int q = 0; q < 3; ++q) {
    EXPECT_TRUE(Probe->TapQuestion());
    EXPECT_FALSE(Probe->TapQuestion()) << "second tap on question " << q + 1;
    EXPECT_FALSE(Probe->ChooseAnswer(0)) << "the answers are still coming";
    Seconds(1.1);
    EXPECT_TRUE(Probe->ChooseAnswer(0));
    EXPECT_FALSE(Probe->ChooseAnswer(0)) << "a second tap on the same answer";
    EXPECT_FALSE(Probe->ChooseAnswer(1)) << "a tap on another answer";
    EXPECT_FALSE(Probe->TapLongAnswer()) << "the long answer is not fully shown";
    Seconds(1.1);
    EXPECT_TRUE(Probe->TapLongAnswer());
    EXPECT_FALSE(Probe->TapLongAnswer()) << "a second tap would skip a question";
    // After the last question the same wait covers the shorter change to the result.
    Seconds(2.1);
  }
  EXPECT_EQ(Probe->Step, QuestionStep::Result);
  EXPECT_FLOAT_EQ(Probe->AnswerValues, 1.0f + 0.5f - 0.5f);
  // Three entries per question and one for the result make ten. A skipped question would leave a
  // gap and a tap acted on twice would repeat an entry.
  const std::vector<std::string> expected = {"Q:1",      "answers",  "long:1.1", "Q:2",
                                             "answers",  "long:2.1", "Q:3",      "answers",
                                             "long:3.1", "result"};
  EXPECT_EQ(Probe->Shown, expected);
}

TEST_P(QuestionCycleTest, ASecondCycleStartsFromZeroAndAnswersPastTheFourthAreRefused) {
  // The two original answers stay and four worth 1.0 are added, so index 4 exists in the data and
  // is still refused, while index 3 is accepted.
  Questions[0].Answers.resize(6, {"s", "l", 1.0f});
  Probe->Begin(&Questions);
  Seconds(1.1);
  Probe->TapQuestion();
  Seconds(1.1);
  EXPECT_FALSE(Probe->ChooseAnswer(4)) << "only four buttons exist";
  EXPECT_TRUE(Probe->ChooseAnswer(3));
  Seconds(1.1);
  EXPECT_FLOAT_EQ(Probe->AnswerValues, 1.0f);
  // Begins again while a long answer is up. The last check shows that the old step does not
  // survive, since its tap is no longer taken.
  Probe->Begin(&Questions);
  EXPECT_EQ(Probe->QuestionIndex, 0);
  EXPECT_FLOAT_EQ(Probe->AnswerValues, 0.0f);
  EXPECT_FALSE(Probe->TapLongAnswer());
}

INSTANTIATE_TEST_SUITE_P(CountedAt, QuestionCycleTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Choice" : "LongAnswer");
                         });

}  // namespace
