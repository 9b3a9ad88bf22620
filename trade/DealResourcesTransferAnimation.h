#pragma once

#include <cstdint>
#include <string>

#include "core/Channels.h"
#include "core/ResourceType.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/UIParticleBurst.h"
#include "trade/MissionScreens.h"
#include "trade/Offers.h"

// The sounds of the moving resource, called by the window's animation clips at the moments
// they mark (a unit leaving one side, reaching the other).
class DealResourcesTransferAnimEvent : public engine::Component {
  TOLVARIS_COMPONENT(DealResourcesTransferAnimEvent)
 public:
  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Operation("Event_PlayResource_DealerToIran_Start",
                &DealResourcesTransferAnimEvent::Event_PlayResource_DealerToIran_Start);
    b.Operation("Event_PlayResource_DealerToIran_End",
                &DealResourcesTransferAnimEvent::Event_PlayResource_DealerToIran_End);
    b.Operation("Event_PlayResource_IranToDealer_Start",
                &DealResourcesTransferAnimEvent::Event_PlayResource_IranToDealer_Start);
    b.Operation("Event_PlayResource_IranToDealer_End",
                &DealResourcesTransferAnimEvent::Event_PlayResource_IranToDealer_End);
  }

  void Event_PlayResource_DealerToIran_Start();
  void Event_PlayResource_DealerToIran_End();
  void Event_PlayResource_IranToDealer_Start();
  void Event_PlayResource_IranToDealer_End();
};

// The window that shows a settled exchange or a bank withdrawal one unit at a time: first each
// unit the player receives with a "+1", then each unit he gives with a "-1"; then it closes
// itself, or earlier when skipped. It only shows: the trade is applied before it opens.
class DealResourcesTransferAnimation : public engine::Component, public IResourceTransfer {
  TOLVARIS_COMPONENT(DealResourcesTransferAnimation)
 public:
  static constexpr float kCloseSeconds = 1.0f;
  // The window waits this long, twice, before the first unit moves.
  static constexpr float kLeadSeconds = 1.0f;

