/*
 * Checks the revive offer a player gets when a level is lost, first as plain rules and then
 * through a live popup. The shared fixture boots an engine on a temporary directory, installs a
 * fresh player record and writes the remote values, so a rule test sets a value and reads the
 * resulting price or permission at once. The popup fixture adds a game manager, recording offers
 * and delegates that log resource and loss events, then calls the popup's tap handlers and ticks
 * frames. Much of the state involved is global, so SetUp builds it and TearDown resets it around
 * each test.
 */
#include <gtest/gtest.h>

#include <optional>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "gameplay/GameplayWiring.h"
#include "ads/RuzIRE.h"
#include "ads/support/MediationRoad.h"
#include "analytics/Metricove.h"
#include "boot/wiring/Wiring.h"
#include "events/nightmare/DizivUdedaruveGameplay.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/ui/NightmareLosePopup.h"
#include "gameplay/level/StreakAssistHook.h"
#include "boot/RecordingEntry.h"
#include "framework/events/CommonHook.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "level_flow/lives/OutOfCoinChain.h"
#include "level_flow/outcome/ContinuePopup.h"
#include "level_flow/outcome/LosePopup.h"
#include "level_flow/outcome/ResourceLostPanel.h"
#include "shop/ContinueBannerArea.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/kit/KitButton.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/store/DeviceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ResourceEvents.h"
#include "remote_config/Configs.h"
#include "remote_config/UserSegmentUtils.h"
#include "support/TempDir.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "level_flow/OutOfCoinTestOffers.h"
#include "ui_kit/support/InstantPopups.h"

namespace {

using platform::GameObject;

// Every rule below reads remote values from the engine's store and run state from TempData and
// the Nightmare event; the fixture puts all of it back.
class ReviveFixture : public ::testing::Test {
  protected:
    // The popups show and hide at once: these tests are about what they do, not how they move.
    std::optional<test::InstantPopups> instantPopups;
    gameplay_test::ScopedGameplayWiring wiring;
    void SetUp() override {
        // The foundation's hooks into the features, as the boot wires them.
        wiring::Foundation();
        // The engine has to exist before any SetRemote call, because those write straight into its
        // store. Its data goes to the temporary directory, so no saved value carries over from
        // another run.
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        instantPopups.emplace();
        wiring::LevelFlow();  // the level features' outcome hooks
        // Level 7 with no coins and three hearts is the starting point for every test here; a test
        // that needs a payment or another level overwrites these fields before it opens the popup.
        auto record = GameData::CreateGameData();
        record->level = 7;
        record->coin = 0;
        record->_heart = 3;
        GameData::Install(std::move(record));
        TempData::TotalRevive = 0;
        TempData::IsNightmareLevel = false;
        TempData::IsGameplayClicked = false;
        // Opening the popup overwrites both placements, so the values from before the test are
        // kept here and written back in TearDown.
        placement = Metricove::Data().IAPPlacement;
        earnPlacement = Metricove::Data().ResourceEarnPlacement;
        // Rewarded ads allowed from level 1, three a day, two a level; the popup's layouts below
        // switch "reward_revive" and "reward_lose" themselves.
        SetRemote("revive_cost", 100);
        // With these two values the price runs 100, 150, 200 for the first three revives of a
        // level.
        SetRemote("revive_coin_increment", 50);
        SetRemote("level_show_rw_revive", 1);
        SetRemote("revive_rw_daily_limit", 3);
        SetRemote("reward_revive_limit", 2);
        SetRemote("show_all_reward_gameplay", 1);
        SetRemote("reward_revive", 1);
        // An empty list means the segment rule applies to nobody, so owning enough coins does not
        // hide the advertisement unless a test fills the list in.
        SetRemote("revive_ad_coin_threshold", std::string());
    }
    void TearDown() override {
        wiring::UnwireFoundation();
        Metricove::Data().IAPPlacement = placement;
        Metricove::Data().ResourceEarnPlacement = earnPlacement;
        GameData::Install(nullptr);
        TempData::TotalRevive = 0;
        TempData::IsNightmareLevel = false;
        TempData::IsGameplayClicked = false;
        // Tests edit the event configuration in place through GetConfig(), for example by clearing
        // reviveCosts. Without dropping it here, the test that expects the default 280 and 380
        // could read another test's list.
        DizivUdedaruveService::ForgetConfig();
        DizivUdedaruveGameplay::dealTokenBoost = nullptr;
        UserSegmentUtils::SetCurrentSegmentType(UserSegmentType::Undefined);
        RuzIRE::ResetRewardedForTests();
        RuzIRE::ClearSentEvents();
        // A failed advertisement shows the no-ads tooltip, which outlives the engine.
        KitTooltipManager::ResetForTests();
        wiring::UnwireLevelFlow();
    }

