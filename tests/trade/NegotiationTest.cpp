/*
 * Follows an offer to a partner country from opening it, through a timed think, to acceptance with
 * a cargo delay or to refusal, and checks the grades, texts and voice clips that go with it. The
 * fixture enters a mission, sends fixed offers and advances simulated frames until a partner
 * reaches a given decision step. Partners hold their own step and alarms, so several can be
 * thinking at once. The tests without the fixture cover think times, the choice of clip group and
 * the consultant's sentence on their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/Scene.h"
#include "trade/DealNegotiation.h"
#include "trade/MissionFixture.h"

namespace {

using namespace testing_support;
using Q = TurnResultGeneralQualityStatus;
using Step = CountryDecisionSteps;

// The first seed whose first draw of 1..4 is `wanted`.
uint64_t SeedDrawing(int32_t wanted) {
  // Has no upper limit and ends at the first match. The range's upper bound is exclusive, so 5
  // gives draws of 1 to 4.
  for (uint64_t seed = 1;; ++seed) {
    engine::Random random(seed);
    if (random.Range(1, 5) == wanted) return seed;
  }
}

class NegotiationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Game.Locator->ConsultantDealHelperData.Set(&ThreeRowConsultant(Game));
    Mission = MakeMission(Game, LoadFixtureMission(Game));
    Mission->Enter();
  }
  // Writes the stored preference, so call it before Send: the think time is settled when the offer
  // goes out.
  void Friendship(Country country, float value) {
    Game.Prefs().SetFloat(FriendshipKey(country), value);
  }
  // Dereferences the lookup without a check, so the country must be one of the mission's partners.
  CountrySO& Partner(Country country) { return *Mission->GetCountryResource(country); }
  // Opens a partner and sends it a fair offer: 4 Saffron for 30 Wheat, or 1 Oil for 1 Car.
  void Send(Country country) {
    // The partner has to be opened before the offer is sent.
    deal::OnNewOfferButtonPressed(*Mission, country);
    if (country == Country::Turkey)
      deal::SendOfferToDealer(*Mission, {Line(ResourceType::Saffron, 4)},
                              {Line(ResourceType::Wheat, 30, country)}, "ترکیه");
    else
      deal::SendOfferToDealer(*Mission, {Line(ResourceType::Oil, 1)},
                              {Line(ResourceType::Car, 1, country)}, "آلمان");
  }
  // Measures simulated time from the clock's default start, so results do not depend on how fast
  // the test machine runs.
  double Now() {
    return engine::SecondsBetween(engine::SimulatedClock::DefaultStart(),
                                  Game.GetEngine().GetClock().Now());
  }
  // Seconds of wall-clock time until the partner reaches the step (at most a minute and a half).
  double SecondsUntil(Country country, Step step) {
    double start = Now();
    // Gives up after 5400 frames and still returns the elapsed time, so a caller must also check
    // the step or an upper bound. A partner already at the step gives 0. Going one frame at a time
    // keeps the measurement within about a frame.
    for (int frame = 0; frame < 60 * 90 && Partner(country).CountryDecisionStep != step; ++frame)
      Game.Frames(1);
    return Now() - start;
  }

  GameFixture Game;
  MissionIO* Mission = nullptr;
};

TEST(ThinkTimeTest, FriendshipSetsTheBaseAndADrawOfOneToFourIsAdded) {
  struct Case {
    float Friendship, Low, High;
  };
  // The results fit a base of 10 seconds at friendship 0, 5.5 at one half and 1 at full
  // friendship, plus the draw: 1 + 1 = 2 up to 1 + 4 = 5. Values outside 0 to 1 act like the
  // nearer end, so -0.2 gives the same times as 0, and 1.7 the same as 1.
  for (const Case& c : {Case{1.0f, 2, 5}, Case{0.0f, 11, 14}, Case{0.5f, 6.5f, 9.5f},
                        Case{-0.2f, 11, 14}, Case{1.7f, 2, 5}}) {
    SCOPED_TRACE(c.Friendship);
    engine::Random random(7);
    std::set<float> seen;
    // 200 draws from a fixed seed are enough to meet all four values. The set drops repeats and
    // sorts, so its first and last elements are the shortest and longest times.
    for (int i = 0; i < 200; ++i) seen.insert(CountrySO::GetDealThinkTime(c.Friendship, random));
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_FLOAT_EQ(*seen.begin(), c.Low);
    EXPECT_FLOAT_EQ(*seen.rbegin(), c.High);
  }
}

TEST_F(NegotiationTest, ABestFriendWithADrawOfOneDecidesTwoToTwoAndAHalfSecondsLater) {
  int decided = 0;
  engine::Subscription watch =
      Game.Channel("CountryThinkingFinished").OnRaise.Add([&] { ++decided; });
  Friendship(Country::Turkey, 1.0f);
  // Seed directly before sending; any other draw in between would use up the 1 that the expected 2
  // seconds depend on.
  Game.GetEngine().GetRandom().Seed(SeedDrawing(1));
  Send(Country::Turkey);
  CountrySO& turkey = Partner(Country::Turkey);
  ASSERT_TRUE(turkey._DealThinkAlarm);
  EXPECT_FLOAT_EQ(turkey._DealThinkAlarm->Duration(), 2.0f);
  EXPECT_EQ(turkey.CountryDecisionStep, Step::ThinkingAboutOffer);
  engine::GameObject* alarmObject = &turkey._DealThinkAlarm->GetGameObject();
  EXPECT_EQ(alarmObject->Name(), "Alarm_fx.turkey");

  double took = SecondsUntil(Country::Turkey, Step::MadeDecisionAboutOffer);
  // The alarm must not fire early, while the half second above allows for frame steps.
  EXPECT_GE(took, 2.0);
  EXPECT_LE(took, 2.5);
  EXPECT_EQ(decided, 1);
  // The partner lets go of its alarm in the same frame as the decision, but the scene object is
  // looked for only after one more frame. The lookup goes by path, since the earlier pointer may
  // no longer be valid.
  EXPECT_FALSE(turkey._DealThinkAlarm);
  Game.Frames(1);
  EXPECT_EQ(Game.GetEngine().GetScene().FindByPath("Alarm_fx.turkey"), nullptr);
}

TEST_F(NegotiationTest, AHostileCountryThinksAtLeastElevenSeconds) {
  // Lowers friendship through the country's record instead of setting the preference. At the
  // bottom of the scale the base is 10 and the smallest draw 1, hence 11 seconds.
  Game.Locator->ResourcesDefaultValues->FindRecord(Country::Germany)
      ->UpdateDynamicFriendShip(Game.Prefs(), -5.0f);
  Send(Country::Germany);
  EXPECT_GE(SecondsUntil(Country::Germany, Step::MadeDecisionAboutOffer), 11.0);
}

TEST_F(NegotiationTest, TimersRunOnWhileThePlayerIsElsewhere) {
  Friendship(Country::Turkey, 1.0f);
  Send(Country::Turkey);
  // The player turns to Germany, then leaves the deal page altogether.
  Send(Country::Germany);
  // Neither partner is selected from here on, so their alarms have to advance without the deal
  // page.
  Mission->SetCurrentCountryResourceToNull();
  SecondsUntil(Country::Turkey, Step::MadeDecisionAboutOffer);
  EXPECT_EQ(Partner(Country::Turkey).CountryDecisionStep, Step::MadeDecisionAboutOffer);
  // Germany's timer also ran during the wait for Turkey and may already be finished, so 0 is a
  // valid result; the step checked next is what counts.
  EXPECT_GE(SecondsUntil(Country::Germany, Step::MadeDecisionAboutOffer), 0.0);
  EXPECT_EQ(Partner(Country::Germany).CountryDecisionStep, Step::MadeDecisionAboutOffer);
}

TEST_F(NegotiationTest, ACountryThinkingAboutAnOfferKeepsItsOneTimer) {
  Send(Country::Turkey);
  DealThinkAlarm* first = Partner(Country::Turkey)._DealThinkAlarm.Get();
  Send(Country::Turkey);
  EXPECT_EQ(Partner(Country::Turkey)._DealThinkAlarm.Get(), first);
  // Counting the alarms in the scene also catches a second one that was created but not kept by
  // the partner.
  EXPECT_EQ(Game.GetEngine().GetScene().FindObjectsOfType<DealThinkAlarm>().size(), 1u);
}

TEST_F(NegotiationTest, AnAcceptedExchangeShipsForTheCargoTimeThenWaitsForOffers) {
  Send(Country::Turkey);
  SecondsUntil(Country::Turkey, Step::MadeDecisionAboutOffer);
  // Accepting comes after the decision, and the goods repeat the offer that was sent.
  deal::AcceptOffer(*Mission, {Line(ResourceType::Saffron, 4)},
                    {Line(ResourceType::Wheat, 30, Country::Turkey)});
  CountrySO& turkey = Partner(Country::Turkey);
  EXPECT_EQ(turkey.CountryDecisionStep, Step::DealAccepted);
  ASSERT_TRUE(turkey._DealCargoSendAlarm);
  EXPECT_EQ(turkey._DealCargoSendAlarm->GetGameObject().Name(), "Alarm_Cargo_fx.turkey");
  Mission->SetCurrentCountryResourceToNull();
  // The cargo takes 60 seconds, which fits inside the helper's limit of 90.
  double took = SecondsUntil(Country::Turkey, Step::WaitForOffer);
  EXPECT_GE(took, 60.0);
  EXPECT_LE(took, 60.5);
  EXPECT_FALSE(turkey._DealCargoSendAlarm);
}

TEST_F(NegotiationTest, ARefusedOfferIsRecordedAndTheNextOfferStartsAfresh) {
  Send(Country::Germany);
  SecondsUntil(Country::Germany, Step::MadeDecisionAboutOffer);
  // Filled in by the check below. That check is a precondition: the offer must really be one the
  // partner turns down.
  float result = 0;
  // Germany gives a Car (400) for one Oil it buys at its base price.
  ASSERT_FALSE(Mission->CheckTradeIsPossible(
      {Line(ResourceType::Oil, 1)}, {Line(ResourceType::Car, 1, Country::Germany)}, result));
  deal::RejectOffer(*Mission, {Line(ResourceType::Oil, 1)},
                    {Line(ResourceType::Car, 1, Country::Germany)});
  EXPECT_EQ(Partner(Country::Germany).CountryDecisionStep, Step::DealRejected);
  EXPECT_EQ(Mission->AllDealHistoryList.size(), 1u);
  // Opening the partner again is what moves it from DealRejected back to WaitForOffer; the refusal
  // stays in the history.
  deal::OnNewOfferButtonPressed(*Mission, Country::Germany);
  EXPECT_EQ(Partner(Country::Germany).CountryDecisionStep, Step::WaitForOffer);
  ASSERT_TRUE(Partner(Country::Germany)._DealRequestData);
  EXPECT_EQ(Partner(Country::Germany)._DealRequestData->AllResourceToDealer[0].Source,
            ResourceType::Car);
}

TEST_F(NegotiationTest, TheOfferKeepsBothGradesAndThePartnersFace) {
  // For the player 360 against 360 (even: Medium); for Turkey 380 received against 300 given.
  Send(Country::Turkey);
  // 380 against 300 still grades as Medium for the partner, and the face shown follows the
  // partner's grade.
  const DealRequestData& request = *Partner(Country::Turkey)._DealRequestData;
  EXPECT_EQ(request.IRDealQuality.Mode, Q::Medium);
  EXPECT_EQ(request.DealerDealQuality.Mode, Q::Medium);
  EXPECT_EQ(request.DealerDealQualitySprite, "Face_Medium");
  ASSERT_EQ(request.AllResourceFromIran.size(), 1u);
  EXPECT_EQ(request.AllResourceFromIran[0].Count, 4);
  ASSERT_EQ(Game.MissionScreens->Advice.size(), 1u);
  EXPECT_NE(std::find(Game.Calls.begin(), Game.Calls.end(), "Consultant:Advice"), Game.Calls.end());
  EXPECT_EQ(deal::FaceForGrade(Q::Amazing), "Face_Amaizing");
  // A grade outside the enum falls back to the medium face.
  EXPECT_EQ(deal::FaceForGrade(static_cast<Q>(12)), "Face_Medium");
}

TEST_F(NegotiationTest, TheConsultantSpeaksByChanceAndNeverInTheFirstTurn) {
  auto& clip = Game.GetEngine().Assets().Add<engine::AudioClip>("fx.comment");
  auto& comments = Game.GetEngine().Assets().Add<DealCommentsAudioSO>("fx.comments");
  // The offer sent below grades Medium on both sides, so this is the group whose clip gets played.
  comments.Group_13_Medium_Medium = {&clip};
  ThreeRowConsultant(Game).CommentsAudioSO = &comments;
  struct Case {
    int32_t Turn;
    int Low, High;  // spoken out of 400 offers
  };
  // The bounds narrow the chance to 72.5 to 90 percent in turn 1, 52.5 to 70 in turn 2 and 42.5 to
  // 60 in turn 5, so it falls as the mission goes on.
  for (const Case& c : {Case{0, 0, 0}, Case{1, 290, 360}, Case{2, 210, 280}, Case{5, 170, 240}}) {
    SCOPED_TRACE(c.Turn);
    Game.Flow->Turn = c.Turn;
    int spoken = 0;
    for (int i = 0; i < 400; ++i) {
      deal::OnNewOfferButtonPressed(*Mission, Country::Turkey);
      // Spoken adds 1 for each offer with a voice comment and 0 otherwise.
      spoken += deal::SendOfferToDealer(*Mission, {Line(ResourceType::Saffron, 4)},
                                        {Line(ResourceType::Wheat, 30, Country::Turkey)}, "ترکیه")
                    .Spoken;
    }
    EXPECT_GE(spoken, c.Low);
    EXPECT_LE(spoken, c.High);
  }
  // The first turn's chance is -1, in line with the 0 of 400 expected for it.
  EXPECT_EQ(deal::VoiceChanceForTurn(0), -1);
  EXPECT_NE(std::find(Game.Calls.begin(), Game.Calls.end(), "Audio:PlayVocal(fx.comment)"),
            Game.Calls.end());
  EXPECT_EQ(Game.Analytics->Events.back(), "ConsultantAudioGroup:Group_13");
}

TEST(DealCommentsTest, GroupsArePartnerRowsByPlayerColumns) {
  DealCommentsAudioSO comments;
  struct Case {
    Q Player, Partner;
    const char* Group;
    const DealCommentsAudioSO::Clips* List;
  };
  // Group names put the partner's grade first, while the lookup takes the player's first: player
  // Good with partner Terrible gives Group_02. Neighbouring grades can share a group, as Good does
  // with Great and VeryGood. A grade outside the enum on either side gives no list and the name
  // Group_000.
  const std::vector<Case> cases = {
      {Q::Good, Q::Terrible, "Group_02", &comments.Group_02_Terrible_GreatVeryGoodGood},
      {Q::Amazing, Q::Amazing, "Group_21", &comments.Group_21_Amaizing_Amazing},
      {Q::Terrible, Q::Amazing, "Group_25", &comments.Group_25_Amazing_Terrible},
      {Q::VeryBad, Q::Medium, "Group_14", &comments.Group_14_Medium_BadVeryBad},
      {Q::Great, Q::Bad, "Group_07", &comments.Group_07_BadVeryBad_GreatVeryGoodGood},
      {static_cast<Q>(9), Q::Medium, "Group_000", nullptr},
      {Q::Medium, static_cast<Q>(-1), "Group_000", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Group);
    std::string group;
    EXPECT_EQ(comments.SelectAudioGroup(c.Player, c.Partner, group), c.List);
    EXPECT_EQ(group, c.Group);
  }
}

TEST(ConsultantCommentTest, TheJoiningWordSaysWhetherBothSidesGainTogether) {
  ConsultantDealHelperSO consultant;
  // Each ! becomes the coloured grade text, # the partner's name, @ the joining word and ^ its
  // second part, which stays empty after "but".
  consultant.TextPartOne = "[me: !!] ";
  consultant.TextPartTwo = "# @^ ";
  consultant.TextPartThree = "[them: !]";
  consultant.PositiveWord = "and";
  consultant.PositiveWord_PartTwo = " too";
  consultant.NegativeWord = "but";
  // Each row pairs a grade with a relative gain. 120 against 100 is +0.2 and reads as Good, 70 is
  // -0.3 and reads as Bad, and an unchanged 100 is Medium.
  consultant.Status = {{Q::Bad, -0.3f}, {Q::Medium, 0.0f}, {Q::Good, 0.2f}};
  consultant.Good_Text = "good";
  consultant.Bad_Text = "bad";
  consultant.Medium_Text = "fair";
  struct Case {
    float PlayerPosition, PartnerPosition;
    const char* Text;
  };
  const std::vector<Case> cases = {
      {120, 70,
       "[me: <color=#FF1300>good</color><color=#FF1300>good</color>] Turkey but "
       "[them: <color=#FF1300>bad</color>]"},
      {120, 120,
       "[me: <color=#FF1300>good</color><color=#FF1300>good</color>] Turkey and too "
       "[them: <color=#FF1300>good</color>]"},
      {100, 70,
       "[me: <color=#FF1300>fair</color><color=#FF1300>fair</color>] Turkey and too "
       "[them: <color=#FF1300>bad</color>]"},
  };
  // Good beside Bad is joined with "but". Good beside Good takes "and" with "too", and so does
  // Medium beside Bad.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    Q face{};
    const engine::AudioClip* clip = nullptr;
    DealGeneralQuality ir, de;
    engine::Random random(1);
    std::string text = consultant.GetDealConsultant(c.PlayerPosition, 100, c.PartnerPosition, 100,
                                                    "Turkey", face, clip, ir, de, random);
    EXPECT_EQ(text, c.Text);
    // The face returned shows the partner's grade, not the player's.
    EXPECT_EQ(face, de.Mode);
    // No comment clips were assigned to this consultant, so the pointer stays null.
    EXPECT_EQ(clip, nullptr);
  }
  EXPECT_EQ(consultant.GetGeneralStatusText(static_cast<Q>(8)), "");
}

}  // namespace
