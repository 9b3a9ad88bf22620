#pragma once

#include <vector>

#include "core/SerializedBaseData.h"
#include "engine/PreferenceStore.h"

// One step of a tutorial.
class TutorialDataSO : public SerializedBaseData {
  TOLVARIS_ASSET(TutorialDataSO)
 public:
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
  }
};

// A tutorial: its steps in order. Its done flag is an integer preference named after the
// asset itself (1 = done).
class TutorialListDataSO : public SerializedBaseData {
  TOLVARIS_ASSET(TutorialListDataSO)
 public:
  std::vector<const TutorialDataSO*> Tutorials;
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("Tutorials", &TutorialListDataSO::Tutorials);
  }
  bool TutorialIsDone(const engine::PreferenceStore& store) const {
    return store.GetInt(Id(), 0) != 0;
  }
  void SetTutorialDone(engine::PreferenceStore& store) const { store.SetInt(Id(), 1); }
  void DeleteSave(engine::PreferenceStore& store) const { store.DeleteKey(Id()); }
};
