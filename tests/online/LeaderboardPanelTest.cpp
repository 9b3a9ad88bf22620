// The leaderboard panel against a scripted server on loopback: registration and its form, the
// phone code, the turn rankings with their filters and upload, and every way a server or network
// can fail, which must always end on the no-connection window.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/WebRequests.h"
#include "online/PanelFixture.h"
#include "online/protocol/ServerProtocol.h"
#include "support/TestHttpServer.h"

namespace {
using testing_support::PanelFixture;
using testing_support::TestHttpServer;
using Mode = TestHttpServer::Mode;

// The status can be set apart from the body; without one the reply counts as a success, and the
// body alone decides what the panel makes of it.
TestHttpServer::Reply Text(std::string body, int status = 200) {
  TestHttpServer::Reply reply;
  reply.Status = status;
  reply.Body = std::move(body);
  return reply;
}

TestHttpServer::Reply Fault(Mode mode) {
  TestHttpServer::Reply reply;
  reply.Kind = mode;
  return reply;
}

// The rank may stay 0 in a ranking's rows, because the panel numbers those by their position in
// the list. The player's own row is the one shown by its Rank.
protocol::ScoreBoardModel ScoreRow(std::string name, protocol::Gender gender, std::string state,
                                   double score, int32_t rank = 0) {
  protocol::ScoreBoardModel row;
  // The device id is built from the name before the next line moves the name away; swapping the
  // two would leave the id without it.
  row.UserScoreInfo.DeviceID = "device-" + name;
  row.UserScoreInfo.Userename = std::move(name);
  row.UserScoreInfo.UserGender = gender;
  row.UserScoreInfo.State = std::move(state);
  row.UserScoreInfo.Score = score;
  row.Rank = rank;
  return row;
}

// The player's own row as the server ranks it.
protocol::ScoreBoardModel ScoreBoardRowForMe() {
  // Rank 17 and score 4.5 are distinctive on purpose: they read "۱۷" and "۴٫۵۰" on the panel, and
  // neither could come from a position in a short list.
  return ScoreRow("پرستو", protocol::Gender::Female, "فارس", 4.5, 17);
}

// The scripted server beside the panel: every call's path, and the answers of a player who is
// registered and verified unless a test says otherwise.
class PanelTest : public ::testing::Test {
 protected:
  // The fixture needs the address of a running server, and the id is asked of the finished
  // fixture, so the members' declaration order must stay Http, Fixture, Id.
  PanelTest() : Fixture(Http.Address("/api/v1")), Id(Fixture.DeviceId()) {}

  static std::string P(const std::string& rest) { return "/api/v1/" + rest; }
  std::string PlayerPath() const { return P("userdata/" + Id); }
  std::string CreatePath() const { return P("userdata/create"); }
  std::string CodeRequestPath() const { return P("userdata/activation/" + Id); }
  std::string CodeCheckPath(const std::string& code) const {
    return P("userdata/activation/" + Id + "|" + code);
  }
  // The score is passed as text because it must match the request to the last digit: 12.5 is sent
  // as "12.500". The path starts like MyRowPath's but has three parts where that one has four.
  std::string UploadPath(int turn, const std::string& score) const {
    return P("userdata/leaderboard/mine/" + std::to_string(turn) + "|" + Id + "|" + score);
  }
  // The defaults, gender 0 and all provinces, are what the panel asks for until a filter is
  // chosen.
  std::string RankingPath(int turn, int gender = 0,
                          const std::string& state = std::string(protocol::kAllProvinces)) const {
    return P("userdata/leaderboard/" + std::to_string(turn) + "|" + std::to_string(gender) + "|" +
             state);
  }
  std::string MyRowPath(int turn, int gender = 0,
                        const std::string& state = std::string(protocol::kAllProvinces)) const {
    return P("userdata/leaderboard/mine/" + std::to_string(turn) + "|" + Id + "|" +
             std::to_string(gender) + "|" + state);
  }

