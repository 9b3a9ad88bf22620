/*
 * Turns play requests into voices that step through 48 kHz frames and are summed into a stereo
 * buffer. A source opens a channel on its first play; the system then finds the samples shared by
 * clips of the same file, times them from the file's header and puts a voice on the channel. The
 * sample data arrives later from the decoding thread, or from the caller of MixOutput when there
 * is no device. Playback moves on in MixOutput, and also in EndFrame when there is no device.
 * StateLock guards the channels, the decoder has a lock of its own, and an atomic flag tells the
 * mixer when samples may be read.
 */
#include "engine/Audio.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <thread>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/SdlAudio.h"
#include "engine/audio/WavLayout.h"

namespace engine {

namespace {
// A held 16-bit sample is value / 32768, so halves and quarters stay exact.
constexpr float kSampleScale = 32768.0f;
}  // namespace

float DecibelsToGain(float decibels) {
  if (std::isinf(decibels) && decibels < 0.0f) return 0.0f;
  // Twenty decibels are a factor of ten in amplitude: -20 gives 0.1, 0 gives 1 and 20 gives 10.
  return std::pow(10.0f, decibels / 20.0f);
}

float GainToDecibels(float gain) {
  // Written as a negated comparison so that NaN also ends up as silence instead of reaching log10.
  if (!(gain > 0.0f)) return -std::numeric_limits<float>::infinity();
  return 20.0f * std::log10(gain);
}

std::optional<std::filesystem::path> ResolveAudioFile(const std::filesystem::path& contentFolder,
                                                      const std::string& file) {
  if (file.empty()) return std::nullopt;
  std::filesystem::path name(file);
  // Passing an error code keeps is_regular_file from throwing; a path that cannot be examined
  // counts as not found.
  std::error_code error;
  // An absolute name is final: when it is not a file, the folders below are not tried.
  if (name.is_absolute())
    return std::filesystem::is_regular_file(name, error) ? std::optional(name) : std::nullopt;
  if (!contentFolder.empty()) {
    std::filesystem::path authored = contentFolder / name;
    if (std::filesystem::is_regular_file(authored, error)) return authored;
  }
#ifdef TOLVARIS_BAKED_DIR
  std::filesystem::path baked = std::filesystem::path(TOLVARIS_BAKED_DIR) / name;
  if (std::filesystem::is_regular_file(baked, error)) return baked;
#endif
  return std::nullopt;
}

int TimeClipsFromFiles(std::span<AudioClip* const> clips,
                       const std::filesystem::path& contentFolder) {
  int timed = 0;
  for (AudioClip* clip : clips) {
    // A length above zero, authored or set by an earlier call, is kept, so calling this again
    // leaves timed clips alone.
    if (clip == nullptr || clip->Length > 0.0f) continue;
    std::optional<std::filesystem::path> path = ResolveAudioFile(contentFolder, clip->File);
    audio_backend::WavLayout layout;
    std::string error;
    if (!path || !audio_backend::ReadWavLayout(*path, layout, error) || layout.Rate <= 0) continue;
    // As long as the mixer plays it: the frames it has once converted to the mixer's rate.
    const int64_t frames =
        audio_backend::ConvertedFrames(layout.Frames, layout.Rate, AudioSystem::kSampleRate);
    // The division is done in double and narrowed at the end: 72000 frames / 48000 = 1.5 seconds.
    clip->Length = static_cast<float>(static_cast<double>(frames) / AudioSystem::kSampleRate);
    ++timed;
  }
  return timed;
}

// ---------------------------------------------------------------------------------------------
// AudioMixer

void AudioMixer::AddGroup(std::string group, std::string exposedParam, float decibels) {
  std::lock_guard guard(Lock);
  for (const Group& existing : Groups)
    if (existing.Name == group) return;
  // Group names stay unique because of the check above, but parameters are not compared.
  Groups.push_back(Group{std::move(group), std::move(exposedParam), decibels});
}

bool AudioMixer::HasGroup(std::string_view group) const {
  std::lock_guard guard(Lock);
  return std::any_of(Groups.begin(), Groups.end(),
                     [&](const Group& each) { return each.Name == group; });
}

bool AudioMixer::SetFloat(std::string_view exposedParam, float decibels) {
  std::lock_guard guard(Lock);
  // The first group with this parameter is the one changed; GetFloat searches in the same order
  // and so reads the same group.
  auto group = std::find_if(Groups.begin(), Groups.end(),
                            [&](const Group& each) { return each.Parameter == exposedParam; });
  if (group == Groups.end()) return false;
  group->Decibels = decibels;
  return true;
}

bool AudioMixer::GetFloat(std::string_view exposedParam, float& decibels) const {
  std::lock_guard guard(Lock);
  auto group = std::find_if(Groups.begin(), Groups.end(),
                            [&](const Group& each) { return each.Parameter == exposedParam; });
  // On failure the caller's variable keeps the value it had.
  if (group == Groups.end()) return false;
  decibels = group->Decibels;
  return true;
}

float AudioMixer::GroupGain(std::string_view group) const {
  // MixOutput calls this while holding StateLock, so the order is StateLock first, then this lock.
  // Mixer methods must not call back into the audio system.
  std::lock_guard guard(Lock);
  for (const Group& each : Groups)
    if (each.Name == group) return DecibelsToGain(each.Decibels);
  return 1.0f;
}

// ---------------------------------------------------------------------------------------------
// AudioSource

AudioSource::~AudioSource() {
  // Closing the channel removes the pointer that EndFrame reads each frame. The source holds a
  // plain pointer to the system, so the system has to outlive any source that has played.
  if (System != nullptr) System->CloseChannel(Channel);
}

AudioSystem& AudioSource::Output() {
  // The channel is opened on the first play, so a source that never plays does not create the
  // audio service. The other methods test System for null instead of calling this.
  if (System == nullptr) {
    System = &GetEngine().Service<AudioSystem>();
    Channel = System->OpenChannel(*this);
  }
  return *System;
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Warning("Cannot play the disabled audio source on '" + GetGameObject().Path() + "'");
    return;
  }
  // A null Clip is passed on as well: it ends the clip that was playing.
  Output().PlayClip(Channel, Clip);
}

