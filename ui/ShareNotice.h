#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/render/ShareSheet.h"
#include "engine/ui/UIGraphics.h"

// The desktop's answer to a share: a card over every screen saying, in Persian, where the
// picture and its text were saved (or that they could not be). It hides after a while or when
// tapped. The picture is taken before the card shows, so the card is never in it.
class ShareNotice : public engine::Component {
  TOLVARIS_COMPONENT(ShareNotice)
 public:
  engine::Ref<engine::GameObject> Card;
  engine::Ref<engine::UIText> Title;
  engine::Ref<engine::UIText> Body;
  engine::Ref<engine::UIText> Folder;
  float ShowSeconds = 8.0f;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("Card", &ShareNotice::Card);
    b.Field("Title", &ShareNotice::Title);
    b.Field("Body", &ShareNotice::Body);
    b.Field("Folder", &ShareNotice::Folder);
    b.Field("ShowSeconds", &ShareNotice::ShowSeconds);
    b.Operation("Button_Close", &ShareNotice::Button_Close);
  }

  // Shows the answer of one share.
  void ShowShared(const engine::SharedFiles& files);
  void Button_Close();
  void OnDisable() override;

  // The texts the card shows for an answer (title, body, the folder line).
  struct Texts {
    std::string Title, Body, Folder;
  };
  static Texts TextsFor(const engine::SharedFiles& files);

 private:
  engine::Routine HideLater();
  engine::RoutineHandle Hiding;
};

// Captures the screen as `imageName` in the temporary cache folder with the subject and
// message beside it, then shows the player where they are through the scene's ShareNotice.
void SharePicture(engine::Component& from, const std::string& imageName, const std::string& subject,
                  const std::string& message);
