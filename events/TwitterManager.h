#pragma once

#include "core/Channels.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Subscription.h"
#include "events/TwitterUI.h"
#include "trade/MissionScreens.h"

// Shows the posts the deal page asks for on the post panel, one at a time, until the panel's
// close channel is raised; the panel is hidden once its closing animation has had its time.
class TwitterManager : public engine::Component, public ITwitterManager {
  TOLVARIS_COMPONENT(TwitterManager)
 public:
  static constexpr float kCloseSeconds = 0.2f;

  engine::Ref<TwitterUI> TwitterUI_;
  VoidChannelSO* TwitterCloseEvent = nullptr;
  engine::WaitForSeconds WFS_Close{kCloseSeconds};

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("TwitterUI_", &TwitterManager::TwitterUI_);
    b.Field("TwitterCloseEvent", &TwitterManager::TwitterCloseEvent);
  }

  // The panel starts hidden; the close channel is heard while the manager is enabled.
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // Shows the panel with the post; a post asked for while one shows (or closes) replaces it.
  void RequestTwitte(const TwitteData& twitte) override;
  void OnCloseTwitter();

 private:
  engine::Routine CloseTwitterWithDelay();
  engine::Subscriptions Listening;
  engine::RoutineHandle Closing;
};
