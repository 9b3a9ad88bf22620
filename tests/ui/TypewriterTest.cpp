/*
 * Checks that text is typed into a label step by step, with rich-text tags, a cursor, delays,
 * stopping, restarting and the enable and collision triggers. The fixture puts a label and a
 * typewriter on one object and counts the finished events. Type starts a run and resets the
 * recording; RunUntilDone then steps the engine and records each change of the label. Shown and
 * Changes run in parallel, so the same index gives a text and its frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/UIGraphics.h"
#include "ui/typewriterUI_v2.h"

namespace {

// A label with a typewriter, and a recorder of what the label shows frame by frame.
class TypewriterTest : public testing::Test {
 protected:
  TypewriterTest() {
    Object = &Game.GetScene().CreateObject("Line");
    Label = Object->AddComponent<engine::UIText>();
    Writer = Object->AddComponent<typewriterUI_v2>();
    // The callback captures the fixture, so the subscription is kept as a member and ends with it.
    DoneWatch = Writer->OnWrittingDone.Add([this] { ++Done; });
    Game.RunFrames(1);
  }

  void Type(const std::string& text) {
    Label->Text = text;
    Writer->StartTypewriter();
    // The first entry is what the label shows right after the start, before a frame has run:
    // empty, or the cursor alone when it is set to show during the delay.
    Shown = {Label->Text};
    Changes = {0};
  }

  // Steps frames until typing ends (or `limit` frames), keeping each new label text and the
  // frame it appeared in.
  void RunUntilDone(int limit = 2000) {
    // Frames are counted from this call, not from Type, so frames a test runs in between are left
    // out of Changes. The limit keeps typing that never ends from hanging the test.
    for (int frame = 1; frame <= limit && Writer->IsTyping; ++frame) {
      Game.RunFrames(1);
      if (Label->Text != Shown.back()) {
        Shown.push_back(Label->Text);
        Changes.push_back(frame);
      }
    }
  }

  engine::Engine Game;
  engine::GameObject* Object = nullptr;
  engine::UIText* Label = nullptr;
  typewriterUI_v2* Writer = nullptr;
  int Done = 0;
  engine::Subscription DoneWatch;
  std::vector<std::string> Shown;
  std::vector<int> Changes;
};

TEST_F(TypewriterTest, TypesOneWholeCharacterAtATime) {
  Type("سلام!");
  EXPECT_TRUE(Writer->IsTyping);
  EXPECT_EQ(Writer->writer, "سلام!");
  RunUntilDone();
  EXPECT_EQ(Shown, (std::vector<std::string>{"", "س", "سل", "سلا", "سلام", "سلام!"}))
      << "Persian letters are never split into bytes";
  EXPECT_FALSE(Writer->IsTyping);
  EXPECT_EQ(Done, 1);
  Game.RunFrames(30);
  EXPECT_EQ(Label->Text, "سلام!");
  EXPECT_EQ(Done, 1);
}

TEST_F(TypewriterTest, ATagIsShownWholeAndTypedWithoutTheCharacterWait) {
  // A quarter of a second is 15 frames at 60 a second, long enough to tell a waited character from
  // one typed in a single frame.
  Writer->timeBtwChars = 0.25f;
  Type("a<b>c</b>d");
  RunUntilDone();
  EXPECT_EQ(Shown, (std::vector<std::string>{"", "a", "a<b>", "a<b>c", "a<b>c</b>", "a<b>c</b>d"}));
  for (const std::string& text : Shown)
    EXPECT_EQ(text.rfind('<') == std::string::npos || text.rfind('>') > text.rfind('<'), true)
        << "half a tag in '" << text << "'";
  // Each plain character waits timeBtwChars; the tag's own characters take a frame each.
  const int plain = Changes[3] - Changes[2];    // "a<b>" to "a<b>c"
  const int withTag = Changes[2] - Changes[1];  // "a" to "a<b>": the wait, then "<b"
  EXPECT_GE(plain, 14);
  // If each of the three characters of the opening tag waited, the gap would be about 45 frames
  // against 15 for a plain one, far beyond the allowed 3.
  EXPECT_LE(withTag - plain, 3) << "the tag was typed with waits";
  EXPECT_EQ(Done, 1);
}

TEST_F(TypewriterTest, TheCursorFollowsOnlyTheLastTypedCharacter) {
  struct Case {
    bool BeforeDelay;
    const char* WhileWaiting;
  };
  for (Case c : {Case{false, ""}, Case{true, "|"}}) {
    SCOPED_TRACE(c.BeforeDelay ? "cursor before the delay" : "no cursor before the delay");
    Writer->leadingChar = "|";
    Writer->leadingCharBeforeDelay = c.BeforeDelay;
    Writer->delayBeforeStart = 1.0f;
    Type("ab<i>c</i>");
    // 30 frames are half of the one-second delay, so no character has been typed yet.
    Game.RunFrames(30);
    EXPECT_EQ(Label->Text, c.WhileWaiting) << "half way through the delay";
    RunUntilDone();
    // Only the last five texts are compared, because the first one differs between the two cases.
    EXPECT_EQ(std::vector<std::string>(Shown.end() - 5, Shown.end()),
              (std::vector<std::string>{"ab|", "ab<i>|", "ab<i>c|", "ab<i>c</i>|", "ab<i>c</i>"}));
    EXPECT_EQ(Label->Text, "ab<i>c</i>") << "the finished text has no cursor";
  }
}

TEST_F(TypewriterTest, StopShowsTheWholeTextAtOnce) {
  Type("<color=#FF0000>خبر</color> فوری");
  Game.RunFrames(20);
  ASSERT_TRUE(Writer->IsTyping);
  Writer->StopTypeWriter();
  EXPECT_EQ(Label->Text, "<color=#FF0000>خبر</color> فوری");
  EXPECT_FALSE(Writer->IsTyping);
  // Stopping by hand counts as finishing and raises the event once; the later frames must not
  // raise it again.
  EXPECT_EQ(Done, 1);
  Game.RunFrames(120);
  EXPECT_EQ(Label->Text, "<color=#FF0000>خبر</color> فوری") << "typing does not go on";
  EXPECT_EQ(Done, 1);
}

TEST_F(TypewriterTest, StartingAgainTypesTheNewTextFromTheStart) {
  Type("first line");
  Game.RunFrames(20);
  Type("xy");
  RunUntilDone();
  EXPECT_EQ(Shown, (std::vector<std::string>{"", "x", "xy"}));
  // Unlike StopTypeWriter, starting over drops the running text without raising the event, so only
  // the second text counts.
  EXPECT_EQ(Done, 1) << "the stopped typing never finished";
}

TEST_F(TypewriterTest, AnUnclosedLessThanSignIsKeptInTheFinishedText) {
  Type("a < b");
  RunUntilDone();
  EXPECT_EQ(Label->Text, "a < b");
}

TEST_F(TypewriterTest, StartsWhenEnabledAndClearsAtStart) {
  engine::GameObject& object = Game.GetScene().CreateObject("Other");
  // The object stays inactive while it is set up, so the options are already in place when
  // activation reads them.
  object.SetActive(false);
  auto* label = object.AddComponent<engine::UIText>();
  label->Text = "abc";
  auto* writer = object.AddComponent<typewriterUI_v2>();
  writer->startOnEnable = true;
  object.SetActive(true);
  EXPECT_TRUE(writer->IsTyping);
  EXPECT_EQ(writer->writer, "abc");
  Game.RunFrames(60);
  EXPECT_EQ(label->Text, "abc");

  engine::GameObject& cleared = Game.GetScene().CreateObject("Cleared");
  cleared.SetActive(false);
  auto* clearedLabel = cleared.AddComponent<engine::UIText>();
  clearedLabel->Text = "authored";
  cleared.AddComponent<typewriterUI_v2>()->clearAtStart = true;
  cleared.SetActive(true);
  // Clearing does not happen during activation; the authored text is still there until the first
  // frame has run.
  EXPECT_EQ(clearedLabel->Text, "authored");
  Game.RunFrames(1);
  EXPECT_EQ(clearedLabel->Text, "");
}

TEST_F(TypewriterTest, CollisionsStartTypingAndEndIt) {
  struct Case {
    bool StartOnCollision;
    CollisionExitOptions Exit;
    const char* AfterExit;
  };
  const Case cases[] = {{true, CollisionExitOptions::complete, "abcdef"},
                        {true, CollisionExitOptions::clear, ""},
                        {false, CollisionExitOptions::complete, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.StartOnCollision ? "starts" : "does not start") + ", exit " +
                 std::string(engine::EnumName(c.Exit)));
    Writer->StopAllRoutines();
    // Each case reuses the same writer, so the text stored by the previous one is dropped. In the
    // last case nothing was started, and completing on exit puts this empty stored text into the
    // label in place of "abcdef".
    Writer->writer.clear();
    Label->Text = "abcdef";
    Writer->startOnCollision = c.StartOnCollision;
    Writer->collisionExitOptions = c.Exit;
    Writer->OnCollisionEnter2D();
    EXPECT_EQ(Label->Text, c.StartOnCollision ? "" : "abcdef");
    Game.RunFrames(15);
    Writer->OnCollisionExit2D();
    EXPECT_EQ(Label->Text, c.AfterExit);
    Game.RunFrames(60);
    EXPECT_EQ(Label->Text, c.AfterExit) << "typing stopped with the collision";
  }
}

}  // namespace
