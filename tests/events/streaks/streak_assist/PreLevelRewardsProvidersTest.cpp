// The pre-level talk box's reward providers as the game places them (components the installers
// add to the pre-level manager) and what each one counts for a level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "events/EventService.h"
#include "events/MasterPassPayload.h"
#include "events/streaks/MasterPassPayloadStore.h"
#include "events/streaks/streak_assist/AnniversaryPreLevelRewardsProvider.h"
#include "events/streaks/streak_assist/MasterPassPreLevelRewardsProvider.h"
#include "events/streaks/streak_assist/PreLevelManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "shop/offers/christmas/WinterTrinketsPreLevelRewardsProvider.h"
#include "support/TempDir.h"

namespace {

using Mode = LevelModeType;

// Starts at level 20 with the three providers installed. None of the feature switches or event
// records is set here, so a test opens the conditions itself, one by one.
class PreLevelRewardsProvidersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        // The record goes in before SetLevel, which writes through GameData::Instance().
        GameData::Install(GameData::CreateGameData());
        SetLevel(20);
        AnniversaryPreLevelRewardsProvider::Install();
        MasterPassPreLevelRewardsProvider::Install();
        WinterTrinketsPreLevelRewardsProvider::Install();
        // The tick follows the three installs, so the test bodies find the manager and its
        // components in place when they dereference Manager() and Provider<T>().
        engine->Tick();
    }
    // Undoes SetUp in reverse. The switch override, the mini-game payload and the stored pass
    // outlive a test object's own members, so they are cleared by hand, or the next test would
    // start with a feature already running. The engine goes last because the calls above it may
    // still need what it owns.
    void TearDown() override {
        WinterTrinketsPreLevelRewardsProvider::Uninstall();
        MasterPassPreLevelRewardsProvider::Uninstall();
        AnniversaryPreLevelRewardsProvider::Uninstall();
        ChristmasIapService::OverrideMinigameSwitchForTests(std::nullopt);
        EventService::ResetPayload(WinterTrinketsKey);
        passes.Clear();
        GameData::Install(nullptr);
        engine.reset();
    }

    static constexpr const char* WinterTrinketsKey = "christmas_minigame";
    static void SetLevel(int32_t level) { GameData::Instance()->level = level; }
    void PassSwitch(bool on) { engine->Store()->SetInt("masterpass_event", on ? 1 : 0); }
    // The defaults describe a pass in progress: started and not ended. A later call replaces the
    // stored pass, so a test moves from one state to the next without clearing first.
    void RunningPass(int32_t eventId, bool started = true, bool ended = false) {
        MasterPassPayload payload;
        payload.eventId = eventId;
        payload.isInitialized = payload.joinedSession = true;
        payload.startedSession = started;
        payload.endedSession = ended;
        passes.Store(payload);
    }
    // A running mini-game is (true, false, false). The tests below change one flag of that triple
    // at a time, so a count of 0 can be put down to that flag.
    static void MiniGame(bool started, bool ended, bool finished) {
        auto payload = std::make_shared<WinterTrinketsPayload>();
        payload->isInitialized = true;
        payload->startedSession = started;
        payload->endedSession = ended;
        payload->finishSession = finished;
        ChristmasIapService::SavePayload(payload);
    }
    static PreLevelManager& Manager() { return *PreLevelManager::Instance(); }
    // Looks the component up by type on the manager's own game object and hands out a reference to
    // it. The engine side owns the component, so the reference is good until the component is
    // destroyed, as the first test does on purpose.
    template <class T>
    static T& Provider() {
        T* provider = Manager().gameObject().GetComponent<T>();
        EXPECT_NE(provider, nullptr);
        return *provider;
    }
    static std::vector<PreLevelTalkBoxReward> Rewards(Mode mode) { return Manager().GetTalkBoxRewards(mode); }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    test::MasterPassPayloadStore passes;  // after the engine: ends first
};

TEST_F(PreLevelRewardsProvidersTest, TheManagerCarriesEachProviderOnceInInstallOrderUntilItGoes) {
    PreLevelManager& manager = Manager();
    // Opens the conditions of both the pass and the winter trinkets, so that both have something
    // to list at level 20.
    RunningPass(0);
    PassSwitch(true);
    ChristmasIapService::OverrideMinigameSwitchForTests(true);
    MiniGame(true, false, false);

    // Installing again (a second boot wiring) adds nothing: one entry per provider.
    MasterPassPreLevelRewardsProvider::Install();
    WinterTrinketsPreLevelRewardsProvider::Install();
    const auto rewards = Rewards(Mode::Hard);
    // Three providers are installed but two entries come back: the anniversary counts 0 here, and
    // a zero count adds no entry. The pass stands before the trinkets because SetUp installed it
    // first, and the repeated Install calls do not move it.
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[0], (PreLevelTalkBoxReward{"talkbox_icon_master_pass_key", 2}));
    EXPECT_EQ(rewards[1], (PreLevelTalkBoxReward{"talkbox_icon_winter_trinkets", 2}));
    EXPECT_TRUE(manager.AnyThingToShowInTalkBox(Mode::Normal));

    // A provider that goes leaves the registry: nothing is asked of a destroyed one.
    platform::Object::DestroyImmediate(&Provider<MasterPassPreLevelRewardsProvider>());
    // With the pass component gone, the trinkets move up to index 0.
    ASSERT_EQ(Rewards(Mode::Hard).size(), 1u);
    EXPECT_EQ(Rewards(Mode::Hard)[0].first, "talkbox_icon_winter_trinkets");
}

