// The operator's settings file on arbitrary bytes: it is read or refused with a message naming
// the file, never a crash, a hang or a library exception without the file.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/Settings.h"
#include "fuzz/FuzzTarget.h"

namespace {
std::filesystem::path& SettingsFile() {
  static std::filesystem::path file;
  return file;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string folder = (std::filesystem::temp_directory_path() / "tolvaris-fuzz-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) std::abort();
  SettingsFile() = std::filesystem::path(folder) / "settings.json";
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(SettingsFile().parent_path(), ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (SettingsFile().empty()) LLVMFuzzerInitialize(nullptr, nullptr);
  {
    std::ofstream out(SettingsFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    engine::Settings settings = engine::Settings::LoadFile(SettingsFile());
    // The keys the game reads, each the way it reads them.
    (void)settings.GetText("SaveDigestPrivateKey", "");
    (void)settings.GetTextList("SaveDigestKeys", {});
    (void)settings.GetText("FestivalVotePageAddress", "");
    (void)settings.GetNumber("FestivalVotePageAddress", 0.0);
  } catch (const std::exception& error) {
    // A refusal names the file it refuses.
    if (std::string(error.what()).find(SettingsFile().string()) == std::string::npos) {
      std::cerr << "a refusal that does not name the file: " << error.what() << "\n";
      std::abort();
    }
  }
  return 0;
}
