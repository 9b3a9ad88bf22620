#pragma once

namespace engine {
class AudioClip;
}

// What scenes ask of the audio controller: music, voice and their fades.
class IAudioController {
 public:
  virtual ~IAudioController() = default;
  virtual void PlayMusic(const engine::AudioClip* MusicToPlay, bool FadeIn, float Volume,
                         bool bLoop) = 0;
  virtual bool MusicIsPlaying() const = 0;
  virtual void FadeOutMusicMixer() = 0;
  virtual bool VocalIsPlaying() const = 0;
  virtual void StopVocal(bool FadeOut) = 0;
};
