/*
 * Picks a public post about a trade in two steps: the requested resources decide which rows apply,
 * then the worth decides the row to draw from. The shorter SelectTwitteBasedOnAV only finds a
 * generator for the longer one, which leaves the draw to SearchOnTradeTwitteList. Validate reports
 * data that would defeat this search, such as empty lists or rows out of order.
 */
#include "trade/TradeTwittesSO.h"

#include <string>

#include "core/GameInstance.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/Log.h"

std::optional<TwitteData> TradeTwittesSO::SelectTwitteBasedOnAV(
    float AV, const OfferLines& RequestedResources) const {
  GameInstance* locator = GameInstance::Instance;
  if (locator == nullptr) {
    // Without a GameInstance there is no shared generator, so a local one serves this single call.
    engine::Random unseeded;
    return SelectTwitteBasedOnAV(AV, RequestedResources, unseeded);
  }
  return SelectTwitteBasedOnAV(AV, RequestedResources, locator->GetEngine().GetRandom());
}

std::optional<TwitteData> TradeTwittesSO::SelectTwitteBasedOnAV(
    float AV, const OfferLines& RequestedResources, engine::Random& random) const {
  const std::vector<TradeTwitte>* rows = &TradeTwittes;
  std::string from = "the general rows";
  bool matched = false;
  for (const ExceptionTwitte& exception : ExceptionTradeTwittes) {
    // Exceptions form the outer loop, so their order beats that of the lines: with exceptions Oil
    // then Rug, a trade of Rug and Oil uses the Oil rows. Counts are not looked at, and a matched
    // exception without posts does not fall back to the general rows.
    for (const SimpleOfferItemData& line : RequestedResources) {
      if (line.SourceType != exception._ResourceType) continue;
      rows = &exception.TradeTwittes;
      from = "the rows of " + std::string(engine::EnumName(exception._ResourceType));
      matched = true;
      break;
    }
    if (matched) break;
  }
  std::optional<TwitteData> post = SearchOnTradeTwitteList(*rows, AV, random);
  if (!post)
    engine::Log::Warning("TradeTwittesSO '" + Id() + "': " + from + " hold no post for worth " +
                         engine::ToText(AV));
  return post;
}

std::optional<TwitteData> TradeTwittesSO::SearchOnTradeTwitteList(
    const std::vector<TradeTwitte>& rows, float Av, engine::Random& random) {
  if (rows.empty()) return std::nullopt;
  // With rows at 0, 10 and 50, a worth of 30 picks the row at 10 and exactly 50 picks the last. A
  // worth below 0 still gets the first row.
  const TradeTwitte* chosen = &rows.front();
  for (const TradeTwitte& row : rows) {
    if (row.AVValue > Av) break;
    chosen = &row;
  }
  if (chosen->Twiites.empty()) return std::nullopt;
  auto count = static_cast<int32_t>(chosen->Twiites.size());
  return chosen->Twiites[static_cast<size_t>(random.Range(0, count))];
}

namespace {

void ValidateRows(engine::LoadContext& context, const std::vector<TradeTwitte>& rows,
                  const char* emptyReason) {
  using Scope = engine::LoadContext::PathScope;
  if (rows.empty()) context.Error(emptyReason);
  for (size_t i = 0; i < rows.size(); ++i) {
    Scope item(context, i);
    if (rows[i].Twiites.empty()) {
      Scope posts(context, "Twiites");
      context.Error("a row needs at least one post to draw from");
    }
    // Equal values are refused too, as the later row would replace the earlier. With 0, 50, 10 the
    // row at 50 could never win: a worth of 60 moves on to 10, and 30 stops before it.
    if (i > 0 && rows[i].AVValue <= rows[i - 1].AVValue) {
      Scope value(context, "AVValue");
      context.Error("rows must rise: AVValue " + engine::ToText(rows[i].AVValue) +
                    " is not above the row before it (" + engine::ToText(rows[i - 1].AVValue) +
                    "), so a row could never be chosen");
    }
  }
}

}  // namespace

void TradeTwittesSO::Validate(engine::LoadContext& context) const {
  using Scope = engine::LoadContext::PathScope;
  {
    // The enclosing braces end this scope before the exceptions are checked, keeping their errors
    // out of its path.
    Scope field(context, "TradeTwittes");
    ValidateRows(context, TradeTwittes,
                 "the general rows need at least one row: every trade without an exception of its "
                 "own is written about from them");
  }
  Scope field(context, "ExceptionTradeTwittes");
  for (size_t i = 0; i < ExceptionTradeTwittes.size(); ++i) {
    const ExceptionTwitte& exception = ExceptionTradeTwittes[i];
    Scope item(context, i);
    // Only earlier entries are compared, so the error lands on the repeated exception and not on
    // the one in use.
    for (size_t j = 0; j < i; ++j) {
      if (ExceptionTradeTwittes[j]._ResourceType != exception._ResourceType) continue;
      Scope type(context, "_ResourceType");
      context.Error(std::string(engine::EnumName(exception._ResourceType)) +
                    " already has its rows at " + std::to_string(j) +
                    ": the first one is always used");
      break;
    }
    Scope rows(context, "TradeTwittes");
    ValidateRows(context, exception.TradeTwittes, "an exception needs at least one row");
  }
}