  // The flag picks the panel's way: an activated record leads to the rankings, one not yet
  // activated to the phone code window.
  void AnswerPlayer(bool activated) {
    protocol::UserDataModel record(Id, "پرستو", "09120000000", "فارس", protocol::Gender::Female,
                                   activated);
    record.ID = "17";
    Http.Answer(PlayerPath(), Text(protocol::WriteJson(record)));
  }
  // Covers the unfiltered ranking of the turn; a test that sets filters has to script the full
  // path itself.
  void AnswerRanking(int turn, const std::vector<protocol::ScoreBoardModel>& rows) {
    Http.Answer(RankingPath(turn), Text(protocol::WriteJson(rows)));
  }

  LeaderboardManager& Panel() { return *Fixture.Panel; }
  void Open() { Panel().Button_ActivateLeaderboardMainWindow(); }

  TestHttpServer Http;
  PanelFixture Fixture;
  std::string Id;
};

// --- registration ------------------------------------------------------------------------------

TEST_F(PanelTest, TheRegistrationFormRefusesWhatItMustAndConvertsPersianDigits) {
  // Not found means that the player is unknown, which leads to registration. Other failures of
  // this call end on the no-connection window.
  Http.Answer(PlayerPath(), Mode::NotFound);
  Http.Answer(CreatePath(), Text("valid"));
  Http.Answer(CodeRequestPath(), Text("valid"));
  Open();
  ASSERT_TRUE(Fixture.UntilWindow("No Register"));
  Panel().Button_GoToRegisterWindow();
  ASSERT_EQ(Fixture.ShownWindow(), "Register");

  struct Case {
    const char* Phone;
    const char* Name;
    bool Rules;
    const char* Warning;  // nullptr: the form passes and the player is sent on
    const char* PhoneAfter;
  };
  // A name may have 5 to 15 units. "ab😀c" is 2 + 2 + 1 = 5 and passes; "abc", six emoji and "x"
  // are 3 + 12 + 1 = 16, one too many. Persian digits are converted before the phone number is
  // checked, so "۰۹۱۲-۳" is left in the field as "0912-3" and still refused for its hyphen.
  const Case cases[] = {
      {"", "abcde", true, "phone empty", ""},
      {"0912", "", true, "name empty", "0912"},
      {"0912", "abcd", true, "name short", "0912"},
      {"0912", "abcde", true, nullptr, "0912"},
      {"0912", "abcdefghijklmno", true, nullptr, "0912"},
      {"0912", "abcdefghijklmnop", true, "name long", "0912"},
      // Counted in UTF-16 units: five Persian letters pass, and a character beyond the basic
      // plane counts two.
      {"0912", "آرمان", true, nullptr, "0912"},
      {"0912", "ab😀c", true, nullptr, "0912"},
      {"0912", "abc😀😀😀😀😀😀x", true, "name long", "0912"},
      {"0912", "abcde", false, "rules", "0912"},
      {"۰۹۱۲۳۴۵۶۷۸۹", "abcde", true, nullptr, "09123456789"},
      {"+98912", "abcde", true, "phone invalid", "+98912"},
      {"0912 345", "abcde", true, "phone invalid", "0912 345"},
      {"0912-345", "abcde", true, "phone invalid", "0912-345"},
      {"۰۹۱۲-۳", "abcde", true, "phone invalid", "0912-3"},
  };
  // Counts the forms that should have reached the server, so that a refused form is noticed if it
  // sends a record anyway.
  size_t created = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Phone) + " / " + c.Name);
    ASSERT_EQ(Fixture.ShownWindow(), "Register");
    Fixture.FillForm(c.Phone, c.Name, c.Rules);
    Panel().Button_RegisterPlayer();
    // Checked for refused forms too, as the converted digits are written back to the field either
    // way.
    EXPECT_EQ(Panel().PhoneField->Text, c.PhoneAfter);
    if (c.Warning != nullptr) {
      EXPECT_EQ(Panel().RegisterFormWarning->Text, c.Warning);
      // Gives a request the chance to go out before the count is compared.
      Fixture.Game.Frames(2);
      EXPECT_EQ(Http.RequestCount(CreatePath()), created);
      continue;
    }
    EXPECT_EQ(Panel().RegisterFormWarning->Text, "default");
    ++created;
    ASSERT_TRUE(Fixture.UntilWindow("Phone Activation"));
    // The code request of this round has to be finished before the form is opened again, or its
    // answer could arrive in the middle of the next case.
    ASSERT_TRUE(Fixture.Until([&] { return Panel().SmsIsSent; }));
    // Leads back to the form, which the check at the top of the next round relies on.
    Panel().Button_ChangePhoneNumber();
  }
  // The last record sent carries the form as the server must store it.
  std::vector<TestHttpServer::Received> sent;
  for (const auto& request : Http.Requests())
    if (request.Path == CreatePath()) sent.push_back(request);
  // One record per accepted form. The last accepted case is the one with Persian digits, so the
  // last record must carry the converted number.
  ASSERT_EQ(sent.size(), created);
  const auto record = protocol::ReadUserData(sent.back().Body);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->PhoneNumber, "09123456789");
  EXPECT_EQ(record->DeviceID, Id);
  EXPECT_EQ(record->State, "تهران");
  // Registering does not activate the player; that is left to the phone code.
  EXPECT_FALSE(record->IsActivated);
  EXPECT_EQ(sent.back().Method, "POST");
  EXPECT_NE(sent.back().ContentType.find("application/json"), std::string::npos);
  EXPECT_EQ(Fixture.Game.Save->LoadPlayerDataLocally_Username(), "abcde");
}

