/*
 * Declares a screen whose scene references and button handlers are published by name through
 * Reflect, while its progress lives in plain members that are not. The authored buttons call
 * operations without arguments, and these funnel into OnPartySelected, Button_SelectCharacter and
 * Button_Next. ShowMenu has to run at the start of each visit, because it is what returns the
 * progress to the first page.
 */
#pragma once

#include <vector>

#include "core/Channels.h"
#include "core/PlayerTypes.h"
#include "core/StreamScreens.h"
#include "engine/Component.h"
#include "engine/Graphics.h"
#include "engine/Ref.h"
#include "events/CharacterSelectionSO.h"

// Two pages: the player picks a party, then a look. Next appears only once something is
// chosen; on the look page it stores both and asks to leave.
class CharacterSelectionUI : public engine::Component, public ICharacterSelectionScreen {
  TOLVARIS_COMPONENT(CharacterSelectionUI)
 public:
  // Grey marks what is not chosen and white what is. Both are fully opaque, so tinting also resets
  // the alpha of the pictures it touches.
  static constexpr engine::Color kGrey{128, 128, 128, 255};
  static constexpr engine::Color kWhite{255, 255, 255, 255};

  // Shown in turn with CharacterSelectionGroup: ShowParty and ShowCharacterSelection each set
  // both, so the two pages are never left on together.
  engine::Ref<engine::GameObject> PartySelectionGroup;
  engine::Ref<engine::GameObject> Button_Party_Reformist;
  engine::Ref<engine::GameObject> Button_Party_Independent;
  engine::Ref<engine::GameObject> Button_Party_Principlist;
  engine::Ref<engine::GameObject> CharacterSelectionGroup;
  // Shown only if the save already holds a skin.
  engine::Ref<engine::GameObject> Button_DefaultCharacter;
  // The selectable figures, in skin-id order.
  std::vector<engine::Ref<engine::GameObject>> AllCharacters;
  // Hidden whenever a page opens and shown by any choice on it; Update also reads its visibility
  // to decide whether the shine needs work.
  engine::Ref<engine::GameObject> NextButton;
  // The shine drawn over the next button; its strength follows |sin t|.
  engine::Ref<engine::GameObject> NextButtonShine;
  // 0 is the party page, 1 the look page, 2 means the player has left.
  int32_t PageIndex = 0;
  // Holds the tapped party until the second Next passes it to the player; a tap alone saves
  // nothing.
  PartyType SelectedParty = PartyType::Independent;
  // Set by BackFromCongress and cleared by ShowMenu.
  bool CameFromCongress = false;
  VoidChannelSO* ExitFromCharacterSelectionEvent = nullptr;

  // The strings are the names that authored data and buttons refer to, so renaming one here breaks
  // whatever uses it. PageIndex, SelectedParty and CameFromCongress are run-time state and stay
  // out.
  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("PartySelectionGroup", &CharacterSelectionUI::PartySelectionGroup);
    b.Field("Button_Party_Reformist", &CharacterSelectionUI::Button_Party_Reformist);
    b.Field("Button_Party_Independent", &CharacterSelectionUI::Button_Party_Independent);
    b.Field("Button_Party_Principlist", &CharacterSelectionUI::Button_Party_Principlist);
    b.Field("CharacterSelectionGroup", &CharacterSelectionUI::CharacterSelectionGroup);
    b.Field("Button_DefaultCharacter", &CharacterSelectionUI::Button_DefaultCharacter);
    b.Field("AllCharacters", &CharacterSelectionUI::AllCharacters);
    b.Field("NextButton", &CharacterSelectionUI::NextButton);
    b.Field("NextButtonShine", &CharacterSelectionUI::NextButtonShine);
    b.Field("ExitFromCharacterSelectionEvent",
            &CharacterSelectionUI::ExitFromCharacterSelectionEvent);
    b.Operation("Button_Select_Reformist", &CharacterSelectionUI::Button_Select_Reformist);
    b.Operation("Button_Select_Independent", &CharacterSelectionUI::Button_Select_Independent);
    b.Operation("Button_Select_Principlist", &CharacterSelectionUI::Button_Select_Principlist);
    // Only ids 0 to 3 can be reached from authored buttons: a fifth figure needs its own wrapper
    // and its own line here, besides an entry in AllCharacters.
    b.Operation("Button_SelectCharacter_0", &CharacterSelectionUI::Button_SelectCharacter_0);
    b.Operation("Button_SelectCharacter_1", &CharacterSelectionUI::Button_SelectCharacter_1);
    b.Operation("Button_SelectCharacter_2", &CharacterSelectionUI::Button_SelectCharacter_2);
    b.Operation("Button_SelectCharacter_3", &CharacterSelectionUI::Button_SelectCharacter_3);
    b.Operation("Button_DefaultCharacterSelect",
                &CharacterSelectionUI::Button_DefaultCharacterSelect);
    b.Operation("Button_Next", &CharacterSelectionUI::Button_Next);
  }

  void ShowMenu(const CharacterSelectionSO* data) override;
  void CloseMenu() override;
  void Update() override;

  void Button_Select_Reformist() { OnPartySelected(PartyType::Reformist); }
  void Button_Select_Independent() { OnPartySelected(PartyType::Independent); }
  void Button_Select_Principlist() { OnPartySelected(PartyType::Principlist); }
  void Button_SelectCharacter(int32_t skinId);
  // Authored buttons name no argument: one operation per figure.
  void Button_SelectCharacter_0() { Button_SelectCharacter(0); }
  void Button_SelectCharacter_1() { Button_SelectCharacter(1); }
  void Button_SelectCharacter_2() { Button_SelectCharacter(2); }
  void Button_SelectCharacter_3() { Button_SelectCharacter(3); }
  void Button_DefaultCharacterSelect();
  void Button_Next();
  void BackFromCongress();

  void ShowParty();
  void ShowCharacterSelection();
  // Shared end of the three party operations; it lights the button and reveals Next.
  void OnPartySelected(PartyType party);
  void DisablePartyButtons();
  void ToggleButtonWaveAndColor(engine::GameObject* button, bool Active);
  void ChangeCharactersColor(engine::Color color);
  void ChangeCharacterColor(engine::Color color, engine::GameObject& character);

 private:
  // True plays the sound of the Next button, false the sound of making a choice.
  void PlaySound(bool skip);
};
