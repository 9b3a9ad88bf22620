/*
 * Checks an authored mission for mistakes and refreshes its prices and pictures from the
 * countries' data. Validate reports problems to the load context under the field and element they
 * concern and carries on, so one load can show several. UpdateValues refreshes the countries
 * before the bank, because UpdateResourcesList copies from the player's country, element 0 of
 * ActiveCountries.
 */
#include "trade/MissionDataSO.h"

#include <string>

#include "engine/Asset.h"

void MissionDataSO::Validate(engine::LoadContext& context) const {
  using Scope = engine::LoadContext::PathScope;
  {
    // The scope lasts to the end of this block, so later checks report under their own field
    // names.
    Scope field(context, "ActiveCountries");
    if (ActiveCountries.empty()) context.Error("a mission needs the player's country first");
    for (size_t i = 0; i < ActiveCountries.size(); ++i) {
      const CountrySO* country = ActiveCountries[i];
      Scope item(context, i);
      // The remaining checks read the country, so a null element goes no further.
      if (country == nullptr) {
        context.Error("a country of a mission cannot be null");
        continue;
      }
      if (i == 0 && country->_Country != Country::Iran)
        context.Error("the first country is the player's and must be Iran, not " +
                      std::string(engine::EnumName(country->_Country)));
      if (i > 0 && country->_Country == Country::Iran)
        context.Error("Iran can only be the first country: the player does not trade with itself");
      // Starts at 1 because Iran in a later place is already reported above. The same country at 1
      // and 3 gives one error, at element 3, naming partner 1.
      for (size_t j = 1; j < i; ++j)
        if (ActiveCountries[j] != nullptr && ActiveCountries[j]->_Country == country->_Country)
          context.Error(std::string(engine::EnumName(country->_Country)) + " is already partner " +
                        std::to_string(j));
    }
  }
  // Whether a partner trades a resource, and whether the player starts with some.
  auto listsIt = [](const CountrySO* country, ResourceType type, bool bHeld) {
    if (country == nullptr) return false;
    // An entry with a count of 0 is traded but not held: bHeld asks for at least some stock.
    for (const Resource& entry : country->AllPossibleResources)
      if (entry.Source == type && (!bHeld || entry.Count > 0)) return true;
    return false;
  };
  auto partnerTrades = [&](ResourceType type) {
    for (size_t c = 1; c < ActiveCountries.size(); ++c)
      if (listsIt(ActiveCountries[c], type, false)) return true;
    return false;
  };
  auto playerHolds = [&](ResourceType type) {
    return !ActiveCountries.empty() && listsIt(ActiveCountries[0], type, true);
  };
  auto checkTasks = [&](const char* name, const std::vector<Tasks>& tasks) {
    Scope field(context, name);
    for (size_t i = 0; i < tasks.size(); ++i) {
      Scope item(context, i);
      const Tasks& task = tasks[i];
      if (task.TaskTitle.empty()) {
        Scope inner(context, "TaskTitle");
        context.Error("the mission page shows every task by its title: it cannot be empty");
      }
      // A quantity task names a resource someone can trade: the player brings it in from a
      // partner that has it, or sends out what the player holds or can buy.
      if (task._TaskType == TaskType::TT_ResourceCount && ActiveCountries.size() > 1 &&
          !partnerTrades(task.TaskResource) &&
          (task.IsImportTask || !playerHolds(task.TaskResource))) {
        // Reached only when the mission has partners and none of them lists the resource. If the
        // player holds 5 units, an export task still passes, while an import task fails.
        Scope inner(context, "TaskResource");
        context.Error(std::string(engine::EnumName(task.TaskResource)) +
                      (task.IsImportTask
                           ? " is traded by no partner of the mission"
                           : " is neither held by the player nor traded by a partner"));
      }
      if (task._TaskType == TaskType::TT_AV && task.AV_Calc_Resources.empty()) {
        Scope inner(context, "AV_Calc_Resources");
        context.Error("a value task needs at least one resource to value");
      }
      // Other task types may leave the count at 0.
      if (task._TaskType == TaskType::TT_ResourceCount && task.ResourceCount <= 0) {
        Scope inner(context, "ResourceCount");
        context.Error("a quantity task needs a positive number of units");
      }
    }
  };
  if (MainTasks.empty()) {
    Scope field(context, "MainTasks");
    context.Error("a mission needs a main task: it ends once every main task is done");
  }
  checkTasks("MainTasks", MainTasks);
  checkTasks("SideTasks", SideTasks);
  if (AvRewardStep <= 0.0f) {
    Scope field(context, "AvRewardStep");
    context.Error("the value per reward point must be positive");
  }
}

void MissionDataSO::UpdateValues(engine::AssetDatabase& assets) {
  for (const CountrySO* country : ActiveCountries)
    if (country != nullptr)
      if (CountrySO* editable = assets.Find<CountrySO>(country->Id())) editable->UpdateValues();
  UpdateResourcesList(BankResources);
}

// Refreshes only the entries already in the list: none is added or removed, and their counts stay.
// Without a player's country the list is left alone.
void MissionDataSO::UpdateResourcesList(std::vector<Resource>& Ref) const {
  const CountrySO* player = ActiveCountries.empty() ? nullptr : ActiveCountries[0];
  if (player == nullptr) return;
  for (Resource& resource : Ref) {
    bool copied = false;
    for (const Resource& held : player->AllPossibleResources) {
      if (held.Source != resource.Source) continue;
      // There is no early exit, so if the player lists a resource twice the last entry wins.
      resource.SellValue = held.SellValue;
      resource.BuyValue = held.BuyValue;
      resource.PreviewIcon = held.PreviewIcon;
      copied = true;
    }
    // The default values serve only resources the player's country does not list. One that Iran's
    // record lacks as well keeps its old prices and picture.
    if (copied || player->DefaultValues == nullptr) continue;
    for (const SimpleCountryInventory& record : player->DefaultValues->List) {
      if (record._Country != Country::Iran) continue;
      for (const ResourceValues& base : record.Resources) {
        if (base.Source != resource.Source) continue;
        resource.SellValue = base.SellValue;
        resource.BuyValue = base.BuyValue;
        resource.PreviewIcon = base.PreviewIcon;
      }
    }
  }
}