void AudioSource::Stop() {
  if (System != nullptr) System->StopChannel(Channel);
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
  if (!IsActiveAndEnabled()) {
    Log::Warning("Cannot play the disabled audio source on '" + GetGameObject().Path() + "'");
    return;
  }
  Output().PlayOneShot(Channel, clip, volumeScale);
}

bool AudioSource::IsPlaying() const {
  return System != nullptr && System->IsChannelPlaying(Channel);
}

float AudioSource::Time() const {
  return System != nullptr ? static_cast<float>(System->ChannelTime(Channel)) : 0.0f;
}

float AudioSource::ClipLength() const {
  // This is the clip's Length field, which stays 0 for a clip that was neither authored with a
  // length nor timed from its file.
  return Clip != nullptr ? Clip->Length : 0.0f;
}

void AudioSource::OnDisable() {
  Stop();
}

// ---------------------------------------------------------------------------------------------
// Decoding

// One thread that decodes queued sounds in order; a sound played before its turn goes to the
// front. The thread starts with the first job, so engines that decode nothing have none.
class AudioSystem::DecodeWorker {
 public:
  // Failures are collected as plain copies so that the main thread can log them later, without
  // touching the sound.
  struct Failure {
    std::string ClipId;
    std::filesystem::path File;
    std::string Error;
  };

  DecodeWorker() {
    Decoder = [](const std::filesystem::path& file, std::vector<int16_t>& samples, int& channels,
                 std::string& error) {
      return audio_backend::DecodeWav(file, kSampleRate, kChannels, samples, channels, error);
    };
  }
  ~DecodeWorker() {
    {
      // Setting the flag under the lock means the thread cannot check it, miss the change and then
      // sleep through the notification.
      std::lock_guard guard(Lock);
      bStopping = true;
    }
    Wake.notify_all();
    // A decode in progress is finished before the join returns; jobs still queued are dropped.
    if (Worker.joinable()) Worker.join();
  }
  DecodeWorker(const DecodeWorker&) = delete;
  DecodeWorker& operator=(const DecodeWorker&) = delete;

  // The decoder is read without a lock while decoding, so it may only be replaced before the first
  // job is queued.
  void SetDecoder(ClipDecoder decoder) { Decoder = std::move(decoder); }

