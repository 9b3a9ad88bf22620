/*
 * Gives the interface controls their behaviour: pointer and keyboard events, or direct calls,
 * change a control's value, and the control then updates its visuals and invokes its action lists.
 * Setters store the new state before they notify, so listeners read the final value. The button,
 * slider, input field and scroll view also reapply their state in Update, which picks up fields
 * that were assigned directly. The input field depends on UIEventSystem to hold the keyboard focus
 * and to pass on typed text.
 */
#include "engine/ui/Controls.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/text/Utf8.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Theme.h"

namespace engine {

namespace {
float CanvasScale(const Engine& engine) {
  return Canvas::ScaleFor(const_cast<Engine&>(engine).GetScreen());
}
}  // namespace

// Button.

void UIButton::ApplyStyle(LoadContext& context) {
  // The colours are copied at once, but the frame waits in a deferred step, because the target
  // image may not be there to find while the button is still loading.
  const Theme& theme = FindTheme(context.Assets);
  const ThemeButtonStyle& style = theme.ButtonStyle(StyleName);
  NormalColor = style.Normal;
  PressedColor = style.Pressed;
  DisabledColor = style.Disabled;
  if (style.Frame.empty()) return;
  // The deferred step keeps this pointer, so the theme's frame has to stay in place until that
  // step has run.
  const ThemeFrame* frame = &theme.Frame(style.Frame);
  context.Defer([this, frame] {
    UIImage* image = TargetGraphic ? TargetGraphic.Get() : GetGameObject().GetComponent<UIImage>();
    if (image == nullptr) throw FieldError("the button style has a frame but the button no image");
    // An image with its own sprite keeps its own slicing and border as well, since those belong to
    // the sprite.
    if (!image->Sprite.empty()) return;
    image->Sprite = frame->Sprite;
    image->Sliced = frame->Sliced;
    image->Border = frame->Border;
  });
}

void UIButton::Start() {
  if (!TargetGraphic) TargetGraphic = GetGameObject().GetComponent<UIImage>();
}

UIImage* UIButton::Graphic() const {
  return TargetGraphic.Get();
}

void UIButton::Update() {
  // The state colours multiply the image's own colour rather than replace it, so a colour the
  // screen sets (a greyed choice) stays while pressing and disabling still show.
  if (UIImage* graphic = Graphic())
    graphic->SetStateTint(!Interactable ? DisabledColor : (Held ? PressedColor : NormalColor));
}

// Clicks and the "Press" operation both come through here, so a call from code is held to the same
// conditions as the player.
void UIButton::Press() {
  if (!Interactable || !IsActiveAndEnabled()) return;
  OnClick.Invoke();
}

// Toggle.

void UIToggle::SetIsOn(bool on) {
  bool changed = on != IsOn;
  IsOn = on;
  Refresh();
  if (changed) OnValueChanged.Invoke();
}

void UIToggle::Refresh() {
  if (GameObject* mark = Checkmark.Get()) mark->SetActive(IsOn);
}

// Slider.

float UISlider::Normalized() const {
  // An empty or reversed range counts as 0, which also avoids a division by zero.
  if (MaxValue <= MinValue) return 0.0f;
  return std::clamp((Value - MinValue) / (MaxValue - MinValue), 0.0f, 1.0f);
}

void UISlider::SetValue(float value) {
  float clamped = std::clamp(value, MinValue, MaxValue);
  if (WholeNumbers) clamped = std::round(clamped);
  // Compared after rounding, so a drag within one whole step raises no event: 3.6 and 4.2 both
  // give 4.
  if (clamped == Value) return;
  Value = clamped;
  Refresh();
  OnValueChanged.Invoke();
}

// Turns the pointer's horizontal place on the slider into a value. With a range of 0 to 10 filling
// from the right, a pointer a quarter of the way from the left gives 1 - 0.25 = 0.75, so 7.5.
void UISlider::Follow(const PointerEvent& event) {
  if (!Interactable) return;
  auto* transform = GetGameObject().GetComponent<RectTransform>();
  CanvasPlacement placement;
  if (transform == nullptr || !PlaceOnCanvas(*transform, placement) || placement.Width <= 0) return;
  Vector2 point = Canvas::ScreenToCanvas(GetEngine().GetScreen(), event.ScreenPosition);
  float fraction = std::clamp(placement.ToLocal(point).X / placement.Width, 0.0f, 1.0f);
  if (!FromLeft) fraction = 1.0f - fraction;
  SetValue(MinValue + fraction * (MaxValue - MinValue));
}

// Places the parts by anchors alone, so they follow the slider's width. At 0.25 from the right the
// fill spans 0.75 to 1 and the handle sits at 0.75; the zeroed size and position keep authored
// offsets from shifting them.
void UISlider::Refresh() {
  float n = Normalized();
  if (RectTransform* fill = Fill.Get()) {
    fill->SetAnchors({FromLeft ? 0.0f : 1.0f - n, 0.0f}, {FromLeft ? n : 1.0f, 1.0f});
    fill->SetSizeDelta({0, 0});
    fill->SetAnchoredPosition({0, 0});
  }
  if (RectTransform* handle = Handle.Get()) {
    float x = FromLeft ? n : 1.0f - n;
    handle->SetAnchors({x, 0.5f}, {x, 0.5f});
    handle->SetAnchoredPosition({0, 0});
  }
}

// Input field.

void UIInputField::Update() {
  bool empty = Text.empty();
  if (UIText* placeholder = Placeholder.Get())
    placeholder->GetGameObject().SetActive(empty && !Focused);
  if (UIText* label = TextComponent.Get()) {
    // A caret blinks after the logical end of the text, which is its left end in Persian.
    bool caret = Focused && std::fmod(GetEngine().GetTime().UnscaledTime, 1.0) < 0.5;
    // The caret goes only into the label, so Text, its limit and its listeners never see it.
    std::string shown = Text + (caret ? "|" : "");
    label->SetText(shown);
  }
}

// Gives up the focus only if this field holds it, so disabling one field does not stop typing in
// another.
void UIInputField::OnDisable() {
  if (auto* events = GetEngine().FindService<UIEventSystem>())
    if (events->Focused() == this) events->SetFocus(nullptr);
}

void UIInputField::Focus() {
  if (!Interactable) return;
  GetEngine().Service<UIEventSystem>().SetFocus(this);
}

void UIInputField::SetText(const std::string& text) {
  if (text == Text) return;
  Text = text;
  OnValueChanged.Invoke();
}

// Builds the whole result first and sets it once, so a longer input raises at most one change
// event.
void UIInputField::OnTextInput(const std::string& utf8) {
  std::string next = Text;
  for (size_t i = 0; i < utf8.size();) {
    // Take one whole code point at a time so the limit never splits a character.
    unsigned char lead = static_cast<unsigned char>(utf8[i]);
    size_t length = text::Utf8SequenceLength(lead);
    // The field has one line, so line breaks are dropped and the rest of the input is still taken.
    if (lead == '\n' || lead == '\r') {
      i += 1;
      continue;
    }
    if (CharacterLimit > 0 && text::CountCodePoints(next) >= static_cast<size_t>(CharacterLimit))
      break;
    next += utf8.substr(i, length);
    i += length;
  }
  SetText(next);
}

void UIInputField::OnKey(Key key) {
  if (key == Key::Backspace && !Text.empty()) {
    std::string next = Text;
    text::PopLastCodePoint(next);
    SetText(next);
  } else if (key == Key::Enter) {
    // The focus is released before the submit list runs, so an action there can focus a field
    // without losing it again.
    GetEngine().Service<UIEventSystem>().SetFocus(nullptr);
    OnSubmit.Invoke();
  }
}

// Drop-down.

void UIDropdown::Start() {
  if (GameObject* list = List.Get()) list->SetActive(false);
  Refresh();
}

bool UIDropdown::IsOpen() const {
  const GameObject* list = List.Get();
  return list != nullptr && list->ActiveSelf();
}

void UIDropdown::Open() {
  GameObject* list = List.Get();
  if (list == nullptr || !Interactable || Options.empty()) return;
  // The rows are made anew from the options each time, so options may change between opens.
  for (GameObject* child : std::vector<GameObject*>(list->Children())) GetScene().Destroy(*child);
  auto* listTransform = list->GetComponent<RectTransform>();
  // Makes the panel exactly as tall as its rows: 5 options of 64 units give 320.
  if (listTransform != nullptr) listTransform->SizeDelta.Y = RowHeight * Options.size();
  for (size_t i = 0; i < Options.size(); ++i) {
    GameObject& row = GetScene().CreateObject("Option " + std::to_string(i), list);
    auto* rect = row.AddComponent<RectTransform>();
    rect->AnchorMin = {0, 0};
    rect->AnchorMax = {1, 0};
    rect->Pivot = {0.5f, 0};
    rect->SizeDelta = {0, RowHeight};
    rect->AnchoredPosition = {0, RowHeight * i};
    auto* image = row.AddComponent<UIImage>();
    image->Sprite = RowSprite;
    image->Tint = RowColor;
    GameObject& labelObject = GetScene().CreateObject("Label", &row);
    auto* labelRect = labelObject.AddComponent<RectTransform>();
    labelRect->Fill();
    labelRect->SizeDelta = {-40, 0};
    auto* label = labelObject.AddComponent<UIText>();
    label->Text = Options[i];
    label->FontSize = FontSize;
    label->Tint = TextColor;
    auto* button = row.AddComponent<UIButton>();
    // The index is captured by value because each row must keep its own number after the loop
    // ends.
    button->OnClick.AddListener([this, i] { Select(static_cast<int>(i)); });
  }
  list->SetActive(true);
}

void UIDropdown::Close() {
  if (GameObject* list = List.Get()) list->SetActive(false);
}

// Picking the current option just closes the list. Otherwise the value, caption and list are
// settled before listeners run.
void UIDropdown::Select(int index) {
  if (index < 0 || index >= static_cast<int>(Options.size())) return;
  bool changed = index != Value;
  Value = index;
  Refresh();
  Close();
  if (changed) OnValueChanged.Invoke();
}

void UIDropdown::Refresh() {
  // An index outside the options leaves the caption as it was.
  if (UIText* caption = CaptionText.Get())
    if (Value >= 0 && Value < static_cast<int>(Options.size())) caption->SetText(Options[Value]);
}

// Scroll view.

float UIScrollView::Range() const {
  const RectTransform* content = Content.Get();
  const auto* viewport = GetGameObject().GetComponent<RectTransform>();
  if (content == nullptr || viewport == nullptr) return 0.0f;
  CanvasPlacement view;
  CanvasPlacement inner;
  if (!PlaceOnCanvas(*viewport, view) || !PlaceOnCanvas(*content, inner)) return 0.0f;
  return std::max(0.0f, inner.Height - view.Height);
}

void UIScrollView::ScrollTo(float position) {
  Position = std::clamp(position, 0.0f, Range());
}

float UIScrollView::Normalized() const {
  float range = Range();
  return range > 0 ? Position / range : 0.0f;
}

void UIScrollView::OnDrag(const PointerEvent& event) {
  // The movement is in screen pixels while Position is in canvas units: at a scale of 2, a drag of
  // 30 pixels down lowers Position by 15.
  ScrollTo(Position - event.Delta.Y / CanvasScale(GetEngine()));
}

void UIScrollView::Update() {
  if (RectTransform* content = Content.Get()) {
    // Clamped again each frame, since the content may have shrunk after the last scroll.
    Position = std::clamp(Position, 0.0f, Range());
    // Y grows downward, so a negative offset lifts the content.
    content->AnchoredPosition.Y = -Position;
  }
}

}  // namespace engine
