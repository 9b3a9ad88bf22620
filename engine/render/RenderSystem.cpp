#include "engine/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SpriteAtlas.h"
#include "engine/World2D.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIGraphics.h"

namespace engine {

namespace {

// Textures outlive their use by this many frames before they are freed.
constexpr int64_t kTextureKeepFrames = 120;

uint64_t Mix(uint64_t hash, uint64_t value) {
  hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
  return hash;
}

uint64_t Bits(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

void AddNineSlice(DrawList& list, const Sprite& sprite, const Rect& dst, float angle, Color tint,
                  const std::optional<Rect>& clip, float unitScale) {
  // Borders keep their size; the middle stretches. Rotated slices would not meet, so a turned
  // image is drawn whole.
  float left = sprite.Border[0] * unitScale, top = sprite.Border[1] * unitScale;
  float right = sprite.Border[2] * unitScale, bottom = sprite.Border[3] * unitScale;
  float shrinkX = std::min(1.0f, dst.Width / std::max(1.0f, left + right));
  float shrinkY = std::min(1.0f, dst.Height / std::max(1.0f, top + bottom));
  left *= shrinkX;
  right *= shrinkX;
  top *= shrinkY;
  bottom *= shrinkY;
  const int sx[4] = {sprite.X, sprite.X + sprite.Border[0], sprite.X + sprite.W - sprite.Border[2],
                     sprite.X + sprite.W};
  const int sy[4] = {sprite.Y, sprite.Y + sprite.Border[1], sprite.Y + sprite.H - sprite.Border[3],
                     sprite.Y + sprite.H};
  const float dx[4] = {dst.X, dst.X + left, dst.X + dst.Width - right, dst.X + dst.Width};
  const float dy[4] = {dst.Y, dst.Y + top, dst.Y + dst.Height - bottom, dst.Y + dst.Height};
  // Source start and length of each third. Borders that meet (a pill whose caps take its whole
  // height) leave no middle in the picture: the line where they meet is stretched instead, or
  // the middle of the box would be left empty.
  int srcX[3], srcW[3], srcY[3], srcH[3];
  for (int i = 0; i < 3; ++i) {
    srcX[i] = sx[i];
    srcW[i] = sx[i + 1] - sx[i];
    srcY[i] = sy[i];
    srcH[i] = sy[i + 1] - sy[i];
  }
  if (srcW[1] <= 0 && sprite.W > 0) {
    srcX[1] = std::min(sx[1], sprite.X + sprite.W - 1);
    srcW[1] = 1;
  }
  if (srcH[1] <= 0 && sprite.H > 0) {
    srcY[1] = std::min(sy[1], sprite.Y + sprite.H - 1);
    srcH[1] = 1;
  }
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      int w = srcW[column];
      int h = srcH[row];
      float dw = dx[column + 1] - dx[column];
      float dh = dy[row + 1] - dy[row];
      if (w <= 0 || h <= 0 || dw <= 0 || dh <= 0) continue;
      DrawCommand command;
      command.Page = sprite.Page;
      command.SrcX = srcX[column];
      command.SrcY = srcY[row];
      command.SrcW = w;
      command.SrcH = h;
      command.Dst = Rect{dx[column], dy[row], dw, dh};
      command.Angle = angle;
      command.Tint = tint;
      command.Clip = clip;
      list.Commands.push_back(std::move(command));
    }
  }
}

}  // namespace

uint64_t DrawList::Hash() const {
  uint64_t hash = Commands.size();
  for (const DrawCommand& c : Commands) {
    hash = Mix(hash, reinterpret_cast<uintptr_t>(c.Pixels));
    hash = Mix(hash, reinterpret_cast<uintptr_t>(c.Page));
    hash = Mix(hash, (uint64_t(c.SrcX) << 32) ^ uint64_t(c.SrcY));
    hash = Mix(hash, (uint64_t(c.SrcW) << 32) ^ uint64_t(c.SrcH));
    hash = Mix(hash, Bits(c.Dst.X) ^ (Bits(c.Dst.Y) << 32));
    hash = Mix(hash, Bits(c.Dst.Width) ^ (Bits(c.Dst.Height) << 32));
    hash = Mix(hash, Bits(c.Angle));
    hash = Mix(hash, (uint64_t(c.Tint.R) << 24) | (c.Tint.G << 16) | (c.Tint.B << 8) | c.Tint.A);
    if (c.Clip) hash = Mix(hash, Bits(c.Clip->X) ^ (Bits(c.Clip->Y) << 32) ^ Bits(c.Clip->Width));
  }
  return hash;
}

