/*
 * Runs two story screens: a news programme whose lines are typed one at a time beside a looping
 * ticker, and a single typed message with a confirm button. For both, the Show call stores the
 * data and OnEnable starts the playback from it, so the data has to be in place before the screen
 * is activated. In the programme two labels take turns, the new line resting at the bottom of its
 * area while the one before slides up or fades, and presses move NarrativeIndex on until the exit
 * request is raised. The ticker keeps itself going, each text waiting for the last to scroll clear
 * before it brings in the next.
 */
#include "events/NarrativeBoxUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>

#include "audio/BankSounds.h"
#include "core/GameInstance.h"
#include "core/LoadingManager.h"
#include "core/PersianText.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextRenderer.h"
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
    // Persian letters take two bytes each in UTF-8, so half the byte count stands for the number
    // of letters: 40 bytes at font size 30 give 20 letters of 15 units, 300 in all.
    return label.FontSize * 0.5f * static_cast<float>(label.Text.size() / 2);
  }
}

// The height of a label's text laid out in its own box's width; an estimate when no font can
// be opened.
float MeasuredHeight(engine::Engine& engine, const engine::UIText& label, const std::string& text,
                     float width) {
  try {
    engine::TextService& fonts = engine.Service<engine::TextService>();
    engine::TextRenderer& renderer = label.Bold ? fonts.Bold() : fonts.Regular();
    return static_cast<float>(renderer.Layout(text, label.Style(), static_cast<int>(width)).Height);
  } catch (const std::exception&) {
    // This is the estimated width of one letter. 200 bytes at font size 40 make 100 letters of 18
    // units, 1800 in all, which fill three rows of a box 600 wide. The lower limits keep a box
    // without width from dividing by zero and give an empty text one row.
    float perRow = label.FontSize * 0.45f;
    float rows = std::max(
        1.0f, std::ceil(static_cast<float>(text.size() / 2) * perRow / std::max(width, 1.0f)));
    return rows * label.FontSize * 1.5f * label.LineSpacing;
  }
}

// Height of the parent the lines move in. Zero means that it is not known, and RestAtBottom then
// leaves the line's height uncapped.
float AreaHeight(const engine::RectTransform& line) {
  engine::CanvasPlacement area;
  const engine::RectTransform* parent = line.ParentTransform();
  return parent != nullptr && engine::PlaceOnCanvas(*parent, area) ? area.Height : 0.0f;
}

}  // namespace

// --- narrative box --------------------------------------------------------------------------

