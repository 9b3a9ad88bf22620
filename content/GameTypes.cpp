/*
 * Fills a type registry with what a pack may name: first the engine, audio and interface groups
 * through their own functions, then the game's components, then its assets. Scene descriptions and
 * asset files are read against this registry, so it has to be filled before a pack is loaded.
 * CheckGamePack, PlaytestGamePack and RunAuthoring each do so on a fresh registry, while
 * LoadGamePack expects its caller to have done it. A new component or asset class needs a line
 * here or in one of the group functions before content can use it.
 */
#include "content/GameTypes.h"

#include "audio/AudioTypes.h"
#include "core/AutoDisabler.h"
#include "core/CameraOrthographicSizeFixer.h"
#include "core/Channels.h"
#include "core/GameInstance.h"
#include "core/LoadingManager.h"
#include "core/PlayerSkinActivator.h"
#include "core/ResourceTables.h"
#include "engine/EngineTypes.h"
#include "engine/TypeRegistry.h"
#include "events/CalenderSO.h"
#include "events/CalenderUI.h"
#include "events/CharacterSelectionUI.h"
#include "events/CongressSO.h"
#include "events/CongressUI.h"
#include "events/EffectorItem.h"
#include "events/Effectors.h"
#include "events/InformationAgentSO.h"
#include "events/InformationAgentUI.h"
#include "events/IranStatsUI.h"
#include "events/NarrativeBoxUI.h"
#include "events/Nobleman.h"
#include "events/NoblemanUI.h"
#include "events/NewspaperUI.h"
#include "events/PlayerVisualSO.h"
#include "events/SituationBoxSO.h"
#include "events/SpecialInterviewUI.h"
#include "events/SpokespersonUI.h"
#include "events/TwitterManager.h"
#include "events/TwitterUI.h"
#include "events/UnitedNationsUI.h"
#include "flow/GameDataSO.h"
#include "flow/GameManager.h"
#include "flow/StreamElements.h"
#include "flow/StreamKinds.h"
#include "flow/TurnManager.h"
#include "online/CustomEventManager.h"
#include "online/FirebaseLogger.h"
#include "online/SocialMediaLink.h"
#include "online/LeaderboardManager.h"
#include "results/FinalResultSO.h"
#include "results/FinalResultUI.h"
#include "results/TurnResultItems.h"
#include "ui/ScoreItemUI.h"
#include "ui/WindowSwitch.h"
#include "results/TurnResultPageUI.h"
#include "save/PlayerController.h"
#include "save/SaveManager.h"
#include "shell/CanvasUI.h"
#include "shell/PageManager.h"
#include "trade/AmbassadorsUI.h"
#include "trade/ConsultantDealHelperSO.h"
#include "trade/CountrySO.h"
#include "trade/DealFormUI.h"
#include "trade/DealPageManager.h"
#include "trade/DealResourcesTransferAnimation.h"
#include "trade/DepositUI.h"
#include "trade/MapPageManager.h"
#include "trade/MissionIO.h"
#include "trade/MissionPageManager.h"
#include "trade/MissionWalkthroughSO.h"
#include "trade/Negotiation.h"
#include "trade/ResourceBaseValueItemTemplate.h"
#include "trade/ResourceItemOnTradeTemplate.h"
#include "trade/TaskUITemplate.h"
#include "trade/Tasks.h"
#include "trade/TradeTwittesSO.h"
#include "trade/WorldMapSO.h"
#include "tutorial/ConsultantUI.h"
#include "tutorial/TutorialListDataSO.h"
#include "ui/ShareNotice.h"
#include "ui/UITypes.h"
#include "ui/WidgetGallery.h"

