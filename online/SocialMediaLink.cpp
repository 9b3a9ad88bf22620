/*
 * Forwards the authored Link to the page, if one resolves.
 */
#include "online/SocialMediaLink.h"

void SocialMediaLink::OpenSocialMediaLink() {
  if (EventPageOnLeaderboard* page = Page.Get()) page->OpenSocialMediaLink(Link);
}
