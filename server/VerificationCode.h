#pragma once

// The phone codes: six digits drawn from the system's secure generator, kept only as a salted
// SHA-256 digest and compared in constant time. The code itself exists only in the reply to
// the SMS sender.

#include <string>
#include <string_view>

#include "server/Repository.h"

namespace server {

inline constexpr int32_t kCodeDigits = 6;

// A fresh code, uniformly one of 000000 to 999999.
std::string NewCode();
// The code's salt (fresh, random) and digest, as stored.
StoredCode SealCode(std::string_view code);
// Whether `candidate` is the code sealed in `stored`; the time taken does not depend on where
// the two differ.
bool CodeMatches(const StoredCode& stored, std::string_view candidate);

}  // namespace server
