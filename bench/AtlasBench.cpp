// Decoding the baked atlas pages: LoadPng (libpng straight into the final 0xAARRGGBB pixels)
// against the SDL_image way it replaced (IMG_Load, a conversion to ARGB8888, a copy into the
// image: three copies of the page).

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Graphics.h"

namespace {

std::vector<std::filesystem::path> BakedPages() {
  std::vector<std::filesystem::path> pages;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(TOLVARIS_BAKED_DIR) / "art", error))
    if (entry.path().extension() == ".png") pages.push_back(entry.path());
  std::sort(pages.begin(), pages.end());
  return pages;
}

void DecodeWithLibpng(benchmark::State& state, const std::filesystem::path& page) {
  for (auto _ : state) {
    engine::Image image = engine::LoadPng(page);
    benchmark::DoNotOptimize(image.Pixels.data());
  }
}

void DecodeWithSdlImage(benchmark::State& state, const std::filesystem::path& page) {
  for (auto _ : state) {
    SDL_Surface* loaded = IMG_Load(page.string().c_str());
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    engine::Image image(converted->w, converted->h);
    for (int y = 0; y < image.Height; ++y)
      std::memcpy(&image.At(0, y),
                  static_cast<const uint8_t*>(converted->pixels) +
                      static_cast<size_t>(y) * converted->pitch,
                  static_cast<size_t>(image.Width) * sizeof(uint32_t));
    benchmark::DoNotOptimize(image.Pixels.data());
    SDL_FreeSurface(converted);
    SDL_FreeSurface(loaded);
  }
}

// One benchmark per page and way, named after the page's file.
const bool kRegistered = [] {
  for (const auto& page : BakedPages()) {
    const std::string name = page.stem().string();
    benchmark::RegisterBenchmark(("BM_DecodeAtlasPage/libpng/" + name).c_str(), DecodeWithLibpng,
                                 page)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_DecodeAtlasPage/sdl_image/" + name).c_str(),
                                 DecodeWithSdlImage, page)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
