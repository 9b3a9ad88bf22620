/*
 * Fills one set of three titles and three columns with either the political or the financial
 * newspaper, and sets the buttons to match. Both ShowNewspaper overloads write the labels, start
 * the load animation and then settle the tabs; the tab buttons simply call the overloads again,
 * raise their event and play a sound. OpenedFromOfficeMenu, set on each showing, decides which of
 * the two exits works: Button_Exit in the office, Button_Confirm in the stream. The two data
 * pointers outlive a showing, so a call with null shows the earlier data again.
 */
#include "events/NewspaperUI.h"

#include "audio/BankSounds.h"
#include "core/GameInstance.h"
#include "core/LoadingManager.h"
#include "engine/GameObject.h"
#include "save/PlayerController.h"
#include "trade/MissionDataSO.h"
#include "trade/MissionIO.h"

namespace {

void SetShown(engine::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

void SetLabel(engine::UIText* label, const std::string& text) {
  if (label != nullptr) label->SetText(text);
}

}  // namespace

// An animator assigned in the data is kept; the one on this object is only the fallback.
void NewspaperUI::Awake() {
  if (!NewspaperAnimator) NewspaperAnimator = GetGameObject().GetComponent<engine::Animator>();
}

void NewspaperUI::ShowNewspaper(bool OpenFromOfficeMenu, const NewspaperSO* newsData) {
  if (newsData != nullptr) NewspaperData = newsData;
  OpenedFromOfficeMenu = OpenFromOfficeMenu;
  // Each political showing arms the confirm button again.
  bConfirmed = false;
  SetShown(ConfirmButton.Get(), !OpenFromOfficeMenu);
  SetShown(ExitButton.Get(), OpenFromOfficeMenu);
  // Both kinds of newspaper share these labels, so the titles are written on every showing, or the
  // other kind's names would stay above the columns.
  SetTitles(ReformistName, IndependentName, PrinciplistName);

  // Read now, not when the screen comes up: the nobleman's newspaper sets the performance for
  // this call only.
  const PlayerController* player = GameInstance::Locate<PlayerController>();
  // Without a player the texts fall back to the Independent party and Medium performance.
  const PartyType party = player ? player->PlayerParty : PartyType::Independent;
  const NewspaperPerformance performance =
      player ? player->PlayerCurrentNewspaperPerformance : NewspaperPerformance::Medium;
  // With no data ever given the columns are emptied, so nothing from an earlier showing is left in
  // them.
  if (NewspaperData != nullptr)
    SetTexts(NewspaperData->GetReformistNews(party, performance),
             NewspaperData->GetIndependentNews(party, performance),
             NewspaperData->GetPrinciplistNews(party, performance));
  else
    SetTexts({}, {}, {});
  PlayLoad();
  if (OpenFromOfficeMenu) {
    DrawTabs(true);
  } else {
    // DrawTab would activate the tabs, so the stream hides them directly instead of calling
    // DrawTabs.
    if (PoliticalButton) PoliticalButton->GetGameObject().SetActive(false);
    if (FinancialButton) FinancialButton->GetGameObject().SetActive(false);
  }
}

void NewspaperUI::ShowNewspaper(const NewspaperFinancialSO* newsData) {
  if (newsData != nullptr) FinancialNewspaperData = newsData;
  // Setting this also shuts out Button_Confirm, so bConfirmed needs no reset here.
  OpenedFromOfficeMenu = true;
  SetShown(ConfirmButton.Get(), false);
  SetShown(ExitButton.Get(), true);
  SetTitles(FinancialName_01, FinancialName_02, FinancialName_03);
  if (FinancialNewspaperData != nullptr)
    SetTexts(FinancialNewspaperData->Reformist, FinancialNewspaperData->Independent,
             FinancialNewspaperData->Principlist);
  else
    SetTexts({}, {}, {});
  PlayLoad();
  DrawTabs(false);
}

// Hands the object to the loading manager to unload; where there is none, it is only deactivated.
void NewspaperUI::CloseNewspaper() {
  if (LoadingManager* loading = GameInstance::Locate<LoadingManager>())
    loading->UnloadObjectByDelay(&GetGameObject());
  else
    GetGameObject().SetActive(false);
}

void NewspaperUI::Button_Exit() {
  if (OpenedFromOfficeMenu) RaiseIfSet(IOExitEvent);
}

void NewspaperUI::Button_Confirm() {
  if (OpenedFromOfficeMenu || bConfirmed) return;
  // Set before the event is raised, so a second tap, or a listener that calls back in, raises
  // nothing more.
  bConfirmed = true;
  RaiseIfSet(ConfirmExitEvent);
}

void NewspaperUI::Button_PliticalNewspaper() {
  // Null keeps the political data already held; its texts are looked up anew with the player's
  // present party and performance.
  ShowNewspaper(true, nullptr);
  RaiseIfSet(PoliticalSelectEvent);
  PlayBankFXOnce(&AudioBankSO::SFX_Newspaper_SwitchButton);
}

void NewspaperUI::Button_FinancialNewspaper() {
  // When the mission has no financial paper this passes null, and the overload falls back on the
  // one shown before.
  ShowNewspaper(MissionFinancialNewspaper());
  RaiseIfSet(FinancialSelectEvent);
  PlayBankFXOnce(&AudioBankSO::SFX_Newspaper_SwitchButton);
}

void NewspaperUI::Event_PlayNewspaper_Open_SFX() {
  PlayBankFXOnce(&AudioBankSO::SFX_Newspaper_OpenNewspaper);
}

const NewspaperFinancialSO* NewspaperUI::MissionFinancialNewspaper() const {
  // One mission to a turn, and the scene is built again for every turn: the turn's mission
  // element is the one in the office.
  const MissionIO* mission = GameInstance::Locate<MissionIO>(true);
  const MissionDataSO* data = mission ? mission->MissionData : nullptr;
  return data ? data->FinancialMissionNewspaper.As<NewspaperFinancialSO>() : nullptr;
}

void NewspaperUI::SetTexts(const std::string& reformist, const std::string& independent,
                           const std::string& principlist) {
  SetLabel(ReformistText.Get(), reformist);
  SetLabel(IndependentText.Get(), independent);
  SetLabel(PrinciplistText.Get(), principlist);
}

void NewspaperUI::SetTitles(const std::string& reformist, const std::string& independent,
                            const std::string& principlist) {
  SetLabel(ReformistTitle.Get(), reformist);
  SetLabel(IndependentTitle.Get(), independent);
  SetLabel(PrinciplistTitle.Get(), principlist);
}

void NewspaperUI::DrawTabs(bool politicalSelected) {
  DrawTab(PoliticalButton.Get(), politicalSelected);
  // DrawTab activates its tab, so the hiding below has to come after both calls. A financial paper
  // already held keeps the tab even if the mission offers none.
  DrawTab(FinancialButton.Get(), !politicalSelected);
  // A mission without a financial paper would open three empty columns: no tab leads there.
  if (FinancialButton && politicalSelected && FinancialNewspaperData == nullptr &&
      MissionFinancialNewspaper() == nullptr)
    FinancialButton->GetGameObject().SetActive(false);
}

// Sprite and click state change together; a tab without an image on its own object still gets the
// right click state.
void NewspaperUI::DrawTab(engine::UIButton* tab, bool selected) {
  if (tab == nullptr) return;
  tab->GetGameObject().SetActive(true);
  if (auto* image = tab->GetGameObject().GetComponent<engine::UIImage>())
    image->SetSprite(selected ? ButtonSelectedSprite : ButtonNormalSprite);
  // The tab on show takes no click: choosing it again would only replay the load.
  tab->Interactable = !selected;
}

void NewspaperUI::PlayLoad() {
  if (!NewspaperAnimator) return;
  NewspaperAnimator->Play(kLoadAnimation);
}
