/*
 * Turns JSON sound recipes into mono 16-bit WAV data by additive synthesis. ReadRecipes checks the
 * recipes and flattens each layer, whatever its Kind, into plain timed notes, so Render deals only
 * with notes, envelopes and filters. Render sums the notes into one buffer, adds the echo, then
 * scales to the clip's Peak, in that order; WriteWav stores the result. Bad recipe values are
 * mostly reported as RecipeError with the path of the offending entry. Noise is seeded from the
 * clip's name, so rendering a clip does not depend on the other clips.
 */
#include "Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <numbers>

namespace synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A small fixed generator: noise must not change from one build to the next.
class Noise {
 public:
  // A zero state would stay zero under shifts and XORs, so a zero seed is replaced by a fixed
  // non-zero one.
  explicit Noise(uint64_t seed) : State(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  double Next() {
    State ^= State << 13;
    State ^= State >> 7;
    State ^= State << 17;
    // The top 53 bits fit a double exactly; dividing by 2^52 gives 0 up to but not including 2,
    // and subtracting 1 moves that to [-1, 1).
    return static_cast<double>(State >> 11) / static_cast<double>(1ull << 52) - 1.0;
  }

 private:
  uint64_t State;
};

// Hashes byte by byte instead of with std::hash, whose values may differ between libraries. The
// cast to unsigned char gives the same result whether plain char is signed or not.
uint64_t HashName(std::string_view name) {
  uint64_t hash = 1469598103934665603ull;
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash;
}

// Band-limited shapes by their first harmonics: none goes above half the sample rate, so high
// notes do not fold back into noise.
double WaveAt(Wave shape, double phase, double frequency, int rate) {
  const double nyquist = rate * 0.5;
  // Adds sine harmonics 1 to count, each scaled by weight(n). It stops at the first one at or
  // above half the rate: at 24000 Hz a 5000 Hz note keeps harmonics 1 and 2, as the third would be
  // 15000 Hz.
  auto sum = [&](int count, auto weight) {
    double value = 0.0;
    for (int n = 1; n <= count; ++n) {
      if (n * frequency >= nyquist) break;
      double w = weight(n);
      if (w != 0.0) value += w * std::sin(n * phase);
    }
    return value;
  };
  switch (shape) {
    case Wave::Sine:
      return std::sin(phase);
    case Wave::Soft:
      return sum(3, [](int n) { return n == 1 ? 0.8 : n == 2 ? 0.28 : 0.1; });
    case Wave::Triangle:
      return sum(9, [](int n) {
        if (n % 2 == 0) return 0.0;
        // The odd harmonics alternate in sign: n = 1 gives +, 3 gives -, 5 gives +. Without this
        // the partials would not add up to a triangle.
        double sign = ((n / 2) % 2 == 0) ? 1.0 : -1.0;
        return sign * 8.0 / (std::numbers::pi * std::numbers::pi * n * n);
      });
    case Wave::Square:
      return sum(9, [](int n) { return n % 2 ? 4.0 / (std::numbers::pi * n) * 0.7 : 0.0; });
    case Wave::Saw:
      return sum(10, [](int n) { return (n % 2 ? 2.0 : -2.0) / (std::numbers::pi * n) * 0.6; });
    case Wave::Noise:
      // Render draws noise samples from its own generator and does not call this function for
      // them; the case keeps the switch complete.
      return 0.0;
  }
  return 0.0;
}

// One-pole low-pass, its cut-off moving exponentially from `from` to `to` across the buffer.
void Lowpass(std::vector<double>& samples, double from, double to, int rate) {
  double state = 0.0;
  const size_t count = samples.size();
  for (size_t i = 0; i < count; ++i) {
    double progress = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
    // The cut-off moves by equal ratios, not equal steps: from 8000 to 500 Hz it passes 2000 Hz at
    // the midpoint. Both ends need to be positive for that ratio to work.
    double cutoff = from * std::pow(to / from, progress);
    // Turns the cut-off into the share of the gap to the input closed per sample. The cut-off is
    // capped at 0.45 of the rate, which is 10800 Hz at 24000.
    double coefficient = 1.0 - std::exp(-kTwoPi * std::min(cutoff, rate * 0.45) / rate);
    state += coefficient * (samples[i] - state);
    samples[i] = state;
  }
}

// Subtracts a low-passed copy from the signal, leaving what lies above the cut-off. The copy is
// needed because Lowpass works in place.
void Highpass(std::vector<double>& samples, double cutoff, int rate) {
  std::vector<double> low = samples;
  Lowpass(low, cutoff, cutoff, rate);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] -= low[i];
}