  void Queue(std::shared_ptr<Samples> sound, bool bUrgent) {
    {
      std::lock_guard guard(Lock);
      // Jobs are compared by pointer, so a sound is in the queue at most once. With A, B, C
      // queued, an urgent C gives C, A, B; a non-urgent C keeps its place.
      auto queued = std::find(Jobs.begin(), Jobs.end(), sound);
      if (queued != Jobs.end()) {
        if (!bUrgent) return;
        Jobs.erase(queued);
      }
      if (bUrgent)
        Jobs.push_front(std::move(sound));
      else
        Jobs.push_back(std::move(sound));
      // Started while the lock is held: Run waits for the lock and then finds the job already in
      // the queue.
      if (!Worker.joinable()) Worker = std::thread([this] { Run(); });
    }
    Wake.notify_one();
  }

  // Decodes here unless the thread (or another caller) has claimed the sound; then waits.
  void DecodeNow(Samples& sound) {
    // The exchange returns false to exactly one caller, who does the decoding; this is what keeps
    // Data from being written twice.
    if (!sound.bClaimed.exchange(true)) {
      Decode(sound);
      return;
    }
    std::unique_lock guard(Lock);
    // The finished flag is set under the same lock, so the wake-up cannot be lost between the test
    // and the wait.
    Done.wait(guard, [&] { return sound.bFinished.load(); });
  }

  void WaitUntilIdle() {
    std::unique_lock guard(Lock);
    // An empty queue is not enough, since the last job leaves it before it is decoded; Busy covers
    // that time.
    Done.wait(guard, [&] { return Jobs.empty() && Busy == 0; });
  }

  std::vector<Failure> TakeFailures() {
    std::lock_guard guard(Lock);
    return std::exchange(Failures, {});
  }

 private:
  void Run() {
    std::unique_lock guard(Lock);
    for (;;) {
      Wake.wait(guard, [&] { return bStopping || !Jobs.empty(); });
      if (bStopping) return;
      std::shared_ptr<Samples> sound = std::move(Jobs.front());
      Jobs.pop_front();
      // MixOutput's caller may have claimed the sound while it was queued; it is then skipped
      // here.
      if (sound->bClaimed.exchange(true)) continue;
      // Raised before the lock is released, so that nobody sees an empty queue and an idle thread
      // while a decode is running.
      ++Busy;
      guard.unlock();
      Decode(*sound);
      guard.lock();
      --Busy;
      // Decode has already notified, but Busy was still raised then; this second call is the one
      // that can release WaitUntilIdle.
      Done.notify_all();
    }
  }

  // The slow work goes into local variables without the lock, which is taken just to publish the
  // result. The caller must have claimed the sound.
  void Decode(Samples& sound) {
    std::vector<int16_t> samples;
    int channels = kChannels;
    std::string error;
    // A channel count below 1 is treated as a failure because RunVoice divides by it.
    const bool bOk = Decoder(sound.File, samples, channels, error) && channels >= 1;
    {
      std::lock_guard guard(Lock);
      if (bOk) {
        sound.Data = std::move(samples);
        sound.Channels = channels;
        // Must come after Data and Channels are written: the release pairs with the acquire in
        // RunVoice, which reads both without taking this lock.
        sound.bDecoded.store(true, std::memory_order_release);
      } else {
        Failures.push_back({sound.ClipId, sound.File, error});
      }
      // Set on failure too, or a caller waiting in DecodeNow would never return.
      sound.bFinished = true;
    }
    Done.notify_all();
  }

  ClipDecoder Decoder;
  // Guards the job queue, the failures, Busy and bStopping.
  std::mutex Lock;
  std::condition_variable Wake;
  std::condition_variable Done;
  std::deque<std::shared_ptr<Samples>> Jobs;
  std::vector<Failure> Failures;
  // Counts decodes on the worker thread; those made by callers of DecodeNow are not included.
  int Busy = 0;
  bool bStopping = false;
  std::thread Worker;
};

// ---------------------------------------------------------------------------------------------
// AudioSystem

AudioSystem::AudioSystem(Engine& engine)
    : Owner(engine), Decoding(std::make_unique<DecodeWorker>()) {
  // Leaving Output null is what selects the silent output throughout the class.
  if (engine.IsHeadless()) return;
  std::string error;
  Output = audio_backend::DeviceStream::Open(
      kSampleRate, kChannels, [this](std::span<float> out) { MixOutput(out); }, error);
  // The game must run on machines without sound: say so once and go on silently.
  if (!Output) Log::Warning("No audio device could be opened (" + error + "); sound is off");
}

