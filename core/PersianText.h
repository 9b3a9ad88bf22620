#pragma once

#include <cstdint>
#include <string>

// A whole number as a Persian reader sees it (engine::PersianDigits does the text).
std::string PersianNumber(int64_t value);
