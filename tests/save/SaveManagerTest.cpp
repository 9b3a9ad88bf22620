/*
 * Exercises SaveManager inside a game built by GameFixture, checking both what its getters return
 * and which keys and values end up in the preference store. Key strings are spelled out as
 * literals, so renaming one in the code fails a test just as it would orphan a stored save.
 * SaveStoreTest covers ordinary progress and the try-again reset. EventScoreTest adds a custom
 * event, whose total is stored beside a digest and a key index and reads as 0 when they no longer
 * agree. The digest key tests build their own fixtures, because key settings must be in the
 * configuration before the game exists.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "engine/Digest.h"
#include "engine/Log.h"
#include "support/GameFixture.h"

namespace {

using namespace testing_support;

// The built-in digest keys every save written so far depends on.
constexpr const char* kBuiltInKeys[] = {"a3F9kQ2m", "Zx7Lp0Wd", "4hJt8RvB", "nE6sY1cU", "Gq5Vo9Tk"};

// googletest constructs a new fixture object for each test, so each one works on its own
// GameFixture. The starting-value test depends on this: a score or flag left by another test would
// change what it reads.
class SaveStoreTest : public ::testing::Test {
 protected:
  engine::PreferenceStore& Prefs() { return Game.Prefs(); }
  SaveManager& Save() { return *Game.Save; }
  GameFixture Game;
};

TEST_F(SaveStoreTest, AFreshInstallReadsTheStartingValues) {
  EXPECT_FLOAT_EQ(Save().LoadLastPlayerPopularity(), 50.0f);
  EXPECT_EQ(Save().LoadPlayerParty(), PartyType::Independent);
  EXPECT_EQ(Save().LoadPlayerNewspaper(), NewspaperPerformance::Medium);
  EXPECT_EQ(Save().LoadLastTurnIndex(), 0);
  EXPECT_EQ(Save().LoadLastTurnManagerStreamIndex(), 0);
  EXPECT_FALSE(Save().GetPlayerPassedCongressLoopSaved());
  EXPECT_FALSE(Save().GetPlayerShouldBeImpeachedSave());
  // The count starts at 1 because it numbers the attempt in progress; the first reset uses it as
  // the suffix of RecordPopularitySaveName_1.
  EXPECT_EQ(Save().GetTryAgainCount(), 1);
  EXPECT_FALSE(Save().DoesPlayerSkinExist());
  EXPECT_FALSE(Save().DoesPlayerPopularityRecord02SaveFileExist());
  // This default name also forms keys: with no event name set, the event total is stored under
  // CustomEvent_CustomEvent, as the digest key tests below expect.
  EXPECT_EQ(Save().GetCustomEventSaveName(), "CustomEvent");
  EXPECT_EQ(Save().LoadPlayerDataLocally_Username(), "");
  EXPECT_TRUE(Save().IsPlayerScoreUpdatedInServer(4)) << "no best score yet counts as uploaded";
}

// Stored saves depend on these exact keys and types.
TEST_F(SaveStoreTest, OperationsWriteTheKeysOfTheSaveFormat) {
  using Value = engine::PreferenceStore::Value;
  // One row runs a single SaveManager operation and names the entry it must leave behind. Expected
  // fixes the stored form too: flags are the integers 1 and 0, popularity and scores are floats,
  // and party and newspaper are stored by name as text.
  struct Case {
    const char* What;
    std::function<void(SaveManager&)> Write;
    const char* Key;
    Value Expected;
  };
  // The rows run in order on one store, so they can affect each other. The second best-score row
  // passes 121.0 to beat the 120.5 already stored for turn 3, and each deal counter expects 1
  // because its row is the first to raise it.
  const std::vector<Case> cases = {
      {"popularity", [](SaveManager& s) { s.SavePlayerPopularityByValue(42); },
       "PlayerPopularitySave_Record01", Value(42.0f)},
      {"congress passed", [](SaveManager& s) { s.SavePlayerPassedCongressLoop(true); },
       "PlayerPassedCongress_SaveName", Value(1)},
      {"impeach", [](SaveManager& s) { s.ForcePlayerImpeach(); },
       "PlayerShouldBeImpeachedSaveName_SaveName", Value(1)},
      {"turn", [](SaveManager& s) { s.SaveTurnIndexByValue(6); }, "TurnNumSaveName_SaveName",
       Value(6)},
      {"stream index", [](SaveManager& s) { s.SaveStreamIndexByValue(3); },
       "TurnManagerStreamIndexSaveName_SaveName", Value(3)},
      {"nobleman", [](SaveManager& s) { s.SaveNobleman(true); }, "NoblemanAcceptedSaveName",
       Value(1)},
      {"skin", [](SaveManager& s) { s.SavePlayerSkinID(4); }, "PlayerSkinIDSaveName", Value(4)},
      {"party", [](SaveManager& s) { s.SavePlayerParty(); }, "PlayerParty_SaveName",
       Value(std::string("Independent"))},
      {"newspaper", [](SaveManager& s) { s.SaveNewspaperStatus(); }, "PlayerNewspaper_SaveName",
       Value(std::string("Medium"))},
      {"very good deal", [](SaveManager& s) { s.SaveDealQuality_AddNewVeryGood(); },
       "DealQuality_veryGoodCountSave", Value(1)},
      {"terrible deal", [](SaveManager& s) { s.SaveDealQuality_AddNewTerrible(); },
       "DealQuality_TerribleCountSave", Value(1)},
      {"best score", [](SaveManager& s) { s.SaveBestScoreOfEachTurn(3, 120.5f); },
       "BestScoreTurn_3", Value(120.5f)},
      {"best score upload flag", [](SaveManager& s) { s.SaveBestScoreOfEachTurn(3, 121.0f); },
       "BestScoreTurn_3_UpdateCheck", Value(0)},
      {"final analytics", [](SaveManager& s) { s.FinalResultAnalyticsSent(); },
       "FinalResultAnalytics", Value(1)},
      {"user name", [](SaveManager& s) { s.SavePlayerDataLocally("سارا", "تهران", 1); },
       "username_locally_save", Value(std::string("سارا"))},
      {"province", [](SaveManager& s) { s.SavePlayerDataLocally("سارا", "تهران", 1); },
       "state_locally_save", Value(std::string("تهران"))},
      {"gender", [](SaveManager& s) { s.SavePlayerDataLocally("سارا", "تهران", 1); },
       "gender_locally_save", Value(1)},
      {"event name", [](SaveManager& s) { s.UpdateCustomEventSaveName("Spring"); },
       "CustomEventNameFromServer", Value(std::string("Spring"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    c.Write(Save());
    // Without this flag a missing key would pass unnoticed, since the loop would skip every entry
    // and compare nothing.
    bool found = false;
    for (const auto& entry : Prefs().AllEntries()) {
      if (entry.Key != c.Key) continue;
      found = true;
      EXPECT_EQ(entry.Stored, c.Expected);
    }
    EXPECT_TRUE(found) << c.Key;
  }
}

// The reset treats saved state in three ways: some values return to a start value, some keys are
// deleted, and some survive into the next attempt. Everything is first set away from its default
// so that each outcome can be told apart.
TEST_F(SaveStoreTest, TryAgainStartsTheNextAttemptAndKeepsWhatOutlastsIt) {
  Game.Flow->Turn = 9;
  Game.Turns->StreamIndex = 4;
  Save().SaveTurnIndexByValue(9);
  Save().SaveStreamIndexByValue(4);
  Save().SavePlayerPassedCongressLoop(true);
  Save().ForcePlayerImpeach();
  Save().SaveNobleman(true);
  Save().SavePlayerSkinID(2);
  Save().FinalResultAnalyticsSent();
  Save().SavePlayerPopularityByValue(64);
  Save().SaveDealQuality_AddNewGreat();
  Save().SaveBestScoreOfEachTurn(5, 300.0f);
  Prefs().SetFloat("DFRUSA", 0.9f);
  Prefs().SetFloat("DFRColombia", 0.1f);
  // Reformist differs from the Independent default, so reading it after the reset shows the entry
  // was kept and not merely replaced by the fallback.
  Prefs().SetString("PlayerParty_SaveName", "Reformist");

  Save().ResetGameAndTryAgain();

  EXPECT_EQ(Game.Flow->Turn, 1);
  // A fresh install reads 0 here, so a 1 shows that the reset writes the turn index and does not
  // just delete its key.
  EXPECT_EQ(Save().LoadLastTurnIndex(), 1) << "the next attempt starts at turn index 1";
  EXPECT_EQ(Game.Turns->StreamIndex, 0);
  EXPECT_EQ(Save().LoadLastTurnManagerStreamIndex(), 0);
  EXPECT_FALSE(Save().GetPlayerPassedCongressLoopSaved());
  // This key stays in the store holding false, whereas the keys in the list below are removed
  // altogether.
  EXPECT_TRUE(Prefs().HasKey("PlayerPassedCongress_SaveName"));
  for (const char* gone : {"PlayerShouldBeImpeachedSaveName_SaveName", "NoblemanAcceptedSaveName",
                           "PlayerSkinIDSaveName", "FinalResultAnalytics", "DFRUSA", "DFRColombia"})
    EXPECT_FALSE(Prefs().HasKey(gone)) << gone;
  EXPECT_FLOAT_EQ(Save().LoadLastPlayerPopularity(), 50.0f);
  // The popularity of the attempt that just ended is archived under the old count before the count
  // rises: 64 goes to record 1, then the count becomes 2. The -1 default makes a missing record
  // fail clearly.
  EXPECT_FLOAT_EQ(Prefs().GetFloat("RecordPopularitySaveName_1", -1), 64.0f);
  EXPECT_EQ(Save().GetTryAgainCount(), 2);
  // Kept across attempts.
  EXPECT_EQ(Save().LoadDealQualityCount_GetGreat(), 1);
  EXPECT_FLOAT_EQ(Save().LoadBestScoreOfEachTurn(5), 300.0f);
  EXPECT_EQ(Save().LoadPlayerParty(), PartyType::Reformist);

  // No popularity was saved since the first reset, so the second one archives the starting value
  // of 50 as record 2 and raises the count to 3.
  Save().ResetGameAndTryAgain();
  EXPECT_FLOAT_EQ(Prefs().GetFloat("RecordPopularitySaveName_2", -1), 50.0f);
  EXPECT_EQ(Save().GetTryAgainCount(), 3);
}

TEST_F(SaveStoreTest, OnlyAHigherScoreReplacesTheBest) {
  Save().SaveBestScoreOfEachTurn(2, 100.0f);
  // Marking the score as uploaded first makes a later write visible: if the equal score of 100
  // were stored again as a new best, the mark would be lost.
  Save().SetPlayerScoreInServerIsUpdated(2);
  Save().SaveBestScoreOfEachTurn(2, 100.0f);
  EXPECT_TRUE(Save().IsPlayerScoreUpdatedInServer(2)) << "an equal score changes nothing";
  Save().SaveBestScoreOfEachTurn(2, 99.0f);
  EXPECT_FLOAT_EQ(Save().LoadBestScoreOfEachTurn(2), 100.0f);
  // 100.5 beats 100, so it replaces the best and also clears the uploaded mark, because the server
  // has not received this score yet.
  Save().SaveBestScoreOfEachTurn(2, 100.5f);
  EXPECT_FLOAT_EQ(Save().LoadBestScoreOfEachTurn(2), 100.5f);
  EXPECT_FALSE(Save().IsPlayerScoreUpdatedInServer(2));
}

// Puts an event status component in the scene and names the event Nowruz. Per-turn event bests
// then go under BestScoreTurn__<turn>_CustomEvent_Nowruz and the total under CustomEvent_Nowruz.
class EventScoreTest : public SaveStoreTest {
 protected:
  void SetUp() override {
    engine::GameObject& object = Game.GetEngine().GetScene().CreateObject("Events");
    Status = object.AddComponent<TestEventStatus>();
    Save().UpdateCustomEventSaveName("Nowruz");
  }
  // Points at the component created in SetUp, so a test can change the state of the event before
  // it saves a score.
  TestEventStatus* Status = nullptr;
};

TEST_F(EventScoreTest, TheEventTotalSumsTheBestsOfTurnsTwoToNine) {
  Save().SaveBestScoreOfEachTurn(2, 40.0f);
  Save().SaveBestScoreOfEachTurn(9, 60.0f);
  // The event best has its own key, with a double underscore before the turn number, separate from
  // the ordinary BestScoreTurn_9 entry.
  EXPECT_FLOAT_EQ(Prefs().GetFloat("BestScoreTurn__9_CustomEvent_Nowruz", 0), 60.0f);
  EXPECT_FLOAT_EQ(Save().LoadPlayerScoreOnCustomEvent(), 100.0f);
  EXPECT_FALSE(Save().IsPlayerScoreUpdatedInServer_CustomEvent());
  EXPECT_EQ(Save().DebugText, "finalScore : 100, is updated : False");

  // The mark is set so the next step can show that 50, below the 60 stored for turn 9, leaves both
  // the total of 100 and the mark alone.
  Save().SetPlayerScoreInServerIsUpdated_CustomEvent();
  Save().SaveBestScoreOfEachTurn(9, 50.0f);  // lower: the total stays
  EXPECT_TRUE(Save().IsPlayerScoreUpdatedInServer_CustomEvent());

  // Large totals read as plain numbers.
  Save().SaveBestScoreOfEachTurn(3, 250000.0f);
  // The total is now 40 + 250000 + 60 = 250100. Saving refreshes the text by itself, as no upload
  // check is called in between, and the higher total counts as not uploaded.
  EXPECT_EQ(Save().DebugText, "finalScore : 250100, is updated : False");
}

TEST_F(EventScoreTest, BestsOutsideTheCountedTurnsStoreNoTotal) {
  // Turns 1 and 10 lie just outside the counted range of 2 to 9, and 0 is the lowest index. None
  // of them may create the total's entry, so loading it gives 0.
  for (int turn : {0, 1, 10}) Save().SaveBestScoreOfEachTurn(turn, 80.0f);
  EXPECT_FALSE(Save().PlayerScoreSaveFileOnCustomEventExist());
  EXPECT_FLOAT_EQ(Save().LoadPlayerScoreOnCustomEvent(), 0.0f);
}

TEST_F(EventScoreTest, AFinishedEventKeepsOnlyTheTurnBest) {
  // The sink has to exist before the save, since the test reads what that one call logs. A
  // finished event blocks only the event's own best; the second message shows the ordinary turn
  // score is still handled.
  engine::CaptureLogSink log;
  Status->Status = EventStatus::Finished;
  Save().SaveBestScoreOfEachTurn(4, 70.0f);
  EXPECT_FALSE(Prefs().HasKey("BestScoreTurn__4_CustomEvent_Nowruz"));
  EXPECT_TRUE(log.Contains("Custom Event Has Finished, so Can't send score to server"));
  EXPECT_TRUE(log.Contains("Save Turn 4 Score 70"));
}

// The digest covers the value in whole thousandths, so edits below that step go unnoticed.
// 123.4567 and 123.4569 both give 123456 and verify alike, while 999.0 gives 999000 and reads as
// 0.
TEST_F(EventScoreTest, AnEditedTotalReadsAsZeroUnlessItsWholeThousandthsStay) {
  Save().SavePlayerScoreOnCustomEvent(123.4567f);
  const std::string key = "CustomEvent_Nowruz";
  // Edit changes the store directly, bypassing SaveManager, and Read is the total that must be
  // loaded afterwards.
  struct Case {
    const char* What;
    std::function<void(engine::PreferenceStore&)> Edit;
    float Read;
  };
  const std::vector<Case> cases = {
      {"untouched", [](engine::PreferenceStore&) {}, 123.4567f},
      {"same thousandths", [&](engine::PreferenceStore& p) { p.SetFloat(key, 123.4569f); },
       123.4569f},
      {"other thousandths", [&](engine::PreferenceStore& p) { p.SetFloat(key, 999.0f); }, 0.0f},
      {"digest changed",
       [&](engine::PreferenceStore& p) { p.SetString(key + "_encryption_check", "0000"); }, 0.0f},
      {"digest removed",
       [&](engine::PreferenceStore& p) { p.DeleteKey(key + "_encryption_check"); }, 0.0f},
      {"key index out of range",
       [&](engine::PreferenceStore& p) { p.SetInt(key + "_used_key", 7); }, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // Saving again rewrites the value, digest and key index, so an edit made by the previous row
    // cannot carry over into this one.
    Save().SavePlayerScoreOnCustomEvent(123.4567f);
    c.Edit(Prefs());
    EXPECT_FLOAT_EQ(Save().LoadPlayerScoreOnCustomEvent(), c.Read);
  }
}

TEST_F(EventScoreTest, TheDigestBindsTheValueToTheKeyItNames) {
  Save().SavePlayerScoreOnCustomEvent(12.5f);
  int32_t index = Prefs().GetInt("CustomEvent_Nowruz_used_key", -1);
  // The asserts stop the test before the index is cast to size_t, where a missing entry's -1 would
  // become a huge number.
  ASSERT_GE(index, 0);
  ASSERT_LT(index, 5);
  EXPECT_EQ(Prefs().GetString("CustomEvent_Nowruz_encryption_check"),
            Save().Encrypted.DigestOf(static_cast<size_t>(index), 12.5f));
  // The same value under the neighbouring key must give another digest, so changing only the
  // stored index breaks verification. The modulo wraps index 4 round to 0.
  EXPECT_NE(Save().Encrypted.DigestOf(static_cast<size_t>(index), 12.5f),
            Save().Encrypted.DigestOf(static_cast<size_t>((index + 1) % 5), 12.5f));
}

// A value with no whole number of thousandths (NaN, the infinities) or one whose thousandths a
// 64-bit integer cannot hold has no digest: it never verifies, whether the game wrote it or an
// edit of the save did, and finite values in range keep the digest stored saves carry.
TEST_F(EventScoreTest, ValuesWithoutAWholeNumberOfThousandthsNeverVerify) {
  const std::string key = "CustomEvent_Nowruz";
  const float kInfinity = std::numeric_limits<float>::infinity();
  // 9.3e15 is the tightest case: its thousandths come to about 9.3e18, just past the signed 64-bit
  // limit of about 9.22e18. The 9.2e15 in the table further down still fits.
  const float unguarded[] = {std::numeric_limits<float>::quiet_NaN(),
                             kInfinity,
                             -kInfinity,
                             9.3e15f,
                             -9.3e15f,
                             1e20f,
                             std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::lowest()};
  for (float value : unguarded) {
    SCOPED_TRACE(value);
    for (size_t index = 0; index < EncryptedPreferences::kKeyCount; ++index)
      EXPECT_FALSE(Save().Encrypted.DigestOf(index, value).has_value());
    // Written by the game: the value reads as the default.
    Save().SavePlayerScoreOnCustomEvent(value);
    EXPECT_FLOAT_EQ(Save().LoadPlayerScoreOnCustomEvent(), 0.0f);
    // Written by an edit, beside the digest of 0 and of the integer an overflow would give.
    Save().SavePlayerScoreOnCustomEvent(0.0f);
    // Replacing only the float leaves a genuine digest of 0 and its key index in place, which
    // would match if NaN were ever converted to 0.
    Prefs().SetFloat(key, value);
    EXPECT_FLOAT_EQ(Save().LoadPlayerScoreOnCustomEvent(), 0.0f);
    // This digest is correctly built for the lowest 64-bit integer, a common result of converting
    // NaN or an oversized float. The load must therefore reject the value itself and not rely on
    // the digests differing.
    Prefs().SetString(
        key + "_encryption_check",
        engine::Md5Hex(
            "float_T7vq2LmX9pRw4KzN8sYe_" +
            std::string(kBuiltInKeys[static_cast<size_t>(Prefs().GetInt(key + "_used_key", 0))]) +
            "_-9223372036854775808"));
    EXPECT_FLOAT_EQ(Save().LoadPlayerScoreOnCustomEvent(), 0.0f);
  }

  struct Guarded {
    float Value;
    const char* Thousandths;
  };
  // Thousandths are rounded down, not toward zero: -0.0005 gives -0.5 and so -1. Negative zero
  // shares the digest of 0. The nearest float to 9.2e15 is 9200000336658432, and its product with
  // 1000 needs more precision than a float has.
  const Guarded guarded[] = {{0.0f, "0"},
                             {-0.0f, "0"},
                             {123.4567f, "123456"},
                             {-0.0005f, "-1"},
                             {9.2e15f, "9200000336658432000"},
                             {-9.2e15f, "-9200000336658432000"}};
  for (const Guarded& g : guarded) {
    SCOPED_TRACE(g.Value);
    EXPECT_EQ(Save().Encrypted.DigestOf(2, g.Value),
              engine::Md5Hex("float_T7vq2LmX9pRw4KzN8sYe_4hJt8RvB_" + std::string(g.Thousandths)));
    // This save stores whatever it is given, even a lower total: -9.2e15 follows 9.2e15 here and
    // must read back. Only the per-turn bests keep the higher value.
    Save().SavePlayerScoreOnCustomEvent(g.Value);
    EXPECT_FLOAT_EQ(Save().LoadPlayerScoreOnCustomEvent(), g.Value);
  }
}

TEST(SaveDigestKeysTest, KeysComeFromSettingsAndAreNeverLogged) {
  const std::string privateKey = "Q1l1D9j4D9l8R2h6R9k7";
  engine::Json keys = {"AAAAaaa1", "BBBBbbb2", "CCCCccc3", "DDDDddd4", "EEEEeee5"};
  // Created before the game so that messages logged while the settings are read are captured too.
  engine::CaptureLogSink log;
  engine::EngineConfig config;
  config.Options.Set("SaveDigestPrivateKey", privateKey);
  config.Options.Set("SaveDigestKeys", keys);
  GameFixture game(nullptr, std::move(config));
  game.Save->SavePlayerScoreOnCustomEvent(10.0f);

  int32_t index = game.Prefs().GetInt("CustomEvent_CustomEvent_used_key", 0);
  // 10.0 is 10000 thousandths. The digest is the MD5 of the type, the private key, the key chosen
  // by the stored index and that number, joined by underscores.
  EXPECT_EQ(
      game.Prefs().GetString("CustomEvent_CustomEvent_encryption_check"),
      engine::Md5Hex("float_" + privateKey + "_" + keys[index].get<std::string>() + "_10000"));
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.Text.find(privateKey), std::string::npos) << line.Text;
    for (const auto& key : keys)
      EXPECT_EQ(line.Text.find(key.get<std::string>()), std::string::npos);
  }

  // The same save read with the built-in keys no longer verifies.
  GameFixture builtIn(nullptr);
  // Value, key index and digest are all copied, so the set of keys is the only difference between
  // the two games and the only reason for the 0.
  builtIn.Prefs().SetFloat("CustomEvent_CustomEvent", 10.0f);
  builtIn.Prefs().SetInt("CustomEvent_CustomEvent_used_key", index);
  builtIn.Prefs().SetString("CustomEvent_CustomEvent_encryption_check",
                            game.Prefs().GetString("CustomEvent_CustomEvent_encryption_check"));
  EXPECT_FLOAT_EQ(builtIn.Save->LoadPlayerScoreOnCustomEvent(), 0.0f);
}

TEST(SaveDigestKeysTest, MalformedKeySettingsFallBackToTheBuiltInKeys) {
  engine::CaptureLogSink log;
  engine::EngineConfig config;
  config.Options.Set("SaveDigestPrivateKey", "too short");
  GameFixture game(nullptr, std::move(config));
  // The warning has to name the setting so it can be found, but must not repeat the rejected
  // value.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SaveDigestPrivateKey"));
  EXPECT_FALSE(log.Contains("too short"));
  GameFixture defaults;
  // Equal digests for the same index and value show that the rejected private key is not in use.
  EXPECT_EQ(game.Save->Encrypted.DigestOf(0, 1.0f), defaults.Save->Encrypted.DigestOf(0, 1.0f));
}

TEST_F(SaveStoreTest, StoredNamesParseBackAndUnknownOnesReadAsTheDefault) {
  Prefs().SetString("PlayerParty_SaveName", "Principlist");
  Prefs().SetString("PlayerNewspaper_SaveName", "Excellent");
  EXPECT_EQ(Save().LoadPlayerParty(), PartyType::Principlist);
  EXPECT_EQ(Save().LoadPlayerNewspaper(), NewspaperPerformance::Excellent);
  // The sink starts after the two valid names were read, so the count of 2 below belongs to the
  // unknown party and the empty newspaper name alone.
  engine::CaptureLogSink log;
  Prefs().SetString("PlayerParty_SaveName", "Pirates");
  Prefs().SetString("PlayerNewspaper_SaveName", "");
  EXPECT_EQ(Save().LoadPlayerParty(), PartyType::Independent);
  EXPECT_EQ(Save().LoadPlayerNewspaper(), NewspaperPerformance::Medium);
  EXPECT_EQ(log.Count("is unknown"), 2u);
}

// Each counter is logged after it is raised, and the counters are independent: two Amazing deals
// give 2 while Very Bad stands at 1.
TEST_F(SaveStoreTest, DealCountersLogTheirNewCounts) {
  engine::CaptureLogSink log;
  Save().SaveDealQuality_AddNewAmazing();
  Save().SaveDealQuality_AddNewAmazing();
  Save().SaveDealQuality_AddNewVeryBad();
  EXPECT_TRUE(log.Contains("Amazing Deal Count : 2"));
  EXPECT_TRUE(log.Contains("Very Bad Deal Count : 1"));
  EXPECT_EQ(Save().LoadDealQualityCount_GetAmazing(), 2);
}

// SaveEachTurnPopularity takes no arguments: the turn comes from the game flow and the value from
// the player, so both are set first. 44.5 is exact in binary and prints without stray digits.
TEST_F(SaveStoreTest, EachTurnPopularityIsStoredUnderTheGameFlowsTurn) {
  engine::CaptureLogSink log;
  Game.Flow->Turn = 3;
  Game.Player->Popularity = 44.5f;
  Save().SaveEachTurnPopularity();
  EXPECT_FLOAT_EQ(Save().GetEachTurnPopularity(3), 44.5f);
  EXPECT_TRUE(log.Contains("Save Turn 3 Popularity 44.5, save name : TurnPopularity_3"));
}

}  // namespace
