#pragma once

#include <cstdint>

// The turn stream as the save store sees it: the index of the element that is showing.
class ITurnStream {
 public:
  virtual ~ITurnStream() = default;
  virtual int32_t GetCurrentStreamIndex() const = 0;
  virtual void SetCurrentStreamIndex(int32_t index) = 0;
};