    // Dereferences the installed record without a check, so it may be used only between the
    // Install in SetUp and the Install(nullptr) in TearDown.
    GameData& Data() { return *GameData::Instance(); }
    // Takes effect for the next rule that is read; the table tests rely on this by changing values
    // inside their loops without ticking a frame.
    void SetRemote(const char* key, int32_t value) { engine->Store()->SetInt(key, value); }
    void SetRemote(const char* key, const std::string& value) { engine->Store()->SetString(key, value); }

    test::TempDir dir;
    // Declared after the temporary directory and therefore destroyed before it, so the engine is
    // gone by the time its data directory is removed.
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
    IAPPlacement placement{};
    ResourceEarnPlacement earnPlacement{};
};

// ------------------------------------------------------------------ rules

using ReviveRulesTest = ReviveFixture;

// The price is the base plus the increment times the revives already made, with the revives capped
// at two. Seven revives at 100 and 50 therefore cost 100 + 2 x 50 = 200, the same as two.
TEST_F(ReviveRulesTest, ReviveCostRisesForTwoRevivesThenStays) {
    struct Case {
        int32_t base, increment, revives, expected;
    };
    // The last row would reach 2147483000 + 2 x 1000 = 2147485000, which is above the largest
    // int32_t, so the result must stop at 2147483647 instead of turning negative.
    const Case cases[] = {
        {100, 50, 0, 100},
        {100, 50, 1, 150},
        {100, 50, 2, 200},
        {100, 50, 7, 200},
        {100, -50, 2, 100},                 // a negative increment does not make revives cheaper
        {-10, 0, 0, 0},                     // nor a negative base pay the player
        {2147483000, 1000, 2, 2147483647},  // no wrap into a cheap revive
    };
    for (const Case& c : cases) {
        SetRemote("revive_cost", c.base);
        SetRemote("revive_coin_increment", c.increment);
        TempData::TotalRevive = c.revives;
        EXPECT_EQ(Configs::REVIVE_COST(), c.expected) << c.base << " + " << c.revives << " x " << c.increment;
    }
}

// On a Nightmare level the number of revives indexes the event's own list and the remote price is
// only the fallback for an empty list.
TEST_F(ReviveRulesTest, NightmareCostsComeFromTheEventListLastEntryPastItsEnd) {
    TempData::IsNightmareLevel = true;
    // Without a remote configuration the event's default list: 280, then 380.
    EXPECT_EQ(Configs::REVIVE_COST(), 280);
    EXPECT_EQ(Configs::REVIVE_FULL_COST(), 380);
    // No event costs at all: the normal price, never a free revive.
    DizivUdedaruveService::GetConfig().reviveCosts.clear();
    EXPECT_EQ(Configs::REVIVE_COST(), 100);
    // Three entries serve indexes 0 to 2, so the third and the ninth revive both stay on 90.
    // Reading past the end would be the failure this guards against.
    DizivUdedaruveService::GetConfig().reviveCosts = {30, 60, 90};
    const std::pair<int32_t, int32_t> cases[] = {{0, 30}, {1, 60}, {2, 90}, {3, 90}, {9, 90}};
    for (const auto& [revives, cost] : cases) {
        TempData::TotalRevive = revives;
        EXPECT_EQ(Configs::REVIVE_COST(), cost) << revives;
    }
    EXPECT_EQ(Configs::REVIVE_FULL_COST(), 90) << "the last entry is the full price";
}

// Two conditions must both hold: the player's level has reached the configured one, and today's
// count is still below the daily limit. Equality passes for the level (5 of 5) but fails for the
// count (3 of 3).
TEST_F(ReviveRulesTest, AdvertisementGatesByLevelAndDailyCount) {
    struct Case {
        int32_t level, showLevel, usedToday, dailyLimit;
        bool revive;
    };
    const Case cases[] = {
        {1, 0, 0, 3, true},  // below 2 means level 1
        {1, 1, 0, 3, true}, {4, 5, 0, 3, false}, {5, 5, 0, 3, true},
        {5, 5, 2, 3, true}, {5, 5, 3, 3, false},  // daily limit reached
    };
    for (const Case& c : cases) {
        Data().level = c.level;
        Data().countUseReviveAdsCurrentDay = c.usedToday;
        SetRemote("level_show_rw_revive", c.showLevel);
        SetRemote("revive_rw_daily_limit", c.dailyLimit);
        EXPECT_EQ(Configs::CanShowRwRevive(), c.revive)
            << c.level << "/" << c.showLevel << " " << c.usedToday;
    }
    // The booster gate follows the same level rule under its own key: 0 is treated as level 1, so
    // level 1 passes, while a setting of 3 keeps level 1 out.
    SetRemote("level_show_rw_booster", 0);
    Data().level = 1;
    EXPECT_TRUE(Configs::CanShowRwBooster());
    SetRemote("level_show_rw_booster", 3);
    EXPECT_FALSE(Configs::CanShowRwBooster());
}

// The list names the segments, by number, for which the advertisement is withheld from players who
// can already pay. Revive and booster read separate keys but must give the same answer for the
// same list.
TEST_F(ReviveRulesTest, SegmentThresholdAppliesOnlyToListedSegments) {
    // Entries that are not whole numbers are dropped one by one, so x, 3x and the empty entry
    // vanish while the space before 2 is tolerated. One bad entry does not discard the rest.
    EXPECT_EQ(UserSegmentUtils::ParseThresholdList("[1, 2,x,3x,,4]"), (std::vector<int32_t>{1, 2, 4}));
    struct Case {
        const char* list;
        UserSegmentType segment;
        bool applies;
    };
    // A zero anywhere wins over a match: [0,2] is off for NonSpend although [2,5] is on for it.
    // The brackets are optional, as the 2,5 row shows.
    const Case cases[] = {
        {"", UserSegmentType::NonSpend, false},
        {"[0,2]", UserSegmentType::NonSpend, false},  // 0 switches the rule off
        {"[2,5]", UserSegmentType::NonSpend, true},
        {"2,5", UserSegmentType::PayerDolphin, true},
        {"[2,5]", UserSegmentType::PayerWhale, false},
        {"[2,5]", UserSegmentType::Undefined, false},
    };
    for (const Case& c : cases) {
        SetRemote("revive_ad_coin_threshold", std::string(c.list));
        SetRemote("booster_ad_coin_threshold", std::string(c.list));
        UserSegmentUtils::SetCurrentSegmentType(c.segment);
        EXPECT_EQ(UserSegmentUtils::CanApplyReviveAdThresholdForCurrentUserSegmentType(), c.applies)
            << c.list;
        EXPECT_EQ(UserSegmentUtils::CanApplyBoosterAdThresholdForCurrentUserSegmentType(), c.applies)
            << c.list;
    }
    // Produced by the last row: a segment that is still undefined gets no rule, and the log says
    // so.
    EXPECT_TRUE(log->Contains("revive ads logic undefined"));
}

// Button layout is a pure function of its inputs, so this needs neither an engine nor the fixture.
// Each case copies a base in which the advertisement is allowed and the player is 50 coins short,
// then changes just the inputs it names.
TEST(ReviveButtonStatusTest, EveryLayoutOfTheButtons) {
    ReviveButtonInputs base;
    base.canShowRwRevive = true;
    base.showAllRewardGameplay = true;
    base.rewardRevive = true;
    base.rewardReviveLimit = 2;
    base.dailyLimit = 3;
    base.coins = 50;
    base.cost = 100;
    using S = ReviveButtonStatus;
    // The three flags are coin, ads and nightmare, in that order. An empty status has none of them
    // set.
    const S coinOnly{true, false, false}, both{true, true, false}, adsOnly{false, true, false}, none{};
    struct Case {
        const char* name;
        std::function<void(ReviveButtonInputs&)> edit;
        S expected;
    };
    // The order of the cases follows the precedence of the rules: Nightmare first, then the
    // switches that forbid advertisements, then one of two modes picked by rewardRevive. The
    // limited mode checks the level and daily counts, while the x2 mode takes its layout from
    // rewardLose, where values other than 1 and 2 fall back to coins.
    const std::vector<Case> cases{
        {"nightmare with its button", [](auto& in) { in.isNightmare = in.hasNightmareButton = true; },
         S{false, false, true}},
        {"nightmare without its button", [](auto& in) { in.isNightmare = true; }, coinOnly},
        {"ad revive not allowed", [](auto& in) { in.canShowRwRevive = false; }, coinOnly},
        {"ads switched off in levels", [](auto& in) { in.showAllRewardGameplay = false; }, coinOnly},
        {"limited: short of coins", [](auto&) {}, both},
        {"limited: level limit used", [](auto& in) { in.countUseReviveAds = 2; }, coinOnly},
        {"limited: daily limit used", [](auto& in) { in.countUseReviveAdsToday = 3; }, coinOnly},
        {"limited: can pay, segment rule on",
         [](auto& in) { in.coins = 100, in.segmentThresholdApplies = true; }, coinOnly},
        {"limited: can pay, segment rule off", [](auto& in) { in.coins = 100; }, both},
        {"limited: short, segment rule on", [](auto& in) { in.segmentThresholdApplies = true; }, both},
        {"x2: reward_lose 2", [](auto& in) { in.rewardRevive = false, in.rewardLose = 2; }, both},
        {"x2: reward_lose 1", [](auto& in) { in.rewardRevive = false, in.rewardLose = 1; }, adsOnly},
        {"x2: reward_lose 0", [](auto& in) { in.rewardRevive = false, in.rewardLose = 0; }, coinOnly},
        {"x2: reward_lose 7", [](auto& in) { in.rewardRevive = false, in.rewardLose = 7; }, coinOnly},
        {"x2: 1, can pay, segment rule on",
         [](auto& in) {
             // With 500 coins against a price of 100 the segment rule removes the advertisement,
             // and rewardLose 1 had already left out the coin button, so nothing remains.
             in.rewardRevive = false, in.rewardLose = 1, in.coins = 500, in.segmentThresholdApplies = true;
         },
         none},
        {"x2: the level limit does not count",
         [](auto& in) { in.rewardRevive = false, in.rewardLose = 2, in.countUseReviveAds = 9; }, both},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one edit from leaking into the next.
        ReviveButtonInputs in = base;
        c.edit(in);
        const S got = ContinuePopup::EvaluateButtonStatus(in);
        EXPECT_EQ(got, c.expected) << c.name << ": coin " << got.coin << " ads " << got.ads << " nightmare "
                                   << got.nightmare;
    }
}

// Levels 1 to 50 have an event of their own, padded to three digits. Outside that range the name
// is empty, as 0 and 51 show at the two edges.
TEST(ReviveEventNameTest, LevelInThreeDigitsUpToFifty) {
    EXPECT_EQ(ContinuePopup::PerLevelEvent("coin_revive_level_", 7), "coin_revive_level_007");
    EXPECT_EQ(ContinuePopup::PerLevelEvent("ads_revive_level_", 50), "ads_revive_level_050");
    EXPECT_EQ(ContinuePopup::PerLevelEvent("coin_revive_level_", 51), "");
    EXPECT_EQ(ContinuePopup::PerLevelEvent("coin_revive_level_", 0), "");
}

// ------------------------------------------------------------------ the popup

// Records what the out-of-coin chain asks of the offers; no offer is due.
using RecordingOffers = test::NoDueOffers;

// Adds the scene objects and listeners the popup works with. The listeners write into two logs:
// resources for what was earned or spent, and trace for the order in which the loss hooks fire.
class ContinuePopupTest : public ReviveFixture {
  protected:
    void SetUp() override {
        // The base must run first, since it creates the engine in which the objects below are
        // built.
        ReviveFixture::SetUp();
        // The carousel's feature banners come from the wiring.
        wiring::ShopPage();
        entry = GameObject::Create("Entry")->AddComponent<test::RecordingEntry>();
        GameObject::Create("Settings")->AddComponent<SettingManager>();
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->currentLevel = 7;
        gm->initialRuviCount = 40;
        gm->countRuviRemain = 12;
        // The chain is handed the address of a fixture member, so TearDown has to set it back to
        // null before the fixture is destroyed.
        OutOfCoinChain::SetOffers(&offers);
        ResourceEvents::OnResource.Add(onResource);
        CommonHook::RegisterOnLose(onLose);
        StreakAssistHook::RegisterOnStreakAssistFailed(onAssistFailed);
        // Gives the new objects one frame to start up before a test opens the popup.
        engine->Tick();
    }
    void TearDown() override {
        // The listeners leave before the base tears the rest down. They capture this fixture, so
        // one left registered would write into a destroyed object during the next test.
        ResourceEvents::OnResource.Remove(onResource);
        CommonHook::UnregisterOnLose(onLose);
        StreakAssistHook::UnregisterOnStreakAssistFailed(onAssistFailed);
        OutOfCoinChain::SetOffers(nullptr);
        wiring::UnwireShopPage();
        ReviveFixture::TearDown();
    }

