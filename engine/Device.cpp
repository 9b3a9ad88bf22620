/*
 * Creates, checks and keeps the install's id: a stored value is used only if it passes IsDeviceId,
 * otherwise a new one replaces it.
 */
#include "engine/Device.h"

#include <random>

namespace engine {

std::string MakeDeviceId() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device source;
  std::string id;
  id.reserve(kDeviceIdLength);
  while (id.size() < kDeviceIdLength) {
    uint32_t bits = source();
    // Each draw gives up to eight digits, lowest four bits first, so 32 digits take four draws.
    for (int i = 0; i < 8 && id.size() < kDeviceIdLength; ++i, bits >>= 4) id += kHex[bits & 0xF];
  }
  return id;
}

bool IsDeviceId(const std::string& text) {
  if (text.size() != kDeviceIdLength) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string DeviceUniqueIdentifier(PreferenceStore& store) {
  std::string id = store.GetString(kDeviceIdKey);
  if (IsDeviceId(id)) return id;
  id = MakeDeviceId();
  store.SetString(kDeviceIdKey, id);
  return id;
}

}  // namespace engine
