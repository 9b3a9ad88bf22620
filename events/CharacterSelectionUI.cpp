/*
 * Runs a choice in two steps, with PageIndex deciding what Next does: at 0 it moves from party to
 * look, at 1 it hands over the party and raises the exit event, at 2 it only clicks. The two
 * choices are stored at different times: a look is saved as soon as its figure is tapped, while
 * the party waits in SelectedParty until the second Next. Both pages mark the choice by greying
 * every option and then whitening the picked one, and both hide Next on entry so that only a tap
 * brings it back.
 */
#include "events/CharacterSelectionUI.h"

#include <cmath>

#include "audio/BankSounds.h"
#include "core/GameInstance.h"
#include "core/IAnalyticsClient.h"
#include "core/LoadingManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/UIGraphics.h"
#include "save/PlayerController.h"
#include "save/SaveManager.h"

namespace {

// References left unset in the scene are skipped, so a layout may lack some of these objects.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// Every picture of an object and its children takes the colour.
std::vector<engine::UIImage*> Images(engine::GameObject& object) {
  std::vector<engine::UIImage*> images;
  object.GetComponentsInChildren(images, true);
  return images;
}

void Tint(engine::GameObject& object, engine::Color color) {
  for (auto* image : Images(object)) image->SetColor(color);
}

}  // namespace

void CharacterSelectionUI::PlaySound(bool skip) {
  PlayBankFXOnce(skip ? &AudioBankSO::Sfx_ResourceTransfer_SkipButton
                      : &AudioBankSO::SFX_Office_MainButton);
}

// The data argument is not used. SelectedParty keeps its earlier value, but that cannot be
// confirmed by accident: ShowParty hides Next until a party is tapped.
void CharacterSelectionUI::ShowMenu(const CharacterSelectionSO*) {
  PageIndex = 0;
  CameFromCongress = false;
  ChangeCharactersColor(kGrey);
  ShowParty();
}

void CharacterSelectionUI::CloseMenu() {
  // The loading manager, when there is one, takes the screen away after a delay; without it the
  // screen is switched off at once.
  if (LoadingManager* loading = GameInstance::Locate<LoadingManager>())
    loading->UnloadObjectByDelay(&GetGameObject());
  else
    GetGameObject().SetActive(false);
}

void CharacterSelectionUI::ShowParty() {
  Show(PartySelectionGroup, true);
  Show(CharacterSelectionGroup, false);
  // Next waits for a party.
  Show(NextButton, false);
  DisablePartyButtons();
}

void CharacterSelectionUI::ShowCharacterSelection() {
  Show(PartySelectionGroup, false);
  Show(CharacterSelectionGroup, true);
  Show(NextButton, false);
  // Keeping the previous look is offered only when there is one: a new save has none.
  SaveManager* save = GameInstance::Locate<SaveManager>();
  Show(Button_DefaultCharacter, save != nullptr && save->DoesPlayerSkinExist());
}

void CharacterSelectionUI::DisablePartyButtons() {
  for (auto* button : {Button_Party_Reformist.Get(), Button_Party_Independent.Get(),
                       Button_Party_Principlist.Get()})
    ToggleButtonWaveAndColor(button, false);
}

void CharacterSelectionUI::ToggleButtonWaveAndColor(engine::GameObject* button, bool Active) {
  if (button == nullptr) return;
  Tint(*button, Active ? kWhite : kGrey);
  // The wave is a glow drawn behind the chosen button.
  if (engine::GameObject* wave = button->FindChild("Wave")) {
    wave->SetActive(Active);
    // The wave is a child of the button, so the tint above has coloured it too; this has to come
    // second to keep the glow from staying grey.
    Tint(*wave, kWhite);
  }
}

