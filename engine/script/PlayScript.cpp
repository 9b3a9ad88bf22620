/*
 * Turns the text of a play script into steps and plays them against a live scene through injected
 * input. The parsing helpers report a bad line by throwing std::invalid_argument, which
 * PlayScript::Parse catches line by line, so one pass gathers the errors of the whole text.
 * Running reports the other way: a step returns a Failure, which is empty on success and otherwise
 * holds the reason, and RunPlayScript stops at the first reason. The helpers that take a
 * string_view by reference move it past what they consumed, so the order of calls is the order of
 * the arguments. Steps run in sequence on one engine, each starting from the scene and input state
 * the step before it left.
 */
#include "engine/script/PlayScript.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/PreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Controls.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"

namespace engine {

namespace {

using Failure = std::optional<std::string>;

// A newline is not in the set because lines are split before they are trimmed. The carriage return
// is, so the lines of a file with CRLF endings lose it in Trim.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // The form of std::equal with both ends returns false for different lengths, so a prefix does
  // not match. Only A to Z are folded, whatever the locale.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

std::string FormatSeconds(double seconds) {
  return ToText(seconds) + "s";
}

// A word of the script inside a message: quoted, escaped and cut short.
std::string Quoted(std::string_view word) {
  return "'" + EchoInput(word) + "'";
}

// What `type-file` types: the last field (after the last tab) of the file's last line that is
// not blank, so a code a test server appends to a log can be typed as a player would.
Failure LastFieldOf(const std::string& file, std::string& out) {
  // Binary mode may leave a carriage return at the end of each line; Trim removes it below.
  std::ifstream in(file, std::ios::binary);
  if (!in) return "cannot read " + Quoted(file);
  std::string line;
  std::string last;
  // Reads to the end and keeps overwriting `last`, so blank lines at the end of the file do not
  // hide the line before them.
  while (std::getline(in, line))
    if (!Trim(line).empty()) last = std::string(Trim(line));
  if (last.empty()) return Quoted(file) + " holds no line to type";
  // For a line "10:02<tab>code<tab>4711" this gives "4711"; a line without a tab is typed whole.
  const size_t tab = last.rfind('\t');
  // The line is trimmed, so a field after the last tab is never empty.
  out = tab == std::string::npos ? last : std::string(Trim(last.substr(tab + 1)));
  return std::nullopt;
}

std::string FormatPoint(Vector2 point) {
  // Rounded to whole canvas units; a point far outside (a layout gone wrong) is written as it is,
  // since rounding it to an integer would overflow.
  auto axis = [](float value) {
    // The bound of 1e9 fits a 32-bit long, which is what lround returns on some platforms. A NaN
    // fails the comparison and so also goes to ToText.
    return std::abs(value) < 1e9f ? std::to_string(std::lround(value)) : ToText(value);
  };
  return "(" + axis(point.X) + ", " + axis(point.Y) + ")";
}

// One argument off the front of `rest`: a bare word, or a double-quoted one with \" and \\.
std::string TakeWord(std::string_view& rest) {
  rest = Trim(rest);
  // With nothing left the result is an empty word, the same as for a quoted "". Callers that need
  // an argument test for empty and so refuse both.
  if (rest.empty() || rest.front() != '"') {
    size_t end = rest.find_first_of(" \t");
    // Copied before `rest` moves on. With no blank left, `end` is npos and the word is everything
    // that remains.
    std::string word(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    return word;
  }
  std::string word;
  size_t i = 1;
  for (; i < rest.size() && rest[i] != '"'; ++i) {
    // A backslash is dropped only before a quote or another backslash: "a\"b" gives a"b, while
    // "C:\new" keeps its backslash. A quoted argument that ends in a backslash must therefore
    // double it.
    if (rest[i] == '\\' && i + 1 < rest.size() && (rest[i + 1] == '"' || rest[i + 1] == '\\')) ++i;
    word += rest[i];
  }
  // The loop ran out of text without meeting the closing quote.
  if (i >= rest.size()) throw std::invalid_argument("a quote is not closed");
  rest.remove_prefix(i + 1);
  // Refuses "Main"Panel, which would otherwise be read silently as two arguments.
  if (!rest.empty() && !IsSpace(rest.front()))
    throw std::invalid_argument("a closing quote must end its argument");
  return word;
}

// The last argument of a step: the rest of the line as written, or one quoted argument.
std::string TakeRest(std::string_view& rest, const std::string& what) {
  rest = Trim(rest);
  // Tested before any quotes are removed, so a missing argument throws while a quoted "" is
  // returned as an empty string. The caller decides whether empty is allowed: `type` refuses it,
  // `expect-text` accepts it.
  if (rest.empty()) throw std::invalid_argument("needs " + what);
  // Only a quote at the very start counts. Without one the text is taken verbatim, with any quotes
  // and backslashes further in.
  if (rest.front() != '"') {
    std::string all(rest);
    rest = {};
    return all;
  }
  std::string word = TakeWord(rest);
  if (!Trim(rest).empty())
    throw std::invalid_argument("unexpected " + Quoted(Trim(rest)) + " after the quoted " + what);
  return word;
}

// Called after the last argument of a step, so a surplus word is an error and not ignored.
void ExpectEnd(std::string_view rest) {
  rest = Trim(rest);
  if (!rest.empty()) throw std::invalid_argument("unexpected " + Quoted(rest));
}

std::optional<double> TryNumber(std::string_view word) {
  double value = 0.0;
  // from_chars ignores the locale and accepts neither leading blanks nor a plus sign. It stops at
  // the first character that does not fit, so comparing `end` refuses "12px", and the isfinite
  // test refuses "inf" and "nan", which it does parse.
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (word.empty() || error != std::errc() || end != word.data() + word.size() ||
      !std::isfinite(value))
    return std::nullopt;
  return value;
}

// "1.5s": seconds, never negative.
std::optional<double> TryDuration(std::string_view word) {
  // At least one character must stand before the "s", so a bare "s" is no duration.
  if (word.size() < 2 || word.back() != 's') return std::nullopt;
  std::optional<double> seconds = TryNumber(word.substr(0, word.size() - 1));
  if (!seconds || *seconds < 0.0) return std::nullopt;
  return seconds;
}

// A duration the runner turns into frames: past the bound it would overflow the frame count, or
// play for longer than anyone waits for a script.
double Bounded(double seconds, std::string_view word, const std::string& what) {
  // The limit itself is allowed: 3600s passes and 3601s throws. `word` is there only so that the
  // message shows the time as it was written.
  if (seconds > kMaxScriptSeconds)
    throw std::invalid_argument(what + " " + Quoted(word) + " is longer than " +
                                FormatSeconds(kMaxScriptSeconds) + ", the longest a step may take");
  return seconds;
}

// The throwing form, for places where a duration must stand. TryDuration serves those that first
// have to find out whether a word is one.
double Duration(std::string_view word, const std::string& what) {
  std::optional<double> seconds = TryDuration(word);
  if (!seconds)
    throw std::invalid_argument(what + " is seconds written like 1.5s, not " + Quoted(word));
  return Bounded(*seconds, word, what);
}

Vector2 CanvasPoint(std::string_view& rest) {
  std::string words[2];
  double values[2] = {};
  // Takes X and then Y off the front of `rest`, keeping the words as written for the range
  // message. Both edges of the canvas are inside the range.
  for (int axis = 0; axis < 2; ++axis) {
    words[axis] = TakeWord(rest);
    if (words[axis].empty()) throw std::invalid_argument("needs a point X Y of the design canvas");
    std::optional<double> value = TryNumber(words[axis]);
    if (!value) throw std::invalid_argument(Quoted(words[axis]) + " is not a number");
    values[axis] = *value;
  }
  // Checked as written, before the numbers become floats, which one this far out would not fit.
  if (values[0] < 0 || values[1] < 0 || values[0] > Canvas::kDesignWidth ||
      values[1] > Canvas::kDesignHeight)
    throw std::invalid_argument("(" + EchoInput(words[0]) + ", " + EchoInput(words[1]) +
                                ") is outside the 1920×1080 canvas");
  return {static_cast<float>(values[0]), static_cast<float>(values[1])};
}

// Serves both the lookup and the list of known keys in the error message. Raise the array size
// together with a new entry, or the initializer does not compile.
constexpr std::array<std::pair<std::string_view, Key>, 9> kKeyNames = {
    {{"Enter", Key::Enter},
     {"Backspace", Key::Backspace},
     {"Delete", Key::Delete},
     {"Escape", Key::Escape},
     {"Tab", Key::Tab},
     {"Left", Key::Left},
     {"Right", Key::Right},
     {"Home", Key::Home},
     {"End", Key::End}}};

Key ParseKey(std::string_view name) {
  for (const auto& [keyName, key] : kKeyNames)
    if (EqualsIgnoringCase(name, keyName)) return key;
  std::string known;
  for (const auto& entry : kKeyNames)
    known += (known.empty() ? "" : ", ") + std::string(entry.first);
  throw std::invalid_argument("unknown key " + Quoted(name) + " (" + known + ")");
}

// wait-until's path may hold spaces, so a trailing timeout is recognised by its "s".
void ParseWaitUntil(std::string_view rest, ScriptStep& step) {
  // Set first, so that it stands unless a timeout is found below.
  step.Seconds = kDefaultWaitUntilSeconds;
  rest = Trim(rest);
  std::string_view timeout;
  if (!rest.empty() && rest.front() == '"') {
    step.Path = TakeWord(rest);
    // After a quoted path whatever remains is taken as the timeout, so anything but a single
    // duration is refused by Duration below.
    timeout = Trim(rest);
  } else {
    size_t space = rest.find_last_of(" \t");
    // "Menu/Main Panel 5s" splits into the path "Menu/Main Panel" and 5 seconds, while "Menu/Main
    // Panel" stays whole because "Panel" is no duration. A path whose own last word reads like 5s
    // has to be quoted.
    if (space != std::string_view::npos && TryDuration(rest.substr(space + 1))) {
      timeout = rest.substr(space + 1);
      rest = Trim(rest.substr(0, space));
    }
    step.Path = std::string(rest);
  }
  if (step.Path.empty()) throw std::invalid_argument("needs the path of an object");
  if (!timeout.empty()) {
    step.Seconds = Duration(timeout, "the timeout");
    // TryDuration accepts 0s, so zero is refused here.
    if (step.Seconds <= 0.0) throw std::invalid_argument("the timeout must be longer than 0s");
  }
}

void ParseWait(std::string_view rest, ScriptStep& step) {
  std::string amount = TakeWord(rest);
  std::string unit = TakeWord(rest);
  ExpectEnd(rest);
  if (amount.empty()) throw std::invalid_argument("needs a time: 1.5s or 10 frames");
  // A single word can only be seconds; a second word has to be the unit of a frame count.
  if (unit.empty()) {
    step.Type = ScriptStep::Kind::WaitSeconds;
    std::optional<double> seconds = TryDuration(amount);
    if (!seconds)
      throw std::invalid_argument("write seconds as 1.5s or frames as 10 frames, not " +
                                  Quoted(amount));
    step.Seconds = Bounded(*seconds, amount, "the wait");
    return;
  }
  // For "1.5s frames" the surplus word is the mistake, so it is reported before the unit is looked
  // at.
  if (TryDuration(amount)) throw std::invalid_argument("unexpected " + Quoted(unit));
  if (unit != "frames" && unit != "frame")
    throw std::invalid_argument("unknown unit " + Quoted(unit) + " (write 1.5s or 10 frames)");
  // from_chars leaves the value alone when it finds no number, so this stays negative in that
  // case.
  int64_t frames = -1;
  auto [end, error] = std::from_chars(amount.data(), amount.data() + amount.size(), frames);
  // Tested before the general check, so that a count too large for int64_t is called too long and
  // not "not a whole number".
  if (error == std::errc::result_out_of_range ||
      (error == std::errc() && frames > kMaxScriptFrames))
    throw std::invalid_argument("the wait " + Quoted(amount) + " frames is longer than " +
                                std::to_string(kMaxScriptFrames) +
                                " frames, the longest a step may take");
  // "10.5" parses as 10 and stops at the dot, so the `end` test refuses it; "-5" parses in full
  // and is refused by its sign.
  if (error != std::errc() || end != amount.data() + amount.size() || frames < 0)
    throw std::invalid_argument("frames are a whole number, not " + Quoted(amount));
  step.Type = ScriptStep::Kind::WaitFrames;
  step.Frames = frames;
}

// --- Running ----------------------------------------------------------------------------------

// Names the first name of the path that leads nowhere, so a misspelt one stands out.
std::string NoObjectAt(const Scene& scene, std::string_view path) {
  if (path.starts_with('/')) path.remove_prefix(1);
  // Tries ever longer prefixes. For "Canvas/Menu/Pley" it looks up "Canvas", "Canvas/Menu" and
  // then the whole path, and the first one missing gives "Canvas/Menu has no child named 'Pley'".
  // The npos test at the bottom leaves the loop before `end + 1` could wrap round to 0.
  for (size_t end = path.find('/');; end = path.find('/', end + 1)) {
    std::string_view prefix = path.substr(0, end);
    if (scene.FindByPath(prefix) == nullptr) {
      size_t last = prefix.rfind('/');
      if (last == std::string_view::npos)
        return "there is no object at this path (no root object is named " + Quoted(prefix) + ")";
      return "there is no object at this path (" + EchoInput(prefix.substr(0, last)) +
             " has no child named " + Quoted(prefix.substr(last + 1)) + ")";
    }
    if (end == std::string_view::npos) break;
  }
  // Reached only when each prefix, the full path included, was found.
  return "there is no object at this path";
}

// An empty result means showing. Only destruction and the active flags up the parent chain are
// looked at; being covered or off the canvas is left to Reachable, so `expect` passes for an
// object that a tap could not reach.
Failure WhyNotShowing(const GameObject& object) {
  if (object.IsPendingDestroy()) return "it is being destroyed";
  if (!object.ActiveSelf()) return "it is not showing (it is inactive)";
  for (const GameObject* up = object.Parent(); up != nullptr; up = up->Parent())
    if (!up->ActiveSelf()) return "it is not showing (" + up->Path() + " is inactive)";
  return std::nullopt;
}

// An object counts as within itself.
bool IsWithin(const GameObject* object, const GameObject* root) {
  for (; object != nullptr; object = object->Parent())
    if (object == root) return true;
  return false;
}

// The component a press at this object goes to: the event system's own choice, the nearest
// pointer handler upwards that takes events.
Component* PressHandlerFrom(const GameObject* object) {
  // On each object the first component that fits wins, so the order of components matters. The
  // walk goes on to the root and can therefore return a handler above the object a step named.
  for (const GameObject* at = object; at != nullptr; at = at->Parent()) {
    if (!at->ActiveInHierarchy()) continue;
    for (const auto& component : at->Components()) {
      auto* handler = dynamic_cast<IPointerHandler*>(component.get());
      if (handler == nullptr || component->IsDestroyed()) continue;
      if (!component->IsEnabled() && !handler->ReceivesWhileDisabled()) continue;
      return component.get();
    }
  }
  return nullptr;
}

bool IsInteractable(const Component& control) {
  if (const auto* button = dynamic_cast<const UIButton*>(&control)) return button->Interactable;
  if (const auto* toggle = dynamic_cast<const UIToggle*>(&control)) return toggle->Interactable;
  if (const auto* slider = dynamic_cast<const UISlider*>(&control)) return slider->Interactable;
  if (const auto* field = dynamic_cast<const UIInputField*>(&control)) return field->Interactable;
  if (const auto* drop = dynamic_cast<const UIDropdown*>(&control)) return drop->Interactable;
  // Types not listed above count as interactable, so a new control with its own Interactable flag
  // needs a line here, or Press will not report it as switched off by that flag.
  return true;
}

// Input is only injected between frames: each action hands its event to the engine's input and
// then calls Frame, so that the scene can react before the next event. An exception thrown by the
// game passes through to RunPlayScript.
class Player {
 public:
  explicit Player(Engine& engine) : Game(engine) {}

  // Whether the frame moved the clock: one run while the network held it (engine service
  // HoldsSimulatedTime) takes no time, so it does not count towards a wait in seconds.
  bool Frame() {
    const double before = Game.GetTime().UnscaledTime;
    Game.Step();
    // Counted after Step returns, so a frame that throws is not in the total.
    ++Frames;
    return Game.GetTime().UnscaledTime != before;
  }

  Failure Run(const ScriptStep& step) {
    switch (step.Type) {
      case ScriptStep::Kind::Press:
        return Press(step.Path);
      case ScriptStep::Kind::Tap:
        // A tap at a point succeeds whatever lies there; Press is the step that checks its target.
        Tap(ToScreen(step.From));
        return std::nullopt;
      case ScriptStep::Kind::Drag:
        Drag(step);
        return std::nullopt;
      case ScriptStep::Kind::Wheel:
        Game.GetInput().PointerPosition = ToScreen(step.From);
        // The sign gives the direction and the size gives the number of frames: -3 turns one notch
        // of -1 in each of three frames.
        for (int64_t i = 0; i < std::abs(step.Frames); ++i) {
          Game.GetInput().Wheel(step.Frames > 0 ? 1.0f : -1.0f);
          Frame();
        }
        return std::nullopt;
      case ScriptStep::Kind::Type: {
        auto* events = Game.FindService<UIEventSystem>();
        if (events == nullptr || events->Focused() == nullptr)
          return "no text field has the keyboard focus (press one first)";
        Game.GetInput().TextEntered(step.Value);
        Frame();
        return std::nullopt;
      }
      case ScriptStep::Kind::TypeFile: {
        auto* events = Game.FindService<UIEventSystem>();
        if (events == nullptr || events->Focused() == nullptr)
          return "no text field has the keyboard focus (press one first)";
        std::string typed;
        // The file is read when the step runs and not when the script is parsed, so it may be
        // written while earlier steps play.
        if (Failure why = LastFieldOf(step.Value, typed)) return why;
        Game.GetInput().TextEntered(typed);
        Frame();
        return std::nullopt;
      }
      case ScriptStep::Kind::PressKey:
        Game.GetInput().KeyPressed(step.KeyName);
        Frame();
        return std::nullopt;
      case ScriptStep::Kind::WaitSeconds:
        // Counts down only on frames that moved the clock, so frames run while time is held are
        // played but not counted. WaitFrames below counts each one.
        for (int64_t i = FramesFor(step.Seconds); i > 0;)
          if (Frame()) --i;
        return std::nullopt;
      case ScriptStep::Kind::WaitFrames:
        for (int64_t i = step.Frames; i > 0; --i) Frame();
        return std::nullopt;
      case ScriptStep::Kind::WaitUntil:
        return WaitUntil(step);
      case ScriptStep::Kind::Expect:
        // Looks at the scene as it stands, without running a frame.
        return WhyNotShowingAt(step.Path);
      case ScriptStep::Kind::ExpectHidden: {
        // A missing object fails rather than passing as hidden: it is most often a misspelt path.
        const GameObject* object = Find(step.Path);
        if (object == nullptr) return NoObjectAt(Game.GetScene(), step.Path);
        // Here a reason for not showing is the success, so the test is the reverse of the one in
        // Expect.
        if (!WhyNotShowing(*object)) return "it is showing";
        return std::nullopt;
      }
      case ScriptStep::Kind::ExpectText:
        return ExpectText(step);
      case ScriptStep::Kind::Screenshot:
        return Screenshot(step.Value);
    }
    return "unknown step";
  }

  int64_t Frames = 0;

 private:
  GameObject* Find(const std::string& path) const { return Game.GetScene().FindByPath(path); }
  Failure WhyNotShowingAt(const std::string& path) const {
    const GameObject* object = Find(path);
    return object == nullptr ? NoObjectAt(Game.GetScene(), path) : WhyNotShowing(*object);
  }
  Vector2 ToScreen(Vector2 canvasPoint) {
    return Canvas::CanvasToScreen(Game.GetScreen(), canvasPoint);
  }
  // Rounds to the nearest frame, so a very short time can become 0 frames. The parser's limit on
  // seconds keeps the product far inside int64_t.
  static int64_t FramesFor(double seconds) { return std::llround(seconds * Time::kFrameRate); }

  // Why a tap at the centre of the target would not reach it, as the event system decides.
  Failure WhyUnreachable(const GameObject& target, Vector2 centre) {
    auto* events = Game.FindService<UIEventSystem>();
    if (events == nullptr) return "no canvas takes the pointer";
    UIGraphic* hit = events->RaycastInterface(ToScreen(centre));
    if (hit == nullptr) return "nothing catches the pointer at its centre " + FormatPoint(centre);
    const GameObject& hitObject = hit->GetGameObject();
    // Hitting a child, such as a label on a button, is as good as hitting the target. This check
    // is also what makes the walk below end: from inside the target, going up must arrive at the
    // target's parent.
    if (!IsWithin(&hitObject, &target))
      return "the tap at " + FormatPoint(centre) + " lands on " + hitObject.Path() + ", not on it";
    // A switched-off control passes the press up to its parents (a list behind its row), which
    // the player would not have meant.
    for (const GameObject* at = &hitObject; at != target.Parent(); at = at->Parent())
      for (const auto& component : at->Components()) {
        auto* handler = dynamic_cast<IPointerHandler*>(component.get());
        if (handler != nullptr && !component->IsEnabled() && !handler->ReceivesWhileDisabled())
          return at == &target ? std::string("it is switched off")
                               : at->Path() + " is switched off";
      }
    // The handler may sit above the target, which is why the message below names the control's own
    // path when the two differ.
    const Component* handler = PressHandlerFrom(&hitObject);
    if (handler == nullptr) return "nothing there reacts to a tap";
    if (!IsInteractable(*handler)) {
      const GameObject& control = handler->GetGameObject();
      return &control == &target ? std::string("it is not interactable")
                                 : control.Path() + " is not interactable";
    }
    return std::nullopt;
  }

  // The target's centre on the canvas, once it is showing and reachable there.
  Failure Reachable(const std::string& path, Vector2& centre) {
    // Must come first: it returns for a missing object, so `target` below is not null.
    if (Failure why = WhyNotShowingAt(path)) return why;
    const GameObject* target = Find(path);
    const auto* rect = target->GetComponent<RectTransform>();
    CanvasPlacement placement;
    if (rect == nullptr || !PlaceOnCanvas(*rect, placement))
      return "it is not an interface object on a canvas";
    // Written before the remaining checks, so the caller may use `centre` only when no reason is
    // returned.
    centre = placement.Center;
    if (centre.X < 0 || centre.Y < 0 || centre.X > Canvas::kDesignWidth ||
        centre.Y > Canvas::kDesignHeight)
      return "its centre " + FormatPoint(centre) + " is off the canvas";
    return WhyUnreachable(*target, centre);
  }

  Failure Press(const std::string& path) {
    Vector2 centre;
    // All checks happen before any input, so a target that cannot be reached gets no pointer event
    // at all.
    if (Failure why = Reachable(path, centre)) return why;
    Vector2 at = ToScreen(centre);
    Game.GetInput().PointerDown(0, at);
    Frame();
    // The press itself may move or cover the target (a list that scrolls, a panel that opens);
    // the release then clicks nothing, and that is the step's fault to report.
    Vector2 stillAt;
    Failure moved = Reachable(path, stillAt);
    // The release is sent before the failure is returned, so a failed press does not leave the
    // pointer held down.
    Game.GetInput().PointerUp(0, at);
    Frame();
    if (moved) return "while it was held, " + *moved;
    return std::nullopt;
  }

  // Down and up get a frame each, so the scene runs once with the pointer held.
  void Tap(Vector2 at) {
    Game.GetInput().PointerDown(0, at);
    Frame();
    Game.GetInput().PointerUp(0, at);
    Frame();
  }

  void Drag(const ScriptStep& step) {
    // A length that rounds to 0 frames still gets one move, which also keeps the division below
    // from dividing by zero.
    int64_t moves = std::max<int64_t>(1, FramesFor(step.Seconds));
    Game.GetInput().PointerDown(0, ToScreen(step.From));
    Frame();
    // Starts at 1 because the press already stands at From. With 4 moves `t` is 0.25, 0.5, 0.75
    // and 1, so the pointer is at To before the release, and the drag takes two frames more than
    // its moves.
    for (int64_t i = 1; i <= moves; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(moves);
      Game.GetInput().PointerMove(0, ToScreen(step.From + (step.To - step.From) * t));
      Frame();
    }
    Game.GetInput().PointerUp(0, ToScreen(step.To));
    Frame();
  }

  Failure WaitUntil(const ScriptStep& step) {
    int64_t limit = FramesFor(step.Seconds);
    for (int64_t waited = 0;;) {
      // Checked before the first frame, so an object already showing passes without running any,
      // and once more after the last counted frame. A missing object is waited for like a hidden
      // one, since the scene may still create it.
      Failure why = WhyNotShowingAt(step.Path);
      if (!why) return std::nullopt;
      if (waited >= limit)
        return "still not showing after " + FormatSeconds(step.Seconds) + ": " + *why;
      // Frames that did not move the clock are not charged against the timeout.
      if (Frame()) ++waited;
    }
  }

  Failure ExpectText(const ScriptStep& step) {
    // "expect-text Main Panel/Title Play" is parsed as the path "Main" and the text "Panel/Title
    // Play", so a missing object together with a slash in the text brings the hint about quoting.
    if (Failure why = WhyNotShowingAt(step.Path)) {
      // An unquoted path with spaces leaves its tail in the text.
      if (Find(step.Path) == nullptr && step.Value.find('/') != std::string::npos)
        *why += "; quote a path that has spaces";
      return why;
    }
    const GameObject* object = Find(step.Path);
    const auto* text = object->GetComponent<UIText>();
    if (text == nullptr) return "it has no UIText";
    // An exact comparison, including case and blanks. Blanks at the ends of the expected text
    // survive parsing only inside quotes.
    if (text->Text != step.Value)
      return "it shows \"" + EchoInput(text->Text) + "\", not \"" + EchoInput(step.Value) + "\"";
    return std::nullopt;
  }

  Failure Screenshot(const std::string& file) {
    std::filesystem::path path(file);
    std::error_code error;
    // A bare file name has no parent folder to create, so `error` then stays clear. A folder that
    // already exists is not an error either.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    if (error)
      return "cannot make the folder " +
             EchoInput(path.parent_path().string(), kEchoedPathCharacters) + ": " + error.message();
    // The folder has to exist and the request has to be made before the frame that follows, which
    // is the one to be saved.
    Game.Service<RenderSystem>().RequestScreenshot(path);
    Frame();
    if (!std::filesystem::is_regular_file(path))
      return "no picture was written to " + EchoInput(file, kEchoedPathCharacters);
    return std::nullopt;
  }

  Engine& Game;
};

}  // namespace

ScriptStep ParseScriptStep(std::string_view line, int lineNumber) {
  ScriptStep step;
  step.Line = lineNumber;
  step.Text = std::string(Trim(line));
  // Views the step's own copy of the line, as `keyword` does, so step.Text must not change while
  // the arguments are being taken.
  std::string_view rest = step.Text;
  size_t end = rest.find_first_of(" \t");
  std::string_view keyword = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);

