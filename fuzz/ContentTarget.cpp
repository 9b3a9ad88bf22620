// The content loader on arbitrary bytes in place of one file of the shipped pack. The input is
// the file's path inside the pack on its first line, then the file's text; a path that names no
// file of the pack adds the text as a new file. The checker must name a file and a JSON path
// for every fault and never crash, hang or stop on an exception; a pack it passes must load
// for play.

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "content/GamePack.h"
#include "content/GameTypes.h"
#include "engine/Engine.h"
#include "fuzz/FuzzTarget.h"

namespace {

struct Pack {
  std::filesystem::path Root;
  // Every JSON file of the pack, relative to its root.
  std::vector<std::string> Files;
};

Pack& FuzzPack() {
  static Pack pack;
  return pack;
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteAll(const std::filesystem::path& file, std::string_view text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Pack& pack = FuzzPack();
  std::string folder = (std::filesystem::temp_directory_path() / "tolvaris-fuzz-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) std::abort();
  pack.Root = std::filesystem::path(folder) / "assets";
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(FuzzPack().Root.parent_path(), ignored);
  });
  // A copy of the shipped pack, so the fuzzer may write into it.
  std::filesystem::copy(TOLVARIS_FUZZ_ASSETS, pack.Root, std::filesystem::copy_options::recursive);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(pack.Root))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      pack.Files.push_back(std::filesystem::relative(entry.path(), pack.Root).generic_string());
  std::sort(pack.Files.begin(), pack.Files.end());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Pack& pack = FuzzPack();
  if (pack.Root.empty()) LLVMFuzzerInitialize(nullptr, nullptr);
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t lineEnd = input.find('\n');
  std::string_view name = input.substr(0, lineEnd);
  std::string_view text =
      lineEnd == std::string_view::npos ? std::string_view{} : input.substr(lineEnd + 1);
  bool replaces = std::find(pack.Files.begin(), pack.Files.end(), name) != pack.Files.end();
  std::filesystem::path file = pack.Root / (replaces ? std::string(name) : "fuzz-added.json");
  std::string original = replaces ? ReadAll(file) : std::string();
  WriteAll(file, text);

  std::vector<engine::ContentError> faults = CheckGamePack(pack.Root);
  for (const engine::ContentError& fault : faults) {
    if (fault.File.empty() || !fault.Path.starts_with('$') || fault.Reason.empty()) {
      std::cerr << "a fault without its file, path or reason: " << fault.ToString() << "\n";
      std::abort();
    }
  }
  if (faults.empty()) {
    // What the checker passes, play loads.
    engine::Engine game;
    RegisterGameTypes(game.Types());
    LoadGamePack(game, pack.Root);
  }

  if (replaces)
    WriteAll(file, original);
  else
    std::filesystem::remove(file);
  return 0;
}