// One SDL renderer and the textures made for it.
struct RenderSystem::Backend {
  SDL_Renderer* Renderer = nullptr;
  SDL_Surface* Target = nullptr;  // software rendering only
  struct CachedTexture {
    SDL_Texture* Texture;  // null for a page that cannot be decoded: reported once, then skipped
    int64_t LastUsed;
    std::shared_ptr<const Image> Keep;
  };
  // By what they show: an atlas page, or an image (rendered text, the white pixel).
  std::unordered_map<const void*, CachedTexture> Textures;

  ~Backend() {
    for (auto& [image, cached] : Textures)
      if (cached.Texture) SDL_DestroyTexture(cached.Texture);
    if (Renderer) SDL_DestroyRenderer(Renderer);
    if (Target) SDL_FreeSurface(Target);
  }

  SDL_Texture* Upload(const Image& image) {
    SDL_Texture* texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, image.Width, image.Height);
    if (texture == nullptr) return nullptr;
    SDL_UpdateTexture(texture, nullptr, image.Pixels.data(), image.Width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
  }

  // The page's texture, decoding the page (or waiting for the worker decoding it) the first
  // time. The decoded copy is dropped once the texture holds it.
  SDL_Texture* PageTexture(const AtlasPage& page, int64_t frame) {
    auto it = Textures.find(&page);
    if (it != Textures.end()) {
      it->second.LastUsed = frame;
      return it->second.Texture;
    }
    SDL_Texture* texture = nullptr;
    try {
      std::shared_ptr<const Image> pixels = page.Pixels();
      texture = Upload(*pixels);
      if (texture != nullptr) page.Release();
    } catch (const std::exception& error) {
      Log::Error(error.what());
    }
    Textures.emplace(&page, CachedTexture{texture, frame, nullptr});
    return texture;
  }

  // Takes one page the worker has decoded ahead (if any), so the copy is soon dropped and the
  // page's first draw does not stall on the upload.
  void AdoptDecodedPage(const std::vector<const AtlasPage*>& pages, int64_t frame) {
    for (const AtlasPage* page : pages) {
      if (Textures.contains(page) || !page->IsDecoded()) continue;
      PageTexture(*page, frame);
      return;
    }
  }

  // The pages a frame draws for the first time are decoded side by side, so a screen's first
  // frame waits for its largest page rather than for each in turn; the textures are then
  // made here, on the render thread.
  void PreparePages(const DrawList& list, int64_t frame) {
    std::vector<const AtlasPage*> fresh;
    for (const DrawCommand& command : list.Commands)
      if (command.Page && !Textures.contains(command.Page) &&
          std::find(fresh.begin(), fresh.end(), command.Page) == fresh.end())
        fresh.push_back(command.Page);
    if (fresh.size() < 2) return;
    // Each page keeps its decoded copy until PageTexture has uploaded it and lets it go.
    auto decode = [&](size_t i) {
      try {
        fresh[i]->Pixels();
      } catch (const std::exception&) {
        // PageTexture meets the fault again and reports it.
      }
    };
    {
      std::vector<std::jthread> helpers;
      for (size_t i = 1; i < fresh.size(); ++i) helpers.emplace_back(decode, i);
      decode(0);
    }
    for (const AtlasPage* page : fresh) PageTexture(*page, frame);
  }

  SDL_Texture* TextureFor(const DrawCommand& command, int64_t frame) {
    if (command.Page) return PageTexture(*command.Page, frame);
    auto it = Textures.find(command.Pixels);
    if (it != Textures.end()) {
      it->second.LastUsed = frame;
      return it->second.Texture;
    }
    SDL_Texture* texture = Upload(*command.Pixels);
    if (texture == nullptr) return nullptr;
    Textures.emplace(command.Pixels, CachedTexture{texture, frame, command.Keep});
    return texture;
  }

