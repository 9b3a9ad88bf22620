/*
 * Plays timed states and drives interface nodes from them. Each frame Update has Advance move the
 * clock, run the events it passes and follow Next links; ApplyTracks then samples the current
 * state's tracks at the new time and writes the values to their targets. Current, StateTime and
 * FiredUpTo hold the playback position between frames, and Play resets all three. Events can call
 * back into Play, which the Plays counter lets a running step notice.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/UIGraphics.h"

namespace engine {

namespace {
const std::string kNoState;
}

void Animator::Awake() {
  if (Current < 0 && !States.empty()) Current = 0;
}

void Animator::Update() {
  Advance(GetEngine().GetTime().DeltaTime);
  ApplyTracks();
}

namespace {
// Scans for the first key at or after the time, so keys must be in ascending Time. Outside the
// keys the nearest end value holds; a track without keys gives an empty value, which ApplyTracks
// skips.
std::vector<float> Sample(const AnimationTrack& track, float time) {
  const auto& keys = track.Keys;
  if (keys.empty()) return {};
  if (time <= keys.front().Time) return keys.front().Value;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (time <= keys[i].Time) {
      const AnimationKey& a = keys[i - 1];
      const AnimationKey& b = keys[i];
      float span = b.Time - a.Time;
      // With keys at 1.0 and 3.0, time 1.5 gives t = 0.25, so values 10 and 20 blend to 12.5.
      float t = span > 0 ? (time - a.Time) / span : 1.0f;
      std::vector<float> value(std::min(a.Value.size(), b.Value.size()));
      for (size_t c = 0; c < value.size(); ++c)
        value[c] = a.Value[c] + (b.Value[c] - a.Value[c]) * t;
      return value;
    }
  }
  return keys.back().Value;
}

// Rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128. Clamping first keeps the cast within
// 0..255.
uint8_t Channel(float value) {
  return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

void Animator::ApplyTracks() {
  if (Current < 0) return;
  const AnimatorState& state = States[static_cast<size_t>(Current)];
  for (const AnimationTrack& track : state.Tracks) {
    GameObject* target =
        track.Target.empty() ? &GetGameObject() : GetGameObject().FindChild(track.Target);
    if (target == nullptr) continue;
    std::vector<float> value = Sample(track, StateTime);
    auto* rect = target->GetComponent<RectTransform>();
    auto* graphic = target->GetComponent<UIGraphic>();
    switch (track.Property) {
      case AnimatedProperty::Position:
        if (rect && value.size() >= 2) rect->SetAnchoredPosition({value[0], value[1]});
        break;
      case AnimatedProperty::Scale:
        if (rect && value.size() >= 2) rect->SetScale({value[0], value[1]});
        break;
      case AnimatedProperty::Rotation:
        if (rect && !value.empty()) rect->SetRotation(value[0]);
        break;
      case AnimatedProperty::Alpha:
        if (value.empty()) break;
        // A group on the target takes precedence over its graphic. It is given a 0..1 float, the
        // graphic a byte.
        if (auto* group = target->GetComponent<UIGroup>())
          group->SetAlpha(std::clamp(value[0], 0.0f, 1.0f));
        else if (graphic)
          graphic->SetAlpha(Channel(value[0]));
        break;
      case AnimatedProperty::Color:
        if (graphic && value.size() >= 4)
          graphic->SetColor(
              Color{Channel(value[0]), Channel(value[1]), Channel(value[2]), Channel(value[3])});
        break;
    }
  }
}

const AnimatorState* Animator::FindState(std::string_view name) const {
  for (const AnimatorState& state : States)
    if (state.Name == name) return &state;
  return nullptr;
}

void Animator::Play(std::string_view state, int /*layer*/, float normalizedTime) {
  auto it = std::find_if(States.begin(), States.end(),
                         [&](const AnimatorState& each) { return each.Name == state; });
  if (it == States.end()) {
    Log::Warning("Animator on " + GetGameObject().Path() + " has no state " + std::string(state));
    return;
  }
  Current = static_cast<int>(it - States.begin());
  StateTime = std::clamp(normalizedTime, 0.0f, 1.0f) * it->Length;
  // Starting halfway into a 2 second state sets both times to 1.0, so an event at 1.0 is skipped
  // and one at 1.2 still runs.
  FiredUpTo = StateTime > 0.0f ? StateTime : -1.0f;
  ++Plays;
}

