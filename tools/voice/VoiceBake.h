#pragma once

// The voice bake: every spoken line of the pack (assets/audio/voice_lines.json, written by
// tools/content/make_voices.py) is synthesised with espeak-ng's Persian voice at build time and
// stored as a mono 16-bit WAV at the mixer's rate, so the game decodes it without converting.
// Nothing is downloaded: the program is only run, its output is our data.

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace voice {

using Json = nlohmann::ordered_json;

// The mixer's rate (engine::AudioSystem::kSampleRate): baked voices play without conversion.
constexpr int kSampleRate = 48000;
// The loudest sample of a baked line, below the synthesiser's near-clipping peaks.
constexpr double kPeak = 0.8;

// A fault of a line or of the synthesis, naming the line.
class VoiceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Line {
  std::string Id;
  std::string Text;
  std::string Voice = "fa";  // espeak-ng's voice with its variant: "fa", "fa+f3"
  int Speed = 160;           // words per minute
  int Pitch = 50;            // 0 to 99
};

// Reads {"Lines": [...]}; throws VoiceError for a line without id or text, a repeated id, or a
// speed or pitch espeak-ng does not take.
std::vector<Line> ReadLines(const Json& document);

// What a line's file depends on: the bake reruns espeak-ng only for lines whose key changed.
std::string LineKey(const Line& line, const std::string& synthesiserVersion);

// Mono samples from -1 to 1 at `Rate`.
struct Sound {
  std::vector<float> Samples;
  int Rate = 0;
  double Seconds() const { return Rate > 0 ? static_cast<double>(Samples.size()) / Rate : 0.0; }
};

// Reads a mono or stereo 16-bit PCM WAV (stereo is mixed down).
Sound ReadWav(const std::filesystem::path& file);
void WriteWav(const std::filesystem::path& file, const Sound& sound);

// Cuts the synthesiser's silence at both ends down to short pauses, so a scene that waits for a
// line waits for speech, not for a quiet tail.
Sound TrimSilence(const Sound& sound, double threshold = 0.01, double lead = 0.05,
                  double tail = 0.15);
// Band-limited resampling (windowed sinc).
Sound Resample(const Sound& sound, int rate);
// Scales the samples so the loudest is `peak`; silence stays silence.
void Normalise(Sound& sound, double peak);

// Runs `program` (espeak-ng) for the line into a temporary file in `work` and returns the
// finished sound: trimmed, at kSampleRate, normalised. Throws VoiceError for an empty text, a
// failed run or a result without speech.
Sound Synthesise(const Line& line, const std::string& program, const std::filesystem::path& work);

// The synthesiser's version line, part of every line's key.
std::string SynthesiserVersion(const std::string& program, const std::filesystem::path& work);

struct BakeReport {
  int Synthesised = 0;
  int Kept = 0;     // unchanged since the last bake
  int Removed = 0;  // files of lines no longer in the list
  uintmax_t Bytes = 0;
};

// Bakes every line to `output`/<Id>.wav, keeping files whose key is unchanged (the keys are in
// `output`/.keys, kept out of the content files a pack folder is read for) and removing the WAVs of
// lines that are gone.
BakeReport Bake(const std::vector<Line>& lines, const std::string& program,
                const std::filesystem::path& output);

}  // namespace voice
