#include "save/EncryptedPreferences.h"

#include <cmath>
#include <optional>

#include "engine/Digest.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Settings.h"

namespace {
// Built-in values: the defaults of the settings above. Saves written with them must stay
// readable, so they never change between builds.
constexpr const char* kBuiltInPrivateKey = "T7vq2LmX9pRw4KzN8sYe";
constexpr std::array<const char*, EncryptedPreferences::kKeyCount> kBuiltInKeys = {
    "a3F9kQ2m", "Zx7Lp0Wd", "4hJt8RvB", "nE6sY1cU", "Gq5Vo9Tk"};

bool IsKeyText(std::string_view text, size_t length) {
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return text.size() == length;
}

// value × 1000 taken down to a whole number, as decimal text. NaN, the infinities and values
// whose thousandfold a 64-bit integer cannot hold (beyond about ±9.2e15) have no such text: they
// are never a value the game stores on purpose, so they never verify.
std::optional<std::string> ValueText(float value) {
  const double scaled = std::floor(static_cast<double>(value) * 1000.0);
  constexpr double kIntegerLimit = 0x1p63;
  if (!(scaled >= -kIntegerLimit && scaled < kIntegerLimit)) return std::nullopt;
  return std::to_string(static_cast<long long>(scaled));
}
}  // namespace

void EncryptedPreferences::InstallKeys(const engine::Settings& settings) {
  std::string configuredKey = settings.GetText(kPrivateKeySetting, kBuiltInPrivateKey);
  std::vector<std::string> defaults(kBuiltInKeys.begin(), kBuiltInKeys.end());
  std::vector<std::string> configuredKeys = settings.GetTextList(kKeysSetting, defaults);
  bool valid = IsKeyText(configuredKey, 20) && configuredKeys.size() == kKeyCount;
  for (const std::string& key : configuredKeys) valid = valid && IsKeyText(key, 8);
  if (!valid) {
    // Name the setting, never its value.
    engine::Log::Warning(
        std::string("The settings ") + kPrivateKeySetting + " and " + kKeysSetting +
        " must be 20 and five times 8 letters or digits; the built-in values are used");
    configuredKey = kBuiltInPrivateKey;
    configuredKeys = defaults;
  }
  std::array<std::string, kKeyCount> installed;
  for (size_t i = 0; i < kKeyCount; ++i) installed[i] = configuredKeys[i];
  InstallKeys(std::move(configuredKey), std::move(installed));
}

void EncryptedPreferences::InstallKeys(std::string newPrivateKey,
                                       std::array<std::string, kKeyCount> newKeys) {
  privateKey = std::move(newPrivateKey);
  keys = std::move(newKeys);
  Installed = true;
}

std::optional<std::string> EncryptedPreferences::DigestOf(size_t keyIndex, float value) const {
  std::optional<std::string> text = ValueText(value);
  if (!text) return std::nullopt;
  return engine::Md5Hex("float_" + privateKey + "_" + keys[keyIndex % kKeyCount] + "_" + *text);
}

void EncryptedPreferences::SetFloat(engine::PreferenceStore& store, engine::Random& random,
                                    std::string_view key, float value) const {
  std::string name(key);
  store.SetFloat(name, value);
  if (!Installed) {
    engine::Log::Error("EncryptedPreferences: no key strings installed; the digest of " + name +
                       " was not written");
    return;
  }
  auto index = static_cast<int32_t>(std::floor(random.Value() * kKeyCount));
  if (index < 0 || index >= static_cast<int32_t>(kKeyCount)) index = 0;
  std::optional<std::string> digest = DigestOf(static_cast<size_t>(index), value);
  if (!digest) {
    // Without a digest the value reads as the default, as an edited one would.
    engine::Log::Error("EncryptedPreferences: " + name + " is not a finite value within ±9.2e15; " +
                       "it will read as the default");
    store.DeleteKey(name + "_encryption_check");
    return;
  }
  store.SetString(name + "_encryption_check", *digest);
  store.SetInt(name + "_used_key", index);
}

float EncryptedPreferences::GetFloat(const engine::PreferenceStore& store, std::string_view key,
                                     float defaultValue) const {
  if (!Installed) return defaultValue;
  std::string name(key);
  float value = store.GetFloat(name, 0.0f);
  int32_t index = store.GetInt(name + "_used_key", 0);
  // An index outside the five keys is itself a sign of an edited save.
  if (index < 0 || index >= static_cast<int32_t>(kKeyCount)) return defaultValue;
  std::string check = name + "_encryption_check";
  std::optional<std::string> digest = DigestOf(static_cast<size_t>(index), value);
  if (digest && store.HasKey(check) && store.GetString(check) == *digest) return value;
  return defaultValue;
}
