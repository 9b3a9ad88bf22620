/*
 * Exercises the game's channels, objects that keep a list of callbacks and, for some, the last
 * raised value. Two small components subscribe in different ways, and the tests raise channels
 * while those components are hidden, destroyed or rebuilt by a scene reload. A subscription lives
 * as long as its handle, so most checks count calls or remaining subscriptions after a handle has
 * gone. The later tests cover nested raises and the order in which a channel updates its value and
 * calls its listeners.
 */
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
  // Must be set before the object first becomes active, because OnEnable dereferences it.
  VoidChannelSO* Channel = nullptr;
  int Heard = 0;
  void OnEnable() override { Heard_ = Channel->OnRaise.Add<&Listener::Hear>(this); }
  // Dropping the handle here keeps a later OnEnable from adding a second callback beside the
  // first.
  void OnDisable() override { Heard_.Reset(); }
  void Hear() { ++Heard; }

 private:
  engine::Subscription Heard_;
};

// A listener that counts into a tally outside itself and never unsubscribes by hand: only its
// handle, destroyed with it, can take its callback off the channel.
class TallyListener : public engine::Component {
  TOLVARIS_COMPONENT(TallyListener)
 public:
  template <class B>
  static void Reflect(B&) {}
  // Both assets must be in the engine before the scene loads. The lambda captures the tally's
  // address and not this, so a callback left behind by a destroyed listener would still count and
  // show up as a wrong total.
  void Awake() override {
    auto* channel = GetEngine().Assets().Find<VoidChannelSO>("channel.reload");
    int* tally = &GetEngine().Assets().Find<TallyAsset>("tally")->Count;
    Heard = channel->OnRaise.Add([tally] { ++*tally; });
  }

  // An asset and not a component, so the count carries on across scene reloads.
  struct TallyAsset : engine::Asset {
    TOLVARIS_ASSET(TallyAsset)
    int Count = 0;
    template <class B>
    static void Reflect(B&) {}
  };

 private:
  engine::Subscription Heard;
};

TEST(ChannelTest, ARaiseWithoutListenersDoesNothingButKeepsRememberedState) {
  SelectedCountryChannelSO country;
  // Nobody listens, yet the value must be stored for code that reads it later.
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
  // Hidden while the component is added, so OnEnable waits until Channel has been assigned.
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
  engine::Subscription extra = channel.OnRaise.Add<&Listener::Hear>(listener);
  channel.RiseEvent();
  // Two before this raise, plus one call from each of the two subscriptions.
  EXPECT_EQ(listener->Heard, 4) << "subscribed twice, called twice";
  engine.GetScene().Destroy(object);
  // The frame lets the destruction finish. The extra handle still targets the destroyed listener,
  // so the channel must not be raised again until that handle is reset.
  engine.RunFrames(1);
  EXPECT_EQ(channel.OnRaise.Count(), 1u) << "the extra subscription is the only one left";
  extra.Reset();
  EXPECT_TRUE(channel.OnRaise.Empty());
}

TEST(ChannelTest, AListenerDestroyedByASceneReloadIsNeverCalledAgain) {
  engine::Engine engine;
  // Registered by hand so the scene's JSON can name the type.
  engine.Types().RegisterComponent<TallyListener>();
  auto& channel = engine.Assets().Add<VoidChannelSO>("channel.reload");
  auto& tally = engine.Assets().Add<TallyListener::TallyAsset>("tally");
  int scene = engine.AddScene(
      "level", engine::Json::parse(
                   R"({"objects": [{"name": "Ear", "components": [{"type": "TallyListener"}]}]})"));
  engine.LoadScene(scene);
  channel.RiseEvent();
  EXPECT_EQ(tally.Count, 1);

  // The reload destroys the first listener and builds a second: one callback, not two.
  engine.RequestLoadScene(scene);
  // The request is only carried out during a frame. A surviving first listener would bring the
  // tally to 3 after the next raise, not 2.
  engine.RunFrames(1);
  channel.RiseEvent();
  EXPECT_EQ(tally.Count, 2);
  EXPECT_EQ(channel.OnRaise.Count(), 1u);

  engine.RequestLoadScene(scene);
  engine.RunFrames(2);
  EXPECT_EQ(channel.OnRaise.Count(), 1u);
}

TEST(ChannelTest, AHandleOutlivingItsChannelDoesNothing) {
  engine::Subscription handle;
  int calls = 0;
  {
    // The inner scope destroys the channel while the handle lives on; the handle must then report
    // itself inactive and accept a Reset.
    VoidChannelSO channel;
    handle = channel.OnRaise.Add([&] { ++calls; });
    EXPECT_TRUE(handle.IsActive());
    channel.RiseEvent();
  }
  EXPECT_FALSE(handle.IsActive());
  handle.Reset();
  EXPECT_EQ(calls, 1);
}

TEST(ChannelTest, RaisesAreSynchronousAndReEntrant) {
  VoidChannelSO outer;
  VoidChannelSO inner;
  std::vector<std::string> order;
  int depth = 0;
  engine::Subscription outerHeard = outer.OnRaise.Add([&] {
    order.push_back("outer:" + std::to_string(depth));
    // Only the first call raises again; the nested call sees depth 1 and stops there, otherwise
    // the raises would recurse without end.
    if (depth++ == 0) {
      inner.RiseEvent();
      outer.RiseEvent();
    }
  });
  engine::Subscription innerHeard = inner.OnRaise.Add([&] { order.push_back("inner"); });
  outer.RiseEvent();
  EXPECT_EQ(order, (std::vector<std::string>{"outer:0", "inner", "outer:1"}));
}

TEST(ChannelTest, HistoryButtonDragValueIsSetBeforeDragAndClearedAfterCancel) {
  HistoryButtonChannelSO history;
  std::vector<float> seen;
  engine::Subscriptions watching;
  watching += history.OnDrag.Add([&] { seen.push_back(history.DragValue); });
  watching += history.OnCancel.Add([&] { seen.push_back(history.DragValue); });
  history.RiseEvent_Drag(0.75f);
  history.RiseEvent_Cancel();
  // The second 0.75 comes from the cancel listener: the value is cleared after the listeners have
  // run, not before.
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
  // Called directly in place of a real unload. The country and the resource fall back to their
  // defaults, while the event type and the drag value stay as they were.
  country.OnDisable();
  resource.OnDisable();
  history.OnDisable();
  EXPECT_EQ(country.CurrentSelectedCountry, Country::Iran);
  EXPECT_EQ(resource.CurrentSelectedResource, ResourceType::Popularity);
  EXPECT_EQ(resource.EventType, ResourceEventType::OfferBox);
  EXPECT_FLOAT_EQ(history.DragValue, 0.5f);
}

}  // namespace
