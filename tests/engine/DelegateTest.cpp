#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Delegate.h"

namespace {

using engine::MulticastDelegate;
using engine::Subscription;
using engine::Subscriptions;
using testing::ElementsAre;

using Calls = std::vector<std::string>;

// A listener with two methods of the same signature, so a handle can be seen to remove its own
// callback and not another of the same target. Each call is written down as "Name.Method".
struct Listener {
  std::string Name;
  Calls* Log = nullptr;
  // Runs after the call is written down; lets a listener change the delegate mid-raise.
  std::function<void()> Then;

  void OnA() {
    Log->push_back(Name + ".A");
    if (Then) Then();
  }
  void OnB() { Log->push_back(Name + ".B"); }
};

enum class Method { A, B };

Subscription Add(MulticastDelegate<>& delegate, Listener& listener, Method method) {
  return method == Method::A ? delegate.Add<&Listener::OnA>(&listener)
                             : delegate.Add<&Listener::OnB>(&listener);
}

// Three listeners writing into one call list.
struct Board {
  Calls Log;
  Listener X{"x", &Log, {}};
  Listener Y{"y", &Log, {}};
  Listener Z{"z", &Log, {}};
  MulticastDelegate<> Delegate;

  Calls Raise() {
    Log.clear();
    Delegate.Invoke();
    return Log;
  }
};

class DelegateTest : public testing::Test, public Board {};

TEST_F(DelegateTest, CallsInTheOrderOfAddingAcrossMembersAndFunctions) {
  Subscriptions handles;
  handles += Delegate.Add<&Listener::OnA>(&Y);
  handles += Delegate.Add([this] { Log.push_back("fn"); });
  handles += Delegate.Add<&Listener::OnB>(&X);
  handles += Delegate.Add<&Listener::OnA>(&Z);

  EXPECT_THAT(Raise(), ElementsAre("y.A", "fn", "x.B", "z.A"));
  // A raise changes nothing by itself.
  EXPECT_THAT(Raise(), ElementsAre("y.A", "fn", "x.B", "z.A"));
  handles.Reset();
  EXPECT_TRUE(Delegate.Empty());
}

TEST(DelegateArguments, EveryListenerReceivesTheSameArguments) {
  MulticastDelegate<int, const std::string&> delegate;
  std::vector<std::string> seen;
  Subscriptions handles;
  handles +=
      delegate.Add([&](int n, const std::string& s) { seen.push_back(std::to_string(n) + s); });
  handles +=
      delegate.Add([&](int n, const std::string& s) { seen.push_back(s + std::to_string(n)); });
  delegate.Invoke(7, "up");
  delegate(8, "on");
  EXPECT_THAT(seen, ElementsAre("7up", "up7", "8on", "on8"));
}

// Which callbacks stay after some handles are reset.
struct HandleCase {
  const char* Name;
  std::vector<std::pair<char, Method>> Added;  // listener 'x', 'y' or 'z' and its method
  std::vector<size_t> Reset;                   // indices into Added, in order
  Calls Expected;
};

void PrintTo(const HandleCase& c, std::ostream* os) {
  *os << c.Name;
}

class DelegateHandleTest : public DelegateTest, public testing::WithParamInterface<HandleCase> {
 protected:
  Listener& Pick(char who) { return who == 'x' ? X : who == 'y' ? Y : Z; }
};

TEST_P(DelegateHandleTest, ResettingAHandleRemovesOnlyItsOwnCallback) {
  const HandleCase& c = GetParam();
  std::vector<Subscription> handles;
  for (auto [who, method] : c.Added) handles.push_back(Add(Delegate, Pick(who), method));
  for (size_t index : c.Reset) handles[index].Reset();
  EXPECT_EQ(Raise(), c.Expected);
  EXPECT_EQ(Delegate.Count(), c.Expected.size());
  for (size_t i = 0; i < handles.size(); ++i)
    EXPECT_EQ(handles[i].IsActive(), std::find(c.Reset.begin(), c.Reset.end(), i) == c.Reset.end())
        << "handle " << i;
}

const HandleCase kHandleCases[] = {
    {"AddedTwiceCalledTwice", {{'x', Method::A}, {'x', Method::A}}, {}, {"x.A", "x.A"}},
    {"AddedTwiceOneResetCalledOnce", {{'x', Method::A}, {'x', Method::A}}, {1}, {"x.A"}},
    {"BothResetNotCalled", {{'x', Method::A}, {'x', Method::A}}, {0, 1}, {}},
    {"ResettingTwiceIsHarmless", {{'x', Method::A}, {'y', Method::A}}, {0, 0}, {"y.A"}},
    {"OtherMethodOfSameTargetStays", {{'x', Method::A}, {'x', Method::B}}, {1}, {"x.A"}},
    {"SameMethodOfOtherTargetStays", {{'x', Method::A}, {'y', Method::A}}, {1}, {"x.A"}},
    // The earlier of two identical callbacks keeps its place when the later one goes.
    {"ResettingTheLaterKeepsTheEarliersPlace",
     {{'x', Method::A}, {'y', Method::A}, {'x', Method::A}},
     {2},
     {"x.A", "y.A"}},
    {"ResettingTheEarlierKeepsTheLatersPlace",
     {{'x', Method::A}, {'y', Method::A}, {'x', Method::A}},
     {0},
     {"y.A", "x.A"}},
};

INSTANTIATE_TEST_SUITE_P(Delegate, DelegateHandleTest, testing::ValuesIn(kHandleCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DelegateTest, AHandleRemovesItsCallbackWhenDestroyedOrOverwritten) {
  {
    Subscription scoped = Delegate.Add<&Listener::OnA>(&X);
    EXPECT_TRUE(Delegate.Contains<&Listener::OnA>(&X));
  }
  EXPECT_TRUE(Delegate.Empty()) << "destroying the handle removes the callback";

  Subscription held = Delegate.Add<&Listener::OnA>(&X);
  held = Delegate.Add<&Listener::OnB>(&Y);
  EXPECT_THAT(Raise(), ElementsAre("y.B")) << "a handle given a new callback ends its old one";

  Subscription moved = std::move(held);
  EXPECT_FALSE(held.IsActive());
  held.Reset();
  EXPECT_THAT(Raise(), ElementsAre("y.B")) << "a moved-from handle owns nothing";
  moved.Reset();
  EXPECT_TRUE(Delegate.Empty());
}

TEST_F(DelegateTest, ClearEndsEverySubscription) {
  Subscription a = Delegate.Add<&Listener::OnA>(&X);
  Subscription b = Delegate.Add<&Listener::OnA>(&Y);
  Delegate.Clear();
  EXPECT_TRUE(Raise().empty());
  Subscription c = Delegate.Add<&Listener::OnB>(&Z);
  a.Reset();  // an ended handle finds nothing to take, and leaves the new callback alone
  EXPECT_THAT(Raise(), ElementsAre("z.B"));
}

TEST(DelegateLifetime, AHandleOutlivingItsDelegateIsInactiveAndHarmless) {
  Subscription handle;
  {
    MulticastDelegate<> delegate;
    handle = delegate.Add([] {});
    EXPECT_TRUE(handle.IsActive());
  }
  EXPECT_FALSE(handle.IsActive());
  handle.Reset();
}

TEST(DelegateLifetime, ACallbackMayDestroyTheDelegateItIsCalledFrom) {
  auto delegate = std::make_unique<MulticastDelegate<>>();
  Calls log;
  Subscription first = delegate->Add([&] {
    log.push_back("first");
    delegate.reset();
  });
  Subscription second = delegate->Add([&] { log.push_back("second"); });
  delegate->Invoke();
  EXPECT_THAT(log, ElementsAre("first", "second"));
  EXPECT_FALSE(first.IsActive());
}

// Changes made by a listener while the delegate is being raised. The listeners are x, y, z (in
// that order, each by OnA, their handles in `Handles`); `Install` gives one of them an action run
// inside its call.
struct MidRaiseCase {
  const char* Name;
  std::function<void(Board& board, std::vector<Subscription>& handles)> Install;
  Calls FirstRaise;
  Calls SecondRaise;
};

void PrintTo(const MidRaiseCase& c, std::ostream* os) {
  *os << c.Name;
}

class DelegateMidRaiseTest : public DelegateTest,
                             public testing::WithParamInterface<MidRaiseCase> {};

TEST_P(DelegateMidRaiseTest, ChangesApplyFromTheRightCall) {
  std::vector<Subscription> handles;
  handles.push_back(Delegate.Add<&Listener::OnA>(&X));
  handles.push_back(Delegate.Add<&Listener::OnA>(&Y));
  handles.push_back(Delegate.Add<&Listener::OnA>(&Z));
  handles.reserve(8);  // handles added mid-raise must not move the ones being reset
  GetParam().Install(*this, handles);
  EXPECT_EQ(Raise(), GetParam().FirstRaise);
  EXPECT_EQ(Raise(), GetParam().SecondRaise);
}

// The actions run once only, so the second raise shows the settled list.
const MidRaiseCase kMidRaiseCases[] = {
    {"AddedListenerWaitsForTheNextRaise",
     [](Board& self, std::vector<Subscription>& handles) {
       self.X.Then = [&self, &handles] {
         self.X.Then = nullptr;
         handles.push_back(self.Delegate.Add<&Listener::OnB>(&self.Y));
       };
     },
     {"x.A", "y.A", "z.A"},
     {"x.A", "y.A", "z.A", "y.B"}},
    {"ListenerRemovingItselfStillLetsTheRestRun",
     [](Board& self, std::vector<Subscription>& handles) {
       self.Y.Then = [&handles] { handles[1].Reset(); };
     },
     {"x.A", "y.A", "z.A"},
     {"x.A", "z.A"}},
    {"LaterListenerRemovedIsNotCalled",
     [](Board& self, std::vector<Subscription>& handles) {
       self.X.Then = [&handles] { handles[2].Reset(); };
     },
     {"x.A", "y.A"},
     {"x.A", "y.A"}},
    {"EarlierListenerRemovedKeepsTheRestInPlace",
     [](Board& self, std::vector<Subscription>& handles) {
       self.Y.Then = [&handles] { handles[0].Reset(); };
     },
     {"x.A", "y.A", "z.A"},
     {"y.A", "z.A"}},
    {"ClearStopsTheRaise",
     [](Board& self, std::vector<Subscription>& handles) {
       self.X.Then = [&self, &handles] {
         self.X.Then = nullptr;
         self.Delegate.Clear();
         handles.push_back(self.Delegate.Add<&Listener::OnB>(&self.Z));
       };
     },
     {"x.A"},
     {"z.B"}},
};

INSTANTIATE_TEST_SUITE_P(Delegate, DelegateMidRaiseTest, testing::ValuesIn(kMidRaiseCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DelegateTest, NestedRaiseDoesNotDisturbTheOuterRaise) {
  // x raises again once; inside that inner raise y removes x. If the inner raise compacted the
  // list, the outer raise (still at x) would skip y.
  Subscription x = Delegate.Add<&Listener::OnA>(&X);
  Subscription y = Delegate.Add<&Listener::OnA>(&Y);
  Subscription z = Delegate.Add<&Listener::OnA>(&Z);
  int depth = 0;
  X.Then = [&] {
    if (depth > 0) return;
    ++depth;
    Delegate.Invoke();
    --depth;
  };
  Y.Then = [&] { x.Reset(); };

  EXPECT_THAT(Raise(), ElementsAre("x.A", "x.A", "y.A", "z.A", "y.A", "z.A"));
  EXPECT_EQ(Delegate.Count(), 2u);
  EXPECT_THAT(Raise(), ElementsAre("y.A", "z.A"));
}

TEST_F(DelegateTest, ListenerAddedInANestedRaiseWaitsForTheNextRaise) {
  // x raises again once; inside that inner raise y adds z. Neither the inner raise nor the
  // rest of the outer one may call z.
  Subscription x = Delegate.Add<&Listener::OnA>(&X);
  Subscription y = Delegate.Add<&Listener::OnA>(&Y);
  Subscription z;
  int depth = 0;
  bool added = false;
  X.Then = [&] {
    if (depth > 0) return;
    ++depth;
    Delegate.Invoke();
    --depth;
  };
  Y.Then = [&] {
    if (depth == 0 || added) return;
    added = true;
    z = Delegate.Add<&Listener::OnB>(&Z);
  };

  EXPECT_THAT(Raise(), ElementsAre("x.A", "x.A", "y.A", "y.A"));
  X.Then = nullptr;
  EXPECT_THAT(Raise(), ElementsAre("x.A", "y.A", "z.B"));
}

TEST(DelegateSubscriptions, ResetTakesEveryCallbackOfTheSetOnly) {
  MulticastDelegate<int> delegate;
  Calls log;
  Subscriptions first;
  Subscriptions second;
  first += delegate.Add([&](int n) { log.push_back("first.a" + std::to_string(n)); });
  second += delegate.Add([&](int n) { log.push_back("second.a" + std::to_string(n)); });
  first += delegate.Add([&](int n) { log.push_back("first.b" + std::to_string(n)); });

  first.Reset();
  EXPECT_TRUE(first.Empty());
  first.Reset();
  delegate.Invoke(1);
  EXPECT_THAT(log, ElementsAre("second.a1"));
}

TEST(DelegateSubscriptions, ResetDuringARaiseSkipsTheSetsLaterCallbacks) {
  MulticastDelegate<> delegate;
  Calls log;
  Subscriptions leaving;
  Subscriptions staying;
  staying += delegate.Add([&] {
    log.push_back("staying");
    leaving.Reset();
  });
  leaving += delegate.Add([&] { log.push_back("leaving.1"); });
  leaving += delegate.Add([&] { log.push_back("leaving.2"); });
  staying += delegate.Add([&] { log.push_back("staying.2"); });

  delegate.Invoke();
  EXPECT_THAT(log, ElementsAre("staying", "staying.2"));
  EXPECT_EQ(delegate.Count(), 2u);
}

}  // namespace
