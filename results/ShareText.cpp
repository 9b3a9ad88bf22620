/*
 * Builds the opening of a share message in one pass over the authored text, so a "-" inside the
 * inserted name is not itself replaced.
 */
#include "results/ShareText.h"

std::string ShareFirstPart(const std::string& authored, const std::string& textI,
                           const std::string& textOfState, const std::string& username,
                           const std::string& state) {
  const std::string who = username.empty() ? textI : username + " " + textOfState + " " + state;
  std::string first;
  for (char c : authored) {
    if (c == '-')
      first += who;
    else
      first += c;
  }
  return first;
}