TEST_F(PanelTest, AWrongCodeStaysOnTheCodeWindowAndTheRightOneOpensTheLeaderboard) {
  AnswerPlayer(false);
  Http.Answer(CodeRequestPath(), Text("valid"));
  // A bad request is how the server calls a code wrong, and the player may try again. A 404 or a
  // 500 on the same call is a failure of the connection instead.
  Http.Answer(CodeCheckPath("1111"), Mode::BadRequest);
  Http.Answer(CodeCheckPath("2222"), Text("valid"));
  Http.Answer(RankingPath(0), Text("noUser"));
  Open();
  ASSERT_TRUE(Fixture.UntilWindow("Phone Activation"));
  ASSERT_TRUE(Fixture.Until([&] { return Panel().SmsIsSent; }));
  EXPECT_EQ(Panel().PhoneLabel->Text, "۰۹۱۲۰۰۰۰۰۰۰");
  // 120 seconds as minutes and seconds, without a leading zero in the seconds.
  EXPECT_EQ(Panel().SmsTimerLabel->Text, "۲:۰");
  EXPECT_FALSE(Panel().PhoneActivation_ResendSMS->Interactable);
  EXPECT_FALSE(Panel().PhoneActivation_ChangeNumberButton->Interactable);

  // No frame runs between the press and the check, so the empty code is refused on the spot,
  // before an answer could have come.
  Panel().Button_CheckSmsCodeValidation();
  EXPECT_EQ(Panel().PhoneActivationFormWarning->Text, "code empty");

  Panel().PhoneValidationCodeField->SetText("1111");
  Panel().Button_CheckSmsCodeValidation();
  ASSERT_TRUE(
      Fixture.Until([&] { return Panel().PhoneActivationFormWarning->Text == "code wrong"; }));
  EXPECT_EQ(Fixture.ShownWindow(), "Phone Activation");
  EXPECT_EQ(Panel().CurrentLeaderboardState, LeaderboardState::PhoneActivation);
  EXPECT_EQ(Http.RequestCount(CodeRequestPath()), 1u) << "a wrong code asks for no new one";

  Panel().PhoneValidationCodeField->SetText("2222");
  Panel().Button_CheckSmsCodeValidation();
  // The right code leads on to the ranking and then to the own row, whose request marks the end of
  // that chain. It has no scripted answer, which must not keep the leaderboard from showing.
  ASSERT_TRUE(Fixture.Until([&] { return Http.RequestCount(MyRowPath(0)) == 1; }));
  EXPECT_TRUE(Fixture.UntilWindow("Leaderboard"));
  EXPECT_EQ(Panel().CurrentLeaderboardState, LeaderboardState::ShowLeaderboard);
}

