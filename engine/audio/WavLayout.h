#pragma once

// What a WAV file holds, read from its chunk headers alone: enough to time a clip without
// decoding a sample. Plain C++, so headless runs that only time their sounds touch no decoder.

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine::audio_backend {

struct WavLayout {
  int Rate = 0;
  int Channels = 0;
  int64_t Frames = 0;  // whole sample frames in the data chunk
};

// Reads the layout of a WAV file. False, with the reason in `error`, when it is no RIFF/WAVE
// file, lacks its format or data chunk, or holds an encoding other than integer PCM, float,
// A-law or mu-law (the ones whose length follows from the data size).
bool ReadWavLayout(const std::filesystem::path& file, WavLayout& out, std::string& error);

// How many frames `frames` at `fromRate` become at `toRate`: the count SDL's converter produces,
// which truncates the scaled length.
int64_t ConvertedFrames(int64_t frames, int fromRate, int toRate);

}  // namespace engine::audio_backend