  // The renderer's picture as opaque 0xAARRGGBB words.
  Image ReadBack() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(Renderer, &w, &h) != 0 || w <= 0 || h <= 0)
      throw std::runtime_error(std::string("cannot read the frame back: ") + SDL_GetError());
    Image image(w, h);
    if (SDL_RenderReadPixels(Renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, image.Pixels.data(),
                             w * 4) != 0)
      throw std::runtime_error(std::string("cannot read the frame back: ") + SDL_GetError());
    for (uint32_t& pixel : image.Pixels) pixel |= 0xFF000000u;
    return image;
  }

  void Draw(const DrawList& list, Color background, int64_t frame) {
    PreparePages(list, frame);
    SDL_SetRenderDrawColor(Renderer, background.R, background.G, background.B, 255);
    SDL_RenderSetClipRect(Renderer, nullptr);
    SDL_RenderClear(Renderer);
    SDL_SetRenderDrawBlendMode(Renderer, SDL_BLENDMODE_BLEND);
    for (const DrawCommand& command : list.Commands) {
      if (command.Clip) {
        SDL_Rect clip{static_cast<int>(std::floor(command.Clip->X)),
                      static_cast<int>(std::floor(command.Clip->Y)),
                      static_cast<int>(std::ceil(command.Clip->Width)),
                      static_cast<int>(std::ceil(command.Clip->Height))};
        if (clip.w <= 0 || clip.h <= 0) continue;
        SDL_RenderSetClipRect(Renderer, &clip);
      } else {
        SDL_RenderSetClipRect(Renderer, nullptr);
      }
      SDL_FRect dst{command.Dst.X, command.Dst.Y, command.Dst.Width, command.Dst.Height};
      const bool textured = command.Page != nullptr || command.Pixels != nullptr;
      if (!textured) {
        SDL_SetRenderDrawColor(Renderer, command.Tint.R, command.Tint.G, command.Tint.B,
                               command.Tint.A);
        if (command.Angle == 0.0f) {
          SDL_RenderFillRectF(Renderer, &dst);
          continue;
        }
      }
      SDL_Texture* texture = textured ? TextureFor(command, frame) : WhiteTexture(frame);
      if (texture == nullptr) continue;
      SDL_SetTextureColorMod(texture, command.Tint.R, command.Tint.G, command.Tint.B);
      SDL_SetTextureAlphaMod(texture, command.Tint.A);
      SDL_Rect src{command.SrcX, command.SrcY, command.SrcW, command.SrcH};
      SDL_RenderCopyExF(Renderer, texture, textured ? &src : nullptr, &dst, command.Angle, nullptr,
                        SDL_FLIP_NONE);
    }
    SDL_RenderSetClipRect(Renderer, nullptr);
    // Free what has not been drawn for a while (text that changed, closed screens).
    std::erase_if(Textures, [frame](auto& entry) {
      if (frame - entry.second.LastUsed <= kTextureKeepFrames || entry.second.Keep == nullptr)
        return false;
      SDL_DestroyTexture(entry.second.Texture);
      return true;
    });
  }

  SDL_Texture* WhiteTexture(int64_t frame) {
    static const Image kWhite(1, 1, 0xFFFFFFFFu);
    DrawCommand white;
    white.Pixels = &kWhite;
    return TextureFor(white, frame);
  }
};

RenderSystem::RenderSystem(Engine& engine) : Owner(engine) {}
RenderSystem::~RenderSystem() = default;

