/*
 * Opens the post panel on request and hides it after its closing animation. The Closing handle
 * ties the two together: a new post or a repeated close first stops the pending hide.
 */
#include "events/TwitterManager.h"

#include "engine/GameObject.h"

void TwitterManager::Start() {
  if (TwitterUI_) TwitterUI_->GetGameObject().SetActive(false);
}

void TwitterManager::OnEnable() {
  if (TwitterCloseEvent)
    Listening += TwitterCloseEvent->OnRaise.Add<&TwitterManager::OnCloseTwitter>(this);
}

void TwitterManager::OnDisable() {
  Listening.Reset();
  Closing = {};
}

void TwitterManager::RequestTwitte(const TwitteData& twitte) {
  if (!TwitterUI_) return;
  // A closing panel would hide the new post at the end of its wait.
  StopRoutine(Closing);
  Closing = {};
  TwitterUI_->GetGameObject().SetActive(true);
  TwitterUI_->WriteTwitte(twitte);
}

void TwitterManager::OnCloseTwitter() {
  // A panel already hidden has nothing to close, so the event is ignored.
  if (!TwitterUI_ || !TwitterUI_->GetGameObject().ActiveSelf()) return;
  StopRoutine(Closing);
  TwitterUI_->PlayCloseAnim();
  Closing = StartRoutine(CloseTwitterWithDelay());
}

engine::Routine TwitterManager::CloseTwitterWithDelay() {
  co_await WFS_Close;
  // Tested again because the panel may have gone during the wait.
  if (TwitterUI_) TwitterUI_->GetGameObject().SetActive(false);
}
