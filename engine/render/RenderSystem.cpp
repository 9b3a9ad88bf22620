#include "engine/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SpriteAtlas.h"
#include "engine/World2D.h"
#include "engine/WorldShapes.h"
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
    for (const DrawVertex& v : c.Triangles) {
      hash = Mix(hash, Bits(v.Position.X) ^ (Bits(v.Position.Y) << 32));
      hash = Mix(hash, Bits(v.TexCoord.X) ^ (Bits(v.TexCoord.Y) << 32));
      hash = Mix(hash, (uint64_t(v.Tint.R) << 24) | (v.Tint.G << 16) | (v.Tint.B << 8) | v.Tint.A);
    }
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
  std::vector<SDL_Vertex> Vertices;  // reused for every triangle command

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
      if (texture == nullptr)
        Log::Error("cannot make a texture of " + page.File().string() + ": " + SDL_GetError());
      else
        page.Release();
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
      if (!command.Triangles.empty()) {
        DrawTriangles(command, frame);
        continue;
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

  // Shapes: the vertices carry the colours, so a shared texture is drawn unmodulated.
  void DrawTriangles(const DrawCommand& command, int64_t frame) {
    SDL_Texture* texture = nullptr;
    if (command.Page != nullptr || command.Pixels != nullptr) {
      texture = TextureFor(command, frame);
      if (texture == nullptr) return;
      SDL_SetTextureColorMod(texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(texture, 255);
    }
    Vertices.clear();
    for (const DrawVertex& v : command.Triangles)
      Vertices.push_back(SDL_Vertex{{v.Position.X, v.Position.Y},
                                    {v.Tint.R, v.Tint.G, v.Tint.B, v.Tint.A},
                                    {v.TexCoord.X, v.TexCoord.Y}});
    SDL_RenderGeometry(Renderer, texture, Vertices.data(),
                       static_cast<int>(Vertices.size() / 3 * 3), nullptr, 0);
  }

  SDL_Texture* WhiteTexture(int64_t frame) {
    static const Image kWhite(1, 1, 0xFFFFFFFFu);
    DrawCommand white;
    white.Pixels = &kWhite;
    return TextureFor(white, frame);
  }
};

RenderSystem::RenderSystem(Engine& engine) : Owner(engine) {
  const char* check = std::getenv("TOLVARIS_CHECK_CANVAS");
  CheckUnmarkedChanges = check != nullptr && std::string_view(check) == "1";
}
RenderSystem::~RenderSystem() = default;

// The renderer's side of a graphic's drawing: art and fonts that fail are said once, and the
// rest of the frame is drawn without them.
class RenderSystem::Context final : public DrawContext {
 public:
  Context(RenderSystem& owner, DrawList& list, float unit, Vector2 offset)
      : DrawContext(list, unit, offset), Owner(owner) {}

  const Sprite* FindSprite(std::string_view name) override {
    if (name.empty() || Owner.SpritesUnavailable) return nullptr;
    try {
      return Owner.Owner.Service<SpriteLibrary>().Find(name);
    } catch (const std::exception& error) {
      // Without the baked pictures the interface draws flat colours.
      Log::Error(error.what());
      Owner.SpritesUnavailable = true;
      return nullptr;
    }
  }

  TextRenderer* Fonts(bool bold) override {
    if (Owner.FontsUnavailable) return nullptr;
    try {
      TextService& text = Owner.Owner.Service<TextService>();
      return bold ? &text.Bold() : &text.Regular();
    } catch (const FontError& error) {
      FontsFailed(error);
      return nullptr;
    }
  }

  void FontsFailed(const FontError& error) {
    Log::Error(error.what());
    Owner.FontsUnavailable = true;
  }

 private:
  RenderSystem& Owner;
};

const DrawList& RenderSystem::CurrentDrawList() {
  const ScreenInfo& screen = Owner.GetScreen();
  const bool unchanged = BuiltAtChange && *BuiltAtChange == Owner.CanvasChangeCount() &&
                         BuiltWidth == screen.Width && BuiltHeight == screen.Height;
  if (unchanged && !CheckUnmarkedChanges) return Current;
  // Taken before the build: what the build itself marks (a layout box placing its children)
  // is drawn again next frame.
  const uint64_t change = Owner.CanvasChangeCount();
  DrawList built = BuildDrawList();
  if (unchanged) {
    // The kept list is still what is drawn, as without the check, so a test sees the stale
    // frame a player would; the fault is said once for each unmarked state.
    const uint64_t hash = built.Hash();
    if (hash != Current.Hash() && hash != LastUnmarkedHash) {
      LastUnmarkedHash = hash;
      ++Unmarked;
      Log::Error("Frame " + std::to_string(Owner.GetTime().FrameCount) +
                 " has a change to the canvas that was not marked as changed: it is not drawn");
    }
    return Current;
  }
  Current = std::move(built);
  BuiltAtChange = change;
  BuiltWidth = screen.Width;
  BuiltHeight = screen.Height;
  return Current;
}

DrawList RenderSystem::BuildDrawList() {
  ++Builds;
  DrawList list;
  ScreenInfo& screen = Owner.GetScreen();
  Scene& scene = Owner.GetScene();
  Context context(*this, list, Canvas::ScaleFor(screen), Canvas::OffsetFor(screen));

  // World sprites and shapes, by sorting order; equal orders keep the scene's order.
  Camera* camera = Camera::Main(scene);
  float ppu = PixelsPerUnit(camera, screen);
  struct WorldItem {
    int Order;
    SpriteRenderer* Sprite;
    PolygonRenderer* Shape;
  };
  std::vector<WorldItem> items;
  for (Component* component : scene.FindObjectsOfType<Component>(false)) {
    if (auto* sprite = dynamic_cast<SpriteRenderer*>(component))
      items.push_back({sprite->SortingOrder, sprite, nullptr});
    else if (auto* shape = dynamic_cast<PolygonRenderer*>(component))
      items.push_back({shape->SortingOrder, nullptr, shape});
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const WorldItem& a, const WorldItem& b) { return a.Order < b.Order; });
  for (const WorldItem& item : items) {
    if (item.Shape != nullptr) {
      if (item.Shape->IsActiveAndEnabled()) item.Shape->AddDrawCommands(list, camera, screen);
      continue;
    }
    SpriteRenderer* renderer = item.Sprite;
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
    if (const Sprite* sprite = context.FindSprite(renderer->Sprite)) {
      command.Page = sprite->Page;
      command.SrcX = sprite->X;
      command.SrcY = sprite->Y;
      command.SrcW = sprite->W;
      command.SrcH = sprite->H;
    }
    list.Commands.push_back(std::move(command));
  }

  // Interface canvases: each graphic adds its own commands.
  VisitInterface(scene, [&](const InterfaceVisit& visit) {
    context.Clip.reset();
    if (visit.Clip) context.Clip = context.ToScreen(*visit.Clip);
    for (const auto& component : visit.Object->Components()) {
      auto* graphic = dynamic_cast<UIGraphic*>(component.get());
      if (graphic == nullptr || !graphic->IsActiveAndEnabled()) continue;
      GraphicDraw draw;
      if (!graphic->Placement(draw.Placement)) continue;
      draw.Tint = graphic->DrawnColor();
      draw.Tint.A =
          static_cast<uint8_t>(std::clamp(draw.Tint.A * visit.GroupAlpha, 0.0f, 255.0f) + 0.5f);
      if (draw.Tint.A == 0) continue;
      draw.Dst = context.ToScreen(draw.Placement.Bounds());
      if (draw.Dst.Width <= 0.5f || draw.Dst.Height <= 0.5f) continue;
      // A graphic wholly outside the mask that clips it would draw nothing, so a long scrolling
      // list costs only its visible rows. Turned graphics may reach past their bounds: kept.
      if (context.Clip && draw.Placement.Angle == 0.0f) {
        const Rect inside = context.Clip->Intersect(draw.Dst);
        if (inside.Width <= 0.0f || inside.Height <= 0.0f) continue;
      }
      try {
        graphic->AddDrawCommands(context, draw);
      } catch (const FontError& error) {
        context.FontsFailed(error);
      }
    }
  });
  return list;
}