DrawList RenderSystem::BuildDrawList() {
  DrawList list;
  ScreenInfo& screen = Owner.GetScreen();
  Scene& scene = Owner.GetScene();
  SpriteLibrary* sprites = SpritesUnavailable ? nullptr : &Owner.Service<SpriteLibrary>();
  auto findSprite = [&](const std::string& name) -> const Sprite* {
    if (name.empty() || sprites == nullptr) return nullptr;
    try {
      return sprites->Find(name);
    } catch (const std::exception& error) {
      // Said once: without the baked pictures the interface draws flat colours.
      Log::Error(error.what());
      SpritesUnavailable = true;
      sprites = nullptr;
      return nullptr;
    }
  };

  // World sprites, by sorting order.
  Camera* camera = Camera::Main(scene);
  float ppu = PixelsPerUnit(camera, screen);
  std::vector<SpriteRenderer*> renderers = scene.FindObjectsOfType<SpriteRenderer>(false);
  std::stable_sort(renderers.begin(), renderers.end(),
                   [](auto* a, auto* b) { return a->SortingOrder < b->SortingOrder; });
  for (SpriteRenderer* renderer : renderers) {
    if (!renderer->IsActiveAndEnabled()) continue;
    const auto* transform = renderer->GetGameObject().GetComponent<Transform2D>();
    Vector2 centre =
        WorldToScreen(camera, screen, transform ? transform->WorldPosition() : Vector2{});
    Vector2 scale = transform ? transform->WorldScale() : Vector2{1, 1};
    float w = renderer->Size.X * scale.X * ppu;
    float h = renderer->Size.Y * scale.Y * ppu;
    DrawCommand command;
    command.Dst = Rect{centre.X - w / 2, centre.Y - h / 2, w, h};
    command.Tint = renderer->Tint;
    if (const Sprite* sprite = sprites ? findSprite(renderer->Sprite) : nullptr) {
      command.Page = sprite->Page;
      command.SrcX = sprite->X;
      command.SrcY = sprite->Y;
      command.SrcW = sprite->W;
      command.SrcH = sprite->H;
    }
    list.Commands.push_back(std::move(command));
  }

  // Interface canvases.
  float unit = Canvas::ScaleFor(screen);
  Vector2 offset = Canvas::OffsetFor(screen);
  auto toScreen = [&](const Rect& r) {
    return Rect{r.X * unit + offset.X, r.Y * unit + offset.Y, r.Width * unit, r.Height * unit};
  };
  VisitInterface(scene, [&](const InterfaceVisit& visit) {
    std::optional<Rect> clip;
    if (visit.Clip) clip = toScreen(*visit.Clip);
    for (const auto& component : visit.Object->Components()) {
      auto* graphic = dynamic_cast<UIGraphic*>(component.get());
      if (graphic == nullptr || !graphic->IsActiveAndEnabled()) continue;
      CanvasPlacement placement;
      if (!graphic->Placement(placement)) continue;
      const Color drawn = graphic->DrawnColor();
      Color tint =
          drawn.WithAlpha(graphic->EffectiveAlpha() * 255.0f / std::max<float>(1.0f, drawn.A));
      if (tint.A == 0) continue;
      Rect dst = toScreen(placement.Bounds());
      if (dst.Width <= 0.5f || dst.Height <= 0.5f) continue;
      if (auto* image = dynamic_cast<UIImage*>(graphic)) {
        const Sprite* sprite = sprites ? findSprite(image->Sprite) : nullptr;
        // Borders given on the image (or its frame) replace the sprite's own.
        Sprite bordered;
        if (sprite != nullptr && image->Border.size() == 4) {
          bordered = *sprite;
          for (int i = 0; i < 4; ++i) bordered.Border[i] = std::max(0, image->Border[i]);
          sprite = &bordered;
        }
        float fill = std::clamp(image->FillAmount, 0.0f, 1.0f);
        if (sprite != nullptr && image->Sliced && placement.Angle == 0.0f && fill >= 1.0f &&
            (sprite->Border[0] || sprite->Border[1] || sprite->Border[2] || sprite->Border[3])) {
          AddNineSlice(list, *sprite, dst, 0.0f, tint, clip, unit);
          continue;
        }
        DrawCommand command;
        command.Tint = tint;
        command.Angle = placement.Angle;
        command.Clip = clip;
        if (sprite != nullptr) {
          command.Page = sprite->Page;
          command.SrcX = sprite->X;
          command.SrcY = sprite->Y;
          command.SrcW = sprite->W;
          command.SrcH = sprite->H;
          if (image->PreserveAspect && sprite->H > 0 && sprite->W > 0) {
            float aspect = static_cast<float>(sprite->W) / sprite->H;
            float w = std::min(dst.Width, dst.Height * aspect);
            float h = w / aspect;
            dst = Rect{dst.X + (dst.Width - w) / 2, dst.Y + (dst.Height - h) / 2, w, h};
          }
        }
        if (fill < 1.0f) {
          // Fills from the right, as a Persian reader expects progress to grow.
          float keep = dst.Width * fill;
          dst = Rect{dst.X + dst.Width - keep, dst.Y, keep, dst.Height};
          if (sprite != nullptr) {
            int keepSrc = static_cast<int>(std::round(command.SrcW * fill));
            command.SrcX += command.SrcW - keepSrc;
            command.SrcW = keepSrc;
          }
        }
        command.Dst = dst;
        list.Commands.push_back(std::move(command));
      } else if (auto* label = dynamic_cast<UIText*>(graphic)) {
        if (label->Text.empty()) continue;
        TextStyle style = label->Style();
        // The label's colour is baked into the glyphs (so rich-text colours stay exact); only
        // the fading alpha is applied when drawing.
        style.Tint = Color{drawn.R, drawn.G, drawn.B, 255};
        int boxW = static_cast<int>(std::ceil(dst.Width));
        int boxH = static_cast<int>(std::ceil(dst.Height));
        if (FontsUnavailable) continue;
        TextService& text = Owner.Service<TextService>();
        std::shared_ptr<const Image> rendered;
        try {
          TextRenderer& fonts = label->Bold ? text.Bold() : text.Regular();
          style.Size = label->FittedSize(fonts, unit, boxW, boxH) * unit;
          rendered = fonts.Render(label->Text, style, boxW, boxH);
        } catch (const FontError& error) {
          Log::Error(error.what());
          FontsUnavailable = true;
          continue;
        } catch (const std::exception& error) {
          Log::Error(error.what());
          continue;
        }
        if (!rendered || rendered->Empty()) continue;
        DrawCommand command;
        command.Pixels = rendered.get();
        command.Keep = rendered;
        command.SrcW = rendered->Width;
        command.SrcH = rendered->Height;
        command.Dst = Rect{dst.X, dst.Y, static_cast<float>(boxW), static_cast<float>(boxH)};
        command.Angle = placement.Angle;
        command.Tint = Color{255, 255, 255, tint.A};
        command.Clip = clip;
        list.Commands.push_back(std::move(command));
      }
    }
  });
  return list;
}

