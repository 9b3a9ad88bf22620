/*
 * Gives each kind of signal its own asset class, pairing a multicast delegate with a method that
 * invokes it, so the compiler checks the arguments on both sides. Most channels only pass their
 * arguments on. The selection and history channels also keep the latest value for code that asks
 * later, and store it before invoking, so a listener reading the field agrees with the signal.
 * Senders with an optional channel go through RaiseIfSet.
 */
#pragma once

// Event channels: authored assets through which components signal each other. A listener
// adds its callback when enabled and removes it when disabled, because the channel outlives
// the scene. Raising is synchronous and re-entrant.

#include <array>
#include <string_view>

#include "core/Country.h"
#include "core/ResourceType.h"
#include "core/SerializedBaseData.h"
#include "engine/Delegate.h"
#include "engine/Input.h"

// Only pointers to these classes pass through the channels, so declaring them is enough and their
// headers stay out of this one.
class GameDataSO;
class StreamIO;
class Tasks;

class BaseChannelSO : public engine::Asset {
  TOLVARIS_ABSTRACT_ASSET(BaseChannelSO)
 public:
  template <class B>
  static void Reflect(B& b) {
    engine::Asset::Reflect(b);
  }
};

class VoidChannelSO : public BaseChannelSO {
  TOLVARIS_ASSET(VoidChannelSO)
 public:
  engine::MulticastDelegate<> OnRaise;
  void RiseEvent() {
    // Both counters rise before the listeners run. If a listener raises the channel again during
    // raise 1, RaiseCount becomes 2 and Raising goes 1, 2, 1, 0, so IsRaising stays true until the
    // outermost raise ends.
    ++RaiseCount;
    ++Raising;
    OnRaise.Invoke();
    --Raising;
  }
  // Which raise is under way, so a listener can tell whether something happened during it.
  uint64_t RaiseCount = 0;
  bool IsRaising() const { return Raising > 0; }

 private:
  int Raising = 0;
};

class DataChannelSO : public BaseChannelSO {
  TOLVARIS_ASSET(DataChannelSO)
 public:
  engine::MulticastDelegate<const SerializedBaseData*> OnRaise;
  void RiseEvent(const SerializedBaseData* SendData) { OnRaise.Invoke(SendData); }
};

class LoadGameDataChannelSO : public BaseChannelSO {
  TOLVARIS_ASSET(LoadGameDataChannelSO)
 public:
  engine::MulticastDelegate<const GameDataSO*, int32_t> OnRaise;
  void RiseEvent(const GameDataSO* GameData, int32_t Turn) { OnRaise.Invoke(GameData, Turn); }
};

class MissionIOChannelSO : public BaseChannelSO {
  TOLVARIS_ASSET(MissionIOChannelSO)
 public:
  engine::MulticastDelegate<StreamIO*> OnRaise;
  void RiseEvent(StreamIO* io) { OnRaise.Invoke(io); }
};

class RequestToAccomplishTaskChannelSO : public BaseChannelSO {
  TOLVARIS_ASSET(RequestToAccomplishTaskChannelSO)
 public:
  engine::MulticastDelegate<Tasks*> OnRaise;
  void RiseEvent(Tasks* TaskToAccomplish) { OnRaise.Invoke(TaskToAccomplish); }
};

class SelectedCountryChannelSO : public BaseChannelSO {
  TOLVARIS_ASSET(SelectedCountryChannelSO)
 public:
  engine::MulticastDelegate<Country> OnRaise;
  Country CurrentSelectedCountry = Country::Iran;
  void RiseEvent(Country SelectedCountry) {
    CurrentSelectedCountry = SelectedCountry;
    OnRaise.Invoke(SelectedCountry);
  }
  // The asset outlives a scene, so the selection is put back to its starting value here rather
  // than carried over.
  void OnDisable() override { CurrentSelectedCountry = Country::Iran; }
};

enum class ResourceEventType { Inventory, OfferBox, Deposit };
// Names stand in the order of the enumerators: OfferBox has value 1 and index 1. A new enumerator
// needs its name at the same place and a larger array size.
inline constexpr std::array<std::string_view, 3> kResourceEventTypeNames = {"Inventory", "OfferBox",
                                                                            "Deposit"};
inline engine::EnumInfo DescribeEnum(ResourceEventType) {
  return {"ResourceEventType", kResourceEventTypeNames};
}

class SelectedResourceChannelSO : public BaseChannelSO {
  TOLVARIS_ASSET(SelectedResourceChannelSO)
 public:
  engine::MulticastDelegate<ResourceType, ResourceEventType> OnRaise;
  ResourceType CurrentSelectedResource = ResourceType::Popularity;
  ResourceEventType EventType = ResourceEventType::Inventory;
  void RiseEvent(ResourceType SelectedResource, ResourceEventType eventType) {
    CurrentSelectedResource = SelectedResource;
    EventType = eventType;
    OnRaise.Invoke(SelectedResource, eventType);
  }
  void OnDisable() override { CurrentSelectedResource = ResourceType::Popularity; }
};

class TimerUpdateChannelSO : public BaseChannelSO {
  TOLVARIS_ASSET(TimerUpdateChannelSO)
 public:
  engine::MulticastDelegate<float> OnRaise;
  void RiseEvent(float Timer) { OnRaise.Invoke(Timer); }
};

class TouchChannelSO : public BaseChannelSO {
  TOLVARIS_ASSET(TouchChannelSO)
 public:
  engine::MulticastDelegate<engine::Vector2> OnRaise;
  void RiseEvent(engine::Vector2 TouchPos) { OnRaise.Invoke(TouchPos); }
};

class HistoryButtonChannelSO : public BaseChannelSO {
  TOLVARIS_ASSET(HistoryButtonChannelSO)
 public:
  engine::MulticastDelegate<> OnActive;
  engine::MulticastDelegate<> OnCancel;
  engine::MulticastDelegate<> OnDrag;
  engine::MulticastDelegate<> OnPressed;
  float DragValue = 0.0f;
  void RiseEvent_Active() { OnActive.Invoke(); }
  void RiseEvent_Cancel() {
    // Listeners run before the reset, so after a drag to 0.4 they can still read 0.4 in DragValue;
    // afterwards it is 0.
    OnCancel.Invoke();
    DragValue = 0.0f;
  }
  void RiseEvent_Drag(float dragValue) {
    // OnDrag carries no argument, so the value must be stored first for listeners to read it.
    DragValue = dragValue;
    OnDrag.Invoke();
  }
  void RiseEvent_Pressed() { OnPressed.Invoke(); }
};

// Raises a channel held in an optional field: an empty reference skips the raise.
template <class Channel, class... Args>
void RaiseIfSet(Channel* channel, Args&&... args) {
  // RiseEvent is not virtual and BaseChannelSO has none, so the pointer must have the concrete
  // channel type. HistoryButtonChannelSO, whose raise methods have other names, cannot be used
  // here. The arguments are evaluated even when the channel is null.
  if (channel != nullptr) channel->RiseEvent(std::forward<Args>(args)...);
}
