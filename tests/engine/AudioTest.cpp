/*
 * Checks sound levels, mixing, playback timing, WAV reading and background decoding against
 * numbers worked out by hand. On a headless engine there is no device, so playback moves in two
 * ways: RunFrames adds the frame time, at 60 frames a second, and MixOutput produces samples and
 * adds their length. The WAV writers put known samples into a temporary folder, and clips name
 * those files relative to the engine's content folder. The window tests choose an SDL audio driver
 * through the environment before they build their engine, because the device is opened with it. A
 * captured log shows that a fault is named once and on the expected frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <limits>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/audio/SdlAudio.h"
#include "engine/audio/WavLayout.h"
#include "support/GameFixture.h"
#include "support/ScopedEnvironment.h"

namespace {

using engine::AudioSource;
using engine::AudioSystem;

// Negative infinity decibels is a gain of exactly 0, while -80 dB is still a gain of 0.0001 and
// leaves a faint signal.
constexpr float kSilence = -std::numeric_limits<float>::infinity();

// A mono 16-bit WAV at the output rate whose every sample is `value`, so mixed output can be
// compared with plain products.
void WriteConstantWav(const std::filesystem::path& file, float value, int frames) {
  // Binary mode matters on Windows, where text mode would turn a sample byte of 0x0A into two
  // bytes and shift the rest.
  std::ofstream out(file, std::ios::binary);
  // RIFF numbers are stored low byte first, so the bytes are shifted out one by one and the result
  // does not depend on the machine's byte order.
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto put16 = [&](uint16_t v) {
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>(v >> 8));
  };
  // One channel of 16 bits makes two bytes a frame; 960 frames give 1920 bytes.
  const auto bytes = static_cast<uint32_t>(frames * 2);
  out.write("RIFF", 4);
  // The RIFF size counts what follows it: 4 for "WAVE", 24 for the format chunk with its header
  // and 8 for the data header, which is 36 before the samples.
  put32(36 + bytes);
  out.write("WAVEfmt ", 8);
  put32(16);
  // Encoding 1 is integer PCM; the second 1 is the channel count.
  put16(1);
  put16(1);
  put32(AudioSystem::kSampleRate);
  // Bytes per second, then bytes per frame and bits per sample. They have to agree with the rate
  // and channel count above.
  put32(AudioSystem::kSampleRate * 2);
  put16(2);
  put16(16);
  out.write("data", 4);
  put32(bytes);
  // lround takes halves away from zero: 0.5 becomes 16383.5 and is stored as 16384, which reads
  // back as exactly 0.5 when divided by 32768.
  const auto sample = static_cast<int16_t>(std::lround(value * 32767.0f));
  for (int i = 0; i < frames; ++i) put16(static_cast<uint16_t>(sample));
}

// ---------------------------------------------------------------------------------------------
// Levels

struct DecibelCase {
  float Decibels;
  float Gain;
};

TEST(AudioLevelTest, DecibelsAndGainsConvertBothWays) {
  // Gain is 10 to the power of decibels / 20, so -80 dB is 10^-4 and 1 dB is about 1.122.
  const DecibelCase cases[] = {
      {0.0f, 1.0f}, {-80.0f, 0.0001f}, {20.0f * std::log10(0.5f), 0.5f}, {1.0f, 1.1220185f}};
  for (const DecibelCase& c : cases) {
    SCOPED_TRACE(c.Decibels);
    // The tolerance scales with the gain. A fixed 1e-5 would be a tenth of the -80 dB gain and
    // would hide a real error there.
    EXPECT_NEAR(engine::DecibelsToGain(c.Decibels), c.Gain, c.Gain * 1e-5f);
    EXPECT_NEAR(engine::GainToDecibels(c.Gain), c.Decibels, 1e-4f);
  }
  EXPECT_EQ(engine::DecibelsToGain(kSilence), 0.0f);
  EXPECT_EQ(engine::GainToDecibels(0.0f), kSilence);
  // A negative gain has no logarithm; it has to read as silence and not as NaN, which would spread
  // through later sums.
  EXPECT_EQ(engine::GainToDecibels(-0.5f), kSilence);
  EXPECT_EQ(engine::GainToDecibels(1.0f), 0.0f);
}

TEST(AudioMixerTest, KeepsLevelsExactlyAsWrittenByExposedName) {
  engine::AudioMixer mixer;
  // The first name is what sources are routed to, the second is the parameter that SetFloat and
  // GetFloat take. Without a third argument the group starts at 0 dB.
  mixer.AddGroup("Music", "MusicVolume");
  mixer.AddGroup("FX", "FXVolume", -6.0f);

  // Starts at a level no group has, so the check below proves that GetFloat wrote to it.
  float level = 123.0f;
  ASSERT_TRUE(mixer.GetFloat("MusicVolume", level));
  EXPECT_EQ(level, 0.0f);
  ASSERT_TRUE(mixer.GetFloat("FXVolume", level));
  EXPECT_EQ(level, -6.0f);

  // The exact comparison requires the level to be kept in decibels. Kept as a gain and converted
  // back, -12.345 could return slightly changed.
  for (float written : {-80.0f, 1.0f, -12.345f, kSilence}) {
    ASSERT_TRUE(mixer.SetFloat("MusicVolume", written));
    ASSERT_TRUE(mixer.GetFloat("MusicVolume", level));
    EXPECT_EQ(level, written);
    EXPECT_FLOAT_EQ(mixer.GroupGain("Music"), engine::DecibelsToGain(written));
  }
  // Setting one group leaves the other alone.
  ASSERT_TRUE(mixer.GetFloat("FXVolume", level));
  EXPECT_EQ(level, -6.0f);
}

TEST(AudioMixerTest, UnknownNamesChangeNothingAndExistingGroupsKeepTheirLevel) {
  engine::AudioMixer mixer;
  mixer.AddGroup("Music", "MusicVolume");
  ASSERT_TRUE(mixer.SetFloat("MusicVolume", -20.0f));

  EXPECT_FALSE(mixer.SetFloat("Music", 0.0f));  // a group name is not a parameter name
  // A failed lookup must leave the caller's variable as it was, hence a start value that is
  // neither 0 nor -20.
  float level = 7.0f;
  EXPECT_FALSE(mixer.GetFloat("VoiceVolume", level));
  EXPECT_EQ(level, 7.0f);

  // A scene built again adds its groups again: the level it faded to stays.
  mixer.AddGroup("Music", "MusicVolume");
  ASSERT_TRUE(mixer.GetFloat("MusicVolume", level));
  EXPECT_EQ(level, -20.0f);
  EXPECT_TRUE(mixer.HasGroup("Music"));
  EXPECT_FALSE(mixer.HasGroup("Vocal"));
  // Sources routed nowhere play at full level.
  EXPECT_EQ(mixer.GroupGain(""), 1.0f);
  EXPECT_EQ(mixer.GroupGain("Nowhere"), 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Sources on a headless engine

class AudioSourceTest : public testing::Test {
 protected:
  // Relative clip files are looked up in this test's own folder, which starts out empty.
  AudioSourceTest() { Game.SetContentFolder(Folder.Path()); }

  // Without a file the clip points at a path that does not exist, so it plays as silence lasting
  // `length` seconds. Tests about timing alone need no WAV file that way. The returned pointer
  // refers to the asset held by the engine, so it must not be used after Game is gone.
  const engine::AudioClip* Clip(const std::string& id, float length, const std::string& file = "") {
    auto& clip = Game.Assets().Add<engine::AudioClip>(id);
    clip.File = file.empty() ? "missing/" + id + ".wav" : file;
    clip.Length = length;
    return &clip;
  }
  // An empty group leaves the source unrouted, which mixes at a group gain of 1.
  AudioSource& Source(const std::string& name, const std::string& group = "") {
    auto* source = Game.GetScene().CreateObject(name).AddComponent<AudioSource>();
    source->OutputGroup = group;
    return *source;
  }
  AudioSystem& System() { return Game.Service<AudioSystem>(); }

  // Members are built in this order and destroyed in reverse: the log captures what the engine
  // says while it is built, and both the log and the folder outlive the engine.
  engine::CaptureLogSink Log;
  testing_support::TempFolder Folder;
  engine::Engine Game;
};

// Length and Time are in seconds and Frames counts steps of 1/60 second; Playing and Time are what
// the source should report after those frames.
struct PlaybackCase {
  const char* Name;
  float Length;
  bool Loop;
  int Frames;
  bool Playing;
  float Time;
};

// Lets SCOPED_TRACE print the case by name when a check in the loop fails.
std::ostream& operator<<(std::ostream& out, const PlaybackCase& c) {
  return out << c.Name;
}

TEST_F(AudioSourceTest, SilentOutputMovesPlaybackOnByTheFrameTime) {
  // 15 frames are 0.25 s. 30 frames reach the 0.5 s end exactly, which counts as ended and puts
  // the time back to 0. In a loop, 45 frames are 0.75 s and wrap to 0.25, and 600 frames are 10 s,
  // or 20 whole rounds, and land on 0.
  const PlaybackCase cases[] = {
      {"quarter way", 0.5f, false, 15, true, 0.25f},
      {"last frame before the end", 0.5f, false, 29, true, 29.0f / 60.0f},
      {"ends when its length has passed", 0.5f, false, 30, false, 0.0f},
      {"a loop wraps to its start", 0.5f, true, 45, true, 0.25f},
      {"a loop goes on after many rounds", 0.5f, true, 600, true, 0.0f},
  };
  // With no device, the frame loop is what moves playback, which the frame counts above rely on.
  EXPECT_FALSE(System().HasDevice());
  for (const PlaybackCase& c : cases) {
    SCOPED_TRACE(c);
    AudioSource& source = Source(c.Name);
    source.Clip = Clip(std::string("clip.") + c.Name, c.Length);
    source.Loop = c.Loop;
    EXPECT_FLOAT_EQ(source.ClipLength(), c.Length);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0.0f);
    Game.RunFrames(c.Frames);
    EXPECT_EQ(source.IsPlaying(), c.Playing);
    // The 600-frame loop is the hard case: rounding that built up over the frames could leave the
    // time just short of the wrap, near 0.5 and not 0.
    EXPECT_NEAR(source.Time(), c.Time, 1e-6f);
    // The source stays in the scene, and a looping one would otherwise go on playing through the
    // cases that follow.
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
  }
}

TEST_F(AudioSourceTest, PlayRestartsAndLoopCanChangeWhilePlaying) {
  AudioSource& source = Source("Music");
  source.Clip = Clip("clip.music", 1.0f);
  source.Play();
  Game.RunFrames(30);
  EXPECT_FLOAT_EQ(source.Time(), 0.5f);
  // Play on a playing source starts over from 0; it neither resumes nor is ignored.
  source.Play();
  EXPECT_EQ(source.Time(), 0.0f);

  // Settings reach the output each frame: a loop turned on before the end keeps playing.
  source.Loop = true;
  // 75 frames are 1.25 s, past the end of the 1 s clip, so the time wraps to 0.25.
  Game.RunFrames(75);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_FLOAT_EQ(source.Time(), 0.25f);
  source.Loop = false;
  // From 0.25 s, 45 frames add 0.75 s and reach the end at 1 s, where the clip now stops.
  Game.RunFrames(45);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayOnTopAndStopStopsEverything) {
  AudioSource& source = Source("FX");
  const engine::AudioClip* clip = Clip("clip.main", 0.25f);
  const engine::AudioClip* shot = Clip("clip.shot", 0.5f);
  source.Clip = clip;
  source.Play();
  source.PlayOneShot(shot);
  EXPECT_EQ(source.Clip, clip);  // a one-shot does not replace the clip

  Game.RunFrames(15);  // the clip has ended, the one-shot goes on
  EXPECT_TRUE(source.IsPlaying());
  // Time follows the source's own clip. That has ended, so it reads 0 although the one-shot is
  // 0.25 s in and keeps IsPlaying true.
  EXPECT_EQ(source.Time(), 0.0f);
  // 30 frames in total make up the one-shot's 0.5 s.
  Game.RunFrames(15);
  EXPECT_FALSE(source.IsPlaying());

  source.Play();
  source.PlayOneShot(shot);
  // A null one-shot has to be accepted without a crash.
  source.PlayOneShot(nullptr);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  // A frame is run after Stop because settings reach the output each frame, and that must not
  // bring a stopped sound back.
  Game.RunFrames(1);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, ADisabledSourceStopsAndDoesNotPlay) {
  AudioSource& source = Source("Vocal");
  source.Clip = Clip("clip.line", 2.0f);
  source.Play();
  // Disabling takes effect at once; no frame is run before the check.
  source.SetEnabled(false);
  EXPECT_FALSE(source.IsPlaying());

  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(Log.Contains(engine::LogLevel::Warning, "disabled audio source on 'Vocal'"));

  source.SetEnabled(true);
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  // Deactivating the object stops the sound just as disabling the component does.
  source.GetGameObject().SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, AMissingFileIsReportedOnceAndPlaysAsSilenceOfItsLength) {
  const engine::AudioClip* clip = Clip("clip.gone", 0.5f, "audio/NoSuchClip.wav");
  AudioSource& first = Source("First");
  AudioSource& second = Source("Second");
  first.Clip = clip;
  second.Clip = clip;
  first.Play();
  second.Play();
  second.PlayOneShot(clip);
  // Three plays from two sources give one report, so the memory of it cannot belong to the source.
  EXPECT_EQ(Log.Count("audio/NoSuchClip.wav"), 1u);
  EXPECT_TRUE(Log.Contains(engine::LogLevel::Warning, "clip.gone"));

  // With no file to time, the clip's authored 0.5 s counts: still playing after 29 frames, ended
  // on the 30th.
  Game.RunFrames(29);
  EXPECT_TRUE(first.IsPlaying());
  EXPECT_TRUE(second.IsPlaying());
  Game.RunFrames(1);
  EXPECT_FALSE(first.IsPlaying());
  EXPECT_FALSE(second.IsPlaying());

  // Playing nothing is no fault.
  first.Clip = nullptr;
  first.Play();
  EXPECT_FALSE(first.IsPlaying());
  EXPECT_EQ(first.ClipLength(), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Mixing

struct MixCase {
  const char* Name;
  float Volume;
  // Set on "MusicVolume" in each case, even in the one whose source is not routed to Music.
  float GroupDecibels;
  const char* Group;
  float Expected;  // for a clip whose samples are all 0.5
};

std::ostream& operator<<(std::ostream& out, const MixCase& c) {
  return out << c.Name;
}

TEST_F(AudioSourceTest, MixesEachSourceBySourceVolumeAndGroupGain) {
  // 16-bit samples are read as value / 32768.
  const float half = static_cast<float>(std::lround(0.5f * 32767.0f)) / 32768.0f;
  // `half` is 16384 / 32768 = 0.5. Volume 0.5 in a group with gain 0.5 gives 0.5 * 0.25 = 0.125. A
  // volume of 3 counts as 1, so the result stays 0.5. The last case silences Music yet expects
  // 0.25, since an unrouted source must not feel that group.
  const MixCase cases[] = {
      {"full level", 1.0f, 0.0f, "Music", half},
      {"half volume in a group at -6 dB", 0.5f, 20.0f * std::log10(0.5f), "Music", half * 0.25f},
      {"silent group", 1.0f, kSilence, "Music", 0.0f},
      {"group at -80 dB", 1.0f, -80.0f, "Music", half * 0.0001f},
      {"volume above 1 is clamped", 3.0f, 0.0f, "Music", half},
      {"routed to no group", 0.5f, kSilence, "", half * 0.5f},
  };
  WriteConstantWav(Folder.Path() / "half.wav", 0.5f, AudioSystem::kSampleRate);
  const engine::AudioClip* clip = Clip("clip.half", 1.0f, "half.wav");
  System().Mixer().AddGroup("Music", "MusicVolume");
  for (const MixCase& c : cases) {
    SCOPED_TRACE(c);
    AudioSource& source = Source(c.Name, c.Group);
    source.Clip = clip;
    source.Volume = c.Volume;
    ASSERT_TRUE(System().Mixer().SetFloat("MusicVolume", c.GroupDecibels));
    source.Play();
    // Output is interleaved stereo, so 960 floats hold 480 frames, which is 0.01 s at 48000 Hz.
    std::vector<float> out(2 * 480);
    System().MixOutput(out);
    // The odd step lands on even and odd positions in turn, so both channels are checked and the
    // mono clip must reach each of them.
    for (size_t i = 0; i < out.size(); i += 97) EXPECT_NEAR(out[i], c.Expected, 1e-6f) << i;
    // Mixing moves playback on by what it produced.
    EXPECT_FLOAT_EQ(source.Time(), 0.01f);
    // A source left playing would add its samples to the next case's mix.
    source.Stop();
  }
  // A clip that failed to load plays as silence, which the silent case would accept; this makes
  // sure the file was really read.
  EXPECT_FALSE(Log.Contains(engine::LogLevel::Warning, "half.wav"));
}

TEST_F(AudioSourceTest, MixedSourcesAddUpAndAreClampedAtFullScale) {
  const float half = static_cast<float>(std::lround(0.5f * 32767.0f)) / 32768.0f;
  // 960 frames are 0.02 s, so two mixes of 480 frames play the clip to its end.
  WriteConstantWav(Folder.Path() / "half.wav", 0.5f, 960);
  const engine::AudioClip* clip = Clip("clip.half", 0.02f, "half.wav");
  AudioSource& first = Source("First");
  AudioSource& second = Source("Second");
  first.Clip = clip;
  second.Clip = clip;
  first.Volume = 0.5f;
  second.Volume = 0.25f;
  std::vector<float> out(2 * 480);

  first.Play();
  System().MixOutput(out);  // the first is half way through its 960 frames
  EXPECT_NEAR(out[0], half * 0.5f, 1e-6f);
  second.Play();
  second.PlayOneShot(clip);
  // The first source's last 480 frames overlap the start of the second's clip and one-shot: 0.25 +
  // 0.125 + 0.125 = 0.5. The one-shot is scaled by its source's volume as well.
  System().MixOutput(out);
  EXPECT_NEAR(out[0], half * (0.5f + 0.25f + 0.25f), 1e-6f);
  // The end is noticed within the mix that uses up the last frame, without a frame of the game in
  // between.
  EXPECT_FALSE(first.IsPlaying());
  // The first source has ended, leaving the second half of the clip and of the one-shot: 0.125 +
  // 0.125 = 0.25.
  System().MixOutput(out);
  EXPECT_NEAR(out[1], half * (0.25f + 0.25f), 1e-6f);
  EXPECT_FALSE(second.IsPlaying());

  // Clip, one-shot and half-level one-shot add up to 0.5 + 0.5 + 0.25 = 1.25, which must be cut to
  // exactly 1.
  second.Volume = 1.0f;
  second.Play();
  second.PlayOneShot(clip);
  second.PlayOneShot(clip, 0.5f);
  System().MixOutput(out);
  for (float sample : out) EXPECT_EQ(sample, 1.0f);
}

TEST_F(AudioSourceTest, DestroyedSourcesLeaveTheOutput) {
  WriteConstantWav(Folder.Path() / "half.wav", 0.5f, AudioSystem::kSampleRate);
  AudioSource& source = Source("Gone");
  source.Clip = Clip("clip.half", 1.0f, "half.wav");
  // A looping clip does not run out by itself, so the silence at the end can come only from the
  // source's removal.
  source.Loop = true;
  source.Play();
  std::vector<float> out(64);
  System().MixOutput(out);
  EXPECT_GT(out[0], 0.4f);
  Game.GetScene().Destroy(source.GetGameObject());
  Game.RunFrames(2);  // destruction happens at the end of the frame
  System().MixOutput(out);
  for (float sample : out) EXPECT_EQ(sample, 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Window engines

TEST(AudioDeviceTest, AWindowEngineWithoutADeviceWarnsOnceAndStaysSilentButTimed) {
  // Has to be set before the engine is built, since the driver name is read when audio is opened.
  // This name matches no driver, so opening fails.
  ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
  engine::CaptureLogSink log;
  engine::EngineConfig config;
  config.Headless = false;
  engine::Engine game(std::move(config));
  AudioSystem& system = game.Service<AudioSystem>();
  EXPECT_FALSE(system.HasDevice());
  EXPECT_EQ(log.Count("No audio device could be opened"), 1u);

  auto& clip = game.Assets().Add<engine::AudioClip>("clip.line");
  clip.File = "missing/line.wav";
  clip.Length = 0.25f;
  auto* source = game.GetScene().CreateObject("Source").AddComponent<AudioSource>();
  source->Clip = &clip;
  source->Play();
  // The clip's 0.25 s is 15 frames. Without a device the frame loop has to keep the time in a
  // window engine too.
  game.RunFrames(14);
  EXPECT_TRUE(source->IsPlaying());
  game.RunFrames(1);
  EXPECT_FALSE(source->IsPlaying());
  // Playing a sound must not repeat the warning given when opening failed.
  EXPECT_EQ(log.Count("No audio device could be opened"), 1u);
}

TEST(AudioDeviceTest, AWindowEngineOpensADeviceAndPlaysThroughIt) {
  // SDL's dummy driver opens like a real device but discards the sound, so the test runs on
  // machines without audio hardware.
  ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
  engine::CaptureLogSink log;
  testing_support::TempFolder folder;
  // 30 seconds, far longer than the test takes: the device plays in real time and must not reach
  // the end before the IsPlaying check.
  WriteConstantWav(folder.Path() / "tone.wav", 0.25f, AudioSystem::kSampleRate * 30);
  engine::EngineConfig config;
  config.Headless = false;
  engine::Engine game(std::move(config));
  game.SetContentFolder(folder.Path());
  AudioSystem& system = game.Service<AudioSystem>();
  ASSERT_TRUE(system.HasDevice()) << (log.Lines().empty() ? "" : log.Lines().back().Text);

  auto& clip = game.Assets().Add<engine::AudioClip>("clip.tone");
  clip.File = "tone.wav";
  clip.Length = 30.0f;
  auto* source = game.GetScene().CreateObject("Source").AddComponent<AudioSource>();
  source->Clip = &clip;
  source->Play();
  // The device moves playback on by itself; the frame loop does not.
  game.RunFrames(3);
  EXPECT_TRUE(source->IsPlaying());
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  // An empty log also shows that the tone was found and decoded, as a missing file would have left
  // a warning.
  EXPECT_EQ(log.Lines().size(), 0u);
}

// ---------------------------------------------------------------------------------------------
// Timing by the header, decoding off the frame

// A WAV file of `frames` frames of a ramp, in any of the encodings the header reader times.
struct WavShape {
  int Rate = AudioSystem::kSampleRate;
  int Channels = 1;
  int Bits = 16;
  int Encoding = 1;  // 1 integer PCM, 3 float
  // Counts frames, not samples: a stereo frame holds two samples.
  int Frames = 0;
};

std::ostream& operator<<(std::ostream& out, const WavShape& shape) {
  return out << shape.Rate << " Hz, " << shape.Channels << " channels, " << shape.Bits
             << " bits (encoding " << shape.Encoding << "), " << shape.Frames << " frames";
}

void WriteWav(const std::filesystem::path& file, const WavShape& shape) {
  std::ofstream out(file, std::ios::binary);
  // Writes the low `bytes` bytes of the value, lowest first, so one helper serves 8, 16 and 32-bit
  // fields.
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  // Two channels of 16 bits make 4 bytes a frame; two of 32 bits make 8.
  const int frameBytes = shape.Channels * shape.Bits / 8;
  const auto bytes = static_cast<uint32_t>(shape.Frames * frameBytes);
  out.write("RIFF", 4);
  // "WAVE" takes 4 bytes, the LIST chunk 12, the format chunk 24 and the data header 8: 48 before
  // the samples.
  put(4 + 8 + 16 + 8 + 4 + 8 + bytes, 4);
  out.write("WAVE", 4);
  // A chunk the reader must step over, as other tools write them.
  out.write("LIST", 4);
  // The chunk's size is 4 because it holds nothing but the word "INFO".
  put(4, 4);
  out.write("INFO", 4);
  out.write("fmt ", 4);
  put(16, 4);
  put(static_cast<uint32_t>(shape.Encoding), 2);
  put(static_cast<uint32_t>(shape.Channels), 2);
  put(static_cast<uint32_t>(shape.Rate), 4);
  put(static_cast<uint32_t>(shape.Rate * frameBytes), 4);
  put(static_cast<uint32_t>(frameBytes), 2);
  put(static_cast<uint32_t>(shape.Bits), 2);
  out.write("data", 4);
  put(bytes, 4);
  for (int i = 0; i < shape.Frames * shape.Channels; ++i) {
    // Climbs from 0 to 0.4975 over 200 samples and starts again, which keeps it well inside full
    // scale. The count runs over interleaved samples, so stereo channels take alternate steps.
    const float value = static_cast<float>(i % 200) / 400.0f;
    if (shape.Encoding == 3) {
      uint32_t word = 0;
      // Copies the float's bits into an integer for `put`; a cast would convert the value, and a
      // pointer cast would break the aliasing rules.
      std::memcpy(&word, &value, sizeof(word));
      put(word, 4);
    } else if (shape.Bits == 8) {
      // 8-bit WAV samples are unsigned with silence at 128, so 0.25 is stored as 128 + 32 = 160.
      // The 16-bit ones below are signed around 0.
      put(static_cast<uint32_t>(128 + std::lround(value * 127.0f)), 1);
    } else {
      put(static_cast<uint32_t>(std::lround(value * 32767.0f)), 2);
    }
  }
}

// The header must time a clip exactly as long as its decoded samples last, or a headless run
// and a window would end the same sound on different frames.
TEST(WavLayoutTest, TheHeaderTimesAClipAsLongAsItsDecodedSamples) {
  // The mix of rates and odd lengths brings out rounding. 7 frames at 32000 Hz come to 10.5 at
  // 48000 Hz, and the header's arithmetic must settle that half the same way as the decoder does.
  const WavShape cases[] = {
      {48000, 1, 16, 1, 960},   {48000, 2, 16, 1, 4801},  {24000, 1, 16, 1, 24001},
      {16000, 1, 16, 1, 16003}, {44100, 2, 16, 1, 44107}, {22050, 1, 8, 1, 2205},
      {11025, 2, 32, 3, 1103},  {32000, 1, 16, 1, 7},     {8000, 1, 16, 1, 1},
  };
  testing_support::TempFolder folder;
  for (const WavShape& shape : cases) {
    SCOPED_TRACE(shape);
    const std::filesystem::path file = folder.Path() / "clip.wav";
    WriteWav(file, shape);
    engine::audio_backend::WavLayout layout;
    std::string error;
    ASSERT_TRUE(engine::audio_backend::ReadWavLayout(file, layout, error)) << error;
    EXPECT_EQ(layout.Rate, shape.Rate);
    EXPECT_EQ(layout.Channels, shape.Channels);
    EXPECT_EQ(layout.Frames, shape.Frames);
    std::vector<int16_t> decoded;
    int held = 0;
    ASSERT_TRUE(engine::audio_backend::DecodeWav(file, AudioSystem::kSampleRate,
                                                 AudioSystem::kChannels, decoded, held, error))
        << error;
    // A mono file stays mono after decoding; `held` tells how many channels are interleaved in
    // `decoded`.
    EXPECT_EQ(held, std::min(shape.Channels, AudioSystem::kChannels));
    // `decoded` counts samples over its channels, so dividing by `held` gives the frames to
    // compare with.
    EXPECT_EQ(engine::audio_backend::ConvertedFrames(layout.Frames, layout.Rate,
                                                     AudioSystem::kSampleRate),
              static_cast<int64_t>(decoded.size() / held));
  }
}

// The same for every sound the build bakes: these are the ones the golden runs time.
TEST(WavLayoutTest, EveryBakedSoundIsTimedAsLongAsItsDecodedSamples) {
  const std::filesystem::path baked = std::filesystem::path(TOLVARIS_BAKED_DIR) / "audio";
  // A build without baked sounds skips the test and does not fail it.
  if (!std::filesystem::is_directory(baked)) GTEST_SKIP() << "no baked sounds in " << baked;
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(baked)) {
    if (entry.path().extension() != ".wav") continue;
    SCOPED_TRACE(entry.path().filename().string());
    engine::audio_backend::WavLayout layout;
    std::vector<int16_t> decoded;
    std::string error;
    ASSERT_TRUE(engine::audio_backend::ReadWavLayout(entry.path(), layout, error)) << error;
    int held = 0;
    ASSERT_TRUE(engine::audio_backend::DecodeWav(entry.path(), AudioSystem::kSampleRate,
                                                 AudioSystem::kChannels, decoded, held, error))
        << error;
    EXPECT_EQ(engine::audio_backend::ConvertedFrames(layout.Frames, layout.Rate,
                                                     AudioSystem::kSampleRate),
              static_cast<int64_t>(decoded.size() / held));
    ++checked;
  }
  // Keeps a folder without WAV files from passing with nothing checked.
  EXPECT_GT(checked, 0);
}

struct BadWavCase {
  const char* Name;
  // A std::string and not a C string, because the headers contain zero bytes that would end the
  // text early.
  std::string Bytes;
  // Looked for inside the error, so the message may carry more around it.
  const char* Reason;
};

std::ostream& operator<<(std::ostream& out, const BadWavCase& c) {
  return out << c.Name;
}

std::string Le32(uint32_t v) {
  // The braces build a string of exactly four characters, zeros included: 16 becomes 0x10 and
  // three zero bytes.
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
          static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
}

// A format chunk: encoding, channels, rate, bits.
std::string FormatChunk(uint16_t encoding, uint16_t channels, uint32_t rate, uint16_t bits) {
  // Bytes per frame: one channel of 16 bits gives 2. Integer division makes the 4-bit case 0, but
  // that case expects to be refused for its encoding.
  const auto block = static_cast<uint16_t>(channels * bits / 8);
  auto le16 = [](uint16_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  };
  return "fmt " + Le32(16) + le16(encoding) + le16(channels) + Le32(rate) + Le32(rate * block) +
         le16(block) + le16(bits);
}

TEST(WavLayoutTest, ABadFileIsRefusedWithItsReason) {
  // The declared size of 100 matches none of the cases built on it; the reasons expected below are
  // about the chunks that follow.
  const std::string riff = "RIFF" + Le32(100) + "WAVE";
  const BadWavCase cases[] = {
      {"empty", "", "not a RIFF/WAVE file"},
      {"another format", "RIFF" + Le32(100) + "AVI LIST", "not a RIFF/WAVE file"},
      {"no chunks", riff, "no format chunk"},
      {"format only", riff + FormatChunk(1, 1, 48000, 16), "no data chunk"},
      {"data before format", riff + "data" + Le32(2) + "xx" + FormatChunk(1, 1, 48000, 16),
       "data comes before its format"},
      {"a short format", riff + "fmt " + Le32(8) + "12345678" + "data" + Le32(0),
       "format chunk is too short"},
      {"compressed samples", riff + FormatChunk(2, 1, 48000, 4) + "data" + Le32(0),
       "unsupported encoding 2"},
      {"no rate", riff + FormatChunk(1, 1, 0, 16) + "data" + Le32(0), "no sample rate"},
  };
  testing_support::TempFolder folder;
  for (const BadWavCase& c : cases) {
    SCOPED_TRACE(c);
    const std::filesystem::path file = folder.Path() / "bad.wav";
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // they are read, and opening it replaces the previous case's file.
    std::ofstream(file, std::ios::binary) << c.Bytes;
    engine::audio_backend::WavLayout layout;
    std::string error;
    EXPECT_FALSE(engine::audio_backend::ReadWavLayout(file, layout, error));
    EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
  }
}

TEST(WavLayoutTest, AFileCutShortIsTimedByTheWholeFramesItHolds) {
  testing_support::TempFolder folder;
  const std::filesystem::path file = folder.Path() / "cut.wav";
  WriteWav(file, {48000, 2, 16, 1, 1000});
  // 1000 frames declared; 250 whole frames and one byte more remain.
  std::filesystem::resize_file(file, std::filesystem::file_size(file) - 3000 - 3);
  engine::audio_backend::WavLayout layout;
  std::string error;
  ASSERT_TRUE(engine::audio_backend::ReadWavLayout(file, layout, error)) << error;
  // The 4000 bytes of samples lose 3003, which leaves 997: 249 frames of 4 bytes and one spare
  // byte that does not count.
  EXPECT_EQ(layout.Frames, 249);
}

TEST_F(AudioSourceTest, ABadFileIsNamedWhenFirstPlayedAndPlaysAsSilenceOfItsLength) {
  std::ofstream(Folder.Path() / "noise.wav", std::ios::binary) << "not a sound at all";
  AudioSource& source = Source("FX");
  source.Clip = Clip("clip.noise", 0.25f, "noise.wav");
  // Giving a source its clip reports nothing; the file's fault comes up at the first play.
  EXPECT_FALSE(Log.Contains("noise.wav"));
  source.Play();
  source.PlayOneShot(source.Clip);
  EXPECT_EQ(Log.Count("noise.wav"), 1u);
  EXPECT_TRUE(Log.Contains(engine::LogLevel::Warning, "clip.noise"));
  EXPECT_TRUE(Log.Contains(engine::LogLevel::Warning, "not a RIFF/WAVE file"));
  // There is no usable header here, so the authored 0.25 s, or 15 frames, sets the end.
  Game.RunFrames(14);
  EXPECT_TRUE(source.IsPlaying());
  Game.RunFrames(1);
  EXPECT_FALSE(source.IsPlaying());
}

// Counts the decodes and the threads they ran on; each can be held until released, so a test
// sees what a frame does while a clip is not decoded yet.
class RecordingDecoder {
 public:
  // Returns a function that points back to this object, so the object must outlive the system it
  // is given to. With bHold a call waits for Release, with bFail it reports an error, and
  // otherwise it decodes the file for real.
  AudioSystem::ClipDecoder Decoder(bool bHold, bool bFail = false) {
    return [this, bHold, bFail](const std::filesystem::path& file, std::vector<int16_t>& samples,
                                int& channels, std::string& error) {
      {
        // The lock covers just the recording and is let go before the wait below; otherwise Calls
        // would block for as long as a decode is held.
        std::lock_guard guard(Lock);
        Threads.push_back(std::this_thread::get_id());
      }
      // Once released the shared future stays ready, so later calls pass straight through.
      if (bHold) Released.wait();
      if (bFail) {
        error = "the samples are damaged";
        return false;
      }
      return engine::audio_backend::DecodeWav(file, AudioSystem::kSampleRate,
                                              AudioSystem::kChannels, samples, channels, error);
    };
  }
  // May be called once per object: a second set_value on the same promise throws.
  void Release() { Gate.set_value(); }
  std::vector<std::thread::id> Calls() {
    // Copies the list under the lock, as a decoding thread may be adding to it.
    std::lock_guard guard(Lock);
    return Threads;
  }

 private:
  std::promise<void> Gate;
  // Must stay below Gate, since members are initialized in order and this one is made from it.
  std::shared_future<void> Released = Gate.get_future().share();
  std::mutex Lock;
  std::vector<std::thread::id> Threads;
};

TEST_F(AudioSourceTest, TheSilentOutputTimesByTheHeaderAndDecodesOnlyWhatIsListenedTo) {
  RecordingDecoder decoder;
  System().SetDecoder(decoder.Decoder(false));
  // Half a second at a third of the output rate; the clip's authored length is left wrong on
  // purpose: the file times it, as its decoded samples would.
  WriteWav(Folder.Path() / "line.wav", {16000, 1, 16, 1, 8000});
  const engine::AudioClip* clip = Clip("clip.line", 2.0f, "line.wav");
  const std::vector<const engine::AudioClip*> clips = {clip};
  System().Prefetch(clips);
  AudioSource& source = Source("Vocal");
  source.Clip = clip;
  source.Play();
  // 8000 frames at 16000 Hz last 0.5 s, or 30 frames of the game. The authored 2 s would take 120.
  Game.RunFrames(29);
  EXPECT_TRUE(source.IsPlaying());
  Game.RunFrames(1);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_FLOAT_EQ(source.ClipLength(), 2.0f);  // what the content says, as before
  // Neither the prefetch nor a whole silent playback needed the samples.
  EXPECT_TRUE(decoder.Calls().empty());

  source.Play();
  std::vector<float> out(2 * 480);
  // Asking for samples is what makes the decode necessary, and it has finished by the time the mix
  // returns.
  System().MixOutput(out);
  ASSERT_EQ(decoder.Calls().size(), 1u);
  // Output frame 300 is source frame 100 at a third of the rate, where the ramp stands at 0.25.
  // The ramp's first sample is 0 and would prove nothing.
  EXPECT_GT(out[2 * 300], 0.0f);
}

TEST(AudioDecodingTest, AClipPlayedOnTheFirstFrameIsDecodedOnAnotherThreadOnce) {
  ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
  engine::CaptureLogSink log;
  testing_support::TempFolder folder;
  WriteWav(folder.Path() / "music.wav", {24000, 1, 16, 1, 24000 * 4});
  // Declared before the engine, whose decoding thread calls it until the engine is gone.
  RecordingDecoder decoder;
  engine::EngineConfig config;
  config.Headless = false;
  engine::Engine game(std::move(config));
  game.SetContentFolder(folder.Path());
  AudioSystem& system = game.Service<AudioSystem>();
  ASSERT_TRUE(system.HasDevice());
  // Installed before the prefetch, so that the clip's one decode goes through the recorder and is
  // held there.
  system.SetDecoder(decoder.Decoder(true));

  auto& clip = game.Assets().Add<engine::AudioClip>("clip.music");
  clip.File = "music.wav";
  clip.Length = 4.0f;
  const std::vector<const engine::AudioClip*> clips = {&clip};
  system.Prefetch(clips);
  auto* source = game.GetScene().CreateObject("Music").AddComponent<AudioSource>();
  source->Clip = &clip;
  // The decoder is held: the play and the frames go on without it, playing on silently.
  source->Play();
  game.RunFrames(2);
  EXPECT_TRUE(source->IsPlaying());
  // Counts the play that began before its clip was decoded.
  EXPECT_EQ(system.LatePlays(), 1);
  // The release has to come before the wait, which would otherwise hang on the held decode.
  decoder.Release();
  system.WaitForDecodes();
  source->PlayOneShot(&clip);
  game.RunFrames(1);
  EXPECT_EQ(system.LatePlays(), 1) << "the one-shot found its clip decoded";

  const std::vector<std::thread::id> calls = decoder.Calls();
  // Prefetch, play and one-shot share a single decode.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0], std::this_thread::get_id());
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "music.wav"));
}

TEST(AudioDecodingTest, ADecodeFailingOnItsThreadIsNamedAtTheEndOfAFrame) {
  ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
  engine::CaptureLogSink log;
  testing_support::TempFolder folder;
  WriteWav(folder.Path() / "line.wav", {48000, 1, 16, 1, 48000 * 2});
  // Declared before the engine, whose decoding thread calls it until the engine is gone.
  RecordingDecoder decoder;
  engine::EngineConfig config;
  config.Headless = false;
  engine::Engine game(std::move(config));
  game.SetContentFolder(folder.Path());
  AudioSystem& system = game.Service<AudioSystem>();
  ASSERT_TRUE(system.HasDevice());
  // Fails without being held, so WaitForDecodes can return before a frame has run.
  system.SetDecoder(decoder.Decoder(false, true));

  auto& clip = game.Assets().Add<engine::AudioClip>("clip.line");
  clip.File = "line.wav";
  clip.Length = 2.0f;
  const std::vector<const engine::AudioClip*> clips = {&clip};
  system.Prefetch(clips);
  // When this returns the failure has happened but is not yet logged; the next frame does that.
  system.WaitForDecodes();
  // Said on the frame thread, not from the decoder's.
  EXPECT_FALSE(log.Contains("line.wav"));
  game.RunFrames(1);
  EXPECT_EQ(log.Count("line.wav"), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "clip.line"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the samples are damaged"));

  // It still plays, silent, for as long as its header says; and is not named again.
  auto* source = game.GetScene().CreateObject("Vocal").AddComponent<AudioSource>();
  source->Clip = &clip;
  source->Play();
  game.RunFrames(2);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(log.Count("line.wav"), 1u);
  // Playing the clip does not try the failed decode again.
  EXPECT_EQ(decoder.Calls().size(), 1u);
}

}  // namespace