    // Push can return null, and Init is then skipped, so callers assert on the result before using
    // it. The type chooses which booster the revive grants: AddBasket gives add_box and Clean
    // gives clean.
    ContinuePopup* Open(ReviveType type = ReviveType::AddBasket) {
        ContinuePopup* popup = ContinuePopup::Push();
        if (popup) popup->Init(type);
        return popup;
    }
    // Counts sixty frames to the second and adds one, so the asked time has surely passed: 1.1
    // seconds becomes 67 frames.
    void Tick(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f) + 1; ++i) engine->Tick();
    }
    // Tests the condition before each frame, so one that already holds costs no tick. The default
    // limit is 180 frames, after which the last answer is returned instead of waiting forever.
    bool RunUntil(const std::function<bool()>& done, float seconds = 3.f) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f) && !done(); ++i) engine->Tick();
        return done();
    }
    // Looks at the object's own active flag and not at its parents, so a button can count as shown
    // inside a hidden panel. An empty reference counts as not shown.
    static bool Shown(const platform::Ref<GameObject>& object) { return object && object->activeSelf(); }
    template <class T>
    static bool Shown(const platform::Ref<T>& component) {
        return component && component->gameObject().activeSelf();
    }
    // A closed popup is deactivated, not freed, which is why the tests can go on asking it
    // questions after it has gone.
    static bool IsUp(ContinuePopup* popup) { return popup->gameObject().activeSelf(); }
    std::vector<ResourceEvent> BoosterEvents() const {
        std::vector<ResourceEvent> out;
        for (const auto& e : resources)
            if (e.type == ResourceType::booster) out.push_back(e);
        return out;
    }
    bool Tracked(const std::string& name) const {
        for (const auto& sent : RuzIRE::SentFirebaseEvents())
            if (sent == name) return true;
        return false;
    }

    test::RecordingEntry* entry = nullptr;
    GameManager* gm = nullptr;
    RecordingOffers offers;
    std::vector<ResourceEvent> resources;
    std::vector<std::string> trace;
    // Kept as members because the same delegate object is needed twice, once to register and once
    // to remove.
    platform::Delegate<const ResourceEvent&> onResource{
        [this](const ResourceEvent& e) { resources.push_back(e); }};
    platform::Delegate<> onLose{[this] { trace.push_back("lose hook"); }};
    platform::Delegate<> onAssistFailed{[this] { trace.push_back("streak assist failed"); }};
};

