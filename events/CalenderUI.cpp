#include "events/CalenderUI.h"

#include <algorithm>

#include "audio/BankSounds.h"
#include "core/GameInstance.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "save/SaveManager.h"
#include "tutorial/ConsultantAdvice.h"

namespace {

void SetShown(engine::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

engine::RectTransform* RectOf(engine::GameObject* object) {
  return object != nullptr ? object->GetComponent<engine::RectTransform>() : nullptr;
}

IConsultantAdvisor* Advisor() {
  return GameInstance::Locate<IConsultantAdvisor>(true);
}

engine::GameObject* ObjectOf(IConsultantAdvisor* advisor) {
  auto* component = dynamic_cast<engine::Component*>(advisor);
  return component != nullptr ? &component->GetGameObject() : nullptr;
}

}  // namespace

void CalenderUI::OnEnable() {
  if (ConsultantExitEvent != nullptr)
    Listening += ConsultantExitEvent->OnRaise.Add<&CalenderUI::ContinueGame>(this);
  bExitRequested = false;
  if (!bStartedThisLoad) {
    bStartedThisLoad = true;
    BeginBoard();
  } else if (!bWalkEnded && !bWaitingForConsultant) {
    // Hidden mid-walk, the walk stopped with the screen: it goes on from the tile it reached.
    Walk = StartRoutine(MoveIndicatorToTarget());
  }
}

void CalenderUI::OnDisable() {
  // The board's music is left to end by itself (it does not loop): the screen goes behind the
  // loading curtain after the next element has started its own music, which a stop here would
  // silence.
  Listening.Reset();
  Walk = {};
}

engine::GameObject* CalenderUI::Tile(int32_t index) const {
  if (!TilesParent || index < 0 || index >= TileCount()) return nullptr;
  return TilesParent->Children()[static_cast<size_t>(index)];
}

int32_t CalenderUI::TileCount() const {
  return TilesParent ? static_cast<int32_t>(TilesParent->Children().size()) : 0;
}

void CalenderUI::PlaceAt(engine::GameObject* object, int32_t tile) {
  engine::RectTransform* rect = RectOf(object);
  engine::RectTransform* at = RectOf(Tile(tile));
  if (rect != nullptr && at != nullptr) rect->SetAnchoredPosition(at->AnchoredPosition);
}

void CalenderUI::BeginBoard() {
  SaveManager* save = GameInstance::Locate<SaveManager>();
  const int32_t turn = save != nullptr
                           ? save->LoadLastTurnIndex()
                           : GetEngine().Preferences().GetInt("TurnNumSaveName_SaveName", 0);

  if (IAudioController* audio = SceneAudio())
    audio->PlayMusic(BankClip(&AudioBankSO::Music_Calender_Back), true, 0.5f, false);

  SetShown(NextButton.Get(), false);
  SetShown(LeaderboardButton.Get(), false);
  SetShown(CurrentTileSelector.Get(), false);
  bWalkEnded = false;

  // A turn past the list stands on the list's last tile, and a tile index past the board on
  // the board's last tile: a longer game or a shorter board still shows a board that ends.
  const int32_t tiles = TileCount();
  if (ActiveTiles.empty() || tiles == 0) {
    engine::Log::Warning("Calender: no turn tiles on the board; the buttons show at once");
    SetShown(Indicator.Get(), false);
    ShowButtons();
    return;
  }
  const int32_t entries = static_cast<int32_t>(ActiveTiles.size());
  const int32_t t = std::clamp(turn, 0, entries - 1);
  auto onBoard = [tiles](int32_t index) { return std::clamp(index, 0, tiles - 1); };
  IndicatorLastIndex = t == 0 ? 0 : onBoard(ActiveTiles[static_cast<size_t>(t - 1)]);
  IndicatorTargetIndex = onBoard(ActiveTiles[static_cast<size_t>(t)]);

  for (int32_t index : ActiveTiles) {
    engine::GameObject* tile = Tile(index);
    if (tile == nullptr) continue;
    if (engine::GameObject* mark = tile->FindChild(TileMarkName))
      if (auto* image = mark->GetComponent<engine::UIImage>()) image->SetEnabled(true);
    if (index < IndicatorTargetIndex && Chcked != nullptr) {
      engine::GameObject& check = GetScene().Instantiate(*Chcked, tile);
      if (engine::RectTransform* rect = RectOf(&check)) rect->SetAnchoredPosition({0, 0});
      check.SetActive(true);
    }
  }

  SetShown(Indicator.Get(), true);
  PlaceAt(Indicator.Get(), IndicatorLastIndex);

  double running = 0.0;
  if (GameInstance* locator = GameInstance::Instance)
    running = engine::SecondsBetween(locator->StartTime, GetEngine().GetClock().Now());
  IConsultantAdvisor* advisor =
      turn >= 4 && running >= MaximumPlayTimeForConsultantWarning ? Advisor() : nullptr;
  if (advisor == nullptr) {
    StartCalender();
    return;
  }
  // Switched off and on, the consultant drops whatever it was doing (a close half run would
  // hold the warning back) and its boxes start hidden.
  if (engine::GameObject* object = ObjectOf(advisor)) {
    object->SetActive(false);
    object->SetActive(true);
  }
  bWaitingForConsultant = true;
  advisor->ToggleQuitButtonActivation(true);
  advisor->ShowAdvice(NotificationType::BigNotification, ConsultantText, 0.0f, ConsultantAudio);
}

void CalenderUI::ContinueGame() {
  // The exit channel is the consultant's for every notice; only the rest warning's close
  // starts the walk.
  if (!bWaitingForConsultant) return;
  bWaitingForConsultant = false;
  if (IConsultantAdvisor* advisor = Advisor()) advisor->ToggleQuitButtonActivation(false);
  StartCalender();
}

void CalenderUI::StartCalender() {
  Invoke([this] { PlayShowIndicatorSFX(); }, 0.5f);
  if (Walk.IsSet()) StopRoutine(Walk);
  Walk = StartRoutine(MoveIndicatorToTarget());
}

void CalenderUI::PlayShowIndicatorSFX() {
  PlayBankFX(&AudioBankSO::SFX_Calender_ShowIndicator, false);
}

void CalenderUI::PlayIndicatorScale() {
  if (Indicator)
    if (auto* animator = Indicator->GetComponent<engine::Animator>())
      animator->Play(kIndicatorScaleAnimation);
}

engine::Routine CalenderUI::MoveIndicatorToTarget() {
  co_await engine::WaitForSeconds{1.0};
  // Tile by tile while the target lies ahead; a target not after the tile the indicator
  // stands on (a list that does not rise) would never be reached, so the walk ends there.
  while (IndicatorLastIndex < IndicatorTargetIndex) {
    const int32_t next = IndicatorLastIndex + 1;
    engine::RectTransform* indicator = RectOf(Indicator.Get());
    engine::RectTransform* tile = RectOf(Tile(next));
    const engine::Vector2 start = indicator ? indicator->AnchoredPosition : engine::Vector2{};
    const engine::Vector2 target = tile ? tile->AnchoredPosition : start;
    const float speed = IndicatorMoveSpeed / 10.0f;
    // The first tile of a row is on the row below, across the board: the indicator jumps
    // there. A speed that would never arrive jumps too.
    float progress = (next % kRowLength == 0 || speed <= 0.0f) ? 1.0f : 0.0f;
    PlayBankFX(&AudioBankSO::SFX_Calender_IndicatorMove, false);
    auto place = [&] {
      const float k = std::min(progress, 1.0f);
      if (indicator != nullptr)
        indicator->SetAnchoredPosition(
            {start.X + (target.X - start.X) * k, start.Y + (target.Y - start.Y) * k});
    };
    place();
    while (progress < 1.0f) {
      co_await engine::WaitFrames{1};
      progress += GetEngine().GetTime().DeltaTime * 2.0f * speed;
      indicator = RectOf(Indicator.Get());
      place();
    }
    if (next != IndicatorTargetIndex) {
      IndicatorLastIndex = next;
      PlayIndicatorScale();
      co_await engine::WaitForSeconds{0.75};
      continue;
    }
    IndicatorLastIndex = next;
    PlayIndicatorScale();
    co_await engine::WaitForSeconds{0.2};
  }
  IndicatorLastIndex = IndicatorTargetIndex;
  SetShown(Indicator.Get(), false);
  PlaceAt(CurrentTileSelector.Get(), IndicatorTargetIndex);
  SetShown(CurrentTileSelector.Get(), true);
  PlayBankFX(&AudioBankSO::SFX_Calender_IndicatorOnTarget, false);
  co_await engine::WaitForSeconds{1.0};
  ShowButtons();
}

void CalenderUI::ShowButtons() {
  bWalkEnded = true;
  Walk = {};
  SetShown(NextButton.Get(), true);
  SetShown(LeaderboardButton.Get(), true);
}

void CalenderUI::Button_Next() {
  if (bExitRequested) return;
  bExitRequested = true;
  RaiseIfSet(ExitEvent);
}

void CalenderUI::Button_Leaderboard() {
  const bool answered = LeaderboardOpenEvent != nullptr && !LeaderboardOpenEvent->OnRaise.Empty();
  RaiseIfSet(LeaderboardOpenEvent);
  if (answered) return;
  // The online table is not built yet: the consultant says so instead of the button doing
  // nothing.
  if (IConsultantAdvisor* advisor = Advisor()) {
    if (engine::GameObject* object = ObjectOf(advisor)) object->SetActive(true);
    advisor->ShowAdvice(NotificationType::SmallNotification, LeaderboardUnavailableText, 0.0f,
                        nullptr);
  }
}
