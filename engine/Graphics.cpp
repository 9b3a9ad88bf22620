/*
 * Converts colours between hex text and bytes, and moves images between PNG files and 32-bit pixel
 * arrays. Colour fields accept either hex text or a theme palette name, and report bad content as
 * a FieldError. Images are decoded through SDL surfaces, which small scope types free and unlock
 * on every exit, including a throw. File failures surface as std::runtime_error with the file's
 * name.
 */
#include "engine/Graphics.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "engine/PngEncoder.h"
#include "engine/ui/Theme.h"

namespace engine {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Holds a surface's pixels readable for the lifetime of the scope.
class SurfaceLock {
 public:
  explicit SurfaceLock(SDL_Surface* surface) : Surface(surface) {
    // True only when a lock was needed and taken, so the destructor never unlocks a surface that
    // was not locked.
    Locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
  }
  ~SurfaceLock() {
    if (Locked) SDL_UnlockSurface(Surface);
  }
  SurfaceLock(const SurfaceLock&) = delete;
  SurfaceLock& operator=(const SurfaceLock&) = delete;

 private:
  SDL_Surface* Surface;
  bool Locked = false;
};

}  // namespace

// Reads two digits per channel after the '#', so 7 characters fill three channels and leave alpha
// at 255, and 9 fill all four. "#FF8000" gives 255, 128, 0, 255. `out` is untouched on failure.
bool Color::Parse(std::string_view text, Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  uint8_t channels[4] = {0, 0, 0, 255};
  for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    int high = HexDigit(text[1 + i * 2]), low = HexDigit(text[2 + i * 2]);
    if (high < 0 || low < 0) return false;
    channels[i] = static_cast<uint8_t>(high * 16 + low);
  }
  out = Color{channels[0], channels[1], channels[2], channels[3]};
  return true;
}

std::string Color::ToHex() const {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "#";
  auto put = [&](uint8_t value) {
    out.push_back(kDigits[value >> 4]);
    out.push_back(kDigits[value & 15]);
  };
  put(R);
  put(G);
  put(B);
  // Opaque colours drop the alpha pair; Parse puts 255 back, so the round trip keeps the value.
  if (A != 255) put(A);
  return out;
}

void FieldTraits<Color>::Read(Color& out, const Json& value, LoadContext& context) {
  if (!value.is_string())
    throw FieldError(
        "expected a colour as \"#RRGGBB\", \"#RRGGBBAA\" or a theme colour name, found " +
        JsonKindName(value));
  const auto& text = value.get_ref<const std::string&>();
  // A name is a colour of the theme's palette, looked up as it is read.
  if (!text.empty() && text[0] != '#') {
    const Theme* theme = nullptr;
    // Only the theme lookup is wrapped, to add the offending text to its error. Empty text skips
    // this branch and fails in Parse.
    try {
      theme = &FindTheme(context.Assets);
    } catch (const FieldError& error) {
      throw FieldError("'" + text +
                       "' is not a colour: expected \"#RRGGBB\", \"#RRGGBBAA\" or a theme colour "
                       "name, and " +
                       error.what());
    }
    out = theme->PaletteColor(text);
    return;
  }
  if (!Color::Parse(text, out))
    throw FieldError("'" + text + "' is not a colour: expected \"#RRGGBB\" or \"#RRGGBBAA\"" +
                     " with hexadecimal digits");
}

Image LoadPng(const std::filesystem::path& file) {
  SurfacePtr loaded(IMG_Load(file.string().c_str()));
  if (!loaded)
    throw std::runtime_error("cannot read the image " + file.string() + ": " + IMG_GetError());
  // ARGB8888 is a packed format: each pixel is the 0xAARRGGBB word of Image on any byte order.
  SurfacePtr converted(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!converted)
    throw std::runtime_error("cannot convert the image " + file.string() + ": " + SDL_GetError());
  Image image(converted->w, converted->h);
  // Declared after `converted`, so it is destroyed first and unlocks the surface before that is
  // freed.
  SurfaceLock lock(converted.get());
  // Copied row by row because a surface's pitch may be larger than width * 4 bytes.
  for (int y = 0; y < image.Height; ++y)
    std::memcpy(
        &image.At(0, y),
        static_cast<const uint8_t*>(converted->pixels) + static_cast<size_t>(y) * converted->pitch,
        static_cast<size_t>(image.Width) * sizeof(uint32_t));
  return image;
}

void SavePng(const Image& image, const std::filesystem::path& file) {
  if (image.Empty() || image.Pixels.size() != static_cast<size_t>(image.Width) * image.Height)
    throw std::runtime_error("cannot write the image " + file.string() + ": it has no pixels");
  // Encoded before the file is opened, so a failure in the encoder does not truncate an existing
  // file.
  const std::vector<uint8_t> png = EncodePng(image);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Closing flushes the buffered bytes, so the check below also catches a write that fails only at
  // that point.
  out.close();
  if (!out)
    throw std::runtime_error("cannot write the image " + file.string() + ": " +
                             std::strerror(errno));
}

}  // namespace engine
