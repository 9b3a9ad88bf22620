#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/Channels.h"
#include "core/PlayerTypes.h"
#include "core/StreamScreens.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "results/TurnResultItems.h"
#include "results/TurnResultSO.h"
#include "trade/Offers.h"

class MissionIO;
class ResourceItemOnTradeTemplate;

// The page that closes a turn's trading mission: the turn's verdict in four steps (the trades'
// worth, the time, the popularity, the stars and score), the graded trades and a window with
// what each exchanged. Everything the turn's result changes in the save is worked out and
// stored on entry, before the first step shows, so leaving during the animations loses nothing.
class TurnResultPageUI : public engine::Component, public ITurnResultScreen {
  TOLVARIS_COMPONENT(TurnResultPageUI)
 public:
  // A reward bar (trade worth or time): where the reward lies between the mission's worst and
  // best, its change text and its colour.
  struct RewardBar {
    float Reward = 0.0f;
    float Fraction = 0.0f;   // 0 at the worst reward, 1 at the best; 0 when both are equal
    bool bGain = true;       // reward >= 0
    std::string ChangeText;  // the reward without decimals, "+" before a gain above 0
    engine::Color FillColor;
  };
  // The popularity step: the bar of the old popularity and the change laid along it.
  struct PopularityStep {
    float Old = 0.0f, New = 0.0f, Delta = 0.0f;
    bool bRise = false;
    bool bShowChange = false;     // hidden once the old popularity is full
    float OldFraction = 0.0f;     // old / 100
    float ChangeFraction = 0.0f;  // delta / 100
    std::string ChangeText;       // "+5.0" / "-3.2"
    std::string NextValueText;    // "100%"
    engine::Color ChangeColor;
  };

  VoidChannelSO* ExitEvent = nullptr;
  std::string AnimName_StartToDealQuality = "A_TurnResult_DealQuality";
  std::string AnimName_DealToTimeQuality = "A_TurnResult_TimeQuality";
  std::string AnimName_TimeToPopularityQuality = "A_TurnResult_PopularityQuality";
  std::string AnimName_ShowStar = "A_TurnResult_ShowStar";
  engine::Color PositiveDealColor{0, 255, 0, 255};
  engine::Color NegativeDealColor{255, 0, 0, 255};

  // The three bars: each fill is drawn from the right, as a Persian reader starts.
  engine::Ref<engine::UIImage> DealProgressbar_Top;
  engine::Ref<engine::UIText> DealProgressbar_ChangeValue;
  engine::Ref<engine::UIImage> TimeProgressbar_Top;
  engine::Ref<engine::UIText> TimeProgressbar_ChangeValue;
  engine::Ref<engine::UIText> TotalTime;
  engine::Ref<engine::UIImage> PopularityProgressbar_Top;
  engine::Ref<engine::UIImage> PopularityProgressbar_Delta;
  engine::Ref<engine::UIText> PopularityChangeValue;
  engine::Ref<engine::UIText> PopularityNextValue;
  engine::Ref<engine::GameObject> Star_01, Star_02, Star_03, Star_04, Star_05;
  engine::Ref<engine::UIText> ScoreLabel;
  engine::Ref<engine::UIText> MissionShortDescriptionTextObject;
  engine::Ref<engine::GameObject> ConfirmButton;
  engine::Ref<engine::Animator> ScreenAnimator;
  // The trade list: one button per trade in a scrolling box, or a note when there were none.
  const engine::ObjectTemplate* TradeHistoryButtonTemplate = nullptr;
  engine::Ref<engine::GameObject> TradeHistoryCountryListBox;
  engine::Ref<engine::GameObject> TradeHistoryEmptyNote;
  // The trade window: the partner, the grade and both sides' goods, four to a row.
  engine::Ref<engine::GameObject> TradeHistoryWindow;
  engine::Ref<engine::UIImage> DealerIconOnTradeHistory;
  engine::Ref<engine::UIText> DealerNameOnTradeHistory;
  engine::Ref<engine::UIText> DealQualityStatusOnTradeHistory;
  engine::Ref<engine::GameObject> IranOfferboxListBox;
  engine::Ref<engine::GameObject> DealerOfferboxListBox;
  const engine::ObjectTemplate* ResourceItemTemplate = nullptr;

