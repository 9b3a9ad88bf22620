#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace engine {

// One authored animation state: a name, its length in seconds, and what follows it.
struct AnimatorState {
  static constexpr const char* TypeName = "AnimatorState";
  std::string Name;
  float Length = 1.0f;
  bool Loop = false;
  std::string Next;            // state entered when this one ends; empty: stay at the end
  std::string SpeedParameter;  // float parameter multiplying the playback speed; empty: 1
  template <class B>
  static void Reflect(B& b) {
    b.Field("Name", &AnimatorState::Name);
    b.Field("Length", &AnimatorState::Length);
    b.Field("Loop", &AnimatorState::Loop);
    b.Field("Next", &AnimatorState::Next);
    b.Field("SpeedParameter", &AnimatorState::SpeedParameter);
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

  // Moves the animation on by `seconds` (the frame loop calls this from Update).
  void Advance(float seconds);

 private:
  const AnimatorState* FindState(std::string_view name) const;
  int Current = -1;
  float StateTime = 0.0f;
};

}  // namespace engine