Image RenderSystem::RenderFrame() {
  if (Window) {
    // The window's own renderer and textures; its next frame is drawn over this one.
    Window->Draw(BuildDrawList(), Background, Owner.GetTime().FrameCount);
    return Window->ReadBack();
  }
  const ScreenInfo& screen = Owner.GetScreen();
  if (!Software || Software->Target == nullptr || Software->Target->w != screen.Width ||
      Software->Target->h != screen.Height) {
    Software = std::make_unique<Backend>();
    // XRGB keeps alpha out of the result: glyph edges are blended onto the background.
    Software->Target = SDL_CreateRGBSurfaceWithFormat(0, screen.Width, screen.Height, 32,
                                                      SDL_PIXELFORMAT_XRGB8888);
    if (Software->Target == nullptr) throw std::runtime_error(SDL_GetError());
    Software->Renderer = SDL_CreateSoftwareRenderer(Software->Target);
    if (Software->Renderer == nullptr) throw std::runtime_error(SDL_GetError());
  }
  DrawList list = BuildDrawList();
  Software->Draw(list, Background, Owner.GetTime().FrameCount);
  Image image(screen.Width, screen.Height);
  SDL_Surface* surface = Software->Target;
  SDL_LockSurface(surface);
  for (int y = 0; y < screen.Height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(
        static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch);
    for (int x = 0; x < screen.Width; ++x) image.At(x, y) = row[x] | 0xFF000000u;
  }
  SDL_UnlockSurface(surface);
  return image;
}

void RenderSystem::RequestScreenshot(std::filesystem::path file) {
  PendingScreenshots.push_back(std::move(file));
}

void RenderSystem::AttachWindow(void* sdlWindow) {
  Window = std::make_unique<Backend>();
  auto* window = static_cast<SDL_Window*>(sdlWindow);
  Window->Renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (Window->Renderer == nullptr)
    Window->Renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (Window->Renderer == nullptr)
    throw std::runtime_error(std::string("no renderer: ") + SDL_GetError());
  LastHash.reset();
}

void RenderSystem::SaveScreenshots(const Image& frame) {
  for (const auto& file : PendingScreenshots) {
    SavePng(frame, file);
    Log::Info("Screenshot saved to " + file.string());
  }
  PendingScreenshots.clear();
}

void RenderSystem::AfterFirstPresent() {
  if (StartedAt) {
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - *StartedAt).count();
    Log::Info("First frame presented " + std::to_string(static_cast<int>(seconds * 1000 + 0.5)) +
              " ms after start");
  }
  // The first screen's pages are in; the rest are decoded while the player looks at it.
  if (!SpritesUnavailable && Owner.Service<SpriteLibrary>().IsLoaded()) {
    Owner.Service<SpriteLibrary>().DecodeAhead();
    bDecodingAhead = true;
  }
}

void RenderSystem::EndFrame() {
  if (!Window) {
    if (!PendingScreenshots.empty()) SaveScreenshots(RenderFrame());
    return;
  }
  const int64_t frame = Owner.GetTime().FrameCount;
  if (bDecodingAhead) {
    std::vector<const AtlasPage*> pages = Owner.Service<SpriteLibrary>().Pages();
    Window->AdoptDecodedPage(pages, frame);
    bDecodingAhead = !std::all_of(pages.begin(), pages.end(), [&](const AtlasPage* page) {
      return Window->Textures.contains(page);
    });
  }
  DrawList list = BuildDrawList();
  uint64_t hash = list.Hash();
  if (PendingScreenshots.empty() && LastHash && *LastHash == hash) return;
  LastHash = hash;
  Window->Draw(list, Background, frame);
  // A screenshot is the window's own picture, drawn from the textures it already holds.
  if (!PendingScreenshots.empty()) SaveScreenshots(Window->ReadBack());
  SDL_RenderPresent(Window->Renderer);
  if (++Presented == 1) AfterFirstPresent();
}

}  // namespace engine
