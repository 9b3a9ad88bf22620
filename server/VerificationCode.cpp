/*
 * Makes numeric codes, seals them for storage and checks a candidate against a sealed one. Sealing
 * draws a 16-byte salt, turns it into hex and hashes that hex text together with the code;
 * matching repeats the same hash from the stored salt text, so the two paths must keep using the
 * same input. A failure of the generator or the hash throws.
 */
#include "server/VerificationCode.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace server {
namespace {

std::string Hex(const unsigned char* bytes, size_t size) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 0x0F];
  }
  return out;
}

void RandomBytes(unsigned char* out, size_t size) {
  if (RAND_bytes(out, static_cast<int>(size)) != 1)
    throw std::runtime_error("the secure random generator failed");
}

// Hashes the salt, a colon and the code. A change to this layout would stop digests already stored
// from matching.
std::string Digest(std::string_view salt, std::string_view code) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  const std::string input = std::string(salt) + ":" + std::string(code);
  if (EVP_Digest(input.data(), input.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  return Hex(digest.data(), size);
}

}  // namespace

std::string NewCode() {
  // Draws below the largest multiple of 10^6 that fits, so every code is equally likely.
  constexpr uint32_t kRange = 1000000;
  // UINT32_MAX % kRange is 967295, so kLimit is 4294000000; without the redraw, codes 000000 to
  // 967295 would come up slightly more often.
  constexpr uint32_t kLimit = UINT32_MAX - (UINT32_MAX % kRange);
  uint32_t value = 0;
  do {
    std::array<unsigned char, 4> bytes{};
    RandomBytes(bytes.data(), bytes.size());
    value = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
            uint32_t{bytes[3]};
  } while (value >= kLimit);
  std::string code = std::to_string(value % kRange);
  // std::to_string gives no leading zeros: 4217 is padded to 004217.
  code.insert(0, static_cast<size_t>(kCodeDigits) - code.size(), '0');
  return code;
}

StoredCode SealCode(std::string_view code) {
  std::array<unsigned char, 16> salt{};
  RandomBytes(salt.data(), salt.size());
  StoredCode sealed;
  sealed.Salt = Hex(salt.data(), salt.size());
  sealed.Digest = Digest(sealed.Salt, code);
  return sealed;
}

bool CodeMatches(const StoredCode& stored, std::string_view candidate) {
  const std::string digest = Digest(stored.Salt, candidate);
  // The lengths are compared first because CRYPTO_memcmp reads digest.size() bytes from both
  // sides.
  return digest.size() == stored.Digest.size() &&
         CRYPTO_memcmp(digest.data(), stored.Digest.data(), digest.size()) == 0;
}

}  // namespace server
