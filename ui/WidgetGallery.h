/*
 * Declares a component whose scene references and row count are reflected as fields, and whose
 * three button methods are reflected as operations that can be run by name. Say and BuildRows stay
 * private and unreflected, as steps of the other methods.
 */
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Controls.h"
#include "engine/ui/UIParticleBurst.h"

// The scene that shows every interface control with Persian text: a place to see the look of
// the game's widgets, and for tests to drive them.
class WidgetGallery : public engine::Component {
  TOLVARIS_COMPONENT(WidgetGallery)
 public:
  // The parent of the rows; its height is overwritten to fit them, and when it is unset no rows
  // are built.
  engine::Ref<engine::RectTransform> ListContent;
  engine::Ref<engine::UIText> Status;
  engine::Ref<engine::UISlider> PopularitySlider;
  engine::Ref<engine::UIText> PopularityLabel;
  engine::Ref<engine::UIInputField> NameField;
  engine::Ref<engine::UIText> Greeting;
  engine::Ref<engine::UIParticleBurst> Confetti;
  // Read only while Start builds the list, so a later change adds or removes no rows.
  int RowCount = 40;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("ListContent", &WidgetGallery::ListContent);
    b.Field("Status", &WidgetGallery::Status);
    b.Field("PopularitySlider", &WidgetGallery::PopularitySlider);
    b.Field("PopularityLabel", &WidgetGallery::PopularityLabel);
    b.Field("NameField", &WidgetGallery::NameField);
    b.Field("Greeting", &WidgetGallery::Greeting);
    b.Field("Confetti", &WidgetGallery::Confetti);
    b.Field("RowCount", &WidgetGallery::RowCount);
    b.Operation("Button_PlaySound", &WidgetGallery::Button_PlaySound);
    b.Operation("Button_Celebrate", &WidgetGallery::Button_Celebrate);
    b.Operation("Button_ClearName", &WidgetGallery::Button_ClearName);
  }

  void Start() override;
  void Update() override;

  void Button_PlaySound();
  void Button_Celebrate();
  void Button_ClearName();

 private:
  void Say(const std::string& text);
  void BuildRows();
};
