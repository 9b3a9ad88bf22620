#pragma once

#include <vector>

#include "engine/Asset.h"

// Base of every authored content asset.
class SerializedBaseData : public engine::Asset {
  TOLVARIS_ABSTRACT_ASSET(SerializedBaseData)
 public:
  template <class B>
  static void Reflect(B& b) {
    engine::Asset::Reflect(b);
  }
};

// One turn: its content items in the order they are played.
class TurnDataSO : public SerializedBaseData {
  TOLVARIS_ASSET(TurnDataSO)
 public:
  std::vector<const SerializedBaseData*> TurnData;
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("TurnData", &TurnDataSO::TurnData);
  }
  // Every item must be one of the kinds a turn can play: the stream index is used against the
  // content list and the element list alike, so an unplayable item would shift them apart.
  void Validate(engine::LoadContext& context) const override;
};

// Whether a content item is of a kind the turn stream turns into an element.
bool IsPlayableTurnContent(const SerializedBaseData& item);
