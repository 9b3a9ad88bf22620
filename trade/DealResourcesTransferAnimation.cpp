/*
 * Plays out a transfer unit by unit in a window, and the sounds its clips call for. ShowTransfer
 * activates the object, and Init adds the lines to the window's copies and starts ShowUnits, which
 * walks first the received side and then the given one with the same pair of counters. Both the
 * end of that walk and the skip button go through Button_Skip, which starts CloseLater; that
 * raises the close event and hides the object. At most one showing and one closing are tracked, by
 * the handles Running and Skipping, and each handle is cleared before its routine ends.
 */
#include "trade/DealResourcesTransferAnimation.h"

#include "audio/AudioBankSO.h"
#include "audio/BankSounds.h"
#include "core/Country.h"
#include "core/GameInstance.h"
#include "core/PersianText.h"
#include "core/ResourceTables.h"
#include "engine/GameObject.h"

namespace {
// A plus sign kept at the number's left in right-to-left text, where the minus sign of Persian
// numbers stands too.
constexpr const char* kPlusSign = "\u200E+";
}  // namespace

void DealResourcesTransferAnimEvent::Event_PlayResource_DealerToIran_Start() {
  PlayBankFX(&AudioBankSO::Sfx_ResourceTransfer_DealerToIran_Start, false);
}

void DealResourcesTransferAnimEvent::Event_PlayResource_DealerToIran_End() {
  PlayBankFX(&AudioBankSO::Sfx_ResourceTransfer_DealerToIran_End, false);
}

void DealResourcesTransferAnimEvent::Event_PlayResource_IranToDealer_Start() {
  PlayBankFX(&AudioBankSO::Sfx_ResourceTransfer_IranToDealer_Start, false);
}

void DealResourcesTransferAnimEvent::Event_PlayResource_IranToDealer_End() {
  PlayBankFX(&AudioBankSO::Sfx_ResourceTransfer_IranToDealer_End, false);
}

void DealResourcesTransferAnimation::Start() {
  // An AnimSpeed of 2 gives 0.5 seconds a unit; zero or a negative speed falls back to one second
  // instead of dividing by it.
  WFS_Delay = AnimSpeed > 0.0f ? 1.0f / AnimSpeed : 1.0f;
}

void DealResourcesTransferAnimation::OnEnable() {
  if (WindowAnimComp) WindowAnimComp->Play(WindowOpenAnimName);
}

void DealResourcesTransferAnimation::OnDisable() {
  // The routines stop with the component; what they would have cleaned up goes now.
  Running = {};
  // Emptied handles keep the next Init from stopping routines that are already gone.
  Skipping = {};
  bClosing = false;
  Reset();
}

void DealResourcesTransferAnimation::Reset() {
  WhatIranOffer.clear();
  WhatDealerOffer.clear();
  ResourceIndex = 0;
  ResourceMaxIndex = 0;
}

void DealResourcesTransferAnimation::ShowTransfer(const OfferLines& given,
                                                  const OfferLines& received) {
  // Activation comes first, since Init starts a routine and routines stop with a hidden component.
  GetGameObject().SetActive(true);
  Init(given, received);
}

void DealResourcesTransferAnimation::Init(const OfferLines& IranOffer,
                                          const OfferLines& DealerOffer) {
  if (auto* burst = ResourceAddedFX.Get()) burst->Clear();
  if (auto* burst = ResourceRemoveFX.Get()) burst->Clear();
  // A transfer arriving while another shows or closes takes the window over: its closing is
  // called off and the showing starts again with both transfers' lines.
  if (Running.IsSet()) StopRoutine(Running);
  if (Skipping.IsSet()) StopRoutine(Skipping);
  Skipping = {};
  // The object is still active while it closes, so OnEnable will not run again and the opening has
  // to be played here.
  if (bClosing && WindowAnimComp) WindowAnimComp->Play(WindowOpenAnimName);
  bClosing = false;
  // Lines are appended, not replaced: if a transfer of 2 units is interrupted by one of 3, all 5
  // are shown from the start. After a showing that ran to its end, Reset has already emptied the
  // copies.
  WhatIranOffer.insert(WhatIranOffer.end(), IranOffer.begin(), IranOffer.end());
  WhatDealerOffer.insert(WhatDealerOffer.end(), DealerOffer.begin(), DealerOffer.end());
  // Both counters start again here, so a transfer after a skipped or hidden one counts from
  // its first unit.
  ResourceIndex = 0;
  ResourceMaxIndex = UnitCount(WhatDealerOffer);
  ShowPartner();
  Running = StartRoutine(ShowUnits());
}

void DealResourcesTransferAnimation::ShowPartner() {
  // Country::Iran, the player's own side, stands for "no partner" here. It leads to the bank's
  // picture and name, as does a partner without visuals.
  const Country partner =
      SelectedCountryEvent ? SelectedCountryEvent->CurrentSelectedCountry : Country::Iran;
  const CountryVisualProperties* country =
      partner != Country::Iran ? GameInstance::CountryVisuals(partner) : nullptr;
  if (DealerFlag) DealerFlag->SetSprite(country ? country->BigFlag : BankPicture);
  if (DealerName) DealerName->SetText(country ? country->Name : BankName);
}

