#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/StreamScreens.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "events/IranStatsData.h"
#include "results/FinalResultSO.h"
#include "trade/DealQuality.h"
#include "ui/typewriterUI_v2.h"

class SaveManager;

enum class FinalPageState { FP_FirstPage = 0, FP_SecondPage = 1, FP_ThirdPage = 2 };
inline constexpr std::array<std::string_view, 3> kFinalPageStateNames = {
    "FP_FirstPage", "FP_SecondPage", "FP_ThirdPage"};
inline engine::EnumInfo DescribeEnum(FinalPageState) {
  return {"FinalPageState", kFinalPageStateNames};
}

// One row of the deal chart: the grade it counts, its name and the row's label, percentage
// and bar.
struct DealQualityChartUITemplate {
  static constexpr const char* TypeName = "DealQualityChartUITemplate";
  DealGeneralQuality RepresentQuality;
  std::string QualityName;
  engine::Ref<engine::UIText> QualityTextLabel;
  engine::Ref<engine::UIText> PercentLabel;
  engine::Ref<engine::RectTransform> QualityProgressbar;

  template <class B>
  static void Reflect(B& b) {
    b.Field("RepresentQuality", &DealQualityChartUITemplate::RepresentQuality);
    b.Field("QualityName", &DealQualityChartUITemplate::QualityName);
    b.Field("QualityTextLabel", &DealQualityChartUITemplate::QualityTextLabel);
    b.Field("PercentLabel", &DealQualityChartUITemplate::PercentLabel);
    b.Field("QualityProgressbar", &DealQualityChartUITemplate::QualityProgressbar);
  }
};

// The closing screen of the game, shown by the last turn's final-result element: the final
// score and the verdict in three pages the player steps through with fades. Page 1 holds the
// president's and the people's letters and the performance; page 2 a slide show of national
// rankings that follow from the final popularity; page 3 the popularity of each turn and the
// record of deal grades, with share and try again. It is left only by reloading the scene.
//
// Geometry the design gives in world units (the performance bar, the deal bars, the chart) is
// kept in those units and placed on the canvas at CanvasUnitsPerWorldUnit (the camera's
// 10.8 units span the 1080 canvas rows); y grows up in world units and down on the canvas.
// The popularity chart runs right to left, as Persian reads: turn 1 at the right.
class FinalResultUI : public engine::Component, public IFinalResultScreen {
  TOLVARIS_COMPONENT(FinalResultUI)
 public:
  static constexpr float CanvasUnitsPerWorldUnit = 100.0f;

  // The words of the screen: letters, slides, grade names and share texts.
  const FinalResultSO* Content = nullptr;

  FinalPageState PageState = FinalPageState::FP_FirstPage;
  float GreatPopularity = 79.0f;
  float MediumPopularity = 50.0f;
  float SlideShowTime = 5.0f;
  // Lowest and highest y of the popularity chart, and the step between its points.
  engine::Vector2 Chart_Popularity_HeightInWorld{0.0f, 4.55f};
  float Chart_Popularity_Width = 0.6f;

  std::string ShareSubject;
  std::string ShareText_FirstPart;
  std::string ShareText_I;
  std::string ShareText_OfState;
  std::string ShareText_DownloadLink;
  std::string ShareText_ChannelLink;
  // The picture a share captures, in the temporary cache folder.
  std::string ShareImageName = "Tolvaris.png";
  // "{0}" the rounded percentage.
  std::string PercentFormat = "{0}%";

  engine::Ref<engine::GameObject> FirstPageGroup;
  engine::Ref<engine::GameObject> SecondPageGroup;
  engine::Ref<engine::GameObject> ThirdPageGroup;
  engine::Ref<engine::UIImage> FadeActor;

  engine::Ref<engine::UIImage> Button_PresidentLetter;
  engine::Ref<engine::UIImage> Button_PeopleLetter;
  engine::Ref<engine::GameObject> Letter_President_Good;
  engine::Ref<engine::GameObject> Letter_President_Medium;
  engine::Ref<engine::GameObject> Letter_President_Bad;
  engine::Ref<engine::GameObject> Letter_People_Good;
  engine::Ref<engine::GameObject> Letter_People_Medium;
  engine::Ref<engine::GameObject> Letter_People_Bad;

