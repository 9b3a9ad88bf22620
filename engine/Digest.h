#pragma once

#include <string>
#include <string_view>

namespace engine {

// MD5 of the bytes of `text`, as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view text);

}  // namespace engine
