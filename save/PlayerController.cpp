/*
 * Fills the player state from the save store when the scene starts and shows the saved look on the
 * collected skins. The store is looked up anew for each use; without one, the members keep the
 * values they have.
 */
#include "save/PlayerController.h"

#include "core/GameInstance.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "save/SaveManager.h"

namespace {
SaveManager* Save() {
  return GameInstance::Locate<SaveManager>();
}
}  // namespace

void PlayerController::Start() {
  SaveManager* save = Save();
  if (save == nullptr) {
    engine::Log::Warning("PlayerController: no save store in the scene; keeping the defaults");
    return;
  }
  Popularity = save->LoadLastPlayerPopularity();
  PlayerParty = save->LoadPlayerParty();
  PlayerCurrentNewspaperPerformance = save->LoadPlayerNewspaper();
  ActiveCurrentAvatar();
}

void PlayerController::InitPopularity(float InitValue) {
  Popularity = InitValue;
  // Popularity must be set first: this call passes no value, and SaveManager reads the member back
  // from the PlayerController it locates.
  if (SaveManager* save = Save()) save->SaveCurrentPlayerPopularity();
}

void PlayerController::ActiveCurrentAvatar() {
  SaveManager* save = Save();
  if (save == nullptr || !save->DoesPlayerSkinExist()) return;
  SkinID = save->LoadPlayerSkinID();
  for (const auto& skin : PlayerSkins)
    if (PlayerSkinActivator* activator = skin.Get()) activator->Active(SkinID);
}

void PlayerController::FindAllSkins() {
  PlayerSkins.clear();
  for (PlayerSkinActivator* skin : GetScene().FindObjectsOfType<PlayerSkinActivator>(true))
    PlayerSkins.emplace_back(skin);
}