  // Its own copies of the two sides: the player's, and what he receives.
  OfferLines WhatIranOffer;
  OfferLines WhatDealerOffer;
  // The unit shown of the side being shown, and that side's number of units.
  int32_t ResourceIndex = 0;
  int32_t ResourceMaxIndex = 0;
  engine::Ref<engine::UIImage> ResourceIcon;
  engine::Ref<engine::UIText> ResourceName;
  engine::Ref<engine::UIText> TextNotify;
  // The "-1" has a label and animator of its own when these are set: the first unit leaving
  // sets off the moment the last one arrives, and one label would cut that "+1" short.
  engine::Ref<engine::UIText> TextNotifyRemove;
  engine::Ref<engine::Animator> TextRemoveAnimComp;
  // The partner's picture, and its name under it.
  engine::Ref<engine::UIImage> DealerFlag;
  engine::Ref<engine::UIText> DealerName;
  // Shown on the partner's side when no partner is selected: the bank's withdrawals.
  std::string BankPicture = "icons/building-bank";
  std::string BankName;
  engine::Ref<engine::Animator> ResourceAnimComp;
  std::string Resource_DealerToIran_AnimName = "A_Resource_DealerToIran";
  std::string Resource_IranToDealer_AnimName = "A_Resource_IranToDealer";
  float AnimSpeed = 1.0f;
  engine::Ref<engine::Animator> TextNotifyAnimComp;
  std::string TextAddedAnimName = "A_TextNotify_Added";
  std::string TextRemoveAnimName = "A_TextNotify_Removed";
  // The label's colour for each stage; its animations move and fade it (through a group).
  engine::Color TextAddedColor{61, 220, 132, 255};
  engine::Color TextRemoveColor{255, 90, 79, 255};
  engine::Ref<engine::UIParticleBurst> ResourceAddedFX;
  engine::Ref<engine::UIParticleBurst> ResourceRemoveFX;
  int32_t ParticleCount = 14;
  // The window's own animator: it opens with WindowOpenAnimName and closes with
  // WindowCloseAnimName.
  engine::Ref<engine::Animator> WindowAnimComp;
  std::string WindowOpenAnimName = "A_Transfer_Page_Open";
  std::string WindowCloseAnimName = "A_Transfer_Page_Close";
  VoidChannelSO* CloseWindowEvent = nullptr;
  SelectedCountryChannelSO* SelectedCountryEvent = nullptr;
  // 1 ÷ AnimSpeed seconds, made when the component starts: one unit's passage.
  float WFS_Delay = 1.0f;
  float WFS_One = 1.0f;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("ResourceIcon", &DealResourcesTransferAnimation::ResourceIcon);
    b.Field("ResourceName", &DealResourcesTransferAnimation::ResourceName);
    b.Field("TextNotify", &DealResourcesTransferAnimation::TextNotify);
    b.Field("TextNotifyRemove", &DealResourcesTransferAnimation::TextNotifyRemove);
    b.Field("TextRemoveAnimComp", &DealResourcesTransferAnimation::TextRemoveAnimComp);
    b.Field("DealerFlag", &DealResourcesTransferAnimation::DealerFlag);
    b.Field("DealerName", &DealResourcesTransferAnimation::DealerName);
    b.Field("BankPicture", &DealResourcesTransferAnimation::BankPicture);
    b.Field("BankName", &DealResourcesTransferAnimation::BankName);
    b.Field("ResourceAnimComp", &DealResourcesTransferAnimation::ResourceAnimComp);
    b.Field("Resource_DealerToIran_AnimName",
            &DealResourcesTransferAnimation::Resource_DealerToIran_AnimName);
    b.Field("Resource_IranToDealer_AnimName",
            &DealResourcesTransferAnimation::Resource_IranToDealer_AnimName);
    b.Field("AnimSpeed", &DealResourcesTransferAnimation::AnimSpeed);
    b.Field("TextNotifyAnimComp", &DealResourcesTransferAnimation::TextNotifyAnimComp);
    b.Field("TextAddedAnimName", &DealResourcesTransferAnimation::TextAddedAnimName);
    b.Field("TextRemoveAnimName", &DealResourcesTransferAnimation::TextRemoveAnimName);
    b.Field("TextAddedColor", &DealResourcesTransferAnimation::TextAddedColor);
    b.Field("TextRemoveColor", &DealResourcesTransferAnimation::TextRemoveColor);
    b.Field("ResourceAddedFX", &DealResourcesTransferAnimation::ResourceAddedFX);
    b.Field("ResourceRemoveFX", &DealResourcesTransferAnimation::ResourceRemoveFX);
    b.Field("ParticleCount", &DealResourcesTransferAnimation::ParticleCount);
    b.Field("WindowAnimComp", &DealResourcesTransferAnimation::WindowAnimComp);
    b.Field("WindowOpenAnimName", &DealResourcesTransferAnimation::WindowOpenAnimName);
    b.Field("WindowCloseAnimName", &DealResourcesTransferAnimation::WindowCloseAnimName);
    b.Field("CloseWindowEvent", &DealResourcesTransferAnimation::CloseWindowEvent);
    b.Field("SelectedCountryEvent", &DealResourcesTransferAnimation::SelectedCountryEvent);
    b.Operation("Button_Skip", &DealResourcesTransferAnimation::Button_Skip);
  }

  void Start() override;
  void OnEnable() override;
  // Hidden by anything but its own closing too: the showing stops and its copies go.
  void OnDisable() override;

  // Shows the window, then Init.
  void ShowTransfer(const OfferLines& given, const OfferLines& received) override;
  // The player's side and the side he receives; the window is showing already.
  void Init(const OfferLines& IranOffer, const OfferLines& DealerOffer);
  // The skip button, and the routine's own end: closes once, however often it is pressed.
  void Button_Skip();

  // The resource of unit `index` of `lines`, counting each line's units in order; Popularity
  // past the last one.
  static ResourceType UnitResource(const OfferLines& lines, int32_t index);
  static int32_t UnitCount(const OfferLines& lines);

  bool IsClosing() const { return bClosing; }

 private:
  engine::Routine ShowUnits();
  engine::Routine CloseLater();
  void ShowUnit(const OfferLines& lines);
  void ShowPartner();
  // Writes the label's text and colour as its animation starts, so a label still rising keeps
  // what it says.
  void PlayNotify(bool added);
  void PlayAtSpeed(engine::Animator* animator, const std::string& state) const;
  void Burst(engine::UIParticleBurst* burst) const;
  void Reset();

  engine::RoutineHandle Running;
  engine::RoutineHandle Skipping;
  bool bClosing = false;
};