TEST_F(PanelTest, ReopeningAfterTheSmsWaitGivesBackTheResendAndChangeButtons) {
  AnswerPlayer(false);
  Http.Answer(CodeRequestPath(), Text("valid"));
  Open();
  ASSERT_TRUE(Fixture.Until([&] { return Panel().SmsIsSent; }));
  // At sixty frames a second this is thirty seconds of the two minutes.
  Fixture.Game.Frames(60 * 30);
  const std::string during = Panel().SmsTimerLabel->Text;
  EXPECT_FALSE(during.empty());

  // Closed and opened again while the wait runs: the countdown goes on, no new code.
  Panel().Button_CloseLeaderboardWindow();
  Fixture.Game.Frames(60 * 10);
  Open();
  ASSERT_TRUE(Fixture.UntilWindow("Phone Activation"));
  // The label and the buttons are brought up to date by frames, so a reopened window needs a
  // moment before it is read.
  Fixture.Game.Frames(2);
  EXPECT_EQ(Http.RequestCount(CodeRequestPath()), 1u);
  EXPECT_FALSE(Panel().PhoneActivation_ResendSMS->Interactable);
  EXPECT_FALSE(Panel().SmsTimerLabel->Text.empty());
  EXPECT_NE(Panel().SmsTimerLabel->Text, "۲:۰") << "the countdown does not start over";

  // Closed until the wait has run out: reopening shows both buttons usable.
  Panel().Button_CloseLeaderboardWindow();
  // With the 30 and 10 seconds above, this makes about 160 seconds, well past the wait of 120. The
  // panel is closed for this stretch, so the end of the wait must be noticed on reopening.
  Fixture.Game.Frames(60 * 120);
  Open();
  ASSERT_TRUE(Fixture.UntilWindow("Phone Activation"));
  Fixture.Game.Frames(2);
  EXPECT_TRUE(Panel().PhoneActivation_ResendSMS->Interactable);
  EXPECT_TRUE(Panel().PhoneActivation_ChangeNumberButton->Interactable);
  EXPECT_EQ(Panel().SmsTimerLabel->Text, "");
  EXPECT_EQ(Http.RequestCount(CodeRequestPath()), 1u);

  // The resend asks for a new code and starts the wait again.
  Panel().Button_ResendSMS();
  ASSERT_TRUE(Fixture.Until([&] { return Http.RequestCount(CodeRequestPath()) == 2; }));
  // The request reaches the server before its answer reaches the panel, so the lock on the buttons
  // is waited for separately.
  ASSERT_TRUE(Fixture.Until([&] { return !Panel().PhoneActivation_ResendSMS->Interactable; }));
  EXPECT_EQ(Panel().SmsTimerLabel->Text, "۲:۰");
}

TEST_F(PanelTest, TheSmsCountdownRunsFromTwoMinutesToTwoSecondsThenFreesTheButtons) {
  AnswerPlayer(false);
  Http.Answer(CodeRequestPath(), Text("valid"));
  Open();
  ASSERT_TRUE(Fixture.Until([&] { return Panel().SmsIsSent; }));
  std::set<std::string> shown;
  // The limit of 125 seconds is a little more than the countdown, so a countdown that never ends
  // fails the test instead of hanging it.
  for (int frame = 0; frame < 60 * 125 && !Panel().PhoneActivation_ResendSMS->Interactable;
       ++frame) {
    // Collected every frame, so that no label can pass unseen between two samples.
    shown.insert(Panel().SmsTimerLabel->Text);
    Fixture.Game.Frames(1);
  }
  EXPECT_TRUE(Panel().PhoneActivation_ResendSMS->Interactable);
  EXPECT_EQ(Panel().SmsTimerLabel->Text, "");
  // The seconds are not padded: 65 seconds left read "۱:۵", beside "۱:۵۹" for 119. The buttons
  // come free after two seconds are shown, so a label for one second does not appear.
  for (const char* label : {"۲:۰", "۱:۵۹", "۱:۵", "۰:۲"}) EXPECT_TRUE(shown.count(label)) << label;
  EXPECT_FALSE(shown.count("۰:۱"));
}

// --- rankings ----------------------------------------------------------------------------------

