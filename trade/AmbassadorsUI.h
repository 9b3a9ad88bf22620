#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/ui/UIGraphics.h"
#include "trade/MissionScreens.h"
#include "trade/Tasks.h"

// One ambassador's message in the window: who speaks, the flag, what was said.
class AmbassadorItemTemplate : public engine::Component {
  TOLVARIS_COMPONENT(AmbassadorItemTemplate)
 public:
  // Its authored text holds "#" where the country's name goes.
  engine::Ref<engine::UIText> AmbassedorCountryName;
  engine::Ref<engine::UIImage> AmbassedorCountryFlag;
  engine::Ref<engine::UIText> AmbassedorMainText;
  AmbassadorData Data;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("AmbassedorCountryName", &AmbassadorItemTemplate::AmbassedorCountryName);
    b.Field("AmbassedorCountryFlag", &AmbassadorItemTemplate::AmbassedorCountryFlag);
    b.Field("AmbassedorMainText", &AmbassadorItemTemplate::AmbassedorMainText);
  }
};

// The ambassadors' message window: every message of the mission so far, newest on top.
class AmbassadorsUI : public engine::Component, public IAmbassadorsWindow {
  TOLVARIS_COMPONENT(AmbassadorsUI)
 public:
  static constexpr const char* kNameColor = "#EDFF81";

  const engine::ObjectTemplate* Template = nullptr;
  engine::Ref<engine::GameObject> ScrollParent;
  std::vector<engine::Ref<AmbassadorItemTemplate>> SpawnedItemsOnList;
  // The USA's envoy does not speak for an embassy: its label is a text of its own.
  std::string USA_StaticText;
  // Said while no message has come; hidden by the first.
  engine::Ref<engine::GameObject> EmptyHint;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("Template", &AmbassadorsUI::Template);
    b.Field("ScrollParent", &AmbassadorsUI::ScrollParent);
    b.Field("USA_StaticText", &AmbassadorsUI::USA_StaticText);
    b.Field("EmptyHint", &AmbassadorsUI::EmptyHint);
  }

  void AddNewAmbassadorMessage(const AmbassadorData& data) override;
};
