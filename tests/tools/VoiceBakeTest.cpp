/*
 * Follows voice lines from their JSON list to baked WAV files. The list tests check which lines
 * are refused and when a line's key changes. The signal tests feed generated tones and silence
 * through resampling, trimming, normalising and the WAV round trip, and measure the results with
 * the small helpers below. The last group runs a real synthesiser and is skipped when no path to
 * one was configured; its bake test calls the bake repeatedly on one folder, so each step depends
 * on the files the step before left there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "support/GameFixture.h"
#include "tools/voice/VoiceBake.h"

namespace {

using testing_support::TempFolder;
using voice::Json;
using voice::Line;
using voice::Sound;

// Comes from the build as a macro; an empty value makes the EspeakTest cases skip themselves.
const std::string kEspeak = TOLVARIS_ESPEAK;

Sound Sine(double frequency, double seconds, int rate, double amplitude = 1.0) {
  Sound sound{{}, rate};
  // Rounded, not cut off, so a product that lands just under a whole number does not lose a frame.
  const auto frames = static_cast<size_t>(std::lround(seconds * rate));
  for (size_t i = 0; i < frames; ++i)
    sound.Samples.push_back(static_cast<float>(
        amplitude * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(i) / rate)));
  return sound;
}

// Upward crossings of zero per second: the frequency of a clean tone.
double CrossingsPerSecond(const Sound& sound) {
  int crossings = 0;
  // A tone that starts at exactly zero does not count its first rise, as no negative sample comes
  // before it. One second of 440 Hz therefore gives about 439, which the tolerance of 2 in the
  // resampling test allows.
  for (size_t i = 1; i < sound.Samples.size(); ++i)
    if (sound.Samples[i - 1] < 0.0f && sound.Samples[i] >= 0.0f) ++crossings;
  return crossings / sound.Seconds();
}

// Looks at the samples from `from` up to but not including `to`. `to` is clamped to the length, so
// the default reaches the end.
float Peak(const Sound& sound, size_t from = 0, size_t to = SIZE_MAX) {
  float peak = 0.0f;
  for (size_t i = from; i < std::min(to, sound.Samples.size()); ++i)
    peak = std::max(peak, std::fabs(sound.Samples[i]));
  return peak;
}

double Rms(const Sound& sound) {
  double sum = 0.0;
  for (float s : sound.Samples) sum += static_cast<double>(s) * s;
  // The empty case is answered first to avoid dividing by zero. For scale, a sine of amplitude 0.5
  // gives about 0.354.
  return sound.Samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(sound.Samples.size()));
}

// Reason is a part of the expected error message, not the whole of it.
struct BadListCase {
  const char* Name;
  const char* Lines;
  const char* Reason;
};

TEST(VoiceListTest, ALineTheSynthesiserCannotSpeakIsRefusedByName) {
  const BadListCase cases[] = {
      {"no list", R"({"Voices": []})", "needs a \"Lines\" list"},
      {"no id", R"({"Lines": [{"Text": "سلام"}]})", "a line without an \"Id\""},
      {"empty text", R"({"Lines": [{"Id": "voice.a", "Text": " \n "}]})",
       "voice.a: there is no text to speak"},
      {"repeated id",
       R"({"Lines": [{"Id": "voice.a", "Text": "یک"}, {"Id": "voice.a", "Text": "دو"}]})",
       "voice.a: the id is used twice"},
      {"an id that leaves the folder", R"({"Lines": [{"Id": "../x", "Text": "یک"}]})",
       "may not hold '/'"},
      {"a pace too slow", R"({"Lines": [{"Id": "voice.a", "Text": "یک", "Speed": 10}]})",
       "Speed must be"},
      {"a pitch too high", R"({"Lines": [{"Id": "voice.a", "Text": "یک", "Pitch": 120}]})",
       "Pitch must be"},
  };
  for (const BadListCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Written out instead of EXPECT_THROW because the message is checked as well. The failure line
    // is reached only when nothing was thrown.
    try {
      voice::ReadLines(Json::parse(c.Lines));
      ADD_FAILURE() << "accepted";
    } catch (const voice::VoiceError& error) {
      EXPECT_NE(std::string(error.what()).find(c.Reason), std::string::npos) << error.what();
    }
  }
  const std::vector<Line> lines = voice::ReadLines(Json::parse(
      R"({"Lines": [{"Id": "voice.a", "Text": "یک", "Voice": "fa+f3", "Speed": 150, "Pitch": 60}]})"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Voice, "fa+f3");
  EXPECT_EQ(lines[0].Speed, 150);
  EXPECT_EQ(lines[0].Pitch, 60);
  // Any change the listener would hear changes the key the bake compares.
  Line changed = lines[0];
  changed.Text = "دو";
  // The key has to follow the text and the version string, yet be equal for a separate copy with
  // the same contents; otherwise a bake would redo unchanged lines.
  EXPECT_NE(voice::LineKey(lines[0], "v1"), voice::LineKey(changed, "v1"));
  EXPECT_NE(voice::LineKey(lines[0], "v1"), voice::LineKey(lines[0], "v2"));
  EXPECT_EQ(voice::LineKey(lines[0], "v1"), voice::LineKey(Line(lines[0]), "v1"));
}

TEST(VoiceSignalTest, ResamplingKeepsTheToneItsLevelAndItsLength) {
  const Sound tone = Sine(440.0, 1.0, 22050, 0.5);
  const Sound up = voice::Resample(tone, voice::kSampleRate);
  EXPECT_EQ(up.Rate, voice::kSampleRate);
  // The length may be off by at most one sample period of the 22050 input.
  EXPECT_NEAR(up.Seconds(), 1.0, 1.0 / 22050);
  EXPECT_NEAR(CrossingsPerSecond(up), 440.0, 2.0);
  // Away from the ends, where the filter runs out of input, the level is the tone's.
  EXPECT_NEAR(Peak(up, 4800, 43200), 0.5, 0.01);
  // Going back down to the first rate shows that the round trip loses no noticeable level.
  EXPECT_NEAR(Rms(voice::Resample(up, 22050)), Rms(tone), 0.01);
}

TEST(VoiceSignalTest, SilenceAtTheEndsIsCutToShortPauses) {
  // At 1000 samples a second one sample is a millisecond, so the pauses of 0.05 s and 0.15 s are
  // 50 and 150 samples around the 500 loud ones.
  const int rate = 1000;
  Sound sound{std::vector<float>(3000, 0.0f), rate};
  for (int i = 1000; i < 1500; ++i) sound.Samples[static_cast<size_t>(i)] = 0.5f;
  const Sound trimmed = voice::TrimSilence(sound, 0.01, 0.05, 0.15);
  EXPECT_EQ(trimmed.Samples.size(), 50u + 500u + 150u);
  // Index 50 is the first loud sample, directly after the pause that was kept.
  EXPECT_EQ(trimmed.Samples[50], 0.5f);
  // Speech that starts at once keeps no pause before it; silence stays empty.
  Sound early = sound;
  // Now samples 0 to 1499 are loud. The call below passes no pause lengths, so it also pins the
  // default pause after speech at 150 samples.
  std::fill(early.Samples.begin(), early.Samples.begin() + 1000, 0.5f);
  EXPECT_EQ(voice::TrimSilence(early).Samples.size(), 1500u + 150u);
  EXPECT_TRUE(voice::TrimSilence(Sound{std::vector<float>(100, 0.0f), rate}).Samples.empty());
  // At ten samples a period the tone's crest falls between samples: the largest is 0.2 × sin 72°,
  // about 0.19. The result is right only if the scaling uses the measured peak.
  Sound quiet = Sine(100.0, 0.1, rate, 0.2);
  voice::Normalise(quiet, voice::kPeak);
  EXPECT_NEAR(Peak(quiet), voice::kPeak, 1e-6);
}

TEST(VoiceSignalTest, AWrittenFileReadsBackAsItsSamples) {
  TempFolder folder;
  const Sound tone = Sine(300.0, 0.25, voice::kSampleRate, 0.7);
  voice::WriteWav(folder.Path() / "tone.wav", tone);
  const Sound read = voice::ReadWav(folder.Path() / "tone.wav");
  EXPECT_EQ(read.Rate, voice::kSampleRate);
  ASSERT_EQ(read.Samples.size(), tone.Samples.size());
  // The stride is prime, so the checks fall on varying points of the wave. The tolerance equals
  // two steps of 1/32768, which leaves room for rounding in the file.
  for (size_t i = 0; i < tone.Samples.size(); i += 997)
    EXPECT_NEAR(read.Samples[i], tone.Samples[i], 1.0 / 16384);
  EXPECT_THROW(voice::ReadWav(folder.Path() / "absent.wav"), voice::VoiceError);
}

class EspeakTest : public testing::Test {
 protected:
  // Skipping in SetUp keeps the test body from running at all.
  void SetUp() override {
    if (kEspeak.empty()) GTEST_SKIP() << "espeak-ng is not installed";
  }
  TempFolder Folder;
};

TEST_F(EspeakTest, APersianLineBecomesSpeechAtTheMixersRate) {
  // The fields are Id, Text, Voice, Speed and Pitch. The second line also holds Persian digits.
  const Line cases[] = {
      {"voice.test.man",
       "آیا دولت شما برای مهار تورم برنامه‌ای دارد؟", "fa",
       160, 50},
      {"voice.test.woman", "قیمت نان در ۱۴ روز دو برابر شد.", "fa+f3", 160, 60},
  };
  for (const Line& line : cases) {
    SCOPED_TRACE(line.Id);
    const Sound sound = voice::Synthesise(line, kEspeak, Folder.Path());
    EXPECT_EQ(sound.Rate, voice::kSampleRate);
    EXPECT_GT(sound.Seconds(), 0.3);
    EXPECT_LT(sound.Seconds(), 30.0);
    EXPECT_NEAR(Peak(sound), voice::kPeak, 1e-3);
    // Speech, not a click in silence: a good part of its energy is spread over its length.
    EXPECT_GT(Rms(sound), 0.05);
    // Only the sound is left behind.
    EXPECT_TRUE(std::filesystem::is_empty(Folder.Path()));
  }
  // This line was built in code and did not pass through ReadLines, so Synthesise has to refuse
  // blank text itself.
  Line empty = cases[0];
  empty.Text = " ";
  EXPECT_THROW(voice::Synthesise(empty, kEspeak, Folder.Path()), voice::VoiceError);
}

TEST_F(EspeakTest, TheBakeSynthesisesOnlyChangedLinesAndRemovesLinesThatAreGone) {
  const std::filesystem::path out = Folder.Path() / "voice";
  std::vector<Line> lines = {{"voice.a", "سلام", "fa", 160, 50},
                             {"voice.b", "خداحافظ", "fa+f3", 160, 60}};
  voice::BakeReport first = voice::Bake(lines, kEspeak, out);
  EXPECT_EQ(first.Synthesised, 2);
  EXPECT_GT(first.Bytes, 0u);
  // The unchanged line's file time is compared after the second bake: a file that was made again
  // with equal contents would still give itself away.
  const auto written = std::filesystem::last_write_time(out / "voice.a.wav");

  // Only voice.b changes, so one line is made and voice.a is kept.
  lines[1].Text = "به امید دیدار";
  voice::BakeReport second = voice::Bake(lines, kEspeak, out);
  EXPECT_EQ(second.Synthesised, 1);
  EXPECT_EQ(second.Kept, 1);
  EXPECT_EQ(std::filesystem::last_write_time(out / "voice.a.wav"), written);

  // With voice.a out of the list, its file from the earlier bakes must go while voice.b is kept.
  lines.erase(lines.begin());
  voice::BakeReport third = voice::Bake(lines, kEspeak, out);
  EXPECT_EQ(third.Kept, 1);
  EXPECT_EQ(third.Removed, 1);
  EXPECT_FALSE(std::filesystem::exists(out / "voice.a.wav"));
  EXPECT_TRUE(std::filesystem::exists(out / "voice.b.wav"));
  EXPECT_FALSE(std::filesystem::exists(out / ".work"));
}

TEST_F(EspeakTest, ASynthesiserThatFailsIsNamedWithTheLine) {
  const Line line{"voice.a", "سلام", "fa", 160, 50};
  try {
    // `false` is the standard command that does nothing and exits with a failure status, so it
    // stands for a synthesiser that starts and then fails.
    voice::Synthesise(line, "false", Folder.Path());
    ADD_FAILURE() << "a failed run was accepted";
  } catch (const voice::VoiceError& error) {
    EXPECT_NE(std::string(error.what()).find("voice.a: false failed"), std::string::npos)
        << error.what();
  }
  // Here the program cannot be started at all, and the error has to come out through the whole
  // bake.
  EXPECT_THROW(
      voice::Bake({line}, (Folder.Path() / "no-such-program").string(), Folder.Path() / "out"),
      voice::VoiceError);
}

}  // namespace
