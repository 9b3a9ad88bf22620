#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class PreferenceStore;
class Random;
class Settings;
}  // namespace engine

// A float kept beside a digest that binds it to secret key strings, so a value edited in the
// save reads as the default. The key strings come from the operator's settings (with built-in
// defaults that every build shares, so saves stay readable) and are never logged.
class EncryptedPreferences {
 public:
  static constexpr size_t kKeyCount = 5;

  // Installs the private key and the five key strings: the settings' values when present and
  // well-formed, else the built-in ones.
  void InstallKeys(const engine::Settings& settings);
  void InstallKeys(std::string privateKey, std::array<std::string, kKeyCount> keys);
  bool HasKeys() const { return Installed; }

  void SetFloat(engine::PreferenceStore& store, engine::Random& random, std::string_view key,
                float value) const;
  float GetFloat(const engine::PreferenceStore& store, std::string_view key,
                 float defaultValue) const;

  // The digest stored beside a value under the given key index; none for a value that cannot
  // be guarded (not finite, or beyond ±9.2e15), which therefore never verifies.
  std::optional<std::string> DigestOf(size_t keyIndex, float value) const;

  static constexpr const char* kPrivateKeySetting = "SaveDigestPrivateKey";
  static constexpr const char* kKeysSetting = "SaveDigestKeys";

 private:
  std::string privateKey;
  std::array<std::string, kKeyCount> keys;
  bool Installed = false;
};
