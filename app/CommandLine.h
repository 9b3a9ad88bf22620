#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the player or operator asked of the executable.
struct CommandLine {
  enum class Mode { Play, Prefs, CheckContent, Author, Help };
  Mode Command = Mode::Play;
  bool Headless = false;
  std::optional<int64_t> Frames;
  uint64_t Seed = 0;
  std::optional<std::filesystem::path> SaveFolder;
  std::optional<std::filesystem::path> AssetsFolder;
  std::optional<std::filesystem::path> SettingsFile;
  std::filesystem::path CheckFolder;
  // tolvaris author DIR OPERATION [RESOURCE]
  std::string AuthorOperation;
  std::string AuthorResource;
  bool Gallery = false;
  struct Screenshot {
    int64_t Frame;
    std::filesystem::path File;
  };
  std::vector<Screenshot> Screenshots;
  // tolvaris prefs set KEY TYPE VALUE: one value to store (TYPE int, float or text).
  struct PreferenceToSet {
    std::string Key, Type, Value;
  };
  std::optional<PreferenceToSet> SetPreference;
  // A play script run headless in place of a fixed number of frames.
  std::optional<std::filesystem::path> Script;
};

// Headless runs without --frames play ten seconds of simulated time.
inline constexpr int64_t kDefaultHeadlessFrames = 600;

// Parses the arguments; throws std::invalid_argument with a message for the user.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

extern const char* const kUsage;
