/*
 * Picks a random remark not yet told in the present pass and hands it to the advisor. UsedIndex
 * holds the pass: Awake reads it from the preferences as comma-joined text, and SaySomething mends
 * it, extends it and writes it back after every remark.
 */
#include "events/Nobleman.h"

#include <algorithm>
#include <charconv>

#include "core/GameInstance.h"
#include "engine/Engine.h"
#include "tutorial/ConsultantAdvice.h"

std::string Nobleman::JoinIndices(const std::vector<int32_t>& indices) {
  std::string joined;
  for (size_t i = 0; i < indices.size(); ++i) {
    if (i > 0) joined += ',';
    joined += std::to_string(indices[i]);
  }
  return joined;
}

// An entry counts only if the number fills it completely once outer spaces are trimmed: "3, x,4a,
// 5" gives 3 and 5.
std::vector<int32_t> Nobleman::SplitIndices(std::string_view stored) {
  std::vector<int32_t> indices;
  while (!stored.empty()) {
    const size_t comma = stored.find(',');
    std::string_view entry = stored.substr(0, comma);
    while (!entry.empty() && entry.front() == ' ') entry.remove_prefix(1);
    while (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
    int32_t value = 0;
    const char* end = entry.data() + entry.size();
    auto [at, error] = std::from_chars(entry.data(), end, value);
    if (!entry.empty() && error == std::errc() && at == end) indices.push_back(value);
    if (comma == std::string_view::npos) break;
    stored.remove_prefix(comma + 1);
  }
  return indices;
}

void Nobleman::Awake() {
  LoadCurrent();
}

void Nobleman::LoadCurrent() {
  UsedIndex = SplitIndices(GetEngine().Preferences().GetString(kSaveName));
}

void Nobleman::SaveCurrent() {
  GetEngine().Preferences().SetString(kSaveName, JoinIndices(UsedIndex));
}

// With three remarks, a stored 2,7,2,0 becomes 2,0: 7 does not exist and the second 2 is a repeat.
// SaySomething relies on this leaving fewer entries than there are remarks, so its untold list is
// not empty.
void Nobleman::MendUsedIndex() {
  const int32_t count = int32_t(Talks.size());
  std::vector<int32_t> kept;
  for (int32_t index : UsedIndex)
    if (index >= 0 && index < count && std::find(kept.begin(), kept.end(), index) == kept.end())
      kept.push_back(index);
  if (int32_t(kept.size()) >= count) kept.clear();
  UsedIndex = std::move(kept);
}

void Nobleman::SaySomething() {
  if (Talks.empty()) return;
  MendUsedIndex();
  // Drawn uniformly among the remarks not yet told: the same odds as drawing until an untold
  // one comes up, without a draw that can run long.
  std::vector<int32_t> untold;
  for (int32_t i = 0; i < int32_t(Talks.size()); ++i)
    if (std::find(UsedIndex.begin(), UsedIndex.end(), i) == UsedIndex.end()) untold.push_back(i);
  // The draw gives a place in the untold list, not a remark's number: with 0 and 2 told out of
  // four, place 1 is remark 3.
  CurrentTalkIndex = untold[size_t(GetEngine().GetRandom().Range(0, int32_t(untold.size())))];
  UsedIndex.push_back(CurrentTalkIndex);
  const NoblemanTalk& talk = Talks[size_t(CurrentTalkIndex)];
  if (auto* advisor = GameInstance::Locate<IConsultantAdvisor>(true)) {
    advisor->CloseAllNotifications();
    advisor->ShowAdvice_Nobleman(talk.TalkText, talk.TalkVoice);
  }
  // The last remark of a pass empties the list before it is saved, so the next pass starts with
  // every remark untold, even after a relaunch.
  if (UsedIndex.size() >= Talks.size()) UsedIndex.clear();
  SaveCurrent();
}
