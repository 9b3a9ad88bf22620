/*
 * Turns lines of text into speech files by running an external synthesiser and processing what it
 * writes. Bake drives the rest: it compares each line's key with the stored record and calls
 * Synthesise only where the key differs or the WAV is gone. Synthesise passes the text through a
 * file in the work folder, reads the spoken WAV back, then trims, resamples and normalises it. The
 * key record is shared between runs, so a change to the processing must also change the key, or
 * old files are kept.
 */
#include "tools/voice/VoiceBake.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <numeric>
#include <set>
#include <sstream>

// POSIX leaves this declaration to the program. Run passes it on, so the child sees the same
// environment as the bake.
extern char** environ;

namespace voice {

namespace {

// Raised whenever the processing after espeak-ng changes, so every line is baked again.
constexpr int kBakeVersion = 1;

// Works from the highest byte down: the bytes 80 BB (hex) with a count of 2 give BB80, which is
// 48000. The unsigned cast stops a byte above 7F from being sign-extended over the bits already
// gathered. The caller must keep `at + count` inside the string, and `count` at 4 or less.
uint32_t ReadLe(const std::string& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
  return value;
}

// The mirror of ReadLe: the lowest byte goes out first, whatever the byte order of the machine.
void PutLe(std::ostream& out, uint32_t value, int count) {
  for (int i = 0; i < count; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw VoiceError("cannot read " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the program with its arguments, without a shell, so no text or path is ever quoted.
// Its standard output goes to `output` when given. The exit status, or -1 when it did not start.
int Run(const std::vector<std::string>& arguments, const std::filesystem::path* output) {
  // The pointers borrow the strings in `arguments`, which outlive the call. The cast is there
  // because posix_spawnp takes non-const pointers; the list must end with a null.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child opens the file as its descriptor 1, so the bake's own output is untouched.
  if (output != nullptr)
    posix_spawn_file_actions_addopen(&actions, 1, output->c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
  pid_t child = 0;
  const int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status = 0;
  // Waiting makes the run synchronous, so the files the child wrote can be read as soon as Run
  // returns. A child ended by a signal has no exit status and gives -1 as well.
  if (waitpid(child, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::vector<Line> ReadLines(const Json& document) {
  if (!document.is_object() || !document.contains("Lines") || !document["Lines"].is_array())
    throw VoiceError("the voice list needs a \"Lines\" list");
  std::vector<Line> lines;
  std::set<std::string> ids;
  for (const Json& item : document["Lines"]) {
    Line line;
    line.Id = item.value("Id", "");
    if (line.Id.empty()) throw VoiceError("a line without an \"Id\"");
    // The id becomes part of paths in the output and work folders, so a slash would lead into
    // another folder.
    if (line.Id.find('/') != std::string::npos || line.Id.starts_with("."))
      throw VoiceError(line.Id + ": an id names a file and may not hold '/' or start with '.'");
    // Two lines with one id would write the same WAV and share one key entry.
    if (!ids.insert(line.Id).second) throw VoiceError(line.Id + ": the id is used twice");
    line.Text = item.value("Text", "");
    if (line.Text.find_first_not_of(" \t\r\n") == std::string::npos)
      throw VoiceError(line.Id + ": there is no text to speak");
    // The fallback is the value the new Line already holds, so the defaults are stated once, in
    // the struct.
    line.Voice = item.value("Voice", line.Voice);
    line.Speed = item.value("Speed", line.Speed);
    line.Pitch = item.value("Pitch", line.Pitch);
    if (line.Speed < 80 || line.Speed > 450)
      throw VoiceError(line.Id + ": Speed must be 80 to 450 words a minute");
    if (line.Pitch < 0 || line.Pitch > 99) throw VoiceError(line.Id + ": Pitch must be 0 to 99");
    lines.push_back(std::move(line));
  }
  return lines;
}

// The ordered JSON keeps the fields in the order written here, so equal inputs give equal text.
// Reordering or renaming a field changes every key and causes a full bake. The id is left out
// because Bake stores the key under it.
std::string LineKey(const Line& line, const std::string& synthesiserVersion) {
  Json key = {{"Bake", kBakeVersion}, {"Synthesiser", synthesiserVersion},
              {"Voice", line.Voice},  {"Speed", line.Speed},
              {"Pitch", line.Pitch},  {"Text", line.Text}};
  return key.dump();
}

Sound ReadWav(const std::filesystem::path& file) {
  const std::string bytes = ReadAll(file);
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    throw VoiceError(file.string() + ": not a WAV file");
  int channels = 0, bits = 0, format = 0;
  Sound sound;
  // The condition keeps the eight header bytes of a chunk inside the file, so the subtraction that
  // limits `size` cannot wrap below zero.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    // A writer that streamed its output may leave the data size unknown (all ones).
    const size_t size = std::min<size_t>(ReadLe(bytes, at + 4, 4), bytes.size() - at - 8);
    const size_t body = at + 8;
    // `size` is already limited to the bytes present, so 16 or more also proves that the reads up
    // to `body + 16` stay inside the file.
    if (id == "fmt " && size >= 16) {
      format = static_cast<int>(ReadLe(bytes, body, 2));
      channels = static_cast<int>(ReadLe(bytes, body + 2, 2));
      sound.Rate = static_cast<int>(ReadLe(bytes, body + 4, 4));
      bits = static_cast<int>(ReadLe(bytes, body + 14, 2));
    } else if (id == "data") {
      // The format fields are still zero if no "fmt " chunk came before the data, so that order of
      // chunks is rejected here too.
      if (format != 1 || bits != 16 || channels < 1 || channels > 2 || sound.Rate <= 0)
        throw VoiceError(file.string() + ": expected 16-bit PCM, mono or stereo");
      // The division drops an incomplete last frame: 10 bytes of stereo give 2 frames.
      const size_t frames = size / (2 * static_cast<size_t>(channels));
      sound.Samples.resize(frames);
      for (size_t f = 0; f < frames; ++f) {
        double sum = 0.0;
        for (int c = 0; c < channels; ++c)
          sum += static_cast<int16_t>(ReadLe(
              bytes, body + (f * static_cast<size_t>(channels) + static_cast<size_t>(c)) * 2, 2));
        // The channels are averaged, then scaled so that -32768 becomes -1. A stereo frame of
        // 16384 and 0 gives 0.25.
        sound.Samples[f] = static_cast<float>(sum / channels / 32768.0);
      }
      return sound;
    }
    // RIFF chunks are padded to an even length, and the padding is not counted in the size: a
    // chunk of 5 bytes moves the position on by 6.
    at = body + size + (size & 1);
  }
  throw VoiceError(file.string() + ": no data chunk");
}

void WriteWav(const std::filesystem::path& file, const Sound& sound) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw VoiceError("cannot write " + file.string());
  const auto data = static_cast<uint32_t>(sound.Samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36, plus the samples.
  PutLe(out, 36 + data, 4);
  out.write("WAVEfmt ", 8);
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // integer PCM
  PutLe(out, 1, 2);  // mono
  PutLe(out, static_cast<uint32_t>(sound.Rate), 4);
  // Bytes per second, then bytes per frame: 2 for one 16-bit channel, so 48000 Hz gives 96000.
  PutLe(out, static_cast<uint32_t>(sound.Rate) * 2, 4);
  PutLe(out, 2, 2);
  PutLe(out, 16, 2);
  out.write("data", 4);
  PutLe(out, data, 4);
  for (float sample : sound.Samples) {
    // Clamping comes first so that the value fits 16 bits: 1.5 is written as 32767 instead of
    // wrapping to a negative sample.
    const long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
    PutLe(out, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(value))), 2);
  }
  if (!out) throw VoiceError("cannot write " + file.string());
}

Sound TrimSilence(const Sound& sound, double threshold, double lead, double tail) {
  float peak = 0.0f;
  for (float sample : sound.Samples) peak = std::max(peak, std::fabs(sample));
  if (peak <= 0.0f) return Sound{{}, sound.Rate};
  // Loudness is relative to the peak: with a peak of 0.5 and a threshold of 0.01, samples above
  // 0.005 count. The threshold must stay below 1, so that the peak itself counts and `first` lies
  // before `last`.
  const auto loud = [&](float sample) { return std::fabs(sample) > threshold * peak; };
  const auto first = std::find_if(sound.Samples.begin(), sound.Samples.end(), loud);
  // The search runs from the end, and base() turns its result into the position just after the
  // last loud sample, which suits the half-open range copied below.
  const auto last = std::find_if(sound.Samples.rbegin(), sound.Samples.rend(), loud).base();
  const auto leadFrames = static_cast<std::ptrdiff_t>(std::lround(lead * sound.Rate));
  const auto tailFrames = static_cast<std::ptrdiff_t>(std::lround(tail * sound.Rate));
  // The pauses are limited to what the recording holds, so speech that starts at once gets no
  // added lead.
  const auto from = first - std::min(leadFrames, first - sound.Samples.begin());
  const auto to = last + std::min(tailFrames, sound.Samples.end() - last);
  return Sound{std::vector<float>(from, to), sound.Rate};
}

Sound Resample(const Sound& sound, int rate) {
  if (sound.Rate == rate || sound.Samples.empty()) return Sound{sound.Samples, rate};
  // Output frame n sits at n * from / to input frames: with the rates' common divisor taken out,
  // its fraction is one of `phases` values, so the filter is computed once per phase.
  const int64_t divisor = std::gcd(sound.Rate, rate);
  // From 22050 to 48000 Hz the divisor is 150, so `from` is 147 and `phases` is 320.
  const int64_t from = sound.Rate / divisor;
  const int64_t phases = rate / divisor;
  // Below the lower of the two Nyquist frequencies, with a little room for the window's slope.
  const double cutoff = 0.95 * std::min(1.0, static_cast<double>(rate) / sound.Rate);
  // The filter widens as the cutoff falls, to keep its sharpness when the rate is reduced: 17
  // samples a side when raising the rate, 34 when halving it.
  const int half = static_cast<int>(std::ceil(16.0 / cutoff));
  const auto taps = static_cast<size_t>(2 * half);
  std::vector<double> filter(static_cast<size_t>(phases) * taps);
  for (int64_t p = 0; p < phases; ++p) {
    const double fraction = static_cast<double>(p) / static_cast<double>(phases);
    for (int j = -half + 1; j <= half; ++j) {
      const double x = fraction - j;
      // The centre tap of phase 0 has x = 0, where the formula would divide zero by zero; the
      // limit there is 1.
      const double sinc =
          x == 0.0 ? 1.0
                   : std::sin(std::numbers::pi * cutoff * x) / (std::numbers::pi * cutoff * x);
      // Blackman window over [-half, half].
      const double w = 0.42 + 0.5 * std::cos(std::numbers::pi * x / half) +
                       0.08 * std::cos(2.0 * std::numbers::pi * x / half);
      // The factor `cutoff` keeps the sum of a row close to 1, so resampling leaves the level
      // nearly unchanged.
      filter[static_cast<size_t>(p) * taps + static_cast<size_t>(j + half - 1)] = cutoff * sinc * w;
    }
  }
  const auto inputs = static_cast<int64_t>(sound.Samples.size());
  const int64_t count = inputs * phases / from;
  Sound out{std::vector<float>(static_cast<size_t>(count)), rate};
  for (int64_t n = 0; n < count; ++n) {
    // With 147 and 320, output frame 3 lies at 441 / 320: input frame 1 is the centre and row 121
    // holds the weights for the remaining fraction.
    const int64_t centre = n * from / phases;
    const double* row = &filter[static_cast<size_t>(n * from % phases) * taps];
    double sum = 0.0;
    for (int j = -half + 1; j <= half; ++j) {
      const int64_t k = centre + j;
      // Input beyond either end counts as silence.
      if (k >= 0 && k < inputs) sum += sound.Samples[static_cast<size_t>(k)] * row[j + half - 1];
    }
    out.Samples[static_cast<size_t>(n)] = static_cast<float>(sum);
  }
  return out;
}

void Normalise(Sound& sound, double peak) {
  float loudest = 0.0f;
  for (float sample : sound.Samples) loudest = std::max(loudest, std::fabs(sample));
  // Silence has no peak to scale from, and the division below would be by zero.
  if (loudest <= 0.0f) return;
  const auto scale = static_cast<float>(peak / loudest);
  for (float& sample : sound.Samples) sample *= scale;
}

Sound Synthesise(const Line& line, const std::string& program, const std::filesystem::path& work) {
  // Checked again here because a caller may build a Line without going through ReadLines.
  if (line.Text.find_first_not_of(" \t\r\n") == std::string::npos)
    throw VoiceError(line.Id + ": there is no text to speak");
  std::filesystem::create_directories(work);
  const std::filesystem::path text = work / (line.Id + ".txt");
  const std::filesystem::path spoken = work / (line.Id + ".espeak.wav");
  {
    // The inner block closes the stream, which flushes the text to disk before the synthesiser
    // opens it.
    std::ofstream out(text, std::ios::binary | std::ios::trunc);
    out << line.Text << "\n";
    if (!out) throw VoiceError(line.Id + ": cannot write " + text.string());
  }
  // -b 1: the text is UTF-8; the file keeps the half-space (ZWNJ) the spelling needs.
  const int status =
      Run({program, "-b", "1", "-v", line.Voice, "-s", std::to_string(line.Speed), "-p",
           std::to_string(line.Pitch), "-w", spoken.string(), "-f", text.string()},
          nullptr);
  // Clean-up uses the overloads that report through an error code, so a file that cannot be
  // removed does not hide the real result.
  std::error_code ignored;
  std::filesystem::remove(text, ignored);
  if (status != 0) {
    std::filesystem::remove(spoken, ignored);
    throw VoiceError(
        line.Id + ": " + program +
        (status < 0 ? " could not be run" : " failed with status " + std::to_string(status)));
  }
  Sound raw = ReadWav(spoken);
  std::filesystem::remove(spoken, ignored);
  // Trimming first spares the filter the silent frames. Normalising comes last because resampling
  // can shift the peak.
  Sound sound = Resample(TrimSilence(raw), kSampleRate);
  Normalise(sound, kPeak);
  // This also catches a silent recording, which TrimSilence returns empty and so 0 seconds long.
  if (sound.Seconds() < 0.1) throw VoiceError(line.Id + ": the synthesiser gave no speech");
  return sound;
}

std::string SynthesiserVersion(const std::string& program, const std::filesystem::path& work) {
  std::filesystem::create_directories(work);
  const std::filesystem::path file = work / "version.txt";
  const int status = Run({program, "--version"}, &file);
  // When the program did not start there may be no file, so its absence is left for the status
  // check below to report.
  std::string version = std::filesystem::exists(file) ? ReadAll(file) : std::string();
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  if (status != 0) throw VoiceError(program + " could not be run (is espeak-ng installed?)");
  while (!version.empty() && (version.back() == '\n' || version.back() == '\r')) version.pop_back();
  return version;
}

BakeReport Bake(const std::vector<Line>& lines, const std::string& program,
                const std::filesystem::path& output) {
  std::filesystem::create_directories(output);
  const std::filesystem::path work = output / ".work";
  const std::filesystem::path keysFile = output / ".keys";
  const std::string version = SynthesiserVersion(program, work);
  Json keys = Json::object();
  if (std::filesystem::exists(keysFile)) {
    try {
      keys = Json::parse(ReadAll(keysFile));
    } catch (const Json::exception&) {
      keys = Json::object();  // a damaged record only costs a full bake
    }
  }
  BakeReport report;
  Json kept = Json::object();
  std::set<std::string> wanted;
  for (const Line& line : lines) {
    const std::filesystem::path file = output / (line.Id + ".wav");
    wanted.insert(file.filename().string());
    const std::string key = LineKey(line, version);
    // contains() goes first because operator[] on a mutable object would insert a null entry for
    // an unknown id. The last test bakes a line again when its WAV was deleted.
    if (keys.contains(line.Id) && keys[line.Id] == key && std::filesystem::exists(file)) {
      ++report.Kept;
    } else {
      WriteWav(file, Synthesise(line, program, work));
      ++report.Synthesised;
    }
    kept[line.Id] = key;
    report.Bytes += std::filesystem::file_size(file);
    // Written after every line, so a bake stopped halfway keeps what it finished.
    if (report.Synthesised > 0) {
      // Starts from the old record, so lines not reached yet keep their keys if the bake stops
      // here.
      Json record = keys;
      for (const auto& [id, value] : kept.items()) record[id] = value;
      std::ofstream(keysFile, std::ios::trunc) << record.dump(1);
    }
  }
  // Runs only after every line succeeded, since a failed line throws out of the loop. The key file
  // and the work folder have no ".wav" extension and are passed over.
  for (const auto& entry : std::filesystem::directory_iterator(output)) {
    if (entry.path().extension() != ".wav" || wanted.contains(entry.path().filename().string()))
      continue;
    std::filesystem::remove(entry.path());
    ++report.Removed;
  }
  // Only the keys of the current lines are written, which drops the entries of lines that are
  // gone.
  std::ofstream(keysFile, std::ios::trunc) << kept.dump(1);
  std::error_code ignored;
  std::filesystem::remove_all(work, ignored);
  return report;
}

}  // namespace voice