void NarrativeBoxUI::ShowNarrativeBox(const NarrativeBoxSO* narrativeBoxSO) {
  NarrativeData = narrativeBoxSO;
  NarrativeIndex = 0;
  ProgrammeShownAt = GetEngine().GetClock().Now();
  // The first line goes to FirstText; a SecondText left showing would be taken for the line before
  // it and slid upwards.
  if (SecondText) SecondText->GetGameObject().SetActive(false);
  bButtonIsDisabled = false;
  ShownGender = NarrativeboxHostGender::Man;
  if (NarrativeData != nullptr) {
    // Chosen once for each box and kept in ShownGender, because the host's animation and the voice
    // of every line have to agree with the host shown here.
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
    Listening +=
        FirstTextTypeWriter->OnWrittingDone.Add<&NarrativeBoxUI::OnFirstTextWritterEnd>(this);
  if (SecondTextTypeWriter)
    Listening +=
        SecondTextTypeWriter->OnWrittingDone.Add<&NarrativeBoxUI::OnSecondTextWritterEnd>(this);
  Subscribed = true;
  SetTextToLabels();
  if (IAudioController* audio = SceneAudio()) audio->PlayMusicNarrativeBoxLoop(false);
  UpdateCurrentTimeLabel();
  ManageSubtitles();
}

void NarrativeBoxUI::OnDisable() {
  Listening.Reset();
  Subscribed = false;
  if (IAudioController* audio = SceneAudio()) audio->StopMusic(true);
  // Both lists go: the ones put aside would otherwise stay behind as hidden objects.
  for (auto* list : {&Subtitles, &InActiveSubtitles}) {
    for (auto& subtitle : *list)
      if (engine::GameObject* object = subtitle.Get()) GetScene().Destroy(*object);
    // With the lists empty and LastSubtitle reset, a spawn routine that still looked for the last
    // text would find none and end.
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
  // This label may have been faded out when it last moved away.
  if (auto* group = text->GetGameObject().GetComponent<engine::UIGroup>()) group->SetAlpha(1.0f);
  text->SetText(line.Description);
  float top = RestAtBottom(*text, line.Description);
  // When the screen has just been shown its boxes are laid out in this frame's update: place
  // the line again once they have.
  StartRoutine(SettleLine(text, line.Description));
  Talk(true);
  // A slide still running moves the label that now holds the new line, and would pull that line up
  // or fade it out.
  if (MoveTopAnim.IsSet()) StopRoutine(MoveTopAnim);
  MoveTopAnim = {};
  float delay = 0.0f;
  if (other && other->GetGameObject().ActiveSelf()) {
    engine::RectTransform* rect = RectOf(other.Get());
    float height = rect != nullptr ? rect->SizeDelta.Y : 0.0f;
    // Positions count downwards from the top of the area. Were the gap 20, a new line at 300 would
    // send an old one 120 high to 160; with the new line at 100 the target would be -40, and a
    // negative target means that the old line has no room and must fade.
    MoveTargetY = top - kLineGap - height;
    MoveTopAnim = StartRoutine(TextGoUp(other, MoveTargetY));
    // Has to follow the setting of MoveTargetY, whose sign tells SecondsUntilClear whether the old
    // line fades.
    delay = SecondsUntilClear(top, *other);
  }
  // The new line is typed once the line before has moved up clear of it, so that its first
  // glyph never lands on the old line.
  if (writer) writer->StartTypewriterAfter(delay);

  const engine::AudioClip* voice = ShownGender == NarrativeboxHostGender::Woman
                                       ? line.DescriptionVoice_Woman
                                       : line.DescriptionVoice;
  if (voice != nullptr)
    if (IAudioController* audio = SceneAudio()) audio->PlayVocal(voice, false, false);
}

// Both arguments are taken by value because the routine outlives the call that starts it; the
// label is looked up again after the wait in case it has gone.
engine::Routine NarrativeBoxUI::SettleLine(engine::Ref<engine::UIText> text, std::string line) {
  co_await engine::WaitFrames{1};
  if (engine::UIText* label = text.Get()) RestAtBottom(*label, line);
}

// Sizes the label to its text, sets it against the bottom of the area and returns its top. In an
// area 400 high, a line of 120 rests at 280, while one of 500 is cut to 400 and rests at 0. The
// height stored here is the one SetTextToLabels reads when the line has to leave.
float NarrativeBoxUI::RestAtBottom(engine::UIText& text, const std::string& line) {
  engine::RectTransform* rect = RectOf(&text);
  if (rect == nullptr) return 0.0f;
  engine::CanvasPlacement box;
  float width = engine::PlaceOnCanvas(*rect, box) ? box.Width : 0.0f;
  // A line taller than the whole area gets the area, and shrinks to fit it.
  float area = AreaHeight(*rect);
  float height = MeasuredHeight(GetEngine(), text, line, width);
  if (area > 0.0f) height = std::min(height, area);
  rect->SetSizeDelta({rect->SizeDelta.X, height});
  rect->AnchoredPosition.Y = std::max(0.0f, area - height);
  return rect->AnchoredPosition.Y;
}

// Moves by frame time, so the speed does not depend on the frame rate. The position is clamped to
// the target, which lets a line that fits stop exactly there; a line that does not fit ends with
// its fade, wherever it has got to.
engine::Routine NarrativeBoxUI::TextGoUp(engine::Ref<engine::UIText> text, float targetY) {
  // A line that no longer fits whole above the new one fades while it moves, then goes.
  const bool fits = targetY >= 0.0f;
  float faded = 0.0f;
  while (true) {
    engine::RectTransform* rect = RectOf(text.Get());
    if (rect == nullptr) co_return;
    float dt = GetEngine().GetTime().DeltaTime;
    rect->AnchoredPosition.Y = std::max(targetY, rect->AnchoredPosition.Y - kMoveSpeed * dt);
    if (!fits) {
      faded = std::min(1.0f, faded + dt / kFadeSeconds);
      auto* group = text->GetGameObject().GetComponent<engine::UIGroup>();
      if (group != nullptr) group->SetAlpha(1.0f - faded);
      // Without a group there is nothing to fade, so the line is hidden at once.
      if (faded >= 1.0f || group == nullptr) {
        text->GetGameObject().SetActive(false);
        co_return;
      }
    } else if (rect->AnchoredPosition.Y <= targetY) {
      co_return;
    }
    co_await engine::WaitFrames{1};
  }
}

float NarrativeBoxUI::SecondsUntilClear(float arrivingTop, const engine::UIText& leaving) {
  const engine::RectTransform* rect = RectOf(const_cast<engine::UIText*>(&leaving));
  if (rect == nullptr || leaving.Text.empty()) return 0.0f;
  // The old line's bottom edge less the new line's top. An old line at 280 and 120 high ends at
  // 400; with the new top at 250 it has 150 units to clear, half a second if the speed were 300
  // units a second.
  float overlap = rect->AnchoredPosition.Y + rect->SizeDelta.Y - arrivingTop;
  if (overlap <= 0.0f) return 0.0f;
  // A line that fades out is gone once faded, wherever it is.
  float seconds = overlap / kMoveSpeed;
  return MoveTargetY < 0.0f ? std::min(seconds, kFadeSeconds) : seconds;
}

// Ends the slide at once, with the result TextGoUp would have reached. It finds the leaving label
// from NarrativeIndex, so it must be called before the index moves on. During the first line that
// label is hidden and nothing happens, which also keeps a target left from an earlier slide from
// being used.
void NarrativeBoxUI::FinishMovingUp() {
  engine::UIText* leaving = (NarrativeIndex % 2 == 0 ? SecondText : FirstText).Get();
  if (leaving == nullptr || !leaving->GetGameObject().ActiveInHierarchy()) return;
  if (MoveTopAnim.IsSet()) StopRoutine(MoveTopAnim);
  MoveTopAnim = {};
  if (MoveTargetY < 0.0f) {
    leaving->GetGameObject().SetActive(false);
    return;
  }
  if (engine::RectTransform* rect = RectOf(leaving)) rect->AnchoredPosition.Y = MoveTargetY;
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

// A press completes the line being typed or, if none is, moves on. Two lines left to neither
// finish by themselves take four presses: complete, next, complete, exit. A box with no lines asks
// to leave at the first press.
void NarrativeBoxUI::Button_GoToNext() {
  if (bButtonIsDisabled) return;
  // Presses made while something is loading are dropped, not kept for later.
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
    // Set before the request is raised, so that further presses cannot raise it again. In the
    // other order, a listener that showed the next box at once would have its freshly enabled
    // button disabled.
    bButtonIsDisabled = true;
    RaiseIfSet(RequestForExitNarrativeBoxIOEvent);
  }
  // Brings the clock up to date at each press that moves on; a press that completes a line has
  // returned before this.
  UpdateCurrentTimeLabel();
}

void NarrativeBoxUI::UpdateCurrentTimeLabel() {
  if (!TimeLabel) return;
  const engine::Clock::TimePoint present = GetEngine().GetClock().Now();
  int hours = 0, minutes = 0;
  if (std::optional<int> start = NarrativeData ? NarrativeData->ProgrammeMinutes() : std::nullopt) {
    // The programme's own hour, so the clock agrees with the host's greeting.
    auto elapsed = std::chrono::duration_cast<std::chrono::minutes>(present - ProgrammeShownAt);
    // Elapsed time is held at zero or more in case the system clock is set back, and the remainder
    // carries the programme past midnight: a start at 23:58 is minute 1438, and five minutes later
    // 1443 becomes 3, shown as 00:03.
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
  // The remainders hold each part to two digits, so the text always fits the buffer.
  std::snprintf(text, sizeof text, "%02d:%02d", hours % 100, minutes % 100);
  // Hours first: the label lays digits out left to right inside the right-to-left line.
  TimeLabel->SetText(engine::PersianDigits(text));
}

// --- ticker ---------------------------------------------------------------------------------

void NarrativeBoxUI::ManageSubtitles() {
  // Without texts, a template or a parent the ticker stops here, as no further spawn is started.
  if (NarrativeData == nullptr || NarrativeData->Subtitles == nullptr ||
      NarrativeData->Subtitles->Subtitles.empty() || SubtitleTemplate == nullptr || !SubtitleParent)
    return;
  engine::GameObject* subtitle = nullptr;
  // Objects put aside are used again before a new one is made; references whose object has gone
  // are dropped on the way.
  while (!InActiveSubtitles.empty() && subtitle == nullptr) {
    subtitle = InActiveSubtitles.front().Get();
    InActiveSubtitles.erase(InActiveSubtitles.begin());
  }
  if (subtitle != nullptr)
    subtitle->SetActive(true);
  else
    subtitle = &GetScene().Instantiate(*SubtitleTemplate, SubtitleParent.Get());

  const auto& texts = NarrativeData->Subtitles->Subtitles;
  // The index carries over from one box to the next, and the new list may be shorter: index 4 in a
  // list of three starts again at 0.
  if (static_cast<size_t>(SubtitleIndex) >= texts.size()) SubtitleIndex = 0;
  engine::UIText* label = LabelOf(*subtitle);
  if (label != nullptr) label->SetText(texts[static_cast<size_t>(SubtitleIndex)]);
  SubtitleIndex = (SubtitleIndex + 1) % static_cast<int32_t>(texts.size());

  if (auto* ticker = subtitle->GetComponent<SubtitleText>()) ticker->ContentSizeFitting = true;
  if (auto* rect = subtitle->GetComponent<engine::RectTransform>()) {
    // Measured after the text is set, since the width comes from the label's present text.
    // SpawnNextSubtitle later reads this width to time the next text.
    if (label != nullptr) rect->SizeDelta.X = MeasuredWidth(GetEngine(), *label) + 40.0f;
    // A reused object still stands where its last scroll left it.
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
  // What is kept here is the text's width, not a position. The next text comes once this one has
  // travelled its own width and the offset: with a width of 600 and an offset of 50, when X passes
  // 650.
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
  // If the watched text was destroyed during the wait, the chain ends here instead of starting on
  // a screen that has gone.
  if (watched) ManageSubtitles();
}

// Keeps the object for ManageSubtitles to use again; hiding it is left to the caller.
void NarrativeBoxUI::AddToInActiveSubtitles(engine::GameObject& subtitle) {
  InActiveSubtitles.emplace_back(&subtitle);
}

// Takes the object off the list without destroying it. Unless it is also handed to
// AddToInActiveSubtitles, OnDisable no longer reaches it.
void NarrativeBoxUI::RemoveFromSubtitles(engine::GameObject& subtitle) {
  std::erase_if(Subtitles,
                [&](const engine::Ref<engine::GameObject>& s) { return s.Get() == &subtitle; });
}

// --- situation box --------------------------------------------------------------------------

void SituationBoxUI::ShowSituationBox(const SituationBoxSO* situationboxSO) {
  Data = situationboxSO;
  // Stays hidden until the text has been typed out or skipped.
  if (ConfirmButton) ConfirmButton->SetActive(false);
  if (MainText) MainText->SetText(Data ? Data->Description : std::string());
  if (Icon) {
    bool hasIcon = Data != nullptr && !Data->Icon.empty();
    Icon->GetGameObject().SetActive(hasIcon);
    if (hasIcon) Icon->SetSprite(Data->Icon);
  }
  // SkipText leaves the animator at four times its speed.
  if (ScreenAnimator) ScreenAnimator->Speed = 1.0f;
}

void SituationBoxUI::OnEnable() {
  if (MainTextTypeWriter)
    Listening +=
        MainTextTypeWriter->OnWrittingDone.Add<&SituationBoxUI::OnTextAnimationFinished>(this);
  Subscribed = true;
  // A message without a voice gets no typing sound either, and the effect volume is left alone.
  if (Data == nullptr || Data->DescriptionVoice == nullptr) return;
  StartRoutine(PlayVoiceLater());
  PlayBankFX(&AudioBankSO::Sfx_TypeWritter, true);
  if (IAudioController* audio = SceneAudio()) {
    // Remembered so that RestoreEffectVolume can put it back: 0.8 drops to 0.4 while the voice and
    // the typing play together, then returns to 0.8.
    SavedEffectVolume = audio->GetFXVolume();
    audio->SetFXVolume(SavedEffectVolume / 2.0f);
  }
}

void SituationBoxUI::OnDisable() {
  Listening.Reset();
  Subscribed = false;
}

engine::Routine SituationBoxUI::PlayVoiceLater() {
  co_await WFS_One;
  // Checked again after the wait, because ShowSituationBox may have replaced the data meanwhile.
  if (Data != nullptr && Data->DescriptionVoice != nullptr)
    if (IAudioController* audio = SceneAudio())
      audio->PlayVocal(Data->DescriptionVoice, false, false);
}

void SituationBoxUI::RestoreEffectVolume() {
  IAudioController* audio = SceneAudio();
  if (audio == nullptr) return;
  audio->StopFX(true);
  // A negative value means that no volume is waiting to be restored. Skipping and the end of the
  // typing both come here, and the second call must not set the volume again.
  if (SavedEffectVolume >= 0.0f) audio->SetFXVolume(SavedEffectVolume);
  SavedEffectVolume = -1.0f;
}

void SituationBoxUI::OnTextAnimationFinished() {
  if (ConfirmButton) ConfirmButton->SetActive(true);
  RestoreEffectVolume();
}

// Completes the text, speeds up the opening and brings the confirm button after a short wait. Once
// the button shows there is nothing left to skip.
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
  // Does no harm if the end of the typing has already shown the button.
  if (ConfirmButton) ConfirmButton->SetActive(true);
}

void SituationBoxUI::CloseSituationBox() {
  if (LoadingManager* loading = GameInstance::Locate<LoadingManager>())
    loading->UnloadObjectByDelay(&GetGameObject());
  else
    GetGameObject().SetActive(false);
  // The voice is stopped only if this message had one, so that a voice started elsewhere is not
  // cut off.
  if (Data != nullptr && Data->DescriptionVoice != nullptr)
    if (IAudioController* audio = SceneAudio()) audio->StopVocal(true);
}