TEST_F(PanelTest, ARankingFillsThePodiumAndTheListByPositionAndTheOwnRowByRank) {
  AnswerPlayer(true);
  AnswerRanking(0, {ScoreRow("<b>اول</b>", protocol::Gender::Female, "فارس", 12.5),
                    ScoreRow("دوم", protocol::Gender::Male, "تهران", 11.0),
                    ScoreRow("سوم", protocol::Gender::Male, "گیلان", 10.25),
                    ScoreRow("چهارم", protocol::Gender::Female, "تهران", 3.0)});
  Http.Answer(MyRowPath(0), Text(protocol::WriteJson(ScoreBoardRowForMe())));
  // Stored before the panel opens, with a name and a province that differ from the server's
  // record, so that an overwrite would show.
  Fixture.Game.Save->SavePlayerDataLocally("نام‌پیشین", "تهران", 0);
  Open();
  ASSERT_TRUE(Fixture.Until([&] { return Http.RequestCount(MyRowPath(0)) == 1; }));
  // The request count rises before the answer is drawn, so the rank's text is waited for as well.
  ASSERT_TRUE(Fixture.Until([&] { return !Panel().MyScoreUIItem->Rank->Text.empty(); }));
  // A local name already there is the player's: the server's record does not replace it.
  EXPECT_EQ(Fixture.Game.Save->LoadPlayerDataLocally_Username(), "نام‌پیشین");
  EXPECT_EQ(Fixture.Game.Save->LoadPlayerDataLocally_State(), "تهران");
  EXPECT_EQ(Fixture.ShownWindow(), "Leaderboard");

  // The order is rank, name, gender, province, score. The score has two decimals and the Persian
  // decimal sign, 12.5 giving "۱۲٫۵۰", and the tags in the name must stay visible.
  EXPECT_EQ(PanelFixture::Texts(*Panel().BestThreeScoresUIItems[0]), "۱|<b>اول</b>|زن|فارس|۱۲٫۵۰");
  EXPECT_FALSE(Panel().BestThreeScoresUIItems[0]->Username->RichText);
  EXPECT_EQ(PanelFixture::Texts(*Panel().BestThreeScoresUIItems[1]), "۲|دوم|مرد|تهران|۱۱٫۰۰");
  EXPECT_EQ(PanelFixture::Texts(*Panel().BestThreeScoresUIItems[2]), "۳|سوم|مرد|گیلان|۱۰٫۲۵");
  // The list is indexed by position in the whole ranking. Its first three rows stay hidden because
  // the podium shows those players, so the fourth player lands in row 3.
  for (int i = 0; i < PanelFixture::kListRows; ++i)
    EXPECT_EQ(Panel().OtherScoresUIItems[i]->GetGameObject().ActiveSelf(), i == 3) << i;
  EXPECT_EQ(PanelFixture::Texts(*Panel().OtherScoresUIItems[3]), "۴|چهارم|زن|تهران|۳٫۰۰");
  EXPECT_EQ(PanelFixture::Texts(*Panel().MyScoreUIItem), "۱۷|پرستو|زن|فارس|۴٫۵۰");
  EXPECT_EQ(Panel().MyScoresInCurrentLeaderboard->Rank, 17);
}

TEST_F(PanelTest, NoUserIsAnEmptyRankingAndRowsBeyondTheAuthoredOnesAreLeftOut) {
  AnswerPlayer(true);
  // "noUser" is the server's word for a ranking without players and is a success. An empty JSON
  // list is not: the fault cases below expect it to end on the no-connection window.
  Http.Answer(RankingPath(0), Text("noUser"));
  Open();
  ASSERT_TRUE(Fixture.Until([&] { return Http.RequestCount(MyRowPath(0)) == 1; }));
  ASSERT_TRUE(Fixture.UntilWindow("Leaderboard"));
  Fixture.Game.Frames(5);
  EXPECT_EQ(Fixture.ShownWindow(), "Leaderboard");
  // Rows without a player are hidden, not left with old or blank texts.
  for (const auto& row : Panel().BestThreeScoresUIItems)
    EXPECT_FALSE(row->GetGameObject().ActiveSelf());

  std::vector<protocol::ScoreBoardModel> many;
  for (int i = 0; i < 10; ++i)
    many.push_back(ScoreRow("player" + std::to_string(i), protocol::Gender::Male, "تهران", 20 - i));
  AnswerRanking(0, many);
  Panel().Button_UpdateLeaderboard();
  ASSERT_TRUE(Fixture.Until([&] { return Http.RequestCount(MyRowPath(0)) == 2; }));
  ASSERT_TRUE(Fixture.UntilWindow("Leaderboard"));
  // All ten rows are kept as data even where the panel has no row to draw them in.
  EXPECT_EQ(Panel().CurrentLeaderboardData.size(), 10u);
  EXPECT_TRUE(Panel().OtherScoresUIItems[5]->GetGameObject().ActiveSelf());
  EXPECT_EQ(Panel().OtherScoresUIItems[5]->Rank->Text, "۶");
}

