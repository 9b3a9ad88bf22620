/*
 * Turns a finished mission into a verdict and leads the player through it. ShowTurnResult works
 * out the bars, popularity, score, stars and trade list, and stores what the save needs, before it
 * starts the first animation. From then on Step drives the page: the confirm button appears after
 * an animation, and each confirm moves one step on until ExitEvent is raised. The static rules
 * only compute values, while the Calculate methods put them on the labels and into the player and
 * the save. Popularity has to be settled before the impeachment check, which reads the player's
 * new value.
 */
#include "results/TurnResultPageUI.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "audio/BankSounds.h"
#include "core/GameInstance.h"
#include "core/IAnalyticsClient.h"
#include "core/IGameFlow.h"
#include "core/LoadingManager.h"
#include "core/PersianText.h"
#include "core/ResourceTables.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "results/ShareText.h"
#include "save/PlayerController.h"
#include "save/SaveManager.h"
#include "trade/MissionIO.h"
#include "trade/ResourceItemOnTradeTemplate.h"
#include "trade/RunningMission.h"
#include "ui/ShareNotice.h"

namespace {

// A number with a fixed count of decimals, in Latin digits ("5.0", "-3"); the labels turn it
// into Persian digits.
std::string Fixed(double value, int decimals) {
  // Infinity and NaN leave here. A finite float has at most 39 digits before the point, so with a
  // sign and the one decimal asked for at most it fits the 64 characters.
  if (!std::isfinite(value)) return engine::ToText(value);
  char buffer[64];
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  // to_chars writes no terminating null, so the text is cut at the end pointer it returns.
  std::string text(buffer, result.ptr);
  // A value that rounds to zero carries no sign.
  if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
    text.erase(0, 1);
  return text;
}

// Persian digits and the Persian percent sign. A plus keeps to the number's left, as the digits'
// minus does, behind a left-to-right mark.
std::string Displayed(const std::string& text) {
  std::string shown = engine::PersianDigits(text);
  std::string out = shown.starts_with('+') ? "\xE2\x80\x8E" : "";
  // Going byte by byte is enough: in UTF-8 no byte of a multi-byte character equals '%', so the
  // Persian digits pass through whole.
  for (char c : shown) {
    if (c == '%')
      out += "\xD9\xAA";  // U+066A
    else
      out += c;
  }
  return out;
}

// A label the scene left unset is skipped, so callers pass their references unchecked; Show does
// the same for objects.
void SetLabel(const engine::Ref<engine::UIText>& label, const std::string& text) {
  if (label) label->SetText(text);
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// Lays a bar's fill along its track, from `from` to `to` as fractions measured from the track's
// right end, where a Persian reader starts; an empty span is hidden.
void PlaceAlong(engine::UIImage* fill, float from, float to) {
  if (fill == nullptr) return;
  // Anchors count from the left, so the span is mirrored: 0 to 0.25 becomes 0.75 to 1. The
  // vertical anchors stay as they were.
  if (auto* box = fill->GetGameObject().GetComponent<engine::RectTransform>())
    box->SetAnchors({1.0f - to, box->AnchorMin.Y}, {1.0f - from, box->AnchorMax.Y});
  fill->GetGameObject().SetActive(to > from);
}

IAnalyticsClient* Analytics() {
  return GameInstance::Locate<IAnalyticsClient>();
}

// Turn 0 stands in when there is no game flow, so analytics and the best score still get a number.
int32_t CurrentTurn() {
  const IGameFlow* flow = GameInstance::Locate<IGameFlow>();
  return flow ? flow->GetTurn() : 0;
}

}  // namespace

// --- the rules -----------------------------------------------------------------------------------

TurnResultPageUI::RewardBar TurnResultPageUI::RewardBarOf(float reward, float worst, float best,
                                                          engine::Color gain, engine::Color loss) {
  RewardBar bar;
  bar.Reward = reward;
  // Equal ends would divide by zero, so they give an empty bar. With worst -10 and best 30, a
  // reward of 10 gives 20 / 40 = 0.5, and a reward outside the two is held at 0 or 1.
  bar.Fraction = best == worst ? 0.0f : std::clamp((reward - worst) / (best - worst), 0.0f, 1.0f);
  // A NaN reward makes the quotient NaN; as 0 it gives an empty span, which PlaceAlong hides.
  if (std::isnan(bar.Fraction)) bar.Fraction = 0.0f;
  // Zero takes the gain colour but no plus sign: 0 reads "0" and 12.4 reads "+12".
  bar.bGain = reward >= 0.0f;
  bar.ChangeText = (reward > 0.0f ? "+" : "") + Fixed(reward, 0);
  bar.FillColor = bar.bGain ? gain : loss;
  return bar;
}

TurnResultPageUI::PopularityStep TurnResultPageUI::PopularityOf(float old, float rewards,
                                                                engine::Color gain,
                                                                engine::Color loss) {
  PopularityStep step;
  step.Old = old;
  // Delta is measured after this clamp, so it is the change that really takes place: an old value
  // of 95 with rewards of 12 gives New 100, Delta 5 and the text "+5.0".
  step.New = std::clamp(old + rewards, 0.0f, 100.0f);
  step.Delta = std::fabs(step.New - step.Old);
  step.bRise = step.Old < step.New;
  step.OldFraction = std::clamp(old / 100.0f, 0.0f, 1.0f);
  step.bShowChange = old < 100.0f;
  step.ChangeFraction = std::clamp(step.Delta / 100.0f, 0.0f, 1.0f);
  step.ChangeText = (step.bRise ? "+" : "-") + Fixed(step.Delta, 1);
  step.NextValueText = Fixed(step.New, 0) + "%";
  step.ChangeColor = step.bRise ? gain : loss;
  return step;
}

float TurnResultPageUI::ScoreOf(const MissionIO& mission) {
  // A sell value of 1000, an extra time of 20, a timer of 60 and 100 borrowed give 1000 + 30 - 60
  // + 2000 - 130 = 2840. Nothing clamps the result, so it can be negative.
  return mission.MissionTotalSellValue + 1.5f * mission.MissionExtraTime - mission.MissionTimer +
         2000.0f - 1.3f * mission.BorrowedAVFromBank;
}

bool TurnResultPageUI::StarsOf(float sum, float bestAV, float bestTime, int32_t& stars,
                               NewspaperPerformance& performance) {
  // NaN fails every comparison below and would end up with 5 stars, so it leaves first, with both
  // outputs untouched.
  if (std::isnan(sum)) return false;
  // q is a quarter of the best possible sum. With bests of 30 and 10, q is 10: a positive sum
  // below 10 earns 3 stars, from 10 to below 20 earns 4, and 20 or more earns 5.
  const float q = (bestAV + bestTime) * 0.25f;
  if (sum < 0.0f) {
    stars = 1;
    performance = NewspaperPerformance::Bad;
  } else if (sum == 0.0f) {
    // Only a sum of exactly zero lands here; the smallest gain already counts as Excellent.
    stars = 2;
    performance = NewspaperPerformance::Medium;
  } else {
    stars = sum < q ? 3 : (sum < 2.0f * q ? 4 : 5);
    performance = NewspaperPerformance::Excellent;
  }
  return true;
}

std::string TurnResultPageUI::MinutesAndSeconds(float seconds) {
  // Negative time counts as zero and fractions are cut, not rounded: 65.9 becomes 65 and reads
  // "1:05". Minutes do not roll over into hours, so 3600 reads "60:00".
  const auto whole = static_cast<int64_t>(std::trunc(std::max(0.0f, seconds)));
  const int64_t minutes = whole / 60, rest = whole % 60;
  return std::to_string(minutes) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

std::string TurnResultPageUI::DealHistoryAnalytics(const std::vector<TradeHistory>& trades) {
  auto lines = [](const OfferLines& offered) {
    std::string text;
    for (const SimpleOfferItemData& line : offered)
      text +=
          std::string(engine::EnumName(line.SourceType)) + ":" + std::to_string(line.ResourceCount);
    return text;
  };
  std::string text;
  for (size_t i = 0; i < trades.size(); ++i) {
    // The "^" stands only between trades, so the text neither starts nor ends with one, and an
    // empty list gives an empty text.
    if (i > 0) text += "^";
    text += std::string(engine::EnumName(trades[i].DealerCountry)) + "!IR " +
            lines(trades[i].WhatIranOffered) + ",Dealer " + lines(trades[i].WhatDealerOffered);
  }
  return text;
}

std::string TurnResultPageUI::ShareMessage(const std::string& username,
                                           const std::string& state) const {
  if (Data == nullptr) return {};
  const std::string first = ShareFirstPart(Data->ShareText_FirstPart, Data->ShareText_I,
                                           Data->ShareText_OfState, username, state);
  const MissionIO* mission = TurnMission();
  // Without a mission the description is empty, and the authored texts around it still make up the
  // message.
  const std::string description =
      mission && mission->MissionData ? mission->MissionData->MissionShortDescription : "";
  return first + " " + Data->ShareText_Quotation + description + Data->ShareText_Quotation + " \n" +
         Data->ShareText_SecondPart + " \n" + Data->ShareText_DownloadLink + "\n" +
         Data->ShareText_ChannelLink;
}

// --- entry ---------------------------------------------------------------------------------------

void TurnResultPageUI::OnEnable() {
  // Started as a routine because the intro waits a second between stopping the old music and
  // playing its own.
  StartRoutine(ManageIntroAudio());
}

engine::Routine TurnResultPageUI::ManageIntroAudio() {
  if (IAudioController* audio = SceneAudio()) audio->StopMusic(true);
  co_await engine::WaitForSeconds{1.0};
  // The controller is looked up again, so no pointer to it is held across the wait.
  if (IAudioController* audio = SceneAudio())
    audio->PlayMusic(BankClip(&AudioBankSO::Music_ResultScreen_Intro), true, 0.25f, false);
}

void TurnResultPageUI::ShowTurnResult(const TurnResultSO* data) {
  // Data must be set before the trade buttons are made: each one reads its grade through
  // Page->Data during Init and would show none without it.
  Data = data;
  // Buttons and goods left from an earlier showing go first, or the list would mix two turns'
  // trades.
  ClearTradeHistoryButtons();
  Button_CloseTradeWindow();
  bImpeachmentSet = false;
  MissionIO* mission = TurnMission();
  // Without a mission nothing is computed or stored, but the steps below still run, so the page
  // can be confirmed through to its exit.
  if (mission == nullptr || mission->MissionData == nullptr) {
    engine::Log::Error("TurnResultPageUI: no finished mission to show the result of");
  } else {
    CalculateDealProgressbar(*mission);
    CalculateTimeProgressbar(*mission);
    CalculatePopularity(*mission);
    CalculateStars(*mission);
    AddTradeHistoryButtons(*mission);

    const auto* player = GameInstance::Locate<PlayerController>();
    const auto* flow = GameInstance::Locate<IGameFlow>();
    const float trigger = flow ? flow->GetImpeachTriggerValue() : 30.0f;
    if (player != nullptr && player->Popularity < trigger) {
      if (auto* save = GameInstance::Locate<SaveManager>()) save->SavePlayerShouldBeImpeached(true);
      bImpeachmentSet = true;
      if (IAnalyticsClient* analytics = Analytics()) analytics->AnalyticsImpeachment();
    }
  }

  Step = 0;
  // Hidden before the animation is started, because without an animator PlayAnimBasedOnStep shows
  // the button at once and hiding it afterwards would leave no way on.
  Show(ConfirmButton, false);
  PlayAnimBasedOnStep();
  SetLabel(MissionShortDescriptionTextObject,
           mission && mission->MissionData ? mission->MissionData->MissionShortDescription : "");
  if (IAnalyticsClient* analytics = Analytics()) {
    analytics->AnalyticsLevelsPopularity(CurrentTurn());
    analytics->AnalyticsLevelsTime(CurrentTurn(), mission ? mission->MissionTimer : 0.0f);
  }
}

void TurnResultPageUI::CalculateDealProgressbar(const MissionIO& mission) {
  // MissionData is used unchecked here and in the time and star calculations; ShowTurnResult tests
  // it before calling them.
  const MissionDataSO& data = *mission.MissionData;
  DealBar = RewardBarOf(mission.AVReward, data.RewardWorstAV, data.RewardBestAV, PositiveDealColor,
                        NegativeDealColor);
  PlaceAlong(DealProgressbar_Top.Get(), 0.0f, DealBar.Fraction);
  if (DealProgressbar_Top) DealProgressbar_Top->SetColor(DealBar.FillColor);
  SetLabel(DealProgressbar_ChangeValue, Displayed(DealBar.ChangeText));
}

void TurnResultPageUI::CalculateTimeProgressbar(const MissionIO& mission) {
  const MissionDataSO& data = *mission.MissionData;
  TimeBar = RewardBarOf(mission.TimeReward, data.RewardWorstTime, data.RewardBestTime,
                        PositiveDealColor, NegativeDealColor);
  PlaceAlong(TimeProgressbar_Top.Get(), 0.0f, TimeBar.Fraction);
  if (TimeProgressbar_Top) TimeProgressbar_Top->SetColor(TimeBar.FillColor);
  SetLabel(TimeProgressbar_ChangeValue, Displayed(TimeBar.ChangeText));
  // TotalTimeText keeps its Latin digits; only the label gets the Persian ones.
  TotalTimeText = MinutesAndSeconds(mission.MissionTimer);
  SetLabel(TotalTime, Displayed(TotalTimeText));
}

// Adds the mission's rewards to the player's stored popularity and writes the sum back, so it must
// run once per mission: a second call would count the rewards again.
void TurnResultPageUI::CalculatePopularity(const MissionIO& mission) {
  auto* player = GameInstance::Locate<PlayerController>();
  auto* save = GameInstance::Locate<SaveManager>();
  // Without a player the step is worked out from 50 for display, and no popularity is written
  // back.
  Popularity =
      PopularityOf(player ? player->Popularity : 50.0f, mission.TimeReward + mission.AVReward,
                   PositiveDealColor, NegativeDealColor);

  // The old popularity fills the bar from the right; a rise lies just past its end, a fall
  // covers the end it took away.
  const float old = Popularity.OldFraction, change = Popularity.ChangeFraction;
  PlaceAlong(PopularityProgressbar_Top.Get(), 0.0f, old);
  if (engine::UIImage* delta = PopularityProgressbar_Delta.Get()) {
    // From 50 to 55 the change covers 0.5 to 0.55, beyond the old fill; from 50 to 45 it covers
    // 0.45 to 0.5, on top of it.
    if (Popularity.bRise)
      PlaceAlong(delta, old, std::min(1.0f, old + change));
    else
      PlaceAlong(delta, std::max(0.0f, old - change), old);
    // PlaceAlong has just set whether the fill is active, so this has to come after it.
    if (!Popularity.bShowChange) delta->GetGameObject().SetActive(false);
    delta->SetColor(Popularity.ChangeColor);
  }
  if (PopularityChangeValue) {
    PopularityChangeValue->GetGameObject().SetActive(Popularity.bShowChange);
    PopularityChangeValue->SetText(Displayed(Popularity.ChangeText));
  }
  SetLabel(PopularityNextValue, Displayed(Popularity.NextValueText));

  // The popularity saves below are handed no value, so the player takes the new one before they
  // are called.
  if (player != nullptr) player->Popularity = Popularity.New;
  Score = ScoreOf(mission);
  if (save != nullptr) {
    save->SaveCurrentPlayerPopularity();
    save->SaveEachTurnPopularity();
    save->SaveBestScoreOfEachTurn(CurrentTurn(), Score);
  }
  SetLabel(ScoreLabel, Displayed(Fixed(Score, 0)));
  // Delta is sent without a sign; the direction follows from the old and new values beside it.
  if (IAnalyticsClient* analytics = Analytics())
    analytics->AnalyticsPopularityReward(Popularity.Old, Popularity.New, Popularity.Delta);
}

void TurnResultPageUI::CalculateStars(const MissionIO& mission) {
  const MissionDataSO& data = *mission.MissionData;
  // StarsOf works on local copies. When it refuses a NaN sum, the method returns with the lit
  // stars, the player's newspaper verdict and the save left as they were.
  int32_t stars = NumOfCollectedStar;
  NewspaperPerformance performance = Performance;
  if (!StarsOf(mission.AVReward + mission.TimeReward, data.RewardBestAV, data.RewardBestTime, stars,
               performance))
    return;
  NumOfCollectedStar = stars;
  Performance = performance;
  ActiveStarts(NumOfCollectedStar);
  if (auto* player = GameInstance::Locate<PlayerController>())
    player->PlayerCurrentNewspaperPerformance = Performance;
  if (auto* save = GameInstance::Locate<SaveManager>()) save->SaveNewspaperStatus();
}

// The order matters, since ActiveStarts lights the stars from the front of this array; an unset
// star is a null entry, which it skips.
std::array<engine::GameObject*, 5> TurnResultPageUI::Stars() const {
  return {Star_01.Get(), Star_02.Get(), Star_03.Get(), Star_04.Get(), Star_05.Get()};
}

void TurnResultPageUI::ActiveStarts(int32_t HowMany) {
  auto stars = Stars();
  // With HowMany at 3, indexes 0 to 2 are switched on and 3 and 4 off, so no star from an earlier
  // showing stays lit.
  for (size_t i = 0; i < stars.size(); ++i)
    if (stars[i] != nullptr) stars[i]->SetActive(static_cast<int32_t>(i) < HowMany);
}

// --- the trade list and window -------------------------------------------------------------------

void TurnResultPageUI::AddTradeHistoryButtons(const MissionIO& mission) {
  engine::GameObject* root = TradeHistoryCountryListBox.Get();
  // A missing box or template costs only the buttons; the empty note and the analytics text below
  // depend on the trades themselves.
  if (root != nullptr && TradeHistoryButtonTemplate != nullptr) {
    for (const TradeHistory& trade : mission.DealHistoryList) {
      engine::GameObject& made = GetScene().Instantiate(*TradeHistoryButtonTemplate, root);
      if (auto* button = made.GetComponent<TradeHistoryCountryTemplate>()) {
        // The button keeps this page, both to find its grade and to open the trade window on a
        // tap.
        button->Init(trade, this);
        TradeHistoryButtonsList.emplace_back(button);
      }
    }
  }
  Show(TradeHistoryEmptyNote, mission.DealHistoryList.empty());
  DealHistoryText = DealHistoryAnalytics(mission.DealHistoryList);
  if (IAnalyticsClient* analytics = Analytics()) analytics->AnalyticsDealHistory(DealHistoryText);
}

void TurnResultPageUI::ClearTradeHistoryButtons() {
  // The objects are destroyed before the list is cleared, because the list is how the page finds
  // them again; an empty reference is skipped.
  for (engine::Ref<TradeHistoryCountryTemplate>& button : TradeHistoryButtonsList)
    if (button) GetScene().Destroy(button->GetGameObject());
  TradeHistoryButtonsList.clear();
}

void TurnResultPageUI::ShowTradeResult(const TradeHistory& history) {
  // Opening a second trade while the window still holds the first would otherwise pile both
  // trades' goods into the boxes.
  ClearTradeWindowItems();
  Show(TradeHistoryWindow, true);
  if (const CountryVisualProperties* visuals =
          GameInstance::CountryVisuals(history.DealerCountry)) {
    if (DealerIconOnTradeHistory) DealerIconOnTradeHistory->SetSprite(visuals->Flag);
    SetLabel(DealerNameOnTradeHistory, visuals->Name);
  }
  if (Data != nullptr)
    SetLabel(
        DealQualityStatusOnTradeHistory,
        Data->GetGeneralStatusText(
            Data->GetTradeStatusBasedOnTradeWorth(history.TradePosition, history.TradeScale).Mode));
  FillOfferBox(ResourceUIItemsOnIranOfferBox, IranOfferboxListBox.Get(), history.WhatIranOffered);
  FillOfferBox(ResourceUIItemsOnDealerOfferBox, DealerOfferboxListBox.Get(),
               history.WhatDealerOffered);
}

void TurnResultPageUI::FillOfferBox(std::vector<engine::Ref<ResourceItemOnTradeTemplate>>& items,
                                    engine::GameObject* root, const OfferLines& lines) {
  // Items are appended and nothing is cleared here, so the caller empties the lists first. A
  // missing box or template leaves this side without goods.
  if (root == nullptr || ResourceItemTemplate == nullptr) return;
  for (const SimpleOfferItemData& line : lines) {
    engine::GameObject& made = GetScene().Instantiate(*ResourceItemTemplate, root);
    auto* item = made.GetComponent<ResourceItemOnTradeTemplate>();
    if (item == nullptr) continue;
    // An exchanged line, shown as the offer box showed it; looking at it changes nothing.
    item->ToggleToOfferBoxButton();
    item->InitItem(line);
    item->SetTappable(false);
    // Recorded so that ClearTradeWindowItems can destroy it later.
    items.emplace_back(item);
  }
}

void TurnResultPageUI::ClearTradeWindowItems() {
  // The loop goes over pointers to the two lists, so clear() empties the members themselves and
  // not copies.
  for (auto* items : {&ResourceUIItemsOnIranOfferBox, &ResourceUIItemsOnDealerOfferBox}) {
    for (engine::Ref<ResourceItemOnTradeTemplate>& item : *items)
      if (item) GetScene().Destroy(item->GetGameObject());
    items->clear();
  }
}

void TurnResultPageUI::Button_CloseTradeWindow() {
  // With nothing open the lists are empty and this does nothing, which lets ShowTurnResult use the
  // method as a reset.
  ClearTradeWindowItems();
  Show(TradeHistoryWindow, false);
}

// --- steps ---------------------------------------------------------------------------------------

void TurnResultPageUI::PlayAnimBasedOnStep() {
  const std::string* state = nullptr;
  // Steps 0 to 3 each choose an animation state; step 4 raises the exit, if one is set, and plays
  // nothing.
  switch (Step) {
    case 0:
      state = &AnimName_StartToDealQuality;
      break;
    case 1:
      state = &AnimName_DealToTimeQuality;
      break;
    case 2:
      state = &AnimName_TimeToPopularityQuality;
      break;
    case 3:
      state = &AnimName_ShowStar;
      break;
    case 4:
      RaiseIfSet(ExitEvent);
      return;
    default:
      return;
  }
  // With no animator there is no animation end to bring up the confirm button, so it is shown
  // right away and the steps can still be confirmed.
  if (ScreenAnimator)
    ScreenAnimator->Play(*state);
  else
    Event_ShowConfirmButton();
}

void TurnResultPageUI::Button_Confirm() {
  // At step 4 the exit has already been raised, so a further confirm changes nothing.
  if (Step >= 4) return;
  // The button goes before the step moves on, so a second tap cannot skip a verdict, and before
  // PlayAnimBasedOnStep, which may show it again at once.
  Show(ConfirmButton, false);
  ++Step;
  PlayAnimBasedOnStep();
}

void TurnResultPageUI::Event_ShowConfirmButton() {
  // An animation mark that arrives after the exit step must not bring the button back.
  if (Step < 4) Show(ConfirmButton, true);
}

void TurnResultPageUI::Event_PlaySfx_ShowIcon() {
  PlayBankFXOnce(&AudioBankSO::Sfx_ResultScreen_ShowIcon);
}

void TurnResultPageUI::Event_PlaySfx_ShowText() {
  PlayBankFXOnce(&AudioBankSO::Sfx_ResultScreen_ShowText);
}

void TurnResultPageUI::Event_PlaySfx_PlayWhoosh() {
  PlayBankFXOnce(&AudioBankSO::Sfx_ResultScreen_PlayWhoosh);
}

void TurnResultPageUI::Event_PlaySfx_ShowProgressBack() {
  // The two progress sounds use PlayBankFX, as the fifth star does; the page's other marks use
  // PlayBankFXOnce.
  PlayBankFX(&AudioBankSO::Sfx_ResultScreen_ShowProgressBack, false);
}

void TurnResultPageUI::Event_PlaySfx_ShowFillProgress() {
  PlayBankFX(&AudioBankSO::Sfx_ResultScreen_ShowFillProgressBar, false);
}

void TurnResultPageUI::Event_PlaySfx_ShowConfirmBtn() {
  PlayBankFXOnce(&AudioBankSO::Sfx_ResultScreen_ShowConfirmBtn);
}

void TurnResultPageUI::PlayStar(int32_t k) {
  // With 3 stars collected, the marks for stars 1 to 3 ring and those for 4 and 5 stay silent.
  if (NumOfCollectedStar < k) return;
  static constexpr BankClipField kStars[] = {
      &AudioBankSO::Sfx_ResultScreen_PlayStar_01, &AudioBankSO::Sfx_ResultScreen_PlayStar_02,
      &AudioBankSO::Sfx_ResultScreen_PlayStar_03, &AudioBankSO::Sfx_ResultScreen_PlayStar_04,
      &AudioBankSO::Sfx_ResultScreen_PlayStar_05};
  // Stars count from 1 and the table from 0, so only 1 to 5 may reach the k - 1 lookup below.
  if (k < 1 || k > 5) return;
  // The last star rings on the effect player, over the others.
  if (k == 5)
    PlayBankFX(kStars[4], false);
  else
    PlayBankFXOnce(kStars[k - 1]);
}

// --- share and close -----------------------------------------------------------------------------

void TurnResultPageUI::Button_Share() {
  // The share is reported on the tap itself, a frame before the message and picture are made.
  if (IAnalyticsClient* analytics = Analytics()) analytics->AnalyticsGameShared();
  StartRoutine(Share_Coroutine());
}

engine::Routine TurnResultPageUI::Share_Coroutine() {
  // Asked for a frame after the tap, so the picture shows the page as the tap left it.
  co_await engine::WaitFrames{1};
  const auto* save = GameInstance::Locate<SaveManager>();
  // Without a save manager both texts are empty, and ShareFirstPart then falls back to the
  // authored word for "I".
  LastShareMessage = ShareMessage(save ? save->LoadPlayerDataLocally_Username() : "",
                                  save ? save->LoadPlayerDataLocally_State() : "");
  SharePicture(*this, "Tolvaris.png", Data ? Data->ShareSubject : "", LastShareMessage);
}

void TurnResultPageUI::CloseTurnResult() {
  ClearTradeHistoryButtons();
  // With a loading manager the page's object is handed over for a delayed unload; without one it
  // is only switched off.
  if (LoadingManager* loading = GameInstance::Locate<LoadingManager>())
    loading->UnloadObjectByDelay(&GetGameObject());
  else
    GetGameObject().SetActive(false);
}