TEST_F(PreLevelRewardsProvidersTest, ThePassCountsByModeFromLevelTwentyWhileItsSessionRunsAndAPassIsOn) {
    auto& provider = Provider<MasterPassPreLevelRewardsProvider>();
    // Asks the provider directly with a level of the test's choosing, so the player's own level
    // (20 from SetUp) plays no part until the talk box is asked further down.
    auto count = [&](int32_t level, Mode mode) { return provider.GetPreLevelTalkBoxRewardCount({mode, level}); };
    // The conditions are opened one after the other: no record, a record with the switch off, then
    // both. Each of the first two must give 0 by itself, even at a level and mode that later give
    // 2.
    EXPECT_EQ(count(20, Mode::Hard), 0) << "no pass record";
    RunningPass(1);
    EXPECT_EQ(count(20, Mode::Hard), 0) << "every pass switched off";
    PassSwitch(true);
    // Level 19 is one short, and from 20 the count follows the mode: 1, 2, 3.
    EXPECT_EQ(count(19, Mode::Hard), 0);
    EXPECT_EQ(count(20, Mode::Normal), 1);
    EXPECT_EQ(count(20, Mode::Hard), 2);
    EXPECT_EQ(count(20, Mode::VeryHard), 3);
    EXPECT_EQ(count(20, static_cast<Mode>(5)), 0) << "a mode outside the enumeration gives nothing";
    // The Festive pass has its own key icon.
    EXPECT_EQ(provider.GetPreLevelTalkBoxItemPrefab(Mode::Hard), provider.talkBoxItemFestivePrefab);
    // Event id 0 takes the master icon where id 1 took the festive one; the mode stays Hard, so
    // the id alone makes the difference.
    RunningPass(0);
    EXPECT_EQ(provider.GetPreLevelTalkBoxItemPrefab(Mode::Hard), provider.talkBoxItemMasterPrefab);
    RunningPass(1, false, false);
    EXPECT_EQ(count(20, Mode::Hard), 0) << "not started";
    RunningPass(1, true, true);
    EXPECT_EQ(count(20, Mode::Hard), 0) << "ended";
    // The talk box reads the player's level: 19 on a hard level shows no keys, 20 shows 2.
    RunningPass(1);
    SetLevel(19);
    EXPECT_TRUE(Rewards(Mode::Hard).empty());
    SetLevel(20);
    ASSERT_EQ(Rewards(Mode::Hard).size(), 1u);
    EXPECT_EQ(Rewards(Mode::Hard)[0].second, 2);
}

TEST_F(PreLevelRewardsProvidersTest, WinterTrinketsListNothingWhileSwitchedOffWhateverTheRecordSays) {
    auto& provider = Provider<WinterTrinketsPreLevelRewardsProvider>();
    auto count = [&](int32_t level, Mode mode) { return provider.GetPreLevelTalkBoxRewardCount({mode, level}); };
    // The record says the game is running and level 40 is far above the first level that counts,
    // so the zeros below come from the switch.
    MiniGame(true, false, false);
    for (Mode mode : {Mode::Normal, Mode::Hard, Mode::VeryHard}) EXPECT_EQ(count(40, mode), 0);
    EXPECT_TRUE(Rewards(Mode::VeryHard).empty());

    // Same record as before, now switched on: 19 still gives 0, and 20 gives 1 for Normal and 3
    // for VeryHard.
    ChristmasIapService::OverrideMinigameSwitchForTests(true);
    EXPECT_EQ(count(19, Mode::VeryHard), 0);
    EXPECT_EQ(count(20, Mode::Normal), 1);
    EXPECT_EQ(count(20, Mode::VeryHard), 3);
    MiniGame(true, false, true);
    EXPECT_EQ(count(20, Mode::VeryHard), 0) << "finished";
    MiniGame(true, true, false);
    EXPECT_EQ(count(20, Mode::VeryHard), 0) << "ended";
    MiniGame(false, false, false);
    EXPECT_EQ(count(20, Mode::VeryHard), 0) << "not started";
    // The switch is still on here, so a missing payload has to give 0 by itself.
    EventService::ResetPayload(WinterTrinketsKey);
    EXPECT_EQ(count(20, Mode::VeryHard), 0) << "no record";
}

TEST_F(PreLevelRewardsProvidersTest, TheAnniversaryListsNothingWhileNoPickaxeCanBeEarned) {
    auto& provider = Provider<AnniversaryPreLevelRewardsProvider>();
    // No anniversary running in this test: none, whatever the mode.
    for (Mode mode : {Mode::Normal, Mode::Hard, Mode::VeryHard})
        EXPECT_EQ(provider.GetPreLevelTalkBoxRewardCount({mode, 40}), 0);
    // The item key can be read while the event is not running.
    EXPECT_EQ(provider.RewardItemKey(), "birthday_box_pickaxes");
}

}  // namespace
