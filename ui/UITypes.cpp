/*
 * Hands the shared UI component classes to the type registry, one template call for each, and
 * keeps no state of its own; a component class added to this set needs its include and its line
 * here.
 */
#include "ui/UITypes.h"

#include "engine/TypeRegistry.h"
#include "ui/ButtonAction.h"
#include "ui/CanvasSafeArea.h"
#include "ui/ChannelRaiser.h"
#include "ui/InvertedMask.h"
#include "ui/ListBoxMaker.h"
#include "ui/PlayerInput.h"
#include "ui/SubtitleText.h"
#include "ui/typewriterUI_v2.h"

void RegisterUiTypes(engine::TypeRegistry& registry) {
  registry.RegisterComponent<PlayerInput>();
  registry.RegisterComponent<ButtonAction>();
  registry.RegisterComponent<ListBoxMaker>();
  registry.RegisterComponent<typewriterUI_v2>();
  registry.RegisterComponent<SubtitleText>();
  registry.RegisterComponent<ChannelRaiser>();
  registry.RegisterComponent<CanvasSafeArea>();
  registry.RegisterComponent<InvertedMask>();
}
