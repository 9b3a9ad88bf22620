/*
 * Turns WAV files into 16-bit samples and feeds an output device through SDL. Decoding loads the
 * file, converts it in a work buffer and copies out whole frames. For playback, Open stores the
 * mixing function before starting the device, after which SDL's audio thread calls Callback, which
 * hands the buffer to that function until the destructor closes the device.
 */
#include "engine/audio/SdlAudio.h"

#include <SDL.h>

#include <cstring>

namespace engine::audio_backend {

bool DecodeWav(const std::filesystem::path& file, int rate, int channels, std::vector<int16_t>& out,
               int& heldChannels, std::string& error) {
  SDL_AudioSpec source{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV(file.string().c_str(), &source, &buffer, &length) == nullptr) {
    error = SDL_GetError();
    return false;
  }
  // Changing the parameter itself keeps the conversion target, the reported count and the frame
  // size below in agreement.
  if (source.channels == 1) channels = 1;
  heldChannels = channels;
  SDL_AudioCVT convert{};
  int built = SDL_BuildAudioCVT(&convert, source.format, source.channels, source.freq, AUDIO_S16SYS,
                                static_cast<Uint8>(channels), rate);
  // Negative means no conversion could be set up, 0 that the samples already have the wanted form,
  // and positive that SDL_ConvertAudio must run.
  if (built < 0) {
    error = SDL_GetError();
    SDL_FreeWAV(buffer);
    return false;
  }
  // The conversion works in place and may need several times the input's size.
  std::vector<Uint8> work(static_cast<size_t>(length) *
                          static_cast<size_t>(convert.len_mult > 0 ? convert.len_mult : 1));
  std::memcpy(work.data(), buffer, length);
  SDL_FreeWAV(buffer);
  size_t converted = length;
  if (built > 0) {
    convert.buf = work.data();
    convert.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&convert) < 0) {
      error = SDL_GetError();
      return false;
    }
    converted = static_cast<size_t>(convert.len_cvt);
  }
  size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(channels);
  // Drops an incomplete last frame: 4099 bytes of stereo, at 4 bytes a frame, become 4096, which
  // is 2048 samples.
  converted -= converted % frameBytes;
  out.resize(converted / sizeof(int16_t));
  std::memcpy(out.data(), work.data(), converted);
  return true;
}

std::unique_ptr<DeviceStream> DeviceStream::Open(int rate, int channels, MixFunction mix,
                                                 std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  auto stream = std::make_unique<DeviceStream>(Key{});
  stream->Mix = std::move(mix);
  SDL_AudioSpec wanted{};
  wanted.freq = rate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = static_cast<Uint8>(channels);
  wanted.samples = 1024;
  wanted.callback = &DeviceStream::Callback;
  // The callback gets a raw pointer; the stream lives on the heap, so its address holds when the
  // unique_ptr is moved.
  wanted.userdata = stream.get();
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts to whatever the hardware takes, so the mixer always works
  // in one format.
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device == 0) {
    error = SDL_GetError();
    // Balances the successful init above. Device is still 0 here, so the destructor does not quit
    // the subsystem a second time.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  stream->Device = device;
  // SDL opens devices paused, so callbacks begin only here, with Mix and Device already set.
  SDL_PauseAudioDevice(device, 0);
  return stream;
}

DeviceStream::~DeviceStream() {
  if (Device == 0) return;
  // Closing waits for the audio thread, so the mixing function is not called after this.
  SDL_CloseAudioDevice(Device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void DeviceStream::Callback(void* self, uint8_t* stream, int length) {
  auto* owner = static_cast<DeviceStream*>(self);
  // The length is in bytes: 1024 stereo frames arrive as 8192 bytes, or 2048 floats.
  std::span<float> samples(reinterpret_cast<float*>(stream),
                           static_cast<size_t>(length) / sizeof(float));
  owner->Mix(samples);
}

}  // namespace engine::audio_backend
