#include "events/NarrativeBoxUI.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>

#include "audio/BankSounds.h"
#include "core/GameInstance.h"
#include "core/LoadingManager.h"
#include "core/PersianText.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextRenderer.h"
#include "engine/text/Utf8.h"
#include "engine/ui/RectTransform.h"

namespace {

engine::RectTransform* RectOf(engine::Component* component) {
  return component ? component->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
}

engine::UIText* LabelOf(engine::GameObject& object) {
  if (auto* text = object.GetComponent<engine::UIText>()) return text;
  return object.GetComponentInChildren<engine::UIText>(true);
}

// The width a ticker text needs; an estimate when no font can be opened.
float MeasuredWidth(engine::Engine& engine, const engine::UIText& label) {
  try {
    return static_cast<float>(
        engine.Service<engine::TextService>().Regular().Layout(label.Text, label.Style(), 0).Width);
  } catch (const std::exception&) {
    return label.FontSize * 0.5f * static_cast<float>(label.Text.size() / 2);
  }
}

// The height of `text` as `label` lays it out in its own box, in canvas units; an estimate
// of one line a line break when no font can be opened.
float TextHeight(engine::Engine& engine, const engine::UIText& label, std::string_view text) {
  engine::CanvasPlacement placement;
  engine::RectTransform* rect = label.Transform();
  int width = rect != nullptr && engine::PlaceOnCanvas(*rect, placement)
                  ? static_cast<int>(placement.Bounds().Width)
                  : 0;
  try {
    engine::TextService& fonts = engine.Service<engine::TextService>();
    return static_cast<float>(
        (label.Bold ? fonts.Bold() : fonts.Regular()).Layout(text, label.Style(), width).Height);
  } catch (const std::exception&) {
    float lines = 1.0f + static_cast<float>(std::count(text.begin(), text.end(), '\n'));
    return lines * label.FontSize * 1.5f * label.LineSpacing;
  }
}

}  // namespace

// --- narrative box --------------------------------------------------------------------------

void NarrativeBoxUI::ShowNarrativeBox(const NarrativeBoxSO* narrativeBoxSO) {
  NarrativeData = narrativeBoxSO;
  NarrativeIndex = 0;
  ProgrammeShownAt = GetEngine().GetClock().Now();
  if (SecondText) SecondText->GetGameObject().SetActive(false);
  bButtonIsDisabled = false;
  ShownGender = NarrativeboxHostGender::Man;
  if (NarrativeData != nullptr) {
    ShownGender = NarrativeData->RandomHostGender
                      ? (GetEngine().GetRandom().Range(0, 2) == 0 ? NarrativeboxHostGender::Man
                                                                  : NarrativeboxHostGender::Woman)
                      : NarrativeData->HostGender;
  }
  if (HostMan) HostMan->SetActive(ShownGender == NarrativeboxHostGender::Man);
  if (HostWoman) HostWoman->SetActive(ShownGender == NarrativeboxHostGender::Woman);
  // Shown again while already showing (a second narrative in a row): start its first line.
  if (GetGameObject().ActiveInHierarchy() && Subscribed) {
    SetTextToLabels();
    UpdateCurrentTimeLabel();
  }
}

void NarrativeBoxUI::OnEnable() {
  if (FirstTextTypeWriter)
    FirstTextTypeWriter->OnWrittingDone.Add<&NarrativeBoxUI::OnFirstTextWritterEnd>(this);
  if (SecondTextTypeWriter)
    SecondTextTypeWriter->OnWrittingDone.Add<&NarrativeBoxUI::OnSecondTextWritterEnd>(this);
  Subscribed = true;
  SetTextToLabels();
  if (IAudioController* audio = SceneAudio()) audio->PlayMusicNarrativeBoxLoop(false);
  UpdateCurrentTimeLabel();
  ManageSubtitles();
}

void NarrativeBoxUI::OnDisable() {
  if (FirstTextTypeWriter)
    FirstTextTypeWriter->OnWrittingDone.Remove<&NarrativeBoxUI::OnFirstTextWritterEnd>(this);
  if (SecondTextTypeWriter)
    SecondTextTypeWriter->OnWrittingDone.Remove<&NarrativeBoxUI::OnSecondTextWritterEnd>(this);
  Subscribed = false;
  if (IAudioController* audio = SceneAudio()) audio->StopMusic(true);
  // Both lists go: the ones put aside would otherwise stay behind as hidden objects.
  for (auto* list : {&Subtitles, &InActiveSubtitles}) {
    for (auto& subtitle : *list)
      if (engine::GameObject* object = subtitle.Get()) GetScene().Destroy(*object);
    list->clear();
  }
  LastSubtitle.Reset();
}