AudioSystem::~AudioSystem() {
  // The device's thread mixes from our state: stop it first, then the decoding thread.
  Output.reset();
  Decoding.reset();
}

bool AudioSystem::HasDevice() const {
  return Output != nullptr;
}

void AudioSystem::SetDecoder(ClipDecoder decoder) {
  Decoding->SetDecoder(std::move(decoder));
}

uint64_t AudioSystem::OpenChannel(AudioSource& source) {
  // Ids count up from 1 and are not reused, so a closed channel's id finds nothing instead of
  // another source's channel.
  uint64_t id = NextChannel++;
  Sources[id] = &source;
  std::lock_guard guard(StateLock);
  // Copied at once, so the first mix already has the source's volume and group without waiting for
  // EndFrame.
  SyncSettings(Channels[id], source);
  return id;
}

void AudioSystem::CloseChannel(uint64_t channel) {
  Sources.erase(channel);
  std::lock_guard guard(StateLock);
  Channels.erase(channel);
}

// The mixing thread reads these copies, never the source itself, so callers must hold StateLock. A
// Volume of 1.5 is mixed as 1.
void AudioSystem::SyncSettings(ChannelState& state, const AudioSource& source) {
  state.Loop = source.Loop;
  state.Volume = std::clamp(source.Volume, 0.0f, 1.0f);
  state.Group = source.OutputGroup;
}

AudioSystem::FileState& AudioSystem::FileOf(const AudioClip& clip) {
  // Keyed by the name as authored: clips naming the same file share one decoded sound, and
  // messages from the decoder carry the id of the clip that came first.
  FileState& file = Files[clip.File];
  if (!file.Sound) {
    file.Sound = std::make_shared<Samples>();
    // When no file is found, File stays empty; QueueDecode, DecodeNow and SamplesOf all take that
    // as the sign of a missing file.
    file.Sound->ClipId = clip.Id();
    if (std::optional<std::filesystem::path> path =
            ResolveAudioFile(Owner.ContentFolder(), clip.File))
      file.Sound->File = *path;
  }
  return file;
}

void AudioSystem::QueueDecode(FileState& file, bool bUrgent) {
  // Only a device listens on its own; the silent output decodes when MixOutput asks.
  if (!Output || file.bFailed || file.Sound->File.empty()) return;
  if (file.bQueued && !bUrgent) return;
  // Once claimed, the sound is being decoded or is done, so moving it forward would gain nothing.
  if (file.Sound->bClaimed) return;
  file.bQueued = true;
  Decoding->Queue(file.Sound, bUrgent);
}

void AudioSystem::Prefetch(std::span<const AudioClip* const> clips) {
  for (const AudioClip* clip : clips)
    if (clip != nullptr) QueueDecode(FileOf(*clip), false);
}

void AudioSystem::WaitForDecodes() {
  Decoding->WaitUntilIdle();
}

void AudioSystem::DecodeNow(Samples& sound) {
  // The early exit spares finished sounds the decoder's lock; a sound without a file has nothing
  // to decode.
  if (sound.File.empty() || sound.bFinished) return;
  Decoding->DecodeNow(sound);
}

void AudioSystem::ReportFailedDecodes() {
  for (DecodeWorker::Failure& failure : Decoding->TakeFailures()) {
    // A path is inserted once, so each unreadable file is warned about a single time however often
    // it fails.
    if (!Reported.insert(failure.File.string()).second) continue;
    Log::Warning("Audio clip '" + failure.ClipId + "': its file '" + failure.File.string() +
                 "' cannot be read (" + failure.Error + "); it plays as silence");
  }
}

