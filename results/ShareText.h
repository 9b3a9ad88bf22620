#pragma once

#include <string>

// The first part of a result's share message: every "-" of the authored text replaced by who
// shares, the registered name "of" the province, or the authored word for "I" when nobody is
// registered. Built from the authored text each time, so it keeps its placeholders for the
// next share.
std::string ShareFirstPart(const std::string& authored, const std::string& textI,
                           const std::string& textOfState, const std::string& username,
                           const std::string& state);
