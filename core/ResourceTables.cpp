/*
 * Looks up prices, names and pictures by linear search through the authored tables, and keeps each
 * country's friendship in step with the preference store. Changes to friendship write the member
 * and the stored key together, while reads take the stored value first and fall back to the
 * authored one. ResolvePrice puts a caller's own list ahead of the base table. The Validate
 * methods report missing, unnamed or repeated entries through the load context.
 */
#include "core/ResourceTables.h"

#include <algorithm>
#include <utility>

#include "engine/Format.h"
#include "engine/Log.h"

void SimpleCountryInventory::UpdateDynamicFriendShip(engine::PreferenceStore& store,
                                                     float ChangeValue) {
  float changed = DynamicFriendShip + ChangeValue;
  // At 0.9 a change of 0.3 gives 1.2 and is held at 1; at 0.1 a change of -0.3 is held at 0.
  DynamicFriendShip = changed < 0.0f ? 0.0f : (changed > 1.0f ? 1.0f : changed);
  // Logs the requested change, which can be larger than the step left after clamping.
  engine::Log::Info("Country : " + std::string(engine::EnumName(_Country)) +
                    "  -- ChangeValue : " + engine::ToText(ChangeValue) +
                    " -- DynamicFriendShip : " + engine::ToText(DynamicFriendShip));
  store.SetFloat(FriendshipKey(_Country), DynamicFriendShip);
}

float SimpleCountryInventory::GetDynamicFriendship(const engine::PreferenceStore& store) const {
  return store.GetFloat(FriendshipKey(_Country), FriendShip);
}

void SimpleCountryInventory::ResetDynamicFriendship(engine::PreferenceStore& store) {
  DynamicFriendShip = FriendShip;
  // Deleting the key instead of storing the starting value lets GetDynamicFriendship fall back to
  // FriendShip, so a later edit of the authored number still takes effect.
  store.DeleteKey(FriendshipKey(_Country));
}

const ResourcesVisualProperties* ResourcesVisualPropertiesSO::GetResourceVisual(
    ResourceType source) const {
  for (const auto& entry : ResourceList)
    if (entry.Source == source) return &entry;
  return nullptr;
}

const CountryVisualProperties* CountryVisualPropertiesSO::GetCountryVisuals(Country country) const {
  for (const auto& entry : CountryList)
    if (entry._Country == country) return &entry;
  return nullptr;
}

void ResourcesDefaultValuesSO::GetResourceBuySellValues(Country country, ResourceType source,
                                                        float& SellValue, float& BuyValue) const {
  // Cleared first so that the caller's variables are defined even when nothing matches.
  SellValue = 0.0f;
  BuyValue = 0.0f;
  for (const auto& record : List) {
    if (record._Country != country) continue;
    for (const auto& entry : record.Resources) {
      if (entry.Source != source) continue;
      SellValue = entry.SellValue;
      BuyValue = entry.BuyValue;
    }
  }
}

float ResourcesDefaultValuesSO::GetCountryDynamicFrindship(
    Country country, const engine::PreferenceStore& store) const {
  const SimpleCountryInventory* record = FindRecord(country);
  // A country without a record reads the same as one at the hostile end of the scale.
  return record ? record->GetDynamicFriendship(store) : 0.0f;
}

const SimpleCountryInventory* ResourcesDefaultValuesSO::FindRecord(Country country) const {
  for (const auto& record : List)
    if (record._Country == country) return &record;
  return nullptr;
}

SimpleCountryInventory* ResourcesDefaultValuesSO::FindRecord(Country country) {
  // as_const selects the const overload; without it this function would call itself forever.
  // Casting const away is valid because this object is not const here.
  return const_cast<SimpleCountryInventory*>(std::as_const(*this).FindRecord(country));
}

void ResourcesDefaultValuesSO::ResetDynamicFriendship(engine::PreferenceStore& store) {
  for (auto& record : List) record.ResetDynamicFriendship(store);
}

std::string ResourcesDefaultValuesSO::GetResourceVisualBasedOnResourceType(
    ResourceType sourceType) const {
  if (ResourceVisuals == nullptr) return {};
  const ResourcesVisualProperties* visual = ResourceVisuals->GetResourceVisual(sourceType);
  return visual ? visual->Icon : std::string();
}

