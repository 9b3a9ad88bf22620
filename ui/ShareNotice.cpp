/*
 * Shows on a card where a shared picture was saved, or that saving failed. SharePicture passes the
 * request to the share service, whose answer looks up the notice and calls ShowShared; this fills
 * the texts, opens the card and starts the HideLater timer. Hiding holds that timer and is cleared
 * when the card closes.
 */
#include "ui/ShareNotice.h"

#include "core/GameInstance.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace {
// A path is left-to-right whatever the interface around it: isolated so its slashes and
// dots stay where they are in a right-to-left line.
std::string LeftToRight(const std::string& text) {
  // The first character opens a Unicode left-to-right isolate and the last one closes it.
  return "\u2066" + text + "\u2069";
}
}  // namespace

ShareNotice::Texts ShareNotice::TextsFor(const engine::SharedFiles& files) {
  Texts texts;
  if (files.bSaved) {
    texts.Title = "تصویر برای هم‌رسانی آماده است";
    texts.Body = "تصویر «" + files.Image.filename().string() + "» و متن همراهش «" +
                 files.Text.filename().string() + "» در این پوشه ذخیره شد:";
    texts.Folder = LeftToRight(files.Image.parent_path().string());
  } else {
    texts.Title = "تصویر ذخیره نشد";
    texts.Body = "پوشهٔ ذخیرهٔ تصویرها در دسترس نیست یا اجازهٔ نوشتن ندارد:";
    // Image must carry its path after a failed save too, as the folder line is taken from it.
    texts.Folder = LeftToRight(files.Image.parent_path().string());
  }
  return texts;
}

void ShareNotice::ShowShared(const engine::SharedFiles& files) {
  const Texts texts = TextsFor(files);
  if (Title) Title->SetText(texts.Title);
  if (Body) Body->SetText(texts.Body);
  if (Folder) Folder->SetText(texts.Folder);
  GetGameObject().SetActive(true);
  if (Card) Card->SetActive(true);
  // A new share restarts the wait: with 8 seconds, shares at 0 and 5 hide the card at 13, not 8.
  if (Hiding.IsSet()) StopRoutine(Hiding);
  Hiding = StartRoutine(HideLater());
}

void ShareNotice::Button_Close() {
  if (Hiding.IsSet()) StopRoutine(Hiding);
  Hiding = {};
  GetGameObject().SetActive(false);
}

void ShareNotice::OnDisable() {
  Hiding = {};
}

engine::Routine ShareNotice::HideLater() {
  co_await engine::WaitForSeconds{ShowSeconds};
  Hiding = {};
  GetGameObject().SetActive(false);
}

void SharePicture(engine::Component& from, const std::string& imageName, const std::string& subject,
                  const std::string& message) {
  engine::Engine& engine = from.GetEngine();
  // The callback captures nothing, so it keeps no reference to a component that may be gone when
  // it runs.
  engine.Service<engine::ShareSheet>().Share(
      imageName, subject, message, [](const engine::SharedFiles& files) {
        // Found when the answer comes: the scene may have been reloaded in between.
        if (ShareNotice* notice = GameInstance::Locate<ShareNotice>(true))
          notice->ShowShared(files);
        else
          engine::Log::Info("Shared picture saved to " + files.Image.string());
      });
}
