/*
 * Hashes the text with OpenSSL's one-shot EVP_Digest and spells the result in hexadecimal,
 * throwing if the digest call fails.
 */
#include "engine/Digest.h"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace engine {

std::string Md5Hex(std::string_view text) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_md5(), nullptr) != 1)
    throw std::runtime_error("MD5 digest failed");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: the byte 0x0A becomes "0a".
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 0xF];
  }
  return out;
}

}  // namespace engine
