/*
 * Plays an agent's briefing from its first question to the result window and checks the texts, the
 * logged audio and analytics calls and the exit signal. Briefing builds the asset, Enter loads it
 * as the only element of a turn, and Play taps through the windows. The tests look up calls in the
 * fixture's log by position, which shows both that they happened and in which order. Voice and
 * logger are attached to a question before Enter, so they are there when it opens.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Format.h"
#include "engine/Scene.h"
#include "events/InformationAgentUI.h"
#include "support/GameFixture.h"
#include "support/QuestionWindowsPlay.h"

namespace {

using namespace testing_support;

// The agent's briefing played through the scene's own screen and turn stream.
class InformationAgentSceneTest : public ::testing::Test {
 protected:
  InformationAgentSceneTest() : Game(ScreenKind::RealScreens) {}

  InformationAgentUI& Screen() {
    return *Game.GetEngine().GetScene().FindObjectOfType<InformationAgentUI>(true);
  }
  // Made gives each asset a name of its own, so a test can build several. Every question has two
  // answers, which leaves the third option button unused.
  InformationAgentSO& Briefing(size_t questions) {
    auto& briefing =
        Game.GetEngine().Assets().Add<InformationAgentSO>("fx.briefing" + std::to_string(Made++));
    for (size_t q = 0; q < questions; ++q) {
      SpecialInterviewData question;
      question.Question = "q" + std::to_string(q + 1);
      question.Answers = {{"short1", "long1", 1.0f}, {"short2", "long2", 0.5f}};
      briefing.QuestionList.push_back(question);
    }
    briefing.ResultText = "briefed";
    return briefing;
  }
  // The turn is given the briefing's address, so the asset has to outlive it.
  void Enter(const InformationAgentSO& briefing) {
    Game.Save->SavePlayerPassedCongressLoop(true);
    Game.LoadTurn(Game.MakeGame({{&briefing}}), 0);
  }
  // Gives the position of the first exact match, or npos when the call was never logged. A smaller
  // index means an earlier call.
  size_t Index(const std::string& call) const {
    auto at = std::find(Game.Calls.begin(), Game.Calls.end(), call);
    return at == Game.Calls.end() ? std::string::npos : size_t(at - Game.Calls.begin());
  }

  GameFixture Game;
  // Declared after Game because it is built from it, and members are initialised in the order of
  // declaration.
  QuestionWindowsPlay Play{Game, "Canvas/Information Agent"};
  int Made = 0;
};

TEST_F(InformationAgentSceneTest, ABriefingOfOneQuestionEndsOnItsFixedText) {
  InformationAgentSO& briefing = Briefing(1);
  auto& voice = Game.GetEngine().Assets().Add<engine::AudioClip>("fx.voice");
  briefing.QuestionList[0].QuestionAudio = &voice;
  auto& log = Game.GetEngine().Assets().Add<FirebaseLogger>("fx.agent.log");
  log.EventName = "Agent";
  log.ParameterName = "Answer";
  briefing.QuestionList[0].FirebaseLog = &log;
  Enter(briefing);
  ASSERT_TRUE(Game.WaitFor([&] { return Play.Showing("Question Window"); }, 3));
  EXPECT_EQ(Screen().QuestionTextLabel->Text, "q1");
  // The briefing's music at the bank's mission volume, faded in.
  EXPECT_NE(Index("Audio:PlayMusic(audio.Music_Suspension_Loop,fade," +
                  engine::ToText(Game.Audio->AudioBank->Music_Mission_Volume) + ",loop)"),
            std::string::npos)
      << ::testing::PrintToString(Game.Calls);
  const size_t spoken = Index("Audio:PlayVocal(fx.voice)");
  ASSERT_NE(spoken, std::string::npos);
  // The voice has not been stopped so far, so the stop found after the tap was caused by leaving
  // the question.
  EXPECT_EQ(Index("Audio:StopVocal(fade)"), std::string::npos);

  // Leaving the question stops the voice, with a fade.
  ASSERT_TRUE(Play.TapQuestion());
  const size_t stopped = Index("Audio:StopVocal(fade)");
  ASSERT_NE(stopped, std::string::npos);
  EXPECT_GT(stopped, spoken);
  EXPECT_EQ(Screen().Item01TextLabel->Text, "short1");
  // Two answers fill two buttons, and the third has to stay hidden.
  EXPECT_TRUE(Play.Showing("Options Window/Item02Button"));
  EXPECT_FALSE(Play.Showing("Options Window/Item03Button"));

  // Answer counts from one while the logged value counts from zero, so the second answer is logged
  // as Answer=1.
  ASSERT_TRUE(Play.Answer(2));
  EXPECT_EQ(Screen().LongAnswerTextLabel->Text, "long2");
  const auto& events = Game.Analytics->Events;
  EXPECT_NE(std::find(events.begin(), events.end(), "Log:Agent/Answer=1"), events.end());
  ASSERT_TRUE(Play.TapLongAnswer());
  ASSERT_TRUE(Play.Showing("Result Window"));
  EXPECT_EQ(Screen().ResultLabel->Text, "briefed");
  // Story only: no popularity, no item, nothing stored.
  EXPECT_FLOAT_EQ(Game.Player->Popularity, 50.0f);
  EXPECT_TRUE(Screen().EffectorUIItemsList.empty());
  EXPECT_EQ(Index("Flow:ActiveNobleman"), std::string::npos);

  VoidChannelSO& exit = Game.Channel("RequestForExitInformationAgent");
  const uint64_t before = exit.RaiseCount;
  ASSERT_TRUE(Game.Tap("Canvas/Information Agent/Result Window/Close"));
  // The second tap may still land on the closing window or find it gone; both are accepted, as
  // long as the exit was raised only once.
  ASSERT_TRUE(Game.Tap("Canvas/Information Agent/Result Window/Close") ||
              !Play.Showing("Result Window"));
  EXPECT_EQ(exit.RaiseCount, before + 1);
  ASSERT_TRUE(Game.WaitFor([&] { return !Game.ShowingPath("Canvas/Information Agent"); }, 3));
  EXPECT_NE(Index("Audio:StopMusic(fade)"), std::string::npos);
}

// Two questions, so the step from one question to the next is covered as well.
TEST_F(InformationAgentSceneTest, EachStepTakesOneTap) {
  Enter(Briefing(2));
  Play.ExpectOneTapPerStep(Screen());
}

}  // namespace
