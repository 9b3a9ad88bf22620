#pragma once

// The SDL side of the engine's audio, kept out of engine/Audio.h so that nothing above the
// engine ever sees an SDL header.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine::audio_backend {

// Reads a WAV file and converts it to interleaved 16-bit samples at `rate`, with `channels`
// channels, except that a mono file stays mono (the mixer plays it on every channel): the
// channels held are written to `heldChannels`. False, with the reason in `error`, when the
// file cannot be read or converted.
bool DecodeWav(const std::filesystem::path& file, int rate, int channels, std::vector<int16_t>& out,
               int& heldChannels, std::string& error);

// An open audio device pulling float samples from a mixing function on SDL's audio thread.
class DeviceStream {
  // Only Open makes streams; the key keeps the constructor usable by make_unique alone.
  struct Key {
    explicit Key() = default;
  };

 public:
  using MixFunction = std::function<void(std::span<float> interleaved)>;

  // Opens the default device for 32-bit float samples at `rate` with `channels` channels (SDL
  // converts if the hardware wants another format). Null, with the reason in `error`, when the
  // audio subsystem or no device opens.
  static std::unique_ptr<DeviceStream> Open(int rate, int channels, MixFunction mix,
                                            std::string& error);

  explicit DeviceStream(Key) {}
  ~DeviceStream();
  DeviceStream(const DeviceStream&) = delete;
  DeviceStream& operator=(const DeviceStream&) = delete;

 private:
  static void Callback(void* self, uint8_t* stream, int length);

  MixFunction Mix;
  uint32_t Device = 0;
};

}  // namespace engine::audio_backend
