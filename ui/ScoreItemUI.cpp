#include "ui/ScoreItemUI.h"

void ScoreItemUI::InitItem(const std::string& rank, const std::string& username,
                           const std::string& gender, const std::string& state,
                           const std::string& score) {
  if (Rank) Rank->SetText(rank);
  // Names and provinces come from other players through the server: shown as typed, never
  // read as markup.
  if (Username) {
    Username->RichText = false;
    Username->SetText(username);
  }
  if (Gender) Gender->SetText(gender);
  if (State) {
    State->RichText = false;
    State->SetText(state);
  }
  std::string shown = score;
  for (char& c : shown)
    if (c == '/') c = '.';
  if (Score) Score->SetText(shown);
}
