#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/UIGraphics.h"

// One row of a score list: rank, name, and where they are given, the gender and province.
class ScoreItemUI : public engine::Component {
  TOLVARIS_COMPONENT(ScoreItemUI)
 public:
  engine::Ref<engine::UIText> Rank;
  engine::Ref<engine::UIText> Username;
  engine::Ref<engine::UIText> Gender;
  engine::Ref<engine::UIText> State;
  engine::Ref<engine::UIText> Score;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("Rank", &ScoreItemUI::Rank);
    b.Field("Username", &ScoreItemUI::Username);
    b.Field("Gender", &ScoreItemUI::Gender);
    b.Field("State", &ScoreItemUI::State);
    b.Field("Score", &ScoreItemUI::Score);
  }

  // The server writes decimals with "/"; the row shows them with ".".
  void InitItem(const std::string& rank, const std::string& username, const std::string& gender,
                const std::string& state, const std::string& score);
};
