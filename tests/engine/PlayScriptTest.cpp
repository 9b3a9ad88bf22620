/*
 * Tests play scripts at two levels: text read into steps or faults, and steps run against a real
 * engine. The parsing tests mostly need no engine and compare steps or match parts of the error
 * text. The running tests load the content pack's gallery scene through Gallery, whose Play parses
 * a script and runs it on the same engine, so what one Play leaves on screen is what the next one
 * finds. Screenshots are checked last, both through the log line that announces them and through a
 * script step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "content/GamePack.h"
#include "content/GameTypes.h"
#include "engine/Engine.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/script/PlayScript.h"
#include "engine/ui/Controls.h"
#include "engine/ui/RectTransform.h"
#include "support/GameFixture.h"

namespace {

using Kind = engine::ScriptStep::Kind;
using ::testing::HasSubstr;

// Every field, so a failed comparison shows what was read.
std::string Show(const engine::ScriptStep& step) {
  // Numbers go out at the stream's default precision of six significant digits, so two values that
  // differ only beyond that print alike and would count as equal in the tests that compare this
  // text.
  std::ostringstream out;
  // The brackets make leading and trailing spaces visible, which matters for a quoted argument
  // such as "  spaced  " whose spaces must be kept.
  out << "kind " << static_cast<int>(step.Type) << " line " << step.Line << " text [" << step.Text
      << "] path [" << step.Path << "] value [" << step.Value << "] from (" << step.From.X << ", "
      << step.From.Y << ") to (" << step.To.X << ", " << step.To.Y << ") seconds " << step.Seconds
      << " frames " << step.Frames << " key " << static_cast<int>(step.KeyName);
  return out.str();
}

// Fields a row does not name keep the defaults of ScriptStep, so each row also checks that the
// parser left the others alone. For example "wheel -12 100 200.5" must put the signed count in
// Frames and the point in From, with To and Seconds untouched.
TEST(PlayScriptParseTest, EachStepReadsItsArguments) {
  struct Case {
    const char* Line;
    engine::ScriptStep Expected;  // Line and Text are filled in below
  };
  // An unquoted path given to press runs to the end of the line, spaces included. For wait-until a
  // last word written as seconds is the timeout: "Canvas/Gallery/Row 7 2.5s" gives the path ending
  // in "Row 7" and 2.5 seconds, while the quoted "Canvas/Odd 3s" keeps its 3s and gets the default
  // timeout.
  const Case cases[] = {
      {"press Canvas/Gallery/Controls/Play Sound",
       {.Type = Kind::Press, .Path = "Canvas/Gallery/Controls/Play Sound"}},
      {R"(press "Canvas/Odd \"Name\" \\ here")",
       {.Type = Kind::Press, .Path = R"(Canvas/Odd "Name" \ here)"}},
      {"  press\tCanvas/Tabbed  ", {.Type = Kind::Press, .Path = "Canvas/Tabbed"}},
      {"tap 960 540.5", {.Type = Kind::Tap, .From = {960, 540.5f}}},
      {"tap 0 1080", {.Type = Kind::Tap, .From = {0, 1080}}},
      {"drag 100 200 300 400",
       {.Type = Kind::Drag,
        .From = {100, 200},
        .To = {300, 400},
        .Seconds = engine::kDefaultDragSeconds}},
      {"drag 100 200 300 400 1.5s",
       {.Type = Kind::Drag, .From = {100, 200}, .To = {300, 400}, .Seconds = 1.5}},
      {"wheel 3 960 540", {.Type = Kind::Wheel, .From = {960, 540}, .Frames = 3}},
      {"wheel -12 100 200.5", {.Type = Kind::Wheel, .From = {100, 200.5f}, .Frames = -12}},
      {"type مریم رضایی", {.Type = Kind::Type, .Value = "مریم رضایی"}},
      {R"(type "  spaced  ")", {.Type = Kind::Type, .Value = "  spaced  "}},
      {"type-file /tmp/sms codes.log", {.Type = Kind::TypeFile, .Value = "/tmp/sms codes.log"}},
      {"key backspace", {.Type = Kind::PressKey, .KeyName = engine::Key::Backspace}},
      {"key Escape", {.Type = Kind::PressKey, .KeyName = engine::Key::Escape}},
      {"wait 1.5s", {.Type = Kind::WaitSeconds, .Seconds = 1.5}},
      {"wait 0s", {.Type = Kind::WaitSeconds, .Seconds = 0}},
      {"wait 10 frames", {.Type = Kind::WaitFrames, .Frames = 10}},
      {"wait 1 frame", {.Type = Kind::WaitFrames, .Frames = 1}},
      {"wait-until Canvas/Gallery/Status Bar",
       {.Type = Kind::WaitUntil,
        .Path = "Canvas/Gallery/Status Bar",
        .Seconds = engine::kDefaultWaitUntilSeconds}},
      {"wait-until Canvas/Gallery/Row 7 2.5s",
       {.Type = Kind::WaitUntil, .Path = "Canvas/Gallery/Row 7", .Seconds = 2.5}},
      {R"(wait-until "Canvas/Odd 3s")",
       {.Type = Kind::WaitUntil,
        .Path = "Canvas/Odd 3s",
        .Seconds = engine::kDefaultWaitUntilSeconds}},
      {R"(wait-until "Canvas/Odd 3s" 4s)",
       {.Type = Kind::WaitUntil, .Path = "Canvas/Odd 3s", .Seconds = 4}},
      {"expect Canvas/Gallery/Controls", {.Type = Kind::Expect, .Path = "Canvas/Gallery/Controls"}},
      {"expect-hidden Canvas/Gallery/Province Row/Drop/List",
       {.Type = Kind::ExpectHidden, .Path = "Canvas/Gallery/Province Row/Drop/List"}},
      {R"(expect-text "Canvas/Gallery/Status Bar/Text" ردیف ۷ انتخاب شد: افغانستان)",
       {.Type = Kind::ExpectText,
        .Path = "Canvas/Gallery/Status Bar/Text",
        .Value = "ردیف ۷ انتخاب شد: افغانستان"}},
      {R"(expect-text Canvas/Label "")", {.Type = Kind::ExpectText, .Path = "Canvas/Label"}},
      {"screenshot shots/one.PNG", {.Type = Kind::Screenshot, .Value = "shots/one.PNG"}},
      {"screenshot /tmp/with space.png",
       {.Type = Kind::Screenshot, .Value = "/tmp/with space.png"}},
  };
  for (const Case& c : cases) {
    // The trace adds the script line to each failure inside the loop, which would otherwise not
    // say which row it came from.
    SCOPED_TRACE(c.Line);
    engine::ScriptStep expected = c.Expected;
    // Any number other than the default would do; it shows that the line number passed in ends up
    // in the step.
    expected.Line = 4;
    std::string text = c.Line;
    // The step keeps its own text without the spaces around it. Only spaces are cut here: "
    // press\tCanvas/Tabbed  " starts at 2 and ends at 20, which leaves 19 characters with the
    // inner tab still there.
    expected.Text = text.substr(text.find_first_not_of(' '),
                                text.find_last_not_of(' ') - text.find_first_not_of(' ') + 1);
    // Comparing through Show prints both steps in full on a mismatch. It also means that a field
    // added to ScriptStep goes unchecked here until Show prints it.
    EXPECT_EQ(Show(engine::ParseScriptStep(c.Line, 4)), Show(expected));
  }
}

// Each malformed line must throw std::invalid_argument with the given words somewhere in its
// message. Another exception type is not caught here, so it fails the test.
TEST(PlayScriptParseTest, AMalformedStepSaysWhatIsWrongWithIt) {
  struct Case {
    const char* Line;
    const char* Error;
  };
  // Small differences in a line lead to different messages: after a closing quote, B without a
  // space is a quote that does not end its argument, while B after a space is an extra argument.
  // An empty quoted text for type counts as no text at all.
  const Case cases[] = {
      {"prss Canvas/A", "unknown step 'prss'"},
      {"press", "needs the path of an object"},
      {R"(press "Canvas/A)", "a quote is not closed"},
      {R"(press "Canvas/A"B)", "a closing quote must end its argument"},
      {R"(press "Canvas/A" B)", "unexpected 'B' after the quoted the path of an object"},
      {"tap 10", "needs a point X Y"},
      {"tap ten 20", "'ten' is not a number"},
      {"tap 2000 10", "(2000, 10) is outside the 1920×1080 canvas"},
      {"tap -1 10", "is outside the 1920×1080 canvas"},
      {"tap 1 2 3", "unexpected '3'"},
      {"drag 0 0 10", "needs a point X Y"},
      {"drag 0 0 10 10 fast", "the drag's length is seconds written like 1.5s, not 'fast'"},
      {"drag 0 0 10 10 0s", "a drag must last longer than 0s"},
      {"wheel", "needs the number of notches"},
      {"wheel 0 10 10", "a whole number from -1000 to 1000 other than 0, not '0'"},
      {"wheel 1.5 10 10", "not '1.5'"},
      {"wheel 3", "needs a point X Y"},
      {"wheel 3 10 10 10", "unexpected '10'"},
      {"type", "needs the text to type"},
      {R"(type "")", "needs the text to type"},
      {"type-file", "needs the file whose last line to type"},
      {"key", "needs the name of a key"},
      {"key Space", "unknown key 'Space' (Enter, Backspace"},
      {"wait", "needs a time"},
      {"wait 2", "write seconds as 1.5s or frames as 10 frames, not '2'"},
      {"wait -1s", "not '-1s'"},
      {"wait 2 minutes", "unknown unit 'minutes'"},
      {"wait 1.5 frames", "frames are a whole number, not '1.5'"},
      {"wait 1s later", "unexpected 'later'"},
      {"wait-until", "needs the path of an object"},
      {"wait-until Canvas/A 0s", "the timeout must be longer than 0s"},
      {R"(wait-until "Canvas/A" soon)", "the timeout is seconds written like 1.5s, not 'soon'"},
      {"expect-text Canvas/A", "needs the text it shows"},
      {"expect-hidden", "needs the path of an object"},
      {"screenshot", "needs the file to save"},
      {"screenshot out.jpg", "a screenshot is saved as .png, not 'out.jpg'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    // A plain EXPECT_THROW would not let the message be examined, so the exception is caught by
    // hand.
    try {
      engine::ParseScriptStep(c.Line, 1);
      // Reached only when nothing was thrown. The failure is not fatal, so the remaining rows
      // still run.
      ADD_FAILURE() << "read without an error";
    } catch (const std::invalid_argument& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.Error));
    }
  }
}

// Times become frame counts and points become floats: a number past what those hold must be
// refused as written, not overflow into a wait that ends at once or a point nobody wrote.
TEST(PlayScriptParseTest, TimesCountsAndPointsBeyondTheirBoundsAreRefused) {
  struct Case {
    const char* Line;
    const char* Error;
  };
  // The two wait limits are the same length of time: 3600 seconds at the 60 frames a second the
  // clock test below relies on is 216000 frames. The twenty nines do not fit in 64 bits and must
  // still be reported as too long. 1e39 is past what a float can hold, while 1e30 fits in one but
  // is far off the canvas.
  const Case cases[] = {
      {"wait 1e30s", "the wait '1e30s' is longer than 3600s"},
      {"wait 3600.5s", "the wait '3600.5s' is longer than 3600s"},
      {"wait 216001 frames", "the wait '216001' frames is longer than 216000 frames"},
      {"wait 99999999999999999999 frames", "is longer than 216000 frames"},
      {"wait-until Canvas/A 2e17s", "the timeout '2e17s' is longer than 3600s"},
      {"drag 0 0 10 10 1e30s", "the drag's length '1e30s' is longer than 3600s"},
      {"tap 1e30 5", "(1e30, 5) is outside the 1920×1080 canvas"},
      {"tap 5 -1e300", "(5, -1e300) is outside the 1920×1080 canvas"},
      {"drag 0 0 1e39 5", "(1e39, 5) is outside the 1920×1080 canvas"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    try {
      engine::ParseScriptStep(c.Line, 1);
      ADD_FAILURE() << "read without an error";
    } catch (const std::invalid_argument& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.Error));
      // This is 2 to the power 63, one past the largest signed 64-bit number. Finding it in a
      // message would mean that an overflowed count was printed in place of the words the script
      // used.
      EXPECT_THAT(error.what(), ::testing::Not(HasSubstr("9223372036854775808")));
    }
  }
  // The bounds themselves are allowed.
  EXPECT_EQ(engine::ParseScriptStep("wait 3600s", 1).Seconds, 3600.0);
  // The count is one less than the refused 216001, so the limit itself belongs to the allowed
  // range.
  EXPECT_EQ(engine::ParseScriptStep("wait 216000 frames", 1).Frames, 216000);
  EXPECT_EQ(engine::ParseScriptStep("wait-until Canvas/A 3600s", 1).Seconds, 3600.0);
  // The far corner counts as on the canvas, so the check is inclusive at its upper end on both
  // axes.
  EXPECT_EQ(engine::ParseScriptStep("tap 1920 1080", 1).From.X, 1920.0f);
}

// What a script line holds is repeated in its fault; a terminal must get neither its control
// bytes nor a megabyte of it.
TEST(PlayScriptParseTest, AFaultRepeatsItsLineEscapedAndCutShort) {
  // Parse collects faults in Errors where ParseScriptStep throws. The first line here carries
  // terminal colour codes, the second a number of 1048576 digits.
  engine::PlayScript script = engine::PlayScript::Parse(
      "key \x1B[31mRed\x1B[0m\n" + std::string("wait ") + std::string(1 << 20, '9') + "x\n");
  ASSERT_EQ(script.Errors.size(), 2u);
  const std::string coloured = script.Errors[0].Describe("s.script");
  EXPECT_EQ(coloured.find('\x1B'), std::string::npos) << coloured;
  // The escape byte must come out as the four visible characters \x1B, both where the step is
  // repeated and where the message quotes the unknown key.
  EXPECT_THAT(coloured,
              HasSubstr("s.script:1: key \\x1B[31mRed\\x1B[0m: unknown key '\\x1B[31mRed"));
  const std::string huge = script.Errors[1].Describe("s.script");
  EXPECT_LT(huge.size(), 1000u) << "the line and the word it quotes are both cut";
  // The full length is still told when the text is cut: 5 bytes for "wait " with its space,
  // 1048576 nines and the final x make 1048582.
  EXPECT_THAT(huge, HasSubstr("(1048582 bytes)"));

  // The result of a run is described under the same escaping rule as a parse fault. It is built by
  // hand, in the order Ok, Line, Step, Message, so that no engine is needed.
  engine::ScriptResult failed{false, 3, "press \x1B]0;title\x07", "it is not interactable"};
  EXPECT_EQ(failed.Describe("s.script"),
            "s.script:3: press \\x1B]0;title\\x07: it is not interactable");
}

TEST(PlayScriptParseTest, AScriptSkipsBlankAndCommentLinesAndRefusesAllItsFaultsBeforeRunning) {
  // The text starts with a UTF-8 byte order mark, mixes both line endings and has no newline at
  // its end. If the mark were kept, the first line would not begin with # and would be read as an
  // unknown step.
  engine::PlayScript script = engine::PlayScript::Parse(
      "\xEF\xBB\xBF# opening comment\r\n"
      "\r\n"
      "press Canvas/A\r\n"
      "   # an indented comment\n"
      "wait 2\n"
      "\tkey Enter\n"
      "wait 2 minutes");
  ASSERT_EQ(script.Steps.size(), 2u);
  EXPECT_EQ(script.Steps[0].Line, 3);
  EXPECT_EQ(script.Steps[0].Path, "Canvas/A") << "no carriage return is left in the path";
  EXPECT_EQ(script.Steps[1].Line, 6);
  ASSERT_EQ(script.Errors.size(), 2u);
  EXPECT_EQ(script.Errors[0].Describe("intro.script"),
            "intro.script:5: wait 2: write seconds as 1.5s or frames as 10 frames, not '2'");
  EXPECT_EQ(script.Errors[1].Line, 7);
  EXPECT_FALSE(script.IsValid());

  // An engine with no scene is enough, because a script with faults is refused before any step
  // looks for an object.
  engine::Engine game;
  engine::ScriptResult result = engine::RunPlayScript(game, script);
  EXPECT_FALSE(result.Ok);
  // The first fault in the script is the one the refused run reports, though two were collected.
  EXPECT_EQ(result.Line, 5);
  EXPECT_EQ(game.GetTime().FrameCount, 0) << "a refused script plays no frame";

  // Having nothing to do is not a fault: empty text gives no steps, and a script of comments alone
  // is valid.
  EXPECT_TRUE(engine::PlayScript::Parse("").Steps.empty());
  EXPECT_TRUE(engine::PlayScript::Parse("# only a comment\n\n").IsValid());
}

TEST(PlayScriptParseTest, ARepeatedStepIsThatStepTimesOverOnItsOwnLine) {
  engine::PlayScript script =
      engine::PlayScript::Parse("press Canvas/A\nrepeat 3 press \"Canvas/B C\"\nwait 2 frames");
  ASSERT_TRUE(script.IsValid());
  ASSERT_EQ(script.Steps.size(), 5u);
  for (size_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(script.Steps[i].Path, "Canvas/B C");
    EXPECT_EQ(script.Steps[i].Line, 2);
  }
  struct Case {
    const char* Line;
    const char* Error;
  };
  // The count goes from 1 to 1000 and what follows it must be a plain step. A repeat inside a
  // repeat is refused as an unknown step, so counts cannot multiply.
  const Case cases[] = {
      {"repeat", "needs how many times and a step"},
      {"repeat 3", "needs the step to repeat"},
      {"repeat 0 press Canvas/A", "from 1 to 1000, not '0'"},
      {"repeat 1001 press Canvas/A", "not '1001'"},
      {"repeat 2.5 press Canvas/A", "not '2.5'"},
      {"repeat 2 repeat 2 press Canvas/A", "unknown step 'repeat'"},
      {"repeat 2 press", "needs the path of an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    engine::PlayScript bad = engine::PlayScript::Parse(c.Line);
    // A bad step under repeat is reported once, not once for each copy, and none of its copies is
    // kept.
    ASSERT_EQ(bad.Errors.size(), 1u);
    EXPECT_THAT(bad.Errors[0].Message, HasSubstr(c.Error));
    EXPECT_TRUE(bad.Steps.empty());
  }
}

// The content pack's gallery scene, on a screen of the given size.
class Gallery {
 public:
  // The scene is picked by its label and not by a fixed index, so the order of scenes in the pack
  // does not matter. No frame has run when this returns: objects that are made when the scene
  // starts do not exist until the first frame is played.
  explicit Gallery(int width = 1920, int height = 1080) : Game(Config(width, height)) {
    RegisterGameTypes(Game.Types());
    LoadGamePack(Game, testing_support::SourceAssets());
    for (int i = 0; i < Game.SceneCount(); ++i)
      if (Game.SceneLabel(i).find("Gallery") != std::string::npos) Game.LoadScene(i);
  }

  // A parse fault in a script given here is a mistake in the test, so each is reported as a
  // failure with its place. The engine is kept between calls, which lets a second script check
  // what the first one left behind.
  engine::ScriptResult Play(std::string_view text) {
    engine::PlayScript script = engine::PlayScript::Parse(text);
    for (const auto& error : script.Errors) ADD_FAILURE() << error.Describe("script");
    return engine::RunPlayScript(Game, script);
  }

  // Where a script taps to hit the object's centre: design canvas units.
  std::string CanvasCentre(const std::string& path) {
    // The result is text such as "960 540", ready to follow tap in a script. It is rounded to
    // whole units, so it can be half a unit off the true centre on each axis. The object must have
    // a RectTransform, since the component is used without a null check.
    engine::CanvasPlacement placement;
    engine::PlaceOnCanvas(*Find(path).GetComponent<engine::RectTransform>(), placement);
    return std::to_string(std::lround(placement.Center.X)) + " " +
           std::to_string(std::lround(placement.Center.Y));
  }

  // Throws on an unknown path, so a misspelt one ends the test with its name. The component asked
  // for afterwards can still be missing, and callers use it unchecked.
  engine::GameObject& Find(const std::string& path) {
    engine::GameObject* object = Game.GetScene().FindByPath(path);
    if (object == nullptr) throw std::runtime_error("no object " + path);
    return *object;
  }

  engine::Engine Game;

 private:
  // Static because it runs while Game is still being constructed, when no member may be used yet.
  static engine::EngineConfig Config(int width, int height) {
    engine::EngineConfig config;
    config.ScreenWidth = width;
    config.ScreenHeight = height;
    return config;
  }
};

// These are initialised from top to bottom, and kDrop is built from kControls, so their order must
// stay. kWelcome is what the status bar shows until a control answers, which the failure tests use
// as proof that nothing was pressed.
const std::string kControls = "Canvas/Gallery/Controls/";
const std::string kDrop = kControls + "Province Row/Drop";
const std::string kWelcome = "روی هر جزء بزنید تا واکنشش را ببینید.";

// Runs one script, with the same drag coordinates, on two screen sizes. Fitted to a width of 1280,
// the 1920×1080 canvas shrinks to two thirds and fills 720 of the 1024 rows, so a point taken as
// screen pixels would land in the wrong place.
TEST(PlayScriptRunTest, AScriptPlaysTheGalleryThroughItsControlsOnAnyScreen) {
  // The full screen, and one letterboxed and scaled down: script points are canvas units.
  for (auto [width, height] : {std::pair{1920, 1080}, std::pair{1280, 1024}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    Gallery gallery(width, height);
    const std::string toggle = kControls + "Music Row/Toggle";
    // The state before the script is remembered, because a tap flips the toggle and the test
    // should not depend on how the scene starts it.
    bool musicWasOn = gallery.Find(toggle).GetComponent<engine::UIToggle>()->IsOn;
    std::string toggleAt = gallery.CanvasCentre(toggle);

    engine::ScriptResult result = gallery.Play(R"(
# The status bar answers each control.
press Canvas/Gallery/Controls/Play Sound
expect-text "Canvas/Gallery/Status Bar/Text" صدای تأیید پخش شد.

press Canvas/Gallery/Controls/Name
type مریم
expect-text Canvas/Gallery/Controls/Greeting خوش آمدید، مریم!
key Backspace
expect-text Canvas/Gallery/Controls/Greeting خوش آمدید، مری!
key Enter

expect-hidden Canvas/Gallery/Controls/Province Row/Drop/List
press Canvas/Gallery/Controls/Province Row/Drop
wait-until Canvas/Gallery/Controls/Province Row/Drop/List 1s
press Canvas/Gallery/Controls/Province Row/Drop/List/Option 2
expect-hidden Canvas/Gallery/Controls/Province Row/Drop/List
expect-text "Canvas/Gallery/Controls/Province Row/Drop/Caption" فارس

tap )" + toggleAt + R"(
wait 0.5s
wait 3 frames

# Row 7 lies below the list's fold until the list is dragged up.
# Brisk: a first move shorter than the drag threshold (screen pixels) would be lost.
drag 460 700 460 300 0.2s
press Canvas/Gallery/List Panel/Viewport/Content/Row 7
expect-text "Canvas/Gallery/Status Bar/Text" ردیف ۷ انتخاب شد: افغانستان
)");
    EXPECT_TRUE(result.Ok) << result.Describe("script");
    // Only steps are counted, not the blank lines or comments in the script.
    EXPECT_EQ(result.StepsRun, 20);

    auto* field = gallery.Find(kControls + "Name").GetComponent<engine::UIInputField>();
    // Backspace must take away one whole letter of the typed name, although each of these letters
    // is more than one byte in UTF-8.
    EXPECT_EQ(field->Text, "مری");
    EXPECT_FALSE(field->IsFocused()) << "Enter submits the field";
    EXPECT_NE(gallery.Find(toggle).GetComponent<engine::UIToggle>()->IsOn, musicWasOn);
    // Dragging from 700 up to 300 moves the list by 400 canvas units on either screen. The
    // tolerance of 1 leaves room for positions rounded to screen pixels.
    EXPECT_NEAR(gallery.Find("Canvas/Gallery/List Panel/Viewport")
                    .GetComponent<engine::UIScrollView>()
                    ->Position,
                400.0f, 1.0f);
  }
}

TEST(PlayScriptRunTest, AFailingStepStopsTheRunNamingItsLineAndWhy) {
  struct Case {
    const char* Name;
    std::string Script;
    int Line;
    std::string Message;
    // Must still pass after the failure: what the failed step must not have done.
    std::string Afterwards = "expect-text \"Canvas/Gallery/Status Bar/Text\" " + kWelcome;
    // Changes the scene in ways a script cannot, before the script is played. Empty for most rows,
    // hence the check before it is called.
    std::function<void(Gallery&)> Prepare = nullptr;
  };
  // Ends in "Row " so that a row number can be added to it directly.
  const std::string row = "press Canvas/Gallery/List Panel/Viewport/Content/Row ";
  // Each script has one step on each line, with no blanks or comments, because the checks below
  // take line n to be step n. In the closed list case the first press opens the list and the
  // second closes it, so the third fails, and the caption must still show the first choice.
  const Case cases[] = {
      {"a misspelt path", "wait 1 frame\npress Canvas/Gallery/Controls/Nope", 2,
       "there is no object at this path (Canvas/Gallery/Controls has no child named 'Nope')"},
      {"a disabled button", "press Canvas/Gallery/Controls/Disabled", 1, "it is not interactable"},
      {"a row covered by the field drawn over the open list",
       "press " + kDrop + "\npress " + kDrop + "/List/Option 0", 2,
       "lands on Canvas/Gallery/Controls/Name, not on it", "expect " + kDrop + "/List"},
      {"a row of a closed list",
       "press " + kDrop + "\npress " + kDrop + "\npress " + kDrop + "/List/Option 2", 3,
       "it is not showing (" + kDrop + "/List is inactive)",
       "expect-text \"" + kDrop + "/Caption\" تهران"},
      {"a row clipped by the list's mask", row + "6", 1,
       "lands on Canvas/Gallery/Story, not on it"},
      {"a row far below the fold", row + "30", 1, "is off the canvas"},
      {"a row whose button is switched off", row + "2", 1, "it is switched off",
       "expect-text \"Canvas/Gallery/Status Bar/Text\" " + kWelcome,
       [](Gallery& gallery) {
         gallery.Game.RunFrames(1);  // the rows are made when the gallery starts
         gallery.Find("Canvas/Gallery/List Panel/Viewport/Content/Row 2")
             .GetComponent<engine::UIButton>()
             ->SetEnabled(false);
       }},
      {"a label inside a button", "press " + kControls + "Play Sound/Label", 1,
       "lands on Canvas/Gallery/Controls/Play Sound, not on it"},
      {"a panel that takes no tap", "press Canvas/Gallery/Story", 1,
       "nothing there reacts to a tap"},
      {"typing with no field focused", "type سلام", 1, "no text field has the keyboard focus"},
      {"typing after Enter left the field", "press " + kControls + "Name\nkey Enter\ntype سلام", 3,
       "no text field has the keyboard focus"},
      {"a text that differs", "expect-text \"Canvas/Gallery/Status Bar/Text\" نه", 1,
       "it shows \"" + kWelcome + "\", not \"نه\""},
      {"a path with spaces left unquoted", "expect-text " + kDrop + "/Caption تهران", 1,
       "has no child named 'Province'); quote a path that has spaces"},
      {"a control without text", "expect-text " + kControls + "Slider 50", 1, "it has no UIText"},
      {"a showing object expected hidden", "expect-hidden " + kControls + "Name", 1,
       "it is showing"},
      {"a hidden object expected", "expect " + kDrop + "/List", 1,
       "it is not showing (it is inactive)"},
      {"a missing object expected hidden", "expect-hidden Nothing/Here", 1,
       "no root object is named 'Nothing'"},
      {"a wait for what never shows", "wait-until " + kDrop + "/List 0.5s", 1,
       "still not showing after 0.5s: it is not showing (it is inactive)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new gallery for each row, so an opened list or a focused field cannot leak into the next
    // one.
    Gallery gallery;
    if (c.Prepare) c.Prepare(gallery);
    // The step after the failing one would change the status bar.
    engine::ScriptResult result =
        gallery.Play(c.Script + "\npress Canvas/Gallery/Controls/Play Sound\n");
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Line, c.Line);
    EXPECT_EQ(result.StepsRun, c.Line - 1);
    EXPECT_THAT(result.Message, HasSubstr(c.Message));
    EXPECT_THAT(result.Describe("x.script"),
                HasSubstr("x.script:" + std::to_string(c.Line) + ": " + result.Step + ": "));
    // Played on the same gallery after the failure. Where it expects the welcome text, it also
    // shows that the Play Sound step added after the failing one never ran, since that step would
    // have changed the status bar.
    engine::ScriptResult after = gallery.Play(c.Afterwards);
    EXPECT_TRUE(after.Ok) << after.Describe("afterwards");
  }
}

// A code a test server wrote (a log of "phone<TAB>code" lines, or a bare code) is typed into
// the focused field as a player would type it.
TEST(PlayScriptRunTest, TypeFileTypesTheLastFieldOfTheFilesLastLine) {
  struct Case {
    const char* Name;
    std::optional<std::string> Contents;  // none: no file
    std::string Typed;                    // empty: the step fails
    std::string Message = "";
  };
  // The end of the file is trimmed before the last line is split at its tabs. So "0935\t\n"
  // becomes "0935", which has no tab left and is typed whole, and the blank lines after 70215 are
  // passed over along with the spaces around it.
  const Case cases[] = {
      {"the last of several log lines", "0912\t11111\n0935\t48213\n", "48213"},
      {"blank lines and spaces after the last line", "0935\t 70215 \r\n\n  \n", "70215"},
      {"a bare code", "کد۷", "کد۷"},
      {"an empty file", "\n\n", "", "holds no line to type"},
      {"a tab at the end of the line is trimmed", "0935\t\n", "0935"},
      {"no file", std::nullopt, "", "cannot read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    testing_support::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "codes.log";
    // Binary mode keeps the carriage return in the file as written. The temporary stream closes at
    // the end of this statement, so the contents are on disk before the script reads them.
    if (c.Contents) std::ofstream(file, std::ios::binary) << *c.Contents;
    Gallery gallery;
    engine::ScriptResult result =
        gallery.Play("press " + kControls + "Name\ntype-file " + file.string() + "\n");
    auto* field = gallery.Find(kControls + "Name").GetComponent<engine::UIInputField>();
    if (c.Typed.empty()) {
      EXPECT_FALSE(result.Ok);
      EXPECT_EQ(result.Line, 2);
      EXPECT_THAT(result.Message, HasSubstr(c.Message));
      EXPECT_EQ(field->Text, "");
    } else {
      EXPECT_TRUE(result.Ok) << result.Describe("script");
      EXPECT_EQ(field->Text, c.Typed);
    }
  }
  // The file here is readable and holds a line, but no field was pressed, so the missing focus is
  // the only thing that can stop the step.
  Gallery unfocused;
  testing_support::TempFolder folder;
  std::ofstream(folder.Path() / "code") << "123\n";
  engine::ScriptResult result = unfocused.Play("type-file " + (folder.Path() / "code").string());
  EXPECT_FALSE(result.Ok);
  EXPECT_THAT(result.Message, HasSubstr("no text field has the keyboard focus"));
}

// Pins the simulated clock to 60 frames a second and checks that a wait for something already
// showing costs no frame.
TEST(PlayScriptRunTest, WaitsRunTheSimulatedClockForTheirTime) {
  Gallery gallery;
  engine::ScriptResult result = gallery.Play("wait 1.5s\nwait 4 frames\nwait-until Canvas/Gallery");
  ASSERT_TRUE(result.Ok) << result.Describe("script");
  // One frame to start the scene, 90 for 1.5 s, 4, and none for what already shows.
  EXPECT_EQ(result.Frames, 1 + 90 + 4);
  // Holds because this is the first script on a new engine. The next Play counts its frames from
  // zero again while the engine's count goes on.
  EXPECT_EQ(gallery.Game.GetTime().FrameCount, result.Frames);

  result = gallery.Play("wait-until " + kDrop + "/List 0.5s");
  EXPECT_FALSE(result.Ok);
  EXPECT_EQ(result.Frames, 1 + 30) << "gives up once its time is over";
}

// Reads the screenshot as soon as its line is logged: whatever reads the file on that word
// must find it whole.
class ScreenshotReader : public engine::LogSink {
 public:
  // The log refers to this object by address until the destructor removes it. That is why copying
  // is deleted: destroying a copy would call RemoveSink for a sink that was never added.
  ScreenshotReader() { engine::Log::AddSink(*this); }
  ~ScreenshotReader() override { engine::Log::RemoveSink(*this); }
  ScreenshotReader(const ScreenshotReader&) = delete;
  ScreenshotReader& operator=(const ScreenshotReader&) = delete;

  // Runs inside the call that logs the line, so the picture is loaded before the renderer can do
  // anything more to the file.
  void Write(engine::LogLevel, std::string_view message) override {
    // Everything after this prefix is taken as the path, so the log line must end with the path
    // and keep this exact wording.
    constexpr std::string_view kSaved = "Screenshot saved to ";
    if (message.starts_with(kSaved))
      Pictures.push_back(engine::LoadPng(std::string(message.substr(kSaved.size()))));
  }

  std::vector<engine::Image> Pictures;
};

TEST(PlayScriptRunTest, AScreenshotHoldsTheFramePixelsOnceItsLineIsLogged) {
  testing_support::TempFolder folder;
  Gallery gallery(1280, 720);
  // Plays two seconds first, so the pictures are taken from a scene that has started and been
  // running.
  ASSERT_TRUE(gallery.Play("wait 2s").Ok);
  // Declared after the gallery and the folder, so it is destroyed and leaves the log before they
  // go.
  ScreenshotReader reader;
  engine::RenderSystem& render = gallery.Game.Service<engine::RenderSystem>();
  // Both requests are made before a single Step, and both must be served by that one frame.
  render.RequestScreenshot(folder.Path() / "first.png");
  render.RequestScreenshot(folder.Path() / "second.png");
  gallery.Game.Step();
  // Draws again without stepping the clock, which gives the same moment to compare the saved
  // pictures with.
  const engine::Image frame = render.RenderFrame();
  // Without this check a run that saved nothing would pass, because the loop below would have no
  // picture to look at.
  ASSERT_EQ(reader.Pictures.size(), 2u);
  for (const engine::Image& picture : reader.Pictures) {
    EXPECT_EQ(picture.Width, 1280);
    EXPECT_EQ(picture.Height, 720);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing the 921600 pixels of both
    // pictures.
    EXPECT_TRUE(picture.Pixels == frame.Pixels) << "the picture is the frame, pixel for pixel";
  }
}

TEST(PlayScriptRunTest, AScreenshotStepSavesTheNextFrameAsPng) {
  testing_support::TempFolder folder;
  Gallery gallery(1280, 720);
  // The shots folder does not exist yet, so saving has to create it.
  std::filesystem::path file = folder.Path() / "shots" / "gallery.png";
  engine::ScriptResult result = gallery.Play("wait 2s\nscreenshot " + file.string());
  ASSERT_TRUE(result.Ok) << result.Describe("script");
  ASSERT_TRUE(std::filesystem::is_regular_file(file)) << "its folder is made when missing";
  engine::Image picture = engine::LoadPng(file);
  EXPECT_EQ(picture.Width, 1280);
  EXPECT_EQ(picture.Height, 720);
  // The primary button's gold is in the picture, left of its centred label.
  engine::CanvasPlacement button;
  engine::PlaceOnCanvas(
      *gallery.Find(kControls + "Play Sound").GetComponent<engine::RectTransform>(), button);
  // Pixels are looked up in screen units, so the canvas point is converted first. At 1280×720 the
  // scale is two thirds, and 200 units left of the centre become about 133 pixels.
  engine::Vector2 at = engine::Canvas::CanvasToScreen(gallery.Game.GetScreen(),
                                                      {button.Center.X - 200, button.Center.Y});
  uint32_t pixel = picture.At(static_cast<int>(at.X), static_cast<int>(at.Y));
  // Red sits in bits 16 to 23 of the pixel and blue in bits 0 to 7.
  int red = (pixel >> 16) & 0xFF, blue = pixel & 0xFF;
  EXPECT_GT(red, blue + 60) << "gold, not the navy background";

  result = gallery.Play("wait 1 frame\nscreenshot /proc/no-such-folder/shot.png");
  EXPECT_FALSE(result.Ok);
  EXPECT_EQ(result.Line, 2);
  EXPECT_THAT(result.Message, HasSubstr("/proc/no-such-folder"));
}

}  // namespace
