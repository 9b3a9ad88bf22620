#pragma once

// The engine's sound: a mixer whose groups have levels in decibels, audio sources that play
// clips into those groups, and the service that mixes them onto a device. Headless engines (and
// window engines without a device) use a silent output that still moves playback on by the
// frame time, so the game times its sounds the same way everywhere.
//
// A clip is timed by its WAV header, read when it is first played; its samples are decoded on a
// thread of their own, never by a frame. A clip played before its samples are ready plays
// silent until they are, at the position its timing has reached. The silent output decodes
// only what someone listens to through MixOutput.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Component.h"
#include "engine/Engine.h"

namespace engine {

// 10^(dB / 20); silence (negative infinity) is 0.
float DecibelsToGain(float decibels);
// 20 * log10(gain); 0 and below are negative infinity.
float GainToDecibels(float gain);

// Where a clip's file is: an absolute name as it is, else under the content folder, else under
// the folder of sounds baked by the build. None when no candidate exists.
std::optional<std::filesystem::path> ResolveAudioFile(const std::filesystem::path& contentFolder,
                                                      const std::string& file);

// Gives every clip authored without a length (0) the length its file plays for, read from the
// file's header: clips made from text at build time (the voices) are only as long as their
// file says, and scenes wait for them. A clip whose file is missing or unreadable keeps 0 and
// plays as silence with a warning at its first play. Returns how many clips were timed.
int TimeClipsFromFiles(std::span<AudioClip* const> clips,
                       const std::filesystem::path& contentFolder);

// Groups of sources with one level each, exposed under a parameter name. Levels are kept exactly
// as they were written (negative infinity included). Safe to use from the mixing thread.
class AudioMixer {
 public:
  AudioMixer() = default;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Adds a group whose level is exposed as `exposedParam`. A group that exists already keeps its
  // level, so a scene built again does not reset what the last one faded.
  void AddGroup(std::string group, std::string exposedParam, float decibels = 0.0f);
  bool HasGroup(std::string_view group) const;
  // False (and nothing changes) when no group exposes the parameter.
  bool SetFloat(std::string_view exposedParam, float decibels);
  bool GetFloat(std::string_view exposedParam, float& decibels) const;
  // The linear gain of a group; a source routed to no group (or an unknown one) plays at 1.
  float GroupGain(std::string_view group) const;

 private:
  struct Group {
    std::string Name;
    std::string Parameter;
    float Decibels = 0.0f;
  };

  mutable std::mutex Lock;
  std::vector<Group> Groups;
};

class AudioSystem;
namespace audio_backend {
class DeviceStream;
}

// Plays one clip at a time (looping or not), plus any number of one-shots on top, into the
// mixer group named by OutputGroup. Disabling the source stops it.
class AudioSource : public Component {
  TOLVARIS_COMPONENT(AudioSource)
 public:
  const AudioClip* Clip = nullptr;
  bool Loop = false;
  float Volume = 1.0f;  // linear, 0 to 1
  std::string OutputGroup;

  template <class B>
  static void Reflect(B& b) {
    Component::Reflect(b);
    b.Field("Clip", &AudioSource::Clip);
    b.Field("Loop", &AudioSource::Loop);
    b.Field("Volume", &AudioSource::Volume);
    b.Field("OutputGroup", &AudioSource::OutputGroup);
  }

  AudioSource() = default;
  ~AudioSource() override;

  // Plays Clip from its start, replacing what the source played (one-shots go on).
  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  // Plays `clip` once on top of whatever the source plays, without touching Clip.
  void PlayOneShot(const AudioClip* clip, float volumeScale = 1.0f);
  // True while the clip or any one-shot still sounds.
  bool IsPlaying() const;
  // Seconds into the clip being played (0 when it is not playing).
  float Time() const;
  // The authored length of Clip in seconds (0 without a clip).
  float ClipLength() const;

  void OnDisable() override;

 private:
  AudioSystem& Output();

  AudioSystem* System = nullptr;
  uint64_t Channel = 0;
};

// The engine's audio: the mixer, the output and the playback of every source. Made on first use
// by engine.Service<AudioSystem>().
class AudioSystem : public EngineService {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;

