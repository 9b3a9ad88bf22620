#include "core/PersianText.h"

std::string ToPersianDigits(std::string_view text) {
  // U+06F0..U+06F9 are three bytes each in UTF-8: DB B0..DB B9.
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      out += '\xDB';
      out += static_cast<char>(0xB0 + (c - '0'));
    } else if (c == '.') {
      out += "\xD9\xAB";  // U+066B, the Arabic decimal separator
    } else {
      out += c;
    }
  }
  return out;
}

std::string PersianNumber(int64_t value) {
  return ToPersianDigits(std::to_string(value));
}
