#pragma once

#include "core/Channels.h"
#include "engine/Component.h"

// Lets an authored action list (a button's click) raise a channel: screens that leave through
// a channel bind their confirm button to it without code of their own.
class ChannelRaiser : public engine::Component {
  TOLVARIS_COMPONENT(ChannelRaiser)
 public:
  VoidChannelSO* Channel = nullptr;
  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("Channel", &ChannelRaiser::Channel);
    b.Operation("Raise", &ChannelRaiser::Raise);
  }
  void Raise() { RaiseIfSet(Channel); }
};
