#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/GameObject.h"

// One look of the player's figure: shown when its skin is the chosen one.
class PlayerSkinActivator : public engine::Component {
  TOLVARIS_COMPONENT(PlayerSkinActivator)
 public:
  int32_t SkinID = 0;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("SkinID", &PlayerSkinActivator::SkinID);
  }

  void Active(int32_t ChosenSkinID) { GetGameObject().SetActive(ChosenSkinID == SkinID); }
};
