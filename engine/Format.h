#pragma once

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// Shortest text that reads back to the same float, always as a plain decimal ("50", "12.5",
// "0.1", "100000"; never "1e+05").
std::string ToText(float value);
std::string ToText(double value);
// The same texts appended in place, for text built in hot paths.
void AppendText(std::string& out, float value);
void AppendText(std::string& out, int64_t value);
inline std::string ToText(std::string_view value) {
  return std::string(value);
}
inline std::string ToText(const char* value) {
  return value;
}
inline std::string ToText(const std::string& value) {
  return value;
}
inline std::string ToText(bool value) {
  return value ? "True" : "False";
}
template <std::integral T>
requires(!std::same_as<T, bool>) std::string ToText(T value) {
  return std::to_string(value);
}

// Numbers as a Persian reader sees them: Persian digits, the Persian decimal separator, and a
// minus sign (U+2212 after a left-to-right mark) that stays at the number's left in
// right-to-left text, where a bare sign would move to its right.
std::string PersianDigits(std::string_view text);
// A number rounded to `decimals` places (none when 0) in Persian digits: "۱۲", "\u200E−۳٫۵".
std::string PersianDecimal(double value, int decimals = 0);

// Replaces "{0}", "{1}", ... in a pattern by the texts of the arguments. Log lines and save
// keys are written this way, so the patterns read exactly as they appear in logs.
std::string FormatIndexed(std::string_view pattern, const std::vector<std::string>& args);

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  return FormatIndexed(pattern, std::vector<std::string>{ToText(args)...});
}

// Characters of outside input a message repeats before cutting it short.
inline constexpr size_t kEchoedCharacters = 120;
// The same for a file name, which is worth showing whole when it is any ordinary length.
inline constexpr size_t kEchoedPathCharacters = 1000;

// Outside input (a script line, an argument, a settings key, a stored key) as a message may
// repeat it: control characters, bidirectional overrides and bytes that are not UTF-8 become
// visible escapes (\n, \x1B, \u202E), so nothing reaches the terminal as a command or reorders
// the line; a text longer than `maxCharacters` is cut there and ends with how long it was.
std::string EchoInput(std::string_view text, size_t maxCharacters = kEchoedCharacters);

}  // namespace engine