void NarrativeBoxUI::SetTextToLabels() {
  if (bButtonIsDisabled || NarrativeData == nullptr) return;
  if (NarrativeIndex < 0 || static_cast<size_t>(NarrativeIndex) >= NarrativeData->Narrative.size())
    return;
  const NarrativeBoxData& line = NarrativeData->Narrative[static_cast<size_t>(NarrativeIndex)];
  bool first = NarrativeIndex % 2 == 0;
  engine::Ref<engine::UIText> text = first ? FirstText : SecondText;
  engine::Ref<engine::UIText> other = first ? SecondText : FirstText;
  engine::Ref<typewriterUI_v2> writer = first ? FirstTextTypeWriter : SecondTextTypeWriter;
  if (!text) return;
  text->GetGameObject().SetActive(true);
  text->Text = line.Description;
  if (engine::RectTransform* rect = RectOf(text.Get())) rect->AnchoredPosition.Y = kLowY;
  // The two texts take turns in the same place: the new line is typed once the line before
  // has moved up far enough that its first glyph no longer lands on it.
  if (writer) writer->StartTypewriterAfter(SecondsUntilClear(*text, other.Get()));
  Talk(true);
  if (MoveTopAnim.IsSet()) StopRoutine(MoveTopAnim);
  MoveTopAnim = StartRoutine(TextGoUp(other));

  const engine::AudioClip* voice = ShownGender == NarrativeboxHostGender::Woman
                                       ? line.DescriptionVoice_Woman
                                       : line.DescriptionVoice;
  if (voice != nullptr)
    if (IAudioController* audio = SceneAudio()) audio->PlayVocal(voice, false, false);
}

engine::Routine NarrativeBoxUI::TextGoUp(engine::Ref<engine::UIText> text) {
  while (true) {
    engine::RectTransform* rect = RectOf(text.Get());
    if (rect == nullptr) co_return;
    if (rect->AnchoredPosition.Y < kHighY + 3.0f) {
      co_await engine::WaitFrames{1};
      if (engine::RectTransform* again = RectOf(text.Get())) again->AnchoredPosition.Y = kHighY;
      co_return;
    }
    float step = kMoveSpeed * GetEngine().GetTime().DeltaTime;
    rect->AnchoredPosition.Y = std::max(kHighY, rect->AnchoredPosition.Y - step);
    co_await engine::WaitFrames{1};
  }
}

float NarrativeBoxUI::SecondsUntilClear(const engine::UIText& arriving,
                                        const engine::UIText* leaving) {
  if (arriving.Text.empty() || leaving == nullptr || leaving->Text.empty() ||
      !leaving->GetGameObject().ActiveInHierarchy())
    return 0.0f;
  const engine::RectTransform* rect = RectOf(const_cast<engine::UIText*>(leaving));
  if (rect == nullptr) return 0.0f;
  // Both texts are centred in boxes at the same place: the leaving one clears the arriving
  // one's first line once it has moved up by half of the two heights.
  std::string_view first(arriving.Text);
  first = first.substr(0, std::min(first.size(), engine::text::Utf8SequenceLength(
                                                     static_cast<unsigned char>(first.front()))));
  float needed = (TextHeight(GetEngine(), *leaving, leaving->Text) +
                  TextHeight(GetEngine(), arriving, first)) /
                 2.0f;
  needed = std::min(needed, kLowY - kHighY);
  float moved = kLowY - rect->AnchoredPosition.Y;
  return std::max(0.0f, needed - moved) / kMoveSpeed;
}

void NarrativeBoxUI::FinishMovingUp() {
  engine::UIText* leaving = (NarrativeIndex % 2 == 0 ? SecondText : FirstText).Get();
  if (leaving == nullptr || !leaving->GetGameObject().ActiveInHierarchy()) return;
  if (MoveTopAnim.IsSet()) StopRoutine(MoveTopAnim);
  MoveTopAnim = {};
  if (engine::RectTransform* rect = RectOf(leaving)) rect->AnchoredPosition.Y = kHighY;
}

void NarrativeBoxUI::Talk(bool talking) {
  if (ShownGender == NarrativeboxHostGender::Woman) {
    if (HostWomanAnimationComponent)
      HostWomanAnimationComponent->Play(talking ? "CH_07_Reporter_lip" : "CH_07_Reporter_Nolip");
  } else if (ProgramHostAnim) {
    // The man's lips follow the animator's talking state.
    ProgramHostAnim->SetFloat("IsTalking", talking ? 1.0f : 0.0f);
    ProgramHostAnim->Play(talking ? "Talking" : "Idle");
  }
}

