/*
 * Checks the order in which a scene engine wakes, enables, starts, updates, disables and destroys
 * components, and how its searches, scene loads and object copies treat inactive and dying
 * objects. Test components append one line per lifecycle call to a journal held in the engine's
 * own asset database. A test builds a scene from JSON or in code, empties the journal, triggers a
 * change or steps frames, then compares the new lines. Lines are compared phase by phase, without
 * fixing an order between objects where the test does not depend on one. The search tests at the
 * middle run one body over a table of cases and look at return values instead of the journal.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

namespace {

using engine::GameObject;
using engine::Json;
using engine::Ref;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

using Lines = std::vector<std::string>;

// The lifecycle calls of every recorder of one engine. It lives in that engine's asset
// database, so recorders built from a scene description find it without any shared state.
class LifecycleJournal : public engine::Asset {
  TOLVARIS_ASSET(LifecycleJournal)
 public:
  static constexpr const char* kId = "test.journal";
  Lines Entries;
  template <class B>
  static void Reflect(B& b) {
    // Entries is left out here on purpose of the test: the journal is filled at run time only, so
    // nothing about it can come from a document.
    engine::Asset::Reflect(b);
  }
};

// Writes "Name:Call" into the journal for every lifecycle call.
class Recorder : public engine::Component {
  TOLVARIS_COMPONENT(Recorder)
 public:
  std::string Label;  // name in the journal; the object's name when empty
  int Value = 1;
  Ref<GameObject> Target;
  // Run-time state, not reflected: copies and reloads must start it afresh.
  int Updates = 0;
  // Lets a test act from inside a frame, for example to request a destroy or a load while other
  // objects are still being updated.
  std::function<void(Recorder&)> OnUpdate;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("Label", &Recorder::Label);
    b.Field("Value", &Recorder::Value);
    b.Field("Target", &Recorder::Target);
  }

  // Two recorders on one object need a Label to be told apart. Copies share the object name and
  // Label of their source, so their lines read the same.
  std::string Name() const { return Label.empty() ? GetGameObject().Name() : Label; }

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    ++Updates;
    Note("Update");
    // Runs after the counter and the journal line, so a hook sees Updates == 1 during the first
    // update, and its own "Update" line is already written.
    if (OnUpdate) OnUpdate(*this);
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  void Note(std::string_view call) {
    // The journal is looked up on each call, so a recorder stores no pointer to it. In an engine
    // without the journal asset the call is silently dropped.
    if (auto* journal = GetEngine().Assets().Find<LifecycleJournal>(LifecycleJournal::kId))
      journal->Entries.push_back(Name() + ":" + std::string(call));
  }
};

// A component with no behaviour, for searches.
class Marker : public engine::Component {
  TOLVARIS_COMPONENT(Marker)
 public:
  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
  }
};

// Waits before counting, so starting the routine adds nothing and the first tick comes with a
// later frame. It never returns by itself; the engine has to stop it, and `ticks` must stay valid
// until then.
engine::Routine CountFrames(int* ticks) {
  for (;;) {
    co_await engine::WaitFrames{1};
    ++*ticks;
  }
}

// Never ends by itself and keeps a raw pointer, so start it on the same recorder it writes for;
// otherwise it could outlive that recorder.
engine::Routine NoteEveryEndOfFrame(Recorder* recorder) {
  for (;;) {
    co_await engine::WaitForEndOfFrame{};
    recorder->Note("EndOfFrame");
  }
}

// Returns the half-open range [begin, end), cut to what exists. The end is clamped first and the
// begin to that end, so the range can't be reversed: with 3 lines, Slice(lines, 3, 5) becomes [3,
// 3) and is empty.
Lines Slice(const Lines& lines, size_t begin, size_t end) {
  end = std::min(end, lines.size());
  begin = std::min(begin, end);
  return Lines(lines.begin() + static_cast<std::ptrdiff_t>(begin),
               lines.begin() + static_cast<std::ptrdiff_t>(end));
}

// Matches the end of the line, so ":Update" drops "A:Update" and "B:Update" alike, and the order
// of the remaining lines is kept.
Lines Without(const Lines& lines, std::string_view call) {
  Lines kept;
  for (const std::string& line : lines)
    if (!line.ends_with(call)) kept.push_back(line);
  return kept;
}

// Gives lines.size() when the line is absent. Tests use that both to check presence and in
// comparisons, where a missing line counts as later than any present one: IndexOf(a) < IndexOf(b)
// fails without a, but holds without b.
size_t IndexOf(const Lines& lines, std::string_view line) {
  auto it = std::find(lines.begin(), lines.end(), line);
  return static_cast<size_t>(it - lines.begin());
}

// googletest builds a new fixture for every test, so each one gets its own engine, scene and empty
// journal.
class SceneLifecycleTest : public testing::Test {
 protected:
  // Types must be registered before a description names "Recorder", and the journal must exist
  // before the first recorder wakes, or its early lines would be lost.
  SceneLifecycleTest() {
    Game.Types().RegisterComponent<Recorder>();
    Game.Types().RegisterComponent<Marker>();
    Journal = &Game.Assets().Add<LifecycleJournal>(LifecycleJournal::kId);
  }

  // Only adds the scene and returns its index; nothing is built until it is loaded. The name comes
  // from the current count, so successive scenes get different names.
  int AddScene(std::string_view description) {
    return Game.AddScene("scene " + std::to_string(Game.SceneCount()), Json::parse(description));
  }
  int Load(std::string_view description) {
    int index = AddScene(description);
    Game.LoadScene(index);
    return index;
  }
  // The journal so far, emptied.
  Lines Take() { return std::exchange(Journal->Entries, {}); }

  // Asks the engine each time rather than caching a reference, so the helpers below keep working
  // after a load.
  engine::Scene& Scene() { return Game.GetScene(); }
  GameObject& Object(std::string_view path) {
    GameObject* object = Scene().FindByPath(path);
    // Throwing ends the test with the path in the message, where returning null would crash at the
    // caller.
    if (object == nullptr) throw std::runtime_error("no object at " + std::string(path));
    return *object;
  }
  // The recorder on `path` whose journal name is `name` (the object's name by default).
  Recorder& At(std::string_view path, std::string_view name = {}) {
    GameObject& object = Object(path);
    // Takes the first live match in component order. With no name given, that is the first
    // recorder on the object whatever its Label; other component types fail the cast and are
    // skipped.
    for (const auto& component : object.Components())
      if (auto* recorder = dynamic_cast<Recorder*>(component.get()))
        if (!recorder->IsDestroyed() && (name.empty() || recorder->Name() == name))
          return *recorder;
    throw std::runtime_error("no recorder " + std::string(name) + " on " + std::string(path));
  }

  engine::Engine Game;
  // Not owned: it points into the asset database of Game.
  LifecycleJournal* Journal = nullptr;
};

// --- Creation order --------------------------------------------------------------------------

TEST_F(SceneLifecycleTest, LoadAwakesEverythingBeforeEnablingAndStartsBeforeTheFirstUpdate) {
  Load(R"({"objects": [
    {"name": "A", "components": [{"type": "Recorder"}],
     "children": [{"name": "B", "components": [{"type": "Recorder"}]}]},
    {"name": "C", "components": [{"type": "Recorder"}, {"type": "Recorder", "Label": "C2"}]}
  ]})");

  Lines loaded = Take();
  // Four recorders with two calls each. Asserting the count first means the two slices below cover
  // the whole journal, with no extra or missing line.
  ASSERT_EQ(loaded.size(), 8u);
  // The split at 4 is the real check: every Awake has to come before the first OnEnable, across
  // parents, children and neighbours, while the order within a phase is left open.
  EXPECT_THAT(Slice(loaded, 0, 4),
              UnorderedElementsAre("A:Awake", "B:Awake", "C:Awake", "C2:Awake"));
  EXPECT_THAT(Slice(loaded, 4, 8),
              UnorderedElementsAre("A:OnEnable", "B:OnEnable", "C:OnEnable", "C2:OnEnable"));

  Game.Step();
  Lines first = Take();
  ASSERT_EQ(first.size(), 8u);
  EXPECT_THAT(Slice(first, 0, 4),
              UnorderedElementsAre("A:Start", "B:Start", "C:Start", "C2:Start"));
  EXPECT_THAT(Slice(first, 4, 8),
              UnorderedElementsAre("A:Update", "B:Update", "C:Update", "C2:Update"));

  Game.Step();
  // Start is gone in the second frame, which shows that it runs once.
  EXPECT_THAT(Take(), UnorderedElementsAre("A:Update", "B:Update", "C:Update", "C2:Update"));
}

TEST_F(SceneLifecycleTest, ComponentAddedInCodeAwakesAtOnceAndStartsNextFrame) {
  GameObject& object = Scene().CreateObject("Late");
  object.AddComponent<Recorder>();
  // No frame has been stepped yet, so these two calls must have happened inside AddComponent.
  EXPECT_THAT(Take(), ElementsAre("Late:Awake", "Late:OnEnable"));
  Game.Step();
  EXPECT_THAT(Take(), ElementsAre("Late:Start", "Late:Update"));
}

TEST_F(SceneLifecycleTest, InactiveObjectIsNotAwokenUntilActivated) {
  Load(R"({"objects": [
    {"name": "Hidden", "active": false, "components": [{"type": "Recorder"}],
     "children": [{"name": "Inner", "components": [{"type": "Recorder"}]}]},
    {"name": "Shown", "components": [{"type": "Recorder"}],
     "children": [{"name": "Off", "active": false, "components": [{"type": "Recorder"}]}]}
  ]})");
  // Inner is active by itself but sits under an inactive parent, so it sleeps as well.
  EXPECT_THAT(Take(), ElementsAre("Shown:Awake", "Shown:OnEnable"));
  Game.RunFrames(3);
  // Three frames give three updates; with those removed, a single Start must remain.
  EXPECT_THAT(Without(Take(), ":Update"), ElementsAre("Shown:Start"));

  // Activation wakes the whole subtree at once, again with all Awake calls before the first
  // OnEnable.
  Object("Hidden").SetActive(true);
  Lines activated = Take();
  ASSERT_EQ(activated.size(), 4u);
  EXPECT_THAT(Slice(activated, 0, 2), UnorderedElementsAre("Hidden:Awake", "Inner:Awake"));
  EXPECT_THAT(Slice(activated, 2, 4), UnorderedElementsAre("Hidden:OnEnable", "Inner:OnEnable"));

  Game.Step();
  Lines next = Take();
  EXPECT_THAT(Without(next, ":Update"), UnorderedElementsAre("Hidden:Start", "Inner:Start"));
  EXPECT_LT(IndexOf(next, "Hidden:Start"), IndexOf(next, "Hidden:Update"));
  // An object inactive by itself stays asleep under an active parent.
  EXPECT_EQ(IndexOf(next, "Off:Update"), next.size());
  // The path lookup also finds inactive objects, so Off can be inspected although it never ran.
  EXPECT_EQ(At("Shown/Off").Updates, 0);
}

// --- Enabling and disabling ------------------------------------------------------------------

TEST_F(SceneLifecycleTest, DeactivationDisablesTheTreeAndStopsItsRoutines) {
  Load(R"({"objects": [{"name": "Panel", "components": [{"type": "Recorder"}],
    "children": [{"name": "Button", "components": [{"type": "Recorder"}]}]}]})");
  // Gets Start out of the way, so the later check for a missing second Start means something.
  Game.RunFrames(2);
  int ticks = 0;
  engine::RoutineHandle routine = At("Panel").StartRoutine(CountFrames(&ticks));
  Game.Step();
  // The routine waited one frame and ticked once, which proves it was running before the panel is
  // switched off.
  ASSERT_EQ(ticks, 1);
  Take();

  Object("Panel").SetActive(false);
  EXPECT_THAT(Take(), UnorderedElementsAre("Panel:OnDisable", "Button:OnDisable"));
  // The routine belongs to Panel's recorder and ends with its deactivation; the handle can still
  // be asked about it afterwards.
  EXPECT_FALSE(Game.Routines().IsRunning(routine));
  Game.RunFrames(2);
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_EQ(ticks, 1);

  Object("Panel").SetActive(true);
  EXPECT_THAT(Take(), UnorderedElementsAre("Panel:OnEnable", "Button:OnEnable"));
  Game.Step();
  // Enabled again: no second Awake or Start, and stopped routines stay stopped.
  EXPECT_THAT(Take(), UnorderedElementsAre("Panel:Update", "Button:Update"));
  EXPECT_EQ(ticks, 1);
}

TEST_F(SceneLifecycleTest, DisabledComponentGetsNoUpdateWhileItsNeighbourDoes) {
  Load(R"({"objects": [{"name": "Both", "components": [
    {"type": "Recorder", "Label": "On"}, {"type": "Recorder", "Label": "Off"}]}]})");
  Game.Step();
  Take();

  At("Both", "Off").SetEnabled(false);
  EXPECT_THAT(Take(), ElementsAre("Off:OnDisable"));
  Game.RunFrames(2);
  // One line per frame, all from On: disabling works on the single component, not on its object.
  EXPECT_THAT(Take(), ElementsAre("On:Update", "On:Update"));

  At("Both", "Off").SetEnabled(true);
  EXPECT_THAT(Take(), ElementsAre("Off:OnEnable"));
  Game.Step();
  EXPECT_THAT(Take(), UnorderedElementsAre("On:Update", "Off:Update"));
}

TEST_F(SceneLifecycleTest, ComponentDisabledInTheDescriptionAwakesButStartsOnlyWhenEnabled) {
  Load(R"({"objects": [{"name": "Host", "components": [
    {"type": "Recorder", "Label": "Sleeper", "enabled": false}]}]})");
  // "enabled": false holds back OnEnable, Start and Update but not Awake, unlike an inactive
  // object, which gets no Awake either.
  EXPECT_THAT(Take(), ElementsAre("Sleeper:Awake"));
  Game.RunFrames(2);
  EXPECT_THAT(Take(), IsEmpty());

  At("Host").SetEnabled(true);
  EXPECT_THAT(Take(), ElementsAre("Sleeper:OnEnable"));
  Game.Step();
  EXPECT_THAT(Take(), ElementsAre("Sleeper:Start", "Sleeper:Update"));
}

// --- Destruction -----------------------------------------------------------------------------

TEST_F(SceneLifecycleTest, DestroyWaitsForTheEndOfTheFrameAndTakesTheChildren) {
  Load(R"({"objects": [
    {"name": "Doomed", "components": [{"type": "Recorder"}],
     "children": [{"name": "Leaf", "components": [{"type": "Recorder"}]}]},
    {"name": "Bystander", "components": [{"type": "Recorder"}]}
  ]})");
  Game.Step();
  Take();
  // A Ref turns false once its object is gone, so it can be tested after the destruction, where a
  // raw pointer would dangle.
  Ref<GameObject> doomed(&Object("Doomed"));
  Ref<GameObject> leaf(&Object("Doomed/Leaf"));
  const size_t before = Scene().ObjectCount();

  Scene().Destroy(*doomed);
  // Still there, though no longer found.
  EXPECT_TRUE(doomed);
  EXPECT_TRUE(leaf->IsPendingDestroy());
  EXPECT_EQ(Scene().FindByPath("Doomed"), nullptr);
  EXPECT_THAT(Take(), IsEmpty());

  Game.Step();
  Lines frame = Take();
  // Three updates, two OnDisable and two OnDestroy. The doomed objects still get their update in
  // the frame that removes them, and both are disabled before either is destroyed.
  ASSERT_EQ(frame.size(), 7u);
  EXPECT_THAT(Slice(frame, 0, 3),
              UnorderedElementsAre("Doomed:Update", "Leaf:Update", "Bystander:Update"));
  EXPECT_THAT(Slice(frame, 3, 5), UnorderedElementsAre("Doomed:OnDisable", "Leaf:OnDisable"));
  EXPECT_THAT(Slice(frame, 5, 7), UnorderedElementsAre("Doomed:OnDestroy", "Leaf:OnDestroy"));
  EXPECT_FALSE(doomed);
  EXPECT_FALSE(leaf);
  EXPECT_EQ(Scene().ObjectCount(), before - 2);
}

TEST_F(SceneLifecycleTest, DestroyRequestedInAnUpdateLetsTheRestOfTheFrameRun) {
  Load(R"({"objects": [
    {"name": "Destroyer", "components": [{"type": "Recorder", "Target": "Doomed"}]},
    {"name": "Doomed", "components": [{"type": "Recorder"}]}
  ]})");
  bool doomedUpdatedWhilePending = false;
  At("Destroyer").OnUpdate = [](Recorder& self) {
    // Updates is raised before the hook runs, so the request falls in the second frame, after both
    // objects have started.
    if (self.Updates == 2) self.GetScene().Destroy(*self.Target);
  };
  At("Doomed").OnUpdate = [&](Recorder& self) {
    // Overwritten on each update, so the last frame decides: it ends up true only if Doomed is
    // updated in frame 2 after Destroyer has asked for its destruction.
    doomedUpdatedWhilePending = self.GetGameObject().IsPendingDestroy();
  };
  Game.RunFrames(2);
  EXPECT_TRUE(doomedUpdatedWhilePending);
  Lines lines = Take();
  EXPECT_LT(IndexOf(lines, "Doomed:OnDisable"), IndexOf(lines, "Doomed:OnDestroy"));
  EXPECT_EQ(Scene().FindByPath("Doomed"), nullptr);
  // The surviving recorder's reference must have emptied itself when its target was destroyed.
  EXPECT_FALSE(At("Destroyer").Target);
}

TEST_F(SceneLifecycleTest, DestroyingAComponentKeepsItsObject) {
  Load(R"({"objects": [{"name": "Host", "components": [
    {"type": "Recorder", "Label": "Stays"}, {"type": "Recorder", "Label": "Goes"}]}]})");
  Game.Step();
  Take();
  // Passing a component instead of an object removes just that component. It follows the same
  // schedule: one last update, then OnDisable and OnDestroy.
  Scene().Destroy(At("Host", "Goes"));
  Game.Step();
  EXPECT_THAT(Take(),
              ElementsAre("Stays:Update", "Goes:Update", "Goes:OnDisable", "Goes:OnDestroy"));
  EXPECT_EQ(Object("Host").Components().size(), 1u);
  Game.Step();
  EXPECT_THAT(Take(), ElementsAre("Stays:Update"));
}

TEST_F(SceneLifecycleTest, DestroyRequestedBeforeAnImmediateLoadIsNotForgotten) {
  int scene = AddScene(R"({"objects": [{"name": "Level", "components": [{"type": "Recorder"}]}]})");
  Game.LoadScene(scene);
  GameObject& leaving = Scene().CreateObject("Leaving");
  leaving.AddComponent<Recorder>();
  Scene().KeepAcrossLoads(leaving);
  GameObject& staying = Scene().CreateObject("Staying");
  staying.AddComponent<Recorder>();
  Recorder* extra = staying.AddComponent<Recorder>();
  // Set after AddComponent, so this recorder's Awake and OnEnable were journaled as "Staying"; the
  // Take below discards them, and its later lines read "Extra".
  extra->Label = "Extra";
  Scene().KeepAcrossLoads(staying);
  Ref<GameObject> leavingRef(&leaving);
  Ref<GameObject> stayingRef(&staying);
  Game.Step();
  Take();

  Scene().Destroy(leaving);
  Scene().Destroy(*extra);
  // Loads at once, with no end of frame between the requests and the load. Both targets are on
  // objects kept across loads, so the load itself won't remove them; only the pending requests
  // can.
  Game.LoadScene(scene);
  Game.Step();

  Lines lines = Take();
  EXPECT_FALSE(leavingRef);
  EXPECT_NE(IndexOf(lines, "Leaving:OnDestroy"), lines.size());
  EXPECT_NE(IndexOf(lines, "Extra:OnDestroy"), lines.size());
  ASSERT_TRUE(stayingRef);
  // Staying had two recorders and loses only Extra.
  EXPECT_EQ(stayingRef->Components().size(), 1u);
}

// --- Searches --------------------------------------------------------------------------------

struct FindCase {
  const char* Name;
  bool ParentActive;
  bool HolderActive;
  bool PendingDestroy;
  bool IncludeInactive;
  // True when the marker on Holder must be returned; false means the search has to skip it and
  // return the one on Other.
  bool Found;
};

// googletest finds this overload through the parameter's namespace and prints the case name
// instead of raw bytes.
void PrintTo(const FindCase& c, std::ostream* os) {
  *os << c.Name;
}

class SceneFindObjectOfTypeTest : public SceneLifecycleTest,
                                  public testing::WithParamInterface<FindCase> {};

TEST_P(SceneFindObjectOfTypeTest, HonoursActivityAndPendingDestruction) {
  const FindCase& c = GetParam();
  GameObject& parent = Scene().CreateObject("Parent");
  GameObject& holder = Scene().CreateObject("Holder", &parent);
  Marker* marker = holder.AddComponent<Marker>();
  // Always active, so a search that skips Holder still has a result, and the skip shows up as a
  // different pointer rather than as null.
  GameObject& other = Scene().CreateObject("Other");
  Marker* otherMarker = other.AddComponent<Marker>();
  // The searched object comes first, so a search that ignored the rules would return it.
  parent.SetActive(c.ParentActive);
  holder.SetActive(c.HolderActive);
  // No frame is stepped afterwards, so Holder still exists and is merely marked when the search
  // runs.
  if (c.PendingDestroy) Scene().Destroy(holder);

  Marker* found = Scene().FindObjectOfType<Marker>(c.IncludeInactive);
  EXPECT_EQ(found, c.Found ? marker : otherMarker);
  EXPECT_EQ(Scene().FindObjectsOfType<Marker>(c.IncludeInactive).size(), c.Found ? 2u : 1u);
}

// Columns follow the fields of FindCase. In "InactiveParentHidesTheChild" Holder is active under
// an inactive Parent, so a search without inactive objects must return Other's marker and a list
// of 1. The last row shows that including inactive objects does not bring back pending ones.
const FindCase kFindCases[] = {
    {"ActiveFoundByActiveSearch", true, true, false, false, true},
    {"ActiveFoundBySearchIncludingInactive", true, true, false, true, true},
    {"InactiveObjectSkippedByActiveSearch", true, false, false, false, false},
    {"InactiveObjectFoundWhenIncluded", true, false, false, true, true},
    {"InactiveParentHidesTheChild", false, true, false, false, false},
    {"InactiveParentChildFoundWhenIncluded", false, true, false, true, true},
    {"PendingDestroyNeverFound", true, true, true, true, false},
};

// The names become part of the test names, where googletest accepts only letters, digits and
// underscores and needs each to be unique in the suite.
INSTANTIATE_TEST_SUITE_P(Scene, SceneFindObjectOfTypeTest, testing::ValuesIn(kFindCases),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TagCase {
  const char* Name;
  bool FirstActive;
  bool FirstParentActive;
  bool FirstPendingDestroy;
  bool SecondActive;
  const char* Expected;  // null: none found
};

void PrintTo(const TagCase& c, std::ostream* os) {
  *os << c.Name;
}

class SceneFindWithTagTest : public SceneLifecycleTest,
                             public testing::WithParamInterface<TagCase> {};

TEST_P(SceneFindWithTagTest, ReturnsTheFirstActiveTaggedObject) {
  const TagCase& c = GetParam();
  GameObject& parent = Scene().CreateObject("Parent");
  GameObject& first = Scene().CreateObject("First", &parent);
  // Carries a different tag and is created before Second, so a search that compared tags wrongly
  // could return it once First is skipped.
  GameObject& untagged = Scene().CreateObject("Untagged");
  GameObject& second = Scene().CreateObject("Second");
  first.SetTag("Enemy");
  second.SetTag("Enemy");
  untagged.SetTag("Friend");
  first.SetActive(c.FirstActive);
  parent.SetActive(c.FirstParentActive);
  second.SetActive(c.SecondActive);
  if (c.FirstPendingDestroy) Scene().Destroy(first);

  GameObject* found = Scene().FindWithTag("Enemy");
  // Null is handled apart because the name comparison below needs a real string.
  if (c.Expected == nullptr) {
    EXPECT_EQ(found, nullptr);
  } else {
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Name(), c.Expected);
  }
  EXPECT_EQ(Scene().FindWithTag("Nobody"), nullptr);
}

// In the last row both enemies are inactive while the object tagged "Friend" stays active, so null
// there comes from the search rules and not from an empty scene.
const TagCase kTagCases[] = {
    {"BothActiveGivesTheFirst", true, true, false, true, "First"},
    {"InactiveFirstGivesTheSecond", false, true, false, true, "Second"},
    {"FirstUnderInactiveParentGivesTheSecond", true, false, false, true, "Second"},
    {"FirstPendingDestroyGivesTheSecond", true, true, true, true, "Second"},
    {"NoneActiveGivesNone", false, true, false, false, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Scene, SceneFindWithTagTest, testing::ValuesIn(kTagCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// --- Scene loads -----------------------------------------------------------------------------

TEST_F(SceneLifecycleTest, KeptObjectSurvivesARequestedLoadAndTheSceneIsBuiltAfresh) {
  int scene =
      Load(R"({"objects": [{"name": "Level", "components": [{"type": "Recorder", "Value": 5}],
    "children": [{"name": "Door", "components": [{"type": "Recorder"}]}]}]})");
  GameObject& keeper = Scene().CreateObject("Keeper");
  Recorder* kept = keeper.AddComponent<Recorder>();
  Scene().KeepAcrossLoads(keeper);
  Game.RunFrames(2);
  kept->Value = 9;
  // The live values are moved away from the described ones, so a rebuilt Level shows 5 from its
  // description and a rebuilt Door the default 1, while a reused object would still show 9.
  At("Level").Value = 9;
  At("Level/Door").Value = 9;
  Ref<Recorder> keptRef(kept);
  Ref<Recorder> oldLevel(&At("Level"));
  Take();

  Game.RequestLoadScene(scene);
  EXPECT_TRUE(oldLevel);  // not before the end of the frame
  Game.Step();

  // The same address, so the component itself survived and was not recreated with equal values.
  EXPECT_EQ(keptRef.Get(), kept);
  EXPECT_EQ(kept->Value, 9);
  EXPECT_FALSE(oldLevel);
  EXPECT_EQ(At("Level").Value, 5);
  EXPECT_EQ(At("Level/Door").Value, 1);
  // The new Level appeared after the update phase of this frame, so it has not been updated yet.
  EXPECT_EQ(At("Level").Updates, 0);
  Lines lines = Without(Take(), ":Update");
  // Two recorders with four calls each. Keeper adds none, so a kept object isn't disabled or woken
  // again by the load.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_THAT(Slice(lines, 0, 2), UnorderedElementsAre("Level:OnDisable", "Door:OnDisable"));
  EXPECT_THAT(Slice(lines, 2, 4), UnorderedElementsAre("Level:OnDestroy", "Door:OnDestroy"));
  EXPECT_THAT(Slice(lines, 4, 6), UnorderedElementsAre("Level:Awake", "Door:Awake"));
  EXPECT_THAT(Slice(lines, 6, 8), UnorderedElementsAre("Level:OnEnable", "Door:OnEnable"));
}

TEST_F(SceneLifecycleTest, LoadRequestedInAnUpdateTakesEffectAtTheEndOfThatFrame) {
  Load(R"({"objects": [
    {"name": "Switcher", "components": [{"type": "Recorder"}]},
    {"name": "Witness", "components": [{"type": "Recorder"}]}
  ]})");
  int next =
      AddScene(R"({"objects": [{"name": "Arrival", "components": [{"type": "Recorder"}]}]})");
  Game.RunFrames(2);
  // No scene has this index, so the value stays recognisable if Witness is never updated.
  int sceneSeenByWitness = -1;
  At("Switcher").OnUpdate = [next](Recorder& self) { self.GetEngine().RequestLoadScene(next); };
  At("Witness").OnUpdate = [&](Recorder& self) {
    sceneSeenByWitness = self.GetEngine().ActiveSceneIndex();
  };
  At("Witness").StartRoutine(NoteEveryEndOfFrame(&At("Witness")));
  Take();

  Game.Step();
  EXPECT_EQ(sceneSeenByWitness, 0);
  EXPECT_EQ(Game.ActiveSceneIndex(), next);
  EXPECT_EQ(Scene().FindByPath("Switcher"), nullptr);
  Lines lines = Take();
  size_t unloading = IndexOf(lines, "Switcher:OnDisable");
  // Without this check an absent OnDisable line would give lines.size(), and the comparisons with
  // the earlier lines would pass for nothing.
  ASSERT_LT(unloading, lines.size());
  EXPECT_LT(IndexOf(lines, "Witness:Update"), unloading);
  // Unloading has to wait even for routines that resume at the end of the frame, not just for the
  // updates.
  EXPECT_LT(IndexOf(lines, "Witness:EndOfFrame"), unloading);
  EXPECT_LT(unloading, IndexOf(lines, "Arrival:Awake"));
  // The new scene is awake by the end of the frame, but its Start belongs to the next one.
  EXPECT_EQ(IndexOf(lines, "Arrival:Start"), lines.size());

  Game.Step();
  EXPECT_THAT(Take(), ElementsAre("Arrival:Start", "Arrival:Update"));
}

// --- Instantiation ---------------------------------------------------------------------------

TEST_F(SceneLifecycleTest, InstantiatedTemplateIsAFreshRunningCopyWithItsOwnReferences) {
  // "./Eye" is relative to the object that holds the recorder, which is what lets each copy
  // resolve Target to its own child.
  Game.Assets().LoadDocument("enemy.json", Json::parse(R"({"assets": [{
    "type": "ObjectTemplate", "id": "template.enemy",
    "Object": {"name": "Enemy", "tag": "Enemy",
               "components": [{"type": "Recorder", "Value": 42, "Target": "./Eye"}],
               "children": [{"name": "Eye", "components": [{"type": "Recorder"}]}]}}]})"));
  const auto* objectTemplate = Game.Assets().Find<engine::ObjectTemplate>("template.enemy");
  ASSERT_NE(objectTemplate, nullptr);
  GameObject& holder = Scene().CreateObject("Holder");

  GameObject& first = Scene().Instantiate(*objectTemplate);
  Lines made = Take();
  ASSERT_EQ(made.size(), 4u);
  EXPECT_THAT(Slice(made, 0, 2), UnorderedElementsAre("Enemy:Awake", "Eye:Awake"));
  EXPECT_THAT(Slice(made, 2, 4), UnorderedElementsAre("Enemy:OnEnable", "Eye:OnEnable"));
  GameObject& second = Scene().Instantiate(*objectTemplate, &holder);
  Take();

  auto* firstRecorder = first.GetComponent<Recorder>();
  auto* secondRecorder = second.GetComponent<Recorder>();
  ASSERT_NE(firstRecorder, secondRecorder);
  EXPECT_EQ(first.Tag(), "Enemy");
  EXPECT_EQ(second.Parent(), &holder);
  EXPECT_EQ(firstRecorder->Value, 42);
  EXPECT_EQ(secondRecorder->Value, 42);
  // If references were copied as they are, both recorders would share one Eye; each must point
  // into its own tree.
  EXPECT_EQ(firstRecorder->Target.Get(), first.FindChild("Eye"));
  EXPECT_EQ(secondRecorder->Target.Get(), second.FindChild("Eye"));
  firstRecorder->Value = 1;
  EXPECT_EQ(secondRecorder->Value, 42);

  Game.Step();
  Lines frame = Take();
  EXPECT_LT(IndexOf(frame, "Enemy:Start"), IndexOf(frame, "Enemy:Update"));
  // Both copies journal under the same name, so the order check above sees only the first of each
  // line; the count shows that both started.
  EXPECT_EQ(std::count(frame.begin(), frame.end(), "Enemy:Start"), 2);
}

TEST_F(SceneLifecycleTest, InstantiatedLiveObjectCopiesReflectedFieldsOnly) {
  Load(R"({"objects": [{"name": "Original", "tag": "Enemy", "components": [
      {"type": "Recorder", "Value": 5},
      {"type": "Recorder", "Label": "Sleeper", "enabled": false}],
    "children": [{"name": "Part", "components": [{"type": "Recorder", "Label": "Part"}]}]}]})");
  Game.RunFrames(2);
  // Changed after loading, so the copy must show 7 from the live object and not 5 from the
  // description.
  At("Original").Value = 7;
  At("Original/Part").Value = 3;
  Take();

  GameObject& copy = Scene().Instantiate(Object("Original"));
  Lines made = Take();
  // Three recorders wake, but only two are enabled, because the copy of Sleeper stays disabled
  // like its source.
  ASSERT_EQ(made.size(), 5u);
  EXPECT_THAT(Slice(made, 0, 3),
              UnorderedElementsAre("Original:Awake", "Sleeper:Awake", "Part:Awake"));
  EXPECT_THAT(Slice(made, 3, 5), UnorderedElementsAre("Original:OnEnable", "Part:OnEnable"));

  ASSERT_NE(&copy, &Object("Original"));
  EXPECT_EQ(copy.Name(), "Original");
  EXPECT_EQ(copy.Tag(), "Enemy");
  auto* recorder = copy.GetComponent<Recorder>();
  EXPECT_EQ(recorder->Value, 7);
  // The source has been updated twice by now; the counter isn't reflected, so the copy begins at
  // 0.
  EXPECT_EQ(recorder->Updates, 0);
  ASSERT_EQ(copy.Components().size(), 2u);
  EXPECT_FALSE(copy.Components()[1]->IsEnabled());
  GameObject* part = copy.FindChild("Part");
  ASSERT_NE(part, nullptr);
  EXPECT_NE(part, &Object("Original/Part"));
  EXPECT_EQ(part->GetComponent<Recorder>()->Value, 3);
}

TEST_F(SceneLifecycleTest, InstantiatedInactiveObjectStaysAsleep) {
  GameObject& original = Scene().CreateObject("Asleep");
  original.AddComponent<Recorder>();
  original.SetActive(false);
  // Discards the lines of the original, which was active when its recorder was added and switched
  // off afterwards.
  Take();
  GameObject& copy = Scene().Instantiate(original);
  EXPECT_FALSE(copy.ActiveSelf());
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(SceneLifecycleTest, CopyPlacedUnderItsOriginalCopiesTheOriginalTreeOnce) {
  GameObject& tree = Scene().CreateObject("Tree");
  Scene().CreateObject("Branch", &tree).AddComponent<Marker>();

  // The new parent is the very tree being copied. If the copy were attached before the children
  // had all been read, it could be met as a child and copied into itself.
  GameObject& copy = Scene().Instantiate(tree, &tree);
  EXPECT_EQ(copy.Parent(), &tree);
  ASSERT_EQ(tree.Children().size(), 2u);
  ASSERT_EQ(copy.Children().size(), 1u);
  EXPECT_EQ(copy.Children()[0]->Name(), "Branch");
  EXPECT_TRUE(copy.Children()[0]->Children().empty());
  // Tree, its Branch, the copy and the copy's Branch.
  EXPECT_EQ(Scene().ObjectCount(), 4u);
}

}  // namespace
