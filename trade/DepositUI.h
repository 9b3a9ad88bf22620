#pragma once

#include <string>
#include <vector>

#include "core/ResourceTables.h"
#include "engine/AudioClip.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "trade/MissionPages.h"
#include "trade/MissionScreens.h"
#include "trade/Offers.h"
#include "trade/ResourceItemOnTradeTemplate.h"
#include "tutorial/TutorialListDataSO.h"

class MissionIO;

// The national bank's page: the player takes units from the bank's stock up to the mission's
// capacity and confirms; the mission adds them to the inventory and records their value as
// borrowed. Taking more than half of the capacity closes the bank for a countdown of mission
// time. Nothing of it is saved but the done flag of its tutorial.
class DepositUI : public engine::Component, public IDepositPage, public IDepositAnnouncer {
  TOLVARIS_COMPONENT(DepositUI)
 public:
  static constexpr float kFullCapacityMessageSeconds = 1.0f;
  // Above this share of the capacity a confirmed withdrawal closes the bank.
  static constexpr float kLockShare = 0.5f;

  std::vector<Resource> DefaultBankResources;
  float FullCapacity = 100.0f;
  float CurrentCapacity = 0.0f;
  float CapacityProgressValue = 1.0f;
  engine::Ref<engine::RectTransform> CapacityProgressTop;
  engine::Ref<engine::UIText> ResultCountText;
  // {0} the value taken, {1} the capacity, both in Persian digits.
  std::string ResultCountFormat = "{0} / {1}";
  OfferLines WhatGotFromBank;
  std::vector<engine::Ref<ResourceItemOnTradeTemplate>> BankResourceUIList;
  std::vector<engine::Ref<ResourceItemOnTradeTemplate>> IranResourceUIList;
  // Where the two lists are made. A root with a layout box places the tiles; one without
  // gets them in rows of five, ResourceTemplateWidth × 0.75 and ResourceTemplateHeight × 0.9
  // apart.
  engine::Ref<engine::GameObject> BankInventoryRoot;
  engine::Ref<engine::GameObject> IranInventoryRoot;
  const engine::ObjectTemplate* ResourceTemplate = nullptr;
  float ResourceTemplateWidth = 200.0f;
  float ResourceTemplateHeight = 200.0f;
  engine::Ref<engine::GameObject> FullCapacityMessage;
  float DepositUnlockTime = 120.0f;
  engine::Ref<engine::GameObject> Cargo;
  engine::Ref<engine::UIText> CargoTimer;
  // {0} the remaining time as m:ss in Persian digits.
  std::string CargoTimerFormat = "{0}";
  const TutorialListDataSO* DepositTutorial = nullptr;
  std::string DepositSaveFileName = "DepositSaveFileName_Tutorial";
  std::string MessageOnOpenDeposit;
  const engine::AudioClip* MessageOnOpenDepositVoice = nullptr;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("FullCapacity", &DepositUI::FullCapacity);
    b.Field("CapacityProgressTop", &DepositUI::CapacityProgressTop);
    b.Field("ResultCountText", &DepositUI::ResultCountText);
    b.Field("ResultCountFormat", &DepositUI::ResultCountFormat);
    b.Field("BankInventoryRoot", &DepositUI::BankInventoryRoot);
    b.Field("IranInventoryRoot", &DepositUI::IranInventoryRoot);
    b.Field("ResourceTemplate", &DepositUI::ResourceTemplate);
    b.Field("ResourceTemplateWidth", &DepositUI::ResourceTemplateWidth);
    b.Field("ResourceTemplateHeight", &DepositUI::ResourceTemplateHeight);
    b.Field("FullCapacityMessage", &DepositUI::FullCapacityMessage);
    b.Field("DepositUnlockTime", &DepositUI::DepositUnlockTime);
    b.Field("Cargo", &DepositUI::Cargo);
    b.Field("CargoTimer", &DepositUI::CargoTimer);
    b.Field("CargoTimerFormat", &DepositUI::CargoTimerFormat);
    b.Field("DepositTutorial", &DepositUI::DepositTutorial);
    b.Field("DepositSaveFileName", &DepositUI::DepositSaveFileName);
    b.Field("MessageOnOpenDeposit", &DepositUI::MessageOnOpenDeposit);
    b.Field("MessageOnOpenDepositVoice", &DepositUI::MessageOnOpenDepositVoice);
    b.Operation("Button_Accept", &DepositUI::Button_Accept);
  }

  // Each time the page shows: the bank's list is made for the running mission (once per
  // mission) and the tutorial runs unless it is done.
  void OnEnable() override;
  void OnDisable() override;

  void InitBank();
  void GetNewItemFromBank(const SimpleOfferItemData& NewItem);
  void RemoveItemFromReceivedInvnetory(const SimpleOfferItemData& ItemToRemove);
  void Button_Accept();
  // The value of one unit taken from the bank.
  float UnitValue(ResourceType type) const;
  void CalculateCapacity();
  void UpdateCapacityBar();
  void DrawReceivedInventory();

  void ResetDepositValues() override;
  void UpdateCargoTimer(float remainingSeconds) override;

  bool PlayerSeenTutorial() const;
  void SetPlayerSeeTutorial();
  void DeleteDepsoitTutorialFile();

  const std::string& GetMessageOnOpenDeposit() const override { return MessageOnOpenDeposit; }
  const engine::AudioClip* GetMessageOnOpenDepositVoice() const override {
    return MessageOnOpenDepositVoice;
  }

 private:
  ResourceItemOnTradeTemplate* MakeItem(engine::GameObject* root, const SimpleOfferItemData& line,
                                        bool bankItem, int32_t index);
  void PlaceInGrid(ResourceItemOnTradeTemplate& item, int32_t index) const;
  void ClearItems(std::vector<engine::Ref<ResourceItemOnTradeTemplate>>& list);
  void RunDepositTutorial();
  engine::Routine HideFullCapacityMessageLater();
  engine::RoutineHandle FullCapacityRoutine;
  // The mission the bank's list was made for: another one (a new turn in the same scene)
  // makes it again.
  engine::Ref<MissionIO> BuiltFor;
};