// One coin short, 99 against 100, is the nearest miss. The tap must leave coins, revive count and
// popup as they were and hand over to the offers.
TEST_F(ContinuePopupTest, CoinReviveShortOfCoinsRunsTheOutOfCoinChainAndSpendsNothing) {
    Data().coin = 99;
    ContinuePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->txtReviveCost->text(), "100");
    popup->ReviveCoin();
    EXPECT_EQ(offers.sources, (std::vector<std::string>{"revive"}));
    EXPECT_GT(offers.shops, 0) << "nothing else due: the shop opens";
    EXPECT_EQ(Data().Coin(), 99);
    EXPECT_EQ(TempData::TotalRevive, 0);
    EXPECT_TRUE(IsUp(popup));
    EXPECT_FALSE(popup->IsClicked()) << "the player taps again once coins are bought";

    // A coin purchase lays the buttons out again: the segment rule now hides the advertisement.
    UserSegmentUtils::SetCurrentSegmentType(UserSegmentType::NonSpend);
    SetRemote("revive_ad_coin_threshold", std::string("[2]"));
    popup->CheckButtonStatus();
    EXPECT_TRUE(Shown(popup->btnReviveAds)) << "short of coins: the advertisement shows";
    // This single coin brings the balance to exactly 100, which counts as able to pay. The popup
    // is not called here; it reacts to the change by itself.
    Data().AddCoin(1, "purchase", "shop");
    EXPECT_FALSE(Shown(popup->btnReviveAds)) << "can pay now: the coin change relaid the buttons";
    EXPECT_TRUE(Shown(popup->btnReviveCoin));
}

