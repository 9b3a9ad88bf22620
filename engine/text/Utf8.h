#pragma once

// UTF-8 to and from code points for the text pipeline: FriBidi and glyph lookups work on code
// points, SDL_ttf takes UTF-8.

#include <string>
#include <string_view>

namespace engine::text {

// Malformed bytes become U+FFFD, so a damaged string from the network still draws.
std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t c);
std::string EncodeUtf8(std::u32string_view text);

// Bytes of the sequence that starts with `lead`; a stray byte counts as one, so walking a
// damaged string never stalls.
inline size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}
// Characters (code points) in a UTF-8 text.
size_t CountCodePoints(std::string_view text);
// Removes the last character, however many bytes it takes.
void PopLastCodePoint(std::string& text);

}  // namespace engine::text
