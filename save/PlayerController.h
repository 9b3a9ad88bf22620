#pragma once

#include <cstdint>
#include <vector>

#include "core/PlayerSkinActivator.h"
#include "core/PlayerTypes.h"
#include "engine/Component.h"
#include "engine/Ref.h"

// The player state shared by every scene: popularity, party, newspaper performance, look.
class PlayerController : public engine::Component {
  TOLVARIS_COMPONENT(PlayerController)
 public:
  float Popularity = 100.0f;
  PartyType PlayerParty = PartyType::Independent;
  NewspaperPerformance PlayerCurrentNewspaperPerformance = NewspaperPerformance::Excellent;
  std::vector<engine::Ref<PlayerSkinActivator>> PlayerSkins;
  int32_t SkinID = -1;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("Popularity", &PlayerController::Popularity);
    b.Field("PlayerParty", &PlayerController::PlayerParty);
    b.Field("PlayerCurrentNewspaperPerformance",
            &PlayerController::PlayerCurrentNewspaperPerformance);
    b.Field("PlayerSkins", &PlayerController::PlayerSkins);
    b.Field("SkinID", &PlayerController::SkinID);
  }

  void Start() override;

  // Sets popularity outright and stores it at once.
  void InitPopularity(float InitValue);
  void SetPlayerParty(PartyType partyType) { PlayerParty = partyType; }
  // Shows the saved look, hides the others; nothing happens when no look is saved.
  void ActiveCurrentAvatar();
  // Authoring: collects every look of the scene, inactive ones included.
  void FindAllSkins();
};
