/*
 * Times a shown ticker line, then hides its object; if a pool is found, the object is first added
 * to the inactive subtitles and taken off the active ones, otherwise a warning is logged.
 */
#include "ui/SubtitleText.h"

#include "core/GameInstance.h"
#include "engine/Log.h"

void SubtitleText::OnEnable() {
  Invoke([this] { DisableMe(); }, kLifetime);
}

void SubtitleText::DisableMe() {
  engine::GameObject& self = GetGameObject();
  ISubtitlePool* pool = GameInstance::Instance != nullptr
                            ? GameInstance::Instance->Find<ISubtitlePool>(true)
                            : nullptr;
  if (pool != nullptr) {
    pool->AddToInActiveSubtitles(self);
    pool->RemoveFromSubtitles(self);
  } else {
    engine::Log::Warning(self.Name() + ": no subtitle pool to return to");
  }
  ContentSizeFitting = false;
  self.SetActive(false);
}
