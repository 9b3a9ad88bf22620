#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/ResourceType.h"
#include "core/SerializedBaseData.h"
#include "engine/Random.h"
#include "trade/Offers.h"

// One short post about a trade: who wrote it, what they are, what they said.
struct TwitteData {
  static constexpr const char* TypeName = "TwitteData";
  std::string TwitteWriter;
  std::string WriterTitle;
  std::string TwitteText;
  template <class B>
  static void Reflect(B& b) {
    b.Field("TwitteWriter", &TwitteData::TwitteWriter);
    b.Field("WriterTitle", &TwitteData::WriterTitle);
    b.Field("TwitteText", &TwitteData::TwitteText);
  }
};

// The posts written about trades worth at least AVValue (and less than the next row's).
struct TradeTwitte {
  static constexpr const char* TypeName = "TradeTwitte";
  float AVValue = 0.0f;
  std::vector<TwitteData> Twiites;
  template <class B>
  static void Reflect(B& b) {
    b.Field("AVValue", &TradeTwitte::AVValue);
    b.Field("Twiites", &TradeTwitte::Twiites);
  }
};

// Rows used instead of the general ones when a trade involves this resource.
struct ExceptionTwitte {
  static constexpr const char* TypeName = "ExceptionTwitte";
  ResourceType _ResourceType = ResourceType::Oil;
  std::vector<TradeTwitte> TradeTwittes;
  template <class B>
  static void Reflect(B& b) {
    b.Field("_ResourceType", &ExceptionTwitte::_ResourceType);
    b.Field("TradeTwittes", &ExceptionTwitte::TradeTwittes);
  }
};

// The posts the public writes about the minister's trades, chosen by a trade's worth and the
// resources it moves.
class TradeTwittesSO : public SerializedBaseData {
  TOLVARIS_ASSET(TradeTwittesSO)
 public:
  // Ascending AVValue: the search stops at the first row above the worth.
  std::vector<TradeTwitte> TradeTwittes;
  std::vector<ExceptionTwitte> ExceptionTradeTwittes;

  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("TradeTwittes", &TradeTwittesSO::TradeTwittes);
    b.Field("ExceptionTradeTwittes", &TradeTwittesSO::ExceptionTradeTwittes);
  }

  // A post for a trade of worth AV moving RequestedResources: from the first exception (in
  // list order) whose resource one of the lines moves, else from the general rows. None (and
  // a warning) when the rows that apply hold no post, which validation refuses. Draws with the
  // run's generator; the overload takes one.
  std::optional<TwitteData> SelectTwitteBasedOnAV(float AV,
                                                  const OfferLines& RequestedResources) const;
  std::optional<TwitteData> SelectTwitteBasedOnAV(float AV, const OfferLines& RequestedResources,
                                                  engine::Random& random) const;

  // A post drawn uniformly from the row for Av: the first row, replaced by each following row
  // whose AVValue is at most Av; the walk stops at the first row above it. None for no rows or
  // an empty chosen row.
  static std::optional<TwitteData> SearchOnTradeTwitteList(const std::vector<TradeTwitte>& rows,
                                                           float Av, engine::Random& random);

  // Every list needs a row and every row a post, rows must rise (an unordered row hides the
  // rows after it), and a resource has one exception only (a second is never reached).
  void Validate(engine::LoadContext& context) const override;
};