// One earlier revive raises the price to 100 + 50 = 150, so 400 coins become 250. If the second
// tap went through it would cost 200 more and leave 50.
TEST_F(ContinuePopupTest, CoinReviveSpendsTheGrowingCostAndRevivesOnce) {
    Data().coin = 400;
    TempData::TotalRevive = 1;
    ContinuePopup* popup = Open(ReviveType::Clean);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->txtReviveCost->text(), "150");
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::revive_banner);
    EXPECT_EQ(Metricove::Data().ResourceEarnPlacement, ResourceEarnPlacement::revive_screen);
    EXPECT_TRUE(Shown(popup->objAnimClear));
    EXPECT_FALSE(Shown(popup->objAnimAddBox));
    popup->ReviveCoin();
    popup->ReviveCoin();  // a second tap while it resolves
    EXPECT_EQ(Data().Coin(), 250);
    EXPECT_EQ(TempData::TotalRevive, 2);
    EXPECT_FALSE(IsUp(popup));
    EXPECT_TRUE(Tracked("coin_revive_level_007"));
    const auto boosters = BoosterEvents();
    // A revive logs its booster twice, first as earned by the exchange and then as spent on the
    // level, so the two cancel out in the player's balance.
    ASSERT_EQ(boosters.size(), 2u);
    EXPECT_TRUE(boosters[0].earn);
    EXPECT_EQ(boosters[0].name, "clean");
    EXPECT_EQ(boosters[0].reason, "exchange");
    EXPECT_EQ(boosters[0].placement, "level_revive");
    EXPECT_FALSE(boosters[1].earn);
    EXPECT_EQ(boosters[1].placement, "revive_level");
    EXPECT_TRUE(trace.empty()) << "a revive is no loss";
}

