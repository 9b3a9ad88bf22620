#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

// The ticker pool of the narrative box screen: ticker objects in use and those put aside for
// reuse. The screen implements it; a ticker finds it through the locator.
class ISubtitlePool {
 public:
  virtual ~ISubtitlePool() = default;
  virtual void AddToInActiveSubtitles(engine::GameObject& subtitle) = 0;
  virtual void RemoveFromSubtitles(engine::GameObject& subtitle) = 0;
};

// One ticker line: some time after it is shown it returns to the pool and hides itself.
class SubtitleText : public engine::Component {
  TOLVARIS_COMPONENT(SubtitleText)
 public:
  static constexpr float kLifetime = 20.0f;

  // Whether the line's box follows its text's size. The screen turns it on when it reuses the
  // line; DisableMe turns it off, so a hidden line is not laid out again.
  bool ContentSizeFitting = true;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("ContentSizeFitting", &SubtitleText::ContentSizeFitting);
    b.Operation("DisableMe", &SubtitleText::DisableMe);
  }

  // Each showing starts the lifetime again; hiding stops it (the routine ends with the
  // component's enabled state).
  void OnEnable() override;

  void DisableMe();
};