  using Kind = ScriptStep::Kind;
  if (keyword == "press" || keyword == "expect" || keyword == "expect-hidden") {
    step.Type = keyword == "press"    ? Kind::Press
                : keyword == "expect" ? Kind::Expect
                                      : Kind::ExpectHidden;
    step.Path = TakeRest(rest, "the path of an object");
  } else if (keyword == "tap") {
    step.Type = Kind::Tap;
    step.From = CanvasPoint(rest);
    ExpectEnd(rest);
  } else if (keyword == "drag") {
    step.Type = Kind::Drag;
    step.From = CanvasPoint(rest);
    step.To = CanvasPoint(rest);
    std::string length = TakeWord(rest);
    ExpectEnd(rest);
    // An omitted length gives an empty word and so the default.
    step.Seconds = length.empty() ? kDefaultDragSeconds : Duration(length, "the drag's length");
    if (step.Seconds <= 0.0) throw std::invalid_argument("a drag must last longer than 0s");
  } else if (keyword == "wheel") {
    step.Type = Kind::Wheel;
    const std::string count = TakeWord(rest);
    if (count.empty()) throw std::invalid_argument("needs the number of notches");
    std::optional<double> notches = TryNumber(count);
    // Parsed as a double and then tested for being whole, so "3.0" passes as 3 while "2.5" throws.
    // The bound also limits the frames, as each notch takes one.
    if (!notches || *notches != std::floor(*notches) || *notches == 0 || std::abs(*notches) > 1000)
      throw std::invalid_argument(
          "notches are a whole number from -1000 to 1000 other than 0, not " + Quoted(count));
    step.Frames = static_cast<int64_t>(*notches);
    step.From = CanvasPoint(rest);
    ExpectEnd(rest);
  } else if (keyword == "type") {
    step.Type = Kind::Type;
    step.Value = TakeRest(rest, "the text to type");
    // TakeRest has already refused a missing text; this refuses a quoted empty one.
    if (step.Value.empty()) throw std::invalid_argument("needs the text to type");
  } else if (keyword == "type-file") {
    step.Type = Kind::TypeFile;
    step.Value = TakeRest(rest, "the file whose last line to type");
  } else if (keyword == "key") {
    step.Type = Kind::PressKey;
    std::string name = TakeWord(rest);
    ExpectEnd(rest);
    if (name.empty()) throw std::invalid_argument("needs the name of a key");
    step.KeyName = ParseKey(name);
  } else if (keyword == "wait") {
    ParseWait(rest, step);
  } else if (keyword == "wait-until") {
    step.Type = Kind::WaitUntil;
    ParseWaitUntil(rest, step);
  } else if (keyword == "expect-text") {
    step.Type = Kind::ExpectText;
    step.Path = TakeWord(rest);
    if (step.Path.empty()) throw std::invalid_argument("needs the path of an object and a text");
    // An empty text is written "".
    step.Value = TakeRest(rest, "the text it shows (quote a path with spaces)");
  } else if (keyword == "screenshot") {
    step.Type = Kind::Screenshot;
    step.Value = TakeRest(rest, "the file to save");
    std::string extension = std::filesystem::path(step.Value).extension().string();
    // The extension comes with its dot and is compared without case, so shot.PNG is accepted.
    if (!EqualsIgnoringCase(extension, ".png"))
      throw std::invalid_argument("a screenshot is saved as .png, not " + Quoted(step.Value));
  } else {
    throw std::invalid_argument("unknown step " + Quoted(keyword) +
                                " (press, tap, drag, type, type-file, key, wait, wait-until, "
                                "expect, expect-hidden, expect-text, "
                                "screenshot, and repeat N before one of them)");
  }
  return step;
}

PlayScript PlayScript::Parse(std::string_view text) {
  PlayScript script;
  // A byte order mark from a Windows editor does not belong to the first step.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int lineNumber = 0;
  // `<=` gives a last line without a newline its turn: for "a\nb" the starts are 0 and 2, then 4
  // ends the loop. A text that ends in a newline yields one more, empty line, which is skipped.
  for (size_t start = 0; start <= text.size();) {
    size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = Trim(text.substr(start, end - start));
    start = end + 1;
    // Counted before blank lines and comments are skipped, so the numbers match those in an
    // editor.
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    try {
      // "repeat N STEP" is the step N times, each failing with this line.
      int64_t times = 1;
      std::string_view stepText = line;
      if (line.starts_with("repeat ") || line == "repeat") {
        // Skips the six letters of "repeat". "repeat 3 key Tab" leaves the count 3 and the step
        // "key Tab". A repeat inside a repeat is refused, because ParseScriptStep does not know
        // the word.
        std::string_view rest = line.substr(6);
        const std::string count = TakeWord(rest);
        if (count.empty()) throw std::invalid_argument("needs how many times and a step");
        std::optional<double> number = TryNumber(count);
        if (!number || *number != std::floor(*number) || *number < 1 || *number > 1000)
          throw std::invalid_argument("repeats are a whole number from 1 to 1000, not " +
                                      Quoted(count));
        times = static_cast<int64_t>(*number);
        stepText = Trim(rest);
        if (stepText.empty()) throw std::invalid_argument("needs the step to repeat");
      }
      const ScriptStep step = ParseScriptStep(stepText, lineNumber);
      // The line is parsed once and the step copied, so each copy has the same line number and
      // counts on its own in StepsRun.
      for (int64_t i = 0; i < times; ++i) script.Steps.push_back(step);
    } catch (const std::invalid_argument& error) {
      // Keeps the whole line, "repeat N" included, whereas the Text of a parsed step holds only
      // the part after it.
      script.Errors.push_back({lineNumber, std::string(line), error.what()});
    }
  }
  return script;
}

std::string ScriptError::Describe(std::string_view file) const {
  return EchoInput(file, kEchoedPathCharacters) + ":" + std::to_string(Line) + ": " +
         EchoInput(Text) + ": " + Message;
}

std::string ScriptResult::Describe(std::string_view file) const {
  std::string where = EchoInput(file, kEchoedPathCharacters);
  if (Ok)
    return where + ": " + std::to_string(StepsRun) + " step(s) passed in " +
           std::to_string(Frames) + " frame(s)";
  if (Line == 0) return where + ": " + Message;
  return where + ":" + std::to_string(Line) + ": " + EchoInput(Step) + ": " + Message;
}

ScriptResult RunPlayScript(Engine& engine, const PlayScript& script) {
  ScriptResult result;
  if (!script.IsValid()) {
    // IsValid was false, so there is at least one error. Only the first goes into the result; a
    // caller that wants them all reads script.Errors.
    const ScriptError& first = script.Errors.front();
    result = {false, first.Line, first.Text, first.Message + " (nothing was run)"};
    return result;
  }
  Player player(engine);
  try {
    // This frame is part of the total in Frames but not in StepsRun.
    player.Frame();
  } catch (const SaveStoreError&) {
    // A save that cannot be written stops the game the same way whatever drives it.
    throw;
  } catch (const std::exception& error) {
    result = {false, 0, "", std::string("the scene failed its first frame: ") + error.what()};
    result.Frames = player.Frames;
    return result;
  }
  for (const ScriptStep& step : script.Steps) {
    Failure failure;
    try {
      failure = player.Run(step);
    } catch (const SaveStoreError&) {
      // Its handler stands before the one for std::exception, so that a save error leaves the run
      // and is not written up as a failed step.
      throw;
    } catch (const std::exception& error) {
      // An exception from the game becomes the failure of the step that was running, with that
      // step's line and text.
      failure = std::string("the game failed: ") + error.what();
    }
    if (failure) {
      result.Ok = false;
      result.Line = step.Line;
      result.Step = step.Text;
      result.Message = *failure;
      break;
    }
    // Reached only by steps that passed, so after a failure this is the number of steps before the
    // failed one.
    ++result.StepsRun;
  }
  // Set after the loop, so a failed run reports its frames too.
  result.Frames = player.Frames;
  return result;
}

}  // namespace engine