  // Reads a file's samples interleaved at kSampleRate, stereo or mono (`channels` says which);
  // false, with the reason, when it cannot. Called on the decoding thread (or by MixOutput on
  // the silent output).
  using ClipDecoder =
      std::function<bool(const std::filesystem::path& file, std::vector<int16_t>& samples,
                         int& channels, std::string& error)>;

  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  AudioMixer& Mixer() { return GroupMixer; }
  const AudioMixer& Mixer() const { return GroupMixer; }
  // Whether sound reaches a device; false for the silent output.
  bool HasDevice() const;

  // Pushes the sources' settings to the output, and on the silent output moves playback on by
  // the frame's unscaled time: sound runs in real time, like a device would.
  void EndFrame() override;

  // Mixes every playing source into interleaved stereo samples at kSampleRate and moves their
  // playback on by that many frames. The device calls this from its own thread; tests call it to
  // listen to a headless engine.
  void MixOutput(std::span<float> interleavedStereo);

  // Starts decoding these clips' samples on the decoding thread, in this order, so they are
  // ready when first played. The silent output decodes nothing ahead: it only times its clips.
  // A clip whose file is missing is left to its first play to report.
  void Prefetch(std::span<const AudioClip* const> clips);
  // Waits until every decode asked for so far has finished or failed; failures are reported
  // at the end of the next frame.
  void WaitForDecodes();
  // Plays and one-shots on a device that started before their clip was decoded: they began
  // silent and joined in once it was. Zero when prefetching started early enough.
  int64_t LatePlays() const { return LateStarts; }
  // Replaces the SDL decoder; before the first play or prefetch. Tests see through it where
  // and when samples are decoded.
  void SetDecoder(ClipDecoder decoder);

  // Playback of one source; AudioSource is the only caller.
  uint64_t OpenChannel(AudioSource& source);
  void CloseChannel(uint64_t channel);
  void PlayClip(uint64_t channel, const AudioClip* clip);
  void PlayOneShot(uint64_t channel, const AudioClip* clip, float volumeScale);
  void StopChannel(uint64_t channel);
  bool IsChannelPlaying(uint64_t channel) const;
  double ChannelTime(uint64_t channel) const;

 private:
  // One file's sound. Frames is fixed before any voice plays it; Data is written once, by
  // whoever claimed the decode, and read only after bDecoded is set.
  struct Samples {
    std::filesystem::path File;
    std::string ClipId;
    int64_t Frames = 0;
    // Interleaved at kSampleRate, as 16-bit samples, mono clips as mono: every clip of the
    // pack is decoded ahead and held, so its memory counts. Empty for silence.
    std::vector<int16_t> Data;
    int Channels = kChannels;
    std::atomic<bool> bClaimed{false};
    std::atomic<bool> bDecoded{false};
    std::atomic<bool> bFinished{false};
  };
  struct FileState {
    std::shared_ptr<Samples> Sound;  // null until prefetched or played
    bool bTimed = false;             // its header was read at its first play
    bool bFailed = false;            // it cannot be played: silence of the clip's length
    bool bQueued = false;
  };
  class DecodeWorker;
  struct Voice {
    std::shared_ptr<Samples> Sound;
    int64_t Position = 0;
    float Scale = 1.0f;
  };
  struct ChannelState {
    std::optional<Voice> Main;
    std::vector<Voice> OneShots;
    bool Loop = false;
    float Volume = 1.0f;
    std::string Group;
  };
  std::shared_ptr<Samples> SamplesOf(const AudioClip& clip);
  FileState& FileOf(const AudioClip& clip);
  void QueueDecode(FileState& file, bool bUrgent);
  // Decodes on the calling thread unless another already does; then waits for it.
  void DecodeNow(Samples& sound);
  void ReportFailedDecodes();
  static void SyncSettings(ChannelState& state, const AudioSource& source);
  // Moves one channel on by `frames`, adding its sound to `out` when given; under StateLock.
  void Advance(ChannelState& state, int64_t frames, float groupGain, float* out);

  Engine& Owner;
  AudioMixer GroupMixer;
  // Main thread only: the sources whose settings are pushed each frame, and the clips' files.
  std::unordered_map<uint64_t, AudioSource*> Sources;
  std::unordered_map<std::string, FileState> Files;
  std::set<std::string> Reported;
  uint64_t NextChannel = 1;
  int64_t LateStarts = 0;
  // Shared with the mixing thread.
  mutable std::mutex StateLock;
  std::unordered_map<uint64_t, ChannelState> Channels;
  std::unique_ptr<DecodeWorker> Decoding;
  std::unique_ptr<audio_backend::DeviceStream> Output;
};

}  // namespace engine
