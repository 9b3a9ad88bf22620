/*
 * Formats the number as decimal text before the engine converts its digits.
 */
#include "core/PersianText.h"

#include "engine/Format.h"

std::string PersianNumber(int64_t value) {
  return engine::PersianDigits(std::to_string(value));
}
