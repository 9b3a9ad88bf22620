/*
 * Turns label markup into displayed characters, each paired with an index into a table of distinct
 * styles. A single pass either consumes a recognised tag, which changes the open colours, the open
 * sizes or the bold depth, or normalises a character and hands it to Builder with the style in
 * force at that point. The three kinds of tag are tracked apart, so closing one leaves the others
 * open even when they were not nested properly.
 */
#include "engine/text/RichText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace engine::text {

namespace {

constexpr size_t kLongestTag = 40;
constexpr int kLargestSize = 1000;

// Tags are ASCII; anything else in the brackets means it is not one of ours.
bool TagText(std::u32string_view body, std::string& out) {
  // The caller reuses one string for all its tags, so the previous body has to go first.
  out.clear();
  for (char32_t c : body) {
    if (c >= 0x80 || c < 0x20) return false;
    out.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  }
  return true;
}

// The whole text must be a number, so "36px" fails; out is written only on success.
bool ParseSize(std::string_view text, int& out) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  // Written as a negated test so that NaN, which from_chars can parse, is refused too.
  if (!(value >= 1 && value <= kLargestSize)) return false;
  out = static_cast<int>(std::lround(value));
  return true;
}

class Builder {
 public:
  explicit Builder(const SpanStyle& base) { Out.Styles.push_back(base); }

  void Add(char32_t c, const SpanStyle& style) {
    if (!(style == Out.Styles[Current])) {
      auto found = std::find(Out.Styles.begin(), Out.Styles.end(), style);
      // For a new style this is the old table size, the very slot push_back fills next.
      Current = static_cast<int>(found - Out.Styles.begin());
      if (found == Out.Styles.end()) Out.Styles.push_back(style);
    }
    Out.Chars.push_back(c);
    Out.StyleOf.push_back(Current);
  }
  StyledText Take() { return std::move(Out); }

 private:
  StyledText Out;
  int Current = 0;
};

}  // namespace

StyledText ParseStyledText(std::u32string_view text, const SpanStyle& base, bool rich) {
  Builder builder(base);
  std::vector<Color> colors;
  std::vector<int> sizes;
  int boldDepth = 0;
  // The innermost open colour and size win; a bold base stays bold whatever the tags say.
  auto current = [&] {
    SpanStyle style = base;
    if (!colors.empty()) style.Tint = colors.back();
    if (!sizes.empty()) style.Size = sizes.back();
    style.Bold = base.Bold || boldDepth > 0;
    return style;
  };

  std::string tag;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (rich && c == U'<') {
      size_t close = text.find(U'>', i + 1);
      if (close != std::u32string_view::npos && close - i - 1 <= kLongestTag &&
          TagText(text.substr(i + 1, close - i - 1), tag)) {
        Color color;
        int size = 0;
        bool known = true;
        if (tag == "b") {
          ++boldDepth;
        } else if (tag == "/b" && boldDepth > 0) {
          --boldDepth;
        } else if (tag.starts_with("color=") && Color::Parse(tag.substr(6), color)) {
          colors.push_back(color);
        } else if (tag == "/color" && !colors.empty()) {
          colors.pop_back();
        } else if (tag.starts_with("size=") && ParseSize(std::string_view(tag).substr(5), size)) {
          sizes.push_back(size);
        } else if (tag == "/size" && !sizes.empty()) {
          sizes.pop_back();
        } else {
          // The "<" is then added as text and scanning goes on just after it, so in "a < b <b>"
          // the later tag still works.
          known = false;
        }
        if (known) {
          i = close;
          continue;
        }
      }
    }
    if (c == U'\r') {
      if (i + 1 < text.size() && text[i + 1] == U'\n') continue;
      c = U'\n';
    } else if (c == 0x2028 || c == 0x2029) {
      c = U'\n';
    } else if (c == U'\t') {
      c = U' ';
    } else if ((c < 0x20 && c != U'\n') || c == 0x7F) {
      continue;
    }
    builder.Add(c, current());
  }
  return builder.Take();
}

}  // namespace engine::text