TEST_F(PanelTest, ATurnScoreIsMarkedSentOnlyOnceTheServerHasIt) {
  AnswerPlayer(true);
  Http.Answer(RankingPath(3), Text("noUser"));
  // A failed upload must not stop the rest: the ranking and the own row are still loaded, and the
  // score stays marked as unsent.
  Http.Answer(UploadPath(3, "12.500"), Mode::ServerError);
  Fixture.Game.Save->SaveBestScoreOfEachTurn(3, 12.5f);
  ASSERT_FALSE(Fixture.Game.Save->IsPlayerScoreUpdatedInServer(3));
  Panel().Button_ActivateLeaderboardMainWindowOnFinalResult();
  // Chosen before a frame has run since the opening, so the loading goes to turn 3, the one
  // ranking scripted here.
  Panel().Leaderboard_Filter_Turn->Select(3);
  // The own row comes after the upload, so once it has been asked for the upload's count is final
  // for this round.
  ASSERT_TRUE(Fixture.Until([&] { return Http.RequestCount(MyRowPath(3)) == 1; }));
  EXPECT_EQ(Http.RequestCount(UploadPath(3, "12.500")), 1u);
  EXPECT_FALSE(Fixture.Game.Save->IsPlayerScoreUpdatedInServer(3)) << "the upload failed";

  Http.Answer(UploadPath(3, "12.500"), Text("valid"));
  // The score did not change, but it is still marked as unsent, so the update tries it again.
  Panel().Button_UpdateLeaderboard();
  ASSERT_TRUE(Fixture.Until([&] { return Http.RequestCount(MyRowPath(3)) == 2; }));
  EXPECT_EQ(Http.RequestCount(UploadPath(3, "12.500")), 2u);
  EXPECT_TRUE(Fixture.Game.Save->IsPlayerScoreUpdatedInServer(3));

  Panel().Button_UpdateLeaderboard();
  ASSERT_TRUE(Fixture.Until([&] { return Http.RequestCount(MyRowPath(3)) == 3; }));
  EXPECT_EQ(Http.RequestCount(UploadPath(3, "12.500")), 2u) << "sent once per improvement";
  // A turn that never had a score sends nothing.
  for (const auto& request : Http.Requests())
    EXPECT_EQ(request.Path.find("/leaderboard/mine/3|" + Id + "|0.000"), std::string::npos);
}