// Follows one showing through a failed advertisement, a tap that comes too early, and an earned
// one. However many taps arrive, the revive and both usage counts rise by one.
TEST_F(ContinuePopupTest, AdReviveGrantsOncePerShowing) {
    test::MediationRoad road(*engine, test::MediationRoad::Outcome::DisplayFails);
    ASSERT_TRUE(road.Started());
    ContinuePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Shown(popup->btnReviveAds));

    // A failed advertisement changes nothing; the guard clears after 1 s.
    popup->ReviveAds();
    ASSERT_EQ(road.RewardedPlacements(), std::vector<std::string>{"revive_level"});
    ASSERT_TRUE(road.FinishAd());
    EXPECT_TRUE(IsUp(popup));
    popup->ReviveAds();
    EXPECT_EQ(road.RewardedPlacements().size(), 1u) << "guarded for 1 s";
    // Waits past the one second guard, so the next tap reaches the mediation again.
    Tick(1.1f);
    road.Set(test::MediationRoad::Outcome::Earned);
    popup->ReviveAds();
    ASSERT_EQ(road.RewardedPlacements().size(), 2u);
    // The timer has run out by now while the advertisement is still playing, so the guard's
    // timeout alone cannot account for the tap below granting nothing extra.
    Tick(1.1f);
    popup->ReviveAds();  // a tap while the advertisement plays
    ASSERT_TRUE(road.FinishAd());
    EXPECT_EQ(TempData::TotalRevive, 1);
    EXPECT_EQ(popup->RevivesThisShowing(), 1);
    EXPECT_EQ(Data().CountUseReviveAds(), 1);
    EXPECT_EQ(Data().CountUseReviveAdsCurrentDay(), 1);
    EXPECT_FALSE(IsUp(popup));
    EXPECT_TRUE(Tracked("ads_revive_level_007"));
    ASSERT_FALSE(BoosterEvents().empty());
    EXPECT_EQ(BoosterEvents()[0].name, "add_box");
    EXPECT_EQ(BoosterEvents()[0].reason, "use_reward_ads");
}

