#pragma once

// The kinds of turn elements, declared once. Each row says which content item makes the kind,
// which element component plays it and under which scene object name, which exit-request
// channels of the turn stream leave it and how, and how the element shows and closes its
// screen. The turn stream's creation, subscriptions and exit handling, the game flow's element
// builders, the content check and the type registration all read this table, so adding a kind is
// a row here, its element class and its screen.

#include <span>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/SerializedBaseData.h"
#include "core/StreamIO.h"
#include "core/StreamScreens.h"
#include "engine/TypeRegistry.h"

class TurnManager;
class VoidChannelSO;

// How a kind's element shows and closes its screen, which the element finds through the locator.
struct StreamScreenOps {
  IStreamScreen* (*Find)() = nullptr;
  // Runs after the screen has been put behind the loading overlay; null when showing it is all.
  void (*Show)(IStreamScreen& screen, const SerializedBaseData* item) = nullptr;
  // Runs on exit after the callbacks; null when the kind unloads the screen or does nothing.
  void (*Close)(IStreamScreen& screen) = nullptr;
  bool bUnloadOnExit = false;
};

// Which element an exit request leaves.
enum class StreamExitMatch {
  CurrentOfKind,  // the current element, when it is exactly of this kind
  CurrentAnyKind  // whatever element is current
};

struct StreamKind {
  std::string_view Name;  // as in the turn stream's per-kind operations ("SituationBox")
  bool (*IsContent)(const SerializedBaseData& item) = nullptr;
  const std::type_info* Element = nullptr;
  std::string_view ObjectName;
  StreamIO* (*AddElement)(engine::GameObject& object) = nullptr;
  void (*Register)(engine::TypeRegistry& registry) = nullptr;
  // The turn stream's channel fields whose raise asks this kind to leave.
  std::vector<VoidChannelSO * TurnManager::*> ExitRequests;
  StreamExitMatch Match = StreamExitMatch::CurrentOfKind;
  // The channel is shared with the game flow, which may hand the stream back from inside it.
  bool bSharedWithGameFlow = false;
  // The exit callback only detaches; the request handler advances once Exit has returned.
  bool bAdvanceAfterExit = false;
  std::string_view ExitLog;  // logged by the exit callback before it advances, when set
  StreamScreenOps Screen;

  // For kinds that do more than show a screen (the mission). Run by the turn stream.
  void (*OnCreated)(TurnManager& turns, StreamIO& element) = nullptr;
  void (*OnEntered)(TurnManager& turns, StreamIO& element) = nullptr;
  // Runs before an element is left on a request and names the element to leave (the current
  // one unless the kind says otherwise); null ignores the request.
  StreamIO* (*BeforeExit)(TurnManager& turns, StreamIO& current) = nullptr;
};

// Every kind, in the order a content item is tested against them.
std::span<const StreamKind> StreamKinds();

// The kind a content item makes, or null when a turn cannot play it.
const StreamKind* FindStreamKind(const SerializedBaseData& item);
// The kind whose element is exactly of this class, or null.
const StreamKind* FindStreamKindOfElement(const std::type_info& element);
template <class Element>
const StreamKind& StreamKindOf() {
  const StreamKind* kind = FindStreamKindOfElement(typeid(Element));
  return *kind;
}

// Makes the element of `kind` for `item`: a new child object of `owner` named as the kind
// says, its item in the base slot.
StreamIO* CreateStreamElement(const StreamKind& kind, engine::GameObject& owner,
                              const SerializedBaseData* item);
template <class Element>
Element* CreateStreamElement(engine::GameObject& owner, const SerializedBaseData* item) {
  return static_cast<Element*>(CreateStreamElement(StreamKindOf<Element>(), owner, item));
}

// Registers every kind's content type and element component.
void RegisterStreamKinds(engine::TypeRegistry& registry);
