/*
 * Turns an image into a complete PNG file in memory. The pixels are unpacked into filtered
 * scanlines, compressed as one zlib stream, and wrapped in a header, a single data chunk and an
 * end chunk. Whether the image is opaque is settled first, because the channel count shapes both
 * the scanlines and the header, and the two must agree.
 */
#include "engine/PngEncoder.h"

#include <libdeflate.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace engine {

namespace {

struct CompressorFree {
  void operator()(libdeflate_compressor* compressor) const {
    libdeflate_free_compressor(compressor);
  }
};

// Most significant byte first, as PNG requires: 258 becomes 00 00 01 02.
void Put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// A chunk: length, type, data, and the CRC of type and data.
void PutChunk(std::vector<uint8_t>& out, std::string_view type, const uint8_t* data, size_t size) {
  Put32(out, static_cast<uint32_t>(size));
  // An offset rather than a pointer, since the inserts below may reallocate the buffer.
  const size_t typeAt = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data, data + size);
  Put32(out, libdeflate_crc32(0, out.data() + typeAt, size + type.size()));
}

// The scanlines as PNG stores them: each a filter byte, then the filtered bytes of the row.
std::vector<uint8_t> FilteredRows(const Image& image, int channels, PngRowFilter filter) {
  const size_t rowBytes = static_cast<size_t>(image.Width) * channels;
  // One extra byte per row for the filter: 2 by 3 pixels in RGB take (6 + 1) * 3 = 21 bytes.
  std::vector<uint8_t> rows((rowBytes + 1) * image.Height);
  // The row above the first counts as zeros, so Up leaves the first row unchanged.
  std::vector<uint8_t> previous(rowBytes, 0), current(rowBytes);
  for (int y = 0; y < image.Height; ++y) {
    const uint32_t* pixel = image.Pixels.data() + static_cast<size_t>(y) * image.Width;
    uint8_t* raw = current.data();
    for (int x = 0; x < image.Width; ++x, raw += channels) {
      const uint32_t argb = pixel[x];
      raw[0] = static_cast<uint8_t>(argb >> 16);
      raw[1] = static_cast<uint8_t>(argb >> 8);
      raw[2] = static_cast<uint8_t>(argb);
      if (channels == 4) raw[3] = static_cast<uint8_t>(argb >> 24);
    }
    uint8_t* line = rows.data() + static_cast<size_t>(y) * (rowBytes + 1);
    line[0] = static_cast<uint8_t>(filter);
    uint8_t* to = line + 1;
    switch (filter) {
      case PngRowFilter::None:
        std::copy(current.begin(), current.end(), to);
        break;
      case PngRowFilter::Sub:
        // Subtracts the same channel of the pixel to the left, or 0 for the first pixel. The
        // result wraps modulo 256, which a decoder undoes by adding: 5 - 250 is stored as 11.
        for (size_t i = 0; i < rowBytes; ++i)
          to[i] = static_cast<uint8_t>(
              current[i] - (i >= static_cast<size_t>(channels) ? current[i - channels] : 0));
        break;
      case PngRowFilter::Up:
        for (size_t i = 0; i < rowBytes; ++i)
          to[i] = static_cast<uint8_t>(current[i] - previous[i]);
        break;
    }
    // Only after filtering: the unfiltered row becomes the reference for the next one, and the old
    // buffer is fully overwritten.
    previous.swap(current);
  }
  return rows;
}

}  // namespace

std::vector<uint8_t> EncodePng(const Image& image, const PngSettings& settings) {
  // FilteredRows indexes by width and height without checks, so the pixel count must match
  // exactly.
  if (image.Empty() || image.Pixels.size() != static_cast<size_t>(image.Width) * image.Height)
    throw std::runtime_error("the image has no pixels");
  const bool bOpaque = std::all_of(image.Pixels.begin(), image.Pixels.end(),
                                   [](uint32_t pixel) { return (pixel >> 24) == 0xFF; });
  const int channels = bOpaque ? 3 : 4;
  const std::vector<uint8_t> rows = FilteredRows(image, channels, settings.Filter);

  std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(
      libdeflate_alloc_compressor(std::clamp(settings.Level, 1, 12)));
  if (!compressor) throw std::runtime_error("out of memory for the PNG compressor");
  // Sized for the worst case so the compressor cannot run out of room, then cut to the bytes
  // actually written.
  std::vector<uint8_t> packed(libdeflate_zlib_compress_bound(compressor.get(), rows.size()));
  packed.resize(libdeflate_zlib_compress(compressor.get(), rows.data(), rows.size(), packed.data(),
                                         packed.size()));

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Signature, header chunk and the framing of the other two chunks take 8 + 25 + 12 + 12 = 57
  // bytes, so 64 spares a reallocation.
  out.reserve(packed.size() + 64);
  std::vector<uint8_t> header;
  Put32(header, static_cast<uint32_t>(image.Width));
  Put32(header, static_cast<uint32_t>(image.Height));
  header.push_back(8);                                      // bits per channel
  header.push_back(static_cast<uint8_t>(bOpaque ? 2 : 6));  // RGB or RGBA
  header.insert(header.end(), {0, 0, 0});  // deflate, adaptive filtering, no interlace
  PutChunk(out, "IHDR", header.data(), header.size());
  PutChunk(out, "IDAT", packed.data(), packed.size());
  PutChunk(out, "IEND", nullptr, 0);
  return out;
}

}  // namespace engine
