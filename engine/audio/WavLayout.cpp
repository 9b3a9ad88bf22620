/*
 * Finds how many frames a WAV file holds by walking its chunks in order, and scales a frame count
 * from one sample rate to another. ReadWavLayout keeps the fields of the format chunk until it
 * meets the data chunk, where it checks them, divides the data length by the block size and stops,
 * so the format has to come first. The byte readers build little-endian values by shifting,
 * whatever the host's byte order. ConvertedFrames shares no state with the reader.
 */
#include "engine/audio/WavLayout.h"

#include <array>
#include <fstream>

namespace engine::audio_backend {

namespace {

uint32_t Read32(const char* bytes) {
  // Plain char may be signed, and a byte of 0x80 or more would then spread its sign over the
  // higher bits. Bytes 44 AC 00 00 give 0xAC44, or 44100.
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

uint16_t Read16(const char* bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  return static_cast<uint16_t>(b[0] | b[1] << 8);
}

constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kALaw = 6;
constexpr uint16_t kMuLaw = 7;
constexpr uint16_t kExtensible = 0xFFFE;

}  // namespace

bool ReadWavLayout(const std::filesystem::path& file, WavLayout& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open the file";
    return false;
  }
  std::error_code sizeError;
  // On failure this overload returns the largest unsigned value instead of throwing; the cast
  // makes it -1, so the frame count ends up 0.
  const auto fileSize = static_cast<int64_t>(std::filesystem::file_size(file, sizeError));
  std::array<char, 12> riff{};
  if (!in.read(riff.data(), riff.size()) || std::string_view(riff.data(), 4) != "RIFF" ||
      std::string_view(riff.data() + 8, 4) != "WAVE") {
    error = "not a RIFF/WAVE file";
    return false;
  }
  bool bFormat = false;
  uint16_t encoding = 0, channels = 0, blockAlign = 0, bits = 0;
  uint32_t rate = 0;
  int64_t offset = 12;
  std::array<char, 8> chunk{};
  while (in.read(chunk.data(), chunk.size())) {
    const std::string_view id(chunk.data(), 4);
    // Held in 64 bits, so sizes near 4 GiB stay positive and the offset sums do not wrap.
    const int64_t size = Read32(chunk.data() + 4);
    offset += 8;
    if (id == "fmt ") {
      std::array<char, 40> body{};
      if (size < 16 || !in.read(body.data(), std::min<int64_t>(size, body.size()))) {
        error = "its format chunk is too short";
        return false;
      }
      encoding = Read16(body.data());
      channels = Read16(body.data() + 2);
      rate = Read32(body.data() + 4);
      blockAlign = Read16(body.data() + 12);
      bits = Read16(body.data() + 14);
      // The extensible form names the real encoding in the first bytes of its sub-format.
      if (encoding == kExtensible && size >= 26) encoding = Read16(body.data() + 24);
      bFormat = true;
    } else if (id == "data") {
      if (!bFormat) {
        error = "its data comes before its format";
        return false;
      }
      const bool bKnown =
          (encoding == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
          (encoding == kFloat && (bits == 32 || bits == 64)) ||
          ((encoding == kALaw || encoding == kMuLaw) && bits == 8);
      if (!bKnown) {
        error = "unsupported encoding " + std::to_string(encoding) + " with " +
                std::to_string(bits) + " bits per sample";
        return false;
      }
      if (channels == 0 || rate == 0) {
        error = "no channels or no sample rate";
        return false;
      }
      // At least 1 after the checks above, so a block alignment that passes the next test is never
      // zero when it divides below.
      const int64_t frameBytes = int64_t{channels} * (bits / 8);
      if (blockAlign < frameBytes) {
        error = "its block alignment is smaller than a frame";
        return false;
      }
      // A file cut short holds what it holds; a trailing part of a frame is dropped.
      const int64_t available = fileSize > offset ? fileSize - offset : 0;
      // The result is written only here; a false return leaves `out` untouched.
      out.Rate = static_cast<int>(rate);
      out.Channels = channels;
      // With 4-byte blocks, a chunk claiming 4000 bytes with 1003 left in the file gives 250
      // frames.
      out.Frames = std::min(size, available) / blockAlign;
      return true;
    }
    // Chunks are padded to an even size.
    const int64_t skip = size + (size & 1);
    // Up to 40 bytes of a format chunk are already consumed, so only the rest is skipped: 2 bytes
    // for a size of 41, padded to 42.
    if (id != "fmt ")
      in.seekg(skip, std::ios::cur);
    else
      in.seekg(skip - std::min<int64_t>(size, 40), std::ios::cur);
    offset += skip;
  }
  error = bFormat ? "it has no data chunk" : "it has no format chunk";
  return false;
}

int64_t ConvertedFrames(int64_t frames, int fromRate, int toRate) {
  if (fromRate == toRate || fromRate <= 0) return frames;
  // The converter's own arithmetic: a single-precision ratio over a double rate, truncated.
  const double ratio = static_cast<float>(toRate) / static_cast<double>(fromRate);
  // 1000 frames from 44100 to 48000 scale to about 1088.4 and give 1088.
  return static_cast<int64_t>(static_cast<double>(frames) * ratio);
}

}  // namespace engine::audio_backend