  // Run-time state.
  const TurnResultSO* Data = nullptr;
  int32_t Step = 0;
  int32_t NumOfCollectedStar = 1;
  RewardBar DealBar;
  RewardBar TimeBar;
  std::string TotalTimeText;  // "1:05"
  PopularityStep Popularity;
  float Score = 0.0f;
  NewspaperPerformance Performance = NewspaperPerformance::Medium;
  bool bImpeachmentSet = false;
  std::string DealHistoryText;
  std::vector<engine::Ref<TradeHistoryCountryTemplate>> TradeHistoryButtonsList;
  std::vector<engine::Ref<ResourceItemOnTradeTemplate>> ResourceUIItemsOnIranOfferBox;
  std::vector<engine::Ref<ResourceItemOnTradeTemplate>> ResourceUIItemsOnDealerOfferBox;
  // The last share's message, as it was handed to the share sheet.
  std::string LastShareMessage;

  template <class B>
  static void Reflect(B& b);

  void OnEnable() override;

  void ShowTurnResult(const TurnResultSO* data) override;
  void CloseTurnResult() override;
  void Button_Confirm();
  void Button_Share();
  void Button_CloseTradeWindow();
  void ShowTradeResult(const TradeHistory& history);

  // Sound marks of the step animations.
  void Event_PlaySfx_ShowIcon();
  void Event_PlaySfx_ShowText();
  void Event_PlaySfx_PlayWhoosh();
  void Event_PlaySfx_ShowProgressBack();
  void Event_PlaySfx_ShowFillProgress();
  void Event_PlaySfx_ShowConfirmBtn();
  void Event_PlaySfx_PlayStar_01() { PlayStar(1); }
  void Event_PlaySfx_PlayStar_02() { PlayStar(2); }
  void Event_PlaySfx_PlayStar_03() { PlayStar(3); }
  void Event_PlaySfx_PlayStar_04() { PlayStar(4); }
  void Event_PlaySfx_PlayStar_05() { PlayStar(5); }
  // The end of every step animation: the player may go on.
  void Event_ShowConfirmButton();

  // The pieces of the verdict, each a pure rule.
  static RewardBar RewardBarOf(float reward, float worst, float best, engine::Color gain,
                               engine::Color loss);
  static PopularityStep PopularityOf(float old, float rewards, engine::Color gain,
                                     engine::Color loss);
  static float ScoreOf(const MissionIO& mission);
  // Stars 1..5 and the newspaper's verdict of a reward sum; false for a sum that is not a
  // number, which changes nothing.
  static bool StarsOf(float sum, float bestAV, float bestTime, int32_t& stars,
                      NewspaperPerformance& performance);
  // "m:ss" of the whole seconds.
  static std::string MinutesAndSeconds(float seconds);
  // "Germany!IR Oil:5Wheat:2,Dealer Dollar:1^France!...".
  static std::string DealHistoryAnalytics(const std::vector<TradeHistory>& trades);
  // The message of a share, built from the untouched authored texts each time.
  std::string ShareMessage(const std::string& username, const std::string& state) const;

 private:
  void CalculateDealProgressbar(const MissionIO& mission);
  void CalculateTimeProgressbar(const MissionIO& mission);
  void CalculatePopularity(const MissionIO& mission);
  void CalculateStars(const MissionIO& mission);
  void ActiveStarts(int32_t HowMany);
  void AddTradeHistoryButtons(const MissionIO& mission);
  void ClearTradeHistoryButtons();
  void ClearTradeWindowItems();
  void FillOfferBox(std::vector<engine::Ref<ResourceItemOnTradeTemplate>>& items,
                    engine::GameObject* root, const OfferLines& lines);
  void PlayAnimBasedOnStep();
  void PlayStar(int32_t k);
  std::array<engine::GameObject*, 5> Stars() const;
  engine::Routine ManageIntroAudio();
  engine::Routine Share_Coroutine();
};

