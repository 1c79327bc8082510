/*
 * Checks which events are reported as on, given stored remote values, received lifecycles,
 * registered manager switches and developer flags. Each test runs on a new engine whose remote
 * table defaults its booleans to false; a test then writes an integer to the store to turn a key
 * on. Lifecycles and manager switches live in static registries outside the engine, so the fixture
 * clears or rewires them around each test. Some switches need just their key, some also a
 * lifecycle entry, and others ask a manager, so the tests vary one condition at a time.
 */
#include "events/EventService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "events/EventCycleRemoteLifecycles.h"
#include "player_data/cloud/EventIds.h"
#include "events/EventManagerSwitches.h"
#include "events/streaks/win_streak/WinStreakManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/store/DeviceStore.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

// Every remote key the switches read, off by default; "ca_stampcard" is left out of the table.
const char* kTable = R"(
    {"VariableName": "key_collection", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "thanks_giving", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "party_duties", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "birthday_box", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "halloween_event", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "halloween_iap", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "gold_card_pack", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "rainbow_card_pack", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "random_offer_high_value_1", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "random_offer_high_value_2", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "random_offer_low_value_1", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "random_offer_low_value_2", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "starterpack_option", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "piggy_bank", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "summer_offer1", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "summer_offer2", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "laborday_1plus1", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "secret_deal", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "masterpass_event", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "summerpass_event", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "halloweenpass_event", "Type": 1, "DefaultValue": "false"}
)";

class EventServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The engine comes first, since wiring the features is the last step of setup; TearDown
        // goes the opposite way and unwires them while the engine still exists.
        engine = test::EngineWithTable(data.path(), resources.path(), kTable);
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        // The managers' switches are registered by the features at boot.
        wiring::Cores();
    }
    void TearDown() override {
        wiring::UnwireCores();
        // The lifecycle maps are static and tests write entries straight into them, so without
        // this reset an entry would leak into whatever runs next in the process.
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        engine.reset();
    }
    platform::DeviceStore& Store() { return *engine->Store(); }

    // Both directories are declared before the engine and so are destroyed after it, as members go
    // in reverse order.
    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(EventServiceTest, IsEventEnabledReadsTheMappedRemoteBooleanAndEnablesUnmappedIds) {
    // Null and empty ids are off, which sets them apart from other ids without a mapping: those
    // are on. The cast gives the null its pointer type for the call.
    EXPECT_FALSE(EventService::IsEventEnabled(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(EventService::IsEventEnabled(""));
    // The last two are a misspelling and a different casing of token_collection. Ids are matched
    // exactly, so both count as unmapped and are on although key_collection is off. win_streak is
    // on here without any manager, while IsWinStreakEnabled would say no.
    for (const char* id : {"chain_offer", "win_streak", "super_out_of_coins_0", "token_colection", "Token_Collection"})
        EXPECT_TRUE(EventService::IsEventEnabled(id)) << id;

    struct Case {
        int stored;
        bool enabled;
    };
    // Just 1 reads as true; 2 and -1 are off, so this is not the usual nonzero test. The id lookup
    // and the named switch must agree on every value.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        Store().SetInt("key_collection", c.stored);
        EXPECT_EQ(EventService::IsEventEnabled("token_collection"), c.enabled) << c.stored;
        EXPECT_EQ(EventService::IsTokenCollectionEnabled(), c.enabled) << c.stored;
    }
    // A key the default table lacks cannot be read: off.
    Store().SetInt("ca_stampcard", 1);
    EXPECT_FALSE(EventService::IsStampCardEnabled());
}

TEST_F(EventServiceTest, HasTheTwentyFiveRemoteKeys) {
    const auto& keys = EventService::RemoteConfigKeys();
    // The exact size makes any added or dropped mapping show up here. The samples have ids that
    // differ from their remote key; at() throws on a missing id, which fails the test too.
    EXPECT_EQ(keys.size(), 25u);
    EXPECT_EQ(keys.at("ca2_cardtreasures"), "ca_cardtreasures");
    EXPECT_EQ(keys.at("hallo_ween"), "halloween_event");
    EXPECT_EQ(keys.at("card_rush_bd"), "card_rush_bd_event");
}

// Each remote switch follows its own key; those that also need their remote lifecycle stay off
// until it has been received.
TEST_F(EventServiceTest, NamedSwitchesFollowTheirKeyAndTheirLifecycle) {
    using Lifecycle = std::function<void()>;
    // Returns a closure that stands in for a received single-event lifecycle. It fills in nothing
    // but the eventId, which is enough for the switches below. The captured pointer stays valid
    // because the callers pass string literals.
    const auto single = [](const char* id) {
        return [id] { EventCycleRemoteLifecycles::singleEventCycle[id].eventId = id; };
    };
    const auto repeatable = [](const char* id) {
        return [id] { EventCycleRemoteLifecycles::repeatableEventCycle[id].eventId = id; };
    };
    struct Case {
        const char* name;
        bool (*isOn)();
        const char* key;
        Lifecycle lifecycle;
    };
    // A null lifecycle marks a switch that follows its key alone. The lifecycle id need not equal
    // the key: halloween reads the key halloween_event but looks for the lifecycle hallo_ween.
    const Case cases[] = {
        {"token collection", &EventService::IsTokenCollectionEnabled, "key_collection", nullptr},
        {"gold card pack", &EventService::IsGoldCardPackEnabled, "gold_card_pack", nullptr},
        {"rainbow card pack", &EventService::IsRainbowCardPackEnabled, "rainbow_card_pack", nullptr},
        {"lucky chance", &EventService::IsLuckyChanceRotationEnabledConfig, "random_offer_high_value_1", nullptr},
        {"spbp", &EventService::IsSPBPRotationEnabled, "random_offer_high_value_2", nullptr},
        {"surprise boost", &EventService::IsSurpriseBoostEnabled, "random_offer_low_value_1", nullptr},
        {"happy hour", &EventService::IsHappyHourEnabledConfig, "random_offer_low_value_2", nullptr},
        {"starter pack", &EventService::IsStarterPackIapEnabled, "starterpack_option", nullptr},
        {"piggy bank", &EventService::IsPiggyBankEnabled, "piggy_bank", nullptr},
        {"secret deal", &EventService::IsSecretDealEnabled, "secret_deal", nullptr},
        {"thanksgiving", &EventService::IsThanksGivingEnable, "thanks_giving", single("thanks_giving")},
        {"umbrella", &EventService::IsUmbrellaEnable, "party_duties", single("party_duties")},
        {"anniversary", &EventService::IsAnniversaryEnabled, "birthday_box", single("birthday_box")},
        {"halloween", &EventService::IsHalloWeenEnabled, "halloween_event", single("hallo_ween")},
        {"halloween iap", &EventService::IsHalloweenIAPEnabled, "halloween_iap", single("halloween_iap")},
        {"labor day", &EventService::IsLaborDayIapEnabled, "laborday_1plus1", single("laborday_1plus1")},
        {"summer offer 1", &EventService::IsSummerOffer1, "summer_offer1", repeatable("summer_offer1")},
        {"summer offer 2", &EventService::IsSummerOffer2, "summer_offer2", repeatable("summer_offer2")},
    };
    for (const Case& c : cases) {
        // Clears what the previous case received, so this case starts with its own lifecycle only.
        // Keys of earlier cases stay at 1, which also shows that a switch does not react to
        // another one's key.
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        Store().SetInt(c.key, 0);
        if (c.lifecycle) c.lifecycle();
        EXPECT_FALSE(c.isOn()) << c.name << ": key off";
        // The lifecycle is taken away again before the key goes on, so that the key is tested
        // alone.
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        Store().SetInt(c.key, 1);
        // The expected value depends on the case: gold card pack is on already, while summer offer
        // 1 stays off until its entry is written below.
        EXPECT_EQ(c.isOn(), c.lifecycle == nullptr) << c.name << ": key on, no lifecycle";
        if (c.lifecycle) {
            c.lifecycle();
            EXPECT_TRUE(c.isOn()) << c.name << ": key on, lifecycle received";
        }
    }
}

TEST_F(EventServiceTest, ManagerGatedSwitchesNeedAnEnabledManager) {
    EXPECT_FALSE(EventService::IsWinStreakEnabled());
    auto* manager = platform::GameObject::Create("WinStreak")->AddComponent<WinStreakManager>();
    EXPECT_FALSE(EventService::IsWinStreakEnabled()) << "found but not yet claimed: no scene search";
    // The call to Instance() is what claims the component. Until then the switch reports off and
    // does not go looking for it, so the order of these lines matters: asking for the instance
    // earlier would make the check above meaningless.
    ASSERT_EQ(WinStreakManager::Instance(), manager);
    EXPECT_FALSE(EventService::IsWinStreakEnabled()) << "system off";
    manager->enableSystem = true;
    EXPECT_TRUE(EventService::IsWinStreakEnabled());

    // Without a manager in the scene none of them is enabled, whatever the remote values say.
    Store().SetInt("anniversary_1plus2", 1);
    EventCycleRemoteLifecycles::singleEventCycle["anniversary_1plus2"].eventId = "anniversary_1plus2";
    EXPECT_FALSE(EventService::IsSuperOutOfCoinsEnabled());
    EXPECT_FALSE(EventService::IsPurchaseBonusEnabled());
    EXPECT_FALSE(EventService::IsBirthdayIap2Enabled());
    EXPECT_FALSE(EventService::IsAnniversary1Plus2Enabled());
}

// A manager's switch is a registry entry by event id: what is registered decides, and once the
// features are unwired no switch of theirs is left, so their events are off.
TEST_F(EventServiceTest, ARegisteredManagerSwitchDecidesAndUnwiredFeaturesLeaveNone) {
    bool on = true;
    // Add refuses an id that is already present, as the second Add shows, so any entry made by the
    // wiring has to go first.
    EventManagerSwitches::Switches().Remove(EventIds::PurchaseBonus);
    ASSERT_TRUE(EventManagerSwitches::Switches().Add(EventIds::PurchaseBonus, [&] { return on; }));
    EXPECT_FALSE(EventManagerSwitches::Switches().Add(EventIds::PurchaseBonus, [] { return true; }));
    EXPECT_TRUE(EventService::IsPurchaseBonusEnabled());
    // The switch is called on each query and its result is not remembered: changing the captured
    // variable is enough, with no new registration.
    on = false;
    EXPECT_FALSE(EventService::IsPurchaseBonusEnabled());
    // The entry refers to a local variable of this test and must not outlive it.
    EventManagerSwitches::Switches().Remove(EventIds::PurchaseBonus);

    // TearDown unwires once more after this, so a second call in a row has to be harmless.
    wiring::UnwireCores();
    EXPECT_TRUE(EventManagerSwitches::Switches().Empty());
    auto* manager = platform::GameObject::Create("WinStreak")->AddComponent<WinStreakManager>();
    ASSERT_EQ(WinStreakManager::Instance(), manager);
    // The same state turned win streak on in the test above; the one difference is that its switch
    // is no longer registered.
    manager->enableSystem = true;
    EXPECT_FALSE(EventService::IsWinStreakEnabled()) << "no switch registered";
}

TEST_F(EventServiceTest, MasterPassListsTheSkinsSwitchedOn) {
    // The stale entry proves that the list is emptied even when the answer is no, so callers may
    // reuse a vector.
    std::vector<std::string> skins{"stale"};
    EXPECT_FALSE(EventService::IsMasterPassEnabled(skins));
    EXPECT_TRUE(skins.empty());

    Store().SetInt("halloweenpass_event", 1);
    EXPECT_TRUE(EventService::IsMasterPassEnabled(skins));
    EXPECT_EQ(skins, std::vector<std::string>{"halloweenpass_event"});
    Store().SetInt("masterpass_event", 1);
    EXPECT_TRUE(EventService::IsMasterPassEnabled());
    EventService::IsMasterPassEnabled(skins);
    // The order is fixed and does not follow the writes: halloweenpass_event was switched on first
    // but is listed second. The summer skin is still off and is left out.
    EXPECT_EQ(skins, (std::vector<std::string>{"masterpass_event", "halloweenpass_event"}));
}

TEST_F(EventServiceTest, DeveloperFlagsAreStoredAndFlushed) {
    Store().SetInt("thanks_giving", 1);
    // Taken before the flag is set, as the value to compare with: the stored flag must leave this
    // switch as it was.
    const bool thanksGiving = EventService::IsThanksGivingEnable();
    int flushes = 0;
    // Counts successful flushes only. Each setter must cause exactly one by itself, so the count
    // goes to 1 and then 2.
    Store().SetFlushObserver([&flushes](bool saved, const std::string&) { flushes += saved ? 1 : 0; });

    EventService::SetForceThanksGivingEnabledLocal(true);
    EXPECT_EQ(flushes, 1);
    EventService::SetForceUmbrellaAnniversaryEnabledLocal(true);
    EXPECT_EQ(flushes, 2);
    EXPECT_EQ(Store().GetInt("dev_force_thanksgiving_enabled"), 1);
    EXPECT_EQ(Store().GetInt("dev_force_umbrella_anniversary_enabled"), 1);
    EXPECT_TRUE(EventService::ForceThanksGivingEnabledLocal());
    EXPECT_EQ(EventService::IsThanksGivingEnable(), thanksGiving);
    // Storing a flag and having it take effect are separate: the Local getter already says true,
    // while these two still say false.
    EXPECT_FALSE(EventService::IsDevForceThanksGivingEnabled());
    EXPECT_FALSE(EventService::IsEditorForceUmbrellaAnniversaryEnabled());

    EventService::SetForceThanksGivingEnabledLocal(false);
    // The default of -1 tells a stored 0 from a missing key: switching off writes the value and
    // does not delete it.
    EXPECT_EQ(Store().GetInt("dev_force_thanksgiving_enabled", -1), 0);
    EXPECT_FALSE(EventService::ForceThanksGivingEnabledLocal());
    // The observer holds a reference to a local counter, and the store lives on until TearDown, so
    // it is detached before the counter goes away.
    Store().SetFlushObserver(nullptr);
}

// The Umbrella flag forces both events on over their remote switches and lifecycles, only in a
// developer build; switching it off gives the remote logic back.
TEST_F(EventServiceTest, TheUmbrellaFlagForcesBothEventsOnlyInADeveloperBuild) {
    // The build kind belongs to the application and not to this fixture's engine, so it is
    // remembered here and put back at the end.
    const bool wasDevelopment = platform::Application::isDevelopmentBuild();
    // With both keys at 0 and no lifecycles since SetUp, nothing but the flag can turn these
    // events on.
    Store().SetInt("party_duties", 0);
    Store().SetInt("birthday_box", 0);
    EventService::SetForceUmbrellaAnniversaryEnabledLocal(true);
    for (const bool development : {false, true}) {
        platform::Application::SetDevelopmentBuild(development);
        EXPECT_EQ(EventService::IsUmbrellaEnable(), development) << development;
        EXPECT_EQ(EventService::IsAnniversaryEnabled(), development) << development;
    }
    // The loop ended with the developer build on, so the off answers below come from the flag and
    // not from the build kind.
    EventService::SetForceUmbrellaAnniversaryEnabledLocal(false);
    EXPECT_FALSE(EventService::IsUmbrellaEnable());
    EXPECT_FALSE(EventService::IsAnniversaryEnabled());
    platform::Application::SetDevelopmentBuild(wasDevelopment);
}

}  // namespace
