#include "engine/Format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {
// Plain decimals, never the exponent form ("100000", not "1e+05"): these texts reach players,
// deal reports and logs. The digits are the shortest that read back to the same value, laid out
// around the decimal point with zeros as needed (3.4e38 is 34 followed by 37 zeros, not the
// float's exact 3402823466...).
template <class F>
void AppendShortest(std::string& out, F value) {
  if (std::isnan(value)) {
    out += "NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value > 0 ? "Infinity" : "-Infinity";
    return;
  }
  std::array<char, 64> buffer{};
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                              std::chars_format::scientific);
  std::string_view text(buffer.data(), static_cast<size_t>(result.ptr - buffer.data()));
  if (!text.empty() && text.front() == '-') {
    out += '-';
    text.remove_prefix(1);
  }
  // "d.ddde±XX": the significant digits and the power of ten of the first one.
  size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e))
    if (c != '.') digits += c;
  int exponent = 0;
  std::string_view power = text.substr(e + 1);
  if (!power.empty() && power.front() == '+') power.remove_prefix(1);
  std::from_chars(power.data(), power.data() + power.size(), exponent);
  const int count = static_cast<int>(digits.size());
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out += digits;
  } else if (exponent + 1 >= count) {
    out += digits;
    out.append(static_cast<size_t>(exponent + 1 - count), '0');
  } else {
    out.append(digits, 0, static_cast<size_t>(exponent + 1));
    out += '.';
    out.append(digits, static_cast<size_t>(exponent + 1));
  }
}

template <class F>
std::string ShortestText(F value) {
  std::string out;
  AppendShortest(out, value);
  return out;
}
}  // namespace

std::string ToText(float value) {
  return ShortestText(value);
}

void AppendText(std::string& out, float value) {
  AppendShortest(out, value);
}

void AppendText(std::string& out, int64_t value) {
  std::array<char, 24> buffer{};
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  out.append(buffer.data(), result.ptr);
}
std::string ToText(double value) {
  return ShortestText(value);
}

std::string FormatIndexed(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '{') {
      size_t close = pattern.find('}', i + 1);
      if (close != std::string_view::npos && close > i + 1) {
        std::string_view digits = pattern.substr(i + 1, close - i - 1);
        size_t index = 0;
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        if (ec == std::errc() && ptr == digits.data() + digits.size() && index < args.size()) {
          out += args[index];
          i = close;
          continue;
        }
      }
    }
    out += c;
  }
  return out;
}

std::string PersianDigits(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      // U+06F0..U+06F9: DB B0..DB B9 in UTF-8.
      out += '\xDB';
      out += static_cast<char>(0xB0 + (c - '0'));
    } else if (c == '.') {
      out += "\xD9\xAB";  // U+066B
    } else if (c == '-') {
      // A left-to-right mark, then U+2212: the mark makes the digits after it read left to
      // right, so the sign stays at the number's left in a right-to-left line.
      out += "\xE2\x80\x8E\xE2\x88\x92";
    } else {
      out += c;
    }
  }
  return out;
}

std::string PersianDecimal(double value, int decimals) {
  if (!std::isfinite(value)) return ToText(value);
  decimals = std::clamp(decimals, 0, 6);
  double scale = std::pow(10.0, decimals);
  double rounded = std::round(value * scale) / scale;
  if (!std::isfinite(rounded)) rounded = value;  // too large to scale: already whole
  if (rounded == 0) rounded = 0;                 // no "−۰"
  // Room for the largest double written out in full.
  std::array<char, 400> buffer{};
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), rounded,
                              std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) return ToText(value);
  return PersianDigits(std::string_view(buffer.data(), result.ptr - buffer.data()));
}

namespace {

// Length of the well-formed UTF-8 sequence at the start of `text` and its code point; 0 when the
// first byte does not start one (a stray continuation, an overlong form, a surrogate, a cut end).
size_t DecodeOne(std::string_view text, char32_t& codePoint) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  size_t length = 0;
  char32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, minimum = 0x80, codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, minimum = 0x800, codePoint = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, minimum = 0x10000, codePoint = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
    return 0;
  return length;
}

// Embeddings, overrides and isolates: they would turn the rest of the message around.
bool IsBidiControl(char32_t c) {
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void AppendHex(std::string& out, const char* prefix, uint32_t value, int digits) {
  constexpr const char* kDigits = "0123456789ABCDEF";
  out += prefix;
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

}  // namespace

std::string EchoInput(std::string_view text, size_t maxCharacters) {
  std::string out;
  size_t characters = 0;
  size_t at = 0;
  while (at < text.size()) {
    if (characters == maxCharacters) {
      out += "…(" + std::to_string(text.size()) + " bytes)";
      break;
    }
    char32_t c = 0;
    const size_t length = DecodeOne(text.substr(at), c);
    ++characters;
    if (length == 0) {
      AppendHex(out, "\\x", static_cast<unsigned char>(text[at]), 2);
      ++at;
      continue;
    }
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      AppendHex(out, "\\x", c, 2);
    } else if ((c >= 0x80 && c <= 0x9F) || IsBidiControl(c)) {
      AppendHex(out, "\\u", c, 4);
    } else {
      out.append(text.substr(at, length));
    }
    at += length;
  }
  return out;
}

}  // namespace engine