// ---------------------------------------------------------------------------------------------
// Reading recipes

const Json* Find(const Json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// Only a missing key gives the fallback; a value of the wrong type, null included, throws, so a
// mistyped setting is not silently ignored.
double NumberOr(const Json& object, const char* key, double fallback, const std::string& where) {
  const Json* value = Find(object, key);
  if (value == nullptr) return fallback;
  if (!value->is_number()) throw RecipeError(where + ": '" + key + "' must be a number");
  return value->get<double>();
}

double Pitch(const Json& value, const std::string& where) {
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) {
    try {
      return NoteFrequency(value.get<std::string>());
    } catch (const RecipeError& error) {
      // NoteFrequency knows only the name, so the error is thrown again with the place in the
      // recipe in front.
      throw RecipeError(where + ": " + error.what());
    }
  }
  throw RecipeError(where + ": a pitch is a note name or a frequency in Hz");
}

Wave ReadWave(const Json& layer, const std::string& where, Wave fallback) {
  const Json* value = Find(layer, "Wave");
  if (value == nullptr) return fallback;
  static constexpr std::array<std::pair<std::string_view, Wave>, 6> kNames{
      {{"Sine", Wave::Sine},
       {"Soft", Wave::Soft},
       {"Triangle", Wave::Triangle},
       {"Square", Wave::Square},
       {"Saw", Wave::Saw},
       {"Noise", Wave::Noise}}};
  if (value->is_string())
    for (const auto& [name, shape] : kNames)
      if (name == value->get<std::string>()) return shape;
  // Reached for a value that is not a string as well as for an unknown name; dump prints either
  // kind. Names must match case exactly.
  throw RecipeError(where + ": unknown Wave " + value->dump());
}

// Keys left out keep the fallback's values one by one, so a Click that gives only Release still
// has its 0.0005 s Attack.
Envelope ReadEnvelope(const Json& layer, const std::string& where, Envelope fallback) {
  const Json* value = Find(layer, "Envelope");
  if (value == nullptr) return fallback;
  if (!value->is_object()) throw RecipeError(where + ": Envelope must be an object");
  std::string inner = where + ".Envelope";
  Envelope out;
  out.Attack = NumberOr(*value, "Attack", fallback.Attack, inner);
  out.Decay = NumberOr(*value, "Decay", fallback.Decay, inner);
  out.Sustain = NumberOr(*value, "Sustain", fallback.Sustain, inner);
  out.Release = NumberOr(*value, "Release", fallback.Release, inner);
  return out;
}

std::vector<double> ReadChord(const Json& chord, const std::string& where) {
  // Refusing an empty chord here is what lets ExpandProgression take chord.front() and divide by
  // the chord's size.
  if (!chord.is_array() || chord.empty()) throw RecipeError(where + ": a chord is a list of notes");
  std::vector<double> out;
  for (const Json& note : chord) out.push_back(Pitch(note, where));
  return out;
}

