#pragma once

// Layout boxes: components that place the children of an interface node in a row, a column or
// a grid, right to left unless told otherwise, so screens are authored as boxes instead of
// computed positions. A box lays out again only when told that something changed: a child was
// added, removed, shown or hidden (GameObject tells its parent), a size was set through
// RectTransform::SetSizeDelta, or MarkDirty was called; a static screen costs nothing.

#include <array>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Space kept free inside a box's edges, in canvas units.
struct RectOffset {
  static constexpr const char* TypeName = "RectOffset";
  float Left = 0.0f;
  float Right = 0.0f;
  float Top = 0.0f;
  float Bottom = 0.0f;
  template <class B>
  static void Reflect(B& b) {
    b.Field("Left", &RectOffset::Left);
    b.Field("Right", &RectOffset::Right);
    b.Field("Top", &RectOffset::Top);
    b.Field("Bottom", &RectOffset::Bottom);
  }
};

// Which way a row runs (and, in a column, which side is the start of the cross axis). Persian
// reads right to left; digits, charts and Latin text ask for left to right.
enum class LayoutDirection { RightToLeft, LeftToRight };
// Where the run of children sits along the main axis when it is shorter than the box: at the
// start (the right of a right-to-left row, the top of a column), the centre or the end.
enum class LayoutAlign { Start, Center, End };
// Where each child sits across the main axis; Stretch sizes it to the box.
enum class LayoutCrossAlign { Start, Center, End, Stretch };

inline constexpr std::array<std::string_view, 2> kLayoutDirectionNames = {"RightToLeft",
                                                                          "LeftToRight"};
inline EnumInfo DescribeEnum(LayoutDirection) {
  return {"LayoutDirection", kLayoutDirectionNames};
}
inline constexpr std::array<std::string_view, 3> kLayoutAlignNames = {"Start", "Center", "End"};
inline EnumInfo DescribeEnum(LayoutAlign) {
  return {"LayoutAlign", kLayoutAlignNames};
}
inline constexpr std::array<std::string_view, 4> kLayoutCrossAlignNames = {"Start", "Center", "End",
                                                                           "Stretch"};
inline EnumInfo DescribeEnum(LayoutCrossAlign) {
  return {"LayoutCrossAlign", kLayoutCrossAlignNames};
}

// What a child asks of the box that places it. Without one a child keeps its own size and
// shares the room of an expanding box with weight 1.
class LayoutElement : public Component {
  TOLVARIS_COMPONENT(LayoutElement)
 public:
  bool IgnoreLayout = false;     // placed by hand (an overlay, an animated badge)
  float PreferredWidth = -1.0f;  // below 0: its own size
  float PreferredHeight = -1.0f;
  float Flexible = 1.0f;  // share of the spare room of an expanding box; 0 keeps its size

  template <class B>
  static void Reflect(B& b) {
    Component::Reflect(b);
    b.Field("IgnoreLayout", &LayoutElement::IgnoreLayout);
    b.Field("PreferredWidth", &LayoutElement::PreferredWidth);
    b.Field("PreferredHeight", &LayoutElement::PreferredHeight);
    b.Field("Flexible", &LayoutElement::Flexible);
    b.Operation("MarkParentDirty", &LayoutElement::MarkParentDirty);
  }
  void OnEnable() override { MarkParentDirty(); }
  void OnDisable() override { MarkParentDirty(); }
  void MarkParentDirty();
};

// The common part of the boxes: padding, direction, alignment, fit-to-content and the dirty
// flag. A fitted box sets its own size on that axis to its content and padding (only on an axis
// whose anchors meet; a stretched axis is the parent's to size).
class LayoutGroup : public Component {
 public:
  RectOffset Padding;
  LayoutDirection Direction = LayoutDirection::RightToLeft;
  LayoutAlign Align = LayoutAlign::Start;
  LayoutCrossAlign CrossAlign = LayoutCrossAlign::Start;
  bool FitWidth = false;
  bool FitHeight = false;

