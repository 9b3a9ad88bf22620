#pragma once

// Play scripts: a text of steps, one a line, that plays a scene as a player would. Each step
// drives the real scene through injected input on the simulated clock (a press is a pointer
// down and up that the event system's raycast resolves), so a script passes only where a
// player's taps would. The same scripts serve the headless executable and the tests.
//
//   press PATH                      tap the centre of an interface object; it must be showing,
//                                   on top at that point and interactable
//   tap X Y                         tap a point of the 1920×1080 design canvas
//   drag X1 Y1 X2 Y2 [DURATION]     press, move and release (default 0.25s)
//   wheel N X Y                     turn the mouse wheel N notches (up, away from the player,
//                                   is positive), one a frame, with the pointer at X Y
//   type TEXT                       text into the focused field (UTF-8)
//   key NAME                        Enter, Backspace, Delete, Escape, Tab, Left, Right, Home, End
//   wait DURATION | wait N frames   let the scene run
//   wait-until PATH [DURATION]      run until the object is showing (default 30s)
//   expect PATH | expect-hidden PATH
//   expect-text PATH TEXT           the UIText of the object shows exactly TEXT
//   screenshot FILE.png             save the next frame as PNG
//
// A DURATION is seconds with an "s": 1.5s. An argument with spaces may be put in double quotes
// (\" and \\ inside); the last argument of a step is the rest of the line, quotes optional.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Input.h"
#include "engine/Time.h"

namespace engine {

class Engine;

struct ScriptStep {
  enum class Kind {
    Press,
    Tap,
    Drag,
    Wheel,
    Type,
    TypeFile,
    PressKey,
    WaitSeconds,
    WaitFrames,
    WaitUntil,
    Expect,
    ExpectHidden,
    ExpectText,
    Screenshot
  };
  // Every field has an initializer, so a step can be written with designated initializers.
  Kind Type = Kind::WaitFrames;
  int Line = 0;
  std::string Text{};  // the line as written, trimmed

  std::string Path{};    // press, wait-until, expect...
  std::string Value{};   // typed text, expected text, screenshot file
  Vector2 From{};        // tap, drag: design canvas units
  Vector2 To{};          // drag
  double Seconds = 0.0;  // wait, wait-until timeout, drag length
  int64_t Frames = 0;    // wait N frames; wheel: notches, signed
  Key KeyName = Key::Enter;

  friend bool operator==(const ScriptStep&, const ScriptStep&) = default;
};

struct ScriptError {
  int Line = 0;
  std::string Text;
  std::string Message;
  // "FILE:LINE: TEXT: MESSAGE"
  std::string Describe(std::string_view file) const;
};

// A parsed script. One with errors is refused whole: no step of it runs.
struct PlayScript {
  std::vector<ScriptStep> Steps;
  std::vector<ScriptError> Errors;

  static PlayScript Parse(std::string_view text);
  bool IsValid() const { return Errors.empty(); }
};

// Parses one step line (already known not to be blank or a comment); throws
// std::invalid_argument with the reason.
ScriptStep ParseScriptStep(std::string_view line, int lineNumber);

struct ScriptResult {
  bool Ok = true;
  int Line = 0;         // of the failed step
  std::string Step;     // its text
  std::string Message;  // why it failed
  int StepsRun = 0;     // steps that passed
  int64_t Frames = 0;   // frames played
  // "FILE:LINE: STEP: MESSAGE"; for a passed run a one-line summary.
  std::string Describe(std::string_view file) const;
};

// Plays the steps against the engine's scene, frame by frame, stopping at the first that
// fails. One frame runs first so every object of a freshly loaded scene has started. A save
// that cannot be written is not a step's fault: its SaveStoreError is thrown on to the caller.
ScriptResult RunPlayScript(Engine& engine, const PlayScript& script);

// Held at the default when a wait-until names no time: simulated seconds.
inline constexpr double kDefaultWaitUntilSeconds = 30.0;
inline constexpr double kDefaultDragSeconds = 0.25;
// The longest a step may wait, hold a drag or run frames: an hour of simulated time. Anything
// longer is a typing slip, and far longer would overflow the count of frames.
inline constexpr double kMaxScriptSeconds = 3600.0;
inline constexpr int64_t kMaxScriptFrames =
    static_cast<int64_t>(kMaxScriptSeconds) * Time::kFrameRate;

}  // namespace engine
