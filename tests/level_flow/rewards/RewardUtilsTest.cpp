/*
 * Checks RewardUtils in turn: granting, amount texts, profile sprites, fly-out animations and the
 * success popup. A base fixture starts an engine over a temporary data folder, loads a player
 * record and collects resource events, and derived fixtures add a resource folder or a small UI
 * scene. The grant cases compare what a grant leaves behind: the live record, the stored text of
 * that record, the events sent, the recorder's list and the log. Managers, routings and listeners
 * are installed globally, so whatever a case puts in place has to come out again before the object
 * behind it goes out of scope.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "ads/NoAdsTime.h"
#include "ads/RuzIRE.h"
#include "boot/wiring/Wiring.h"
#include "events/EventService.h"
#include "events/cards/CardData.h"
#include "framework/events/GameConst.h"
#include "ui_kit/frames/FrameManager.h"
#include "level_flow/rewards/RewardEventRouting.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"
#include "player_data/record/MiniGameData1.h"
#include "player_data/record/ResourceEvents.h"
#include "shop/deals/pick_your_poison/NightmareIapPayload.h"
#include "shop/deals/pick_your_poison/NightmareIapService.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "support/ProcessState.h"
#include "support/TempDir.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/widgets/EffectUIManager.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

using Type = Reward::Type;

class RewardUtilsTest : public ::testing::Test {
  protected:
    // The empty path means no resource folder. A derived fixture that needs files writes them
    // first and then calls StartEngine with its own folder.
    void SetUp() override {
        StartEngine({});
    }

    // The order matters: the engine must exist before the card data and the player record are
    // read, since both come from its store. The listener is added after the load, so events raised
    // while loading are not collected.
    void StartEngine(const std::filesystem::path& resourceDir) {
        // The foundation's hooks into the features, as the boot wires them.
        wiring::Foundation();
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resourceDir;
        engine = std::make_unique<platform::Engine>(options);
        CardData::Reset();  // read from this test's store
        GameData::Load();
        // Taken once and not updated by a later GameData::Install. A case that installs another
        // record has to go through GameData::Instance() instead.
        record = GameData::Instance();
        ResourceEvents::OnResource.Add(onResource);
        wiring::LevelFlow();  // the features' reward-type handlers
    }

    // Runs after a fatal assertion too, so the clean-up does not depend on a case reaching its
    // end. The engine is still alive here, as it is destroyed only with the fixture.
    void TearDown() override {
        wiring::UnwireFoundation();
        wiring::UnwireLevelFlow();
        // The delegate captures this fixture, so leaving it subscribed would let the next case's
        // events call into a destroyed object.
        ResourceEvents::OnResource.Remove(onResource);
        GameData::Install(nullptr);
        MiniGameData1::SetInstance(nullptr);
        // A case that stopped half way must not leave its own manager installed, nor German on.
        platform::LocalizationManager::SetInstance(nullptr);
        test::ResetLanguage();
    }

    std::string Stored() { return engine->Store()->GetString(GameData::Key, "<none>"); }
    // Keeps the order of sending and drops events that are not earnings, so a case can compare the
    // whole list and catch extra or repeated names as well as missing ones.
    std::vector<std::string> EarnNames() const {
        std::vector<std::string> names;
        for (const auto& e : events)
            if (e.earn) names.push_back(e.name);
        return names;
    }

    // Declared before the engine, so it is destroyed after it and the folder outlives the store
    // that uses it.
    test::TempDir data;
    std::unique_ptr<platform::Engine> engine;
    GameData* record = nullptr;
    std::vector<ResourceEvent> events;
    // A member rather than a temporary, because Remove needs the same delegate that was passed to
    // Add.
    platform::Delegate<const ResourceEvent&> onResource{
        [this](const ResourceEvent& e) { events.push_back(e); }};
    platform::ScopedLogCapture log;
};

// ---- granting ----

TEST_F(RewardUtilsTest, EachRewardTypeChangesAFreshRecordByItsRule) {
    struct Case {
        Reward reward;
        std::vector<std::string> earned;  // analytics earn names, in order
        // Left null for a reward that must not change the record's saved text. The loop then
        // demands equal text before and after instead of a change.
        std::function<void(GameData&)> check;
    };
    // Read before any grant, so the NoAdTime row allows two seconds of drift around 60 minutes *
    // 60 = 3600 seconds.
    const int64_t now = NoAdsTime::Now();
    // A new record holds 200 coins, so 100 more give 300. Time rewards are given in minutes and
    // several are stored in seconds: AddBoxTime 10 becomes 600 and DoubleToken 15 becomes 900,
    // while the infinite heart duration stays at 30. For Avatar and Frame the amount is the number
    // of the item to unlock, not a quantity.
    const std::vector<Case> cases = {
        {{Type::Coins, 100}, {"coin"}, [](GameData& d) { EXPECT_EQ(d.Coin(), 300); }},
        {{Type::HeartTime, 30},
         {"infi_heart"},
         [](GameData& d) {
             EXPECT_TRUE(d.IsInfiHeart());
             EXPECT_EQ(d._infiHeartDuration, 30);
         }},
        {{Type::AddSlot, 2},
         {"add_hole"},
         [](GameData& d) { EXPECT_EQ(d.GetCount(BoosterType::AddSlot), 2); }},
        {{Type::Clean, 3}, {"clean"}, [](GameData& d) { EXPECT_EQ(d.GetCount(BoosterType::Clean), 3); }},
        {{Type::MagicBox, 4},
         {"magic_box"},
         [](GameData& d) { EXPECT_EQ(d.GetCount(BoosterType::MagicBox), 4); }},
        {{Type::NoAd, 1},
         {},
         [](GameData& d) {
             // Removing ads has to reach the ad layer as well as the record, so both are asked.
             EXPECT_TRUE(d.IsRemoveAds());
             EXPECT_TRUE(RuzIRE::IsNoAds());
             EXPECT_FALSE(RuzIRE::IsBannerShown());
         }},
        // Hearts from a reward carry no placement, so they send no earn event.
        {{Type::HeartBonus, 3}, {}, [](GameData& d) { EXPECT_EQ(d.Heart(), 4); }},
        {{Type::Avatar, 6}, {"avatar"}, [](GameData& d) { EXPECT_TRUE(d.IsAvatarUnlock("Owl")); }},
        {{Type::AddBoxTime, 10},
         {"add_box_time"},
         [](GameData& d) {
             EXPECT_EQ(d._addBoxRemainSecondsUnixTime, 600);
             EXPECT_EQ(d.GetAddBoxEndTime() - d.GetAddBoxStartTime(), 600);
         }},
        {{Type::DoubleToken, 15},
         {"double_key_time"},
         [](GameData& d) { EXPECT_EQ(d.GetDoubleKeyEndTime() - d.GetDoubleKeyStartTime(), 900); }},
        // The card door reports the pack under the placement the reward path recorded.
        {{Type::CARuby, 2},
         {"card_pack_Ruby"},
         [](GameData& d) {
             EXPECT_EQ(d.PlaceClaimCardPack(), "pack_a");
             EXPECT_EQ(CardData::WaitingCount(CardPackType::Ruby), 2);
         }},
        {{Type::Frame, 2}, {"frame"}, [](GameData& d) { EXPECT_TRUE(d.IsFrameUnlock("Blue")); }},
        {{Type::NoAdTime, 60},
         {"no_ads_time"},
         [now](GameData& d) {
             EXPECT_NEAR(static_cast<double>(d.NoAdTimeExpiryUtc() - now), 3600, 2);
             EXPECT_TRUE(NoAdsTime::IsActive());
         }},
        {{Type::RvTicket, 2}, {"rv_ticket"}, [](GameData& d) { EXPECT_EQ(d.RvTicket(), 2); }},
        {{Type::NightmareDoubleToken, 30}, {"double_token_nightmare"}, nullptr},
        {{Type::Star, 5}, {}, nullptr},
        {{Type::Badge, 1}, {}, nullptr},
        {{Type::Unknown, 1}, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(static_cast<int>(c.reward.type)));
        // Each row gets its own record, so amounts cannot add up from one row to the next.
        GameData::Install(GameData::CreateGameData());
        GameData& fresh = *GameData::Instance();
        // One heart to start with, so the HeartBonus row ends at 1 + 3 = 4.
        fresh._heart = 1;
        // Saved before the baseline is read. Otherwise the first save of the new record would
        // itself look like a change made by the grant.
        GameData::Save(true);
        const std::string before = Stored();
        events.clear();

        RewardUtils::GrantRewards(std::vector<Reward>{c.reward}, "reward", "pack_a", true, true, true);

        EXPECT_EQ(EarnNames(), c.earned);
        // Looks at every collected event, not just the earnings, so a grant that loses its reason
        // or placement on the way is caught.
        for (const auto& e : events) {
            EXPECT_EQ(e.reason, "reward");
            EXPECT_EQ(e.placement, "pack_a");
        }
        if (c.check) {
            c.check(fresh);
            EXPECT_NE(Stored(), before) << "the grant was not saved";
        } else {
            // NightmareDoubleToken also lands here although it sends an earn event: its end time
            // is kept in an event payload, not in this record.
            EXPECT_EQ(Stored(), before);
        }
    }
}

// With doCard false a pack is skipped entirely: nothing waits to be opened and the claim placement
// stays as it was. Star grants nothing whatever doCard says, so its zero is a separate rule.
TEST_F(RewardUtilsTest, WithoutDoCardOnlyTheNonPackRewardsAreGranted) {
    const std::string placementBefore = record->PlaceClaimCardPack();
    RewardUtils::GrantRewards({Reward(Type::Coins, 100), Reward(Type::CASilver, 1), Reward(Type::Star, 3)},
                              "reward", "gift_code", false, false, true);
    EXPECT_EQ(record->Coin(), 300);
    EXPECT_EQ(CardData::WaitingCount(CardPackType::Silver), 0);
    EXPECT_EQ(record->PlaceClaimCardPack(), placementBefore);
    EXPECT_EQ(record->Star(), 0);
}

// The nightmare token doubler is earned only when the boost's end moves: a grant without minutes
// or one at the latest end there is gives the player nothing, so no earn event and no listing.
TEST_F(RewardUtilsTest, NightmareDoubleTokensAreEarnedOnlyWhenTheBoostEndMoves) {
    // Returns how many rewards the recorder listed. The recorder lives only for this call and the
    // events are cleared first, so each result covers one grant alone.
    auto grant = [&](int32_t minutes) {
        events.clear();
        RewardUtils::GrantRecorder recorder;
        RewardUtils::GrantRewards({Reward(Type::NightmareDoubleToken, minutes)}, "reward", "pick_your_poison", true,
                                  true, true);
        return recorder.Granted().size();
    };
    // Zero and negative minutes are both refused, and the end stays 0, the value it has before any
    // boost was given.
    for (int32_t minutes : {0, -30}) {
        SCOPED_TRACE(minutes);
        EXPECT_EQ(grant(minutes), 0u);
        EXPECT_TRUE(EarnNames().empty());
        EXPECT_EQ(NightmareIapService::GetDoubleTokenEndUnix(), 0);
    }

    EXPECT_EQ(grant(30), 1u);
    EXPECT_EQ(EarnNames(), std::vector<std::string>{"double_token_nightmare"});
    EXPECT_GT(NightmareIapService::GetDoubleTokenEndUnix(), 0);

    // The payload is moved into the store, so it must not be read afterwards. The expected end is
    // kept in its own local for the last check.
    auto payload = NightmareIapService::FindOrCreatePayload();
    // At the highest representable time thirty more minutes cannot push the end further. The grant
    // then has to count as nothing, leaving the end exactly where it was.
    const int64_t latest = platform::DateTime::MaxValue().ToUnixTimeSeconds();
    payload->doubleTokenEndUnix = latest;
    EventService::SavePayload(NightmareIapService::EventId, std::move(payload));
    EXPECT_EQ(grant(30), 0u);
    EXPECT_TRUE(EarnNames().empty()) << "the end could not move";
    EXPECT_EQ(NightmareIapService::GetDoubleTokenEndUnix(), latest);
}

TEST_F(RewardUtilsTest, EventRewardsOfUnavailableOrUnknownEventsGrantNothing) {
    // None of the owning events can take a reward yet; the token id in particular must not fall
    // through to the ids after it.
    MiniGameData1::SetInstance(MiniGameData1::CreateGameData());
    // Gives the store a real record to compare with. The checks after the loop cover all six ids
    // together, so a change made by one of them shows up there.
    GameData::Save(true);
    const std::string before = Stored();
    for (const char* id :
         {"token_collection", "hallo_ween", "christmas_minigame", "birthday_box", "other", ""}) {
        SCOPED_TRACE(id);
        RewardUtils::GrantRewards({Reward(Type::Event, 5, id)}, "reward", "stage_1", true, true, true);
    }
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(MiniGameData1::Instance()->Pickaxes(), 0);
    EXPECT_TRUE(events.empty());
}

// The events behind "Event" rewards, scripted, recording every grant they were asked for.
class RecordingEventRouting : public RewardEventRouting {
  public:
    // All three answers start as false, and a case switches on the ones it needs before installing
    // the routing.
    bool tokenAvailable = false;
    bool christmasMinigame = false;
    bool anniversaryActive = false;
    // One text per call, made of the kind, the amount and the placement, such as "tokens 5
    // stage_1".
    std::vector<std::string> grants;

    bool IsTokenCollectionAvailable() override { return tokenAvailable; }
    void GrantTokens(int32_t amount, const std::string& placement) override {
        grants.push_back("tokens " + std::to_string(amount) + " " + placement);
    }
    // Candies have no availability question in this class: the hallo_ween row delivers them with
    // all three flags off.
    void AddCandies(int32_t amount, const std::string& placement) override {
        grants.push_back("candies " + std::to_string(amount) + " " + placement);
    }
    // Only answers whether the mini-game is open. Its pickaxes do not come back through this class
    // but go into MiniGameData1, so the cases check them there.
    bool CanShowChristmasMinigame() override { return christmasMinigame; }
    bool IsAnniversaryActive() override { return anniversaryActive; }
    void AddPickaxes(int32_t amount, const std::string& placement) override {
        grants.push_back("pickaxes " + std::to_string(amount) + " " + placement);
    }
};

TEST_F(RewardUtilsTest, EventRewardsGoToTheirEventOnlyWhenItCanTakeThem) {
    struct Case {
        const char* id;
        bool tokenAvailable, christmasMinigame, anniversaryActive;
        std::vector<std::string> grants;
        // Counted from a new MiniGameData1 in each row, so 5 means that this row's grant arrived
        // there.
        int32_t pickaxes;  // the Christmas mini-game's stock afterwards
    };
    const std::vector<Case> cases = {
        {"token_collection", true, false, false, {"tokens 5 stage_1"}, 0},
        // Unavailable: nothing, and no falling through to the ids after it.
        {"token_collection", false, true, true, {}, 0},
        {"hallo_ween", false, false, false, {"candies 5 stage_1"}, 0},
        {"christmas_minigame", false, true, false, {}, 5},
        {"christmas_minigame", true, false, true, {}, 0},
        {"birthday_box", false, false, true, {"pickaxes 5 stage_1"}, 0},
        {"birthday_box", true, true, false, {}, 0},
        // Ids match exactly; anything else grants nothing, whatever the events could take.
        {"Token_Collection", true, true, true, {}, 0},
        {"other", true, true, true, {}, 0},
        {"", true, true, true, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " token=" + std::to_string(c.tokenAvailable) +
                     " christmas=" + std::to_string(c.christmasMinigame) +
                     " anniversary=" + std::to_string(c.anniversaryActive));
        MiniGameData1::SetInstance(MiniGameData1::CreateGameData());
        events.clear();
        RecordingEventRouting routing;
        routing.tokenAvailable = c.tokenAvailable;
        routing.christmasMinigame = c.christmasMinigame;
        routing.anniversaryActive = c.anniversaryActive;
        // The routing is a local of this iteration, so it has to be uninstalled before the loop
        // body ends or the global pointer would outlive it.
        RewardEventRouting::Install(&routing);
        // Without this a warning from an earlier row with the same id could satisfy the check
        // below.
        log->Clear();
        RewardUtils::GrantRewards({Reward(Type::Event, 5, c.id)}, "reward", "stage_1", true, true, true);
        RewardEventRouting::Install(nullptr);

        EXPECT_EQ(routing.grants, c.grants);
        // A reward nobody took is never lost without a word: the event, the amount and where it
        // came from.
        const bool dropped = c.grants.empty() && c.pickaxes == 0;
        // Checked in both directions: the warning must be there when nobody took the reward and
        // absent when somebody did. For birthday_box with only the other two flags on, nothing is
        // recorded and the stock stays 0, so the warning is expected.
        EXPECT_EQ(log->Contains(platform::LogType::Warning, "[RewardUtils] Event reward dropped: event \"" +
                                                                std::string(c.id) +
                                                                "\" cannot take 5 (placement \"stage_1\")"),
                  dropped);
        EXPECT_EQ(MiniGameData1::Instance()->Pickaxes(), c.pickaxes);
        // Only the mini-game's grant is reported here; the services report their own.
        EXPECT_EQ(EarnNames(), c.pickaxes > 0 ? std::vector<std::string>{"christmas_trinkets_pickaxes"}
                                              : std::vector<std::string>{});
    }
}

// Frame 9 is a known frame that this path refuses aloud, while 99 and -1 match no item and are
// passed over without a log line. Neither kind may touch the saved record or send an event.
TEST_F(RewardUtilsTest, GoldenFrameIsRefusedWithAWarningAndUndefinedCosmeticsAreIgnoredSilently) {
    GameData::Save(true);
    const std::string before = Stored();
    RewardUtils::GrantRewards({Reward(Type::Frame, 9)}, "reward", "festive_pass", true, true, true);
    EXPECT_TRUE(log->Contains(platform::LogType::Warning,
                              "Golden frame chi duoc cap qua MasterPass, bo qua reward nay"));
    EXPECT_TRUE(record->listFrameSaveData.empty());

    // Separates the expected golden frame warning from the second call, which has to leave the log
    // completely empty.
    log->Clear();
    RewardUtils::GrantRewards({Reward(Type::Frame, 99), Reward(Type::Avatar, 99), Reward(Type::Avatar, -1)},
                              "reward", "festive_pass", true, true, true);
    EXPECT_TRUE(log->Entries().empty());
    EXPECT_EQ(Stored(), before);
    EXPECT_TRUE(events.empty());
}

// The second NoAd of the same list finds the ads already removed and must not raise the event
// again.
TEST_F(RewardUtilsTest, NoAdGrantedTwiceRemovesAdsOnce) {
    int raised = 0;
    platform::Delegate<RemoveAdsArgs> onRemoveAds([&](RemoveAdsArgs) { ++raised; });
    GameConst::OnRemoveAds.Add(onRemoveAds);
    RewardUtils::GrantRewards({Reward(Type::NoAd, 1), Reward(Type::NoAd, 1)}, "reward", "no_ads", true, true,
                              true);
    // The listener writes to a local counter, so it may not stay subscribed beyond this case.
    GameConst::OnRemoveAds.Remove(onRemoveAds);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(record->IsRemoveAds());
}

// The booster listener throws while AddSlot is being granted. Coins come before it and Clean after
// it, so the three results show where the list stopped.
TEST_F(RewardUtilsTest, AThrowingGrantStopsTheListAndKeepsWhatWasGrantedBefore) {
    platform::Delegate<ChangeBoosterArgs> failing(
        [](ChangeBoosterArgs) { throw std::runtime_error("listener"); });
    GameConst::OnChangeBooster.Add(failing);
    EXPECT_THROW(
        RewardUtils::GrantRewards({Reward(Type::Coins, 50), Reward(Type::AddSlot, 1), Reward(Type::Clean, 1)},
                                  "reward", "pack_b", true, true, true),
        std::runtime_error);
    GameConst::OnChangeBooster.Remove(failing);

    // Dropping the record in memory and loading it again shows what had been saved by the time of
    // the throw: 200 + 50 coins, and the slot as well, since its count was stored although its
    // listener failed. Clean was never reached.
    GameData::Install(nullptr);
    GameData::Load();  // what is on disk
    EXPECT_EQ(GameData::Instance()->Coin(), 250);
    EXPECT_EQ(GameData::Instance()->GetCount(BoosterType::AddSlot), 1);
    EXPECT_EQ(GameData::Instance()->GetCount(BoosterType::Clean), 0);
}

// The missing record surfaces as an exception to the caller, so the coins cannot vanish unnoticed.
TEST_F(RewardUtilsTest, GrantingWithoutAPlayerRecordFailsLoudly) {
    GameData::Install(nullptr);
    EXPECT_THROW(RewardUtils::GrantRewards({Reward(Type::Coins, 1)}, "reward", "x", true, true, true),
                 platform::NullReferenceException);
}

// ---- amount texts ----

TEST_F(RewardUtilsTest, AmountTexts) {
    // The word for days follows the current language, so the language is fixed before the English
    // texts are compared.
    platform::LocalizationManager::Instance().SetCurrentLanguage("English");
    // A part that is zero is left out: 60 gives "1h" and 45 gives "45m". Zero itself still needs a
    // text and becomes "0h".
    const std::vector<std::pair<int32_t, std::string>> minutes = {{0, "0h"},    {45, "45m"},   {60, "1h"},
                                                                  {61, "1h1m"}, {90, "1h30m"}, {180, "3h"}};
    for (const auto& [m, text] : minutes) EXPECT_EQ(RewardUtils::FormatMinutes(m), text) << m;

    // Whole days are split off first and the rest is written as hours and minutes. 1500 is 1440 +
    // 60, so "1 Day 1h"; 4350 is 3 * 1440 + 30, so "3 Days 30m" with no hour part.
    const std::vector<std::pair<int32_t, std::string>> noAds = {
        {30, "30m"}, {1440, "1 Day"}, {1500, "1 Day 1h"}, {2880, "2 Days"}, {4350, "3 Days 30m"}};
    for (const auto& [m, text] : noAds) EXPECT_EQ(RewardUtils::FormatNoAdTime(m), text) << m;

    // The kind decides the form: some counts take an "x", coins and hearts are bare numbers, and
    // timed rewards become durations. NoAdTime uses the form with days, so 2880 minutes read "2
    // Days".
    const std::vector<std::tuple<Type, int32_t, std::string>> amounts = {
        {Type::HeartBonus, 3, "3"},     {Type::RvTicket, 2, "x2"},        {Type::Coins, 250, "250"},
        {Type::MagicBox, 1, "x1"},      {Type::Event, 40, "x40"},         {Type::CAGold, 2, "x2"},
        {Type::HeartTime, 90, "1h30m"}, {Type::NoAdTime, 2880, "2 Days"}, {Type::Frame, 4, "4"},
    };
    for (const auto& [type, amount, text] : amounts)
        EXPECT_EQ(RewardUtils::FormatAmount(type, amount), text) << static_cast<int>(type);
}

TEST_F(RewardUtilsTest, DaysTextIsLocalizedAndFallsBackWithoutATranslation) {
    // Asserted, because the texts below mean nothing if the switch to German failed.
    ASSERT_TRUE(platform::LocalizationManager::Instance().SetCurrentLanguage("German"));
    EXPECT_EQ(RewardUtils::FormatDays(1), "1 Tag");
    EXPECT_EQ(RewardUtils::FormatDays(7), "7 Tage");

    // Even without any table the singular and plural forms must stay apart.
    platform::LocalizationManager empty;  // no tables: no term has a translation
    platform::LocalizationManager::SetInstance(&empty);
    EXPECT_EQ(RewardUtils::FormatDays(1), "1 Day");
    EXPECT_EQ(RewardUtils::FormatDays(3), "3 Days");
    // The installed manager is a local, so it is taken out before it is destroyed.
    platform::LocalizationManager::SetInstance(nullptr);
}

// ---- profile rewards and a missing card configuration ----

class RewardUtilsAssetsTest : public RewardUtilsTest {
  protected:
    // Does not call the base SetUp, which would start the engine without a resource folder. The
    // files are written first and the engine starts afterwards.
    void SetUp() override {
        std::filesystem::create_directories(resources.path() / "Configs");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the engine starts. It lists one avatar and one frame, both of type 2,
        // which leaves every other item without an entry.
        std::ofstream(resources.path() / "Configs" / "ProfileConfig.json")
            << R"({"listAvatarRewards": [{"name": "Bear", "avatarSprite": "avatar_bear", "avatarType": 2}],
                   "listFrameRewards": [{"name": "Blue", "frameSprite": "frame_blue", "frameType": 2}]})";
        StartEngine(resources.path());  // no CardConfigSO here
    }
    test::TempDir resources;
};

TEST_F(RewardUtilsAssetsTest, ProfileRewardSpritesComeFromTheCatalogue) {
    // The amount selects the item: 2 is in the catalogue for both kinds, while 6 names a known
    // frame and avatar that the catalogue lacks.
    const Reward blue(Type::Frame, 2), bear(Type::Avatar, 2), yellow(Type::Frame, 6), owl(Type::Avatar, 6);
    EXPECT_EQ(RewardUtils::GetProfileRewardSprite(&blue), "frame_blue");
    EXPECT_EQ(RewardUtils::GetProfileRewardSprite(&bear), "avatar_bear");

    // A known item without an entry gives no sprite and logs an error that names the item.
    EXPECT_EQ(RewardUtils::GetProfileRewardSprite(&yellow), std::nullopt);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "ProfileConfig thieu entry cho frame Yellow"));
    EXPECT_EQ(RewardUtils::GetProfileRewardSprite(&owl), std::nullopt);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "ProfileConfig thieu entry cho avatar Owl"));

    // The next three are ordinary questions with no answer: a kind without a profile sprite, an
    // undefined frame number and a null reward. They return nothing and must not log.
    log->Clear();
    const Reward coins(Type::Coins, 2), undefined(Type::Frame, 99);
    EXPECT_EQ(RewardUtils::GetProfileRewardSprite(&coins), std::nullopt);
    EXPECT_EQ(RewardUtils::GetProfileRewardSprite(&undefined), std::nullopt);
    EXPECT_EQ(RewardUtils::GetProfileRewardSprite(nullptr), std::nullopt);
    EXPECT_TRUE(log->Entries().empty());

    // Only the frame has a size of its own; the avatar and a null reward both give 0.
    EXPECT_EQ(RewardUtils::GetProfileRewardIconSize(&blue), 300.f);
    EXPECT_EQ(RewardUtils::GetProfileRewardIconSize(&bear), 0.f);
    EXPECT_EQ(RewardUtils::GetProfileRewardIconSize(nullptr), 0.f);
}

TEST_F(RewardUtilsAssetsTest, CardPackWithoutTheCardConfigurationIsSkippedWithAWarning) {
    RewardUtils::GrantRewards({Reward(Type::CAEmerald, 1), Reward(Type::Coins, 10)}, "reward", "pack_c", true,
                              true, true);
    EXPECT_TRUE(log->Contains(platform::LogType::Warning,
                              "RewardUtils: missing CardConfigSO, cannot grant card pack reward CAEmerald"));
    EXPECT_EQ(CardData::WaitingCount(CardPackType::Emerald), 0);
    // The claim placement stays empty too, so a skipped pack leaves no trace of a claim in the
    // record.
    EXPECT_EQ(record->PlaceClaimCardPack(), "");
    EXPECT_EQ(record->Coin(), 210);  // the list goes on
}

// ---- fly-outs and presentation ----

class RewardFlyTest : public RewardUtilsTest {
  protected:
    // The base part comes first, since templates, managers and cells need the running engine.
    void SetUp() override {
        RewardUtilsTest::SetUp();
        platform::Templates::Register(
            "Test/RewardCell",
            [](platform::GameObject& root) {
                root.AddComponent<ResourcesItem>();
                auto* button =
                    platform::GameObject::CreateWith<platform::RectTransform>("Button", &root.transform());
                button->AddComponent<platform::Button>();
                button->SetActive(false);  // inactive buttons are disabled too
            },
            platform::Templates::TransformOf<platform::RectTransform>());
        auto* host = platform::GameObject::Create("Services");
        // The fly-outs report to these two managers, which lets the cases read the sounds played
        // and count the pop effects.
        settings = host->AddComponent<SettingManager>();
        effects = host->AddComponent<EffectUIManager>();
        canvas = platform::GameObject::CreateWith<platform::RectTransform>("Canvas");
        item = MakeCell();
    }

    // Starts at (10, 20), well away from the target used later, so arriving there proves a real
    // move. The amount of 50 is what a copy has to show as well.
    ResourcesItem* MakeCell() {
        auto* cell = platform::Instantiate("Test/RewardCell", &canvas->transform());
        cell->transform().SetPosition({10, 20, 0});
        auto* made = cell->GetComponent<ResourcesItem>();
        made->SetSingle(Type::Coins, 50);
        return made;
    }

    // The other reward cell under the canvas: the copy that flies.
    platform::GameObject* FlyingCopy() {
        // Skips children that are not reward cells, such as the target bar, and the source cell
        // itself. It relies on at most one other cell being present, and gives null when there is
        // none.
        for (platform::Transform* child : canvas->transform().children()) {
            auto* cell = child->gameObject().GetComponent<ResourcesItem>();
            if (cell && cell != item) return &child->gameObject();
        }
        return nullptr;
    }

    SettingManager* settings = nullptr;
    EffectUIManager* effects = nullptr;
    platform::GameObject* canvas = nullptr;
    ResourcesItem* item = nullptr;
};

TEST_F(RewardFlyTest, FlyPreviewRemovesWhatFliesWhenItHasFadedOut) {
    // Runs both modes on one scene: first the cell itself flies and is destroyed, then a copy
    // flies and the cell must survive.
    for (bool flyItself : {true, false}) {
        SCOPED_TRACE(flyItself ? "the cell itself" : "a copy");
        if (!flyItself) item = MakeCell();  // the first one has flown away
        // The count keeps growing over both rounds, so the check compares it with its value before
        // this flight.
        const int effectsBefore = effects->PopRewardCount();
        bool done = false;
        platform::Sequence s = RewardUtils::FlyPreview(
            item, 1.2f, 0.1f, 0.1f, 0.2f, 150.f, 0.3f, true, !flyItself, [&] { done = true; }, flyItself);
        ASSERT_TRUE(s);
        platform::GameObject* flying = flyItself ? &item->gameObject() : FlyingCopy();
        ASSERT_NE(flying, nullptr);
        // These references turn false once their object is destroyed, which a raw pointer could
        // not show. They are taken while both objects still exist.
        platform::Ref<platform::GameObject> flyingRef(flying);
        platform::Ref<ResourcesItem> itemRef(item);
        if (!flyItself) {
            EXPECT_EQ(flying->GetComponent<ResourcesItem>()->GetShown().amount, 50);
        }
        // The argument true includes inactive children. The cell's button is inactive, so a plain
        // search would not find it.
        EXPECT_FALSE(flying->GetComponentInChildren<platform::Button>(true)->interactable());
        EXPECT_EQ(effects->PopRewardCount(), effectsBefore + 1);
        EXPECT_EQ(settings->PlayedSounds().back(),
                  flyItself ? EnumAudio::big_reward : EnumAudio::small_reward);

        // The wait is bounded, so it can also end without the callback; that is why done is
        // checked on its own afterwards.
        engine->RunUntil([&] { return done; }, 120);
        EXPECT_TRUE(done);
        EXPECT_FALSE(flyingRef) << "the flying object stays on screen";
        EXPECT_EQ(static_cast<bool>(itemRef), !flyItself) << "the source cell must stay when a copy flew";
        engine->RunFrames(1);
    }
}

TEST_F(RewardFlyTest, FlyPreviewCustomMovesACopyToTheTargetAndEndsWithTheCollectSound) {
    auto* target = platform::GameObject::CreateWith<platform::RectTransform>("CoinBar", &canvas->transform());
    target->transform().SetPosition({300, 400, 0});
    bool done = false;
    platform::Sequence s = RewardUtils::FlyPreviewCustom(
        item, 1.1f, 0.1f, 0.f, 5.f, static_cast<platform::RectTransform*>(&target->transform()), 0.6f, false,
        true, [&] { done = true; }, false);
    ASSERT_TRUE(s);
    // Held from the start, since the copy cannot be looked up any more once it has been removed.
    platform::Ref<platform::GameObject> copy(FlyingCopy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(effects->PopRewardCount(), 0);

    // Waiting for the copy's removal and then for the callback accepts either order of the two.
    engine->RunUntil([&] { return !copy; }, 120);
    EXPECT_FALSE(copy);
    engine->RunUntil([&] { return done; }, 120);
    EXPECT_TRUE(done);
    // Exactly two sounds, one for the start and one for the collection. They are checked before
    // the second flight can add more.
    const auto& sounds = settings->PlayedSounds();
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0], EnumAudio::small_reward);
    EXPECT_EQ(sounds[1], EnumAudio::kc_collect_item);
    EXPECT_TRUE(item->IsAlive());

    // Flying itself, the cell stays where it arrived.
    done = false;
    RewardUtils::FlyPreviewCustom(
        item, 1.1f, 0.1f, 0.1f, 0.f, static_cast<platform::RectTransform*>(&target->transform()), 0.3f, false,
        false, [&] { done = true; }, true);
    engine->RunUntil([&] { return done; }, 120);
    // Asserted, because the position is read through this pointer next. Unlike FlyPreview, this
    // flight leaves the cell in place at the target.
    ASSERT_TRUE(item->IsAlive());
    const platform::Vector3 at = item->transform().position();
    EXPECT_NEAR(at.x, 300, 1e-3);
    EXPECT_NEAR(at.y, 400, 1e-3);
}

TEST_F(RewardFlyTest, ShowRewardSuccessfulPopupInitialisesThePresentation) {
    // The popup is built from its template, so the template has to be registered before the call.
    PurchaseSuccessPopup::RegisterTemplate();
    FrameBase* hidden = nullptr;
    bool splashDone = false;
    RewardUtils::ShowRewardSuccessfulPopup(
        {Reward(Type::Coins, 100), Reward(Type::CAGold, 1)}, BigRewardType::Survey,
        [&](FrameBase* popup) { hidden = popup; }, true, [&] { splashDone = true; }, "survey_reward");
    // Looked up straight after the call, so the popup has to be showing already, without any frame
    // being run.
    auto* popup = FrameManager::Instance()->CheckShowingFrame<PurchaseSuccessPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Rewards(), (std::vector<Reward>{Reward(Type::Coins, 100), Reward(Type::CAGold, 1)}));
    EXPECT_EQ(popup->Index(), BigRewardType::Survey);
    EXPECT_TRUE(popup->OverrideCoin());
    EXPECT_EQ(popup->PlacementClaimCardPack(), "survey_reward");
    EXPECT_FALSE(popup->UseOrderedRows());
    EXPECT_FALSE(popup->UseSingleRow());
    // The splash action is called by hand, which tests that it was passed on without playing the
    // animation. It must be set, since the next line calls it.
    ASSERT_TRUE(popup->ActionOnFinishSplash());
    popup->ActionOnFinishSplash()();
    EXPECT_TRUE(splashDone);
    // An instant hide runs the callback within this call, so the popup it received can be compared
    // on the next line.
    popup->Hide(nullptr, /*instant=*/true);
    EXPECT_EQ(hidden, popup);
    // Presenting grants nothing.
    EXPECT_EQ(record->Coin(), 200);
}

}  // namespace