  template <class B>
  static void Reflect(B& b) {
    Component::Reflect(b);
    b.Field("Padding", &LayoutGroup::Padding);
    b.Field("Direction", &LayoutGroup::Direction);
    b.Field("Align", &LayoutGroup::Align);
    b.Field("CrossAlign", &LayoutGroup::CrossAlign);
    b.Field("FitWidth", &LayoutGroup::FitWidth);
    b.Field("FitHeight", &LayoutGroup::FitHeight);
  }

  // A box lays out each time it is enabled; while disabled it ignores changes.
  void OnEnable() override;
  void OnDisable() override;
  void Update() override { LayoutIfDirty(); }
  void OnChildrenChanged() override { MarkDirty(); }

  void MarkDirty();
  bool IsDirty() const { return Dirty; }
  // Places the children now if something changed since the last time (and the box shows).
  void LayoutIfDirty();
  // How many times the children were placed (tests check that a static screen is left alone).
  int LayoutCount() const { return Layouts; }

  // The size the box wants: its children's sizes, the spacing and the padding.
  virtual Vector2 PreferredSize() const = 0;

  // One laid-out child and the size it asks for.
  struct Item {
    RectTransform* Transform = nullptr;
    Vector2 Size;   // its present or preferred size
    Vector2 Basis;  // what it asks for before sharing spare room: a preferred size, else 0
    float Flexible = 1.0f;
  };
  // The active children this box places, in order, with their sizes.
  std::vector<Item> Items() const;

 protected:
  // The rectangles of the items inside a box of the given size (top left at 0, 0).
  virtual std::vector<Rect> Arrange(Vector2 box, const std::vector<Item>& items) const = 0;
  float MainStart(float free) const;

 private:
  void SetDirty(bool dirty);
  bool Dirty = false;  // counted in the scene's pending layouts while set
  bool bEnabled = false;
  bool Building = false;
  int Layouts = 0;
};

// The fields a row and a column share: the gap between children, and whether spare length is
// shared out by the children's Flexible weights.
class LinearLayout : public LayoutGroup {
 public:
  float Spacing = 0.0f;
  bool Expand = false;
  template <class B>
  static void Reflect(B& b) {
    LayoutGroup::Reflect(b);
    b.Field("Spacing", &LinearLayout::Spacing);
    b.Field("Expand", &LinearLayout::Expand);
  }
};

// A row; the first child at the right unless Direction is LeftToRight. With Expand the spare
// width is shared by the children's Flexible weights (ignored when the box fits its width).
class HorizontalLayout : public LinearLayout {
  TOLVARIS_COMPONENT(HorizontalLayout)
 public:
  Vector2 PreferredSize() const override;

 protected:
  std::vector<Rect> Arrange(Vector2 box, const std::vector<Item>& items) const override;
};

// A column, top to bottom; the cross axis starts at the right unless Direction is LeftToRight.
class VerticalLayout : public LinearLayout {
  TOLVARIS_COMPONENT(VerticalLayout)
 public:
  Vector2 PreferredSize() const override;

 protected:
  std::vector<Rect> Arrange(Vector2 box, const std::vector<Item>& items) const override;
};

// Cells of one size in rows, the first at the top right (top left with LeftToRight), wrapping
// after Columns cells (0: as many as fit the width). Align places the rows' block across the
// width, CrossAlign down the height (Stretch counts as Start).
class GridLayout : public LayoutGroup {
  TOLVARIS_COMPONENT(GridLayout)
 public:
  Vector2 CellSize{100.0f, 100.0f};
  Vector2 Spacing{0.0f, 0.0f};
  int Columns = 0;
  template <class B>
  static void Reflect(B& b) {
    LayoutGroup::Reflect(b);
    b.Field("CellSize", &GridLayout::CellSize);
    b.Field("Spacing", &GridLayout::Spacing);
    b.Field("Columns", &GridLayout::Columns);
  }
  Vector2 PreferredSize() const override;
  // The number of columns for a box of this inner width and this many cells.
  int ColumnCount(float innerWidth, size_t cells) const;

 protected:
  std::vector<Rect> Arrange(Vector2 box, const std::vector<Item>& items) const override;
};

// Lays out every dirty box of the object (the interface walk calls it before visiting the
// object's children, so a frame is never drawn or hit-tested with stale positions).
void LayoutIfDirty(GameObject& object);

}  // namespace engine