TEST_F(PanelTest, AFilterChangeEnablesTheUpdateClearsTheOwnRowAndTheUpdateSendsTheFilters) {
  AnswerPlayer(true);
  Http.Answer(RankingPath(0), Text("noUser"));
  Http.Answer(MyRowPath(0), Text(protocol::WriteJson(ScoreBoardRowForMe())));
  Http.Answer(RankingPath(0, 2, "فارس"),
              Text(protocol::WriteJson(std::vector<protocol::ScoreBoardModel>{
                  ScoreRow("پرستو", protocol::Gender::Female, "فارس", 4.5)})));
  // Fails on purpose: unlike a failed ranking, a failed own row must leave the leaderboard window
  // up.
  Http.Answer(MyRowPath(0, 2, "فارس"), Mode::ServerError);
  Open();
  ASSERT_TRUE(Fixture.Until([&] { return Panel().MyScoreUIItem->Rank->Text == "۱۷"; }));
  // What is shown matches the filters, so there is nothing to update yet.
  EXPECT_FALSE(Panel().Leaderboard_UpdateButton->Interactable);

  // The handler is called directly after each choice. The second option of each filter is sent as
  // gender 2 and as the province "فارس", as the scripted paths expect.
  Panel().Leaderboard_Filter_Gender->Select(2);
  Panel().OnFilterValueChanged();
  Panel().Leaderboard_Filter_State->Select(2);
  Panel().OnFilterValueChanged();
  EXPECT_TRUE(Panel().Leaderboard_UpdateButton->Interactable);
  EXPECT_EQ(Panel().MyScoreUIItem->Rank->Text, "") << "the rank belonged to the other filters";
  // The frames give a reload the chance to start, so that its absence means something.
  Fixture.Game.Frames(3);
  EXPECT_EQ(Http.RequestCount(RankingPath(0, 2, "فارس")), 0u) << "nothing reloads by itself";

  Panel().Button_UpdateLeaderboard();
  ASSERT_TRUE(Fixture.Until([&] { return Http.RequestCount(MyRowPath(0, 2, "فارس")) == 1; }));
  ASSERT_TRUE(Fixture.UntilWindow("Leaderboard"));
  EXPECT_EQ(Panel().BestThreeScoresUIItems[0]->Username->Text, "پرستو");
  EXPECT_EQ(Panel().MyScoreUIItem->Rank->Text, "") << "a failed own row leaves it as it was";
}

// --- failures ----------------------------------------------------------------------------------

struct FaultCase {
  const char* Name;
  // Also the index into the test's table of paths, so the two must be changed together; 5 is not
  // used.
  int Call;  // 1 player, 2 create, 3 code request, 4 code check, 6 ranking
  TestHttpServer::Reply Reply;
};

std::vector<FaultCase> FaultCases() {
  // The answer "valid" is matched exactly, so another case or a trailing newline is a failure. A
  // 404 for the player and a 400 for the code are left out because they have meanings of their
  // own: not registered, and wrong code.
  return {
      {"player 500", 1, Fault(Mode::ServerError)},
      {"player garbage", 1, Fault(Mode::GarbageJson)},
      {"player empty", 1, Text("")},
      {"player closed", 1, Fault(Mode::CloseAtOnce)},
      {"player never answers", 1, Fault(Mode::NeverAnswer)},
      {"player trickles", 1, Fault(Mode::SlowTrickle)},
      {"create Valid", 2, Fault(Mode::WrongCaseValid)},
      {"create valid newline", 2, Fault(Mode::ValidWithNewline)},
      {"create 500", 2, Fault(Mode::ServerError)},
      {"create trickles", 2, Fault(Mode::SlowTrickle)},
      {"code request Valid", 3, Fault(Mode::WrongCaseValid)},
      {"code request 500", 3, Fault(Mode::ServerError)},
      {"code check valid newline", 4, Fault(Mode::ValidWithNewline)},
      {"code check 500", 4, Fault(Mode::ServerError)},
      {"code check 404", 4, Fault(Mode::NotFound)},
      {"ranking garbage", 6, Fault(Mode::GarbageJson)},
      {"ranking empty list", 6, Text("[]")},
      {"ranking 500", 6, Fault(Mode::ServerError)},
      {"ranking never answers", 6, Fault(Mode::NeverAnswer)},
  };
}

