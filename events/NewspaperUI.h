#pragma once

#include <string>

#include "core/Channels.h"
#include "core/StreamScreens.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Controls.h"
#include "engine/ui/UIGraphics.h"
#include "events/NewspaperSO.h"

// The three papers side by side, one for each camp. In a turn's stream it shows the turn's
// political newspaper and is left through its confirm button; from the office it shows the
// mission's newspaper with a political and a financial tab and is left through its close button.
class NewspaperUI : public engine::Component, public INewspaperScreen {
  TOLVARIS_COMPONENT(NewspaperUI)
 public:
  static constexpr const char* kLoadAnimation = "A_Newspaper_Load";

  const NewspaperSO* NewspaperData = nullptr;
  const NewspaperFinancialSO* FinancialNewspaperData = nullptr;
  engine::Ref<engine::UIText> ReformistTitle;
  engine::Ref<engine::UIText> IndependentTitle;
  engine::Ref<engine::UIText> PrinciplistTitle;
  engine::Ref<engine::UIText> ReformistText;
  engine::Ref<engine::UIText> IndependentText;
  engine::Ref<engine::UIText> PrinciplistText;
  engine::Ref<engine::GameObject> ConfirmButton;
  // The office's close button; hidden in the stream, where the confirm button leaves.
  engine::Ref<engine::GameObject> ExitButton;
  engine::Ref<engine::UIButton> PoliticalButton;
  engine::Ref<engine::UIButton> FinancialButton;
  std::string ButtonSelectedSprite;
  std::string ButtonNormalSprite;
  std::string ReformistName;
  std::string IndependentName;
  std::string PrinciplistName;
  std::string FinancialName_01;
  std::string FinancialName_02;
  std::string FinancialName_03;
  VoidChannelSO* IOExitEvent = nullptr;
  VoidChannelSO* PoliticalSelectEvent = nullptr;
  VoidChannelSO* FinancialSelectEvent = nullptr;
  // The turn stream's newspaper exit, raised by the confirm button.
  VoidChannelSO* ConfirmExitEvent = nullptr;
  bool OpenedFromOfficeMenu = false;
  engine::Ref<engine::Animator> NewspaperAnimator;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("ReformistTitle", &NewspaperUI::ReformistTitle);
    b.Field("IndependentTitle", &NewspaperUI::IndependentTitle);
    b.Field("PrinciplistTitle", &NewspaperUI::PrinciplistTitle);
    b.Field("ReformistText", &NewspaperUI::ReformistText);
    b.Field("IndependentText", &NewspaperUI::IndependentText);
    b.Field("PrinciplistText", &NewspaperUI::PrinciplistText);
    b.Field("ConfirmButton", &NewspaperUI::ConfirmButton);
    b.Field("ExitButton", &NewspaperUI::ExitButton);
    b.Field("PoliticalButton", &NewspaperUI::PoliticalButton);
    b.Field("FinancialButton", &NewspaperUI::FinancialButton);
    b.Field("ButtonSelectedSprite", &NewspaperUI::ButtonSelectedSprite);
    b.Field("ButtonNormalSprite", &NewspaperUI::ButtonNormalSprite);
    b.Field("ReformistName", &NewspaperUI::ReformistName);
    b.Field("IndependentName", &NewspaperUI::IndependentName);
    b.Field("PrinciplistName", &NewspaperUI::PrinciplistName);
    b.Field("FinancialName_01", &NewspaperUI::FinancialName_01);
    b.Field("FinancialName_02", &NewspaperUI::FinancialName_02);
    b.Field("FinancialName_03", &NewspaperUI::FinancialName_03);
    b.Field("IOExitEvent", &NewspaperUI::IOExitEvent);
    b.Field("PoliticalSelectEvent", &NewspaperUI::PoliticalSelectEvent);
    b.Field("FinancialSelectEvent", &NewspaperUI::FinancialSelectEvent);
    b.Field("ConfirmExitEvent", &NewspaperUI::ConfirmExitEvent);
    b.Field("NewspaperAnimator", &NewspaperUI::NewspaperAnimator);
    b.Operation("Button_Exit", &NewspaperUI::Button_Exit);
    b.Operation("Button_Confirm", &NewspaperUI::Button_Confirm);
    b.Operation("Button_PliticalNewspaper", &NewspaperUI::Button_PliticalNewspaper);
    b.Operation("Button_FinancialNewspaper", &NewspaperUI::Button_FinancialNewspaper);
    b.Operation("Event_PlayNewspaper_Open_SFX", &NewspaperUI::Event_PlayNewspaper_Open_SFX);
  }

  // The political newspaper; without data the one shown last stays. The texts are those of
  // the player's party and performance at the moment of the call.
  void ShowNewspaper(bool OpenFromOfficeMenu, const NewspaperSO* newsData) override;
  // The financial newspaper, always from the office.
  void ShowNewspaper(const NewspaperFinancialSO* newsData);
  void CloseNewspaper() override;

  // Leaves the office's page; does nothing in the stream.
  void Button_Exit();
  // Leaves the stream's newspaper, once per showing.
  void Button_Confirm();
  void Button_PliticalNewspaper();
  void Button_FinancialNewspaper();
  void Event_PlayNewspaper_Open_SFX();

  void Awake() override;

 private:
  void SetTexts(const std::string& reformist, const std::string& independent,
                const std::string& principlist);
  void SetTitles(const std::string& reformist, const std::string& independent,
                 const std::string& principlist);
  void DrawTabs(bool politicalSelected);
  void DrawTab(engine::UIButton* tab, bool selected);
  void PlayLoad();
  // The financial paper of the mission in the office now; none outside a mission.
  const NewspaperFinancialSO* MissionFinancialNewspaper() const;
  bool bConfirmed = false;
};