void CharacterSelectionUI::OnPartySelected(PartyType party) {
  SelectedParty = party;
  // All three are dimmed before one is lit, so changing from one party to another never leaves two
  // glowing.
  DisablePartyButtons();
  Show(NextButton, true);
  PlaySound(false);
  // Any value other than Reformist or Principlist lights the Independent button.
  engine::GameObject* chosen = party == PartyType::Reformist     ? Button_Party_Reformist.Get()
                               : party == PartyType::Principlist ? Button_Party_Principlist.Get()
                                                                 : Button_Party_Independent.Get();
  ToggleButtonWaveAndColor(chosen, true);
}

void CharacterSelectionUI::ChangeCharactersColor(engine::Color color) {
  for (auto& character : AllCharacters)
    if (engine::GameObject* object = character.Get()) ChangeCharacterColor(color, *object);
}

void CharacterSelectionUI::ChangeCharacterColor(engine::Color color,
                                                engine::GameObject& character) {
  Tint(character, color);
}

// The skin id is also the index into AllCharacters: id 2 lights the third figure. An id outside
// the list lights none.
void CharacterSelectionUI::Button_SelectCharacter(int32_t skinId) {
  if (SaveManager* save = GameInstance::Locate<SaveManager>()) save->SavePlayerSkinID(skinId);
  if (auto* player = GameInstance::Locate<PlayerController>()) player->SkinID = skinId;
  // Clears the previous pick, and also the all-white state left by Button_DefaultCharacterSelect.
  ChangeCharactersColor(kGrey);
  if (skinId >= 0 && static_cast<size_t>(skinId) < AllCharacters.size())
    if (engine::GameObject* figure = AllCharacters[static_cast<size_t>(skinId)].Get())
      ChangeCharacterColor(kWhite, *figure);
  Show(NextButton, true);
  PlaySound(false);
}

void CharacterSelectionUI::Button_DefaultCharacterSelect() {
  // No skin id is stored: the look stored before (or the scene's default) stays.
  ChangeCharactersColor(kWhite);
  Show(NextButton, true);
  PlaySound(false);
}

void CharacterSelectionUI::Button_Next() {
  PlaySound(true);
  if (PageIndex == 0) {
    PageIndex = 1;
    ShowCharacterSelection();
  } else if (PageIndex == 1) {
    // Moved on before the work below, so another tap neither stores the party nor raises the event
    // again until ShowMenu or BackFromCongress returns the page to 0.
    PageIndex = 2;
    // The party is stored before leaving: what comes next reads it.
    if (auto* player = GameInstance::Locate<PlayerController>())
      player->SetPlayerParty(SelectedParty);
    if (SaveManager* save = GameInstance::Locate<SaveManager>()) save->SavePlayerParty();
    // The chosen look goes on show at once: the congress that follows shows the player.
    if (auto* player = GameInstance::Locate<PlayerController>()) player->ActiveCurrentAvatar();
    if (auto* analytics = GameInstance::Locate<IAnalyticsClient>()) {
      analytics->AnalyticsPlayerParty();
      analytics->AnalyticsCharacterSelection();
    }
    // Comes last, so listeners run after the party, avatar and analytics calls have been made.
    RaiseIfSet(ExitFromCharacterSelectionEvent);
  }
}

// Starts again at the party page, but unlike ShowMenu leaves the figures' colours as they were.
void CharacterSelectionUI::BackFromCongress() {
  PageIndex = 0;
  CameFromCongress = true;
  ShowParty();
}

void CharacterSelectionUI::Update() {
  engine::GameObject* shine = NextButtonShine.Get();
  if (shine == nullptr || !NextButton || !NextButton->ActiveInHierarchy()) return;
  // The absolute value keeps the strength between 0 and 1, so the alpha fits a byte: at 0.5 s the
  // sine is 0.479 and the alpha 122. One pulse lasts pi seconds.
  float strength = std::fabs(std::sin(static_cast<float>(GetEngine().GetTime().UnscaledTime)));
  for (auto* image : Images(*shine)) image->SetAlpha(static_cast<uint8_t>(255.0f * strength));
}
