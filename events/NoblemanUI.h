#pragma once

#include <vector>

#include "core/StreamScreens.h"
#include "events/NoblemanSO.h"
#include "events/QuestionWindowsUI.h"

// The nobleman's offer in his hall. An answer sum above 0 accepts the offer, which is stored and
// puts him in the office. The result-only kind (a later turn revealing the affair) opens on the
// result page, with the objects of the question windows hidden.
class NoblemanUI : public QuestionWindowsUI, public INoblemanScreen {
  TOLVARIS_COMPONENT(NoblemanUI)
 public:
  std::vector<engine::Ref<engine::GameObject>> AllObjectDisableOnNewspaperMode;
  VoidChannelSO* RequestForExitNobleman = nullptr;
  const NoblemanSO* NoblemanData = nullptr;

  template <class B>
  static void Reflect(B& b) {
    QuestionWindowsUI::Reflect(b);
    b.Field("AllObjectDisableOnNewspaperMode", &NoblemanUI::AllObjectDisableOnNewspaperMode);
    b.Field("RequestForExitNobleman", &NoblemanUI::RequestForExitNobleman);
  }

  void InitData(const NoblemanSO* noblemanData) override;
  void CloseNoblemanEvent() override;
  void OnDisable() override;

 protected:
  VoidChannelSO* ExitChannel() const override { return RequestForExitNobleman; }
  void Manage() override;
  void ShowQuestion(const SpecialInterviewData& question) override;
  void ShowResultPage() override;

 private:
  bool ResultOnly() const { return NoblemanData != nullptr && NoblemanData->ShowOnlyResult; }
  void ShowNewspaperModeObjects(bool shown);
};
