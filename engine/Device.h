#pragma once

// The device's unique identifier: a random id made once and kept in the preference store, so
// the same install keeps it across runs and each store (each simulated device in a test) has
// its own. It never comes from the game's seeded generator: two players who start with the
// same seed must not share an id.

#include <string>

#include "engine/PreferenceStore.h"

namespace engine {

inline constexpr const char* kDeviceIdKey = "DeviceUniqueIdentifier";
inline constexpr size_t kDeviceIdLength = 32;  // lower-case hexadecimal digits

// The stored id, made and stored first when there is none (or the stored one is not an id).
std::string DeviceUniqueIdentifier(PreferenceStore& store);
// A fresh id from the system's random source.
std::string MakeDeviceId();
bool IsDeviceId(const std::string& text);

}  // namespace engine
