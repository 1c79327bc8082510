/*
 * Pins the stored form of the player record and how it is loaded, saved and changed. The first
 * tests compare the JSON key by key with kDefaults and send changed values through the store and
 * back. The next ones load from no text, an older text, broken texts and rows that are no text,
 * where the unreadable original must survive under a side key. The rest cover values made on first
 * read, date fields, the save clock, and coin changes, which are stored before listeners hear of
 * them. The device clock is shared, so each test that sets it also resets it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <functional>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "GameDataTestSupport.h"
#include "events/cards/MoreCardPackManager.h"
#include "framework/events/GameConst.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/json/Json.h"
#include "platform/time/DeviceClock.h"
#include "player_data/cloud/LocalSaveClock.h"
#include "player_data/record/ResourceEvents.h"

namespace {

using test::GameDataTest;
using test::Subscription;

// Every stored key of a new record, in stored order, with its default (compact JSON).
const std::vector<std::pair<std::string, std::string>> kDefaults = {
    {"welcomeBack",
     R"({"version":0,"lastActiveUtc":0,"lastActiveTrusted":false,"debugPreviousActivityUtc":0,"debugVisitStartedUtc":0,)"
     R"("debugPreviousActivityTrusted":false,"debugPreviousActivityUsesLegacy":false,"pendingPreviousUtc":0,)"
     R"("pendingReturnUtc":0,"pendingReturnLocalUtc":0,"pendingReturnTrusted":false,"laterOfflineReturns":[],)"
     R"("cycleId":"","tier":0,"offlineDays":0,"claimedSteps":0,"lastClaimUtc":0,"firstShownUtc":0,)"
     R"("lapseInitialized":false,"lapseDayUtc":0,"lapseDays":0,"trackingCycleId":"","participationIndex":0,)"
     R"("trackingOpenIndex":0,"trackingStageIndex":0})"},
    {"welcomeBackShortConfigCache", R"("")"},
    {"welcomeBackLongConfigCache", R"("")"},
    {"isNewUser", "true"},
    {"cachedJustStartFlag", "[]"},
    {"uid", R"("")"},
    {"coin", "200"},
    {"level", "1"},
    {"boosters", "[]"},
    {"_heart", "5"},
    {"_heartTimeStart", R"("")"},
    {"_heartTimeCheatBank", "0"},
    {"_isInfiHeart", "false"},
    {"_infiHeartTimeStart", R"("")"},
    {"_infiHeartDuration", "0"},
    {"isRemoveAds", "false"},
    {"isEnableSound", "true"},
    {"isEnableMusic", "true"},
    {"isEnableVibra", "true"},
    {"shownBoosterTutorials", "[]"},
    {"hasClickAnyRuvi", "false"},
    {"countUseReviveAds", "0"},
    {"countUseReviveAdsCurrentDay", "0"},
    {"isDoneRateUs", "false"},
    {"isDoneJoinFb", "false"},
    {"isDoneLikeFb", "false"},
    {"totalBoosterUsed", "0"},
    {"totalHeartAdsUsed", "0"},
    {"totalCoinAdsUsed", "0"},
    {"totalCoinMultRwUsed", "0"},
    {"currentDailyDay", "0"},
    {"claimedDays", "[]"},
    {"isDoneShowDaily", "false"},
    {"claimedChainOfferCount", "0"},
    {"buyIAPChainOfferCount", "0"},
    {"showChainOfferPopupDate", R"("")"},
    {"isShowedChainOfferTutorial", "false"},
    {"chainOfferOption", "0"},
    {"permernentIAPChainOfferCount", "0"},
    {"chainOfferTier", R"("")"},
    {"chainOfferUsingSegmentedStages", "false"},
    {"isDoneLogTimeSkipper", "false"},
    {"listAvatarSaveData", "[]"},
    {"listFrameSaveData", "[]"},
    {"listBadgeSaveData", "[]"},
    {"currentAvatar", R"("")"},
    {"currentFrame", R"("")"},
    {"currentBadge", R"("")"},
    {"playerName", R"("")"},
    {"listHomeData", "[]"},
    {"listFrameData", "[]"},
    {"startCoinOffersTime", R"("")"},
    {"coinOfferCycleCount", "0"},
    {"superCoinOfferCycleCount", "0"},
    {"isShowedThanksGivingTutorial", "false"},
    {"showThanksGivingPopupDate", R"("")"},
    {"isShowedUmbrellaTutorial", "false"},
    {"showUmbrellaPopupDate", R"("")"},
    {"isShowedAnniversaryTutorial", "false"},
    {"showAnniversaryPopupDate", R"("")"},
    {"ciwpl", R"({"isInitialized":false,"startedSession":false,"endedSession":false,"lastLoginUnixTime":0,)"
              R"("endEventUnixTime":0,"firstOpenPopup":false,"dailyOpenPopup":false,"purchasedIapIds":[],)"
              R"("canClaimReward":false,"stampedCount":0})"},
    {"_addBoxRemainSecondsUnixTime", "0"},
    {"_startAddBoxUnixTime", "0"},
    {"_endAddBoxUnixTime", "0"},
    {"maxLevelLastVer", "0"},
    {"maxLevelCurrentVer", "0"},
    {"currentLevelNotLoop", "0"},
    {"loopLevel", "0"},
    {"oldStartLoopLevel", "0"},
    {"isWinMaxLevelButNotLoadLoop", "false"},
    {"isPlayingLoopLastVer", "false"},
    {"passedOneDisplayLevelId", "0"},
    {"passedTwoDisplayLevelId", "0"},
    {"_startDoubleKeyUnixTime", "0"},
    {"_durationDoubleKeySeconds", "0"},
    {"hasSeenStreakAssistIntro", "false"},
    {"streakLevel", "0"},
    {"totalOocIapPurchaseAmount", "0.0"},
    {"hasStartWinStreak", "false"},
    {"unReClaimableRewards", "[]"},
    {"hardLevelKitStartTime", R"("")"},
    {"hardLevelKitEndTime", R"("")"},
    {"superHardLevelKitStartTime", R"("")"},
    {"superHardLevelKitEndTime", R"("")"},
    {"hardLevelKitStartLevel", "0"},
    {"superHardLevelKitStartLevel", "0"},
    {"lastShowHardLevelKitUIVer", "0"},
    {"lastShowSuperHardLevelKitUIVer", "0"},
    {"lastBuyHardLevelKitDate", R"("")"},
    {"lastBuySuperHardLevelKitDate", R"("")"},
    {"currentPackIndex", "1"},
    {"lastLoginUnixTime", "0"},
    {"recurringOneForAllOddWeekPivotTimeUnix", "0"},
    {"recurring_1_plus_1_concept", "1"},
    {"recurring_one_or_all_concept", "1"},
    {"_minLevelWhenUpdateStarterPackIapLogic", "0"},
    {"startPurchaseBonusReachLevel", "false"},
    {"purchaseBonusCycleCount", "0"},
    {"isSessionActive", "false"},
    {"isPurchaseBonusPurchaseBonusSessionJustStarted", "false"},
    {"lastShownPurchaseBonus", R"("")"},
    {"_triggerRemoteMusicBG", "true"},
    {"_musicBackgroundRemote", "0"},
    {"_coinSpendHistory", "[]"},
    {"_coinSpend8dHistory", "[]"},
    {"isShowedTokenCollectionTutorial", "false"},
    {"tokenKeyTypeCount", "0"},
    {"timeStartPlayCardAlbumEvent", R"("")"},
    {"cardPackStreakOpen", "[]"},
    {"isClaimFreeStartSeason", "false"},
    {"lastFreeStartPackSeasonKey", R"("")"},
    {"isShowTutDone", "false"},
    {"moreCardPack", "false"},
    {"star", "0"},
    {"placeClaimCardPack", R"("")"},
    {"startAnniversary1Plus2ReachLevel", "false"},
    {"anniversary1Plus2CycleCount", "0"},
    {"isAnniversarySessionActive", "false"},
    {"isAnniversary1Plus2SessionJustStarted", "false"},
    {"lastShownAnniversary1Plus2", R"("")"},
    {"startBirthdayIap2ReachLevel", "false"},
    {"birthdayIap2CycleCount", "0"},
    {"isBirthdayIap2SessionActive", "false"},
    {"isBirthdayIap2SessionJustStarted", "false"},
    {"lastShownBirthdayIap2", R"("")"},
    {"timeUserStartGame", R"("")"},
    {"countInterAdsShowed", "0"},
    {"dailyNoAdsProgress",
     R"({"stateVersion":1,"deviceDate":"","count":0,"nextThreshold":0,"pending":false,"hasShownOfferToday":false})"},
    {"hasTriggeredFirstNoAdsPrompt", "false"},
    {"_forcedPopupFlags", "[]"},
    {"levelProgressionSnapshot", R"({"targetSet":"","from":0,"to":0,"levelIds":[],"version":""})"},
    {"_specialDealTimeStart", R"("")"},
    {"_isSpecialLastChance", "false"},
    {"_specialDealPriceId", "0"},
    {"_isNewSpecialDealLogic", "false"},
    {"_isSpecialDealOpenFirstTime", "false"},
    {"surveyProgress",
     R"({"surveyId":"","linkClicked":false,"rewardClaimed":false,"lastShownDate":"","shownCount":0,)"
     R"("lastSessionDate":"","completedSurveyIds":[]})"},
    {"noAdTimeExpiryUtc", "0"},
    {"noAdTimeLastGrantSeconds", "0"},
    {"rvTicket", "0"},
    {"vipPassSlot", "0"},
    {"vipPassExpiryUtc", "0"},
    {"vipPassLastGrantSeconds", "0"},
    {"vipPassLastClaimDay", "0"},
    {"vipPassGiftsRemaining", "0"},
    {"vipPassFirstPopupShown", "false"},
    {"vipPassPurchaseCount", "0"},
    {"processedIapTransactions", "[]"},
};

// Joins the pairs without any spaces, as the record writes itself. The comparison is on the whole
// text, so a key that is added, dropped or moved has to be changed in kDefaults too.
std::string ExpectedNewRecordText() {
    std::string text = "{";
    for (size_t i = 0; i < kDefaults.size(); ++i) {
        if (i) text += ",";
        text += "\"" + kDefaults[i].first + "\":" + kDefaults[i].second;
    }
    return text + "}";
}

// A value of another kind than the default, for every key: numbers move, flags flip, texts and
// lists get content, nested records get one changed member. Values the load keeps inside a
// domain (the heart counts, the moments) move inside it.
platform::OrderedJson ChangedValue(const std::string& key, const platform::OrderedJson& value) {
    using J = platform::OrderedJson;
    // The general integer rule below would give 5 + 6 + 3 = 14 here, which the load would not
    // leave alone.
    if (key == "_heart") return 7;
    if (key == "_heartTimeCheatBank") return 2;
    // Lower case lets one search find both "_heartTimeStart" and "timeUserStartGame".
    std::string lower = key;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The type is checked as well because keys such as "lastLoginUnixTime" hold numbers. The day
    // comes from the key's length: "_heartTimeStart" has 15 characters and gets 2025-01-25. The
    // +07:00 offset must come back unchanged, so a load that converted the moment to another zone
    // would fail.
    if (value.is_string() &&
        (lower.find("time") != std::string::npos || lower.find("date") != std::string::npos))
        return "2025-01-2" + std::to_string(key.size() % 10) + "T18:30:05.0000000+07:00";
    if (value.is_boolean()) return !value.get<bool>();
    // 12.5 has an exact binary form, so it is written back with the same digits.
    if (value.is_number_float()) return 12.5;
    // The key's length makes values differ between keys that share a default, so fields mixed up
    // in reading or writing can show. For "coin" it is 200 + 4 + 3 = 207.
    if (value.is_number_integer()) return value.get<int64_t>() + static_cast<int64_t>(key.size()) + 3;
    // The quotes and the letter outside ASCII have to survive escaping in both directions.
    if (value.is_string()) return "t_" + key + " \"quoted\" ü";
    if (value.is_object()) {
        J changed = value;
        // Only the first integer member is changed, such as "version" in welcomeBack or
        // "shownCount" in surveyProgress; the other members must come back with their defaults.
        for (auto& [member, inner] : changed.items()) {
            if (inner.is_number_integer()) {
                inner = 9;
                break;
            }
        }
        return changed;
    }
    // From here on the value is an empty list, which says nothing about its elements, so the key
    // decides their shape. The entry with count 0 checks that an empty stock is not dropped.
    if (key == "boosters") return J::parse(R"([{"type":2,"count":3},{"type":4,"count":0}])");
    if (key == "shownBoosterTutorials") return J::parse(R"([{"type":1,"shown":true}])");
    // Matches the avatar, frame and badge entry lists. "listHomeData" also starts with "list" but
    // lacks "SaveData", so it gets plain texts at the end.
    if (key.rfind("list", 0) == 0 && key.find("SaveData") != std::string::npos)
        return J::parse(R"([{"type":"Cat","amountToUnlock":4,"isUnlocked":true}])");
    if (key == "claimedDays") return J::parse("[0,1,2]");
    if (key == "_coinSpendHistory" || key == "_coinSpend8dHistory")
        return J::parse(R"([{"date":"2026-12-20","amount":120}])");
    // The type -1 must pass through as it stands; the load may not drop or correct it.
    if (key == "cardPackStreakOpen") return J::parse(R"([{"type":-1,"count":2},{"type":9,"count":1}])");
    return J::parse(R"(["a","b"])");
}

// The first half checks the order and defaults of a complete new record. The second reads each key
// alone, so a wrong default is named by its key instead of being lost in one long text.
TEST_F(GameDataTest, NewRecordHoldsEveryKeyInOrderWithItsDefault) {
    auto data = GameData::CreateGameData();
    EXPECT_EQ(data->ToJson(), ExpectedNewRecordText());

    // And each default read back from a text that has only that key.
    for (const auto& [key, value] : kDefaults) {
        auto single = platform::JsonUtility::FromJson<GameData>("{\"" + key + "\":" + value + "}");
        auto plain = std::make_unique<GameData>();
        // A text without isNewUser belongs to an existing player and reads as false. Only the text
        // that carries this key with true may give a new user.
        plain->isNewUser = key == "isNewUser";
        EXPECT_EQ(single.ToJson(), plain->ToJson()) << key;
    }
}

TEST_F(GameDataTest, EveryKeyRoundTripsByteExactThroughTheStore) {
    // Starting from a real new record means a key added to the record later is included without
    // touching this test.
    auto doc = *platform::TryParseOrderedJson(GameData::CreateGameData()->ToJson());
    for (auto& [key, value] : doc.items()) value = ChangedValue(key, value);
    // Put into the store directly, not through a record, so the load is tested on text that the
    // record did not write itself.
    Store().SetString(GameData::Key, platform::CompactText(doc));

    GameData& loaded = Loaded();
    const std::string written = loaded.ToJson();
    auto reread = *platform::TryParseOrderedJson(written);
    // Checked key by key first, so that a failure names the key. The byte comparison afterwards
    // covers order and formatting.
    for (auto& [key, value] : doc.items()) EXPECT_EQ(reread[key], value) << key;

    GameData::Save(false);
    EXPECT_EQ(StoredText(), written);
    EXPECT_EQ(Loaded().ToJson(), written);  // stable: a second trip changes nothing
    // ChangedValue added the length of "coin", 4, and 3 to the default of 200.
    EXPECT_EQ(GameData::Instance()->Coin(), 200 + 4 + 3);
    EXPECT_EQ(GameData::Instance()->boosters.size(), 2u);
}

// A missing key counts as a first start and gives a new record in memory only. The store stays
// without the key until something saves.
TEST_F(GameDataTest, FirstStartInstallsANewPlayerAndWritesNothing) {
    GameData& data = Loaded();
    EXPECT_TRUE(data.isNewUser);
    EXPECT_EQ(data.Coin(), 200);
    EXPECT_EQ(data.Level(), 1);
    EXPECT_EQ(data.Heart(), 5);
    EXPECT_TRUE(data.IsEnableSound() && data.IsEnableMusic() && data.IsEnableVibra());
    EXPECT_EQ(data.CurrentPackIndex(), 1);
    EXPECT_EQ(data.Recurring1Plus1Concept(), 1);
    EXPECT_EQ(data.RecurringOneOrAllConcept(), 1);
    // These two members have defaults but no key in the stored text, so a load cannot bring other
    // values for them.
    EXPECT_EQ(data.STT, 0);
    EXPECT_EQ(data.Amount, 1);
    EXPECT_FALSE(Store().HasKey(GameData::Key));
}

// Keys the text lacks take the defaults of a new record, also inside a nested record that is only
// partly there: welcomeBack brings its version and nothing else.
TEST_F(GameDataTest, AnOlderTextWithFewerKeysLoadsWithTheNewDefaults) {
    Store().SetString(GameData::Key,
                      R"({"isNewUser":false,"coin":50,"level":7,"boosters":[{"type":3,"count":2}],)"
                      R"("someRetiredKey":{"x":1},"welcomeBack":{"version":2}})");
    GameData& data = Loaded();
    EXPECT_FALSE(data.isNewUser);
    EXPECT_EQ(data.Coin(), 50);
    EXPECT_EQ(data.Level(), 7);
    ASSERT_EQ(data.boosters.size(), 1u);
    EXPECT_EQ(data.boosters[0].type, BoosterType::KnitPicker);
    EXPECT_EQ(data.rvTicket, 0);
    EXPECT_EQ(data.Recurring1Plus1Concept(), 1);
    EXPECT_EQ(data.welcomeBack.version, 2);
    // This default is 1, so it shows that a missing nested record is built with its own defaults
    // and not just zeroed.
    EXPECT_EQ(data.dailyNoAdsProgress.stateVersion, 1);
    EXPECT_TRUE(data.levelProgressionSnapshot.IsEmpty());
    // Missing nested records are written with their defaults; unknown keys are dropped.
    auto written = *platform::TryParseOrderedJson(data.ToJson());
    EXPECT_TRUE(written["surveyProgress"].is_object());
    EXPECT_TRUE(written["ciwpl"].is_object());
    EXPECT_FALSE(written.contains("someRetiredKey"));
}

struct CorruptCase {
    // Becomes part of the generated test's name, so googletest allows only letters, digits and
    // underscores here.
    const char* name;
    const char* text;
    const char* reason = nullptr;  // for a text that parses: what the log line names
};

// googletest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const CorruptCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the shared fixture with the parameter interface, which TEST_P needs in order to offer
// GetParam.
class CorruptRecord : public GameDataTest, public ::testing::WithParamInterface<CorruptCase> {};

// An empty text counts as corrupt too, unlike a missing key, which is a first start. In both
// situations the player gets a new record, but here the old text must be kept.
TEST_P(CorruptRecord, IsKeptAsideLoggedAndReplacedByANewRecord) {
    const std::string text = GetParam().text;
    Store().SetString(GameData::Key, text);
    // The side key ends in the current Unix second, so the clock is fixed to make that name
    // predictable.
    platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(1790000000));
    platform::ScopedLogCapture log;

    GameData& data = Loaded();

    EXPECT_TRUE(data.isNewUser);
    EXPECT_EQ(data.Coin(), 200);
    EXPECT_TRUE(log->Contains(platform::LogType::Error,
                              "[GameData] The stored record \"new_game_data\" cannot be read"));
    const std::string sideKey = std::string(GameData::CorruptKeyPrefix) + "1790000000";
    if (GetParam().reason) {
        EXPECT_TRUE(log->Contains(
            platform::LogType::Error,
            std::string("cannot be read (") + GetParam().reason + "); kept it under \"" + sideKey + "\""));
    }
    // The second argument is returned for a missing key. It tells "nothing was kept" from an empty
    // text that was kept, which matters for the Empty case.
    EXPECT_EQ(Store().GetString(sideKey, "<none>"), text);
    EXPECT_EQ(StoredText(), text);  // nothing overwrote it yet

    // A second corrupt load in the same second keeps both texts.
    Store().SetString(GameData::Key, "{");
    GameData::Load();
    // The name for this second is already in use, so "_1" is added and the first copy is not
    // overwritten.
    EXPECT_EQ(Store().GetString(sideKey + "_1", "<none>"), "{");
    EXPECT_EQ(Store().GetString(sideKey, "<none>"), text);
    platform::DeviceClock::Reset();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CorruptRecord,
    ::testing::Values(
        CorruptCase{"NotJson", "coin=200;level=9"}, CorruptCase{"Truncated", R"({"coin":12,"lev)"},
        CorruptCase{"NotAnObject", "[1,2,3]"}, CorruptCase{"Empty", ""}),
    // A text that parses but holds a value of the wrong kind loads the rest:
    // GameDataWrongKindTest.cpp.
    [](const auto& info) { return std::string(info.param.name); });

// A row under the record's key that is no text, as another program or a hand edit may leave
// it: the store cannot hand it over, so the record must not take it for a first start and
// save over it.
TEST_F(GameDataTest, ARecordRowThatIsNoTextIsKeptExactlyBeforeANewRecordIsSaved) {
    // One row to plant in the store's table: the content of its type column, its value, and the
    // reason that the log line must give in brackets.
    struct Row {
        const char* type;
        const char* value;  // an SQL literal
        const char* reason;
    };
    const std::vector<Row> rows = {
        {"string", "x'7b22636f696e223a3930307d'", "a string row holding a blob"},
        {"string", "NULL", "a string row holding null"},
        {"string", "900", "a string row holding an integer"},
        {"int", "900", "it holds an int, not a text"},
        {"record", "'{\"coin\":900}'", "unknown type 'record'"},
    };
    // Opens the database file directly, past the store, since the store's own calls could not
    // plant such rows. It is used only while the engine is closed, and the connection is closed
    // again on each call. The result holds the first column of each row returned.
    auto sql = [&](const std::string& statement) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open((dir.path() / "device.db").c_str(), &db), SQLITE_OK);
        std::vector<std::string> answers;
        // The lambda captures nothing, so it can serve as a C callback; the result vector travels
        // through the void pointer. Returning 0 tells SQLite to go on with the next row.
        auto collect = [](void* out, int, char** text, char**) {
            // SQLite hands over a null pointer for an SQL NULL, which a string cannot be built
            // from.
            static_cast<std::vector<std::string>*>(out)->push_back(text[0] ? text[0] : "NULL");
            return 0;
        };
        EXPECT_EQ(sqlite3_exec(db, statement.c_str(), collect, &answers, nullptr), SQLITE_OK) << statement;
        sqlite3_close(db);
        return answers;
    };
    auto rowOf = [&](const std::string& key) {
        // Describes a row by its declared type, its SQLite storage class and its value as a
        // literal, such as "string|integer|900". With quote, even a NULL value gives text, so
        // joining the parts does not turn the whole answer into NULL.
        auto found = sql("SELECT type || '|' || typeof(value) || '|' || quote(value) FROM kv WHERE key = '" +
                         key + "'");
        return found.empty() ? std::string("<none>") : found[0];
    };
    platform::EngineOptions options;
    options.dataDir = dir.path();
    const std::string sideKey = std::string(GameData::CorruptKeyPrefix) + "1790000000";
    // Resets the clock from a destructor, so it happens whichever way the test ends.
    struct ClockReset {
        ~ClockReset() { platform::DeviceClock::Reset(); }
    } clockReset;

    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.type) + " " + row.value);
        // The engine is closed before the file is changed from outside and started again
        // afterwards, so it reads the planted row afresh.
        engine.reset();
        // Emptying the table also removes the side copy of the previous row. Without that the same
        // fixed second would give a key with "_1" and the expected name would not match.
        sql(std::string("DELETE FROM kv; INSERT INTO kv VALUES('new_game_data', '") + row.type + "', " +
            row.value + ")");
        // Noted before the engine runs, as the measure for the copy checked at the end.
        const std::string stored = rowOf(GameData::Key);
        engine = std::make_unique<platform::Engine>(options);
        platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(1790000000));
        {
            platform::ScopedLogCapture log;
            GameData& data = Loaded();
            EXPECT_TRUE(data.isNewUser);
            EXPECT_TRUE(log->Contains(platform::LogType::Error,
                                      "[GameData] The stored record \"new_game_data\" cannot be read (" +
                                          std::string(row.reason) + "); kept it under \"" + sideKey + "\""));
        }
        // The moment of danger: the new record now replaces the row, so the old content can
        // survive only in the copy.
        GameData::Save(false);
        engine.reset();
        // Type, storage class and value must all match, so a copy turned into text on the way
        // would fail.
        EXPECT_EQ(rowOf(sideKey), stored);
        // "string|text|" has 12 characters. The record's own key now holds a normal text row
        // again.
        EXPECT_EQ(rowOf(GameData::Key).substr(0, 12), "string|text|");
        // The fixture is left with a running engine, also after the last row.
        engine = std::make_unique<platform::Engine>(options);
    }
}

TEST_F(GameDataTest, LenientReadsThatKeepTheValueAreNotCorrupt) {
    // Here 12.9 is cut to 12, an integer is taken for the float field, nulls are accepted, and the
    // unknown "x" is ignored; none of it may count as corruption.
    Store().SetString(GameData::Key,
                      R"({"level":5,"coin":12.9,"uid":null,"claimedDays":null,"totalOocIapPurchaseAmount":3,"x":"y"})");
    // This one capture spans all three loads below, so the error count has to stay at 0
    // throughout.
    platform::ScopedLogCapture log;
    GameData& data = Loaded();
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
    EXPECT_EQ(data.Coin(), 12);
    EXPECT_FLOAT_EQ(data.totalOocIapPurchaseAmount, 3.0f);

    // A text the document parser refuses but the record reader mends keeps the player's progress.
    Store().SetString(GameData::Key, std::string(R"({"level":77,"playerName":"Mai)") + "\xff" + R"("})");
    GameData& mended = Loaded();
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
    EXPECT_EQ(mended.Level(), 77);
    // The three bytes are U+FFFD, the replacement character, standing in for the one bad byte.
    EXPECT_EQ(mended.PlayerName(), "Mai\xEF\xBF\xBD");

    // Such a text has never been judged: a value of the wrong type in it keeps the default and
    // the rest of the progress stays.
    Store().SetString(GameData::Key,
                      std::string(R"({"level":78,"coin":"many","playerName":"Mai)") + "\xff" + R"("})");
    GameData& unjudged = Loaded();
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
    EXPECT_EQ(unjudged.Level(), 78);
    // The text "many" is no number, so the coin keeps the default of 200 while the level beside it
    // is loaded.
    EXPECT_EQ(unjudged.Coin(), 200);
}

TEST_F(GameDataTest, UidIsCreatedOnceAndSaved) {
    GameData& data = Loaded();
    // The first read creates the id and saves it at once, without a call to Save, so that a
    // restart finds the same one.
    const std::string uid = data.Uid();
    // 36 is the length of a GUID written with hyphens: 32 hex digits and 4 hyphens.
    EXPECT_EQ(uid.size(), 36u);
    EXPECT_EQ(data.Uid(), uid);
    EXPECT_NE(StoredText().find("\"uid\":\"" + uid + "\""), std::string::npos);
    EXPECT_EQ(Loaded().Uid(), uid);
}

TEST_F(GameDataTest, IsoDateFieldsReadAndWriteTheRoundTripText) {
    GameData& data = Loaded();
    // An empty text reads differently by field. This one gives the largest date and stays empty,
    // while the coin offer start below gives the smallest date and the read writes that date into
    // the field.
    EXPECT_EQ(data.TimeUserStartGame(), platform::DateTime::MaxValue());
    EXPECT_TRUE(data.timeUserStartGame.empty());
    EXPECT_EQ(data.StartCoinOffersTime(), platform::DateTime::MinValue());
    EXPECT_EQ(data.startCoinOffersTime, platform::DateTime::MinValue().ToString("o"));
    EXPECT_FALSE(Store().HasKey(GameData::Key));  // the repair is not saved

    const platform::DateTime when(2026, 12, 24, 18, 30, 5, platform::DateTimeKind::Utc);
    // This setter saves at once, in contrast to the umbrella date further down.
    data.SetStartCoinOffersTime(when);
    EXPECT_EQ(data.startCoinOffersTime, "2026-12-24T18:30:05.0000000Z");
    EXPECT_NE(StoredText().find("2026-12-24T18:30:05.0000000Z"), std::string::npos);
    // Ticks are compared, so the round trip through text must keep the moment to the full
    // precision.
    EXPECT_EQ(Loaded().StartCoinOffersTime().Ticks(), when.Ticks());

    // Loaded was called again above, so the record is reached through Instance from here on
    // instead of through the earlier reference.
    GameData::Instance()->SetLastShowUmbrellaDate(when);  // written with the next save only
    EXPECT_EQ(StoredText().find("showUmbrellaPopupDate\":\"2026"), std::string::npos);

    // Only an empty text has a fallback; other text that is no date makes the getter throw.
    GameData::Instance()->hardLevelKitEndTime = "not a date";
    EXPECT_THROW(GameData::Instance()->HardLevelKitEndTime(), platform::FormatException);
}

TEST_F(GameDataTest, SaveStampsTheLocalSaveClockOnlyWhenAsked) {
    GameData& data = Loaded();
    platform::DeviceClock::SetUtcNow(platform::DateTime(2026, 1, 2, 3, 4, 5, platform::DateTimeKind::Utc));
    // False writes the record but leaves the save clock alone, so it still reads 0 although the
    // key now exists.
    GameData::Save(false);
    EXPECT_TRUE(Store().HasKey(GameData::Key));
    EXPECT_EQ(LocalSaveClock::Get(), 0);
    // A real change by the player saves and stamps the clock with the fixed device time.
    data.SetPlayerName("Mai");
    const int64_t stamped = LocalSaveClock::Get();
    EXPECT_EQ(stamped, platform::DateTime(2026, 1, 2, 3, 4, 5, platform::DateTimeKind::Utc).Ticks());
    // Moves time on, because a second stamp at the same moment could not be told from no stamp at
    // all.
    platform::DeviceClock::Advance(platform::TimeSpan::FromSeconds(30));
    data.SetLastLoginUnixTime(99);  // the login-time record does not count as progress
    EXPECT_EQ(LocalSaveClock::Get(), stamped);
    EXPECT_NE(StoredText().find("\"lastLoginUnixTime\":99"), std::string::npos);
    platform::DeviceClock::Reset();
}

// The manager keeps a flag of its own, which Load sets from the record. With no record installed,
// restoring it gives false and does not keep the earlier true.
TEST_F(GameDataTest, LoadTellsTheCardPackManager) {
    Store().SetString(GameData::Key, R"({"moreCardPack":true})");
    GameData::Load();
    EXPECT_TRUE(MoreCardPackManager::MoreCardPack());
    GameData::Install(nullptr);
    MoreCardPackManager::RestoreFromGameData();
    EXPECT_FALSE(MoreCardPackManager::MoreCardPack());
}

// ---- coins and the hub ----

TEST_F(GameDataTest, AThrowingCoinListenerLeavesTheChangeSaved) {
    GameData& data = Loaded();
    std::vector<int> seen;
    // Subscribed before the thrower, and listeners run in that order, so it still hears of both
    // changes.
    const Subscription watcher(
        GameConst::OnChangeCoin,
        platform::Delegate<ChangeCoinArgs>([&](ChangeCoinArgs e) { seen.push_back(e.CurrentCoin); }));
    const Subscription thrower(
        GameConst::OnChangeCoin,
        platform::Delegate<ChangeCoinArgs>([](ChangeCoinArgs) { throw std::runtime_error("bar broke"); }));

    // The exception reaches the caller, but the save came first: 200 - 50 leaves 150 in the store,
    // and the 30 added next make it 180.
    EXPECT_THROW((void)data.ConsumeCoin(50, "booster", "shop"), std::runtime_error);
    EXPECT_NE(StoredText().find("\"coin\":150"), std::string::npos);
    EXPECT_THROW(data.AddCoin(30, "win", "level"), std::runtime_error);
    EXPECT_NE(StoredText().find("\"coin\":180"), std::string::npos);
    EXPECT_EQ(seen, (std::vector<int>{150, 180}));  // listeners before the thrower still ran, in order
}

// The expected list fixes the order of reports: resource event, then coin event, then the
// collected-coins hook. The negative amount is passed on as -50 in the resource event but moves
// the balance by 0 and does not reach the hook.
TEST_F(GameDataTest, AddCoinIgnoresANegativeAmountButStillReports) {
    GameData& data = Loaded();
    std::vector<std::string> order;
    const Subscription resources(
        ResourceEvents::OnResource, platform::Delegate<const ResourceEvent&>([&](const ResourceEvent& e) {
            order.push_back((e.earn ? "earn " : "spend ") + e.name + " " + std::to_string(e.amount));
        }));
    const Subscription coins(
        GameConst::OnChangeCoin, platform::Delegate<ChangeCoinArgs>([&](ChangeCoinArgs e) {
            order.push_back(std::string("coin ") + (e.IsAddition ? "+" : "-") + std::to_string(e.DeltaCoin) +
                            " = " + std::to_string(e.CurrentCoin));
        }));
    // A hook from the shared fixture. It is called for coins gained, so the spend at the end adds
    // no line for it.
    coinsCollected = [&](int32_t n) { order.push_back("thanksgiving " + std::to_string(n)); };

    data.AddCoin(-50, "r", "p");
    data.AddCoin(20, "r", "p");
    // 200 + 20 = 220, so this spends the exact balance, which is allowed. DeltaCoin is the size of
    // the change, and IsAddition gives the direction.
    EXPECT_TRUE(data.ConsumeCoin(220, "r", "p"));
    EXPECT_EQ(data.Coin(), 0);
    EXPECT_EQ(order,
              (std::vector<std::string>{"earn coin -50", "coin +0 = 200", "earn coin 20", "coin +20 = 220",
                                        "thanksgiving 20", "spend coin 220", "coin -220 = 0"}));
}

// A spend the balance cannot cover must not leave a debt, nor tell analytics, the hub or the
// day's spend history that it happened.
TEST_F(GameDataTest, ASpendLargerThanTheBalanceIsRefusedAndChangesNothing) {
    struct Case {
        const char* name;
        std::function<bool(GameData&)> spend;
    };
    // The amounts lie just above what is held: 201 of 200 coins, 4 of 3 hearts, 3 of 2 boosters, 1
    // of none. The lowest int has no positive counterpart in 32 bits, so negating it to compare
    // with the stock would overflow; it must be refused like the others.
    const std::vector<Case> cases = {
        {"coins", [](GameData& d) { return d.ConsumeCoin(201, "booster", "shop"); }},
        {"hearts", [](GameData& d) { return d.ConsumeHeart(4, "play", "level"); }},
        {"boosters", [](GameData& d) { return d.AddCount(BoosterType::MagicBox, -3, "use", "level"); }},
        {"a booster never held",
         [](GameData& d) { return d.AddCount(BoosterType::Clean, -1, "use", "level"); }},
        {"the lowest int of boosters",
         [](GameData& d) {
             return d.AddCount(BoosterType::MagicBox, std::numeric_limits<int32_t>::min(), "u", "l");
         }},
    };
    GameData& data = Loaded();
    data._heart = 3;
    data.boosters = {{BoosterType::MagicBox, 2}};
    // Saved so that the stored text and the record's own text are equal at the start, and one copy
    // can serve as the measure for both.
    GameData::Save(false);
    const std::string before = StoredText();
    std::vector<std::string> events;
    const Subscription resources(ResourceEvents::OnResource,
                                 platform::Delegate<const ResourceEvent&>([&](const ResourceEvent& e) {
                                     events.push_back("resource " + e.name);
                                 }));
    const Subscription coins(GameConst::OnChangeCoin, platform::Delegate<ChangeCoinArgs>(
                                                          [&](ChangeCoinArgs) { events.push_back("coin"); }));
    const Subscription hearts(
        GameConst::OnChangeHeart,
        platform::Delegate<ChangeHeartArgs>([&](ChangeHeartArgs) { events.push_back("heart"); }));
    const Subscription boosters(
        GameConst::OnChangeBooster,
        platform::Delegate<ChangeBoosterArgs>([&](ChangeBoosterArgs) { events.push_back("booster"); }));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so that the single warning expected belongs to that case.
        platform::ScopedLogCapture log;
        EXPECT_FALSE(c.spend(data));
        EXPECT_EQ(log->Count(platform::LogType::Warning), 1);
        EXPECT_TRUE(events.empty());
        // The text contains the spend histories as well, so this also proves that no entry was
        // made there. Since nothing changes, the same copy holds for all cases.
        EXPECT_EQ(data.ToJson(), before);
        EXPECT_EQ(StoredText(), before);
    }
}

TEST_F(GameDataTest, CoinSpendHistoryKeepsOneEntryPerDayAndPrunesAfterThirtyDays) {
    // Fixed so that both spends fall on the same day and the ages of the entries below are exact.
    platform::DeviceClock::SetUtcNow(platform::DateTime(2026, 12, 26, 12, 0, 0, platform::DateTimeKind::Utc));
    GameData& data = Loaded();
    const platform::DateTime today = platform::DateTime::Today();
    // One entry on each side of the limit: the one 30 days old is removed by the next spend, the
    // one 29 days old stays.
    data._coinSpendHistory = {{(today - platform::TimeSpan::FromDays(30)).ToString("yyyy-MM-dd"), 7},
                              {(today - platform::TimeSpan::FromDays(29)).ToString("yyyy-MM-dd"), 8}};
    ASSERT_TRUE(data.ConsumeCoin(10, "r", "p"));
    ASSERT_TRUE(data.ConsumeCoin(15, "r", "p"));
    // The two spends share one entry for today, 10 + 15 = 25, next to the old entry of 8. The
    // entry of 7 is gone.
    ASSERT_EQ(data._coinSpendHistory.size(), 2u);
    EXPECT_EQ(data._coinSpendHistory[0].amount, 8);
    EXPECT_EQ(data._coinSpendHistory[1].date, GameData::TodayString());
    EXPECT_EQ(data._coinSpendHistory[1].amount, 25);
    // The eight-day list is kept separately and received only today's spends, merged in the same
    // way.
    ASSERT_EQ(data.CoinSpend8dHistory().size(), 1u);
    EXPECT_EQ(data.CoinSpend8dHistory()[0].amount, 25);
    platform::DeviceClock::Reset();
}

}  // namespace