std::shared_ptr<AudioSystem::Samples> AudioSystem::SamplesOf(const AudioClip& clip) {
  FileState& file = FileOf(clip);
  if (!file.bTimed) {
    // The header alone times the clip; its samples come from the decoding thread.
    file.bTimed = true;
    const std::filesystem::path& path = file.Sound->File;
    audio_backend::WavLayout layout;
    std::string error;
    if (path.empty()) {
      file.bFailed = true;
      Log::Warning("Audio clip '" + clip.Id() + "': its file '" + clip.File +
                   "' was not found; it plays as silence");
    } else if (!audio_backend::ReadWavLayout(path, layout, error)) {
      file.bFailed = true;
      // Noted here so that a failed prefetch of the same file is not reported again by
      // ReportFailedDecodes.
      Reported.insert(path.string());
      Log::Warning("Audio clip '" + clip.Id() + "': its file '" + path.string() +
                   "' cannot be read (" + error + "); it plays as silence");
    } else {
      // Set before any voice holds the sound, because the mixing thread reads Frames without
      // synchronisation of its own.
      file.Sound->Frames = audio_backend::ConvertedFrames(layout.Frames, layout.Rate, kSampleRate);
    }
  }
  if (!file.bFailed) {
    // Not decoded yet: to the front of the queue, and it joins in when it is ready.
    if (!file.Sound->bFinished) {
      QueueDecode(file, true);
      if (Output) ++LateStarts;
    }
    return file.Sound;
  }
  auto silence = std::make_shared<Samples>();
  silence->Frames = std::llround(std::max(0.0f, clip.Length) * kSampleRate);
  return silence;
}

void AudioSystem::PlayClip(uint64_t channel, const AudioClip* clip) {
  // Done before StateLock is taken, because it may read a file header and the mixing thread should
  // not wait for the disk.
  std::shared_ptr<Samples> sound = clip != nullptr ? SamplesOf(*clip) : nullptr;
  auto source = Sources.find(channel);
  std::lock_guard guard(StateLock);
  auto state = Channels.find(channel);
  if (state == Channels.end()) return;
  // Applies changes made since the last frame, such as Loop being set just before Play.
  if (source != Sources.end()) SyncSettings(state->second, *source->second);
  if (sound)
    state->second.Main = Voice{std::move(sound), 0, 1.0f};
  else
    state->second.Main.reset();
}

void AudioSystem::PlayOneShot(uint64_t channel, const AudioClip* clip, float volumeScale) {
  if (clip == nullptr) return;
  std::shared_ptr<Samples> sound = SamplesOf(*clip);
  std::lock_guard guard(StateLock);
  auto state = Channels.find(channel);
  if (state == Channels.end()) return;
  // A negative scale becomes 0: the shot is silent but still lasts its full time. Scales above 1
  // are kept.
  state->second.OneShots.push_back(Voice{std::move(sound), 0, std::max(0.0f, volumeScale)});
}

void AudioSystem::StopChannel(uint64_t channel) {
  std::lock_guard guard(StateLock);
  auto state = Channels.find(channel);
  if (state == Channels.end()) return;
  state->second.Main.reset();
  state->second.OneShots.clear();
}

bool AudioSystem::IsChannelPlaying(uint64_t channel) const {
  std::lock_guard guard(StateLock);
  auto state = Channels.find(channel);
  return state != Channels.end() &&
         (state->second.Main.has_value() || !state->second.OneShots.empty());
}

double AudioSystem::ChannelTime(uint64_t channel) const {
  std::lock_guard guard(StateLock);
  auto state = Channels.find(channel);
  if (state == Channels.end() || !state->second.Main) return 0.0;
  // Position returns to 0 at each loop, so this is the time within the current pass: 120000 frames
  // give 2.5 seconds.
  return static_cast<double>(state->second.Main->Position) / kSampleRate;
}