Image RenderSystem::RenderFrame() {
  if (Window) {
    // The window's own renderer and textures; its next frame is drawn over this one.
    Window->Draw(CurrentDrawList(), Background, Owner.GetTime().FrameCount);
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
  Software->Draw(CurrentDrawList(), Background, Owner.GetTime().FrameCount);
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

void RenderSystem::DetachWindow() {
  Window.reset();
  bDecodingAhead = false;
}

void RenderSystem::SaveScreenshots(const Image& frame) {
  for (const auto& file : PendingScreenshots) {
    // A folder that cannot be written costs the picture, never the game.
    try {
      SavePng(frame, file);
      Log::Info("Screenshot saved to " + file.string());
    } catch (const std::exception& error) {
      Log::Error("Screenshot not saved: " + std::string(error.what()));
    }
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
  if (CheckUnmarkedChanges && !Window && PendingScreenshots.empty()) CurrentDrawList();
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
  const bool shoot = !PendingScreenshots.empty();
  const int64_t builds = Builds;
  const DrawList& list = CurrentDrawList();
  if (Builds == builds && !bForcePresent && !shoot) return;
  // A list built again may still be the one on the screen (a box laid out to where it was).
  uint64_t hash = list.Hash();
  if (!bForcePresent && !shoot && LastHash && *LastHash == hash) return;
  LastHash = hash;
  bForcePresent = false;
  Window->Draw(list, Background, frame);
  // A screenshot is the window's own picture, drawn from the textures it already holds.
  if (shoot) SaveScreenshots(Window->ReadBack());
  SDL_RenderPresent(Window->Renderer);
  if (++Presented == 1) AfterFirstPresent();
}

}  // namespace engine
