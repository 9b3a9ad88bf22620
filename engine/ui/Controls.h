#pragma once

// Interface controls. Each reacts to the pointer through the event system and runs authored
// action lists; each can also be driven from code (tests, scripts) as a player would.

#include <string>
#include <vector>

#include "engine/ActionList.h"
#include "engine/Ref.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/UIGraphics.h"

namespace engine {

class UIButton : public Component, public IPointerHandler {
  TOLVARIS_COMPONENT(UIButton)
 public:
  bool Interactable = true;
  // Tinted by state, the state colour multiplying the image's own; its own image when not set.
  Ref<UIImage> TargetGraphic;
  Color NormalColor{255, 255, 255, 255};
  Color PressedColor{200, 200, 200, 255};
  Color DisabledColor{160, 160, 160, 128};
  ActionList OnClick;
  // "Style" in content: a theme button style's colours, and its frame for the button's image.
  std::string StyleName;

  template <class B>
  static void Reflect(B& b) {
    Component::Reflect(b);
    b.NamedEntry("Style", &UIButton::StyleName, &UIButton::ApplyStyle);
    b.Field("Interactable", &UIButton::Interactable);
    b.Field("TargetGraphic", &UIButton::TargetGraphic);
    b.Field("NormalColor", &UIButton::NormalColor);
    b.Field("PressedColor", &UIButton::PressedColor);
    b.Field("DisabledColor", &UIButton::DisabledColor);
    b.Field("OnClick", &UIButton::OnClick);
    b.Operation("Press", &UIButton::Press);
  }

  void Start() override;
  void Update() override;
  // Takes the style's colours; its frame dresses the button's image once the object is built
  // (the image keeps a sprite of its own).
  void ApplyStyle(LoadContext& context);
  // A click as the player makes it: nothing happens while the button is not interactable.
  void Press();
  bool IsHeld() const { return Held; }

  void OnPointerDown(const PointerEvent&) override { Held = true; }
  void OnPointerUp(const PointerEvent&) override { Held = false; }
  void OnPointerCancel() override { Held = false; }
  void OnPointerClick(const PointerEvent&) override { Press(); }

 private:
  UIImage* Graphic() const;
  bool Held = false;
};

// Something the player presses and pulls (a drawer's handle): it reports the press, every
// movement while held, and the release, wherever the pointer then is.
class UIDragHandle : public Component, public IPointerHandler {
  TOLVARIS_COMPONENT(UIDragHandle)
 public:
  ActionList OnPressed;
  ActionList OnDragged;
  ActionList OnReleased;

  template <class B>
  static void Reflect(B& b) {
    Component::Reflect(b);
    b.Field("OnPressed", &UIDragHandle::OnPressed);
    b.Field("OnDragged", &UIDragHandle::OnDragged);
    b.Field("OnReleased", &UIDragHandle::OnReleased);
  }

  void OnPointerDown(const PointerEvent&) override { OnPressed.Invoke(); }
  void OnDrag(const PointerEvent&) override { OnDragged.Invoke(); }
  void OnPointerUp(const PointerEvent&) override { OnReleased.Invoke(); }
  void OnPointerCancel() override { OnReleased.Invoke(); }
  bool HandlesDrag() const override { return true; }
};

class UIToggle : public Component, public IPointerHandler {
  TOLVARIS_COMPONENT(UIToggle)
 public:
  bool IsOn = false;
  bool Interactable = true;
  Ref<GameObject> Checkmark;  // shown while on
  ActionList OnValueChanged;

  template <class B>
  static void Reflect(B& b) {
    Component::Reflect(b);
    b.Field("IsOn", &UIToggle::IsOn);
    b.Field("Interactable", &UIToggle::Interactable);
    b.Field("Checkmark", &UIToggle::Checkmark);
    b.Field("OnValueChanged", &UIToggle::OnValueChanged);
    b.Operation("Flip", &UIToggle::Flip);
  }

  void Start() override { Refresh(); }
  void SetIsOn(bool on);
  void Flip() {
    if (Interactable) SetIsOn(!IsOn);
  }
  void OnPointerClick(const PointerEvent&) override { Flip(); }

 private:
  void Refresh();
};

// A horizontal value picker. Persian sliders fill from the right unless FromLeft is set.
class UISlider : public Component, public IPointerHandler {
  TOLVARIS_COMPONENT(UISlider)
 public:
  float Value = 0.0f;
  float MinValue = 0.0f;
  float MaxValue = 1.0f;
  bool WholeNumbers = false;
  bool FromLeft = false;
  bool Interactable = true;
  Ref<RectTransform> Fill;
  Ref<RectTransform> Handle;
  ActionList OnValueChanged;

  template <class B>
  static void Reflect(B& b) {
    Component::Reflect(b);
    b.Field("Value", &UISlider::Value);
    b.Field("MinValue", &UISlider::MinValue);
    b.Field("MaxValue", &UISlider::MaxValue);
    b.Field("WholeNumbers", &UISlider::WholeNumbers);
    b.Field("FromLeft", &UISlider::FromLeft);
    b.Field("Interactable", &UISlider::Interactable);
    b.Field("Fill", &UISlider::Fill);
    b.Field("Handle", &UISlider::Handle);
    b.Field("OnValueChanged", &UISlider::OnValueChanged);
  }