void NarrativeBoxUI::OnFirstTextWritterEnd() {
  Talk(false);
}

void NarrativeBoxUI::OnSecondTextWritterEnd() {
  Talk(false);
}

void NarrativeBoxUI::Button_GoToNext() {
  if (bButtonIsDisabled) return;
  if (LoadingManager* loading = GameInstance::Locate<LoadingManager>();
      loading && loading->IsLoading())
    return;
  for (auto* writer : {FirstTextTypeWriter.Get(), SecondTextTypeWriter.Get()}) {
    if (writer == nullptr || !writer->IsTyping) continue;
    writer->StopTypeWriter();
    // The whole line shows at once, so the line before goes to its place at once too rather
    // than sliding up through it.
    FinishMovingUp();
    PlayBankFXOnce(&AudioBankSO::Sfx_NarrativeBox_SkipTyping);
    return;
  }
  ++NarrativeIndex;
  if (NarrativeData != nullptr &&
      static_cast<size_t>(NarrativeIndex) < NarrativeData->Narrative.size()) {
    SetTextToLabels();
    PlayBankFXOnce(&AudioBankSO::Sfx_NarrativeBox_NextType);
  } else {
    bButtonIsDisabled = true;
    RaiseIfSet(RequestForExitNarrativeBoxIOEvent);
  }
  UpdateCurrentTimeLabel();
}

void NarrativeBoxUI::UpdateCurrentTimeLabel() {
  if (!TimeLabel) return;
  const engine::Clock::TimePoint present = GetEngine().GetClock().Now();
  int hours = 0, minutes = 0;
  if (std::optional<int> start = NarrativeData ? NarrativeData->ProgrammeMinutes() : std::nullopt) {
    // The programme's own hour, so the clock agrees with the host's greeting.
    auto elapsed = std::chrono::duration_cast<std::chrono::minutes>(present - ProgrammeShownAt);
    int64_t ofDay = (*start + std::max<int64_t>(0, elapsed.count())) % (24 * 60);
    hours = static_cast<int>(ofDay / 60);
    minutes = static_cast<int>(ofDay % 60);
  } else {
    std::time_t now = std::chrono::system_clock::to_time_t(present);
    std::tm local{};
    localtime_r(&now, &local);
    hours = local.tm_hour;
    minutes = local.tm_min;
  }
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", hours % 100, minutes % 100);
  // Hours first: the label lays digits out left to right inside the right-to-left line.
  TimeLabel->Text = ToPersianDigits(text);
}

// --- ticker ---------------------------------------------------------------------------------

void NarrativeBoxUI::ManageSubtitles() {
  if (NarrativeData == nullptr || NarrativeData->Subtitles == nullptr ||
      NarrativeData->Subtitles->Subtitles.empty() || SubtitleTemplate == nullptr || !SubtitleParent)
    return;
  engine::GameObject* subtitle = nullptr;
  while (!InActiveSubtitles.empty() && subtitle == nullptr) {
    subtitle = InActiveSubtitles.front().Get();
    InActiveSubtitles.erase(InActiveSubtitles.begin());
  }
  if (subtitle != nullptr)
    subtitle->SetActive(true);
  else
    subtitle = &GetScene().Instantiate(*SubtitleTemplate, SubtitleParent.Get());

  const auto& texts = NarrativeData->Subtitles->Subtitles;
  if (static_cast<size_t>(SubtitleIndex) >= texts.size()) SubtitleIndex = 0;
  engine::UIText* label = LabelOf(*subtitle);
  if (label != nullptr) label->Text = texts[static_cast<size_t>(SubtitleIndex)];
  SubtitleIndex = (SubtitleIndex + 1) % static_cast<int32_t>(texts.size());

  if (auto* ticker = subtitle->GetComponent<SubtitleText>()) ticker->ContentSizeFitting = true;
  if (auto* rect = subtitle->GetComponent<engine::RectTransform>()) {
    if (label != nullptr) rect->SizeDelta.X = MeasuredWidth(GetEngine(), *label) + 40.0f;
    rect->AnchoredPosition.X = 0.0f;
  }
  if (auto* motion = subtitle->GetComponent<engine::Animator>()) motion->Play("Scroll");
  LastSubtitle = subtitle;
  Subtitles.push_back(subtitle);
  StartRoutine(SpawnNextSubtitle());
}