TEST_F(ContinuePopupTest, AdReviveNeverOnNightmareLevels) {
    test::MediationRoad road(*engine);
    ASSERT_TRUE(road.Started());
    TempData::IsNightmareLevel = true;
    // The first entry is the price to pay and the last one, 50, is displayed beside it as the old
    // cost.
    DizivUdedaruveService::GetConfig().reviveCosts = {20, 50};
    ContinuePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(Shown(popup->btnReviveAds));
    EXPECT_TRUE(Shown(popup->btnReviveNightmare));
    EXPECT_FALSE(Shown(popup->btnReviveCoin));
    EXPECT_EQ(popup->txtNightmareReviveCost->text(), "20");
    EXPECT_TRUE(Shown(popup->objNightmareReviveOldCost));
    EXPECT_EQ(popup->txtNightmareReviveOldCost->text(), "50");
    // Calls the handler directly, although its button is hidden: the refusal has to sit in the
    // handler too, not just in the layout.
    popup->ReviveAds();
    EXPECT_TRUE(road.RewardedPlacements().empty());
    EXPECT_EQ(TempData::TotalRevive, 0);
}

// Each tap on close turns to one more thing the player would lose, the heart first and then the
// collected keys. The level ends on the tap that finds nothing left to show.
TEST_F(ContinuePopupTest, DeclineWalksThroughEachLossThenEndsTheLevel) {
    TempData::IsGameplayClicked = true;  // the heart is spent
    gm->currentKeyCollected = 3;
    ContinuePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    auto* panel = popup->panelLossRT->GetComponent<ResourceLostPanel>();
    ASSERT_NE(panel, nullptr);

    popup->OnClose();
    EXPECT_TRUE(popup->IsFlipping());
    popup->OnClose();  // ignored while the flip runs
    // The clicked flag stays set for the length of the flip and swallows further taps, so its
    // clearing marks the moment the next tap will count.
    ASSERT_TRUE(RunUntil([&] { return !popup->IsClicked(); }));
    EXPECT_TRUE(popup->HasShownHeart());
    EXPECT_FALSE(popup->HasShownResourceLoss()) << "one panel per tap";
    EXPECT_TRUE(Shown(panel->heartContainer));
    EXPECT_FALSE(Shown(popup->panelMain));
    EXPECT_EQ(popup->txtContent->text(), platform::LocalizationManager::Instance().GetTranslation("CONTINUE_LOSE"));
    EXPECT_FALSE(popup->txtContent->text().empty());
    // The flip changes the panel's horizontal scale, so a value of 1 means it finished fully open.
    EXPECT_FLOAT_EQ(popup->panelLossRT->transform().localScale().x, 1.f);

    popup->OnClose();
    ASSERT_TRUE(RunUntil([&] { return !popup->IsClicked(); }));
    EXPECT_TRUE(popup->HasShownResourceLoss());
    EXPECT_FALSE(Shown(panel->heartContainer));
    EXPECT_TRUE(Shown(panel->keyCollect));
    EXPECT_EQ(panel->txtKey->text(), "x3");
    EXPECT_TRUE(trace.empty()) << "nothing ends before the last panel";

    popup->OnClose();
    EXPECT_FALSE(IsUp(popup));
    // The order matters: the streak assist hears of its failure before the general loss hook runs.
    EXPECT_EQ(trace, (std::vector<std::string>{"streak assist failed", "lose hook"}));
    EXPECT_NE(FrameManager::Instance()->CheckShowingFrame<LosePopup>(), nullptr);
    popup->OnClose();  // a late tap does nothing more
    EXPECT_EQ(trace.size(), 2u);
    EXPECT_EQ(TempData::TotalRevive, 0);
}

// Nothing was clicked in the level and no key was collected, so there is no panel to flip to and
// the first tap goes straight to the loss.
TEST_F(ContinuePopupTest, DeclineWithNothingAtStakeEndsOnTheFirstTap) {
    ContinuePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->OnClose();
    EXPECT_FALSE(popup->IsFlipping());
    EXPECT_FALSE(IsUp(popup));
    EXPECT_EQ(trace, (std::vector<std::string>{"streak assist failed", "lose hook"}));
    EXPECT_NE(FrameManager::Instance()->CheckShowingFrame<LosePopup>(), nullptr);
}

