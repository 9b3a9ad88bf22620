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

}  // namespace engine::text