namespace {
// Moves a voice on by `frames`, adding it to `out` (when given) at `gain`. False once a voice
// that does not loop has reached its end.
template <class VoiceT>
bool RunVoice(VoiceT& voice, int64_t frames, bool loop, float gain, float* out, int channels) {
  const auto& sound = *voice.Sound;
  // Besides ending empty sounds, this keeps the loop below from running forever: a looping voice
  // with no frames would never make progress.
  if (sound.Frames <= 0) return false;
  // Until its samples are decoded a voice is silent, but its time runs on all the same. The
  // header times the clip: a decode that came out shorter ends in silence.
  const bool audible = out != nullptr && gain > 0.0f &&
                       sound.bDecoded.load(std::memory_order_acquire) && !sound.Data.empty();
  // Data counts single samples, so 96000 of them are 48000 frames in stereo but 96000 in mono.
  const int64_t decodedFrames =
      audible ? static_cast<int64_t>(sound.Data.size()) / sound.Channels : int64_t{0};
  int64_t done = 0;
  while (done < frames) {
    // Each pass stops at the clip's end or the request's. A looping clip of 100 frames at position
    // 90, asked for 30, runs 10, wraps, then runs 20 and stops at position 20.
    int64_t count = std::min(sound.Frames - voice.Position, frames - done);
    // If just 95 of those 100 frames were decoded, 5 of the first 10 are heard. Past the decoded
    // end the difference is negative and is clamped to 0.
    const int64_t heard = std::clamp<int64_t>(decodedFrames - voice.Position, 0, count);
    if (heard > 0) {
      const int16_t* from = sound.Data.data() + voice.Position * sound.Channels;
      float* to = out + done * channels;
      const float scale = gain / kSampleScale;
      if (sound.Channels == channels) {
        // Samples are added, not assigned, because other voices may already be in the buffer.
        for (int64_t i = 0; i < heard * channels; ++i) to[i] += static_cast<float>(from[i]) * scale;
      } else {
        // A mono clip is heard on every channel.
        for (int64_t frame = 0; frame < heard; ++frame)
          for (int c = 0; c < channels; ++c)
            to[frame * channels + c] += static_cast<float>(from[frame]) * scale;
      }
    }
    // Moves by the full count, not by what was heard, so a silent or late voice keeps its timing.
    voice.Position += count;
    done += count;
    if (voice.Position >= sound.Frames) {
      if (!loop) return false;
      voice.Position = 0;
    }
  }
  return true;
}
}  // namespace

void AudioSystem::Advance(ChannelState& state, int64_t frames, float groupGain, float* out) {
  const float gain = state.Volume * groupGain;
  // A false result means the voice has ended; clearing it is what makes IsChannelPlaying turn
  // false.
  if (state.Main && !RunVoice(*state.Main, frames, state.Loop, gain, out, kChannels))
    state.Main.reset();
  // One-shots ignore the channel's Loop setting and multiply their own scale into its gain.
  std::erase_if(state.OneShots, [&](Voice& voice) {
    return !RunVoice(voice, frames, false, gain * voice.Scale, out, kChannels);
  });
}

void AudioSystem::MixOutput(std::span<float> interleavedStereo) {
  if (!Output) {
    // Someone listens to the silent output (a test): what plays must be decoded now.
    std::vector<std::shared_ptr<Samples>> playing;
    {
      // The shared pointers are copied under the lock and decoded after it is released; they keep
      // each sound alive even if its channel closes in between.
      std::lock_guard guard(StateLock);
      for (const auto& [id, state] : Channels) {
        if (state.Main) playing.push_back(state.Main->Sound);
        for (const Voice& shot : state.OneShots) playing.push_back(shot.Sound);
      }
    }
    for (const auto& sound : playing) DecodeNow(*sound);
  }
  // Voices add to what is in the buffer, so it has to start at zero.
  std::fill(interleavedStereo.begin(), interleavedStereo.end(), 0.0f);
  // 960 floats are 480 stereo frames.
  const auto frames = static_cast<int64_t>(interleavedStereo.size() / kChannels);
  std::lock_guard guard(StateLock);
  for (auto& [id, state] : Channels)
    Advance(state, frames, GroupMixer.GroupGain(state.Group), interleavedStereo.data());
  // Clamped after all channels are summed: voices of 0.8 and 0.5 add up to 1.3 and leave as 1.
  for (float& sample : interleavedStereo) sample = std::clamp(sample, -1.0f, 1.0f);
}

void AudioSystem::EndFrame() {
  ReportFailedDecodes();
  std::lock_guard guard(StateLock);
  for (const auto& [id, source] : Sources) {
    auto state = Channels.find(id);
    if (state != Channels.end()) SyncSettings(state->second, *source);
  }
  // With a device, MixOutput moves playback on; advancing here too would run it at double speed.
  if (Output) return;
  // A frame of 1/60 second is 800 sample frames.
  const int64_t frames = std::llround(Owner.GetTime().UnscaledDeltaTime * kSampleRate);
  // Without a buffer the gain does not matter: positions move, loops wrap and finished voices are
  // removed.
  for (auto& [id, state] : Channels) Advance(state, frames, 0.0f, nullptr);
}

}  // namespace engine
