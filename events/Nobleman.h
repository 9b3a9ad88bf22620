#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "events/NoblemanSO.h"

// The nobleman seated in the office once his offer was accepted. A tap makes him say one of his
// remarks through the advisor's notice with his face; every remark is told once before any is
// told again, and the remarks told in the present pass survive a relaunch.
class Nobleman : public engine::Component {
  TOLVARIS_COMPONENT(Nobleman)
 public:
  static constexpr const char* kSaveName = "nobleman_dialouges";

  std::vector<NoblemanTalk> Talks;
  int32_t CurrentTalkIndex = -1;
  // The remarks told in the present pass.
  std::vector<int32_t> UsedIndex;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("Talks", &Nobleman::Talks);
    b.Operation("SaySomething", &Nobleman::SaySomething);
  }

  // The figure's tap: one remark not yet told in this pass. Nothing is said without remarks.
  void SaySomething();
  void SaveCurrent();
  void LoadCurrent();

  // The stored form: indices joined by ",". Reading skips what is not an integer.
  static std::string JoinIndices(const std::vector<int32_t>& indices);
  static std::vector<int32_t> SplitIndices(std::string_view stored);

  void Awake() override;

 private:
  // Keeps only indices of remarks that exist, each once; a pass that already covers every remark
  // (the list of remarks shrank since it was stored) starts over, or no remark would be left.
  void MendUsedIndex();
};
