#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ActionList.h"
#include "engine/Component.h"

namespace engine {

enum class AnimatedProperty { Position, Scale, Rotation, Alpha, Color };
inline constexpr std::array<std::string_view, 5> kAnimatedPropertyNames = {
    "Position", "Scale", "Rotation", "Alpha", "Color"};
inline EnumInfo DescribeEnum(AnimatedProperty) {
  return {"AnimatedProperty", kAnimatedPropertyNames};
}

// A value of a track at a time: 1 number (rotation, alpha), 2 (position, scale) or 4 (colour
// as 0..1 channels).
struct AnimationKey {
  static constexpr const char* TypeName = "AnimationKey";
  float Time = 0.0f;
  std::vector<float> Value;
  template <class B>
  static void Reflect(B& b) {
    b.Field("Time", &AnimationKey::Time);
    b.Field("Value", &AnimationKey::Value);
  }
};

// Moves one property of an interface node (the animator's object or a child by path) along
// keys, linearly between them.
struct AnimationTrack {
  static constexpr const char* TypeName = "AnimationTrack";
  std::string Target;  // "Child/Grandchild" below the animator; empty: its own object
  AnimatedProperty Property = AnimatedProperty::Alpha;
  std::vector<AnimationKey> Keys;
  template <class B>
  static void Reflect(B& b) {
    b.Field("Target", &AnimationTrack::Target);
    b.Field("Property", &AnimationTrack::Property);
    b.Field("Keys", &AnimationTrack::Keys);
  }
};

// A moment of a state at which authored operations run, as a clip marks the instant a sound
// belongs to. Authored as {"Time": 0.8, "Actions": [{"target": ..., "operation": ...}]}, with
// the targets' paths read as a button's are.
struct AnimationEvent {
  static constexpr const char* TypeName = "AnimationEvent";
  float Time = 0.0f;
  ActionList Actions;
  template <class B>
  static void Reflect(B& b) {
    b.Field("Time", &AnimationEvent::Time);
    b.Field("Actions", &AnimationEvent::Actions);
  }
};

// One authored animation state: a name, its length in seconds, and what follows it.
struct AnimatorState {
  static constexpr const char* TypeName = "AnimatorState";
  std::string Name;
  float Length = 1.0f;
  bool Loop = false;
  std::string Next;            // state entered when this one ends; empty: stay at the end
  std::string SpeedParameter;  // float parameter multiplying the playback speed; empty: 1
  std::vector<AnimationTrack> Tracks;
  // Each runs once per pass of the state, when playback reaches its time (a looping state's
  // once per loop); those a Play from a later time starts past are skipped.
  std::vector<AnimationEvent> Events;
  template <class B>
  static void Reflect(B& b) {
    b.Field("Name", &AnimatorState::Name);
    b.Field("Length", &AnimatorState::Length);
    b.Field("Loop", &AnimatorState::Loop);
    b.Field("Next", &AnimatorState::Next);
    b.Field("SpeedParameter", &AnimatorState::SpeedParameter);
    b.Field("Tracks", &AnimatorState::Tracks);
    b.Field("Events", &AnimatorState::Events);
  }
};

struct AnimatorParameter {
  static constexpr const char* TypeName = "AnimatorParameter";
  std::string Name;
  float Value = 0.0f;
  template <class B>
  static void Reflect(B& b) {
    b.Field("Name", &AnimatorParameter::Name);
    b.Field("Value", &AnimatorParameter::Value);
  }
};

// A state machine of named timed states. It plays the first state at start; Play switches at
// once; a state that reaches its length loops, moves to its Next state, or holds.
class Animator : public Component {
  TOLVARIS_COMPONENT(Animator)
 public:
  std::vector<AnimatorState> States;
  std::vector<AnimatorParameter> Parameters;
  float Speed = 1.0f;

  template <class B>
  static void Reflect(B& b) {
    Component::Reflect(b);
    b.Field("States", &Animator::States);
    b.Field("Parameters", &Animator::Parameters);
    b.Field("Speed", &Animator::Speed);
  }

  void Awake() override;
  void Update() override;

  // Plays `state` from `normalizedTime` (0 = its start). An unknown state logs a warning.
  void Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
  void SetFloat(std::string_view parameter, float value);
  float GetFloat(std::string_view parameter) const;

  const std::string& CurrentStateName(int layer = 0) const;
  bool IsInState(std::string_view state, int layer = 0) const {
    return CurrentStateName(layer) == state;
  }
  // Seconds into the current state and its normalised time (0..1 while playing).
  float CurrentStateTime() const { return StateTime; }
  float CurrentNormalizedTime() const;
  float StateLength(std::string_view state) const;
  bool IsPlaying() const;

  // Moves the animation on by `seconds` (the frame loop calls this from Update), running the
  // events it passes. An event that plays another state ends the step there.
  void Advance(float seconds);
  // Length of a state in seconds, as clips are asked for theirs.
  float ClipLength(std::string_view state) const { return StateLength(state); }

 private:
  void ApplyTracks();
  const AnimatorState* FindState(std::string_view name) const;
  // Runs the current state's events after FiredUpTo up to `time`; false when one of them
  // played a state, so the caller's step is over.
  bool FireEvents(float time);
  int Current = -1;
  float StateTime = 0.0f;
  // Events at or before this time of the current pass have run; below 0 at a pass's start, so
  // an event at 0 runs too.
  float FiredUpTo = -1.0f;
  // Counts Play calls, so a step can tell that an event switched the state under it.
  uint64_t Plays = 0;
};

}  // namespace engine