// A chord progression becomes notes: a pad holds each chord, a bass its root, an arpeggio walks
// its notes by a pattern and a pulse repeats it. The chords repeat until the clip ends.
void ExpandProgression(const Json& body, double clipLength, Layer& layer,
                       const std::string& where) {
  const Json* chords = Find(body, "Chords");
  if (chords == nullptr || !chords->is_array() || chords->empty())
    throw RecipeError(where + ": a Progression needs Chords");
  std::vector<std::vector<double>> list;
  for (size_t i = 0; i < chords->size(); ++i)
    list.push_back(ReadChord((*chords)[i], where + ".Chords[" + std::to_string(i) + "]"));
  const double chordLength = NumberOr(body, "ChordLength", 2.0, where);
  const double start = NumberOr(body, "Start", 0.0, where);
  const double step = NumberOr(body, "Step", 0.25, where);
  const double holdRatio = NumberOr(body, "HoldRatio", 0.85, where);
  const double octave = std::pow(2.0, NumberOr(body, "Octave", 0.0, where));
  // Both are divisors or loop steps below: a ChordLength of zero would never move the loop
  // forward, and a zero Step would divide by zero.
  if (chordLength <= 0.0 || step <= 0.0) throw RecipeError(where + ": lengths must be positive");
  std::string style = "Pad";
  if (const Json* value = Find(body, "Style"); value && value->is_string()) style = *value;
  std::vector<int> pattern{0, 1, 2, 1};
  if (const Json* value = Find(body, "Pattern")) {
    if (!value->is_array() || value->empty()) throw RecipeError(where + ": Pattern is a list");
    pattern = value->get<std::vector<int>>();
  }
  size_t index = 0;
  // The small margin keeps rounding from adding a chord right at the clip's end. Three chords of 2
  // s in an 8 s clip start at 0, 2, 4 and 6 and play chords 0, 1, 2, 0. The last one may overrun;
  // Render then cuts it, or wraps it in a loop.
  for (double at = start; at < clipLength - 1e-9; at += chordLength, ++index) {
    const std::vector<double>& chord = list[index % list.size()];
    if (style == "Pad") {
      // A pad lasts the full ChordLength, without HoldRatio, so its release overlaps the next
      // chord.
      for (double pitch : chord) layer.Notes.push_back({at, chordLength, pitch * octave, {}, 1.0});
    } else if (style == "Bass") {
      layer.Notes.push_back({at, chordLength * holdRatio, chord.front() * octave, {}, 1.0});
    } else if (style == "Arpeggio" || style == "Pulse") {
      // Rounds to whole steps, at least one: 2 s in steps of 0.25 gives 8, and 1 s in steps of 0.3
      // gives 3.
      int steps = std::max(1, static_cast<int>(std::lround(chordLength / step)));
      for (int s = 0; s < steps; ++s) {
        double when = at + s * step;
        if (style == "Pulse") {
          for (double pitch : chord)
            layer.Notes.push_back({when, step * holdRatio, pitch * octave, {}, s == 0 ? 1.0 : 0.7});
          continue;
        }
        // s starts at 0 for every chord, so the pattern starts over with each chord even if the
        // last run was incomplete.
        int p = pattern[static_cast<size_t>(s) % pattern.size()];
        if (p < 0) continue;  // a rest
        auto size = static_cast<int>(chord.size());
        // Indices beyond the chord climb by octaves. With three notes, 4 gives 4 % 3 = 1 and 4 / 3
        // = 1: the second note, one octave up.
        double pitch = chord[static_cast<size_t>(p % size)] * std::pow(2.0, p / size) * octave;
        layer.Notes.push_back({when, step * holdRatio, pitch, {}, 1.0});
      }
    } else {
      throw RecipeError(where + ": unknown Style '" + style + "'");
    }
  }
}

