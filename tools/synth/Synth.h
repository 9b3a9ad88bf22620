#pragma once

// The sound bake: every clip of the game is drawn from a recipe of layers (tones, chords, note
// lists, chord progressions, clicks and noise) with envelopes, so the pack needs no recorded
// sound. Rendering is deterministic: the same recipe gives the same samples on every machine.

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace synth {

using Json = nlohmann::ordered_json;

// A fault of a recipe, naming the clip and the key.
class RecipeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Wave { Sine, Soft, Triangle, Square, Saw, Noise };

struct Envelope {
  double Attack = 0.005;
  double Decay = 0.0;
  double Sustain = 1.0;  // level held after the decay, 0 to 1
  double Release = 0.05;
  // Level at `time` seconds into a note held for `hold` seconds (the release follows the hold).
  double Level(double time, double hold) const;
};

// One sounding note: a pitch (gliding exponentially to `ToFrequency` over the hold when set).
struct Note {
  double Start = 0.0;
  double Hold = 0.1;
  double Frequency = 440.0;
  std::optional<double> ToFrequency;
  double Gain = 1.0;
};

struct Layer {
  Wave Shape = Wave::Sine;
  Envelope Amplitude;
  double Gain = 1.0;
  double DetuneCents = 0.0;  // a second voice this far above, for width
  std::optional<double> LowpassFrom;
  std::optional<double> LowpassTo;
  std::optional<double> Highpass;
  std::vector<Note> Notes;
};

struct Echo {
  double Delay = 0.25;
  double Feedback = 0.3;
  double Mix = 0.25;
};

struct Clip {
  std::string Name;
  double Length = 0.0;
  int SampleRate = 24000;
  bool Loop = false;  // tails wrap around to the start, so the clip loops without a seam
  double Peak = 0.7;  // the loudest sample after rendering
  std::optional<Echo> Delay;
  std::vector<Layer> Layers;

  int64_t Frames() const;
};

// The frequency of a note name: "A4" is 440 Hz, "C#5", "Bb3".
double NoteFrequency(std::string_view name);

// Reads the recipe document: {"SampleRate": n, "Clips": [...]}. Throws RecipeError.
std::vector<Clip> ReadRecipes(const Json& recipes);

// Renders a clip to samples from -1 to 1.
std::vector<float> Render(const Clip& clip);

// Writes mono 16-bit PCM.
void WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate);

}  // namespace synth
