/*
 * Runs the closing screen of the game, working out what it shows from the popularity, scores and
 * deal counts held by SaveManager. Awake must come first, since it fills in the words that
 * OnEnable and the pages then use. DeterminePage is the one switch between pages: it shows the
 * group for PageState, starts or stops the slide show and builds the charts of the last page. Page
 * changes and slide changes go through the same fade, which runs its callbacks once the screen is
 * black and once it is clear again. FadeRoutine and SlideRoutine hold the running coroutines, so a
 * new start first stops the old one.
 */
#include "results/FinalResultUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "audio/AudioBankSO.h"
#include "audio/IAudioController.h"
#include "core/GameInstance.h"
#include "core/IAnalyticsClient.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "events/IranStatsUI.h"
#include "results/ShareText.h"
#include "save/SaveManager.h"
#include "ui/ShareNotice.h"

namespace {

// Turns are stored from index 0, so the scored ones are 0 to 9. The final score goes to index 10,
// just past them, and so is not summed into itself when the screen opens again.
constexpr int32_t kScoredTurns = 10;
// The final score is kept as the best score of the turn after the last.
constexpr int32_t kFinalScoreTurn = 10;
// Keeps a sign at the left of the number it belongs to inside right-to-left text.
constexpr const char* kLeftToRightMark = "\u200E";

// std::clamp hands a NaN straight back, so NaN is turned into 0 first; Channel relies on this,
// because rounding a NaN to an integer has no defined result.
float Clamp01(float value) {
  return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

// Maps 0..1 to a colour byte, rounding to nearest: 0.5 gives 127.5 and so 128. Clamping comes
// first so that the cast cannot wrap.
uint8_t Channel(float value) {
  return static_cast<uint8_t>(std::lround(Clamp01(value) * 255.0f));
}

std::string OneDecimal(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  return text;
}

// A GameObject is switched directly, a component through the object that owns it. An empty
// reference is skipped, so the screen works with parts left unset.
template <class T>
void SetShown(const engine::Ref<T>& part, bool shown) {
  if (T* target = part.Get()) {
    if constexpr (std::is_same_v<T, engine::GameObject>)
      target->SetActive(shown);
    else
      target->GetGameObject().SetActive(shown);
  }
}

void SetLabel(const engine::Ref<engine::UIText>& label, std::string text) {
  if (engine::UIText* target = label.Get()) target->SetText(std::move(text));
}

// "+3" or "−3" with the sign kept at the number's left in right-to-left text.
std::string SignedText(bool plus, double magnitude) {
  // The sign comes from plus alone, as fabs drops the number's own: (true, -20) reads +20. Callers
  // can thus show a fall in rank number as a gain.
  return (plus ? std::string(kLeftToRightMark) + "+" : engine::PersianDigits("-")) +
         engine::PersianDecimal(std::fabs(magnitude), 0);
}

// A world rank starts at 1: a move past the top stops there.
constexpr int32_t kBestRank = 1;

}  // namespace

// Content only fills what the screen left empty, so a text or slide list set on the screen itself
// wins. The slide list is taken whole or not at all; slides are not merged one by one.
void FinalResultUI::Awake() {
  if (Content != nullptr) {
    if (SlideData.empty()) SlideData = Content->SlideData;
    auto take = [](std::string& field, const std::string& authored) {
      if (field.empty()) field = authored;
    };
    take(ShareSubject, Content->ShareSubject);
    take(ShareText_FirstPart, Content->ShareText_FirstPart);
    take(ShareText_I, Content->ShareText_I);
    take(ShareText_OfState, Content->ShareText_OfState);
    take(ShareText_DownloadLink, Content->ShareText_DownloadLink);
    take(ShareText_ChannelLink, Content->ShareText_ChannelLink);
    for (DealQualityChartUITemplate& row : DealQualityChartUIs) {
      // The grade doubles as the index into QualityNames. A grade past the end of that list leaves
      // the row's name empty.
      auto grade = static_cast<size_t>(row.RepresentQuality.Mode);
      if (row.QualityName.empty() && grade < Content->QualityNames.size())
        row.QualityName = Content->QualityNames[grade];
    }
  }
  // Must follow the defaults above, or the template would miss a text that came from Content.
  // BuildShareMessage later overwrites ShareText_FirstPart, and this copy is what stays unfilled.
  ShareFirstPartTemplate = ShareText_FirstPart;
  FillLetters();
}

void FinalResultUI::OnEnable() {
  if (FadeActor) FadeActor->GetGameObject().SetActive(false);
  SetShown(TryAgainPage, false);
  // PageState is not reset here, so the screen opens on whatever page it holds.
  DeterminePage();
  Button_SwitchToPresidentLetter();
  UpdateProgressbar();
  SlideWait = engine::WaitForSeconds{SlideShowTime};
  if (auto* audio = GameInstance::Locate<IAudioController>()) {
    if (const AudioBankSO* bank = audio->GetAudioBank())
      audio->PlayMusic(bank->Music_FinalResult_Back, true, bank->Music_Mission_Volume, true);
  }
  UpdateDebug();
}

// Looks among the registered services first, then in the scene. The result can still be null, so
// callers check it and fall back to neutral values.
SaveManager* FinalResultUI::Save() const {
  if (auto* save = GameInstance::Locate<SaveManager>()) return save;
  return GetScene().FindObjectOfType<SaveManager>();
}

// The 50 applies when no SaveManager is found; with one, its value is passed on as it is, without
// clamping.
float FinalResultUI::FinalPopularity() const {
  if (SaveManager* save = Save()) return save->LoadLastPlayerPopularity();
  return 50.0f;
}

// Both limits are exclusive: with the default 79 and 50, a popularity of 79 is Medium and 50 is
// Bad. The tests run from the top down, so GreatPopularity has to stay at or above
// MediumPopularity.
FinalResultUI::Band FinalResultUI::PopularityBand() const {
  float p = FinalPopularity();
  if (p > GreatPopularity) return Band::Good;
  if (p > MediumPopularity) return Band::Medium;
  return Band::Bad;
}

float FinalResultUI::FinalScore() const {
  SaveManager* save = Save();
  float sum = 0.0f;
  if (save != nullptr)
    for (int32_t turn = 0; turn < kScoredTurns; ++turn) sum += save->LoadBestScoreOfEachTurn(turn);
  return sum;
}

// The limits are inclusive and independent of the bands: 90 earns five stars, 89.9 four, 20 one
// and 19.9 none.
int32_t FinalResultUI::StarsFor(float popularity) {
  if (popularity >= 90.0f) return 5;
  if (popularity >= 70.0f) return 4;
  if (popularity >= 50.0f) return 3;
  if (popularity >= 30.0f) return 2;
  if (popularity >= 20.0f) return 1;
  return 0;
}

// --- pages ----------------------------------------------------------------------------------

void FinalResultUI::DeterminePage() {
  SetShown(FirstPageGroup, PageState == FinalPageState::FP_FirstPage);
  SetShown(SecondPageGroup, PageState == FinalPageState::FP_SecondPage);
  SetShown(ThirdPageGroup, PageState == FinalPageState::FP_ThirdPage);
  // Each entry to the second page starts the show again from its first slide.
  if (PageState == FinalPageState::FP_SecondPage) {
    OnStartSecondPageSlideShow();
  } else {
    // Stopped on leaving, because a show still running would go on starting slide fades over
    // another page.
    if (SlideRoutine) StopRoutine(SlideRoutine);
    SlideRoutine = {};
  }
  // Built when the page is shown, so the chart and the deal rows read the save at that moment.
  if (PageState == FinalPageState::FP_ThirdPage) {
    CreatePopularityChart();
    LoadDealQuality();
  }
}

// PageState moves on at once, but the visible groups change only when the fade reaches black. On
// the third page the state stays, and the fade just redraws the same page.
void FinalResultUI::Button_GoToNextPage() {
  if (PageState == FinalPageState::FP_FirstPage)
    PageState = FinalPageState::FP_SecondPage;
  else if (PageState == FinalPageState::FP_SecondPage)
    PageState = FinalPageState::FP_ThirdPage;
  RunFade([this] { DeterminePage(); }, nullptr);
}

// One fade runs at a time. Stopping the earlier one also drops those of its callbacks that have
// not run yet, so work that must happen should not rest on a fade that may be replaced.
void FinalResultUI::RunFade(std::function<void()> onDark, std::function<void()> onClear) {
  if (FadeRoutine) StopRoutine(FadeRoutine);
  FadeRoutine = StartRoutine(FadeInOut_Coroutine(std::move(onDark), std::move(onClear)));
}

engine::Routine FinalResultUI::FadeInOut_Coroutine(std::function<void()> CallOnFadeInComplete,
                                                   std::function<void()> CallOnFadeOutComplete) {
  // The black sprite covers the screen while it fades, so no tap lands on a page mid-change.
  engine::UIImage* actor = FadeActor.Get();
  // The sprite is looked up again at each step, since it may have gone while the coroutine was
  // waiting between frames.
  auto setAlpha = [this](float alpha) {
    if (engine::UIImage* sprite = FadeActor.Get()) sprite->SetAlpha(Channel(alpha));
  };
  float alpha = 0.0f;
  if (actor != nullptr) actor->GetGameObject().SetActive(true);
  setAlpha(alpha);
  while (true) {
    co_await engine::WaitFrames{1};
    // Alpha grows by elapsed seconds, so going dark takes about one second and clearing another,
    // whatever the frame rate.
    alpha += GetEngine().GetTime().DeltaTime;
    if (alpha > 1.0f) break;
    setAlpha(alpha);
  }
  alpha = 1.0f;
  setAlpha(alpha);
  // Runs while the sprite is fully opaque, so the swap of page or picture is not seen.
  if (CallOnFadeInComplete) CallOnFadeInComplete();
  while (true) {
    co_await engine::WaitFrames{1};
    alpha -= GetEngine().GetTime().DeltaTime;
    if (alpha < 0.0f) break;
    setAlpha(alpha);
  }
  setAlpha(0.0f);
  if (engine::UIImage* sprite = FadeActor.Get()) sprite->GetGameObject().SetActive(false);
  // Cleared before the callback: if the callback starts another fade, RunFade finds no old handle
  // to stop, and the new handle is not wiped afterwards.
  FadeRoutine = {};
  if (CallOnFadeOutComplete) CallOnFadeOutComplete();
}

// --- letters --------------------------------------------------------------------------------

void FinalResultUI::FillLetters() {
  // Without Content the letters keep the text they already have.
  if (Content == nullptr) return;
  auto fill = [](const engine::Ref<engine::GameObject>& letter, const FinalLetterText& text) {
    engine::GameObject* object = letter.Get();
    if (object == nullptr) return;
    // A letter that lacks one of these children, or whose child has no UIText, simply goes without
    // that text.
    auto set = [object](const char* path, const std::string& value) {
      if (engine::GameObject* child = object->FindChild(path))
        if (auto* label = child->GetComponent<engine::UIText>()) label->SetText(value);
    };
    set("Greeting", text.Greeting);
    set("Body", text.Body);
    set("Signature", text.Signature);
  };
  fill(Letter_President_Good, Content->Letter_President_Good);
  fill(Letter_President_Medium, Content->Letter_President_Medium);
  fill(Letter_President_Bad, Content->Letter_President_Bad);
  fill(Letter_People_Good, Content->Letter_People_Good);
  fill(Letter_People_Medium, Content->Letter_People_Medium);
  fill(Letter_People_Bad, Content->Letter_People_Bad);
}

// Hides all six letters before showing one, so whichever was open before is gone. The band is
// worked out anew at each switch.
void FinalResultUI::ShowLetter(bool president) {
  for (auto* letter : {&Letter_President_Good, &Letter_President_Medium, &Letter_President_Bad,
                       &Letter_People_Good, &Letter_People_Medium, &Letter_People_Bad})
    SetShown(*letter, false);
  Band band = PopularityBand();
  const engine::Ref<engine::GameObject>& shown =
      president ? (band == Band::Good     ? Letter_President_Good
                   : band == Band::Medium ? Letter_President_Medium
                                          : Letter_President_Bad)
                : (band == Band::Good     ? Letter_People_Good
                   : band == Band::Medium ? Letter_People_Medium
                                          : Letter_People_Bad);
  SetShown(shown, true);
  // The open letter's button turns mid grey and the other stays white.
  const engine::Color chosen{128, 128, 128, 255};
  const engine::Color other{255, 255, 255, 255};
  if (Button_PresidentLetter) Button_PresidentLetter->SetColor(president ? chosen : other);
  if (Button_PeopleLetter) Button_PeopleLetter->SetColor(president ? other : chosen);
}

void FinalResultUI::Button_SwitchToPresidentLetter() {
  ShowLetter(true);
}

void FinalResultUI::Button_SwitchToPeopleLetter() {
  ShowLetter(false);
}

// --- performance ----------------------------------------------------------------------------

void FinalResultUI::UpdateProgressbar() {
  CalculatePerformanceProgressbar();
  CalculatePerformanceStars();
  SaveManager* save = Save();
  // The event goes out only while the save has no mark of it; the mark is requested right after,
  // so that opening the screen again does not repeat it.
  if (save != nullptr && !save->DoesFinalResultAnalyticsSendSaveKeyExist()) {
    if (auto* analytics = GameInstance::Locate<IAnalyticsClient>())
      analytics->AnalyticsFinalPopularity();
    save->FinalResultAnalyticsSent();
  }
  float score = FinalScore();
  if (save != nullptr) save->SaveBestScoreOfEachTurn(kFinalScoreTurn, score);
  SetLabel(ScoreLabel, engine::PersianDecimal(score, 0));
}

void FinalResultUI::CalculatePerformanceProgressbar() {
  float p = FinalPopularity();
  float q = Clamp01(p / 100.0f);
  if (engine::UIImage* bar = Performance_ProgressBar.Get()) {
    if (engine::RectTransform* rect = bar->Transform()) {
      // Position and scale change together with q; altering one factor alone would make the bar's
      // ends drift.
      rect->SetAnchoredPosition(
          {(1.53f * q - 1.53f) * CanvasUnitsPerWorldUnit, -0.018f * CanvasUnitsPerWorldUnit});
      rect->SetScale({0.537f * q, rect->Scale.Y});
    }
    // Red at nothing, through yellow, to green at full.
    bar->SetColor(engine::Color{Channel(1.0f - std::pow(q, 4.0f)),
                                Channel(std::pow(q, 1.0f - 0.6f * q)), 0, 255});
  }
  // Shows the popularity itself, not the clamped share that sizes the bar.
  SetLabel(Performance_ValueLabel, engine::PersianDecimal(p, 1));
}

void FinalResultUI::CalculatePerformanceStars() {
  // Stars light from the start of the list: 72 earns four, so indexes 0 to 3 are shown and the
  // rest hidden.
  int32_t stars = StarsFor(FinalPopularity());
  for (size_t i = 0; i < Performance_Stars.size(); ++i)
    SetShown(Performance_Stars[i], static_cast<int32_t>(i) < stars);
}

// --- the slide show -------------------------------------------------------------------------

void FinalResultUI::ComputeStatistics() {
  float input = FinalPopularity() / 100.0f;
  if (auto* stats = GameInstance::Locate<IranStatsUI>(true)) {
    // The input has to be set before the update and the results copied after it. This changes the
    // shared IranStatsUI, not just this screen.
    stats->CalcValue = input;
    stats->UpdateCalculatedData();
    DefaultStats = stats->DefaultData;
    CalculatedStats = stats->CalculatedData;
  } else {
    // With no IranStatsUI to ask, the defaults are used and the calculation is run here on the
    // same input.
    DefaultStats = IranStatsData{};
    CalculatedStats = CalculateIranStats(input);
  }
}

// Used both on entering the page and on replay. The buttons stay hidden until the show ends, and
// the statistics must be ready before the routine starts, as its first slide reads them. Stopping
// the old routine keeps two from advancing SlideIndex together.
void FinalResultUI::OnStartSecondPageSlideShow() {
  SlideIndex = 0;
  SetShown(SlideNextPageButton, false);
  SetShown(ReplaySlideButton, false);
  ComputeStatistics();
  if (SlideRoutine) StopRoutine(SlideRoutine);
  SlideRoutine = StartRoutine(SlideAnimation_Coroutine());
}

engine::Routine FinalResultUI::SlideAnimation_Coroutine() {
  if (!SlideData.empty()) {
    // The first slide is set without a fade of its own, and its labels start at once.
    UpdateSlideBackgroundImage();
    UpdateSlideLabels();
    while (true) {
      // The wait runs on while the fade plays, so with 5 seconds a slide and 2 of fading, about 3
      // are left undisturbed. A wait shorter than the fade would cut it off before the labels
      // appear. Seven slides take about 35 seconds.
      co_await engine::WaitForSeconds{SlideWait.Seconds};
      ++SlideIndex;
      // Leaves SlideIndex equal to the number of slides, which the range checks in the slide
      // methods turn away.
      if (SlideIndex >= static_cast<int32_t>(SlideData.size())) break;
      // The picture changes in the dark, and the labels start typing only once the screen is
      // clear.
      RunFade([this] { UpdateSlideBackgroundImage(); }, [this] { UpdateSlideLabels(); });
    }
  }
  SetShown(SlideNextPageButton, true);
  SetShown(ReplaySlideButton, true);
  SlideRoutine = {};
}

void FinalResultUI::UpdateSlideBackgroundImage() {
  if (SlideIndex < 0 || SlideIndex >= static_cast<int32_t>(SlideData.size())) return;
  const RankingData& slide = SlideData[static_cast<size_t>(SlideIndex)];
  Band band = PopularityBand();
  if (engine::UIImage* holder = SlideImageHolder.Get())
    holder->SetSprite(band == Band::Good     ? slide.RankImage_Good
                      : band == Band::Medium ? slide.RankImage_Medium
                                             : slide.RankImage_Bad);
  if (engine::UIImage* emblem = SlideEmblem.Get()) emblem->SetSprite(slide.RankEmblem);
  SetLabel(RankSubject_Label, slide.RankSubject);
  // A slide without a caption leaves the label's earlier text in place.
  if (!slide.RankCaption.empty()) SetLabel(WorldRank_Label, slide.RankCaption);
  SetCurrentRankValue();
  // The labels are filled above but hidden here, so the new text does not show before
  // UpdateSlideLabels types it out.
  SetShown(WorldRank_Label, false);
  SetShown(RankSubject_Label, false);
  SetShown(CurrentRank_Label, false);
  SetShown(RankDelta_Label, false);
}

// A label without a typewriterUI_v2 just appears whole.
void FinalResultUI::StartTyping(engine::UIText* label) {
  if (label == nullptr) return;
  label->GetGameObject().SetActive(true);
  if (auto* writer = label->GetGameObject().GetComponent<typewriterUI_v2>())
    writer->StartTypewriter();
}

void FinalResultUI::UpdateSlideLabels() {
  StartTyping(WorldRank_Label.Get());
  StartTyping(RankSubject_Label.Get());
  StartTyping(CurrentRank_Label.Get());
  StartTyping(RankDelta_Label.Get());
}

// Turns the current slide's key into a value, a signed change and an icon. Throughout, a smaller
// number is better, so plus marks an improvement, not a larger number.
void FinalResultUI::SetCurrentRankValue() {
  if (SlideIndex < 0 || SlideIndex >= static_cast<int32_t>(SlideData.size())) return;
  const std::string& key = SlideData[static_cast<size_t>(SlideIndex)].Key;
  const float p = FinalPopularity();
  const float M = MediumPopularity;
  const bool good = p >= M;
  float divisor = good ? 100.0f - M : 0.0f - M;
  // f is how far the popularity lies from M towards its own end of the scale, positive on both
  // sides. With M at 50, 75 gives 25 / 50 = 0.5 and 20 gives -30 / -50 = 0.6. The zero check
  // covers an M set to 0 or 100.
  float f = divisor == 0.0f ? 0.0f : Clamp01((p - M) / divisor);
  const IranStatsData& D = DefaultStats;
  const IranStatsData& C = CalculatedStats;

  bool known = true;
  bool improved = false;
  std::string current, delta;
  // A rank moved by k places from the default: up (a smaller number) when good.
  auto moved = [&](int32_t base, float scale, float offset) {
    // The offset moves the rank even when f is 0. For Safety at f 0.5, 9 × 0.5 + 1 = 5.5 is cut to
    // 5 places.
    int32_t k = static_cast<int32_t>(std::trunc(scale * f + offset));
    if (good) k = -k;
    // A small default rank would otherwise pass the top (9 − 14): the move stops at first
    // place and the delta says how far it went.
    int32_t value = std::max(kBestRank, base + k);
    current = engine::PersianDecimal(value, 0);
    // Measured from the limited value: a base of 9 with k at -14 stops at 1 and shows +8.
    delta = SignedText(good, value - base);
    improved = value <= base;
  };
  // Takes the calculated rank as it is: from 120 to 100 shows 100 and +20. An unchanged rank
  // counts as improved and gets a plus.
  auto compared = [&](int32_t def, int32_t calc) {
    current = engine::PersianDecimal(calc, 0);
    delta = SignedText(!(def < calc), calc - def);
    improved = calc <= def;
  };
  if (key == "Inflation") {
    current = engine::PersianDecimal(C.Inflation, 0);
    delta = SignedText(C.Inflation <= D.Inflation, C.Inflation - D.Inflation);
    improved = C.Inflation <= D.Inflation;
  } else if (key == "Safety") {
    // Safety and OilExport move from the default by f; the other keys read the calculated
    // statistics.
    moved(D.Safety, 9.0f, 1.0f);
  } else if (key == "OilExport") {
    moved(D.OilExport, 10.0f, 4.0f);
  } else if (key == "NonOilExport") {
    compared(D.NonOilExport, C.NonOilExport);
  } else if (key == "Money") {
    compared(D.Money, C.Money);
  } else if (key == "Passport") {
    compared(D.Passport, C.Passport);
  } else if (key == "FoodSafety") {
    compared(D.FoodSafety, C.FoodSafety);
  } else {
    known = false;
  }
  // With an unknown key both labels keep their earlier text.
  if (known) {
    SetLabel(CurrentRank_Label, current);
    SetLabel(RankDelta_Label, delta);
  }
  if (engine::UIGraphic* icon = RankIcon.Get()) {
    icon->SetColor(improved ? engine::Color{0, 255, 0, 255} : engine::Color{255, 0, 0, 255});
    if (engine::RectTransform* rect = icon->Transform()) {
      // The size is taken without its sign first, so that repeated calls set the direction rather
      // than flip it back and forth.
      float x = std::fabs(rect->Scale.X);
      rect->SetScale({improved ? x : -x, rect->Scale.Y});
    }
  }
}

// The show restarts at once; the fade carries no callbacks and only passes over the first slide.
void FinalResultUI::Button_ReplaySlide() {
  OnStartSecondPageSlideShow();
  RunFade(nullptr, nullptr);
}

// --- page 3 ---------------------------------------------------------------------------------

void FinalResultUI::CreatePopularityChart() {
  SaveManager* save = Save();
  const float lowest = Chart_Popularity_HeightInWorld.X;
  const float highest = Chart_Popularity_HeightInWorld.Y;
  std::vector<engine::Vector2> world;
  // The point's index is its turn. A popularity of 50 gives y 0.5 × 4.55 = 2.275, and the third
  // point has x 2 × 0.6 = 1.2; on the canvas that is (-120, -227.5). Without a save every point
  // lies at the lowest height.
  for (size_t i = 0; i < Chart_Popularity_Points.size(); ++i) {
    float popularity = save ? save->GetEachTurnPopularity(static_cast<int32_t>(i)) : 0.0f;
    float v = Clamp01(popularity / 100.0f);
    world.push_back(
        {Chart_Popularity_Width * static_cast<float>(i), lowest + v * (highest - lowest)});
  }
  // Right to left and y down on the canvas; the points' parent puts turn 1 at its origin.
  auto canvas = [](engine::Vector2 w) {
    return engine::Vector2{-w.X * CanvasUnitsPerWorldUnit, -w.Y * CanvasUnitsPerWorldUnit};
  };
  for (size_t i = 0; i < Chart_Popularity_Points.size(); ++i) {
    if (engine::RectTransform* point = Chart_Popularity_Points[i].Get()) {
      point->SetAnchoredPosition(canvas(world[i]));
      point->GetGameObject().SetActive(true);
    }
    // Line i - 1 joins points i - 1 and i, so the first point has none, and a short line list
    // leaves the later gaps open.
    if (i == 0 || i - 1 >= Chart_Popularity_Lines.size()) continue;
    engine::RectTransform* line = Chart_Popularity_Lines[i - 1].Get();
    if (line == nullptr) continue;
    engine::Vector2 from = world[i], to = world[i - 1];
    float dx = to.X - from.X, dy = to.Y - from.Y;
    // Mirroring x and flipping y keep the slope, and a clockwise turn on a y-down canvas is
    // what a counter-clockwise one is in world units.
    float angle = dx == 0.0f ? 90.0f : std::atan(dy / dx) * 180.0f / std::numbers::pi_v<float>;
    engine::Vector2 mid = canvas({(from.X + to.X) / 2.0f, (from.Y + to.Y) / 2.0f});
    line->SetAnchoredPosition(mid);
    line->SetRotation(angle);
    // The length goes linearly from one step's width for a flat line to the chart's height for a
    // full climb: a change of 2.275 gives 0.6 + 3.95 × 0.5 = 2.575.
    float reach = highest == 0.0f ? 0.0f : Clamp01(std::fabs(dy) / highest);
    line->SetScale(
        {Chart_Popularity_Width + (highest - Chart_Popularity_Width) * reach, line->Scale.Y});
    line->GetGameObject().SetActive(true);
  }
}

void FinalResultUI::LoadDealQuality() {
  // The order, best first, has to match the grade values, because each row's grade indexes this
  // array as it does QualityNames.
  std::array<int32_t, 8> counts{};
  if (SaveManager* save = Save())
    counts = {save->LoadDealQualityCount_GetAmazing(),  save->LoadDealQualityCount_GetGreat(),
              save->LoadDealQualityCount_GetVeryGood(), save->LoadDealQualityCount_GetGood(),
              save->LoadDealQualityCount_GetMedium(),   save->LoadDealQualityCount_GetBad(),
              save->LoadDealQualityCount_GetVeryBad(),  save->LoadDealQualityCount_GetTerrible()};
  int64_t total = 0;
  int32_t most = 0;
  for (int32_t count : counts) {
    // Summed in 64 bits, so eight 32-bit counts cannot overflow it.
    total += count;
    most = std::max(most, count);
  }
  for (DealQualityChartUITemplate& row : DealQualityChartUIs) {
    SetLabel(row.QualityTextLabel, row.QualityName);
    auto grade = static_cast<size_t>(row.RepresentQuality.Mode);
    int32_t t = grade < counts.size() ? counts[grade] : 1;
    // Bars are measured against the largest count plus 10, which avoids dividing by zero and keeps
    // bars short while few deals exist. A top count of 5 gives 5 / 15, about 0.33: scale 0.073 at
    // x 100.
    float u = Clamp01(static_cast<float>(t) / static_cast<float>(most + 10));
    if (engine::RectTransform* bar = row.QualityProgressbar.Get()) {
      // The added 0.01 leaves a sliver of bar at a count of zero.
      bar->SetScale({0.19f * u + 0.01f, bar->Scale.Y});
      bar->SetAnchoredPosition(
          {(1.5f - 1.5f * u) * CanvasUnitsPerWorldUnit, bar->AnchoredPosition.Y});
    }
    // No deal recorded: every row reads 0 rather than a share of nothing. Halves round to
    // the even neighbour (the default rounding mode).
    double percent =
        total > 0 ? std::nearbyint(static_cast<double>(t) * 100.0 / static_cast<double>(total))
                  : 0.0;
    // Percentages are shares of all deals, unlike the bars, and are rounded row by row, so they
    // need not add up to 100: three equal counts read 33 each.
    SetLabel(row.PercentLabel, engine::Format(PercentFormat, engine::PersianDecimal(percent, 0)));
  }
}

// --- share and try again --------------------------------------------------------------------

std::string FinalResultUI::BuildShareMessage(const std::string& username,
                                             const std::string& state) {
  // Works from the kept template, because the field set below already carries a name and state
  // after the first share.
  const std::string first =
      ShareFirstPart(ShareFirstPartTemplate, ShareText_I, ShareText_OfState, username, state);
  ShareText_FirstPart = first;
  return first + "\n" + ShareText_DownloadLink + "\n" + ShareText_ChannelLink;
}

void FinalResultUI::Button_Share() {
  if (auto* analytics = GameInstance::Locate<IAnalyticsClient>()) analytics->AnalyticsGameShared();
  std::string username, state;
  // Without a save the message is still built, with an empty name and state.
  if (SaveManager* save = Save()) {
    username = save->LoadPlayerDataLocally_Username();
    state = save->LoadPlayerDataLocally_State();
  }
  std::string message = BuildShareMessage(username, state);
  // Captured at the end of this frame, the page as the player sees it; the notice of where it
  // went comes after, so it is never in the picture.
  SharePicture(*this, ShareImageName, ShareSubject, message);
}

void FinalResultUI::OpenTryAgain() {
  SetShown(TryAgainPage, true);
}

void FinalResultUI::Button_AcceptTryAgain() {
  if (auto* audio = GameInstance::Locate<IAudioController>()) audio->StopMusic(true);
  if (SaveManager* save = Save()) {
    // The reset comes before the reload, so the scene starts from the cleared save, and the count
    // sent is the one read after the reset.
    save->ResetGameAndTryAgain();
    if (auto* analytics = GameInstance::Locate<IAnalyticsClient>())
      analytics->AnalyticsPlayAgain(save->GetTryAgainCount());
  }
  ReloadScene();
}

// Reloads without touching the save, so the finished game's results remain.
void FinalResultUI::Button_RefuseTryAgain() {
  ReloadScene();
  if (auto* audio = GameInstance::Locate<IAudioController>()) audio->StopMusic(true);
}

void FinalResultUI::ReloadScene() {
  // What the game flow's restart does: the active scene again, by its build index.
  GetEngine().RequestLoadScene(GetEngine().ActiveSceneIndex());
}

// --- diagnostics ----------------------------------------------------------------------------

void FinalResultUI::UpdateDebug() {
  // The bar is refreshed even when there is no debug label.
  CalculatePerformanceProgressbar();
  engine::UIText* label = DebugText.Get();
  if (label == nullptr) return;
  SaveManager* save = Save();
  std::string text = "Popularity : " + OneDecimal(FinalPopularity()) + "\n";
  // Turns are printed from 1 but read from index 0.
  for (int32_t turn = 0; turn < kScoredTurns; ++turn)
    text += "Turn_" + std::to_string(turn + 1) + " : " +
            OneDecimal(save ? save->GetEachTurnPopularity(turn) : 0.0f) + "\n";
  text += "-------------\n";
  for (int32_t turn = 0; turn < kScoredTurns; ++turn)
    text += "BestScore_" + std::to_string(turn + 1) + " : " +
            OneDecimal(save ? save->LoadBestScoreOfEachTurn(turn) : 0.0f) + "\n";
  text += "Final Score : " + OneDecimal(FinalScore()) + "-------------";
  label->SetText(text);
}
