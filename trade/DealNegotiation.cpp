/*
 * Turns the deal page's actions into changes on the mission and its current partner. Sending
 * values the offer from both sides, has the consultant grade it, shows and perhaps speaks the
 * advice, then leaves the finished request on the partner. Settling applies the exchange, and
 * sending the cargo is a separate step, so the page can do them apart while other callers use the
 * combined functions. The functions keep no state of their own between calls.
 */
#include "trade/DealNegotiation.h"

#include "audio/IAudioController.h"
#include "core/GameInstance.h"
#include "core/IGameFlow.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "trade/ConsultantDealHelperSO.h"
#include "tutorial/ConsultantAdvice.h"

namespace deal {

// The strings are picture names, not display text, so their exact spelling matters. With no
// default case, a compiler can warn about a grade left out, and the last return covers values
// outside the enum.
std::string FaceForGrade(TurnResultGeneralQualityStatus quality) {
  using Q = TurnResultGeneralQualityStatus;
  switch (quality) {
    case Q::Amazing:
      return "Face_Amaizing";
    case Q::Great:
      return "Face_Great";
    case Q::VeryGood:
      return "Face_VeryGood";
    case Q::Good:
      return "Face_Good";
    case Q::Medium:
      return "Face_Medium";
    case Q::Bad:
      return "Face_Bad";
    case Q::VeryBad:
      return "Face_VeryBad";
    case Q::Terrible:
      return "Face_Terrible";
  }
  return "Face_Medium";
}

// Returns -1 for silence because the caller tests draw <= chance with draws starting at 0. A
// chance of 0 would still let a draw of 0 speak.
int VoiceChanceForTurn(int32_t turn) {
  if (turn <= 0) return -1;
  if (turn == 1) return 80;
  if (turn == 2) return 60;
  return 50;
}

SentOffer SendOfferToDealer(MissionIO& mission, const OfferLines& IranOffer,
                            const OfferLines& DealerOffer, const std::string& DealerCountryName) {
  SentOffer sent;
  CountrySO* partner = mission.CurrentDealerCountry;
  // Leaves before the mission is told of an offer, so without a partner nothing changes and the
  // result is empty.
  if (partner == nullptr) {
    engine::Log::Warning("SendOfferToDealer: no partner is open");
    return sent;
  }
  mission.OfferSentToDealer();

  DealRequestData request;
  request.CopyResources(IranOffer, DealerOffer);
  float X = 0, Y = 0, Xd = 0, Yd = 0;
  mission.CalculateTradeWorth(IranOffer, DealerOffer, X, Y);
  // The lists go in the other way round here, the partner's own goods first. Both have the same
  // type, so the compiler would not notice a swap.
  mission.CalculateDealerTradeWorth(DealerOffer, IranOffer, Xd, Yd);

  engine::Random& random = mission.GetEngine().GetRandom();
  GameInstance* locator = GameInstance::Instance;
  const ConsultantDealHelperSO* consultant =
      locator ? locator->ConsultantDealHelperData.As<ConsultantDealHelperSO>() : nullptr;
  // Stays Medium when there is no consultant. The offer still goes out then, with a Medium face,
  // no deal quality set and no spoken comment.
  TurnResultGeneralQualityStatus partnerGrade = TurnResultGeneralQualityStatus::Medium;
  if (consultant != nullptr) {
    DealGeneralQuality ir, de;
    // Each pair is passed in the reverse of the order it was calculated in, Y before X. The call
    // also fills partnerGrade, the comment and both qualities.
    sent.Advice = consultant->GetDealConsultant(Y, X, Yd, Xd, DealerCountryName, partnerGrade,
                                                sent.Comment, ir, de, random);
    request.SetDealQuality(ir, de);
  } else {
    engine::Log::Warning("SendOfferToDealer: no deal consultant to comment on the offer");
  }

  if (auto* advisor = GameInstance::Locate<IConsultantAdvisor>(true)) {
    // The advisor is found as an interface, so the cast is needed to reach its game object, which
    // is switched on before the advice is shown.
    if (auto* component = dynamic_cast<engine::Component*>(advisor))
      component->GetGameObject().SetActive(true);
    advisor->ShowAdvice(NotificationType::MediumNotification, sent.Advice, 0.0f, nullptr);
  }

  IGameFlow* flow = GameInstance::Locate<IGameFlow>();
  // Without a game flow the turn counts as 0, which gives -1 and keeps the consultant silent.
  int chance = VoiceChanceForTurn(flow ? flow->GetTurn() : 0);
  // Drawn even when nothing can be spoken, so each offer sent to a partner takes this number from
  // the shared generator.
  int draw = random.Range(0, 100);
  if (draw <= chance && sent.Comment != nullptr) {
    if (auto* audio = GameInstance::Locate<IAudioController>()) {
      audio->PlayVocal(sent.Comment, false, true);
      sent.Spoken = true;
    }
  }

  request.DealerDealQualitySprite = FaceForGrade(partnerGrade);
  // Stored last, once the quality and the face are in. The local request has been moved from and
  // must not be read after this.
  partner->_DealRequestData = std::move(request);
  return sent;
}

void SettleOffer(MissionIO& mission, const OfferLines& IranOffer, const OfferLines& DealerOffer) {
  // ApplyTrade takes the partner's lines first, the opposite of this function's own parameters.
  mission.ApplyTrade(DealerOffer, IranOffer);
  if (mission.CurrentDealerCountry) mission.CurrentDealerCountry->OnDealSucceed();
}

void AcceptOffer(MissionIO& mission, const OfferLines& IranOffer, const OfferLines& DealerOffer) {
  // This already settles the offer, so calling it after SettleOffer would apply the exchange
  // twice.
  SettleOffer(mission, IranOffer, DealerOffer);
  AcceptDeal(mission);
}

void RejectOffer(MissionIO& mission, const OfferLines& IranOffer, const OfferLines& DealerOffer) {
  // The rejection is recorded before the partner's failure is reported. RejectDeal alone does not
  // record it.
  mission.OnTradeReject(DealerOffer, IranOffer);
  RejectDeal(mission);
}

void AcceptDeal(MissionIO& mission) {
  mission.CargoSendToDealer();
}

void RejectDeal(MissionIO& mission) {
  if (mission.CurrentDealerCountry) mission.CurrentDealerCountry->OnDealFail();
}

void OnNewOfferButtonPressed(MissionIO& mission, Country selected) {
  // Has to come first, because the next line reads the current partner that this call selects.
  mission.SetCurrentCountryResource(selected);
  if (mission.CurrentDealerCountry) mission.CurrentDealerCountry->OnWaitforNewOffer();
}

// Example: own buy 20 and sell 30, other buy 50 and sell 40 give 20 + 40 + 80 / 2 = 100 per unit,
// so three units load 300 / 3 = 100. An empty list loads 0.
float OfferSideLoad(const OfferLines& lines, const UnitPrice& own, const UnitPrice& other) {
  float load = 0.0f;
  for (const SimpleOfferItemData& line : lines) {
    const ResourceType t = line.SourceType;
    const float unit = own(t, PriceSide::Buy) + other(t, PriceSide::Sell) +
                       (own(t, PriceSide::Sell) + other(t, PriceSide::Buy)) * 0.5f;
    load += static_cast<float>(line.ResourceCount) * unit / 3.0f;
  }
  return load;
}

// With the same prices the room is (30 + 50) / 2 = 40, while one unit's load is about 33.3.
float OfferUnitRoom(ResourceType type, const UnitPrice& own, const UnitPrice& other) {
  return (own(type, PriceSide::Sell) + other(type, PriceSide::Buy)) * 0.5f;
}

}  // namespace deal