engine::Routine NarrativeBoxUI::SpawnNextSubtitle() {
  co_await engine::WaitForSeconds{0.5};
  engine::GameObject* last = LastSubtitle.Get();
  auto* rect = last ? last->GetComponent<engine::RectTransform>() : nullptr;
  if (rect == nullptr) co_return;
  SubtitleLastPosition = rect->SizeDelta.X;
  co_await engine::WaitForSeconds{0.5};
  engine::Ref<engine::GameObject> watched = last;
  // Checked each frame in the routine itself rather than through a condition awaiter: the
  // routine may be destroyed while it waits, when the screen goes.
  while (true) {
    engine::GameObject* object = watched.Get();
    auto* moving = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    if (moving == nullptr || moving->AnchoredPosition.X > SubtitleLastPosition + SubtitleOffset)
      break;
    co_await engine::WaitFrames{1};
  }
  if (watched) ManageSubtitles();
}

void NarrativeBoxUI::AddToInActiveSubtitles(engine::GameObject& subtitle) {
  InActiveSubtitles.emplace_back(&subtitle);
}

void NarrativeBoxUI::RemoveFromSubtitles(engine::GameObject& subtitle) {
  std::erase_if(Subtitles,
                [&](const engine::Ref<engine::GameObject>& s) { return s.Get() == &subtitle; });
}

// --- situation box --------------------------------------------------------------------------

void SituationBoxUI::ShowSituationBox(const SituationBoxSO* situationboxSO) {
  Data = situationboxSO;
  if (ConfirmButton) ConfirmButton->SetActive(false);
  if (MainText) MainText->Text = Data ? Data->Description : std::string();
  if (Icon) {
    bool hasIcon = Data != nullptr && !Data->Icon.empty();
    Icon->GetGameObject().SetActive(hasIcon);
    if (hasIcon) Icon->Sprite = Data->Icon;
  }
  if (ScreenAnimator) ScreenAnimator->Speed = 1.0f;
}

void SituationBoxUI::OnEnable() {
  if (MainTextTypeWriter)
    MainTextTypeWriter->OnWrittingDone.Add<&SituationBoxUI::OnTextAnimationFinished>(this);
  Subscribed = true;
  if (Data == nullptr || Data->DescriptionVoice == nullptr) return;
  StartRoutine(PlayVoiceLater());
  PlayBankFX(&AudioBankSO::Sfx_TypeWritter, true);
  if (IAudioController* audio = SceneAudio()) {
    SavedEffectVolume = audio->GetFXVolume();
    audio->SetFXVolume(SavedEffectVolume / 2.0f);
  }
}

void SituationBoxUI::OnDisable() {
  if (MainTextTypeWriter)
    MainTextTypeWriter->OnWrittingDone.Remove<&SituationBoxUI::OnTextAnimationFinished>(this);
  Subscribed = false;
}

engine::Routine SituationBoxUI::PlayVoiceLater() {
  co_await WFS_One;
  if (Data != nullptr && Data->DescriptionVoice != nullptr)
    if (IAudioController* audio = SceneAudio())
      audio->PlayVocal(Data->DescriptionVoice, false, false);
}

void SituationBoxUI::RestoreEffectVolume() {
  IAudioController* audio = SceneAudio();
  if (audio == nullptr) return;
  audio->StopFX(true);
  if (SavedEffectVolume >= 0.0f) audio->SetFXVolume(SavedEffectVolume);
  SavedEffectVolume = -1.0f;
}

void SituationBoxUI::OnTextAnimationFinished() {
  if (ConfirmButton) ConfirmButton->SetActive(true);
  RestoreEffectVolume();
}

void SituationBoxUI::SkipText() {
  if (ConfirmButton && ConfirmButton->ActiveSelf()) return;
  if (MainTextTypeWriter) MainTextTypeWriter->StopTypeWriter();
  if (ScreenAnimator) {
    ScreenAnimator->Speed = 4.0f;
    ScreenAnimator->Play("A_Situationbox_Open");
  }
  StartRoutine(ShowConfirmLater());
  RestoreEffectVolume();
}

engine::Routine SituationBoxUI::ShowConfirmLater() {
  co_await WFS_Half;
  if (ConfirmButton) ConfirmButton->SetActive(true);
}

void SituationBoxUI::CloseSituationBox() {
  if (LoadingManager* loading = GameInstance::Locate<LoadingManager>())
    loading->UnloadObjectByDelay(&GetGameObject());
  else
    GetGameObject().SetActive(false);
  if (Data != nullptr && Data->DescriptionVoice != nullptr)
    if (IAudioController* audio = SceneAudio()) audio->StopVocal(true);
}
