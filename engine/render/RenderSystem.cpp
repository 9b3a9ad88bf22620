#include "engine/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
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

}  // namespace

uint64_t DrawList::Hash() const {
  uint64_t hash = Commands.size();
  for (const DrawCommand& c : Commands) {
    hash = Mix(hash, reinterpret_cast<uintptr_t>(c.Pixels));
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
    SDL_Texture* Texture;
    int64_t LastUsed;
    std::shared_ptr<const Image> Keep;
  };
  std::unordered_map<const Image*, CachedTexture> Textures;
  std::vector<SDL_Vertex> Vertices;  // reused for every triangle command

  ~Backend() {
    for (auto& [image, cached] : Textures) SDL_DestroyTexture(cached.Texture);
    if (Renderer) SDL_DestroyRenderer(Renderer);
    if (Target) SDL_FreeSurface(Target);
  }

  SDL_Texture* TextureFor(const DrawCommand& command, int64_t frame) {
    auto it = Textures.find(command.Pixels);
    if (it != Textures.end()) {
      it->second.LastUsed = frame;
      return it->second.Texture;
    }
    const Image& image = *command.Pixels;
    SDL_Texture* texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, image.Width, image.Height);
    if (texture == nullptr) return nullptr;
    SDL_UpdateTexture(texture, nullptr, image.Pixels.data(), image.Width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    Textures.emplace(command.Pixels, CachedTexture{texture, frame, command.Keep});
    return texture;
  }

  void Draw(const DrawList& list, Color background, int64_t frame) {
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
      if (command.Pixels == nullptr) {
        SDL_SetRenderDrawColor(Renderer, command.Tint.R, command.Tint.G, command.Tint.B,
                               command.Tint.A);
        if (command.Angle == 0.0f) {
          SDL_RenderFillRectF(Renderer, &dst);
          continue;
        }
      }
      SDL_Texture* texture = command.Pixels ? TextureFor(command, frame) : WhiteTexture(frame);
      if (texture == nullptr) continue;
      SDL_SetTextureColorMod(texture, command.Tint.R, command.Tint.G, command.Tint.B);
      SDL_SetTextureAlphaMod(texture, command.Tint.A);
      SDL_Rect src{command.SrcX, command.SrcY, command.SrcW, command.SrcH};
      SDL_RenderCopyExF(Renderer, texture, command.Pixels ? &src : nullptr, &dst, command.Angle,
                        nullptr, SDL_FLIP_NONE);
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
    if (command.Pixels != nullptr) {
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
    if (built.Hash() == Current.Hash()) return Current;
    ++Unmarked;
    Log::Error("Frame " + std::to_string(Owner.GetTime().FrameCount) +
               " drew something that changed without being marked as changed");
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
    if (const Sprite* sprite = context.FindSprite(renderer->Sprite)) {
      command.Pixels = sprite->AtlasPixels;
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

void RenderSystem::EndFrame() {
  if (CheckUnmarkedChanges && !Window && PendingScreenshots.empty()) CurrentDrawList();
  if (!PendingScreenshots.empty()) {
    Image frame = RenderFrame();
    for (const auto& file : PendingScreenshots) {
      SavePng(frame, file);
      Log::Info("Screenshot saved to " + file.string());
    }
    PendingScreenshots.clear();
  }
  if (Window) {
    const int64_t builds = Builds;
    const DrawList& list = CurrentDrawList();
    if (Builds == builds && !bForcePresent) return;
    // A list built again may still be the one on the screen (a box laid out to where it was).
    uint64_t hash = list.Hash();
    if (!bForcePresent && LastHash && *LastHash == hash) return;
    LastHash = hash;
    bForcePresent = false;
    Window->Draw(list, Background, Owner.GetTime().FrameCount);
    SDL_RenderPresent(Window->Renderer);
    ++Presented;
  }
}

}  // namespace engine
