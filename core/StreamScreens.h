#pragma once

// The operations each stream element calls on its screen. Every screen is a component that
// implements one of these; the element finds it through the locator, inactive or not.

class SituationBoxSO;
class NarrativeBoxSO;
class UnitedNationsSO;
class IranStatsSO;
class SpecialInterviewSO;
class SpokespersonSO;
class CongressSO;
class CharacterSelectionSO;
class NewspaperSO;
class TurnResultSO;
class NoblemanSO;
class InformationAgentSO;

class IStreamScreen {
 public:
  virtual ~IStreamScreen() = default;
};

class ISituationBoxScreen : public virtual IStreamScreen {
 public:
  virtual void ShowSituationBox(const SituationBoxSO* data) = 0;
  virtual void CloseSituationBox() = 0;
};

class INarrativeBoxScreen : public virtual IStreamScreen {
 public:
  virtual void ShowNarrativeBox(const NarrativeBoxSO* data) = 0;
};

class IUnitedNationsScreen : public virtual IStreamScreen {
 public:
  virtual void ShowUnitedNationsVoting(const UnitedNationsSO* data) = 0;
  virtual void CloseUnitedNationsVoting() = 0;
};

class IIranStatsScreen : public virtual IStreamScreen {
 public:
  virtual void ShowIranStats(const IranStatsSO* data) = 0;
  virtual void CloseIranStats() = 0;
};

class ISpecialInterviewScreen : public virtual IStreamScreen {
 public:
  virtual void ShowSpecialInterview(const SpecialInterviewSO* data) = 0;
  virtual void CloseSpecialInterview() = 0;
};

class ISpokespersonScreen : public virtual IStreamScreen {
 public:
  virtual void ShowSpokesperson(const SpokespersonSO* data) = 0;
  virtual void CloseSpokesperson() = 0;
};

class ICongressScreen : public virtual IStreamScreen {
 public:
  virtual void OpenCongress(const CongressSO* data) = 0;
  virtual void CloseCongress() = 0;
};

class ICharacterSelectionScreen : public virtual IStreamScreen {
 public:
  virtual void ShowMenu(const CharacterSelectionSO* data) = 0;
  virtual void CloseMenu() = 0;
};

class INewspaperScreen : public virtual IStreamScreen {
 public:
  virtual void ShowNewspaper(bool OpenFromOfficeMenu, const NewspaperSO* data) = 0;
  virtual void CloseNewspaper() = 0;
};

class ITurnResultScreen : public virtual IStreamScreen {
 public:
  virtual void ShowTurnResult(const TurnResultSO* data) = 0;
  virtual void CloseTurnResult() = 0;
};

// The calendar is shown and hidden by its element; it needs no operation of its own.
class ICalenderScreen : public virtual IStreamScreen {};

class INoblemanScreen : public virtual IStreamScreen {
 public:
  virtual void InitData(const NoblemanSO* data) = 0;
  virtual void CloseNoblemanEvent() = 0;
};

// The final result shows itself when its object is shown.
class IFinalResultScreen : public virtual IStreamScreen {};

class IInformationAgentScreen : public virtual IStreamScreen {
 public:
  virtual void InitData(const InformationAgentSO* data) = 0;
  virtual void CloseInformationAgentEvent() = 0;
};
