#pragma once

#include <string>
#include <vector>

#include "core/SerializedBaseData.h"
#include "engine/Input.h"

// One look of the player's figure. Pictures and animations are names of sprites and animator
// states authored on the figure.
struct Skins {
  static constexpr const char* TypeName = "Skins";
  int32_t ID = 0;
  std::string CharacterPrefab;
  engine::Vector2 PositionOffset;
  std::string Animation_IdleCharacterSelection;
  std::string Animation_IdleOnOffice;
  std::string Animation_SpecialInterview;
  std::string Animation_Spokesperson;
  template <class B>
  static void Reflect(B& b) {
    b.Field("ID", &Skins::ID);
    b.Field("CharacterPrefab", &Skins::CharacterPrefab);
    b.Field("PositionOffset", &Skins::PositionOffset);
    b.Field("Animation_IdleCharacterSelection", &Skins::Animation_IdleCharacterSelection);
    b.Field("Animation_IdleOnOffice", &Skins::Animation_IdleOnOffice);
    b.Field("Animation_SpecialInterview", &Skins::Animation_SpecialInterview);
    b.Field("Animation_Spokesperson", &Skins::Animation_Spokesperson);
  }
};

// The looks the player can choose, by skin id.
class PlayerVisualSO : public SerializedBaseData {
  TOLVARIS_ASSET(PlayerVisualSO)
 public:
  std::vector<Skins> CharacterSkin;
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("CharacterSkin", &PlayerVisualSO::CharacterSkin);
  }
  // Authoring: each look's id becomes its position in the list.
  void UpdateSkinIDs() {
    for (size_t i = 0; i < CharacterSkin.size(); ++i) CharacterSkin[i].ID = static_cast<int32_t>(i);
  }
  // The office idle animation of the look, or empty.
  std::string GetAnimationClip(int32_t characterID) const {
    for (const Skins& skin : CharacterSkin)
      if (skin.ID == characterID) return skin.Animation_IdleOnOffice;
    return {};
  }
};