// Each case gets a fresh server and panel and a full set of good answers, then one call is
// spoiled. The panel is driven just far enough to make that call.
TEST(PanelFaultTest, EveryFailedCallOrUnexpectedAnswerEndsOnTheNoConnectionWindow) {
  for (const FaultCase& c : FaultCases()) {
    SCOPED_TRACE(c.Name);
    TestHttpServer http;
    // Slow enough that a trickled answer outlasts the scaled time-outs (0.5 s and 0.7 s).
    http.SetTrickleInterval(std::chrono::milliseconds(300));
    PanelFixture fixture(http.Address("/api/v1"));
    // At 0.02 the limits of 25 and 35 seconds become the 0.5 and 0.7 mentioned above, which keeps
    // the cases without an answer short.
    fixture.Game.GetEngine().Service<engine::WebRequests>().SetTimeoutScale(0.02);
    LeaderboardManager& panel = *fixture.Panel;
    const std::string id = fixture.DeviceId();
    const std::string base = "/api/v1/userdata/";
    const std::string all(protocol::kAllProvinces);
    // Activated for the ranking cases alone; in the others the panel has to stop at the phone code
    // first.
    protocol::UserDataModel record(id, "پرستو", "0912", "فارس", protocol::Gender::Male,
                                   c.Call == 6);
    // The create call can be reached by an unknown player only, so its cases begin with a 404.
    http.Answer(base + id, c.Call == 2 ? Fault(Mode::NotFound) : Text(protocol::WriteJson(record)));
    http.Answer(base + "create", Text("valid"));
    http.Answer(base + "activation/" + id, Text("valid"));
    http.Answer(base + "activation/" + id + "|1234", Text("valid"));
    http.Answer(base + "leaderboard/0|0|" + all, Text("noUser"));
    const std::string paths[] = {"",
                                 base + id,
                                 base + "create",
                                 base + "activation/" + id,
                                 base + "activation/" + id + "|1234",
                                 "",
                                 base + "leaderboard/0|0|" + all};
    // Must come after the good answers, since it replaces the one for the call under test.
    http.Answer(paths[c.Call], c.Reply);

    panel.Button_ActivateLeaderboardMainWindow();
    // Calls 1, 3 and 6 follow from opening the panel. Creating a record and checking a code need
    // the player's own steps, played here and below.
    if (c.Call == 2) {
      ASSERT_TRUE(fixture.UntilWindow("No Register"));
      panel.Button_GoToRegisterWindow();
      fixture.FillForm("0912", "abcde");
      panel.Button_RegisterPlayer();
    }
    if (c.Call == 4) {
      // The code request has to succeed first, so that the failure seen afterwards belongs to the
      // code check.
      ASSERT_TRUE(fixture.Until([&] { return panel.SmsIsSent; }));
      panel.PhoneValidationCodeField->SetText("1234");
      panel.Button_CheckSmsCodeValidation();
    }
    ASSERT_TRUE(fixture.UntilWindow("No Internet"));
    EXPECT_EQ(panel.CurrentLeaderboardState, LeaderboardState::NoInternetConnection);
    // The own row's step must not cover the window again once the ranking failed.
    fixture.Game.Frames(90);
    EXPECT_EQ(fixture.ShownWindow(), "No Internet");
    // A failed step ends the chain: the own row is not even asked for.
    EXPECT_EQ(http.RequestCount(base + "leaderboard/mine/0|" + id + "|0|" + all), 0u);
    http.ReleaseHeld();
  }
}

TEST(PanelFaultTest, TheRecheckStartsOverAndReachesTheLeaderboardOnceTheServerAnswers) {
  TestHttpServer http;
  PanelFixture fixture(http.Address("/api/v1"));
  LeaderboardManager& panel = *fixture.Panel;
  const std::string id = fixture.DeviceId();
  http.Answer("/api/v1/userdata/" + id, Mode::ServerError);
  panel.Button_ActivateLeaderboardMainWindow();
  ASSERT_TRUE(fixture.UntilWindow("No Internet"));
  protocol::UserDataModel record(id, "پرستو", "0912", "فارس", protocol::Gender::Male, true);
  // Replaces the failing answer while the panel waits on the no-connection window. The recheck
  // asks for the player's record again, so it picks this up and goes on to the ranking.
  http.Answer("/api/v1/userdata/" + id, Text(protocol::WriteJson(record)));
  http.Answer("/api/v1/userdata/leaderboard/0|0|" + std::string(protocol::kAllProvinces),
              Text("noUser"));
  panel.Button_RecheckOnNoInternet();
  ASSERT_TRUE(fixture.UntilWindow("Leaderboard"));
  // An activated record fills the local name when there is none.
  EXPECT_EQ(fixture.Game.Save->LoadPlayerDataLocally_Username(), "پرستو");
}

}  // namespace
