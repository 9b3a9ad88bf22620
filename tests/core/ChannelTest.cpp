#include <gtest/gtest.h>

#include "core/Channels.h"
#include "engine/Engine.h"

namespace {

// A listener that subscribes while enabled, as every channel listener must.
class Listener : public engine::Component {
  TOLVARIS_COMPONENT(Listener)
 public:
  template <class B>
  static void Reflect(B&) {}
  VoidChannelSO* Channel = nullptr;
  int Heard = 0;
  void OnEnable() override { Channel->OnRaise.Add<&Listener::Hear>(this); }
  void OnDisable() override { Channel->OnRaise.Remove<&Listener::Hear>(this); }
  void Hear() { ++Heard; }
};

TEST(ChannelTest, ARaiseWithoutListenersDoesNothingButKeepsRememberedState) {
  SelectedCountryChannelSO country;
  country.RiseEvent(Country::Japan);
  EXPECT_EQ(country.CurrentSelectedCountry, Country::Japan);

  SelectedResourceChannelSO resource;
  resource.RiseEvent(ResourceType::Saffron, ResourceEventType::Deposit);
  EXPECT_EQ(resource.CurrentSelectedResource, ResourceType::Saffron);
  EXPECT_EQ(resource.EventType, ResourceEventType::Deposit);
}

TEST(ChannelTest, ListenersFollowTheirComponentsEnabledState) {
  engine::Engine engine;
  VoidChannelSO channel;
  engine::GameObject& object = engine.GetScene().CreateObject("Listener");
  object.SetActive(false);
  auto* listener = object.AddComponent<Listener>();
  listener->Channel = &channel;
  object.SetActive(true);

  channel.RiseEvent();
  EXPECT_EQ(listener->Heard, 1);
  object.SetActive(false);
  channel.RiseEvent();
  EXPECT_EQ(listener->Heard, 1) << "a disabled listener is not called";
  object.SetActive(true);
  channel.RiseEvent();
  EXPECT_EQ(listener->Heard, 2) << "re-enabled once, called once";
  channel.OnRaise.Add<&Listener::Hear>(listener);
  channel.RiseEvent();
  EXPECT_EQ(listener->Heard, 4) << "subscribed twice, called twice";
  engine.GetScene().Destroy(object);
  engine.RunFrames(1);
  EXPECT_EQ(channel.OnRaise.Count(), 1u) << "the extra subscription is the only one left";
}

TEST(ChannelTest, RaisesAreSynchronousAndReEntrant) {
  VoidChannelSO outer;
  VoidChannelSO inner;
  std::vector<std::string> order;
  int depth = 0;
  outer.OnRaise.Add(&order, nullptr, [&] {
    order.push_back("outer:" + std::to_string(depth));
    if (depth++ == 0) {
      inner.RiseEvent();
      outer.RiseEvent();
    }
  });
  inner.OnRaise.Add(&order, nullptr, [&] { order.push_back("inner"); });
  outer.RiseEvent();
  EXPECT_EQ(order, (std::vector<std::string>{"outer:0", "inner", "outer:1"}));
}

TEST(ChannelTest, HistoryButtonDragValueIsSetBeforeDragAndClearedAfterCancel) {
  HistoryButtonChannelSO history;
  std::vector<float> seen;
  history.OnDrag.Add(&seen, nullptr, [&] { seen.push_back(history.DragValue); });
  history.OnCancel.Add(&seen, nullptr, [&] { seen.push_back(history.DragValue); });
  history.RiseEvent_Drag(0.75f);
  history.RiseEvent_Cancel();
  EXPECT_EQ(seen, (std::vector<float>{0.75f, 0.75f}));
  EXPECT_FLOAT_EQ(history.DragValue, 0.0f);
}

TEST(ChannelTest, UnloadingResetsTheSelectionsOnly) {
  SelectedCountryChannelSO country;
  SelectedResourceChannelSO resource;
  HistoryButtonChannelSO history;
  country.RiseEvent(Country::Brazil);
  resource.RiseEvent(ResourceType::Rug, ResourceEventType::OfferBox);
  history.RiseEvent_Drag(0.5f);
  country.OnDisable();
  resource.OnDisable();
  history.OnDisable();
  EXPECT_EQ(country.CurrentSelectedCountry, Country::Iran);
  EXPECT_EQ(resource.CurrentSelectedResource, ResourceType::Popularity);
  EXPECT_EQ(resource.EventType, ResourceEventType::OfferBox);
  EXPECT_FLOAT_EQ(history.DragValue, 0.5f);
}

}  // namespace
