#pragma once

#include <cstdint>
#include <string>

#include "core/Channels.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/World2D.h"

// A vertically scrolling list of world objects. A collider (the mask) lies over the rows and
// catches the press; the first touch's channels then tell a scroll from a tap, and a tap is
// handed to the button under the finger. Positions are world units, y up: scrolling to the end
// raises the root by one row height per row beyond the visible ones.
class ListBoxMaker : public engine::Component {
  TOLVARIS_COMPONENT(ListBoxMaker)
 public:
  // A finger travel beyond this fraction of the screen height is a scroll, not a tap.
  static constexpr float kTapTravel = 0.01f;
  static constexpr int kReleaseFrames = 3;

  engine::Ref<engine::BoxCollider2D> Mask;
  engine::Ref<engine::Transform2D> Root;
  int32_t DefaultChildrenSize = 5;
  int32_t ChildOnRow = 1;
  // The registered component type name of one item; items are counted by exact type.
  std::string ItemTemplate;
  float ItemSize = 2.0f;
  engine::Ref<engine::Transform2D> ClickBlocker;
  float ClickBlockerDefaultHeight = 0.0f;
  float ClickBlocker_MaxHeight = 2.0f;
  float RootBeginPos = 0.0f;
  bool RootBeginPosIsSet = false;
  float RootEndPos = 0.0f;
  int32_t ChildToScroll = 0;
  bool ScroolIsPressed = false;
  bool IsScroolable = false;
  TouchChannelSO* TouchBeginEvent = nullptr;
  TouchChannelSO* TouchMoveEvent = nullptr;
  TouchChannelSO* TouchEndEvent = nullptr;
  engine::Vector2 TouchBeginPos;
  engine::Vector2 TouchMovePos;
  float ScrollValue = 0.0f;
  float OldScrollValue = 0.0f;
  float ScrollSpeed = 1.0f;
  bool PlayerIsScrolling = false;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("Mask", &ListBoxMaker::Mask);
    b.Field("Root", &ListBoxMaker::Root);
    b.Field("DefaultChildrenSize", &ListBoxMaker::DefaultChildrenSize);
    b.Field("ChildOnRow", &ListBoxMaker::ChildOnRow);
    b.Field("ItemTemplate", &ListBoxMaker::ItemTemplate);
    b.Field("ItemSize", &ListBoxMaker::ItemSize);
    b.Field("ClickBlocker", &ListBoxMaker::ClickBlocker);
    b.Field("ClickBlocker_MaxHeight", &ListBoxMaker::ClickBlocker_MaxHeight);
    b.Field("TouchBeginEvent", &ListBoxMaker::TouchBeginEvent);
    b.Field("TouchMoveEvent", &ListBoxMaker::TouchMoveEvent);
    b.Field("TouchEndEvent", &ListBoxMaker::TouchEndEvent);
    b.Field("ScrollSpeed", &ListBoxMaker::ScrollSpeed);
    b.Operation("Initialize", &ListBoxMaker::Initialize);
    b.Operation("ResetSliderValue", &ListBoxMaker::ResetSliderValue);
    b.Operation("Button_ScrollPressed", &ListBoxMaker::Button_ScrollPressed);
    b.Operation("Button_ScrollReleased", &ListBoxMaker::Button_ScrollReleased);
  }

  // Takes the root's and the bar's resting heights, once.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  // Every frame while scrollable: places the root (and the bar) for ScrollValue.
  void Update() override;

  // Counts the rows again; screens call it after changing them.
  void Initialize();
  void ResetSliderValue();
  void SetScrolValue(float NewValue);
  void ToggleMaskCollision(bool Toggle);
  void Button_ScrollPressed();
  void Button_ScrollReleased();

  void OnTouchBegin(engine::Vector2 Pos);
  void OnTouchMove(engine::Vector2 Pos);
  void OnTouchEnd(engine::Vector2 Pos);

 private:
  void Subscribe(bool subscribe);
  engine::Subscriptions Listening;
  void SetRootY(float y);
  void ForwardTapToButton();
  engine::Routine ReleaseAfterFrames();
};
