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