// Reads the settings common to every Kind first, then fills Notes by Kind. Kind also picks the
// defaults: a Click is noise with a very short hold and a high-pass, a Progression fades in and
// out slowly.
Layer ReadLayer(const Json& body, double clipLength, const std::string& where) {
  if (!body.is_object()) throw RecipeError(where + ": a layer is an object");
  const Json* kindValue = Find(body, "Kind");
  if (kindValue == nullptr || !kindValue->is_string()) throw RecipeError(where + ": needs a Kind");
  const std::string kind = *kindValue;
  Layer layer;
  const bool noisy = kind == "Noise" || kind == "Click";
  layer.Shape = ReadWave(body, where, noisy ? Wave::Noise : Wave::Sine);
  Envelope defaults;
  if (kind == "Click") defaults = Envelope{0.0005, 0.0, 1.0, 0.02};
  if (kind == "Progression") defaults = Envelope{0.4, 0.0, 1.0, 0.8};
  layer.Amplitude = ReadEnvelope(body, where, defaults);
  layer.Gain = NumberOr(body, "Gain", 1.0, where);
  layer.DetuneCents = NumberOr(body, "Detune", 0.0, where);
  if (const Json* value = Find(body, "Lowpass")) {
    if (value->is_number()) {
      // Both ends are set together in each branch; Render tests only LowpassFrom before reading
      // both.
      layer.LowpassFrom = layer.LowpassTo = value->get<double>();
    } else if (value->is_array() && value->size() == 2) {
      layer.LowpassFrom = (*value)[0].get<double>();
      layer.LowpassTo = (*value)[1].get<double>();
    } else {
      throw RecipeError(where + ": Lowpass is a frequency or [from, to]");
    }
  }
  if (const Json* value = Find(body, "Highpass")) layer.Highpass = value->get<double>();
  if (kind == "Click" && !layer.Highpass) layer.Highpass = 1800.0;

  const double start = NumberOr(body, "Start", 0.0, where);
  const double hold = NumberOr(body, "Hold", kind == "Click" ? 0.002 : 0.1, where);
  if (kind == "Tone" || kind == "Noise" || kind == "Click") {
    // Without a Note the pitch is 440 Hz, which has no effect on the Noise shape.
    Note note{start, hold, 440.0, {}, 1.0};
    if (const Json* pitch = Find(body, "Note")) note.Frequency = Pitch(*pitch, where);
    if (const Json* pitch = Find(body, "To")) note.ToFrequency = Pitch(*pitch, where);
    layer.Notes.push_back(note);
  } else if (kind == "Chord") {
    const Json* notes = Find(body, "Notes");
    if (notes == nullptr) throw RecipeError(where + ": a Chord needs Notes");
    for (double pitch : ReadChord(*notes, where))
      layer.Notes.push_back({start, hold, pitch, {}, 1.0});
  } else if (kind == "Notes") {
    // [name, start, hold] or [name, start, hold, gain], offset by the layer's Start.
    const Json* notes = Find(body, "Notes");
    if (notes == nullptr || !notes->is_array()) throw RecipeError(where + ": Notes is a list");
    for (size_t i = 0; i < notes->size(); ++i) {
      const Json& entry = (*notes)[i];
      std::string at = where + ".Notes[" + std::to_string(i) + "]";
      // The pitch in entry[0] is not checked here because Pitch rejects anything but a string or
      // number itself.
      if (!entry.is_array() || entry.size() < 3 || !entry[1].is_number() || !entry[2].is_number())
        throw RecipeError(at + ": a note is [pitch, start, hold(, gain)]");
      double gain = entry.size() > 3 ? entry[3].get<double>() : 1.0;
      layer.Notes.push_back(
          {start + entry[1].get<double>(), entry[2].get<double>(), Pitch(entry[0], at), {}, gain});
    }
  } else if (kind == "Progression") {
    ExpandProgression(body, clipLength, layer, where);
  } else {
    throw RecipeError(where + ": unknown Kind '" + kind + "'");
  }
  return layer;
}

}  // namespace

