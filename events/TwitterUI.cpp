/*
 * Fills the post panel's labels and plays its opening and closing animations, skipping parts that
 * are not set. Hiding the panel after the close is left to the caller.
 */
#include "events/TwitterUI.h"

void TwitterUI::WriteTwitte(const TwitteData& twitteData) {
  if (TwitterAnimator) TwitterAnimator->Play("A_Twitte_Open");
  if (TwitteWriter) TwitteWriter->SetText(twitteData.TwitteWriter);
  if (WriterTitle) WriterTitle->SetText(twitteData.WriterTitle);
  if (TwitteText) TwitteText->SetText(twitteData.TwitteText);
}

void TwitterUI::PlayCloseAnim() {
  if (TwitterAnimator) TwitterAnimator->Play("A_Twitte_Close");
}
