#pragma once

// What a frame draws: a list of commands in screen pixels, in drawing order. Graphics add their
// own commands through a DrawContext, so a new kind of graphic never touches the renderer, and
// the renderer knows commands, not components.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct Sprite;
class TextRenderer;

// A corner of a drawn triangle: screen pixels, its own colour (straight alpha) and, when the
// command has pixels, where it falls in the image (0..1 across and down).
struct DrawVertex {
  Vector2 Position;
  Color Tint;
  Vector2 TexCoord;
  friend bool operator==(const DrawVertex&, const DrawVertex&) = default;
};

struct DrawCommand {
  const Image* Pixels = nullptr;      // null: a flat colour
  std::shared_ptr<const Image> Keep;  // keeps rendered text alive while it is drawn
  int SrcX = 0, SrcY = 0, SrcW = 0, SrcH = 0;
  Rect Dst;         // screen pixels, before rotation
  float Angle = 0;  // degrees about the centre of Dst
  Color Tint;
  std::optional<Rect> Clip;  // screen pixels
  // When not empty the command draws these triangles (three corners each) instead of a
  // rectangle: Dst, Angle, the source rectangle and Tint are then not used.
  std::vector<DrawVertex> Triangles;
};

struct DrawList {
  std::vector<DrawCommand> Commands;
  // Equal lists give equal hashes (tests compare frames by it).
  uint64_t Hash() const;
};

// How one graphic is placed this frame, worked out once by the renderer.
struct GraphicDraw {
  CanvasPlacement Placement;
  Rect Dst;    // the unrotated rectangle in screen pixels
  Color Tint;  // the drawn colour with every enclosing group's alpha applied
};

// What a graphic needs to add its commands: the list, the canvas-to-screen mapping, the clip
// of its masks, and the art and fonts, which fail once and then draw without them.
class DrawContext {
 public:
  DrawContext(DrawList& list, float unit, Vector2 offset)
      : List(list), Unit(unit), Offset(offset) {}
  virtual ~DrawContext() = default;

  DrawList& List;
  float Unit;      // screen pixels per canvas unit
  Vector2 Offset;  // where the canvas' top left sits on the screen
  std::optional<Rect> Clip;

  Vector2 ToScreen(Vector2 canvas) const {
    return {canvas.X * Unit + Offset.X, canvas.Y * Unit + Offset.Y};
  }
  Rect ToScreen(const Rect& canvas) const {
    return Rect{canvas.X * Unit + Offset.X, canvas.Y * Unit + Offset.Y, canvas.Width * Unit,
                canvas.Height * Unit};
  }

  // "atlas/sprite"; null when there is no such sprite or no art at all.
  virtual const Sprite* FindSprite(std::string_view name) = 0;
  // The regular or bold faces; null when the fonts cannot be had (said once).
  virtual TextRenderer* Fonts(bool bold) = 0;
};

}  // namespace engine
