/*
 * Holds the texts, effector and event logger of one resolution for the voting screen, which
 * accepts a null effector or logger.
 */
#pragma once

#include <string>

#include "core/SerializedBaseData.h"
#include "events/Effectors.h"
#include "online/FirebaseLogger.h"

// A United Nations resolution: the player's vote picks a list of friendship changes.
class UnitedNationsSO : public SerializedBaseData {
  TOLVARIS_ASSET(UnitedNationsSO)
 public:
  std::string Question;
  std::string Result;
  // Writable because the screen sets the player's vote on it and then applies it.
  BaseEffectorSO* Effect = nullptr;
  const FirebaseLogger* FirebaseClass = nullptr;
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("Question", &UnitedNationsSO::Question);
    b.Field("Result", &UnitedNationsSO::Result);
    b.Field("Effect", &UnitedNationsSO::Effect);
    b.Field("FirebaseClass", &UnitedNationsSO::FirebaseClass);
  }
};
