#include "ui/typewriterUI_v2.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/text/Utf8.h"

void typewriterUI_v2::Awake() {
  if (!RtlProText) RtlProText = GetGameObject().GetComponent<engine::UIText>();
}

void typewriterUI_v2::OnEnable() {
  if (startOnEnable) StartTypewriter();
}

void typewriterUI_v2::Start() {
  if (clearAtStart) Show("");
}

void typewriterUI_v2::Show(const std::string& text) {
  if (engine::UIText* label = RtlProText.Get()) label->SetText(text);
}

void typewriterUI_v2::StartTypewriter() {
  StartTypewriterAfter(0.0f);
}

void typewriterUI_v2::StartTypewriterAfter(float seconds) {
  engine::UIText* label = RtlProText.Get();
  if (label == nullptr) {
    engine::Log::Warning(GetGameObject().Name() + ": the typewriter has no label");
    return;
  }
  writer = label->Text;
  label->Text.clear();
  // A label that shrinks to fit is measured on the whole line while it is typed.
  label->SetFitText(writer);
  if (TypeCoroutine) StopRoutine(TypeCoroutine);
  TypeCoroutine = StartRoutine(TypeText(std::max(0.0f, seconds)));
}

void typewriterUI_v2::StopTypeWriter() {
  if (TypeCoroutine) StopRoutine(TypeCoroutine);
  TypeCoroutine = {};
  Show(writer);
  if (engine::UIText* label = RtlProText.Get()) label->FitText.clear();
  IsTyping = false;
  OnWrittingDone.Invoke();
}

void typewriterUI_v2::OnCollisionEnter2D() {
  if (startOnCollision) StartTypewriter();
}

void typewriterUI_v2::OnCollisionExit2D() {
  Show(collisionExitOptions == CollisionExitOptions::complete ? writer : std::string());
  StopAllRoutines();
  TypeCoroutine = {};
}

engine::Routine typewriterUI_v2::TypeText(float extraDelay) {
  DelayBetweenChar = engine::WaitForSeconds{timeBtwChars};
  DelayBeforeStart = engine::WaitForSeconds{delayBeforeStart + extraDelay};
  Show(leadingCharBeforeDelay ? leadingChar : std::string());
  IsTyping = true;
  co_await DelayBeforeStart;

  // Typed from a copy, so a screen that changes writer meanwhile cannot shift the position.
  const std::string text = writer;
  std::string typed;
  std::string tag;
  bool inTag = false;
  for (size_t at = 0; at < text.size();) {
    const size_t length = std::min(
        engine::text::Utf8SequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
    const std::string_view character(text.data() + at, length);
    at += length;
    if (character == "<") inTag = true;
    if (inTag && character != ">") {
      // Inside a tag: gathered unseen, one character a frame.
      tag += character;
      co_await engine::WaitFrames{1};
      continue;
    }
    if (inTag) {
      typed += tag;
      tag.clear();
      inTag = false;
    }
    typed += character;
    Show(typed + leadingChar);
    co_await DelayBetweenChar;
  }
  // A "<" that no ">" closes was plain text after all: the finished label keeps all of it.
  typed += tag;
  Show(typed);
  if (engine::UIText* label = RtlProText.Get()) label->FitText.clear();
  IsTyping = false;
  TypeCoroutine = {};
  OnWrittingDone.Invoke();
}
