#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Delegate.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/UIGraphics.h"

// What the label shows when a 2D collision ends.
enum class CollisionExitOptions { clear = 0, complete = 1 };
inline constexpr std::array<std::string_view, 2> kCollisionExitOptionsNames = {"clear", "complete"};
inline engine::EnumInfo DescribeEnum(CollisionExitOptions) {
  return {"CollisionExitOptions", kCollisionExitOptionsNames};
}

// Types a right-to-left label out one character at a time. Markup tags ("<b>", "<color=...>")
// are gathered whole and shown at once, so the label never holds half a tag; characters are
// whole UTF-8 code points, so Persian letters are never split.
class typewriterUI_v2 : public engine::Component {
  TOLVARIS_COMPONENT(typewriterUI_v2)
 public:
  // Raised when the whole text shows, typed out or stopped early. Code listeners only.
  engine::MulticastDelegate<> OnWrittingDone;
  bool IsTyping = false;
  // The label typed into; the label on this object when not set.
  engine::Ref<engine::UIText> RtlProText;
  // The full text being typed, taken from the label when typing starts.
  std::string writer;
  float delayBeforeStart = 0.0f;
  float timeBtwChars = 0.1f;
  // A cursor shown after the typed part while typing.
  std::string leadingChar;
  bool leadingCharBeforeDelay = false;
  bool startOnEnable = false;
  bool clearAtStart = false;
  bool startOnCollision = false;
  CollisionExitOptions collisionExitOptions = CollisionExitOptions::clear;
  // Remade from the two delays each time typing starts.
  engine::WaitForSeconds DelayBeforeStart{0.1};
  engine::WaitForSeconds DelayBetweenChar{0.1};
  engine::RoutineHandle TypeCoroutine;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("RtlProText", &typewriterUI_v2::RtlProText);
    b.Field("delayBeforeStart", &typewriterUI_v2::delayBeforeStart);
    b.Field("timeBtwChars", &typewriterUI_v2::timeBtwChars);
    b.Field("leadingChar", &typewriterUI_v2::leadingChar);
    b.Field("leadingCharBeforeDelay", &typewriterUI_v2::leadingCharBeforeDelay);
    b.Field("startOnEnable", &typewriterUI_v2::startOnEnable);
    b.Field("clearAtStart", &typewriterUI_v2::clearAtStart);
    b.Field("startOnCollision", &typewriterUI_v2::startOnCollision);
    b.Field("collisionExitOptions", &typewriterUI_v2::collisionExitOptions);
    b.Operation("StartTypewriter", &typewriterUI_v2::StartTypewriter);
    b.Operation("StopTypeWriter", &typewriterUI_v2::StopTypeWriter);
  }

  void Awake() override;
  void OnEnable() override;
  void Start() override;

  // Types the label's present text from the start.
  void StartTypewriter();
  // The same, with `seconds` more before the first character (a screen making room for the
  // text first). It is typing from the call on, so a stop meanwhile shows the whole text.
  void StartTypewriterAfter(float seconds);
  // Shows the whole text at once.
  void StopTypeWriter();

  // Called by 2D physics when a collision with this object starts or ends.
  void OnCollisionEnter2D();
  void OnCollisionExit2D();

 private:
  void Show(const std::string& text);
  engine::Routine TypeText(float extraDelay);
};
