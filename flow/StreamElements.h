#pragma once

// The stream elements. Most of them only show their kind's screen on Enter and close it on
// Exit, as the kind table says; the narrative box adds its music, the nobleman its result-only
// newspaper. The mission element lives with the trade rules.

#include "core/StreamIO.h"
#include "engine/Subscription.h"
#include "events/NarrativeBoxSO.h"
#include "events/NoblemanSO.h"

struct StreamKind;
class VoidChannelSO;

// An element whose job is its kind's screen: Enter runs the callbacks, puts the screen behind
// the loading overlay and shows the item; Exit runs the callbacks and closes the screen.
class ScreenStreamIO : public StreamIO {
 public:
  void Enter() override;
  void Exit() override;

 protected:
  const StreamKind* Kind() const;
  // Puts the kind's screen behind the loading overlay and shows the item.
  void ShowScreen();
};

class SituationBoxIO : public ScreenStreamIO {
  TOLVARIS_COMPONENT(SituationBoxIO)
};

class NarrativeBoxIO : public ScreenStreamIO {
  TOLVARIS_COMPONENT(NarrativeBoxIO)
 public:
  const NarrativeBoxSO* NarrativeBoxDataSO() const;
  // Plays the item's music after the screen is shown.
  void Enter() override;
  // Fades the music and stops the voice before the callbacks, then unloads the screen.
  void Exit() override;
};

class UnitedNationsIO : public ScreenStreamIO {
  TOLVARIS_COMPONENT(UnitedNationsIO)
};

class IranStatsIO : public ScreenStreamIO {
  TOLVARIS_COMPONENT(IranStatsIO)
};

class SpecialInterviewIO : public ScreenStreamIO {
  TOLVARIS_COMPONENT(SpecialInterviewIO)
};

class SpokespersonIO : public ScreenStreamIO {
  TOLVARIS_COMPONENT(SpokespersonIO)
};

class CongressIO : public ScreenStreamIO {
  TOLVARIS_COMPONENT(CongressIO)
};

class CharacterSelectionIO : public ScreenStreamIO {
  TOLVARIS_COMPONENT(CharacterSelectionIO)
};

class NewspaperIO : public ScreenStreamIO {
  TOLVARIS_COMPONENT(NewspaperIO)
};

class TurnResultIO : public ScreenStreamIO {
  TOLVARIS_COMPONENT(TurnResultIO)
};

class CalenderIO : public ScreenStreamIO {
  TOLVARIS_COMPONENT(CalenderIO)
};

// The nobleman's offer; its result-only kind first shows a newspaper, then the outcome.
class NoblemanIO : public ScreenStreamIO {
  TOLVARIS_COMPONENT(NoblemanIO)
 public:
  VoidChannelSO* Event_NewsPaperExit = nullptr;
  void Enter() override;
  void Exit() override;
  void OnNewspaperExit();
  void OnDisable() override;

 private:
  const NoblemanSO* Item() const;
  engine::Subscription NewspaperExit;
};

class FinalResultIO : public ScreenStreamIO {
  TOLVARIS_COMPONENT(FinalResultIO)
};

class InformationAgentIO : public ScreenStreamIO {
  TOLVARIS_COMPONENT(InformationAgentIO)
 public:
  void Enter() override;
};
