/*
 * Checks the vote counting, the effect lookup and the screens of the opening, each screen opened
 * and tapped by itself instead of being reached through a whole game. Vote, threshold and
 * clock-text rules are called as plain functions. The screens come from a fixture holding the
 * game's own scene, where a test adds assets with "fx." ids, hands one to a screen, taps buttons
 * by scene path and steps frames before reading labels, layout or pixels. What a screen does to
 * the rest of the game is seen through channel raises, recorded calls, analytics events and stored
 * preferences, all kept in that one fixture. Frames count as sixty to the second, so nothing on
 * screen moves until a test steps them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>
#include <utility>

#include "core/PersianText.h"
#include "engine/Format.h"
#include "engine/Scene.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Controls.h"
#include "events/CharacterSelectionUI.h"
#include "events/CongressUI.h"
#include "events/Effectors.h"
#include "events/NarrativeBoxUI.h"
#include "support/GameFixture.h"

namespace {

using namespace testing_support;

// The votes in favour are the average answer times R, the members present, rounded to a whole vote
// and never below one. Passing needs more than half of Voters, not of R: 0.5 of 269 gives 135,
// which is over half of 269 but under half of 290, so it fails.
TEST(CongressVoteTest, VotesFollowTheAverageAndAMajorityOfThosePresentPasses) {
  struct Case {
    float Average;
    int32_t Voters, R;
    int32_t InFavour;
    bool Passed;
  };
  // The last four cases sit on both sides of the majority. Half of 290 is 145, so 145 fails and
  // 146 passes; half of 281 is 140.5, so 140 fails and 141 passes. The average of -0.3 shows the
  // floor of one vote.
  for (const Case& c : {Case{1.0f, 290, 265, 265, true}, Case{0.5f, 290, 269, 135, false},
                        Case{-0.3f, 290, 262, 1, false}, Case{1.0f, 290, 146, 146, true},
                        Case{1.0f, 290, 145, 145, false}, Case{1.0f, 281, 141, 141, true},
                        Case{1.0f, 281, 140, 140, false}}) {
    SCOPED_TRACE(testing::Message() << c.Average << " " << c.Voters << " " << c.R);
    CongressUI::VoteResult vote = CongressUI::CountVotes(c.Average, c.Voters, c.R, 20.0f);
    EXPECT_EQ(vote.InFavour, c.InFavour);
    EXPECT_EQ(vote.Passed, c.Passed);
    // Against takes what abstention leaves, so the three parts must add up to Voters whatever the
    // rounding does.
    EXPECT_EQ(vote.InFavour + vote.Against + vote.Abstention, c.Voters);
  }
  // A fifth of the 25 left abstain.
  CongressUI::VoteResult vote = CongressUI::CountVotes(1.0f, 290, 265, 20.0f);
  EXPECT_EQ(vote.Abstention, 5);
  EXPECT_EQ(vote.Against, 20);
}

// A step lasts a base raised to the power 1.3. The base is 0.05 at the first step and the third
// argument at the last: 0.05 gives about 0.02 seconds, 1.5 gives 1.694 and 2.0 gives 2.462.
TEST(CongressVoteTest, CountsStartFastAndSlowDownToTheirLastStep) {
  // With a single step the first is also the last. It gets the fast starting pace, and the third
  // argument has no say.
  EXPECT_NEAR(CongressUI::VoteStepSeconds(1, 1, 0.2f), std::pow(0.05, 1.3), 1e-9);
  EXPECT_NEAR(CongressUI::VoteStepSeconds(1, 200, 2.0f), std::pow(0.05, 1.3), 1e-9);
  EXPECT_NEAR(CongressUI::VoteStepSeconds(200, 200, 0.2f), 0.1234, 1e-3);
  EXPECT_NEAR(CongressUI::VoteStepSeconds(200, 200, 1.5f), 1.694, 1e-3);
  EXPECT_NEAR(CongressUI::VoteStepSeconds(200, 200, 2.0f), 2.462, 1e-3);
}

// The row used is the last one whose threshold the value has reached, so 0.5 lands on 0.3 and an
// exact 0.7 already counts as 0.7. A value below every threshold, such as -0.2, falls back to the
// first row instead of finding none.
TEST(EffectorTest, ThresholdRowsAreSearchedInOrder) {
  std::vector<PopularityEffectorByAnswerValue> rows = {{0.0f, 0.01f}, {0.3f, 0.02f}, {0.7f, 0.03f}};
  EXPECT_EQ(SearchOnEffectList(rows, 0.5f)->FinalAnswerValue, 0.3f);
  EXPECT_EQ(SearchOnEffectList(rows, -0.2f)->FinalAnswerValue, 0.0f);
  EXPECT_EQ(SearchOnEffectList(rows, 0.7f)->FinalAnswerValue, 0.7f);
}

// The scene's own screens with the test game flow: each screen is driven on its own.
class ScreensTest : public ::testing::Test {
 protected:
  ScreensTest() : Game(ScreenKind::RealScreens) {}
  template <class T>
  T& Screen() {
    // The true argument lets the search find screens that are still switched off, as most tests
    // fetch a screen before opening it.
    return *Game.GetEngine().GetScene().FindObjectOfType<T>(true);
  }
  // Compares whole recorded entries, arguments included, so the text passed in must match the log
  // exactly.
  bool Heard(const std::string& call) const {
    return std::find(Game.Calls.begin(), Game.Calls.end(), call) != Game.Calls.end();
  }
  GameFixture Game;
};

TEST_F(ScreensTest, EffectorsMovePopularityAndFriendshipWithinTheirRanges) {
  // The start is close to the top so that the gain has to be cut at 100. The 0.05 acts as a share
  // and not as points, since 98.05 would fail the check below.
  Game.Prefs().SetFloat("PlayerPopularitySave_Record01", 98.0f);
  auto& spokesperson = Game.GetEngine().Assets().Add<SpokepersonEffectorOnPopularitySO>("fx.sp");
  spokesperson.Effects = {{0.0f, 0.05f}};
  spokesperson.GetEffectDataBasedOnValue(0.4f);
  spokesperson.ApplyEffect();
  EXPECT_FLOAT_EQ(Game.Player->Popularity, 100.0f);

  auto& vote = Game.GetEngine().Assets().Add<UnitedNationsEffectorOnFriendshipSO>("fx.un");
  // Only Turkey is read back, so the row for Japan shows that each country takes its own change
  // and not the sum or the last of the list.
  vote.Against_Effects = {{Country::Turkey, -0.2f}, {Country::Japan, 0.1f}};
  vote.SetPlayerVote(PlayerVoteType::Against);
  float turkey = Game.Locator->ResourcesDefaultValues->GetCountryDynamicFrindship(Country::Turkey,
                                                                                  Game.Prefs());
  vote.ApplyEffect();
  EXPECT_NEAR(Game.Locator->ResourcesDefaultValues->GetCountryDynamicFrindship(Country::Turkey,
                                                                               Game.Prefs()),
              turkey - 0.2f, 1e-5);
  // A number outside the named votes has no effect list, and the answer is null, so callers have
  // to test the pointer before using it.
  vote.SetPlayerVote(static_cast<PlayerVoteType>(7));
  EXPECT_EQ(vote.GetEffectsBasedOnVote(), nullptr);
}

// Adds the building and playing of small congresses. The answer values are chosen so that the
// average, and with it the vote, is known beforehand.
class CongressScreenTest : public ScreensTest {
 protected:
  // A congress of one question per list of answer values.
  const CongressSO* MakeCongress(std::vector<std::vector<float>> questions) {
    // Made keeps the ids apart when one test builds several congresses. It has already moved on
    // when the effect is named, so "fx.congress0" goes with "fx.effect1".
    auto& congress =
        Game.GetEngine().Assets().Add<CongressSO>("fx.congress" + std::to_string(Made++));
    for (const auto& values : questions) {
      CongressData question;
      // The text is the index the question is about to take, so the first reads "q0" and a test
      // can tell from the label which question is showing.
      question.Question = "q" + std::to_string(congress.CongressQuestions.size());
      for (float value : values) question.Answers.push_back({"a", value});
      congress.CongressQuestions.push_back(question);
    }
    // Only a passed vote applies this effect, which sets popularity from the votes. A lost vote
    // has to leave popularity alone.
    auto& effect = Game.GetEngine().Assets().Add<CongressEffectorUpdateDefaultPopularitySO>(
        "fx.effect" + std::to_string(Made));
    congress.EffectOnSucceed = &effect;
    return &congress;
  }
  void Open(const CongressSO* congress) {
    CongressUI& screen = Screen<CongressUI>();
    // The screen is switched on before the congress is handed over, the other way round from the
    // narrative and situation boxes. The 70 frames, a little over a second, let it open before the
    // first tap.
    screen.GetGameObject().SetActive(true);
    screen.OpenCongress(congress);
    Game.Frames(70);
  }
  std::string Button(int k) {
    return "Canvas/Congress/Question Group/Answer_Button_0" + std::to_string(k);
  }
  bool Shown(int k) { return Game.ShowingPath(Button(k)); }
  // Answers with button k and waits for the next question or the result page.
  void Answer(int k) {
    Game.Tap(Button(k));
    // Two and a half seconds cover the feedback and the change to the next question. Tapping
    // sooner would meet buttons that are still locked.
    Game.Frames(150);
  }
  // The button comes only when the vote counts have run out on screen, and they slow down towards
  // their end, hence the long limit.
  void AwaitConfirm() {
    Game.WaitFor([&] { return Game.ShowingPath("Canvas/Congress/Result Group/Board/Confirm"); },
                 40);
  }
  int Made = 0;
};

TEST_F(CongressScreenTest, AQuestionShowsAtMostFourAnswersAndTakesOneAnswer) {
  // Six answers are given to show that the two past the fourth get no button. The second question
  // has a single answer, so buttons used by the first must be hidden again.
  Open(MakeCongress({{1, 0.5f, 0, -0.5f, -1, 1}, {1}}));
  EXPECT_TRUE(Shown(1) && Shown(2) && Shown(3) && Shown(4));
  EXPECT_EQ(Screen<CongressUI>().QuestionText->Text, "q0");
  Game.Tap(Button(2));
  // This tap comes before any frame has passed. Had it counted, the total would be 0.5 + 1 = 1.5.
  Game.Tap(Button(1));
  EXPECT_FLOAT_EQ(Screen<CongressUI>().AnswerTotalValue, 0.5f)
      << "the buttons lock after an answer";
  // Question and answer are both counted from zero here, so the second button is reported as
  // answer 1.
  EXPECT_EQ(Game.Analytics->Events.back(), "CongressQuestion:Q : 0, Ans : 1");
  Game.Frames(150);
  EXPECT_EQ(Screen<CongressUI>().QuestionText->Text, "q1");
  EXPECT_TRUE(Shown(1));
  EXPECT_FALSE(Shown(2));
}

// The best answer is the first button in one question and the second in the other, which gives an
// average of 1 and every present member in favour.
TEST_F(CongressScreenTest, EveryBestAnswerPassesAndSetsPopularityFromTheVotes) {
  Open(MakeCongress({{1, -1}, {-1, 1}}));
  Answer(1);
  Answer(2);
  CongressUI& screen = Screen<CongressUI>();
  EXPECT_TRUE(screen.LastVote.Passed);
  EXPECT_EQ(screen.LastVote.InFavour, screen.LastVote.R);
  // R is drawn anew and not fixed, so the test checks its range of 260 to 269 and works out what
  // it expects from the drawn value.
  EXPECT_GE(screen.LastVote.R, 260);
  EXPECT_LE(screen.LastVote.R, 269);
  // Popularity is already set while the counts are still running: with R at 260 it is 50 + 50 *
  // 260 / 280, about 96.4.
  EXPECT_NEAR(Game.Player->Popularity, 50.0f + 50.0f * screen.LastVote.R / 280.0f, 1e-3);
  EXPECT_FALSE(Game.ShowingPath("Canvas/Congress/Result Group/Board/Confirm"))
      << "the result waits for every count";
  AwaitConfirm();
  EXPECT_EQ(screen.VoteCountAnimation, 3);
  EXPECT_EQ(screen.InFavourVotesLabel->Text, PersianNumber(screen.LastVote.InFavour));
  EXPECT_EQ(screen.AbstentionVotesLabel->Text, PersianNumber(screen.LastVote.Abstention));
  int passed = 0;
  engine::Subscription watch =
      Game.Channel("RequestForExitCongress").OnRaise.Add([&] { ++passed; });
  Game.Tap("Canvas/Congress/Result Group/Board/Confirm");
  EXPECT_EQ(passed, 1);
}

// An average of -0.4 still yields one vote in favour, fails and changes nothing. The number of
// absentees belongs to the screen and not to the congress, so a second session on the same screen
// must find the same number.
TEST_F(CongressScreenTest, ALowAverageFailsWithoutEffectAndASecondCongressKeepsTheAbsentees) {
  CongressUI& screen = Screen<CongressUI>();
  Open(MakeCongress({{-0.4f}}));
  int32_t absents = screen.Absents;
  EXPECT_EQ(screen.FinalVoters, 290 - absents);
  float before = Game.Player->Popularity;
  Answer(1);
  EXPECT_FALSE(screen.LastVote.Passed);
  EXPECT_EQ(screen.LastVote.InFavour, 1);
  EXPECT_FLOAT_EQ(Game.Player->Popularity, before);
  AwaitConfirm();
  int failed = 0;
  engine::Subscription watch = Game.Channel("CongressFailedExit").OnRaise.Add([&] { ++failed; });
  Game.Tap("Canvas/Congress/Result Group/Board/Confirm");
  // A second tap while the screen fades out is not a second vote: an impeachment counts its
  // steps on these raises.
  Game.Frames(2);
  Game.Tap("Canvas/Congress/Result Group/Board/Confirm");
  EXPECT_EQ(failed, 1);

  // The same screen is used again, so the failure of the last session and the spent confirm button
  // both have to be reset when it opens.
  Open(MakeCongress({{0.5f}}));
  EXPECT_FALSE(screen.PlayerFailed);
  EXPECT_EQ(screen.Absents, absents);
  Answer(1);
  AwaitConfirm();
  failed = 0;
  int passed = 0;
  engine::Subscription pass = Game.Channel("RequestForExitCongress").OnRaise.Add([&] { ++passed; });
  Game.Tap("Canvas/Congress/Result Group/Board/Confirm");
  // Which of the two is raised depends on the drawn absentees: 135 in favour would pass among 269
  // voters and fail among 290. The sum only asks that exactly one of them comes.
  EXPECT_EQ(passed + failed, 1) << "the next congress is confirmed again";
}

TEST_F(CongressScreenTest, AnImpeachmentNamesItsSessionAndTheNextVoteGetsTheHallsOwnTitleBack) {
  // The asset itself was made as a changeable object and only the returned pointer is const, so
  // writing through the cast is well defined.
  auto* impeachment = const_cast<CongressSO*>(MakeCongress({{1}}));
  impeachment->SessionTitle = "جلسهٔ علنی مجلس: استیضاح وزیر";
  Open(impeachment);
  EXPECT_EQ(Screen<CongressUI>().TitleText->Text, "جلسهٔ علنی مجلس: استیضاح وزیر");
  // This congress sets no session title. The label must then go back to the hall's own text and
  // not keep the one written for the impeachment.
  Open(MakeCongress({{1}}));
  EXPECT_EQ(Screen<CongressUI>().TitleText->Text, "جلسهٔ علنی مجلس: رأی اعتماد");
}

TEST_F(CongressScreenTest, AnswerFeedbackBurstsFollowTheAnswerValue) {
  CongressUI& screen = Screen<CongressUI>();
  screen.GetGameObject().SetActive(true);
  struct Case {
    float Value;
    int PositiveCount, NegativeCount, AngryCount;
  };
  for (const Case& c :
       {Case{1, 40, 0, 0}, Case{-1, 0, 40, 13}, Case{0.25f, 16, 0, 0}, Case{-0.5f, 0, 24, 0}}) {
    SCOPED_TRACE(c.Value);
    Game.Frames(120);  // the last bursts fade
    // The value is set directly and the feedback called by hand, so no question or vote is needed.
    // Particles left from the case before would be added to the counts, hence the wait above.
    screen.EachAnswerValue = c.Value;
    screen.ManageAnswerFeedback();
    EXPECT_EQ(screen.Positive->ParticleCount(), c.PositiveCount);
    EXPECT_EQ(screen.Negative->ParticleCount(), c.NegativeCount);
    EXPECT_EQ(screen.Angry->ParticleCount(), c.AngryCount);
  }
}

class NarrativeScreenTest : public ScreensTest {
 protected:
  // Each line starts without a voice for either host. The box is returned open to changes, so a
  // test can set its host, time or ticker before Show.
  NarrativeBoxSO& Make(std::vector<std::string> lines) {
    auto& box = Game.GetEngine().Assets().Add<NarrativeBoxSO>("fx.box" + std::to_string(Made++));
    for (auto& line : lines) box.Narrative.push_back({line, nullptr, nullptr});
    return box;
  }
  void Show(const NarrativeBoxSO& box) {
    NarrativeBoxUI& screen = Screen<NarrativeBoxUI>();
    // The screen gets its box while it may still be hidden, so that it has its content when it is
    // switched on.
    screen.ShowNarrativeBox(&box);
    screen.GetGameObject().SetActive(true);
    Game.Frames(2);
  }
  void Tap() { Game.Tap("Canvas/Narrative Box/Tap Area"); }
  int Made = 0;
};

// One line needs two taps, one to finish the typing and one to leave. The exit is raised once, and
// the button then stays locked so that further taps cannot raise it again.
TEST_F(NarrativeScreenTest, TheFirstTapCompletesALineAndTheNextLeavesAfterTheLast) {
  int exits = 0;
  engine::Subscription watch =
      Game.Channel("RequestForExitNarrativeBox").OnRaise.Add([&] { ++exits; });
  Show(Make({"یک خط کوتاه برای آزمون"}));
  NarrativeBoxUI& screen = Screen<NarrativeBoxUI>();
  ASSERT_TRUE(screen.FirstTextTypeWriter->IsTyping);
  Tap();
  EXPECT_FALSE(screen.FirstTextTypeWriter->IsTyping);
  EXPECT_EQ(screen.FirstText->Text, "یک خط کوتاه برای آزمون");
  EXPECT_EQ(exits, 0);
  Tap();
  EXPECT_EQ(exits, 1);
  EXPECT_TRUE(screen.bButtonIsDisabled);
  Tap();
  Tap();
  EXPECT_EQ(exits, 1);
}

TEST_F(NarrativeScreenTest, LinesAlternateBetweenTheTwoTextsAndATapWhileLoadingIsIgnored) {
  Show(Make({"اول", "دوم", "سوم"}));
  NarrativeBoxUI& screen = Screen<NarrativeBoxUI>();
  Tap();
  Tap();
  EXPECT_EQ(screen.NarrativeIndex, 1);
  EXPECT_TRUE(screen.SecondText->GetGameObject().ActiveSelf());
  // Two taps follow because one alone would only finish the typing. If they counted, the index
  // would go on to 2.
  Game.Loading->PlayLoadingAnimation();
  Tap();
  Tap();
  EXPECT_EQ(screen.NarrativeIndex, 1);
  EXPECT_TRUE(screen.SecondTextTypeWriter->IsTyping);
}

// The area has room for four rows but not for five. Two rows over two keep both lines, while three
// and two together hide the earlier line completely instead of cutting or half fading it.
TEST_F(NarrativeScreenTest, ALineIsShownWholeInsideTheLinesAreaOrNotAtAll) {
  const std::string shortLine = "صبح به خیر!";
  const std::string twoRows =
      "همسایه‌ها، از ترکیه و ارمنستان تا عراق، و البته "
      "چین، "
      "پیغام "
      "داده‌اند "
      "که "
      "آمادهٔ "
      "معامله‌اند.";
  const std::string threeRows =
      "بازار از کمبود مواد غذایی گلایه دارد و ماشین‌آلات "
      "مزرعه‌ها "
      "فرسوده "
      "است؛ "
      "در "
      "عوض، "
      "انبارهای "
      "گاز پر است و همسایه‌ها پیغام داده‌اند که آمادهٔ "
      "معامله‌اند.";
  struct Case {
    std::vector<std::string> Lines;
    bool BothShow;  // the line before the last still fits above it
  };
  for (const Case& c : {Case{{shortLine, twoRows}, true}, Case{{twoRows, twoRows}, true},
                        Case{{threeRows, twoRows}, false}, Case{{twoRows, threeRows}, false}}) {
    SCOPED_TRACE(c.Lines[0].substr(0, 20) + " / " + c.Lines[1].substr(0, 20));
    Show(Make(c.Lines));
    NarrativeBoxUI& screen = Screen<NarrativeBoxUI>();
    engine::CanvasPlacement area;
    ASSERT_TRUE(engine::PlaceOnCanvas(*Game.GetEngine()
                                           .GetScene()
                                           .FindByPath("Canvas/Narrative Box/Panel/Lines")
                                           ->GetComponent<engine::RectTransform>(),
                                      area));
    // The first line, typed as the screen opens, rests on the bottom of the laid-out area.
    engine::CanvasPlacement first;
    ASSERT_TRUE(screen.FirstText->Placement(first));
    // Y grows downwards, so Y plus Height is the lower edge. A line of any height must rest on
    // that edge, leaving the free room above it.
    EXPECT_NEAR(first.Bounds().Y + first.Bounds().Height, area.Bounds().Y + area.Bounds().Height,
                1.0f);
    // The three taps finish the first line, bring the second and finish that too. The second of
    // waiting afterwards lets the move and the fade come to rest before anything is measured.
    Tap();
    Tap();
    Tap();
    Game.Frames(60);
    int showing = 0;
    for (engine::UIText* line : {screen.FirstText.Get(), screen.SecondText.Get()}) {
      if (!line->GetGameObject().ActiveInHierarchy()) continue;
      ++showing;
      engine::CanvasPlacement box;
      ASSERT_TRUE(line->Placement(box));
      engine::Rect in = area.Bounds(), at = box.Bounds();
      EXPECT_GE(at.Y, in.Y) << line->Text;
      EXPECT_LE(at.Y + at.Height, in.Y + in.Height) << line->Text;
      EXPECT_FLOAT_EQ(line->EffectiveAlpha(), 1.0f) << "a showing line is not half faded";
    }
    EXPECT_EQ(showing, c.BothShow ? 2 : 1);
    EXPECT_EQ(screen.SecondText->Text, c.Lines[1]) << "the last line always shows";
    EXPECT_TRUE(screen.SecondText->GetGameObject().ActiveInHierarchy());
  }
}

// The same clip serves as the woman's voice on the first line and the man's on the second. A wrong
// choice on the second line would therefore show as a count of two.
TEST_F(NarrativeScreenTest, AFixedWomanHostShowsAloneAndSpeaksOnlyHerOwnLines) {
  auto* voice = Game.GetEngine().Assets().Find<engine::AudioClip>("audio.Sv_BasePrice_Info");
  NarrativeBoxSO& box = Make({"خط اول", "خط دوم"});
  // With the random choice left on, the host could change from run to run and HostGender would not
  // decide it.
  box.RandomHostGender = false;
  box.HostGender = NarrativeboxHostGender::Woman;
  box.Narrative[0].DescriptionVoice_Woman = voice;
  box.Narrative[1].DescriptionVoice = voice;
  Show(box);
  EXPECT_TRUE(Game.ShowingPath("Canvas/Narrative Box/Host Woman"));
  EXPECT_FALSE(Game.ShowingPath("Canvas/Narrative Box/Host Man"));
  EXPECT_EQ(
      std::count(Game.Calls.begin(), Game.Calls.end(), "Audio:PlayVocal(audio.Sv_BasePrice_Info)"),
      1);
  Tap();
  Tap();
  EXPECT_EQ(Screen<NarrativeBoxUI>().NarrativeIndex, 1);
  EXPECT_EQ(
      std::count(Game.Calls.begin(), Game.Calls.end(), "Audio:PlayVocal(audio.Sv_BasePrice_Info)"),
      1)
      << "the man's clip is not hers";
}

TEST_F(NarrativeScreenTest, ANewLineIsNeverDrawnOverTheLineMovingUp) {
  const std::vector<std::string> lines = {
      "مردم می‌خواهند بدانند وزیر پیشنهادی کیست و پشت کدام "
      "پرچم "
      "ایستاده "
      "است "
      "و "
      "چه "
      "می‌گوید.",
      "وزیر از کدام جناح می‌آید، چه حرفی برای گفتن دارد و "
      "با "
      "چه "
      "چهره‌ای "
      "پشت "
      "میز "
      "می‌نشیند؟",
      "وزیر محترم، دوربین‌ها روشن است؛ خودتان را به ملت "
      "معرفی "
      "کنید.",
  };
  NarrativeBoxUI& screen = Screen<NarrativeBoxUI>();
  for (bool completeAtOnce : {false, true}) {
    SCOPED_TRACE(completeAtOnce ? "completed by a tap" : "typed out");
    // Closing the screen first makes the second pass open it afresh, with the first line in the
    // first text again. The odd and even test below relies on that.
    screen.GetGameObject().SetActive(false);
    Show(Make(lines));
    Tap();  // completes the first line
    for (size_t next = 1; next < lines.size(); ++next) {
      SCOPED_TRACE(next);
      Tap();  // the next line comes while the one before moves up
      // Without this tap the line types itself out during the six seconds watched below. Either
      // way it is complete by the next round, so that round's first tap moves on instead of
      // finishing it.
      if (completeAtOnce) Tap();
      const engine::UIText& arriving = next % 2 == 1 ? *screen.SecondText : *screen.FirstText;
      const engine::UIText& leaving = next % 2 == 1 ? *screen.FirstText : *screen.SecondText;
      bool typed = false;
      for (int frame = 0; frame < 6 * 60; ++frame) {
        auto a = Game.InkRows(arriving), l = Game.InkRows(leaving);
        ASSERT_TRUE(l) << "the line before stays in view";
        // There are no ink rows until the first letters are drawn, so the early frames have
        // nothing to compare. The flag makes sure that the line did appear and the loop did not
        // pass on empty frames.
        if (a) {
          typed = true;
          EXPECT_LT(l->second, a->first) << "frame " << frame << ": the two lines overlap";
        }
        Game.Frames(1);
      }
      EXPECT_TRUE(typed);
      EXPECT_EQ(arriving.Text, lines[next]) << "typed out in its time";
    }
  }
}

TEST_F(NarrativeScreenTest, TheStudioClockShowsTheProgrammesTimeAndRunsOnFromIt) {
  struct Case {
    const char* ProgrammeTime;
    const char* AtStart;
    const char* ThreeMinutesOn;
  };
  const std::vector<Case> cases = {
      {"20:30", "۲۰:۳۰", "۲۰:۳۳"},
      {"08:05", "۰۸:۰۵", "۰۸:۰۸"},
      {"23:58", "۲۳:۵۸", "۰۰:۰۱"},  // past midnight
  };
  NarrativeBoxUI& screen = Screen<NarrativeBoxUI>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ProgrammeTime);
    screen.GetGameObject().SetActive(false);
    NarrativeBoxSO& box = Make({"عصرتان به خیر؛ در صدر اخبار امشب", "خط دوم", "خط سوم"});
    box.ProgrammeTime = c.ProgrammeTime;
    Show(box);
    EXPECT_EQ(screen.TimeLabel->Text, c.AtStart);
    // 3 * 60 * 60 frames are three minutes, which takes 23:58 over midnight to 00:01. The line is
    // long typed out by then, so the next tap brings the second line, and with three lines neither
    // tap leaves the screen.
    Game.Frames(3 * 60 * 60);
    Tap();
    Tap();
    EXPECT_EQ(screen.TimeLabel->Text, c.ThreeMinutesOn);
  }
  // Without a programme time the clock is the player's own.
  screen.GetGameObject().SetActive(false);
  Show(Make({"خبر"}));
  // The expected time is taken from the engine's clock, the one the game runs on, and not from the
  // machine's, which would drift away from it as frames are stepped.
  std::time_t now = std::chrono::system_clock::to_time_t(Game.GetEngine().GetClock().Now());
  std::tm local{};
  localtime_r(&now, &local);
  char expected[8];
  std::snprintf(expected, sizeof expected, "%02d:%02d", local.tm_hour, local.tm_min);
  EXPECT_EQ(screen.TimeLabel->Text, engine::PersianDigits(expected));
}

TEST(NarrativeContentTest, EveryAuthoredProgrammeHasAClockTimeThatReadsAsATime) {
  // The news programmes greet the viewer by the hour ("good evening"): each carries its own.
  for (const char* time : {"00:00", "23:59", "08:30"})
    EXPECT_TRUE(NarrativeBoxSO::MinutesOfDay(time)) << time;
  // Just two digits, a colon and two digits are taken, up to 23:59. The list breaks one rule at a
  // time: hour, minute, missing zero, separator, letter, leading space and extra digit.
  for (const char* time : {"", "24:00", "12:60", "8:30", "08-30", "08:3x", " 8:30", "08:300"})
    EXPECT_FALSE(NarrativeBoxSO::MinutesOfDay(time)) << time;
  GameFixture game;
  size_t programmes = 0;
  for (const NarrativeBoxSO* box : game.GetEngine().Assets().FindAll<NarrativeBoxSO>()) {
    SCOPED_TRACE(box->Id());
    EXPECT_TRUE(box->ProgrammeMinutes());
    ++programmes;
  }
  // Without a lower bound the loop would also pass if no programme had been loaded.
  EXPECT_GE(programmes, 10u);
}

TEST_F(NarrativeScreenTest, TheTickerShowsItsTextsInTurn) {
  auto& ticker = Game.GetEngine().Assets().Add<NewsSubtitleSO>("fx.ticker");
  ticker.Subtitles = {"یک", "دو", "سه"};
  NarrativeBoxSO& box = Make({"خبر"});
  box.Subtitles = &ticker;
  Show(box);
  std::vector<std::string> shown;
  std::string last;
  // The loop stops at five texts, enough to see three go by and the first two come round again.
  // The limit of one minute ends it if the ticker stands still.
  for (int frame = 0; frame < 60 * 60 && shown.size() < 5; ++frame) {
    engine::GameObject* newest = Screen<NarrativeBoxUI>().LastSubtitle.Get();
    auto* label = newest ? newest->GetComponent<engine::UIText>() : nullptr;
    // A text is noted only when it differs from the one before, since the same label is seen for
    // many frames. This works because no two neighbours in the list are alike, the wrap from last
    // to first included.
    if (label != nullptr && label->Text != last) {
      last = label->Text;
      shown.push_back(last);
    }
    Game.Frames(1);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"یک", "دو", "سه", "یک", "دو"}));
}

TEST_F(ScreensTest, TheSituationBoxSkipShowsConfirmAndLeavesTheEffectLevelAsItWas) {
  auto* voice = Game.GetEngine().Assets().Find<engine::AudioClip>("audio.Sv_BasePrice_Info");
  auto& message = Game.GetEngine().Assets().Add<SituationBoxSO>("fx.situation");
  message.Description = "پیامی برای آزمون که تایپ می‌شود.";
  message.DescriptionVoice = voice;
  SituationBoxUI& screen = Screen<SituationBoxUI>();
  Game.Audio->FXVolume = 0.8f;
  // One round could hide a drift. If the level were halved each time and not restored, it would go
  // 0.8, 0.4, 0.2, and a second doubling on the way back would give 1.6.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    screen.ShowSituationBox(&message);
    EXPECT_FALSE(Game.ShowingPath("Canvas/Situation Box/Dialog/Icon")) << "no icon";
    screen.GetGameObject().SetActive(true);
    Game.Frames(2);
    EXPECT_FLOAT_EQ(Game.Audio->FXVolume, 0.4f);
    Game.Tap("Canvas/Situation Box/Dialog/Tap Area");
    EXPECT_TRUE(Game.ShowingPath("Canvas/Situation Box/Dialog/Confirm"));
    EXPECT_FLOAT_EQ(Game.Audio->FXVolume, 0.8f) << "the level is restored, not doubled";
    screen.GetGameObject().SetActive(false);
  }
  // Without a voice there is neither a typing sound nor a voice.
  Game.Calls.clear();
  message.DescriptionVoice = nullptr;
  screen.ShowSituationBox(&message);
  screen.GetGameObject().SetActive(true);
  Game.Frames(90);
  EXPECT_FALSE(Heard("Audio:PlayFX(audio.Sfx_TypeWritter,fade)"));
  EXPECT_FLOAT_EQ(Game.Audio->FXVolume, 0.8f);
}

// The situation box lays its picture and message out as a column above the button: the picture
// over the message when there is one, the message centred alone when there is none.
TEST_F(ScreensTest, TheSituationBoxPutsItsMessageUnderItsPictureOrCentresItAlone) {
  auto& message = Game.GetEngine().Assets().Add<SituationBoxSO>("fx.situation");
  message.Description = "پیامی برای آزمون.";
  SituationBoxUI& screen = Screen<SituationBoxUI>();
  auto bounds = [&](const char* path) {
    engine::CanvasPlacement placement;
    engine::GameObject* object =
        Game.GetEngine().GetScene().FindByPath(std::string("Canvas/Situation Box/Dialog/") + path);
    EXPECT_NE(object, nullptr) << path;
    if (object != nullptr)
      engine::PlaceOnCanvas(*object->GetComponent<engine::RectTransform>(), placement);
    return placement.Bounds();
  };

  screen.ShowSituationBox(&message);
  screen.GetGameObject().SetActive(true);
  Game.Frames(40);  // the opening animation has settled
  // An empty name leaves just the dialog's own path, which gives the frame the other parts are
  // measured against.
  engine::Rect dialog = bounds("");
  engine::Rect alone = bounds("Text");
  // The button shows only once the typing is over, so the tap is needed before it can be measured.
  // The message was measured before that, and the button's place serves again for the layout with
  // a picture.
  Game.Tap("Canvas/Situation Box/Dialog/Tap Area");
  Game.Frames(2);
  engine::Rect confirm = bounds("Confirm");
  // The gap from the dialog's top to the message must equal the gap from the message to the
  // button: with the top at 100, the message from 200 to 240 and the button at 340, both are 100.
  EXPECT_NEAR(alone.Y - dialog.Y, confirm.Y - (alone.Y + alone.Height), 1.0f)
      << "the message is centred in the room above the button";
  EXPECT_NEAR(alone.X + alone.Width / 2, dialog.X + dialog.Width / 2, 1.0f);
  screen.GetGameObject().SetActive(false);

  message.Icon = "scenes/party_reform";
  screen.ShowSituationBox(&message);
  screen.GetGameObject().SetActive(true);
  Game.Frames(40);
  engine::Rect icon = bounds("Icon");
  engine::Rect text = bounds("Text");
  EXPECT_TRUE(Game.ShowingPath("Canvas/Situation Box/Dialog/Icon"));
  EXPECT_NEAR(icon.X + icon.Width / 2, dialog.X + dialog.Width / 2, 1.0f);
  EXPECT_LT(icon.Y + icon.Height, text.Y) << "the picture stands over the message";
  EXPECT_LT(text.Y + text.Height, confirm.Y) << "and both above the button";
  EXPECT_GT(icon.Y, dialog.Y);
}

TEST_F(ScreensTest, PartyAndLookAreChosenOnTwoPagesAndStoredBeforeLeaving) {
  // A look of an earlier vote is stored, so keeping it is offered.
  Game.Save->SavePlayerSkinID(1);
  CharacterSelectionUI& screen = Screen<CharacterSelectionUI>();
  screen.GetGameObject().SetActive(true);
  screen.ShowMenu(nullptr);
  Game.Frames(1);
  const std::string page = "Canvas/Character Selection/";
  EXPECT_FALSE(Game.ShowingPath(page + "Next"));
  Game.Tap(page + "Party Page/Button_Party_Reformist");
  // A second tap changes the choice instead of being refused, and the glow must move with it so
  // that one card at most is marked.
  Game.Tap(page + "Party Page/Button_Party_Principlist");
  EXPECT_FALSE(Game.ShowingPath(page + "Party Page/Button_Party_Reformist/Wave"));
  EXPECT_TRUE(Game.ShowingPath(page + "Party Page/Button_Party_Principlist/Wave"));
  Game.Tap(page + "Next");
  EXPECT_TRUE(Game.ShowingPath(page + "Character Page"));
  EXPECT_FALSE(Game.ShowingPath(page + "Next"));
  Game.Tap(page + "Character Page/Character 2");
  // Character 2 was stored as soon as it was tapped, replacing the 1 saved at the start. Keeping
  // the stored look therefore keeps 2, and it also clears the grey from the cards.
  ASSERT_TRUE(Game.Tap(page + "Character Page/Default"));
  auto tint = [&](int i) {
    return Game.GetEngine()
        .GetScene()
        .FindByPath(page + "Character Page/Character " + std::to_string(i))
        ->GetComponent<engine::UIImage>()
        ->Tint;
  };
  EXPECT_EQ(tint(0), CharacterSelectionUI::kWhite);
  EXPECT_EQ(Game.Save->LoadPlayerSkinID(), 2) << "the default look keeps the stored one";
  std::string partyAtExit;
  // The party is read inside the handler because whoever listens for the exit may read it at once.
  // Reading it after the tap would also pass if it were stored too late.
  engine::Subscription watch = Game.Channel("RequestForExitCharacterSelection").OnRaise.Add([&] {
    partyAtExit = Game.Prefs().GetString("PlayerParty_SaveName", "");
  });
  Game.Tap(page + "Next");
  EXPECT_EQ(partyAtExit, "Principlist");
  EXPECT_NE(std::find(Game.Analytics->Events.begin(), Game.Analytics->Events.end(), "PlayerParty"),
            Game.Analytics->Events.end());
}

TEST_F(ScreensTest, KeepingThePreviousLookIsOfferedOnlyWhenALookIsStored) {
  CharacterSelectionUI& screen = Screen<CharacterSelectionUI>();
  screen.GetGameObject().SetActive(true);
  const std::string page = "Canvas/Character Selection/";
  for (bool stored : {false, true}) {
    SCOPED_TRACE(stored ? "a look is stored" : "a new save");
    // Zero is a real look, so a stored 0 must still count as a stored look and not be taken for a
    // new save.
    if (stored) Game.Save->SavePlayerSkinID(0);
    screen.ShowMenu(nullptr);
    Game.Frames(1);
    Game.Tap(page + "Party Page/Button_Party_Reformist");
    Game.Tap(page + "Next");
    ASSERT_TRUE(Game.ShowingPath(page + "Character Page"));
    EXPECT_EQ(Game.ShowingPath(page + "Character Page/Default"), stored);
  }
}

TEST_F(ScreensTest, TheCardsNotChosenAreDrawnGrey) {
  CharacterSelectionUI& screen = Screen<CharacterSelectionUI>();
  screen.GetGameObject().SetActive(true);
  screen.ShowMenu(nullptr);
  Game.Frames(1);
  const std::string page = "Canvas/Character Selection/";
  // A point of the card's own panel, clear of its picture, caption and glow: drawn as the
  // screen coloured the card, then once more with the card white, which is how a chosen one
  // looks. Grey is half of white in every channel.
  auto drawn = [&](const std::string& card) {
    engine::Vector2 centre = Game.ScreenPointOf(card);
    int x = static_cast<int>(centre.X) - 190, y = static_cast<int>(centre.Y);
    auto& render = Game.GetEngine().Service<engine::RenderSystem>();
    uint32_t asColoured = render.RenderFrame().At(x, y);
    auto* image = Game.GetEngine().GetScene().FindByPath(card)->GetComponent<engine::UIImage>();
    engine::Color given = image->Tint;
    image->SetColor(CharacterSelectionUI::kWhite);
    uint32_t white = render.RenderFrame().At(x, y);
    image->SetColor(given);
    return std::pair{asColoured, white};
  };
  auto expectGrey = [](std::pair<uint32_t, uint32_t> pixels, bool grey) {
    for (int shift : {16, 8, 0}) {
      int seen = static_cast<int>((pixels.first >> shift) & 0xFF);
      int white = static_cast<int>((pixels.second >> shift) & 0xFF);
      // A white pixel channel of 200 should be seen as 200 * 128 / 255 = 100 on a grey card. The
      // margin of 2 takes up rounding in the drawing.
      EXPECT_NEAR(seen, grey ? white * 128 / 255 : white, 2)
          << std::hex << pixels.first << " against " << pixels.second;
    }
  };
  Game.Tap(page + "Party Page/Button_Party_Independent");
  Game.Frames(2);
  for (const char* party : {"Reformist", "Principlist"}) {
    SCOPED_TRACE(party);
    expectGrey(drawn(page + "Party Page/Button_Party_" + party), true);
  }
  Game.Tap(page + "Next");
  Game.Tap(page + "Character Page/Character 1");
  Game.Frames(2);
  for (int look : {0, 1, 2}) {
    SCOPED_TRACE(look);
    // Only the tapped card keeps its full colour. The chosen one is checked as well, so a screen
    // that greyed all three would fail.
    expectGrey(drawn(page + "Character Page/Character " + std::to_string(look)), look != 1);
  }
  // Pressing a grey card still shows the press, over the grey.
  engine::Vector2 at = Game.ScreenPointOf(page + "Character Page/Character 0");
  uint32_t before = drawn(page + "Character Page/Character 0").first;
  // The pointer is held down without a release, because the pressed colour lasts only that long.
  // The frame after it lets the button react before the pixel is read.
  Game.GetEngine().GetInput().PointerDown(0, at);
  Game.Frames(1);
  uint32_t held = drawn(page + "Character Page/Character 0").first;
  Game.GetEngine().GetInput().PointerUp(0, at);
  Game.Frames(1);
  EXPECT_LT(held & 0xFF, before & 0xFF) << "the pressed colour darkens the grey card";
}

}  // namespace
