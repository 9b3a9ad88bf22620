/*
 * Tests the animator, the events attached to its states, number and text formatting, and the
 * escaping of input that is echoed in messages. The animator tests build a one-object scene from
 * JSON and move time either with whole engine frames or by calling Advance with exact fractions.
 * The event tests add a component that records each operation together with the state it ran in,
 * so order and timing can be read from one list. The formatting and echo tests are tables of
 * inputs and expected texts and need no engine.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/EngineTypes.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace {

using engine::Animator;
using engine::Json;

// --- Animator --------------------------------------------------------------------------------

// Intro (0.5 s) leads into a looping Idle; Run's speed comes from a parameter; Die holds at its
// end; Broken leads into a state that does not exist.
constexpr const char* kHeroScene = R"({"objects": [{"name": "Hero", "components": [{
  "type": "Animator",
  "States": [
    {"Name": "Intro", "Length": 0.5, "Next": "Idle"},
    {"Name": "Idle", "Length": 1.0, "Loop": true},
    {"Name": "Run", "Length": 0.25, "SpeedParameter": "RunSpeed"},
    {"Name": "Die", "Length": 0.5},
    {"Name": "Broken", "Length": 0.25, "Next": "Nowhere"}
  ],
  "Parameters": [{"Name": "RunSpeed", "Value": 2}]
}]}]})";

// Loads the scene anew for each test, so the hero begins in Intro at time 0. The animator belongs
// to the scene; the fixture only points at it.
class AnimatorTest : public testing::Test {
 protected:
  AnimatorTest() {
    // The types must be known before the scene loads, because its JSON names the Animator by type.
    engine::RegisterEngineTypes(Game.Types());
    Game.LoadScene(Game.AddScene("hero", Json::parse(kHeroScene)));
    Hero = Game.GetScene().FindByPath("Hero")->GetComponent<Animator>();
  }
  engine::Engine Game;
  Animator* Hero = nullptr;
};

TEST_F(AnimatorTest, PlaysTheFirstStateFromTheStart) {
  ASSERT_NE(Hero, nullptr);
  EXPECT_EQ(Hero->CurrentStateName(), "Intro");
  EXPECT_TRUE(Hero->IsPlaying());
  EXPECT_EQ(Hero->CurrentStateTime(), 0.0f);
}

// Frames are 1/60 s; every expectation sits at least a frame away from a state's end, so float
// sums of frame times cannot tip it either way.
struct AnimatorCase {
  const char* Name;
  const char* Play;  // played after the load; empty: none
  // Set in every case, but it changes the timing only in the Run state.
  float RunSpeed;
  int Frames;
  const char* State;
  // False once a state without a usable next one has reached its end and holds there.
  bool Playing;
};

// googletest finds this by its name and uses it in failure messages; without it the struct would
// be printed as raw bytes.
void PrintTo(const AnimatorCase& c, std::ostream* os) {
  *os << c.Name;
}

// Adds the case parameter to the same fixture, so table cases and single tests share one scene.
class AnimatorFramesTest : public AnimatorTest, public testing::WithParamInterface<AnimatorCase> {};

TEST_P(AnimatorFramesTest, StateAfterFrames) {
  const AnimatorCase& c = GetParam();
  Hero->SetFloat("RunSpeed", c.RunSpeed);
  // Without a name to play, the hero carries on with Intro.
  if (*c.Play != '\0') Hero->Play(c.Play);
  Game.RunFrames(c.Frames);
  EXPECT_EQ(Hero->CurrentStateName(), c.State);
  EXPECT_EQ(Hero->IsPlaying(), c.Playing);
  EXPECT_TRUE(Hero->IsInState(c.State));
}

// The frame counts lie on both sides of a state's end. Intro and Die last 0.5 s, 30 frames, so 29
// is before and 31 after. Run lasts 15 frames at speed 1 and 7.5 at speed 2, so 7 still plays and
// 8 has ended. At speed 0 no number of frames finishes it. Broken ends after 15 frames and holds,
// because the state it leads to is not there.
const AnimatorCase kAnimatorCases[] = {
    {"StillInTheFirstStateBeforeItsEnd", "", 2, 29, "Intro", true},
    {"NextFollowsWhenTheStateEnds", "", 2, 31, "Idle", true},
    {"LoopKeepsPlaying", "", 2, 31 + 200, "Idle", true},
    {"StateWithoutNextPlaysToItsEnd", "Die", 2, 29, "Die", true},
    {"StateWithoutNextHoldsAtItsEnd", "Die", 2, 31, "Die", false},
    {"SpeedParameterTwoHalvesTheLength", "Run", 2, 7, "Run", true},
    {"SpeedParameterTwoEndsInHalfTheTime", "Run", 2, 8, "Run", false},
    {"SpeedParameterOneKeepsTheLength", "Run", 1, 14, "Run", true},
    {"SpeedParameterOneEndsOnTime", "Run", 1, 16, "Run", false},
    {"SpeedParameterZeroFreezes", "Run", 0, 300, "Run", true},
    {"MissingNextStateHolds", "Broken", 1, 20, "Broken", false},
};

// googletest builds test names from these, so each Name must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Animator, AnimatorFramesTest, testing::ValuesIn(kAnimatorCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AnimatorTest, TimeLeftOverAtTheEndOfAStateCarriesIntoTheNext) {
  // Binary fractions, so the sums are exact.
  Hero->Advance(0.75f);
  // Intro takes 0.5 of the 0.75 s step, and the remaining 0.25 s is spent in Idle.
  EXPECT_EQ(Hero->CurrentStateName(), "Idle");
  EXPECT_EQ(Hero->CurrentStateTime(), 0.25f);
  Hero->Advance(1.5f);  // Idle loops: 1.75 s into a 1 s loop
  EXPECT_EQ(Hero->CurrentStateTime(), 0.75f);
  EXPECT_EQ(Hero->CurrentNormalizedTime(), 0.75f);
}

TEST_F(AnimatorTest, PlaySwitchesAtOnceFromTheGivenNormalizedTime) {
  Game.RunFrames(5);
  // The last argument is a share of the state's length and not seconds: half of Die's 0.5 s is
  // 0.25 s.
  Hero->Play("Die", 0, 0.5f);
  EXPECT_EQ(Hero->CurrentStateName(), "Die");
  EXPECT_EQ(Hero->CurrentStateTime(), 0.25f);
  Hero->Play("Idle", 0, 7.0f);  // clamped to the state's end
  EXPECT_EQ(Hero->CurrentStateTime(), 1.0f);
}

TEST_F(AnimatorTest, PlayingAnUnknownStateWarnsAndKeepsTheCurrentOne) {
  engine::CaptureLogSink log;
  Game.RunFrames(5);
  // Remembered so that the check can tell a refused Play from one that restarts Intro.
  const float time = Hero->CurrentStateTime();
  Hero->Play("Dance");
  EXPECT_EQ(Hero->CurrentStateName(), "Intro");
  EXPECT_EQ(Hero->CurrentStateTime(), time);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Dance"));
}

TEST_F(AnimatorTest, TimeScaleAndDisablingHoldTheAnimation) {
  // Frames still run with a time scale of 0, but they add no animation time.
  Game.GetTime().TimeScale = 0.0f;
  Game.RunFrames(60);
  EXPECT_EQ(Hero->CurrentStateName(), "Intro");
  EXPECT_EQ(Hero->CurrentStateTime(), 0.0f);

  Game.GetTime().TimeScale = 1.0f;
  Hero->SetEnabled(false);
  Game.RunFrames(60);
  EXPECT_EQ(Hero->CurrentStateTime(), 0.0f);
  Hero->SetEnabled(true);
  // The 120 frames spent held left no trace, so Intro needs its full 30 frames from here and the
  // 31st finds Idle.
  Game.RunFrames(31);
  EXPECT_EQ(Hero->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, ParametersReadBackAndUnknownOnesAreZero) {
  EXPECT_EQ(Hero->GetFloat("RunSpeed"), 2.0f);
  EXPECT_EQ(Hero->GetFloat("Missing"), 0.0f);
  // Setting a parameter that the scene does not declare creates it.
  Hero->SetFloat("Fresh", 1.5f);
  EXPECT_EQ(Hero->GetFloat("Fresh"), 1.5f);
  // The authored length, not divided by the speed: RunSpeed is 2 here, yet the answer is 0.25 and
  // not 0.125.
  EXPECT_EQ(Hero->StateLength("Run"), 0.25f);
  EXPECT_EQ(Hero->StateLength("Missing"), 0.0f);
}

// --- Animation events ------------------------------------------------------------------------

// Writes down which of its operations ran and in which state of its animator.
class Bell : public engine::Component {
  TOLVARIS_COMPONENT(Bell)
 public:
  // Entries have the form Ring@Beat: the operation, then the state that was current when it ran.
  std::vector<std::string> Heard;
  // The names registered here are the ones the scene's events use in their operation fields; an
  // operation added to the class needs an entry here as well.
  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Operation("Ring", &Bell::Ring);
    b.Operation("Knock", &Bell::Knock);
    b.Operation("Switch", &Bell::Switch);
  }
  void Ring() { Note("Ring"); }
  void Knock() { Note("Knock"); }
  // Plays another state from within an event.
  void Switch() {
    // Noted before Play, because afterwards the current state would already be Hold and the entry
    // would name the wrong one.
    Note("Switch");
    GetGameObject().GetComponent<Animator>()->Play("Hold");
  }

 private:
  void Note(const std::string& what) {
    // Needs an Animator on the same object, since the result of the lookup is used directly.
    Heard.push_back(what + "@" + GetGameObject().GetComponent<Animator>()->CurrentStateName());
  }
};

// Beat loops with a ring at its start and a knock halfway; Once rings at its very end and leads
// into Beat; Hold knocks at its end and stays there; Jump switches to Hold a quarter in, before
// a knock it never reaches. Times are binary fractions, so the sums are exact.
constexpr const char* kDrumScene = R"({"objects": [{"name": "Drum", "components": [
  {"type": "Bell"},
  {"type": "Animator", "States": [
    {"Name": "Idle", "Length": 1.0, "Loop": true},
    {"Name": "Beat", "Length": 1.0, "Loop": true, "Events": [
      {"Time": 0.5, "Actions": [{"target": "Drum", "operation": "Knock"}]},
      {"Time": 0, "Actions": [{"target": "Drum", "operation": "Ring"}]}]},
    {"Name": "Once", "Length": 0.5, "Next": "Beat", "Events": [
      {"Time": 0.5, "Actions": [{"target": "Drum", "operation": "Ring"}]}]},
    {"Name": "Hold", "Length": 0.25, "Events": [
      {"Time": 0.25, "Actions": [{"target": "Drum", "operation": "Knock"}]}]},
    {"Name": "Jump", "Length": 1.0, "Events": [
      {"Time": 0.25, "Actions": [{"target": "Drum", "operation": "Switch"}]},
      {"Time": 0.5, "Actions": [{"target": "Drum", "operation": "Knock"}]}]}]}
]}]})";

class AnimationEventTest : public testing::Test {
 protected:
  AnimationEventTest() {
    engine::RegisterEngineTypes(Game.Types());
    // The Bell exists only in this test, so the engine's own registration does not cover it.
    Game.Types().RegisterComponent<Bell>();
    Game.LoadScene(Game.AddScene("drum", Json::parse(kDrumScene)));
    engine::GameObject* drum = Game.GetScene().FindByPath("Drum");
    Drum = drum->GetComponent<Animator>();
    // Points into the component, so it stays valid only while this scene is loaded.
    Heard = &drum->GetComponent<Bell>()->Heard;
  }
  engine::Engine Game;
  Animator* Drum = nullptr;
  std::vector<std::string>* Heard = nullptr;
};

TEST_F(AnimationEventTest, ALoopingStateRunsEachEventOncePerLoopInTimeOrder) {
  Drum->Play("Beat");
  Drum->Advance(0.25f);
  EXPECT_THAT(*Heard, testing::ElementsAre("Ring@Beat")) << "an event at 0 runs too";
  Drum->Advance(0.5f);
  // The time goes from 0.75 to 1.25, which wraps to 0.25 and passes only the ring at the loop's
  // start. The JSON lists the knock before the ring, so the order seen here comes from the times
  // and not from the list.
  Drum->Advance(0.5f);  // past the end: the knock is behind, the next loop rings
  EXPECT_THAT(*Heard, testing::ElementsAre("Ring@Beat", "Knock@Beat", "Ring@Beat"));
}

TEST_F(AnimationEventTest, AnEventAtTheEndRunsBeforeTheNextStateAndAHeldEndRunsOnce) {
  Drum->Play("Once");
  // The step passes Once's end at 0.5, where it rings, and carries 0.25 s into Beat, whose ring at
  // 0 runs too. Beat's knock at 0.5 is not reached.
  Drum->Advance(0.75f);
  EXPECT_THAT(*Heard, testing::ElementsAre("Ring@Once", "Ring@Beat"));
  Heard->clear();
  Drum->Play("Hold");
  // Hold ends after 15 of the 60 frames; for the other 45 it rests on the time of its event, which
  // must not run again.
  Game.RunFrames(60);
  EXPECT_THAT(*Heard, testing::ElementsAre("Knock@Hold"));
}

TEST_F(AnimationEventTest, PlayingFromALaterTimeSkipsTheEventsBeforeIt) {
  Drum->Play("Beat", 0, 0.5f);
  // The time goes from 0.5 to 0.75 with nothing in between; the next step wraps past 1.0 and meets
  // the ring at the start of the loop.
  Drum->Advance(0.25f);
  EXPECT_TRUE(Heard->empty()) << "the knock at the starting time counts as passed";
  Drum->Advance(0.5f);
  EXPECT_THAT(*Heard, testing::ElementsAre("Ring@Beat"));
}

TEST_F(AnimationEventTest, AnEventThatPlaysAnotherStateEndsTheStepThere) {
  Drum->Play("Jump");
  // The switch happens at 0.25, with 0.5 s of the step left. Carried over, that time would pass
  // Hold's end and add a knock to the list.
  Drum->Advance(0.75f);
  EXPECT_THAT(*Heard, testing::ElementsAre("Switch@Jump"));
  EXPECT_EQ(Drum->CurrentStateName(), "Hold");
  EXPECT_EQ(Drum->CurrentStateTime(), 0.0f) << "the rest of the step is not carried over";
  Drum->Advance(0.25f);
  EXPECT_THAT(*Heard, testing::ElementsAre("Switch@Jump", "Knock@Hold"));
}

TEST_F(AnimationEventTest, AnInactiveAnimatorRunsNoEvents) {
  Drum->Play("Beat");
  Drum->GetGameObject().SetActive(false);
  Game.RunFrames(120);
  // Even the ring at time 0 is missing, so Play alone runs no events; they wait until the animator
  // advances.
  EXPECT_TRUE(Heard->empty());
}

// --- Format ----------------------------------------------------------------------------------

struct FormatCase {
  const char* Name;
  // Already formatted: the call runs while the table is built, and the test body only compares.
  std::string Actual;
  const char* Expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.Name;
}

std::vector<FormatCase> FormatCases() {
  using engine::Format;
  // Only a brace pair around a valid index is replaced. Doubled braces are no escape here: in
  // {{0}} the inner {0} becomes the argument and the outer pair stays. A placeholder with a bad or
  // too large index is kept as written, not dropped and not reported as an error.
  return {
      {"TwoTexts", Format("{0} and {1}", "salt", "pepper"), "salt and pepper"},
      {"ArgumentsInAnyOrder", Format("{1} before {0}", 1, 2), "2 before 1"},
      {"ArgumentUsedTwice", Format("{0}-{0}", "ab"), "ab-ab"},
      {"WholeFloatHasNoFraction", Format("{0}%", 50.0f), "50%"},
      {"FloatFraction", Format("{0}", 12.5f), "12.5"},
      {"FloatShortestText", Format("{0}", 0.1f), "0.1"},
      {"DoubleShortestText", Format("{0}", 0.1), "0.1"},
      {"ThirdOfAFloat", Format("{0}", 1.0f / 3.0f), "0.33333334"},
      {"NegativeFloat", Format("{0}", -0.5f), "-0.5"},
      {"LargeInteger", Format("{0}", int64_t{-9000000000}), "-9000000000"},
      {"Flags", Format("{0}/{1}", true, false), "True/False"},
      {"StdString", Format("<{0}>", std::string("x")), "<x>"},
      {"IndexOutOfRangeLeftAsIs", Format("{0} and {2}", "a", "b"), "a and {2}"},
      {"NoArgumentsLeavesThePattern", Format("{0}"), "{0}"},
      {"NotANumberLeftAsIs", Format("{x}{}{-1}{ 0}", "a"), "{x}{}{-1}{ 0}"},
      {"UnclosedBraceLeftAsIs", Format("{0", "a"), "{0"},
      {"HugeIndexLeftAsIs", Format("{99999999999999999999}", "a"), "{99999999999999999999}"},
      {"BracesAroundAPlaceholder", Format("{{0}}", "a"), "{a}"},
      // Plain decimals however large or small: never the exponent form.
      {"HundredThousandFloat", Format("{0}", 100000.0f), "100000"},
      {"HundredThousandDouble", Format("{0}", 100000.0), "100000"},
      {"MillionAndAHalf", Format("{0}", 1500000.0f), "1500000"},
      {"TenMillionDouble", Format("{0}", 1e7), "10000000"},
      {"LargeWithFraction", Format("{0}", 123456.79f), "123456.79"},
      {"LargeNegative", Format("{0}", -250000.0f), "-250000"},
      {"LargestFloat", Format("{0}", 3.4028235e38f), "340282350000000000000000000000000000000"},
      {"TenMillionth", Format("{0}", 1e-7f), "0.0000001"},
      {"NegativeZero", Format("{0}", -0.0f), "-0"},
      {"NotANumber", Format("{0}", std::nanf("")), "NaN"},
      {"Infinite", Format("{0}/{1}", HUGE_VALF, -HUGE_VAL), "Infinity/-Infinity"},
      {"AppendedFloat",
       [] {
         std::string text = "total:";
         // AppendText adds to what the string already holds, so the label in front has to survive
         // both calls.
         engine::AppendText(text, 2500000.0f);
         text += ' ';
         engine::AppendText(text, 1e-6f);
         return text;
       }(),
       "total:2500000 0.000001"},
  };
}

class FormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, ReplacesIndexedPlaceholders) {
  EXPECT_EQ(GetParam().Actual, GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Format, FormatTest, testing::ValuesIn(FormatCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(FormatToText, FloatTextsReadBackToTheSameValue) {
  // Read back with from_chars: strtod reports subnormals as out of range.
  auto readBack = [](const std::string& text, auto value) {
    // Takes its type from the value, so one lambda parses floats as floats and doubles as doubles.
    // Reading a float's shortest text back as a double would give a slightly different number.
    decltype(value) back{};
    auto result = std::from_chars(text.data(), text.data() + text.size(), back);
    // The parse must use up the whole text; stopping early would mean that stray characters follow
    // the number.
    EXPECT_EQ(result.ptr, text.data() + text.size()) << text;
    EXPECT_EQ(back, value) << text;
    EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
  };
  // Covers the extremes: 1e-45f is read as the smallest float above zero, and 16777216 is 2^24,
  // beyond which floats can no longer hold every whole number.
  for (float value : {0.1f, 1e-7f, 3.4e38f, 123456.79f, -2.75f, 1e-45f, 16777216.0f, 0.0f})
    readBack(engine::ToText(value), value);
  // The first two are the smallest positive and the largest finite double, whose plain decimal
  // texts run to hundreds of characters.
  for (double value : {5e-324, 1.7976931348623157e308, 0.1, 1e21, -1234.5678})
    readBack(engine::ToText(value), value);
}

// Input repeated in a message reaches a terminal: nothing in it may act as a terminal command or
// turn the line around, and a huge input must not make a huge message. Ordinary text, Persian
// with its half-spaces included, is repeated as it is.
TEST(EchoInputTest, EscapesWhatATerminalWouldActOnAndCutsLongInput) {
  struct Case {
    const char* Name;
    // A std::string and not a char pointer, so that an input can contain a zero byte.
    std::string Input;
    std::string Echo;
  };
  const Case cases[] = {
      {"plain", "Canvas/Gallery/Play Sound", "Canvas/Gallery/Play Sound"},
      {"Persian with a half-space", "می\u200Cخواهم ۱۲", "می\u200Cخواهم ۱۲"},
      {"line breaks and tabs", "a\nb\r\tc", "a\\nb\\r\\tc"},
      {"a terminal command", "\x1B]0;title\x07\x1B[2J", "\\x1B]0;title\\x07\\x1B[2J"},
      {"a zero byte and DEL", std::string("a\0b\x7F", 4), "a\\x00b\\x7F"},
      {"a C1 control", "a\u0085b", "a\\u0085b"},
      {"a right-to-left override", "abc\u202Efed", "abc\\u202Efed"},
      {"an isolate", "\u2067x\u2069", "\\u2067x\\u2069"},
      {"bytes that are not UTF-8",
       "a\xFF\x80"
       "b",
       "a\\xFF\\x80b"},
      {"an overlong slash", "\xC0\xAF", "\\xC0\\xAF"},
      {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"a sequence cut at the end", "ab\xE2\x82", "ab\\xE2\\x82"},
      {"exactly the limit", std::string(120, 'x'), std::string(120, 'x')},
      {"one past the limit", std::string(121, 'x'), std::string(120, 'x') + "…(121 bytes)"},
      {"a megabyte", std::string(1 << 20, 'x'), std::string(120, 'x') + "…(1048576 bytes)"},
      {"Persian is cut by characters, not bytes",
       [] {
         std::string text;
         // The letter takes two bytes in UTF-8, so 130 of them make 260 bytes. A limit counted in
         // bytes would stop after 60 letters instead of 120.
         for (int i = 0; i < 130; ++i) text += "ب";
         return text;
       }(),
       [] {
         std::string text;
         for (int i = 0; i < 120; ++i) text += "ب";
         // The note gives the size of the whole input in bytes, although the cut is counted in
         // characters.
         return text + "…(260 bytes)";
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(engine::EchoInput(c.Input), c.Echo);
  }
  // The limit can be passed in; without it the cases above show 120.
  EXPECT_EQ(engine::EchoInput("abcdef", 3), "abc…(6 bytes)");
}

}  // namespace