engine::Routine DealResourcesTransferAnimation::ShowUnits() {
  co_await engine::WaitForSeconds{kLeadSeconds};
  co_await engine::WaitForSeconds{kLeadSeconds};
  while (ResourceIndex < ResourceMaxIndex) {
    ShowUnit(WhatDealerOffer);
    PlayAtSpeed(ResourceAnimComp.Get(), Resource_DealerToIran_AnimName);
    // Advanced only after ShowUnit has read the index, and before the wait, so the counter already
    // points at the next unit while this one travels.
    ++ResourceIndex;
    co_await engine::WaitForSeconds{WFS_Delay};
    // The unit has arrived.
    Burst(ResourceAddedFX.Get());
    PlayNotify(true);
  }
  // There is no wait between the sides: the first given unit leaves in the same step in which the
  // last received one arrives.
  ResourceIndex = 0;
  ResourceMaxIndex = UnitCount(WhatIranOffer);
  while (ResourceIndex < ResourceMaxIndex) {
    ShowUnit(WhatIranOffer);
    // The unit leaves.
    Burst(ResourceRemoveFX.Get());
    PlayNotify(false);
    PlayAtSpeed(ResourceAnimComp.Get(), Resource_IranToDealer_AnimName);
    ++ResourceIndex;
    co_await engine::WaitForSeconds{WFS_Delay};
  }
  Reset();
  // This routine ends here by itself; the closing must not stop it from under its own feet.
  Running = {};
  // The natural end takes the skip button's path, so both close with the same animation, sound and
  // delay.
  Button_Skip();
}

void DealResourcesTransferAnimation::PlayNotify(bool added) {
  // Both the label and its animator must be set; with only one of them the shared pair is used, so
  // text and movement stay together.
  const bool own = !added && TextNotifyRemove && TextRemoveAnimComp;
  engine::UIText* label = own ? TextNotifyRemove.Get() : TextNotify.Get();
  if (label != nullptr) {
    label->SetText(added ? kPlusSign + PersianNumber(1) : PersianNumber(-1));
    label->SetColor(added ? TextAddedColor : TextRemoveColor);
  }
  PlayAtSpeed(own ? TextRemoveAnimComp.Get() : TextNotifyAnimComp.Get(),
              added ? TextAddedAnimName : TextRemoveAnimName);
}

void DealResourcesTransferAnimation::ShowUnit(const OfferLines& lines) {
  const ResourceType resource = UnitResource(lines, ResourceIndex);
  const ResourcesVisualProperties* visual = GameInstance::ResourceVisuals(resource);
  // A resource without visuals leaves the previous icon and name standing; its unit still takes
  // its turn.
  if (visual == nullptr) return;
  if (ResourceIcon) ResourceIcon->SetSprite(visual->Icon);
  if (ResourceName) ResourceName->SetText(visual->Name);
}

void DealResourcesTransferAnimation::PlayAtSpeed(engine::Animator* animator,
                                                 const std::string& state) const {
  if (animator == nullptr) return;
  // The clips follow AnimSpeed at each play, but WFS_Delay was worked out in Start: changing the
  // speed later alters the movement and not the wait between units.
  animator->Speed = AnimSpeed;
  animator->Play(state);
}

void DealResourcesTransferAnimation::Burst(engine::UIParticleBurst* burst) const {
  if (burst != nullptr) burst->Emit(ParticleCount);
}

void DealResourcesTransferAnimation::Button_Skip() {
  // bClosing holds off repeated presses until OnDisable or a new Init clears it.
  if (bClosing || !IsActiveAndEnabled()) return;
  bClosing = true;
  if (Running.IsSet()) StopRoutine(Running);
  Running = {};
  if (WindowAnimComp) WindowAnimComp->Play(WindowCloseAnimName);
  PlayBankFX(&AudioBankSO::Sfx_ResourceTransfer_SkipButton, false);
  Skipping = StartRoutine(CloseLater());
}

engine::Routine DealResourcesTransferAnimation::CloseLater() {
  co_await engine::WaitForSeconds{WFS_One};
  // Cleared before the event is raised, so that nothing called from here stops the routine it is
  // running in.
  Skipping = {};
  RaiseIfSet(CloseWindowEvent);
  // Hiding runs OnDisable, which empties the copies and ends the closing.
  GetGameObject().SetActive(false);
}

ResourceType DealResourcesTransferAnimation::UnitResource(const OfferLines& lines, int32_t index) {
  int32_t total = 0;
  // The running total marks where each line's units end. With counts 2 and 3, index 1 falls in the
  // first line (2 > 1) and index 2 in the second (2 > 2 fails, 5 > 2 holds). A line with count 0
  // is passed over.
  for (const SimpleOfferItemData& line : lines) {
    total += line.ResourceCount;
    if (total > index) return line.SourceType;
  }
  return ResourceType::Popularity;
}

int32_t DealResourcesTransferAnimation::UnitCount(const OfferLines& lines) {
  int32_t units = 0;
  for (const SimpleOfferItemData& line : lines) units += line.ResourceCount;
  return units;
}