void RegisterGameTypes(engine::TypeRegistry& registry) {
  // The engine's object templates are not part of this group: an Engine registers them itself, and
  // RunAuthoring, which has only a bare registry, adds engine::ObjectTemplate before it calls this
  // function.
  engine::RegisterEngineTypes(registry);
  RegisterAudioTypes(registry);
  RegisterUiTypes(registry);

  // CameraOrthographicSizeFixer hands its computed size to this component. It searches the scene
  // when GameInstance::Instance is not set yet, so the two may be created in either order.
  registry.RegisterComponent<GameInstance>();
  registry.RegisterComponent<LoadingManager>();
  registry.RegisterComponent<PlayerController>();
  // Its DisableTime is a reflected field, so a scene can set the delay. Without a value the object
  // hides 2.5 seconds after Start.
  registry.RegisterComponent<AutoDisabler>();
  // Only MainCamera and DesignedAspectRatio can be authored; _aspectRatio is measured in Awake.
  // With a camera as wide as its 1024 by 768 screen, the aspect 1.33 is below 1.7777 and the size
  // becomes 384 * 1.875 / 100 = 7.2. At 1920 by 1080 the aspect is just above the limit and the
  // authored size stays.
  registry.RegisterComponent<CameraOrthographicSizeFixer>();
  registry.RegisterComponent<TurnManager>();
  registry.RegisterComponent<SaveManager>();
  registry.RegisterComponent<PlayerSkinActivator>();
  registry.RegisterComponent<WidgetGallery>();
  registry.RegisterComponent<DealThinkAlarm>();
  registry.RegisterComponent<GameManager>();
  registry.RegisterComponent<NarrativeBoxUI>();
  registry.RegisterComponent<CongressUI>();
  registry.RegisterComponent<CharacterSelectionUI>();
  registry.RegisterComponent<SituationBoxUI>();
  registry.RegisterComponent<MissionPageManager>();
  registry.RegisterComponent<DepositUI>();
  registry.RegisterComponent<ResourceItemOnTradeTemplate>();
  registry.RegisterComponent<TaskUITemplate>();
  registry.RegisterComponent<EffectorItem>();
  registry.RegisterComponent<PageManager>();
  registry.RegisterComponent<CanvasUI>();
  registry.RegisterComponent<ResourceBaseValueItemTemplate>();
  registry.RegisterComponent<AmbassadorsUI>();
  // Some classes, such as this one, have no header of their own name in the includes and come in
  // through another header. Before removing an include, check which registered classes it brings
  // besides the one it is named after.
  registry.RegisterComponent<AmbassadorItemTemplate>();
  registry.RegisterComponent<TwitterManager>();
  registry.RegisterComponent<TwitterUI>();
  registry.RegisterComponent<DealPageManager>();
  registry.RegisterComponent<DealFormUI>();
  registry.RegisterComponent<CountryItemOnTradeList>();
  registry.RegisterComponent<DealFormCanvas>();
  registry.RegisterComponent<DealResourcesTransferAnimation>();
  registry.RegisterComponent<DealResourcesTransferAnimEvent>();
  registry.RegisterComponent<MapPageManager>();
  registry.RegisterComponent<CountryMapUITemplate>();
  registry.RegisterComponent<CountryMapLabel>();
  registry.RegisterComponent<WorldMapView>();
  registry.RegisterComponent<TurnResultPageUI>();
  registry.RegisterComponent<TradeHistoryCountryTemplate>();
  registry.RegisterComponent<ScoreItemUI>();
  registry.RegisterComponent<FinalResultUI>();
  registry.RegisterComponent<IranStatsUI>();
  registry.RegisterComponent<SpecialInterviewUI>();
  registry.RegisterComponent<SpokespersonUI>();
  registry.RegisterComponent<NoblemanUI>();
  registry.RegisterComponent<InformationAgentUI>();
  registry.RegisterComponent<Nobleman>();
  registry.RegisterComponent<CalenderUI>();
  registry.RegisterComponent<ConsultantUI>();
  registry.RegisterComponent<ShareNotice>();
  registry.RegisterComponent<UnitedNationsUI>();
  registry.RegisterComponent<NewspaperUI>();
  registry.RegisterComponent<WindowSwitch>();
  // The online side: the leaderboard panel, its opener, the custom events and their pages.
  registry.RegisterComponent<LeaderboardManager>();
  registry.RegisterComponent<LeaderboardOpener>();
  registry.RegisterComponent<CustomEventManager>();
  registry.RegisterComponent<EventPageOnOffice>();
  registry.RegisterComponent<EventPageOnLeaderboard>();
  registry.RegisterComponent<SocialMediaLink>();

  // Each concrete channel of core/Channels.h has its line here, so a pack can hold it as an asset.
  // BaseChannelSO is declared abstract and is left out. A channel class added there needs a line
  // here too.
  registry.RegisterAsset<VoidChannelSO>();
  registry.RegisterAsset<DataChannelSO>();
  registry.RegisterAsset<LoadGameDataChannelSO>();
  registry.RegisterAsset<MissionIOChannelSO>();
  registry.RegisterAsset<RequestToAccomplishTaskChannelSO>();
  registry.RegisterAsset<SelectedCountryChannelSO>();
  registry.RegisterAsset<SelectedResourceChannelSO>();
  registry.RegisterAsset<TimerUpdateChannelSO>();
  registry.RegisterAsset<TouchChannelSO>();
  registry.RegisterAsset<HistoryButtonChannelSO>();

  registry.RegisterAsset<TurnDataSO>();
  // Every kind of turn element: its content type and its element component.
  RegisterStreamKinds(registry);
  // Once all assets have loaded without a fault, ValidateGameData checks each asset of this type:
  // the congress loop and impeachment scenes must be set, and GameData needs at least one turn and
  // no null entry.
  registry.RegisterAsset<GameDataSO>();
  registry.RegisterAsset<MissionWalkthroughSO>();
  registry.RegisterAsset<ResourcesVisualPropertiesSO>();
  registry.RegisterAsset<CountryVisualPropertiesSO>();
  registry.RegisterAsset<WorldMapSO>();
  // RunAuthoring picks assets by registered type name. If this class or CountrySO is renamed, the
  // matching key in kAuthoredFields has to follow, or its changes stay in memory and are never
  // written to the pack.
  registry.RegisterAsset<ResourcesDefaultValuesSO>();
  registry.RegisterAsset<CountrySO>();
  registry.RegisterAsset<AmbassadorsSO>();
  registry.RegisterAsset<NewsSubtitleSO>();
  registry.RegisterAsset<PlayerVisualSO>();
  registry.RegisterAsset<FirebaseLogger>();
  registry.RegisterAsset<BaseEffectorSO>();
  registry.RegisterAsset<CongressEffectorUpdateDefaultPopularitySO>();
  registry.RegisterAsset<SpecialInterviewEffectorOnFriendshipSO>();
  registry.RegisterAsset<SpokepersonEffectorOnPopularitySO>();
  registry.RegisterAsset<UnitedNationsEffectorOnFriendshipSO>();
  registry.RegisterAsset<ConsultantDealHelperSO>();
  registry.RegisterAsset<DealCommentsAudioSO>();
  registry.RegisterAsset<TradeTwittesSO>();
  registry.RegisterAsset<NewspaperFinancialSO>();
  registry.RegisterAsset<TutorialDataSO>();
  registry.RegisterAsset<TutorialListDataSO>();
}
