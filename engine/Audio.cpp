#include "engine/Audio.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/SdlAudio.h"

namespace engine {

float DecibelsToGain(float decibels) {
  if (std::isinf(decibels) && decibels < 0.0f) return 0.0f;
  return std::pow(10.0f, decibels / 20.0f);
}

float GainToDecibels(float gain) {
  if (!(gain > 0.0f)) return -std::numeric_limits<float>::infinity();
  return 20.0f * std::log10(gain);
}

std::optional<std::filesystem::path> ResolveAudioFile(const std::filesystem::path& contentFolder,
                                                      const std::string& file) {
  if (file.empty()) return std::nullopt;
  std::filesystem::path name(file);
  std::error_code error;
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

// ---------------------------------------------------------------------------------------------
// AudioMixer

void AudioMixer::AddGroup(std::string group, std::string exposedParam, float decibels) {
  std::lock_guard guard(Lock);
  for (const Group& existing : Groups)
    if (existing.Name == group) return;
  Groups.push_back(Group{std::move(group), std::move(exposedParam), decibels});
}

bool AudioMixer::HasGroup(std::string_view group) const {
  std::lock_guard guard(Lock);
  return std::any_of(Groups.begin(), Groups.end(),
                     [&](const Group& each) { return each.Name == group; });
}

bool AudioMixer::SetFloat(std::string_view exposedParam, float decibels) {
  std::lock_guard guard(Lock);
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
  if (group == Groups.end()) return false;
  decibels = group->Decibels;
  return true;
}

float AudioMixer::GroupGain(std::string_view group) const {
  std::lock_guard guard(Lock);
  for (const Group& each : Groups)
    if (each.Name == group) return DecibelsToGain(each.Decibels);
  return 1.0f;
}

// ---------------------------------------------------------------------------------------------
// AudioSource

AudioSource::~AudioSource() {
  if (System != nullptr) System->CloseChannel(Channel);
}

AudioSystem& AudioSource::Output() {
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
  return Clip != nullptr ? Clip->Length : 0.0f;
}

void AudioSource::OnDisable() {
  Stop();
}

// ---------------------------------------------------------------------------------------------
// AudioSystem

AudioSystem::AudioSystem(Engine& engine) : Owner(engine) {
  if (engine.IsHeadless()) return;
  std::string error;
  Output = audio_backend::DeviceStream::Open(
      kSampleRate, kChannels, [this](std::span<float> out) { MixOutput(out); }, error);
  // The game must run on machines without sound: say so once and go on silently.
  if (!Output) Log::Warning("No audio device could be opened (" + error + "); sound is off");
}

AudioSystem::~AudioSystem() {
  // The device's thread mixes from our state: stop it first.
  Output.reset();
}

bool AudioSystem::HasDevice() const {
  return Output != nullptr;
}

uint64_t AudioSystem::OpenChannel(AudioSource& source) {
  uint64_t id = NextChannel++;
  Sources[id] = &source;
  std::lock_guard guard(StateLock);
  SyncSettings(Channels[id], source);
  return id;
}

void AudioSystem::CloseChannel(uint64_t channel) {
  Sources.erase(channel);
  std::lock_guard guard(StateLock);
  Channels.erase(channel);
}

void AudioSystem::SyncSettings(ChannelState& state, const AudioSource& source) {
  state.Loop = source.Loop;
  state.Volume = std::clamp(source.Volume, 0.0f, 1.0f);
  state.Group = source.OutputGroup;
}

std::shared_ptr<const AudioSystem::Samples> AudioSystem::SamplesOf(const AudioClip& clip) {
  auto found = Decoded.find(clip.File);
  if (found == Decoded.end()) {
    std::shared_ptr<const Samples> loaded;
    std::optional<std::filesystem::path> file = ResolveAudioFile(Owner.ContentFolder(), clip.File);
    if (!file) {
      Log::Warning("Audio clip '" + clip.Id() + "': its file '" + clip.File +
                   "' was not found; it plays as silence");
    } else {
      auto decoded = std::make_shared<Samples>();
      std::string error;
      if (audio_backend::DecodeWav(*file, kSampleRate, kChannels, decoded->Data, error)) {
        decoded->Frames = static_cast<int64_t>(decoded->Data.size() / kChannels);
        loaded = std::move(decoded);
      } else {
        Log::Warning("Audio clip '" + clip.Id() + "': its file '" + file->string() +
                     "' cannot be read (" + error + "); it plays as silence");
      }
    }
    // A file that failed is remembered too, so it is reported once.
    found = Decoded.emplace(clip.File, std::move(loaded)).first;
  }
  if (found->second) return found->second;
  auto silence = std::make_shared<Samples>();
  silence->Frames = std::llround(std::max(0.0f, clip.Length) * kSampleRate);
  return silence;
}

void AudioSystem::PlayClip(uint64_t channel, const AudioClip* clip) {
  std::shared_ptr<const Samples> sound = clip != nullptr ? SamplesOf(*clip) : nullptr;
  auto source = Sources.find(channel);
  std::lock_guard guard(StateLock);
  auto state = Channels.find(channel);
  if (state == Channels.end()) return;
  if (source != Sources.end()) SyncSettings(state->second, *source->second);
  if (sound)
    state->second.Main = Voice{std::move(sound), 0, 1.0f};
  else
    state->second.Main.reset();
}

void AudioSystem::PlayOneShot(uint64_t channel, const AudioClip* clip, float volumeScale) {
  if (clip == nullptr) return;
  std::shared_ptr<const Samples> sound = SamplesOf(*clip);
  std::lock_guard guard(StateLock);
  auto state = Channels.find(channel);
  if (state == Channels.end()) return;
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
  return static_cast<double>(state->second.Main->Position) / kSampleRate;
}

namespace {
// Moves a voice on by `frames`, adding it to `out` (when given) at `gain`. False once a voice
// that does not loop has reached its end.
template <class VoiceT>
bool RunVoice(VoiceT& voice, int64_t frames, bool loop, float gain, float* out, int channels) {
  const auto& sound = *voice.Sound;
  if (sound.Frames <= 0) return false;
  const bool audible = out != nullptr && !sound.Data.empty() && gain > 0.0f;
  int64_t done = 0;
  while (done < frames) {
    int64_t count = std::min(sound.Frames - voice.Position, frames - done);
    if (audible) {
      const float* from = sound.Data.data() + voice.Position * channels;
      float* to = out + done * channels;
      for (int64_t i = 0; i < count * channels; ++i) to[i] += from[i] * gain;
    }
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
  if (state.Main && !RunVoice(*state.Main, frames, state.Loop, gain, out, kChannels))
    state.Main.reset();
  std::erase_if(state.OneShots, [&](Voice& voice) {
    return !RunVoice(voice, frames, false, gain * voice.Scale, out, kChannels);
  });
}

void AudioSystem::MixOutput(std::span<float> interleavedStereo) {
  std::fill(interleavedStereo.begin(), interleavedStereo.end(), 0.0f);
  const auto frames = static_cast<int64_t>(interleavedStereo.size() / kChannels);
  std::lock_guard guard(StateLock);
  for (auto& [id, state] : Channels)
    Advance(state, frames, GroupMixer.GroupGain(state.Group), interleavedStereo.data());
  for (float& sample : interleavedStereo) sample = std::clamp(sample, -1.0f, 1.0f);
}

void AudioSystem::EndFrame() {
  std::lock_guard guard(StateLock);
  for (const auto& [id, source] : Sources) {
    auto state = Channels.find(id);
    if (state != Channels.end()) SyncSettings(state->second, *source);
  }
  if (Output) return;
  const int64_t frames = std::llround(Owner.GetTime().UnscaledDeltaTime * kSampleRate);
  for (auto& [id, state] : Channels) Advance(state, frames, 0.0f, nullptr);
}

}  // namespace engine
