/*
 * Places the children of row, column and grid boxes by writing anchors, positions and sizes into
 * their RectTransforms. A dirty flag on the box, counted in the scene, decides whether a pass
 * runs. The pass fits the box to its content when asked, collects the children through Items, lets
 * the subclass's Arrange turn their sizes into rectangles, and then goes on to the boxes inside.
 * PreferredSize and Arrange both work from Items, so fitting and placing agree on which children
 * count.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

namespace {

// Returns the first group that is enabled and not destroyed, so a disabled box neither sizes its
// node nor is marked through here. Null is accepted because callers pass Parent(), which is null
// at a root.
LayoutGroup* GroupOf(const GameObject* object) {
  if (object == nullptr) return nullptr;
  for (const auto& component : object->Components())
    if (auto* group = dynamic_cast<LayoutGroup*>(component.get());
        group != nullptr && !group->IsDestroyed() && group->IsEnabled())
      return group;
  return nullptr;
}

// Where an item of `size` starts across a span of `span` (from its start edge).
float CrossOffset(LayoutCrossAlign align, float span, float size) {
  switch (align) {
    case LayoutCrossAlign::Center:
      return (span - size) / 2;
    case LayoutCrossAlign::End:
      return span - size;
    default:
      return 0.0f;
  }
}

// Sizes along the main axis: an expanding box shares its spare room by the flexible weights;
// a child with weight 0 (or any child of a box that does not expand) keeps its own size.
std::vector<float> MainSizes(const std::vector<LayoutGroup::Item>& items, bool expand, float room,
                             float spacing, bool horizontal) {
  // With room 310, spacing 10, a fixed child of 50 and two flexible ones of basis 0 with weights 1
  // and 2, used is 20 + 50 = 70, spare is 240, and the sizes are 50, 80 and 160.
  std::vector<float> sizes;
  sizes.reserve(items.size());
  auto main = [horizontal](Vector2 v) { return horizontal ? v.X : v.Y; };
  if (!expand) {
    for (const auto& item : items) sizes.push_back(main(item.Size));
    return sizes;
  }
  float used = spacing * static_cast<float>(items.empty() ? 0 : items.size() - 1);
  float weights = 0.0f;
  for (const auto& item : items) {
    // A flexible child counts with its basis because its present size may be the expanded one an
    // earlier pass wrote, which would leave no spare room to share anew.
    used += item.Flexible > 0 ? main(item.Basis) : main(item.Size);
    weights += std::max(0.0f, item.Flexible);
  }
  // Children that overfill the room are not shrunk; flexible ones stay at their basis and the run
  // overflows.
  float spare = std::max(0.0f, room - used);
  for (const auto& item : items)
    sizes.push_back(item.Flexible > 0 ? main(item.Basis) + spare * item.Flexible / weights
                                      : main(item.Size));
  return sizes;
}

}  // namespace

void LayoutElement::MarkParentDirty() {
  if (LayoutGroup* group = GroupOf(GetGameObject().Parent())) group->MarkDirty();
}

void LayoutGroup::SetDirty(bool dirty) {
  // Leaving early on an unchanged value keeps the scene's count balanced: a box adds one when it
  // turns dirty and removes it when it turns clean, however often it is marked.
  if (dirty == Dirty) return;
  Dirty = dirty;
  GetScene().CountPendingLayouts(dirty ? 1 : -1);
  // Placing the children moves what is drawn; the draw list is built again and lays them out.
  if (dirty) MarkCanvasChanged();
}

void LayoutGroup::MarkDirty() {
  // A mark on a disabled box can be dropped, since OnEnable marks it again.
  if (bEnabled) SetDirty(true);
}

void LayoutGroup::OnEnable() {
  bEnabled = true;
  SetDirty(true);
}

void LayoutGroup::OnDisable() {
  // Destruction disables first, so a destroyed box is never left counted.
  bEnabled = false;
  SetDirty(false);
}

float LayoutGroup::MainStart(float free) const {
  switch (Align) {
    case LayoutAlign::Center:
      return free / 2;
    case LayoutAlign::End:
      return free;
    default:
      return 0.0f;
  }
}

// Later sources override earlier ones: the child's own rectangle, then the wanted size of a fitted
// box on it, then its LayoutElement's preferences. The last two also fill Basis, so MainSizes can
// tell a requested size from a leftover one.
std::vector<LayoutGroup::Item> LayoutGroup::Items() const {
  std::vector<Item> items;
  const auto* own = GetGameObject().GetComponent<RectTransform>();
  Rect local = own != nullptr ? own->LocalRect() : Rect{};
  for (GameObject* child : GetGameObject().Children()) {
    if (child->IsPendingDestroy() || !child->ActiveSelf()) continue;
    auto* transform = child->GetComponent<RectTransform>();
    if (transform == nullptr) continue;
    const auto* element = child->GetComponent<LayoutElement>();
    if (element != nullptr && !element->IsEnabled()) element = nullptr;
    if (element != nullptr && element->IgnoreLayout) continue;
    Item item;
    item.Transform = transform;
    // Resolves stretched anchors against this box: anchors 0 to 1 with SizeDelta -20 in a width of
    // 300 give 280.
    Rect current = transform->LayoutIn(Rect{0, 0, local.Width, local.Height});
    item.Size = {current.Width, current.Height};
    if (const LayoutGroup* group = GroupOf(child); group != nullptr && group != this) {
      if (group->FitWidth || group->FitHeight) {
        Vector2 wanted = group->PreferredSize();
        if (group->FitWidth) item.Size.X = item.Basis.X = wanted.X;
        if (group->FitHeight) item.Size.Y = item.Basis.Y = wanted.Y;
      }
    }
    if (element != nullptr) {
      if (element->PreferredWidth >= 0) item.Size.X = item.Basis.X = element->PreferredWidth;
      if (element->PreferredHeight >= 0) item.Size.Y = item.Basis.Y = element->PreferredHeight;
      item.Flexible = element->Flexible;
    }
    items.push_back(item);
  }
  return items;
}

void LayoutGroup::LayoutIfDirty() {
  // Building blocks re-entry when an inner box that resized calls back into this one. A hidden box
  // returns with its flag still set, so the work waits until it shows.
  if (!Dirty || Building || !IsActiveAndEnabled()) return;
  auto* own = GetGameObject().GetComponent<RectTransform>();
  // Cleared before the work so a mark made during the pass is kept for another one, and before the
  // null test so a box without a RectTransform does not stay counted.
  SetDirty(false);
  if (own == nullptr) return;
  Building = true;
  ++Layouts;

  // A fitted box takes its size first, so its children are placed in the final rectangle.
  bool resized = false;
  if (FitWidth || FitHeight) {
    Vector2 wanted = PreferredSize();
    // SizeDelta equals the width just where the anchors meet. The field is written directly
    // because SetSizeDelta would mark this box dirty again.
    if (FitWidth && own->AnchorMin.X == own->AnchorMax.X && own->SizeDelta.X != wanted.X) {
      own->SizeDelta.X = wanted.X;
      resized = true;
    }
    if (FitHeight && own->AnchorMin.Y == own->AnchorMax.Y && own->SizeDelta.Y != wanted.Y) {
      own->SizeDelta.Y = wanted.Y;
      resized = true;
    }
  }

  Rect local = own->LocalRect();
  std::vector<Item> items = Items();
  std::vector<Rect> rects = Arrange({local.Width, local.Height}, items);
  for (size_t i = 0; i < items.size() && i < rects.size(); ++i) {
    RectTransform& child = *items[i].Transform;
    const Rect& r = rects[i];
    Vector2 size{r.Width, r.Height};
    bool sizeChanged = child.SizeDelta != size || child.AnchorMin != child.AnchorMax;
    // Anchored to the box's top left, so the position and size are exactly the rectangle's.
    child.AnchorMin = {0, 0};
    child.AnchorMax = {0, 0};
    // AnchoredPosition places the pivot, not the corner: x 20, width 100 and pivot 0.5 store 70,
    // from which LayoutIn gets back 20.
    child.AnchoredPosition = {r.X + r.Width * child.Pivot.X, r.Y + r.Height * child.Pivot.Y};
    child.SizeDelta = size;
    if (sizeChanged)
      if (LayoutGroup* inner = GroupOf(&child.GetGameObject())) inner->MarkDirty();
  }
  // Boxes inside are laid out in the same pass, top down.
  for (const Item& item : items)
    if (LayoutGroup* inner = GroupOf(&item.Transform->GetGameObject())) inner->LayoutIfDirty();
  // Lowered before the outer box runs, because that pass may resize this box and call
  // LayoutIfDirty on it again.
  Building = false;

  // The outer box placed its children by the old size. If it is in the middle of its own pass, its
  // call returns at once and the mark stays for a later one.
  if (resized)
    if (LayoutGroup* outer = GroupOf(GetGameObject().Parent())) {
      outer->MarkDirty();
      outer->LayoutIfDirty();
    }
}

Vector2 HorizontalLayout::PreferredSize() const {
  std::vector<Item> items = Items();
  Vector2 size{Padding.Left + Padding.Right, 0.0f};
  for (const Item& item : items) {
    size.X += item.Size.X;
    size.Y = std::max(size.Y, item.Size.Y);
  }
  if (!items.empty()) size.X += Spacing * static_cast<float>(items.size() - 1);
  size.Y += Padding.Top + Padding.Bottom;
  return size;
}

std::vector<Rect> HorizontalLayout::Arrange(Vector2 box, const std::vector<Item>& items) const {
  float width = box.X - Padding.Left - Padding.Right;
  float height = box.Y - Padding.Top - Padding.Bottom;
  // A fitted width was summed from the children's sizes, so sharing out room by basis would not
  // match it.
  std::vector<float> widths = MainSizes(items, Expand && !FitWidth, width, Spacing, true);
  float total = Spacing * static_cast<float>(items.empty() ? 0 : items.size() - 1);
  for (float w : widths) total += w;
  float cursor = MainStart(width - total);
  std::vector<Rect> rects;
  for (size_t i = 0; i < items.size(); ++i) {
    float w = widths[i];
    float h = CrossAlign == LayoutCrossAlign::Stretch ? height : items[i].Size.Y;
    // Right to left mirrors the cursor inside the padding: left padding 10, inner width 300,
    // children of 100 and spacing 10 give x 210, then 100.
    float x = Direction == LayoutDirection::RightToLeft ? Padding.Left + width - cursor - w
                                                        : Padding.Left + cursor;
    float y = Padding.Top + CrossOffset(CrossAlign, height, h);
    rects.push_back({x, y, w, h});
    cursor += w + Spacing;
  }
  return rects;
}

Vector2 VerticalLayout::PreferredSize() const {
  std::vector<Item> items = Items();
  Vector2 size{0.0f, Padding.Top + Padding.Bottom};
  for (const Item& item : items) {
    size.Y += item.Size.Y;
    size.X = std::max(size.X, item.Size.X);
  }
  if (!items.empty()) size.Y += Spacing * static_cast<float>(items.size() - 1);
  size.X += Padding.Left + Padding.Right;
  return size;
}

std::vector<Rect> VerticalLayout::Arrange(Vector2 box, const std::vector<Item>& items) const {
  float width = box.X - Padding.Left - Padding.Right;
  float height = box.Y - Padding.Top - Padding.Bottom;
  std::vector<float> heights = MainSizes(items, Expand && !FitHeight, height, Spacing, false);
  float total = Spacing * static_cast<float>(items.empty() ? 0 : items.size() - 1);
  for (float h : heights) total += h;
  float cursor = Padding.Top + MainStart(height - total);
  std::vector<Rect> rects;
  for (size_t i = 0; i < items.size(); ++i) {
    float h = heights[i];
    float w = CrossAlign == LayoutCrossAlign::Stretch ? width : items[i].Size.X;
    float offset = CrossOffset(CrossAlign, width, w);
    // The cross axis starts at the right of a right-to-left column.
    float x = Direction == LayoutDirection::RightToLeft ? Padding.Left + width - offset - w
                                                        : Padding.Left + offset;
    rects.push_back({x, cursor, w, h});
    cursor += h + Spacing;
  }
  return rects;
}

int GridLayout::ColumnCount(float innerWidth, size_t cells) const {
  if (Columns > 0) return Columns;
  if (FitWidth) return std::max<int>(1, static_cast<int>(cells));
  float step = CellSize.X + Spacing.X;
  if (step <= 0) return 1;
  // N cells have N - 1 gaps, hence the added spacing: inner width 320, cells of 100 and gaps of 10
  // give 330 / 110 = 3. The small term keeps rounding from losing a column that just fits, and the
  // minimum of 1 lets callers divide by the result.
  return std::max(1, static_cast<int>(std::floor((innerWidth + Spacing.X) / step + 1e-4f)));
}

Vector2 GridLayout::PreferredSize() const {
  std::vector<Item> items = Items();
  const auto* own = GetGameObject().GetComponent<RectTransform>();
  float inner = (own != nullptr ? own->LocalRect().Width : 0.0f) - Padding.Left - Padding.Right;
  Vector2 size{Padding.Left + Padding.Right, Padding.Top + Padding.Bottom};
  // With no cells, used and rows would be 0 and the gap terms below would subtract a spacing from
  // the padding.
  if (items.empty()) return size;
  int columns = ColumnCount(inner, items.size());
  int used = std::min<int>(columns, static_cast<int>(items.size()));
  int rows = static_cast<int>((items.size() + columns - 1) / columns);
  size.X += used * CellSize.X + (used - 1) * Spacing.X;
  size.Y += rows * CellSize.Y + (rows - 1) * Spacing.Y;
  return size;
}

std::vector<Rect> GridLayout::Arrange(Vector2 box, const std::vector<Item>& items) const {
  std::vector<Rect> rects;
  if (items.empty()) return rects;
  float width = box.X - Padding.Left - Padding.Right;
  float height = box.Y - Padding.Top - Padding.Bottom;
  int columns = ColumnCount(width, items.size());
  int used = std::min<int>(columns, static_cast<int>(items.size()));
  // Rounds up so a partly filled last row counts: 7 cells in 3 columns give 9 / 3 = 3 rows.
  int rows = static_cast<int>((items.size() + columns - 1) / columns);
  float blockWidth = used * CellSize.X + (used - 1) * Spacing.X;
  float blockHeight = rows * CellSize.Y + (rows - 1) * Spacing.Y;
  float across = MainStart(width - blockWidth);
  float down = Padding.Top + CrossOffset(CrossAlign, height, blockHeight);
  for (size_t i = 0; i < items.size(); ++i) {
    int row = static_cast<int>(i) / columns;
    int column = static_cast<int>(i) % columns;
    float step = column * (CellSize.X + Spacing.X);
    float x = Direction == LayoutDirection::RightToLeft
                  ? Padding.Left + width - across - step - CellSize.X
                  : Padding.Left + across + step;
    rects.push_back({x, down + row * (CellSize.Y + Spacing.Y), CellSize.X, CellSize.Y});
  }
  return rects;
}

void LayoutIfDirty(GameObject& object) {
  // The scene's count spares the cast over the components while no box is waiting.
  if (!object.GetScene().HasPendingLayouts()) return;
  for (const auto& component : object.Components())
    if (auto* group = dynamic_cast<LayoutGroup*>(component.get()); group && group->IsDirty())
      group->LayoutIfDirty();
}

}  // namespace engine