// Gives the loudness at `time` seconds into a note held for `hold` seconds: a rise to 1, a fall to
// Sustain, then the release after the hold.
double Envelope::Level(double time, double hold) const {
  auto before = [&](double t) {
    if (t < Attack) return Attack > 0.0 ? t / Attack : 1.0;
    // With Decay at zero this condition cannot hold once the attack is over, so the division by
    // Decay is not reached.
    if (t < Attack + Decay) return 1.0 - (1.0 - Sustain) * (t - Attack) / Decay;
    return Sustain;
  };
  if (time < 0.0) return 0.0;
  if (time < hold) return before(time);
  if (Release <= 0.0 || time >= hold + Release) return 0.0;
  // A squared fall sounds smoother than a straight one.
  double left = 1.0 - (time - hold) / Release;
  // The release starts from the level reached, not from Sustain, so a short note does not jump.
  // With Attack 0.4 and hold 0.1 it starts at 0.25, and halfway through the release it is 0.25 *
  // 0.25 = 0.0625.
  return before(hold) * left * left;
}

int64_t Clip::Frames() const {
  // Rounds because the product may land just under a whole number, and truncation would then lose
  // a sample.
  return std::llround(Length * SampleRate);
}

// Reads a capital letter, an optional # or b, and an octave that may be negative, such as "Bb3" or
// "C-1".
double NoteFrequency(std::string_view name) {
  static constexpr std::array<int, 7> kSteps{9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
    throw RecipeError("'" + std::string(name) + "' is not a note name");
  int semitone = kSteps[static_cast<size_t>(name[0] - 'A')];
  size_t at = 1;
  if (name[at] == '#') {
    ++semitone;
    ++at;
  } else if (name[at] == 'b') {
    --semitone;
    ++at;
  }
  if (at >= name.size()) throw RecipeError("'" + std::string(name) + "' has no octave");
  int octave = 0;
  bool negative = false;
  if (name[at] == '-') {
    negative = true;
    ++at;
  }
  // Checked again because a name such as "C-" ends right after the minus sign.
  if (at >= name.size()) throw RecipeError("'" + std::string(name) + "' has no octave");
  for (; at < name.size(); ++at) {
    if (name[at] < '0' || name[at] > '9')
      throw RecipeError("'" + std::string(name) + "' is not a note name");
    octave = octave * 10 + (name[at] - '0');
  }
  if (negative) octave = -octave;
  // Counts semitones from A4, with octaves starting at C. C4 gives 0 + 0 - 9 = -9, about 261.6 Hz;
  // Bb3 gives -12 + 10 - 9 = -11, about 233.1 Hz. Cb4 gives -10, the same as B3.
  int fromA4 = (octave - 4) * 12 + semitone - 9;
  return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

std::vector<Clip> ReadRecipes(const Json& recipes) {
  if (!recipes.is_object()) throw RecipeError("the recipes are an object");
  const int rate = static_cast<int>(NumberOr(recipes, "SampleRate", 24000, "recipes"));
  const Json* clips = Find(recipes, "Clips");
  if (clips == nullptr || !clips->is_array()) throw RecipeError("the recipes need a Clips list");
  std::vector<Clip> out;
  for (size_t i = 0; i < clips->size(); ++i) {
    const Json& body = (*clips)[i];
    std::string where = "Clips[" + std::to_string(i) + "]";
    if (!body.is_object() || !Find(body, "Name") || !(*Find(body, "Name")).is_string())
      throw RecipeError(where + ": a clip needs a Name");
    Clip clip;
    clip.Name = body["Name"].get<std::string>();
    where += " (" + clip.Name + ")";
    // The name also seeds the clip's noise, so renaming a clip changes how its noise sounds.
    for (const Clip& other : out)
      if (other.Name == clip.Name) throw RecipeError(where + ": the name is used twice");
    clip.Length = NumberOr(body, "Length", 0.0, where);
    clip.SampleRate = static_cast<int>(NumberOr(body, "SampleRate", rate, where));
    clip.Peak = NumberOr(body, "Peak", 0.7, where);
    if (const Json* loop = Find(body, "Loop")) clip.Loop = loop->get<bool>();
    if (clip.Length <= 0.0 || clip.SampleRate < 8000)
      throw RecipeError(where + ": needs a positive Length and a SampleRate of 8000 or more");
    // The clip asset states the length; it must be a whole number of samples to be exact.
    double frames = clip.Length * clip.SampleRate;
    // The tolerance allows for rounding in the product. At 24000 Hz a Length of 0.5 gives 12000
    // and passes; 0.33333 gives 7999.92 and is refused.
    if (std::abs(frames - std::round(frames)) > 1e-6)
      throw RecipeError(where + ": the Length is not a whole number of samples");
    if (const Json* echo = Find(body, "Echo")) {
      Echo value;
      value.Delay = NumberOr(*echo, "Delay", value.Delay, where + ".Echo");
      value.Feedback = NumberOr(*echo, "Feedback", value.Feedback, where + ".Echo");
      value.Mix = NumberOr(*echo, "Mix", value.Mix, where + ".Echo");
      clip.Delay = value;
    }
    const Json* layers = Find(body, "Layers");
    if (layers == nullptr || !layers->is_array() || layers->empty())
      throw RecipeError(where + ": needs Layers");
    // Layers are read after Length because a Progression repeats its chords up to the clip's end.
    for (size_t l = 0; l < layers->size(); ++l)
      clip.Layers.push_back(
          ReadLayer((*layers)[l], clip.Length, where + ".Layers[" + std::to_string(l) + "]"));
    out.push_back(std::move(clip));
  }
  return out;
}

std::vector<float> Render(const Clip& clip) {
  const int rate = clip.SampleRate;
  const auto frames = static_cast<size_t>(clip.Frames());
  std::vector<double> mix(frames, 0.0);
  // One generator serves the whole clip, so adding or reordering noise layers changes the noise of
  // those that follow.
  Noise noise(HashName(clip.Name));

  for (const Layer& layer : clip.Layers) {
    for (const Note& note : layer.Notes) {
      // The buffer covers the release as well as the hold, so the tail is rendered in full.
      const double span = note.Hold + layer.Amplitude.Release;
      const auto count = static_cast<size_t>(std::ceil(span * rate));
      std::vector<double> voice(count, 0.0);
      const int voices = layer.DetuneCents != 0.0 ? 2 : 1;
      for (int v = 0; v < voices; ++v) {
        // The second voice is shifted by hundredths of a semitone: 10 cents is a factor of about
        // 1.0058, which makes the pair beat slowly.
        const double detune = v == 0 ? 1.0 : std::pow(2.0, layer.DetuneCents / 1200.0);
        double phase = 0.0;
        for (size_t i = 0; i < count; ++i) {
          const double t = static_cast<double>(i) / rate;
          double frequency = note.Frequency;
          // Glides by equal ratios during the hold and then stays at the target: 220 to 880 Hz
          // passes 440 halfway. A zero Hold skips the glide, as its progress would divide by zero.
          if (note.ToFrequency && note.Hold > 0.0)
            frequency *= std::pow(*note.ToFrequency / note.Frequency, std::min(t / note.Hold, 1.0));
          frequency *= detune;
          double value = layer.Shape == Wave::Noise ? noise.Next()
                                                    : WaveAt(layer.Shape, phase, frequency, rate);
          // The phase is accumulated instead of computed from t, so a gliding pitch does not make
          // it jump. Dropping whole turns changes nothing, since the harmonics are whole
          // multiples.
          phase = std::fmod(phase + kTwoPi * frequency / rate, kTwoPi);
          voice[i] += value * layer.Amplitude.Level(t, note.Hold) / voices;
        }
      }
      // Filters run on each note after its envelope, so a Lowpass sweep spans that note's hold and
      // release, not the clip.
      if (layer.LowpassFrom) Lowpass(voice, *layer.LowpassFrom, *layer.LowpassTo, rate);
      if (layer.Highpass) Highpass(voice, *layer.Highpass, rate);
      const auto first = static_cast<int64_t>(std::llround(note.Start * rate));
      const double gain = layer.Gain * note.Gain;
      for (size_t i = 0; i < count; ++i) {
        int64_t at = first + static_cast<int64_t>(i);
        if (clip.Loop) {
          // A tail past the end of a loop is added at its start, so the seam sounds continuous.
          // The remainder of a negative position stays negative and is dropped by the test below.
          at %= static_cast<int64_t>(frames);
        } else if (at >= static_cast<int64_t>(frames)) {
          break;
        }
        if (at >= 0) mix[static_cast<size_t>(at)] += voice[i] * gain;
      }
    }
  }

  if (clip.Delay) {
    // Echoes of a loop run on around its start, so they are taken from the periodic signal.
    const auto delay = static_cast<size_t>(std::llround(clip.Delay->Delay * rate));
    // A zero delay would make each wet sample feed on itself; one of four clip lengths or more
    // lies beyond the largest wet buffer.
    if (delay > 0 && delay < frames * 4) {
      // A loop is run through the echo four times and only the last pass is kept, so that earlier
      // repeats have built up by then.
      const size_t passes = clip.Loop ? 4 : 1;
      std::vector<double> wet(frames * passes, 0.0);
      for (size_t i = delay; i < wet.size(); ++i) {
        double dry = (clip.Loop || i - delay < frames) ? mix[(i - delay) % frames] : 0.0;
        // Each echo feeds the next: with Feedback 0.5 an impulse returns at 1, 0.5, 0.25 and so
        // on, before Mix. The mix is changed only after wet is complete, so no echo is counted
        // twice.
        wet[i] = dry + clip.Delay->Feedback * wet[i - delay];
      }
      const size_t offset = wet.size() - frames;
      for (size_t i = 0; i < frames; ++i) mix[i] += clip.Delay->Mix * wet[offset + i];
    }
  }

  double peak = 0.0;
  for (double value : mix) peak = std::max(peak, std::abs(value));
  // The loudest sample ends at Peak, so layer gains matter only relative to each other: a mix
  // peaking at 1.4 with Peak 0.7 is halved. A silent clip gets 0 instead of a division by zero.
  const double scale = peak > 0.0 ? clip.Peak / peak : 0.0;
  std::vector<float> out(frames);
  for (size_t i = 0; i < frames; ++i) out[i] = static_cast<float>(mix[i] * scale);
  // Loops are left alone, since a fade would put a dip at the seam.
  if (!clip.Loop) {
    // A few milliseconds of fade, so a cut tail does not click.
    const size_t fade = std::min(frames, static_cast<size_t>(rate / 250));
    for (size_t i = 0; i < fade; ++i)
      out[frames - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  }
  return out;
}

void WriteWav(const std::filesystem::path& file, const std::vector<float>& samples,
              int sampleRate) {
  std::ofstream out(file, std::ios::binary);
  if (!out) throw std::runtime_error("cannot write " + file.string());
  // Writes the lowest byte first, as WAV requires, whatever the byte order of the machine.
  auto put32 = [&](uint32_t value) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  auto put16 = [&](uint16_t value) {
    out.put(static_cast<char>(value & 0xFF));
    out.put(static_cast<char>(value >> 8));
  };
  const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The size leaves out the first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for the
  // data chunk's header make 36.
  put32(36 + dataBytes);
  out.write("WAVE", 4);
  out.write("fmt ", 4);
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(static_cast<uint32_t>(sampleRate));
  // Bytes per second: one channel of two bytes per sample. The next field, 2, is the size of one
  // frame.
  put32(static_cast<uint32_t>(sampleRate) * 2);
  put16(2);
  put16(16);
  out.write("data", 4);
  put32(dataBytes);
  for (float sample : samples) {
    // Clamping keeps the rounded value within 16 bits. Scaling by 32767 treats both signs alike:
    // 0.7 becomes 22937 and -1 becomes -32767.
    auto value = static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
    put16(static_cast<uint16_t>(value));
  }
  // A failed put leaves the stream in a failed state, so this one check covers the writes above.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace synth
