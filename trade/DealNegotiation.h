#pragma once

// The deal page's side of a negotiation, kept apart from its screen: sending an offer to the
// current partner (think timer, valuation from both sides, the consultant's comment and voice,
// the partner's face) and the transitions the page's buttons cause.

#include <functional>
#include <string>

#include "trade/MissionIO.h"

namespace engine {
class AudioClip;
}

namespace deal {

// The face picture name for a partner's grade ("Face_Great"); Face_Medium outside the grades.
std::string FaceForGrade(TurnResultGeneralQualityStatus quality);

// Percent chance (compared with a draw of 0..99, inclusive) that the consultant speaks its
// comment in a turn: never in the first turn, then 80, 60 and 50.
int VoiceChanceForTurn(int32_t turn);

struct SentOffer {
  std::string Advice;
  const engine::AudioClip* Comment = nullptr;
  bool Spoken = false;
};

// Sends an offer to the mission's current partner. Both lists are expected to be non-empty
// (the offer form refuses to send otherwise). DealerCountryName is the display name of the
// country selected on the map.
SentOffer SendOfferToDealer(MissionIO& mission, const OfferLines& IranOffer,
                            const OfferLines& DealerOffer, const std::string& DealerCountryName);

// The settlement alone: the exchange applied and the partner's success; the deal page then
// sends the cargo (AcceptDeal).
void SettleOffer(MissionIO& mission, const OfferLines& IranOffer, const OfferLines& DealerOffer);
// An accepted exchange as a whole, for callers without the deal page: settle, then the cargo.
void AcceptOffer(MissionIO& mission, const OfferLines& IranOffer, const OfferLines& DealerOffer);
// A rejection as a whole, for callers without the deal page: the record, then the partner's
// failure.
void RejectOffer(MissionIO& mission, const OfferLines& IranOffer, const OfferLines& DealerOffer);

// How much of the offer form's capacity one side of an offer takes: per unit, the side's own
// buy price, the other's sell price and half of the other two, over three. `own` prices the
// side that gives the lines, `other` the side that receives them.
using UnitPrice = std::function<float(ResourceType, PriceSide)>;
float OfferSideLoad(const OfferLines& lines, const UnitPrice& own, const UnitPrice& other);
// The room one more unit needs on that side: half its sell price and the other's buy price.
float OfferUnitRoom(ResourceType type, const UnitPrice& own, const UnitPrice& other);

// The deal page's transitions.
void AcceptDeal(MissionIO& mission);
void RejectDeal(MissionIO& mission);
// A new offer for the selected country: it becomes the current partner and forgets its cargo.
void OnNewOfferButtonPressed(MissionIO& mission, Country selected);

}  // namespace deal
