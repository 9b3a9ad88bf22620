#pragma once

// What is traded and with whom: the base prices and starting friendship of every country, the
// names and pictures of countries and resources, and the friendship that play moves.

#include <optional>
#include <string>
#include <vector>

#include "core/Country.h"
#include "core/ResourceType.h"
#include "core/SerializedBaseData.h"
#include "engine/PreferenceStore.h"

// A quantity of a resource with its prices, as a country or an offer holds it. Pictures are
// sprite names of the baked atlases ("resources/Oil").
struct Resource {
  static constexpr const char* TypeName = "Resource";
  std::string PreviewIcon;
  ResourceType Source = ResourceType::Oil;
  int32_t Count = 0;
  bool DoNotShowOnInventory = false;
  bool OverrideBuySellValues = false;
  float SellValue = 0.0f;
  float BuyValue = 0.0f;
  template <class B>
  static void Reflect(B& b) {
    b.Field("PreviewIcon", &Resource::PreviewIcon);
    b.Field("Source", &Resource::Source);
    b.Field("Count", &Resource::Count);
    b.Field("DoNotShowOnInventory", &Resource::DoNotShowOnInventory);
    b.Field("OverrideBuySellValues", &Resource::OverrideBuySellValues);
    b.Field("SellValue", &Resource::SellValue);
    b.Field("BuyValue", &Resource::BuyValue);
  }
};

// One base price.
struct ResourceValues {
  static constexpr const char* TypeName = "ResourceValues";
  std::string PreviewIcon;
  ResourceType Source = ResourceType::Oil;
  float SellValue = 0.0f;
  float BuyValue = 0.0f;
  template <class B>
  static void Reflect(B& b) {
    b.Field("PreviewIcon", &ResourceValues::PreviewIcon);
    b.Field("Source", &ResourceValues::Source);
    b.Field("SellValue", &ResourceValues::SellValue);
    b.Field("BuyValue", &ResourceValues::BuyValue);
  }
};

// The base data of one country: its prices and its friendship (0 hostile .. 1 best friend).
// The working friendship changes in play and is written through to "DFR" + the country's name.
struct SimpleCountryInventory {
  static constexpr const char* TypeName = "SimpleCountryInventory";
  Country _Country = Country::Iran;
  std::vector<ResourceValues> Resources;
  float FriendShip = 0.5f;
  float DynamicFriendShip = 0.5f;
  template <class B>
  static void Reflect(B& b) {
    b.Field("_Country", &SimpleCountryInventory::_Country);
    b.Field("Resources", &SimpleCountryInventory::Resources);
    b.Field("FriendShip", &SimpleCountryInventory::FriendShip);
    b.Field("DynamicFriendShip", &SimpleCountryInventory::DynamicFriendShip);
  }

  // Clamps to 0..1, logs the change and stores the new value.
  void UpdateDynamicFriendShip(engine::PreferenceStore& store, float ChangeValue);
  // The stored value, or the authored starting friendship when none is stored.
  float GetDynamicFriendship(const engine::PreferenceStore& store) const;
  void ResetDynamicFriendship(engine::PreferenceStore& store);
};

struct ResourcesVisualProperties {
  static constexpr const char* TypeName = "ResourcesVisualProperties";
  ResourceType Source = ResourceType::Oil;
  std::string Name;
  std::string Icon;
  template <class B>
  static void Reflect(B& b) {
    b.Field("Source", &ResourcesVisualProperties::Source);
    b.Field("Name", &ResourcesVisualProperties::Name);
    b.Field("Icon", &ResourcesVisualProperties::Icon);
  }
};

class ResourcesVisualPropertiesSO : public SerializedBaseData {
  TOLVARIS_ASSET(ResourcesVisualPropertiesSO)
 public:
  std::vector<ResourcesVisualProperties> ResourceList;
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("ResourceList", &ResourcesVisualPropertiesSO::ResourceList);
  }
  // The first entry of the resource, or none.
  const ResourcesVisualProperties* GetResourceVisual(ResourceType source) const;
  // Every resource is shown somewhere, so each needs a named entry.
  void Validate(engine::LoadContext& context) const override;
};

struct CountryVisualProperties {
  static constexpr const char* TypeName = "CountryVisualProperties";
  Country _Country = Country::Iran;
  std::string Name;
  std::string Flag;
  std::string BigFlag;
  template <class B>
  static void Reflect(B& b) {
    b.Field("_Country", &CountryVisualProperties::_Country);
    b.Field("Name", &CountryVisualProperties::Name);
    b.Field("Flag", &CountryVisualProperties::Flag);
    b.Field("BigFlag", &CountryVisualProperties::BigFlag);
  }
};

class CountryVisualPropertiesSO : public SerializedBaseData {
  TOLVARIS_ASSET(CountryVisualPropertiesSO)
 public:
  std::vector<CountryVisualProperties> CountryList;
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("CountryList", &CountryVisualPropertiesSO::CountryList);
  }
  // The first entry of the country, or none.
  const CountryVisualProperties* GetCountryVisuals(Country country) const;
  // Every country is shown on the map, so each needs a named entry.
  void Validate(engine::LoadContext& context) const override;
};

// The base table: one record per country with its prices and starting friendship.
class ResourcesDefaultValuesSO : public SerializedBaseData {
  TOLVARIS_ASSET(ResourcesDefaultValuesSO)
 public:
  const ResourcesVisualPropertiesSO* ResourceVisuals = nullptr;
  std::vector<SimpleCountryInventory> List;
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("ResourceVisuals", &ResourcesDefaultValuesSO::ResourceVisuals);
    b.Field("List", &ResourcesDefaultValuesSO::List);
  }

  // Base prices of a resource for a country: every matching entry is visited, so the last
  // one in list order wins; both 0 without one.
  void GetResourceBuySellValues(Country country, ResourceType source, float& SellValue,
                                float& BuyValue) const;
  // The friendship of the first record of the country; 0 for a country without one.
  float GetCountryDynamicFrindship(Country country, const engine::PreferenceStore& store) const;
  // The first record of the country, or none.
  SimpleCountryInventory* FindRecord(Country country);
  const SimpleCountryInventory* FindRecord(Country country) const;
  void ResetDynamicFriendship(engine::PreferenceStore& store);
  std::string GetResourceVisualBasedOnResourceType(ResourceType sourceType) const;

  // One record per country: friendship is read from the first, so a second would be ignored.
  void Validate(engine::LoadContext& context) const override;

  // Authoring operations (content tools, never play).
  void UpdateResourceIcon(engine::PreferenceStore& store);
  void AddNewResourceToAllCountry(ResourceType newSource);
};

enum class PriceSide { Sell, Buy };

// The price of a resource for a country from one of its lists: the first entry of the list
// with that resource, used as it is even when 0; else the same side of the base prices.
float ResolvePrice(const std::vector<Resource>& list, ResourceType source, PriceSide side,
                   Country country, const ResourcesDefaultValuesSO* base);
