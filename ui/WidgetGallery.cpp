/*
 * Fills a demo screen with list rows and answers its controls. Start builds the rows under
 * ListContent and then puts a first hint in the status line. After that Update polls the slider
 * and the name field and copies them into their labels, while row clicks and the button methods
 * report through Say. Each reference is tested before use, so a scene that leaves one unset loses
 * only that part.
 */
#include "ui/WidgetGallery.h"

#include <cmath>

#include "audio/BankSounds.h"
#include "core/Country.h"
#include "core/GameInstance.h"
#include "core/PersianText.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace {
// Display names of the first partners, for the list's rows.
constexpr const char* kRowNames[] = {
    "ایران",  "ایالات متحده", "عراق",         "ارمنستان", "ترکیه", "عربستان سعودی", "افغانستان",
    "امارات", "سوریه",        "روسیه",        "انگلستان", "آلمان", "اسپانیا",       "ایتالیا",
    "فرانسه", "ونزوئلا",      "برزیل",        "جیبوتی",   "چین",   "کرهٔ جنوبی",     "کرهٔ شمالی",
    "هند",    "ژاپن",         "دزدان دریایی", "کلمبیا"};
constexpr float kRowHeight = 84.0f;
constexpr float kRowGap = 10.0f;
}  // namespace

void WidgetGallery::Start() {
  BuildRows();
  Say("روی هر جزء بزنید تا واکنشش را ببینید.");
}

void WidgetGallery::BuildRows() {
  engine::RectTransform* content = ListContent.Get();
  if (content == nullptr) return;
  engine::Scene& scene = GetScene();
  // One gap before each row and one after the last: 40 rows give 40 * 94 + 10 = 3770. The last row
  // starts at 10 + 39 * 94 = 3676 and ends at 3760.
  content->SizeDelta.Y = RowCount * (kRowHeight + kRowGap) + kRowGap;
  for (int i = 0; i < RowCount; ++i) {
    auto country = static_cast<Country>(i % kCountryNames.size());
    engine::GameObject& row =
        scene.CreateObject("Row " + std::to_string(i + 1), &content->GetGameObject());
    auto* rect = row.AddComponent<engine::RectTransform>();
    rect->AnchorMin = {0, 0};
    rect->AnchorMax = {1, 0};
    rect->Pivot = {0.5f, 0};
    rect->SizeDelta = {-24, kRowHeight};
    rect->AnchoredPosition = {0, kRowGap + i * (kRowHeight + kRowGap)};
    auto* background = row.AddComponent<engine::UIImage>();
    background->Sprite = "ui/list_row";
    auto* button = row.AddComponent<engine::UIButton>();
    button->PressedColor = engine::Color{225, 215, 190, 255};
    // The same index picks the flag from kCountryNames, so both tables must keep one order, or a
    // row shows a name beside another country's flag.
    std::string name = kRowNames[static_cast<size_t>(country)];
    // The row number and name are captured by value, because the click comes long after this loop
    // pass has ended.
    button->OnClick.AddListener(
        [this, i, name] { Say("ردیف " + PersianNumber(i + 1) + " انتخاب شد: " + name); });

    engine::GameObject& flag = scene.CreateObject("Flag", &row);
    auto* flagRect = flag.AddComponent<engine::RectTransform>();
    flagRect->AnchorMin = flagRect->AnchorMax = {1, 0.5f};
    flagRect->Pivot = {1, 0.5f};
    flagRect->AnchoredPosition = {-20, 0};
    flagRect->SizeDelta = {72, 54};
    auto* flagImage = flag.AddComponent<engine::UIImage>();
    flagImage->Sprite = "flags/" + std::string(kCountryNames[static_cast<size_t>(country)]);
    flagImage->PreserveAspect = true;
    // Keeps the flag from taking the press meant for the row's button.
    flagImage->RaycastTarget = false;

    engine::GameObject& label = scene.CreateObject("Label", &row);
    auto* labelRect = label.AddComponent<engine::RectTransform>();
    labelRect->Fill();
    // Narrower and moved left to leave room for the flag, which covers 20 to 92 units from the
    // row's right edge.
    labelRect->SizeDelta = {-140, 0};
    labelRect->AnchoredPosition = {-50, 0};
    auto* text = label.AddComponent<engine::UIText>();
    text->Text = PersianNumber(i + 1) + ". " + name;
    text->FontSize = 34;
    text->Tint = engine::Color{30, 42, 64, 255};

    engine::GameObject& value = scene.CreateObject("Value", &row);
    auto* valueRect = value.AddComponent<engine::RectTransform>();
    valueRect->AnchorMin = valueRect->AnchorMax = {0, 0.5f};
    valueRect->Pivot = {0, 0.5f};
    valueRect->AnchoredPosition = {24, 0};
    valueRect->SizeDelta = {220, 60};
    auto* valueText = value.AddComponent<engine::UIText>();
    // Sample figures that stay between 20 and 99 and are the same on each run: the first rows get
    // 20, 57, 94 and 51.
    valueText->Text = "دوستی " + PersianNumber(20 + (i * 37) % 80) + "٪";
    valueText->FontSize = 28;
    valueText->Align = engine::TextAlign::Left;
    valueText->Tint = engine::Color{150, 110, 40, 255};
  }
}

// While the references are set, both labels are rewritten on every call, so text put there by
// other code does not last.
void WidgetGallery::Update() {
  if (engine::UISlider* slider = PopularitySlider.Get())
    if (engine::UIText* label = PopularityLabel.Get())
      label->Text =
          "محبوبیت: " + PersianNumber(static_cast<int64_t>(std::lround(slider->Value))) + "٪";
  if (engine::UIInputField* field = NameField.Get())
    if (engine::UIText* greeting = Greeting.Get())
      greeting->Text =
          field->Text.empty() ? "نامی وارد نشده است." : "خوش آمدید، " + field->Text + "!";
}

void WidgetGallery::Button_PlaySound() {
  PlayBankFXOnce(&AudioBankSO::Sfx_ConfirmButtonClick);
  Say("صدای تأیید پخش شد.");
}

void WidgetGallery::Button_Celebrate() {
  if (engine::UIParticleBurst* burst = Confetti.Get()) burst->Emit(40);
  Say("آفرین! رأی اعتماد گرفتید.");
}

void WidgetGallery::Button_ClearName() {
  // The greeting is not touched here; the next Update sees the empty field and changes it.
  if (engine::UIInputField* field = NameField.Get()) field->SetText("");
  Say("نام پاک شد.");
}

void WidgetGallery::Say(const std::string& text) {
  if (engine::UIText* status = Status.Get()) status->SetText(text);
}