  void Update() override { Refresh(); }
  void SetValue(float value);
  float Normalized() const;
  void OnPointerDown(const PointerEvent& event) override { Follow(event); }
  void OnDrag(const PointerEvent& event) override { Follow(event); }
  bool HandlesDrag() const override { return true; }

 private:
  void Follow(const PointerEvent& event);
  void Refresh();
};

// A one-line text entry. Typed text arrives as UTF-8 from the keyboard (Persian included);
// Backspace removes the last character, Enter submits.
class UIInputField : public Component, public IPointerHandler, public IKeyboardHandler {
  TOLVARIS_COMPONENT(UIInputField)
 public:
  std::string Text;
  int CharacterLimit = 0;  // 0: none
  bool Interactable = true;
  Ref<UIText> TextComponent;
  Ref<UIText> Placeholder;
  ActionList OnValueChanged;
  ActionList OnSubmit;

  template <class B>
  static void Reflect(B& b) {
    Component::Reflect(b);
    b.Field("Text", &UIInputField::Text);
    b.Field("CharacterLimit", &UIInputField::CharacterLimit);
    b.Field("Interactable", &UIInputField::Interactable);
    b.Field("TextComponent", &UIInputField::TextComponent);
    b.Field("Placeholder", &UIInputField::Placeholder);
    b.Field("OnValueChanged", &UIInputField::OnValueChanged);
    b.Field("OnSubmit", &UIInputField::OnSubmit);
  }

  void Update() override;
  void OnDisable() override;
  bool IsFocused() const { return Focused; }
  void Focus();
  void SetText(const std::string& text);

  void OnPointerClick(const PointerEvent&) override { Focus(); }
  void OnTextInput(const std::string& utf8) override;
  void OnKey(Key key) override;
  void OnFocusChanged(bool focused) override { Focused = focused; }

 private:
  bool Focused = false;
};

// A closed field showing the chosen option; a click opens the list of options under it.
class UIDropdown : public Component, public IPointerHandler {
  TOLVARIS_COMPONENT(UIDropdown)
 public:
  std::vector<std::string> Options;
  int Value = 0;
  bool Interactable = true;
  Ref<UIText> CaptionText;
  Ref<GameObject> List;  // the panel the option rows are made in; hidden while closed
  float RowHeight = 64.0f;
  float FontSize = 32.0f;
  Color RowColor{255, 255, 255, 255};
  Color TextColor{20, 30, 50, 255};
  std::string RowSprite;
  ActionList OnValueChanged;

  template <class B>
  static void Reflect(B& b) {
    Component::Reflect(b);
    b.Field("Options", &UIDropdown::Options);
    b.Field("Value", &UIDropdown::Value);
    b.Field("Interactable", &UIDropdown::Interactable);
    b.Field("CaptionText", &UIDropdown::CaptionText);
    b.Field("List", &UIDropdown::List);
    b.Field("RowHeight", &UIDropdown::RowHeight);
    b.Field("FontSize", &UIDropdown::FontSize);
    b.Field("RowColor", &UIDropdown::RowColor);
    b.Field("TextColor", &UIDropdown::TextColor);
    b.Field("RowSprite", &UIDropdown::RowSprite);
    b.Field("OnValueChanged", &UIDropdown::OnValueChanged);
    b.Operation("Open", &UIDropdown::Open);
    b.Operation("Close", &UIDropdown::Close);
  }

  void Start() override;
  void Open();
  void Close();
  bool IsOpen() const;
  void Select(int index);
  void OnPointerClick(const PointerEvent&) override {
    if (IsOpen())
      Close();
    else
      Open();
  }

 private:
  void Refresh();
};

// A vertically scrolling area: the content moves inside the viewport by drag and wheel.
class UIScrollView : public Component, public IPointerHandler, public IScrollHandler {
  TOLVARIS_COMPONENT(UIScrollView)
 public:
  Ref<RectTransform> Content;
  float ScrollSensitivity = 60.0f;  // canvas units per wheel step
  float Position = 0.0f;            // canvas units scrolled from the top

  template <class B>
  static void Reflect(B& b) {
    Component::Reflect(b);
    b.Field("Content", &UIScrollView::Content);
    b.Field("ScrollSensitivity", &UIScrollView::ScrollSensitivity);
  }

  void Update() override;
  // How far the content can scroll.
  float Range() const;
  void ScrollTo(float position);
  // Position as a fraction 0 (top) .. 1 (bottom).
  float Normalized() const;

  void OnDrag(const PointerEvent& event) override;
  bool HandlesDrag() const override { return true; }
  void OnScroll(float amount) override { ScrollTo(Position - amount * ScrollSensitivity); }
};

}  // namespace engine
