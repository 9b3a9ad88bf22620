#include "content/GameTypes.h"

#include "audio/AudioTypes.h"
#include "core/AutoDisabler.h"
#include "core/CameraOrthographicSizeFixer.h"
#include "core/Channels.h"
#include "core/GameDataSO.h"
#include "core/GameInstance.h"
#include "core/GameManager.h"
#include "core/LoadingManager.h"
#include "core/PlayerController.h"
#include "core/StreamElements.h"
#include "core/TurnManager.h"
#include "engine/EngineTypes.h"
#include "engine/TypeRegistry.h"
#include "events/CalenderSO.h"
#include "events/CongressSO.h"
#include "events/CharacterSelectionUI.h"
#include "events/CongressUI.h"
#include "events/Effectors.h"
#include "events/NarrativeBoxUI.h"
#include "events/PlayerVisualSO.h"
#include "online/FirebaseLogger.h"
#include "events/InformationAgentSO.h"
#include "events/PlayerSkinActivator.h"
#include "events/SituationBoxSO.h"
#include "results/FinalResultSO.h"
#include "save/SaveManager.h"
#include "trade/ConsultantDealHelperSO.h"
#include "trade/CountrySO.h"
#include "trade/MissionIO.h"
#include "trade/MissionWalkthroughSO.h"
#include "trade/Negotiation.h"
#include "trade/ResourceTables.h"
#include "trade/Tasks.h"
#include "tutorial/TutorialListDataSO.h"
#include "ui/UITypes.h"
#include "ui/WidgetGallery.h"

void RegisterGameTypes(engine::TypeRegistry& registry) {
  engine::RegisterEngineTypes(registry);
  RegisterAudioTypes(registry);
  RegisterUiTypes(registry);

  registry.RegisterComponent<GameInstance>();
  registry.RegisterComponent<LoadingManager>();
  registry.RegisterComponent<PlayerController>();
  registry.RegisterComponent<AutoDisabler>();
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
  registry.RegisterAsset<GameDataSO>();
  registry.RegisterAsset<MissionDataSO>();
  registry.RegisterAsset<MissionWalkthroughSO>();
  registry.RegisterAsset<SituationBoxSO>();
  registry.RegisterAsset<NarrativeBoxSO>();
  registry.RegisterAsset<UnitedNationsSO>();
  registry.RegisterAsset<IranStatsSO>();
  registry.RegisterAsset<SpecialInterviewSO>();
  registry.RegisterAsset<SpokespersonSO>();
  registry.RegisterAsset<CongressSO>();
  registry.RegisterAsset<CharacterSelectionSO>();
  registry.RegisterAsset<NewspaperSO>();
  registry.RegisterAsset<TurnResultSO>();
  registry.RegisterAsset<CalenderSO>();
  registry.RegisterAsset<NoblemanSO>();
  registry.RegisterAsset<FinalResultSO>();
  registry.RegisterAsset<InformationAgentSO>();
  registry.RegisterAsset<ResourcesVisualPropertiesSO>();
  registry.RegisterAsset<CountryVisualPropertiesSO>();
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
  registry.RegisterAsset<NewspaperFinancialSO>();
  registry.RegisterAsset<TutorialDataSO>();
  registry.RegisterAsset<TutorialListDataSO>();
}