// Same state as a normal loss with a spent heart, yet the token panel takes the place of the heart
// panel and the event's own popup replaces the usual one.
TEST_F(ContinuePopupTest, NightmareDeclineShowsTheTokensFirstAndLeavesThroughTheEvent) {
    TempData::IsNightmareLevel = true;
    TempData::IsGameplayClicked = true;
    // The run was entered while the pick-your-poison pack's double tokens ran.
    DizivUdedaruveGameplay::dealTokenBoost = [](int64_t, platform::DateTime) { return 2; };
    ContinuePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    auto* panel = popup->panelLossRT->GetComponent<ResourceLostPanel>();
    popup->OnClose();
    ASSERT_TRUE(RunUntil([&] { return !popup->IsClicked(); }));
    EXPECT_TRUE(popup->HasShownNightmareToken());
    EXPECT_TRUE(Shown(panel->nightmareTokenContainer));
    // The boost of 2 is already in the text: 40 tokens are announced as 80.
    EXPECT_EQ(panel->txtNightmareToken->text(), "x80");
    EXPECT_TRUE(Shown(popup->txtNightmareContent));
    EXPECT_EQ(popup->txtNightmareTitle->text(), "Don't lose your nightmare tokens!");

    popup->OnClose();  // no heart is at stake on a Nightmare level
    EXPECT_FALSE(IsUp(popup));
    EXPECT_EQ(trace, (std::vector<std::string>{"lose hook"}))
        << "no streak-assist failure on Nightmare levels";
    EXPECT_EQ(FrameManager::Instance()->CheckShowingFrame<LosePopup>(), nullptr);
    // The event's own lose popup; its Home is the way out.
    auto* lose = FrameManager::Instance()->CheckShowingFrame<NightmareLosePopup>();
    ASSERT_NE(lose, nullptr);
    // Closing the popup alone does not leave the level; the scene change comes from the press on
    // Home below.
    EXPECT_TRUE(entry->changes.empty());
    lose->btnHome->UiButton()->Press();
    EXPECT_EQ(entry->changes, (std::vector<std::string>{"Home (transition)"}));
}

// The offer carousel above the panel: shown with the panel lowered while an offer applies; a
// bought special deal leaves it, and a popup with no offer left hides it and raises the panel.
TEST_F(ContinuePopupTest, TheOfferCarouselShowsTheOffersThatApplyAndLeavesWithThem) {
    // Has to be set before the popup opens, because the offers are picked for the player's level
    // at that time.
    GameData::Instance()->level = 10;
    ContinuePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    RunUntil([&] { return IsUp(popup); });
    ContinueBannerArea* area = popup->bannerArea.Get();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->OfferedBanners(),
              (std::vector<ContinueBannerKind>{ContinueBannerKind::FailOffer, ContinueBannerKind::SpecialDeal,
                                               ContinueBannerKind::DecoratedPouch}));
    EXPECT_TRUE(area->gameObject().activeSelf());
    // Captures the popup variable by reference, so after the popup is opened again below it
    // measures the new one.
    const auto panelY = [&] { return UiTemplate::RectOf(*popup->objPanel)->anchoredPosition().y; };
    EXPECT_FLOAT_EQ(panelY(), popup->posYOffer);
    // Raises the purchase event without a real purchase. The carousel drops the deal at once, with
    // no frame in between, and stays visible since two offers remain.
    GameConst::InvokeBuySpecialDeal({});
    EXPECT_EQ(area->OfferedBanners(), (std::vector<ContinueBannerKind>{ContinueBannerKind::FailOffer,
                                                                       ContinueBannerKind::DecoratedPouch}));
    EXPECT_TRUE(area->gameObject().activeSelf());
    popup->Hide();
    RunUntil([&] { return !IsUp(popup); });

    // Level 7 with the special deal at its last chance: nothing to offer.
    GameData::Instance()->level = 7;
    GameData::Instance()->SetSpecialLastChance(true);
    popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(area->HasBanner());
    EXPECT_FALSE(area->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(panelY(), popup->posYNoOffer);
}

}  // namespace
