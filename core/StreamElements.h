/*
 * Declares one component type for each kind of turn content that shows a screen. The turn manager
 * creates an element, sets its content pointer and attaches its callbacks before entering it. Some
 * kinds keep their content in a typed field, others in the inherited Data pointer, which they
 * narrow when they enter.
 */
#pragma once

// The stream elements other than the mission: each shows its screen on Enter and closes it on
// Exit. The screens are found through the locator (inactive ones too) and shown through the
// loading overlay.

#include "core/StreamIO.h"
#include "events/CharacterSelectionSO.h"
#include "events/IranStatsSO.h"
#include "events/NarrativeBoxSO.h"
#include "events/NewspaperSO.h"
#include "events/NoblemanSO.h"
#include "events/SpecialInterviewSO.h"
#include "events/SpokespersonSO.h"
#include "events/UnitedNationsSO.h"
#include "results/TurnResultSO.h"

class VoidChannelSO;

// Reads its content from the inherited Data, so whoever creates it must set that field; a wrong
// kind reaches the screen as null.
class SituationBoxIO : public StreamIO {
  TOLVARIS_COMPONENT(SituationBoxIO)
 public:
  void Enter() override;
  void Exit() override;
};

class NarrativeBoxIO : public StreamIO {
  TOLVARIS_COMPONENT(NarrativeBoxIO)
 public:
  // Authored content that is only read here; it also supplies the music and its volume. May be
  // null, in which case no music starts.
  const NarrativeBoxSO* NarrativeBoxDataSO = nullptr;
  void Enter() override;
  void Exit() override;
};

class UnitedNationsIO : public StreamIO {
  TOLVARIS_COMPONENT(UnitedNationsIO)
 public:
  const UnitedNationsSO* UnitedNationsDataSO = nullptr;
  void Enter() override;
  void Exit() override;
};

class IranStatsIO : public StreamIO {
  TOLVARIS_COMPONENT(IranStatsIO)
 public:
  const IranStatsSO* _Stats = nullptr;
  void Enter() override;
  void Exit() override;
};

class SpecialInterviewIO : public StreamIO {
  TOLVARIS_COMPONENT(SpecialInterviewIO)
 public:
  const SpecialInterviewSO* SIData = nullptr;
  void Enter() override;
  void Exit() override;
};

class SpokespersonIO : public StreamIO {
  TOLVARIS_COMPONENT(SpokespersonIO)
 public:
  const SpokespersonSO* SData = nullptr;
  void Enter() override;
  void Exit() override;
};

// Like the situation box, takes its content from Data and has no typed field.
class CongressIO : public StreamIO {
  TOLVARIS_COMPONENT(CongressIO)
 public:
  void Enter() override;
  void Exit() override;
};

class CharacterSelectionIO : public StreamIO {
  TOLVARIS_COMPONENT(CharacterSelectionIO)
 public:
  const CharacterSelectionSO* CSData = nullptr;
  void Enter() override;
  void Exit() override;
};

class NewspaperIO : public StreamIO {
  TOLVARIS_COMPONENT(NewspaperIO)
 public:
  const NewspaperSO* NewspaperData = nullptr;
  void Enter() override;
  void Exit() override;
};

class TurnResultIO : public StreamIO {
  TOLVARIS_COMPONENT(TurnResultIO)
 public:
  const TurnResultSO* TRData = nullptr;
  void Enter() override;
  void Exit() override;
};

class CalenderIO : public StreamIO {
  TOLVARIS_COMPONENT(CalenderIO)
 public:
  void Enter() override;
  void Exit() override;
};

// The nobleman's offer; its result-only kind first shows a newspaper, then the outcome.
class NoblemanIO : public StreamIO {
  TOLVARIS_COMPONENT(NoblemanIO)
 public:
  // Stays null until a result-only item has shown its newspaper; then it holds the channel this
  // element subscribed to, so that the same one can be unsubscribed.
  VoidChannelSO* Event_NewsPaperExit = nullptr;
  void Enter() override;
  void Exit() override;
  void OnNewspaperExit();
  // Drops the newspaper subscription if the element goes away while the paper is still open.
  void OnDisable() override;

 private:
  const NoblemanSO* Item() const;
};

// Overrides Enter alone; leaving it runs just the callbacks.
class FinalResultIO : public StreamIO {
  TOLVARIS_COMPONENT(FinalResultIO)
 public:
  void Enter() override;
};

class InformationAgentIO : public StreamIO {
  TOLVARIS_COMPONENT(InformationAgentIO)
 public:
  void Enter() override;
  void Exit() override;
};
