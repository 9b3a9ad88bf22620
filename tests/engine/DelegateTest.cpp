#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Delegate.h"

namespace {

using engine::MulticastDelegate;
using testing::ElementsAre;

using Calls = std::vector<std::string>;

// A listener with two methods of the same signature, so identity by (target, method) can be told
// apart from identity by target alone. Each call is written down as "Name.Method".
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

void Add(MulticastDelegate<>& delegate, Listener& listener, Method method) {
  if (method == Method::A)
    delegate.Add<&Listener::OnA>(&listener);
  else
    delegate.Add<&Listener::OnB>(&listener);
}

bool Remove(MulticastDelegate<>& delegate, Listener& listener, Method method) {
  return method == Method::A ? delegate.Remove<&Listener::OnA>(&listener)
                             : delegate.Remove<&Listener::OnB>(&listener);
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
  Delegate.Add<&Listener::OnA>(&Y);
  Delegate.Add(&X, nullptr, [this] { Log.push_back("fn"); });
  Delegate.Add<&Listener::OnB>(&X);
  Delegate.Add<&Listener::OnA>(&Z);

  EXPECT_THAT(Raise(), ElementsAre("y.A", "fn", "x.B", "z.A"));
  // A raise changes nothing by itself.
  EXPECT_THAT(Raise(), ElementsAre("y.A", "fn", "x.B", "z.A"));
}

TEST(DelegateArguments, EveryListenerReceivesTheSameArguments) {
  MulticastDelegate<int, const std::string&> delegate;
  std::vector<std::string> seen;
  int owner = 0;
  delegate.Add(&owner, nullptr,
               [&](int n, const std::string& s) { seen.push_back(std::to_string(n) + s); });
  delegate.Add(&owner, nullptr,
               [&](int n, const std::string& s) { seen.push_back(s + std::to_string(n)); });
  delegate.Invoke(7, "up");
  delegate(8, "on");
  EXPECT_THAT(seen, ElementsAre("7up", "up7", "8on", "on8"));
}

// Identity of callbacks: which Add/Remove sequences leave which calls.
struct IdentityCase {
  const char* Name;
  std::vector<std::pair<char, Method>> Added;    // listener 'x', 'y' or 'z' and its method
  std::vector<std::pair<char, Method>> Removed;  // in order, after every add
  std::vector<bool> RemoveResults;
  Calls Expected;
};

void PrintTo(const IdentityCase& c, std::ostream* os) {
  *os << c.Name;
}

class DelegateIdentityTest : public DelegateTest, public testing::WithParamInterface<IdentityCase> {
 protected:
  Listener& Pick(char who) { return who == 'x' ? X : who == 'y' ? Y : Z; }
};

TEST_P(DelegateIdentityTest, RemovesOnlyTheMatchingTargetAndMethod) {
  const IdentityCase& c = GetParam();
  for (auto [who, method] : c.Added) Add(Delegate, Pick(who), method);
  std::vector<bool> results;
  for (auto [who, method] : c.Removed) results.push_back(Remove(Delegate, Pick(who), method));
  EXPECT_EQ(results, c.RemoveResults);
  EXPECT_EQ(Raise(), c.Expected);
  EXPECT_EQ(Delegate.Count(), c.Expected.size());
}

const IdentityCase kIdentityCases[] = {
    {"AddedTwiceCalledTwice", {{'x', Method::A}, {'x', Method::A}}, {}, {}, {"x.A", "x.A"}},
    {"AddedTwiceRemovedOnceCalledOnce",
     {{'x', Method::A}, {'x', Method::A}},
     {{'x', Method::A}},
     {true},
     {"x.A"}},
    {"AddedTwiceRemovedTwiceNotCalled",
     {{'x', Method::A}, {'x', Method::A}},
     {{'x', Method::A}, {'x', Method::A}, {'x', Method::A}},
     {true, true, false},
     {}},
    {"OtherMethodOfSameTargetStays",
     {{'x', Method::A}, {'x', Method::B}},
     {{'x', Method::B}},
     {true},
     {"x.A"}},
    {"SameMethodOfOtherTargetStays",
     {{'x', Method::A}, {'y', Method::A}},
     {{'y', Method::A}},
     {true},
     {"x.A"}},
    {"RemovingAPairNeverAddedRemovesNothing",
     {{'x', Method::A}, {'y', Method::B}},
     {{'x', Method::B}, {'y', Method::A}, {'z', Method::A}},
     {false, false, false},
     {"x.A", "y.B"}},
    // A listener that added itself again later keeps its earlier place in the order.
    {"RemovesTheMostRecentlyAddedMatch",
     {{'x', Method::A}, {'y', Method::A}, {'x', Method::A}},
     {{'x', Method::A}},
     {true},
     {"x.A", "y.A"}},
};

INSTANTIATE_TEST_SUITE_P(Delegate, DelegateIdentityTest, testing::ValuesIn(kIdentityCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DelegateTest, ContainsFollowsTargetAndMethod) {
  Delegate.Add<&Listener::OnA>(&X);
  EXPECT_TRUE(Delegate.Contains<&Listener::OnA>(&X));
  EXPECT_FALSE(Delegate.Contains<&Listener::OnB>(&X));
  EXPECT_FALSE(Delegate.Contains<&Listener::OnA>(&Y));
  Delegate.Remove<&Listener::OnA>(&X);
  EXPECT_FALSE(Delegate.Contains<&Listener::OnA>(&X));
  EXPECT_TRUE(Delegate.Empty());
}

// Changes made by a listener while the delegate is being raised. The listeners are x, y, z (in
// that order, each by OnA); `Install` gives one of them an action run inside its call.
struct MidRaiseCase {
  const char* Name;
  std::function<void(Board& board)> Install;
  Calls FirstRaise;
  Calls SecondRaise;
};

void PrintTo(const MidRaiseCase& c, std::ostream* os) {
  *os << c.Name;
}

class DelegateMidRaiseTest : public DelegateTest,
                             public testing::WithParamInterface<MidRaiseCase> {};

TEST_P(DelegateMidRaiseTest, ChangesApplyFromTheRightCall) {
  Delegate.Add<&Listener::OnA>(&X);
  Delegate.Add<&Listener::OnA>(&Y);
  Delegate.Add<&Listener::OnA>(&Z);
  GetParam().Install(*this);
  EXPECT_EQ(Raise(), GetParam().FirstRaise);
  EXPECT_EQ(Raise(), GetParam().SecondRaise);
}

// The actions run once only, so the second raise shows the settled list.
const MidRaiseCase kMidRaiseCases[] = {
    {"AddedListenerWaitsForTheNextRaise",
     [](Board& self) {
       self.X.Then = [&self] {
         self.X.Then = nullptr;
         self.Delegate.Add<&Listener::OnB>(&self.Y);
       };
     },
     {"x.A", "y.A", "z.A"},
     {"x.A", "y.A", "z.A", "y.B"}},
    {"ListenerRemovingItselfStillLetsTheRestRun",
     [](Board& self) { self.Y.Then = [&self] { self.Delegate.Remove<&Listener::OnA>(&self.Y); }; },
     {"x.A", "y.A", "z.A"},
     {"x.A", "z.A"}},
    {"LaterListenerRemovedIsNotCalled",
     [](Board& self) { self.X.Then = [&self] { self.Delegate.Remove<&Listener::OnA>(&self.Z); }; },
     {"x.A", "y.A"},
     {"x.A", "y.A"}},
    {"EarlierListenerRemovedKeepsTheRestInPlace",
     [](Board& self) { self.Y.Then = [&self] { self.Delegate.Remove<&Listener::OnA>(&self.X); }; },
     {"x.A", "y.A", "z.A"},
     {"y.A", "z.A"}},
    {"ClearStopsTheRaise",
     [](Board& self) {
       self.X.Then = [&self] {
         self.X.Then = nullptr;
         self.Delegate.Clear();
         self.Delegate.Add<&Listener::OnB>(&self.Z);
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
  Delegate.Add<&Listener::OnA>(&X);
  Delegate.Add<&Listener::OnA>(&Y);
  Delegate.Add<&Listener::OnA>(&Z);
  int depth = 0;
  X.Then = [&] {
    if (depth > 0) return;
    ++depth;
    Delegate.Invoke();
    --depth;
  };
  Y.Then = [&] { Delegate.Remove<&Listener::OnA>(&X); };

  EXPECT_THAT(Raise(), ElementsAre("x.A", "x.A", "y.A", "z.A", "y.A", "z.A"));
  EXPECT_EQ(Delegate.Count(), 2u);
  EXPECT_THAT(Raise(), ElementsAre("y.A", "z.A"));
}

TEST_F(DelegateTest, ListenerAddedInANestedRaiseWaitsForTheNextRaise) {
  // x raises again once; inside that inner raise y adds z. Neither the inner raise nor the
  // rest of the outer one may call z.
  Delegate.Add<&Listener::OnA>(&X);
  Delegate.Add<&Listener::OnA>(&Y);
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
    Delegate.Add<&Listener::OnB>(&Z);
  };

  EXPECT_THAT(Raise(), ElementsAre("x.A", "x.A", "y.A", "y.A"));
  X.Then = nullptr;
  EXPECT_THAT(Raise(), ElementsAre("x.A", "y.A", "z.B"));
}

TEST(DelegateOwnedCallbacks, RemoveAllTakesEveryCallbackOfTheOwnerOnly) {
  MulticastDelegate<int> delegate;
  Calls log;
  int first = 0;
  int second = 0;
  int keyA = 0;
  int keyB = 0;
  delegate.Add(&first, &keyA, [&](int n) { log.push_back("first.a" + std::to_string(n)); });
  delegate.Add(&second, &keyA, [&](int n) { log.push_back("second.a" + std::to_string(n)); });
  delegate.Add(&first, &keyB, [&](int n) { log.push_back("first.b" + std::to_string(n)); });

  EXPECT_EQ(delegate.RemoveAll(&first), 2u);
  EXPECT_EQ(delegate.RemoveAll(&first), 0u);
  delegate.Invoke(1);
  EXPECT_THAT(log, ElementsAre("second.a1"));
}

TEST(DelegateOwnedCallbacks, RemoveByKeyNeedsOwnerAndKey) {
  MulticastDelegate<> delegate;
  Calls log;
  int owner = 0;
  int other = 0;
  int keyA = 0;
  int keyB = 0;
  delegate.Add(&owner, &keyA, [&] { log.push_back("a"); });
  delegate.Add(&owner, &keyB, [&] { log.push_back("b"); });

  EXPECT_FALSE(delegate.Remove(&other, &keyA));
  EXPECT_TRUE(delegate.Remove(&owner, &keyA));
  EXPECT_FALSE(delegate.Remove(&owner, &keyA));
  delegate.Invoke();
  EXPECT_THAT(log, ElementsAre("b"));
}

TEST(DelegateOwnedCallbacks, RemoveAllDuringARaiseSkipsTheOwnersLaterCallbacks) {
  MulticastDelegate<> delegate;
  Calls log;
  int leaving = 0;
  int staying = 0;
  delegate.Add(&staying, nullptr, [&] {
    log.push_back("staying");
    delegate.RemoveAll(&leaving);
  });
  delegate.Add(&leaving, nullptr, [&] { log.push_back("leaving.1"); });
  delegate.Add(&leaving, nullptr, [&] { log.push_back("leaving.2"); });
  delegate.Add(&staying, nullptr, [&] { log.push_back("staying.2"); });

  delegate.Invoke();
  EXPECT_THAT(log, ElementsAre("staying", "staying.2"));
  EXPECT_EQ(delegate.Count(), 2u);
}

TEST(DelegateOwnedCallbacks, RemoveAllOfAnOwnerWithNoneLeavesTheListAlone) {
  MulticastDelegate<> delegate;
  int owner = 0;
  int stranger = 0;
  int calls = 0;
  delegate.Add(&owner, nullptr, [&] { ++calls; });
  EXPECT_EQ(delegate.RemoveAll(&stranger), 0u);
  delegate.Invoke();
  EXPECT_EQ(calls, 1);
}

}  // namespace
