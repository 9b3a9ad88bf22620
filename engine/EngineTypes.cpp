/*
 * Registers the engine's built-in component and asset types in a TypeRegistry, so that scene
 * descriptions can use them. TOLVARIS_COMPONENT only gives a class its name and type info, so a
 * new engine component also needs a line here. Engine's constructor registers ObjectTemplate but
 * does not call this function itself, so it has to run on the engine's Types() before a scene that
 * uses these types is loaded.
 */
#include "engine/EngineTypes.h"

#include "engine/Animator.h"
#include "engine/AudioClip.h"
#include "engine/Camera.h"
#include "engine/TypeRegistry.h"
#include "engine/World2D.h"
#include "engine/WorldShapes.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/UIParticleBurst.h"
#include "engine/ui/UIShapes.h"

namespace engine {
void RegisterEngineTypes(TypeRegistry& registry) {
  registry.RegisterComponent<Animator>();
  registry.RegisterComponent<Camera>();
  // AudioClip derives from Asset, not Component, hence the other registration call.
  registry.RegisterAsset<AudioClip>();
  registry.RegisterAsset<Theme>();

  registry.RegisterComponent<Transform2D>();
  registry.RegisterComponent<SpriteRenderer>();
  registry.RegisterComponent<BoxCollider2D>();
  registry.RegisterComponent<PolygonRenderer>();
  registry.RegisterComponent<PolygonCollider2D>();

  registry.RegisterComponent<RectTransform>();
  registry.RegisterComponent<Canvas>();
  registry.RegisterComponent<UIImage>();
  registry.RegisterComponent<UIText>();
  registry.RegisterComponent<UIGroup>();
  registry.RegisterComponent<UIMask>();
  registry.RegisterComponent<UIButton>();
  registry.RegisterComponent<UIDragHandle>();
  registry.RegisterComponent<UIToggle>();
  registry.RegisterComponent<UISlider>();
  registry.RegisterComponent<UIInputField>();
  registry.RegisterComponent<UIDropdown>();
  registry.RegisterComponent<UIScrollView>();
  registry.RegisterComponent<UIParticleBurst>();
  registry.RegisterComponent<UIPolygon>();
  registry.RegisterComponent<UILineChart>();
  registry.RegisterComponent<UIBarChart>();
  registry.RegisterComponent<LayoutElement>();
  registry.RegisterComponent<HorizontalLayout>();
  registry.RegisterComponent<VerticalLayout>();
  registry.RegisterComponent<GridLayout>();
}
}  // namespace engine