  engine::Ref<engine::UIText> ScoreLabel;
  engine::Ref<engine::UIImage> Performance_ProgressBar;
  engine::Ref<engine::UIText> Performance_ValueLabel;
  std::vector<engine::Ref<engine::GameObject>> Performance_Stars;

  std::vector<RankingData> SlideData;
  engine::Ref<engine::UIImage> SlideImageHolder;
  engine::Ref<engine::UIImage> SlideEmblem;
  engine::Ref<engine::UIText> WorldRank_Label;
  engine::Ref<engine::UIText> RankSubject_Label;
  engine::Ref<engine::UIText> CurrentRank_Label;
  engine::Ref<engine::UIText> RankDelta_Label;
  engine::Ref<engine::UIGraphic> RankIcon;
  engine::Ref<engine::GameObject> SlideNextPageButton;
  engine::Ref<engine::GameObject> ReplaySlideButton;

  std::vector<engine::Ref<engine::RectTransform>> Chart_Popularity_Points;
  std::vector<engine::Ref<engine::RectTransform>> Chart_Popularity_Lines;
  std::vector<DealQualityChartUITemplate> DealQualityChartUIs;

  engine::Ref<engine::GameObject> TryAgainPage;
  engine::Ref<engine::UIText> DebugText;

  int32_t SlideIndex = 0;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("Content", &FinalResultUI::Content);
    b.Field("PageState", &FinalResultUI::PageState);
    b.Field("GreatPopularity", &FinalResultUI::GreatPopularity);
    b.Field("MediumPopularity", &FinalResultUI::MediumPopularity);
    b.Field("SlideShowTime", &FinalResultUI::SlideShowTime);
    b.Field("Chart_Popularity_HeightInWorld", &FinalResultUI::Chart_Popularity_HeightInWorld);
    b.Field("Chart_Popularity_Width", &FinalResultUI::Chart_Popularity_Width);
    // The share texts come from Content unless the screen gives its own.
    b.Field("ShareSubject", &FinalResultUI::ShareSubject);
    b.Field("ShareText_FirstPart", &FinalResultUI::ShareText_FirstPart);
    b.Field("ShareText_I", &FinalResultUI::ShareText_I);
    b.Field("ShareText_OfState", &FinalResultUI::ShareText_OfState);
    b.Field("ShareText_DownloadLink", &FinalResultUI::ShareText_DownloadLink);
    b.Field("ShareText_ChannelLink", &FinalResultUI::ShareText_ChannelLink);
    b.Field("ShareImageName", &FinalResultUI::ShareImageName);
    b.Field("PercentFormat", &FinalResultUI::PercentFormat);
    b.Field("FirstPageGroup", &FinalResultUI::FirstPageGroup);
    b.Field("SecondPageGroup", &FinalResultUI::SecondPageGroup);
    b.Field("ThirdPageGroup", &FinalResultUI::ThirdPageGroup);
    b.Field("FadeActor", &FinalResultUI::FadeActor);
    b.Field("Button_PresidentLetter", &FinalResultUI::Button_PresidentLetter);
    b.Field("Button_PeopleLetter", &FinalResultUI::Button_PeopleLetter);
    b.Field("Letter_President_Good", &FinalResultUI::Letter_President_Good);
    b.Field("Letter_President_Medium", &FinalResultUI::Letter_President_Medium);
    b.Field("Letter_President_Bad", &FinalResultUI::Letter_President_Bad);
    b.Field("Letter_People_Good", &FinalResultUI::Letter_People_Good);
    b.Field("Letter_People_Medium", &FinalResultUI::Letter_People_Medium);
    b.Field("Letter_People_Bad", &FinalResultUI::Letter_People_Bad);
    b.Field("ScoreLabel", &FinalResultUI::ScoreLabel);
    b.Field("Performance_ProgressBar", &FinalResultUI::Performance_ProgressBar);
    b.Field("Performance_ValueLabel", &FinalResultUI::Performance_ValueLabel);
    b.Field("Performance_Stars", &FinalResultUI::Performance_Stars);
    b.Field("SlideData", &FinalResultUI::SlideData);
    b.Field("SlideImageHolder", &FinalResultUI::SlideImageHolder);
    b.Field("SlideEmblem", &FinalResultUI::SlideEmblem);
    b.Field("WorldRank_Label", &FinalResultUI::WorldRank_Label);
    b.Field("RankSubject_Label", &FinalResultUI::RankSubject_Label);
    b.Field("CurrentRank_Label", &FinalResultUI::CurrentRank_Label);
    b.Field("RankDelta_Label", &FinalResultUI::RankDelta_Label);
    b.Field("RankIcon", &FinalResultUI::RankIcon);
    b.Field("SlideNextPageButton", &FinalResultUI::SlideNextPageButton);
    b.Field("ReplaySlideButton", &FinalResultUI::ReplaySlideButton);
    b.Field("Chart_Popularity_Points", &FinalResultUI::Chart_Popularity_Points);
    b.Field("Chart_Popularity_Lines", &FinalResultUI::Chart_Popularity_Lines);
    b.Field("DealQualityChartUIs", &FinalResultUI::DealQualityChartUIs);
    b.Field("TryAgainPage", &FinalResultUI::TryAgainPage);
    b.Field("DebugText", &FinalResultUI::DebugText);
    b.Operation("Button_GoToNextPage", &FinalResultUI::Button_GoToNextPage);
    b.Operation("Button_SwitchToPresidentLetter", &FinalResultUI::Button_SwitchToPresidentLetter);
    b.Operation("Button_SwitchToPeopleLetter", &FinalResultUI::Button_SwitchToPeopleLetter);
    b.Operation("Button_ReplaySlide", &FinalResultUI::Button_ReplaySlide);
    b.Operation("Button_Share", &FinalResultUI::Button_Share);
    b.Operation("OpenTryAgain", &FinalResultUI::OpenTryAgain);
    b.Operation("Button_AcceptTryAgain", &FinalResultUI::Button_AcceptTryAgain);
    b.Operation("Button_RefuseTryAgain", &FinalResultUI::Button_RefuseTryAgain);
  }

  void Awake() override;
  // Everything starts here: the element only shows the screen.
  void OnEnable() override;

  // Click handlers.
  void Button_GoToNextPage();
  void Button_SwitchToPresidentLetter();
  void Button_SwitchToPeopleLetter();
  void Button_ReplaySlide();
  void Button_Share();
  void OpenTryAgain();
  void Button_AcceptTryAgain();
  void Button_RefuseTryAgain();

  // Steps.
  void DeterminePage();
  void UpdateProgressbar();
  void CalculatePerformanceProgressbar();
  void CalculatePerformanceStars();
  void OnStartSecondPageSlideShow();
  void UpdateSlideBackgroundImage();
  void SetCurrentRankValue();
  void UpdateSlideLabels();
  void CreatePopularityChart();
  void LoadDealQuality();
  void UpdateDebug();

  // The final popularity (50 when none was stored) and its band.
  float FinalPopularity() const;
  enum class Band { Good, Medium, Bad };
  Band PopularityBand() const;
  // The sum of the best scores of turns 0 to 9.
  float FinalScore() const;
  // How many stars a popularity earns (0 to 5).
  static int32_t StarsFor(float popularity);
  // The share's message from the untouched first part and the player's name and state.
  std::string BuildShareMessage(const std::string& username, const std::string& state);

  // The statistics the slides show, after the last SetCurrentRankValue.
  IranStatsData DefaultStats;
  IranStatsData CalculatedStats;

 private:
  engine::Routine FadeInOut_Coroutine(std::function<void()> CallOnFadeInComplete,
                                      std::function<void()> CallOnFadeOutComplete);
  engine::Routine SlideAnimation_Coroutine();
  void RunFade(std::function<void()> onDark, std::function<void()> onClear);
  void ShowLetter(bool president);
  void FillLetters();
  void ComputeStatistics();
  void StartTyping(engine::UIText* label);
  void ReloadScene();
  SaveManager* Save() const;

  // The first part as authored: each share replaces its "-" afresh.
  std::string ShareFirstPartTemplate;
  engine::RoutineHandle FadeRoutine;
  engine::RoutineHandle SlideRoutine;
  engine::WaitForSeconds SlideWait{5.0};
};
