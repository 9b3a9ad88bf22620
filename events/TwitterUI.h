#pragma once

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/UIGraphics.h"
#include "trade/TradeTwittesSO.h"

// The post panel: the writer, the writer's title and the post, sliding in and out with its
// animator ("A_Twitte_Open", "A_Twitte_Close") when it has one.
class TwitterUI : public engine::Component {
  TOLVARIS_COMPONENT(TwitterUI)
 public:
  engine::Ref<engine::Animator> TwitterAnimator;
  engine::Ref<engine::UIText> TwitteWriter;
  engine::Ref<engine::UIText> WriterTitle;
  engine::Ref<engine::UIText> TwitteText;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("TwitterAnimator", &TwitterUI::TwitterAnimator);
    b.Field("TwitteWriter", &TwitterUI::TwitteWriter);
    b.Field("WriterTitle", &TwitterUI::WriterTitle);
    b.Field("TwitteText", &TwitterUI::TwitteText);
  }

  void WriteTwitte(const TwitteData& twitteData);
  void PlayCloseAnim();
};
