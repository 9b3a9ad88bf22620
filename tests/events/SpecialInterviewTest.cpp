// The special interview played as a turn's element through the scene's own screen, its buttons,
// the turn stream and the loading overlay, on the simulated clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameInstance.h"
#include "core/ResourceTables.h"
#include "engine/AudioClip.h"
#include "engine/Scene.h"
#include "engine/TextRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "events/SpecialInterviewUI.h"
#include "events/SpokespersonUI.h"
#include "support/GameFixture.h"

namespace {

using namespace testing_support;

const std::string kRoot = "Canvas/Special Interview";

class SpecialInterviewTest : public ::testing::Test {
 protected:
  SpecialInterviewTest() : Game(ScreenKind::RealScreens) {
    // The listener captures this, so Heard is declared last: members are destroyed in reverse
    // order, and it goes before Exits and Game.
    Heard += Game.Channel("RequestForExitSpecialInterview").OnRaise.Add([this] { ++Exits; });
  }

  SpecialInterviewUI& Screen() {
    return *Game.GetEngine().GetScene().FindObjectOfType<SpecialInterviewUI>(true);
  }
  // An interview whose question q has answers of the values given (its short texts "q.a").
  SpecialInterviewSO& Interview(const std::vector<std::vector<float>>& values, float max,
                                BaseEffectorSO* effects) {
    // Made is shared with Friendship, so an id depends on the order of creation. After one
    // Friendship call the first interview is fx.interview1, not fx.interview0.
    auto& made =
        Game.GetEngine().Assets().Add<SpecialInterviewSO>("fx.interview" + std::to_string(Made++));
    for (size_t q = 0; q < values.size(); ++q) {
      SpecialInterviewData question;
      question.Question = "پرسش " + std::to_string(q + 1);
      for (size_t a = 0; a < values[q].size(); ++a)
        question.Answers.push_back({std::to_string(q + 1) + "." + std::to_string(a + 1),
                                    "long " + std::to_string(q + 1), values[q][a]});
      made.Data.push_back(question);
    }
    // The answers' sum is divided by this before a row is looked up, so it sets the scale of the
    // thresholds: a sum of 1 with a maximum of 3 is compared as 0.33.
    made.AnswerValueMax = max;
    made.EffectsData = effects;
    made.ResultText = "نتیجهٔ " + made.Id();
    return made;
  }
  // Rows of friendship changes: each threshold moves one country by its value.
  SpecialInterviewEffectorOnFriendshipSO& Friendship(
      const std::vector<std::pair<float, std::vector<EffectOnFriendshipData>>>& rows) {
    auto& made = Game.GetEngine().Assets().Add<SpecialInterviewEffectorOnFriendshipSO>(
        "fx.friendship" + std::to_string(Made++));
    for (const auto& [threshold, countries] : rows) made.Effects.push_back({threshold, countries});
    return made;
  }
  // Reads the current value through the preferences. Tests read it before Play and again after the
  // result, then compare the difference, so they don't depend on a country's starting value.
  float FriendshipOf(Country country) {
    return GameInstance::Instance->ResourcesDefaultValues->GetCountryDynamicFrindship(country,
                                                                                      Game.Prefs());
  }