void ResourcesDefaultValuesSO::UpdateResourceIcon(engine::PreferenceStore& store) {
  // Leaves before the loop, so without a visuals table neither the icons nor the friendships are
  // touched.
  if (ResourceVisuals == nullptr) return;
  for (auto& record : List) {
    // Refreshing icons also puts every record back to its starting friendship and deletes its
    // stored key.
    record.ResetDynamicFriendship(store);
    for (auto& entry : record.Resources)
      entry.PreviewIcon = GetResourceVisualBasedOnResourceType(entry.Source);
  }
}

void ResourcesDefaultValuesSO::AddNewResourceToAllCountry(ResourceType newSource) {
  for (auto& record : List) {
    // A country with no prices at all stays without any.
    if (record.Resources.empty()) continue;
    ResourceValues added;
    added.Source = newSource;
    auto rial =
        std::find_if(record.Resources.begin(), record.Resources.end(),
                     [](const ResourceValues& v) { return v.Source == ResourceType::Rial; });
    // The new resource starts at the country's Rial prices: with Rial at 2 to sell and 3 to buy,
    // it gets 2 and 3. Without a Rial entry both stay 0.
    if (rial != record.Resources.end()) {
      added.SellValue = rial->SellValue;
      added.BuyValue = rial->BuyValue;
    }
    // Appending may move the vector's storage and invalidate the Rial iterator, so the prices are
    // copied before this.
    record.Resources.push_back(added);
  }
}

float ResolvePrice(const std::vector<Resource>& list, ResourceType source, PriceSide side,
                   Country country, const ResourcesDefaultValuesSO* base) {
  for (const Resource& entry : list)
    if (entry.Source == source) return side == PriceSide::Sell ? entry.SellValue : entry.BuyValue;
  // Reached only when the list lacks the resource. The zeros stand as the price if there is no
  // base table either.
  float sell = 0.0f;
  float buy = 0.0f;
  if (base != nullptr) base->GetResourceBuySellValues(country, source, sell, buy);
  return side == PriceSide::Sell ? sell : buy;
}

namespace {
// Walks the enum's name table and turns each index back into a value, which works only while the
// enumerators count up from 0 without gaps. It reports every problem instead of stopping at the
// first. Just the first matching entry is checked for a name, the same one the lookups return.
template <class Enum, class List, class Member>
void RequireEveryMember(engine::LoadContext& context, const char* field, const List& list,
                        Member member) {
  engine::LoadContext::PathScope scope(context, field);
  engine::EnumInfo info = DescribeEnum(Enum{});
  for (size_t i = 0; i < info.Members.size(); ++i) {
    auto value = static_cast<Enum>(i);
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& entry) { return entry.*member == value; });
    if (it == list.end())
      context.Error("no entry for " + std::string(info.Members[i]));
    else if (it->Name.empty())
      context.Error("the entry for " + std::string(info.Members[i]) + " has no Name");
  }
}
}  // namespace

void ResourcesVisualPropertiesSO::Validate(engine::LoadContext& context) const {
  RequireEveryMember<ResourceType>(context, "ResourceList", ResourceList,
                                   &ResourcesVisualProperties::Source);
}

void CountryVisualPropertiesSO::Validate(engine::LoadContext& context) const {
  RequireEveryMember<Country>(context, "CountryList", CountryList,
                              &CountryVisualProperties::_Country);
}

void ResourcesDefaultValuesSO::Validate(engine::LoadContext& context) const {
  for (size_t i = 0; i < List.size(); ++i) {
    // Compares each record with earlier ones only, and stops at the first match. Three records of
    // one country therefore give two errors, for the second and the third, both pointing at the
    // first.
    for (size_t j = 0; j < i; ++j) {
      if (List[j]._Country != List[i]._Country) continue;
      engine::LoadContext::PathScope field(context, "List");
      engine::LoadContext::PathScope item(context, i);
      context.Error(std::string(engine::EnumName(List[i]._Country)) + " already has record " +
                    std::to_string(j));
      break;
    }
  }
}