bool Animator::FireEvents(float time) {
  if (Current < 0) return true;
  const std::vector<AnimationEvent>& events = States[static_cast<size_t>(Current)].Events;
  if (events.empty() || time <= FiredUpTo) return true;
  // In time order; authored order among events of the same time.
  std::vector<const AnimationEvent*> due;
  for (const AnimationEvent& event : events)
    if (event.Time > FiredUpTo && event.Time <= time) due.push_back(&event);
  std::stable_sort(due.begin(), due.end(), [](const AnimationEvent* a, const AnimationEvent* b) {
    return a->Time < b->Time;
  });
  // Moved on before the events run, so that a Play made by one of them can set FiredUpTo without
  // having it overwritten afterwards.
  FiredUpTo = time;
  const uint64_t plays = Plays;
  for (const AnimationEvent* event : due) {
    // A copy: an operation may change this animator's states.
    ActionList actions = event->Actions;
    actions.Invoke();
    if (Plays != plays) return false;
  }
  return true;
}

void Animator::SetFloat(std::string_view parameter, float value) {
  for (AnimatorParameter& each : Parameters) {
    if (each.Name == parameter) {
      each.Value = value;
      return;
    }
  }
  Parameters.push_back({std::string(parameter), value});
}

float Animator::GetFloat(std::string_view parameter) const {
  for (const AnimatorParameter& each : Parameters)
    if (each.Name == parameter) return each.Value;
  // An unset parameter reads as 0, so a state whose SpeedParameter names one stands still.
  return 0.0f;
}

const std::string& Animator::CurrentStateName(int /*layer*/) const {
  return Current >= 0 ? States[static_cast<size_t>(Current)].Name : kNoState;
}

float Animator::CurrentNormalizedTime() const {
  if (Current < 0) return 0.0f;
  float length = States[static_cast<size_t>(Current)].Length;
  return length > 0.0f ? StateTime / length : 1.0f;
}

float Animator::StateLength(std::string_view state) const {
  const AnimatorState* found = FindState(state);
  return found ? found->Length : 0.0f;
}

bool Animator::IsPlaying() const {
  if (Current < 0) return false;
  const AnimatorState& state = States[static_cast<size_t>(Current)];
  return state.Loop || StateTime < state.Length;
}

// Without the bound on hops, two zero-length states naming each other as Next would keep a single
// step going forever.
void Animator::Advance(float seconds) {
  // Follows Next links across several short states within one step, bounded by the count.
  for (size_t hops = 0; Current >= 0 && hops <= States.size(); ++hops) {
    const AnimatorState& state = States[static_cast<size_t>(Current)];
    float speed = Speed * (state.SpeedParameter.empty() ? 1.0f : GetFloat(state.SpeedParameter));
    StateTime += seconds * speed;
    seconds = 0.0f;
    if (StateTime < state.Length) {
      FireEvents(StateTime);
      return;
    }
    const float reached = StateTime;
    StateTime = state.Length;
    if (!FireEvents(state.Length)) return;
    if (state.Loop) {
      // For a length of 2, reaching 2.5 wraps to 0.5, and the new pass's events from 0 to 0.5 run
      // within this same step.
      StateTime = state.Length > 0.0f ? std::fmod(reached, state.Length) : 0.0f;
      FiredUpTo = -1.0f;
      FireEvents(StateTime);
      return;
    }
    // Holds at the end. FiredUpTo stays at the length once events have run, so later steps do not
    // repeat them.
    if (state.Next.empty()) return;
    // Turned back into unscaled seconds, because the next state may have its own speed: 0.3 past
    // the end at speed 2 leaves 0.15.
    float overshoot = speed > 0.0f ? (reached - state.Length) / speed : 0.0f;
    const AnimatorState* next = FindState(state.Next);
    if (next == nullptr) return;
    Current = static_cast<int>(next - States.data());
    StateTime = 0.0f;
    FiredUpTo = -1.0f;
    seconds = overshoot;
  }
}

}  // namespace engine