  // Puts all the items into one turn, in order, so several interviews follow each other on the
  // same screen object. Returns once the interview's root is showing, which may be before its
  // first question is.
  void Play(std::vector<const SerializedBaseData*> items) {
    Game.Save->SavePlayerPassedCongressLoop(true);
    Game.LoadTurn(Game.MakeGame({items}), 0);
    ASSERT_TRUE(Game.WaitFor([&] { return Game.ShowingPath(kRoot); }, 2));
  }
  // The result page takes taps once it has faded in.
  void SettleResult() { Game.Frames(45); }
  // Takes a path below kRoot and returns as soon as it shows, or false when the time runs out.
  // DoubleTap and Game.Tap need the full path instead.
  bool WaitFor(const std::string& path, double seconds = 3) {
    return Game.WaitFor([&] { return Game.ShowingPath(kRoot + "/" + path); }, seconds);
  }
  // One question through its buttons: the tap on the question, the answer `pick`, the tap on
  // the long answer.
  void Answer(int pick) {
    ASSERT_TRUE(WaitFor("Question Group")) << "question " << Screen().QuestionIndex + 1;
    ASSERT_TRUE(Game.Tap(kRoot + "/Question Group/Tap Area"));
    // Picks count from 0 and button names from 1, so pick 3 taps ShortAnswer_04. Only picks 0 to 3
    // have a button.
    const std::string button = "Short Answer Group/ShortAnswer_0" + std::to_string(pick + 1);
    ASSERT_TRUE(WaitFor(button));
    ASSERT_TRUE(Game.Tap(kRoot + "/" + button));
    ASSERT_TRUE(WaitFor("Long Answer Group"));
    ASSERT_TRUE(Game.Tap(kRoot + "/Long Answer Group/Tap Area"));
  }
  // Needs exactly one pick per question. With too few, the next question is up instead of the
  // result and the wait for Close fails; with too many, the wait for another question fails.
  void AnswerAll(const std::vector<int>& picks) {
    for (int pick : picks) {
      Answer(pick);
      // A failed ASSERT in Answer returns from Answer alone. Without this check the loop would go
      // on tapping a screen in the wrong step and bury the first failure under later ones. The
      // tests check again after AnswerAll for the same reason.
      if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(WaitFor("Result Group/Board/Close"));
    SettleResult();
  }
  // Two taps at the place of `path`, the second wherever the first left the screen.
  bool DoubleTap(const std::string& path) {
    if (!Game.ShowingPath(path)) return false;
    // The point is taken before the first tap, because that tap may hide the object and leave
    // nothing to measure. The taps then go to the raw pointer input, so the second one lands on
    // whatever is there by then.
    const engine::Vector2 at = Game.ScreenPointOf(path);
    for (int tap = 0; tap < 2; ++tap) {
      Game.GetEngine().GetInput().PointerDown(0, at);
      // A frame runs after the press and another after the release, so the engine meets them as
      // separate events. The second press comes two frames after the first.
      Game.Frames(1);
      Game.GetEngine().GetInput().PointerUp(0, at);
      Game.Frames(1);
    }
    return true;
  }
  // Matches the start of each logged call: rfind from position 0 can only find the prefix there. A
  // prefix cut at the bracket, such as "Audio:PlayVocal(", counts the calls for every clip.
  size_t Count(const std::string& prefix) const {
    return static_cast<size_t>(
        std::count_if(Game.Calls.begin(), Game.Calls.end(),
                      [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
  }

  GameFixture Game;
  int Made = 0;
  int Exits = 0;
  engine::Subscriptions Heard;
};

TEST_F(SpecialInterviewTest, TheSumOverItsMaximumPicksTheRowItReachesAndShowsItsCountries) {
  auto& rows = Friendship({{0.0f, {{Country::Spain, -0.1f}}},
                           {0.3f, {{Country::Germany, 0.05f}, {Country::France, -0.04f}}},
                           {0.5f, {{Country::Italy, 0.1f}}}});
  const float germany = FriendshipOf(Country::Germany);
  const float france = FriendshipOf(Country::France);
  const float spain = FriendshipOf(Country::Spain);
  const float italy = FriendshipOf(Country::Italy);
  // 1 + 0.5 − 0.5 over 3 is a third: past 0.3, short of 0.5.
  Play({&Interview({{1.0f, -1.0f}, {0.0f, 0.5f}, {-0.5f, 1.0f}}, 3.0f, &rows)});
  // Picks the values 1.0, 0.5 and −0.5. Only the 0.3 row applies, although 0.0 is passed too, so
  // Spain must stay as it was along with Italy.
  AnswerAll({0, 1, 0});
  if (HasFatalFailure()) return;

  EXPECT_FLOAT_EQ(Screen().AnswerValues, 1.0f);
  EXPECT_NEAR(FriendshipOf(Country::Germany), germany + 0.05f, 1e-5f);
  EXPECT_NEAR(FriendshipOf(Country::France), france - 0.04f, 1e-5f);
  EXPECT_FLOAT_EQ(FriendshipOf(Country::Spain), spain);
  EXPECT_FLOAT_EQ(FriendshipOf(Country::Italy), italy);
  EXPECT_EQ(Screen().ResultText->Text, "نتیجهٔ fx.interview1");

  // One item per pair, in the row's order from the right, one step apart.
  ASSERT_EQ(Screen().EffectorUIItemsList.size(), 2u);
  const std::string names[] = {"آلمان", "فرانسه"};
  // Fractions are shown as percentages in Persian digits: 0.05 is ۵٪ and −0.04 is −۴٪. The
  // left-to-right mark in front keeps the sign before the number within right-to-left text.
  const std::string changes[] = {"\u200E+۵٪", "\u200E−۴٪"};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EffectorItem& item = *Screen().EffectorUIItemsList[i];
    EXPECT_EQ(item.ItemName->Text, names[i]);
    EXPECT_EQ(item.ItemChange->Text, changes[i]);
    EXPECT_TRUE(item.GetGameObject().ActiveInHierarchy());
  }
  auto x = [&](size_t i) {
    return Screen()
        .EffectorUIItemsList[i]
        ->GetGameObject()
        .GetComponent<engine::RectTransform>()
        ->AnchoredPosition.X;
  };
  EXPECT_FLOAT_EQ(x(0) - x(1), Screen().EffectedItemsSpace);
  // The check above would also pass with a spacing of zero, both items on one spot, or a negative
  // one, which reverses them. This rules out both.
  EXPECT_GT(x(0), x(1)) << "the first item on the right";
}

TEST_F(SpecialInterviewTest, AQuestionOfSixAnswersShowsFourButtons) {
  // Six answers come first and two after, so the buttons must be capped at four and then reduced
  // when the next question reuses them.
  Play({&Interview({{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}, {1.0f, 0.0f}}, 2.0f, nullptr)});
  ASSERT_TRUE(WaitFor("Question Group"));
  ASSERT_TRUE(Game.Tap(kRoot + "/Question Group/Tap Area"));
  ASSERT_TRUE(WaitFor("Short Answer Group"));
  // Laid out two by two and read by k: button 3 gives row 1, column 0, which is "1.3".
  const std::string shown[][2] = {{"1.1", "1.2"}, {"1.3", "1.4"}};
  for (int k = 1; k <= 4; ++k) {
    const std::string button = kRoot + "/Short Answer Group/ShortAnswer_0" + std::to_string(k);
    ASSERT_TRUE(Game.ShowingPath(button)) << k;
    EXPECT_EQ(Game.GetEngine()
                  .GetScene()
                  .FindByPath(button + "/Label")
                  ->GetComponent<engine::UIText>()
                  ->Text,
              shown[(k - 1) / 2][(k - 1) % 2]);
  }
  // The second question has two: the buttons of the first's third and fourth answers go.
  ASSERT_TRUE(Game.Tap(kRoot + "/Short Answer Group/ShortAnswer_04"));
  ASSERT_TRUE(WaitFor("Long Answer Group"));
  // The fourth button must carry the fourth answer's value, 0.4. It is already in the sum while
  // the long answer is up, before the tap that leaves it.
  EXPECT_FLOAT_EQ(Screen().AnswerValues, 0.4f);
  ASSERT_TRUE(Game.Tap(kRoot + "/Long Answer Group/Tap Area"));
  ASSERT_TRUE(WaitFor("Question Group"));
  ASSERT_TRUE(Game.Tap(kRoot + "/Question Group/Tap Area"));
  ASSERT_TRUE(WaitFor("Short Answer Group"));
  for (int k = 1; k <= 4; ++k)
    EXPECT_EQ(Game.ShowingPath(kRoot + "/Short Answer Group/ShortAnswer_0" + std::to_string(k)),
              k <= 2)
        << k;
}

TEST_F(SpecialInterviewTest,
       ASecondInterviewOfTheTurnStartsFromNothingAndAnotherEffectorShowsNoItems) {
  // Carried over, the second's −1 would join the first's +1 at 0 and reach France's row.
  auto& first = Friendship({{0.0f, {{Country::Japan, 0.02f}}}});
  auto& second =
      Friendship({{-1.0f, {{Country::Germany, -0.1f}}}, {0.0f, {{Country::France, 0.1f}}}});
  auto& popularity = Game.GetEngine().Assets().Add<SpokepersonEffectorOnPopularitySO>("fx.pop");
  popularity.Effects.push_back({0.0f, 0.05f});
  const float germany = FriendshipOf(Country::Germany);
  const float france = FriendshipOf(Country::France);
  const float japan = FriendshipOf(Country::Japan);
  // A braced list is evaluated from left to right, and the two Friendship calls have used numbers
  // 0 and 1, so these are fx.interview2, 3 and 4. The waits below rely on those ids.
  Play({&Interview({{1.0f}}, 1.0f, &first), &Interview({{-1.0f}}, 1.0f, &second),
        &Interview({{1.0f}}, 1.0f, &popularity)});

  AnswerAll({0});
  if (HasFatalFailure()) return;
  EXPECT_EQ(Screen().EffectorUIItemsList.size(), 1u);
  ASSERT_TRUE(Game.Tap(kRoot + "/Result Group/Board/Close"));
  // The next interview, once the screen has come up again.
  ASSERT_TRUE(Game.WaitFor(
      [&] { return Screen().Data != nullptr && Screen().Data->Id() == "fx.interview3"; }, 3));
  ASSERT_TRUE(WaitFor("Question Group"));
  EXPECT_FALSE(Game.ShowingPath(kRoot + "/Result Group"));
  // The first interview's item for Japan must be gone before the second has a result of its own,
  // or it would stand among the new ones.
  EXPECT_TRUE(Screen().EffectorUIItemsList.empty());
  AnswerAll({0});
  if (HasFatalFailure()) return;
  EXPECT_FLOAT_EQ(Screen().AnswerValues, -1.0f);
  EXPECT_NEAR(FriendshipOf(Country::Germany), germany - 0.1f, 1e-5f);
  EXPECT_FLOAT_EQ(FriendshipOf(Country::France), france);
  // Japan has moved by 0.02 once: the second interview neither repeats the first one's change nor
  // undoes it.
  EXPECT_NEAR(FriendshipOf(Country::Japan), japan + 0.02f, 1e-5f);
  ASSERT_TRUE(Game.Tap(kRoot + "/Result Group/Board/Close"));

  // A popularity effector is not the interview's kind: the page shows its text and no items.
  const float stored = Game.Prefs().GetFloat("PlayerPopularitySave_Record01", 50.0f);
  ASSERT_TRUE(Game.WaitFor(
      [&] { return Screen().Data != nullptr && Screen().Data->Id() == "fx.interview4"; }, 3));
  AnswerAll({0});
  if (HasFatalFailure()) return;
  EXPECT_EQ(Screen().ResultText->Text, "نتیجهٔ fx.interview4");
  EXPECT_TRUE(Screen().EffectorUIItemsList.empty());
  // Looks at the scene's own children as well as the list, since clearing the list alone could
  // leave item objects on the page.
  EXPECT_EQ(Game.GetEngine()
                .GetScene()
                .FindByPath(kRoot + "/Result Group/Board/Items")
                ->Children()
                .size(),
            0u);
  EXPECT_FLOAT_EQ(Game.Prefs().GetFloat("PlayerPopularitySave_Record01", 50.0f), stored);
  EXPECT_FLOAT_EQ(popularity.result.EffectdPopularityValue, 0.0f) << "never asked for a row";
}

TEST_F(SpecialInterviewTest, ASecondTapOnEveryStepActsOnceAndTheCloseRaisesTheExitOnce) {
  // A row without countries: 1.75 over 3 is about 0.58 and reaches it, yet no friendship changes.
  auto& rows = Friendship({{0.0f, {}}});
  Play({&Interview({{1.0f, 0.0f}, {0.5f, 0.0f}, {0.25f, 0.0f}}, 3.0f, &rows)});
  for (int q = 0; q < 3; ++q) {
    SCOPED_TRACE(q);
    ASSERT_TRUE(WaitFor("Question Group"));
    EXPECT_EQ(Screen().QuestionText->Text, "پرسش " + std::to_string(q + 1)) << "none skipped";
    ASSERT_TRUE(DoubleTap(kRoot + "/Question Group/Tap Area"));
    ASSERT_TRUE(WaitFor("Short Answer Group/ShortAnswer_01"));
    ASSERT_TRUE(DoubleTap(kRoot + "/Short Answer Group/ShortAnswer_01"));
    // Another answer while the first one's long form is coming.
    Game.Tap(kRoot + "/Short Answer Group/ShortAnswer_02");
    ASSERT_TRUE(WaitFor("Long Answer Group"));
    ASSERT_TRUE(DoubleTap(kRoot + "/Long Answer Group/Tap Area"));
  }
  ASSERT_TRUE(WaitFor("Result Group/Board/Close"));
  SettleResult();
  // 1.0 + 0.5 + 0.25. The values differ, so a slip shows in the sum: the second answer counted
  // twice would give 2.25, and the 0.0 answer replacing the first would give 0.75.
  EXPECT_FLOAT_EQ(Screen().AnswerValues, 1.75f);
  std::vector<std::string> reports;
  // Other events may be logged during the turn, so only the interview's own are kept. Their
  // question and answer numbers count from 0, and a repeated tap would add a fourth report.
  for (const std::string& event : Game.Analytics->Events)
    if (event.rfind("SpecialInterview:", 0) == 0) reports.push_back(event);
  EXPECT_EQ(reports, (std::vector<std::string>{"SpecialInterview:Q : 0, Ans : 0",
                                               "SpecialInterview:Q : 1, Ans : 0",
                                               "SpecialInterview:Q : 2, Ans : 0"}));
  ASSERT_TRUE(DoubleTap(kRoot + "/Result Group/Board/Close"));
  EXPECT_EQ(Exits, 1);
}

TEST_F(SpecialInterviewTest,
       TheStudioMusicFadesInQuietlyAndFadesOutOnCloseAndOnlyVoicedQuestionsSpeak) {
  // The first question has a voice, the second none: only the whoosh marks it.
  SpecialInterviewSO& interview = Interview({{1.0f}, {1.0f}}, 2.0f, nullptr);
  interview.Data[0].QuestionAudio =
      Game.GetEngine().Assets().Find<engine::AudioClip>("audio.Sfx_Congress_Answer");
  // Without the clip the first question would be voiceless too, and the test would fail later on a
  // count that says nothing about the cause.
  ASSERT_NE(interview.Data[0].QuestionAudio, nullptr);
  Play({&interview});
  EXPECT_EQ(Count("Audio:PlayMusic(audio.Music_SpecialInterview,fade,0.15,loop)"), 1u);
  AnswerAll({0, 0});
  // The two counts work together: one vocal in all, and that one is the first question's clip, so
  // the second question played none.
  EXPECT_EQ(Count("Audio:PlayVocal("), 1u);
  EXPECT_EQ(Count("Audio:PlayVocal(audio.Sfx_Congress_Answer)"), 1u);
  if (HasFatalFailure()) return;
  // Music may have been stopped earlier in the run, so the count is taken just before the close
  // and only the increase is checked.
  const size_t stops = Count("Audio:StopMusic(fade)");
  ASSERT_TRUE(Game.Tap(kRoot + "/Result Group/Board/Close"));
  Game.Settle();
  EXPECT_EQ(Count("Audio:StopMusic(fade)"), stops + 1);
  EXPECT_FALSE(Game.ShowingPath(kRoot));
}

// Every authored text of the four press scenes fits its frame at the size its label may shrink
// to: the question, each short answer on a button, each long answer and the result text.
TEST(PressSceneContentTest, EveryAuthoredTextFitsItsFrame) {
  GameFixture game(ScreenKind::RealScreens);
  engine::TextService& fonts = game.GetEngine().Service<engine::TextService>();
  // Lays the text out with the label's own font, style and wrapping, and compares the result with
  // its frame on the canvas. Returning an AssertionResult lets a failure print the path, both
  // sizes and the text.
  auto fits = [&](const std::string& path, const std::string& text) {
    auto* label = game.GetEngine().GetScene().FindByPath(path)->GetComponent<engine::UIText>();
    engine::CanvasPlacement placement;
    if (label == nullptr || !engine::PlaceOnCanvas(*label->Transform(), placement))
      return ::testing::AssertionFailure() << path << " is not placed";
    engine::TextStyle style = label->Style();
    // A best-fit label is measured at its smallest size, since a text too large there cannot
    // shrink further. Any other label has just its fixed size.
    style.Size = label->BestFit ? label->MinFontSize : label->FontSize;
    const engine::Rect box = placement.Bounds();
    engine::TextLayout layout =
        (label->Bold ? fonts.Bold() : fonts.Regular())
            .Layout(text, style, label->Wrap ? static_cast<int>(box.Width) : 0);
    // Both sides matter: a wrapped text usually runs out of height, while an unwrapped one stays
    // on its line and runs out of width.
    if (layout.Width <= box.Width && layout.Height <= box.Height)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << path << ": " << layout.Width << "×" << layout.Height << " in " << box.Width << "×"
           << box.Height << ": " << text;
  };
  struct Scene {
    std::string Root;
    // Points into the asset instead of copying its questions, so game must outlive the list of
    // scenes.
    const std::vector<SpecialInterviewData>* Questions;
    std::string ResultText;
  };
  auto& assets = game.GetEngine().Assets();
  std::vector<Scene> scenes;
  for (const char* id : {"story.interview.03", "story.interview.07"}) {
    const auto* data = assets.Find<SpecialInterviewSO>(id);
    ASSERT_NE(data, nullptr) << id;
    scenes.push_back({"Canvas/Special Interview", &data->Data, data->ResultText});
  }
  for (const char* id : {"story.spokesperson.05", "story.spokesperson.08"}) {
    const auto* data = assets.Find<SpokespersonSO>(id);
    ASSERT_NE(data, nullptr) << id;
    scenes.push_back({"Canvas/Spokesperson", &data->Data, data->ResultText});
  }
  for (const Scene& scene : scenes) {
    EXPECT_TRUE(fits(scene.Root + "/Result Group/Board/Text", scene.ResultText));
    for (const SpecialInterviewData& question : *scene.Questions) {
      EXPECT_TRUE(fits(scene.Root + "/Question Group/Question/Text", question.Question));
      // The screens offer four buttons, so a fifth authored answer could never be chosen.
      EXPECT_LE(question.Answers.size(), 4u) << question.Question;
      for (const AnswerData& answer : question.Answers) {
        // Every short answer is measured on the first button, which speaks for the other three
        // only as long as their labels share its frame and font sizes.
        EXPECT_TRUE(
            fits(scene.Root + "/Short Answer Group/ShortAnswer_01/Label", answer.ShortAnswer));
        EXPECT_TRUE(fits(scene.Root + "/Long Answer Group/Card/Text", answer.LongAnswer));
      }
    }
  }
}

}  // namespace
