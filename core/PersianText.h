#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Numbers as a Persian reader sees them: Persian digits, and the Persian decimal separator.
std::string ToPersianDigits(std::string_view text);
std::string PersianNumber(int64_t value);
