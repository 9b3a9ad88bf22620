#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "online/CustomEventManager.h"

// A button on the event's introduction page that opens one authored address (the event's
// channel) through the page, since an authored action carries no argument.
class SocialMediaLink : public engine::Component {
  TOLVARIS_COMPONENT(SocialMediaLink)
 public:
  std::string Link;
  engine::Ref<EventPageOnLeaderboard> Page;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("Link", &SocialMediaLink::Link);
    b.Field("Page", &SocialMediaLink::Page);
    b.Operation("OpenSocialMediaLink", &SocialMediaLink::OpenSocialMediaLink);
  }

  void OpenSocialMediaLink();
};