template <class B>
void TurnResultPageUI::Reflect(B& b) {
  engine::Component::Reflect(b);
  b.Field("ExitEvent", &TurnResultPageUI::ExitEvent);
  b.Field("AnimName_StartToDealQuality", &TurnResultPageUI::AnimName_StartToDealQuality);
  b.Field("AnimName_DealToTimeQuality", &TurnResultPageUI::AnimName_DealToTimeQuality);
  b.Field("AnimName_TimeToPopularityQuality", &TurnResultPageUI::AnimName_TimeToPopularityQuality);
  b.Field("AnimName_ShowStar", &TurnResultPageUI::AnimName_ShowStar);
  b.Field("PositiveDealColor", &TurnResultPageUI::PositiveDealColor);
  b.Field("NegativeDealColor", &TurnResultPageUI::NegativeDealColor);
  b.Field("DealProgressbar_Top", &TurnResultPageUI::DealProgressbar_Top);
  b.Field("DealProgressbar_ChangeValue", &TurnResultPageUI::DealProgressbar_ChangeValue);
  b.Field("TimeProgressbar_Top", &TurnResultPageUI::TimeProgressbar_Top);
  b.Field("TimeProgressbar_ChangeValue", &TurnResultPageUI::TimeProgressbar_ChangeValue);
  b.Field("TotalTime", &TurnResultPageUI::TotalTime);
  b.Field("PopularityProgressbar_Top", &TurnResultPageUI::PopularityProgressbar_Top);
  b.Field("PopularityProgressbar_Delta", &TurnResultPageUI::PopularityProgressbar_Delta);
  b.Field("PopularityChangeValue", &TurnResultPageUI::PopularityChangeValue);
  b.Field("PopularityNextValue", &TurnResultPageUI::PopularityNextValue);
  b.Field("Star_01", &TurnResultPageUI::Star_01);
  b.Field("Star_02", &TurnResultPageUI::Star_02);
  b.Field("Star_03", &TurnResultPageUI::Star_03);
  b.Field("Star_04", &TurnResultPageUI::Star_04);
  b.Field("Star_05", &TurnResultPageUI::Star_05);
  b.Field("ScoreLabel", &TurnResultPageUI::ScoreLabel);
  b.Field("MissionShortDescriptionTextObject",
          &TurnResultPageUI::MissionShortDescriptionTextObject);
  b.Field("ConfirmButton", &TurnResultPageUI::ConfirmButton);
  b.Field("ScreenAnimator", &TurnResultPageUI::ScreenAnimator);
  b.Field("TradeHistoryButtonTemplate", &TurnResultPageUI::TradeHistoryButtonTemplate);
  b.Field("TradeHistoryCountryListBox", &TurnResultPageUI::TradeHistoryCountryListBox);
  b.Field("TradeHistoryEmptyNote", &TurnResultPageUI::TradeHistoryEmptyNote);
  b.Field("TradeHistoryWindow", &TurnResultPageUI::TradeHistoryWindow);
  b.Field("DealerIconOnTradeHistory", &TurnResultPageUI::DealerIconOnTradeHistory);
  b.Field("DealerNameOnTradeHistory", &TurnResultPageUI::DealerNameOnTradeHistory);
  b.Field("DealQualityStatusOnTradeHistory", &TurnResultPageUI::DealQualityStatusOnTradeHistory);
  b.Field("IranOfferboxListBox", &TurnResultPageUI::IranOfferboxListBox);
  b.Field("DealerOfferboxListBox", &TurnResultPageUI::DealerOfferboxListBox);
  b.Field("ResourceItemTemplate", &TurnResultPageUI::ResourceItemTemplate);
  b.Operation("Button_Confirm", &TurnResultPageUI::Button_Confirm);
  b.Operation("Button_Share", &TurnResultPageUI::Button_Share);
  b.Operation("Button_CloseTradeWindow", &TurnResultPageUI::Button_CloseTradeWindow);
  b.Operation("Event_PlaySfx_ShowIcon", &TurnResultPageUI::Event_PlaySfx_ShowIcon);
  b.Operation("Event_PlaySfx_ShowText", &TurnResultPageUI::Event_PlaySfx_ShowText);
  b.Operation("Event_PlaySfx_PlayWhoosh", &TurnResultPageUI::Event_PlaySfx_PlayWhoosh);
  b.Operation("Event_PlaySfx_ShowProgressBack", &TurnResultPageUI::Event_PlaySfx_ShowProgressBack);
  b.Operation("Event_PlaySfx_ShowFillProgress", &TurnResultPageUI::Event_PlaySfx_ShowFillProgress);
  b.Operation("Event_PlaySfx_ShowConfirmBtn", &TurnResultPageUI::Event_PlaySfx_ShowConfirmBtn);
  b.Operation("Event_PlaySfx_PlayStar_01", &TurnResultPageUI::Event_PlaySfx_PlayStar_01);
  b.Operation("Event_PlaySfx_PlayStar_02", &TurnResultPageUI::Event_PlaySfx_PlayStar_02);
  b.Operation("Event_PlaySfx_PlayStar_03", &TurnResultPageUI::Event_PlaySfx_PlayStar_03);
  b.Operation("Event_PlaySfx_PlayStar_04", &TurnResultPageUI::Event_PlaySfx_PlayStar_04);
  b.Operation("Event_PlaySfx_PlayStar_05", &TurnResultPageUI::Event_PlaySfx_PlayStar_05);
  b.Operation("Event_ShowConfirmButton", &TurnResultPageUI::Event_ShowConfirmButton);
}
