/*
 * Builds the world the piggy-bank tests run in and takes it down again. SetUp writes the config,
 * product and language files into a temporary resource directory, starts an engine on them, then
 * installs the player record, the popup templates and a listed cycle. Helpers change that world
 * during a test: one group moves the cycle window, another writes a session payload, another
 * starts the store, and the rest read back the stored text and analytics events. Much of the state
 * is process-wide, so TearDown has to undo what SetUp and the tests set, or it would leak into the
 * next test.
 */
#pragma once
// A piggy-bank player: the event switched on, on a device clock at 10:00 local (UTC+7) on 10 March
// 2026 inside a joined cycle of 9 to 16 March (local), six stages (ids 0 to 5, needing 1, 1, 3, 5,
// 8 and 12 wins, 100 to 600 coins), a player record, the popups' templates and a store with the
// purchase manager selling the two piggy-bank products.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "events/EventPayloadStorage.h"
#include "events/UserEventCycleSnapshot.h"
#include "framework/events/CommonHook.h"
#include "framework/events/IapLogicId.h"
#include "gameplay/TempData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/json/Record.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/services/Services.h"
#include "platform/services/analytics/EmbeddedAnalyticsService.h"
#include "platform/services/store/ProductCatalog.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/cloud/EventIds.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "shop/IAPManager.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/offers/TimedOfferFixture.h"
#include "shop/offers/piggy_bank/PiggyBankConfig.h"
#include "shop/offers/piggy_bank/PiggyBankPopup.h"
#include "shop/offers/piggy_bank/PiggyBankPurchaseSuccessPopup.h"
#include "shop/offers/piggy_bank/PiggyBankService.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "shop/support/StoreRoad.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace test {

// The shipped reward catalogue's entries, read as written (the asset's own reader would refuse
// rewards a self-granted pack must not carry, hiding them from a test).
struct ShippedCatalogueEntries {
    std::vector<IAPRewardCatalogSO::Entry> entries;
    PLATFORM_RECORD_FRIEND(ShippedCatalogueEntries, entries)
};

class PiggyBankFixture : public ::testing::Test {
  protected:
    using DateTime = platform::DateTime;
    using TimeSpan = platform::TimeSpan;
    static constexpr const char* Product1 = "puzzle.tanglory.mirthwind.piggybank1";
    static constexpr const char* Product2 = "puzzle.tanglory.mirthwind.piggybank2";

    void SetUp() override {
        // The zone is fixed before any local time is used: 03:00 UTC plus seven hours gives the
        // 10:00 local that the tests count from.
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        platform::DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 3, 0, 0, platform::DateTimeKind::Utc));
        std::filesystem::create_directories(resources.path() / "Configs");
        std::string stages;
        const int required[] = {1, 1, 3, 5, 8, 12};
        // Row i pays 100 * (i + 1) coins, so the bank totals 2100. Four wins meet the needs 1, 1
        // and 3 but not 5, which reaches ids 0 to 2 and pays 100 + 200 + 300 = 600.
        for (int i = 0; i < 6; ++i)
            stages += std::string(i ? "," : "") + R"({"name":"s","stage":)" + std::to_string(i) +
                      R"(,"requiredLevelWin":)" + std::to_string(required[i]) +
                      R"(,"reward":{"chestType":0,"rewards":[{"type":0,"amount":)" + std::to_string(100 * (i + 1)) +
                      "}]}}";
        // The unnamed stream closes at the end of the statement, so the text is fully on disk
        // before the engine is built.
        std::ofstream(resources.path() / "Configs" / "PiggyBankConfig.json") << R"({"stages":[)" << stages << "]}";
        // The shipped English table, for the texts the rows show.
        std::filesystem::create_directories(resources.path() / "Localization");
        // This overload throws when the source is absent, so a wrong resource directory fails the
        // test here rather than later as odd row texts.
        std::filesystem::copy_file(std::filesystem::path(TANGLORY_RESOURCE_DIR) / "Localization" / "English.json",
                                   resources.path() / "Localization" / "English.json");
        std::ofstream(resources.path() / "IAPProductCatalog.json")
            << R"({"products": [{"id": ")" << Product1
            << R"(", "type": "Consumable", "googlePrice": "4.99", "applePrice": "4.99"},{"id": ")" << Product2
            << R"(", "type": "Consumable", "googlePrice": "2.99", "applePrice": "2.99"}]})";
        engine = test::EngineWithTable(data.path(), resources.path(),
                                       R"({"VariableName": "piggy_bank", "Type": 1, "DefaultValue": "true"},
                                          {"VariableName": "recurring_piggy_bank_option", "Type": 0, "DefaultValue": "0"})");
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        GameData::Install(std::move(record));
        PurchaseSuccessPopup::RegisterTemplate();
        PiggyBankPopup::RegisterTemplate();
        PiggyBankPurchaseSuccessPopup::RegisterTemplate();
        backend_test::RunUntilReady(*engine);
        cycles = platform::GameObject::Create("Cycles")->AddComponent<test::ListedCycles>();
        // Both bounds are local midnights; with the fixed zone the end falls at 17:00 UTC on 15
        // March.
        Window(DateTime(2026, 3, 9, 0, 0, 0), DateTime(2026, 3, 16, 0, 0, 0));
        KitTooltipManager::ResetForTests();
        PiggyBankService::ResetForTests();
        // Drops events recorded during start-up, so IapShows and EarnPlacements report only what
        // the test itself caused.
        platform::Services::EmbeddedAnalytics().ClearRecords();
        // A manager of the test's own with the English table (the built-in one is process-wide).
        localization.LoadFrom(resources.path() / "Localization");
        localization.SetCurrentLanguage("English");
        platform::LocalizationManager::SetInstance(&localization);
    }
    void TearDown() override {
        // The store road stops first, while the engine and player record it was started with still
        // exist.
        road.Stop();
        // The manager is a member of this fixture, so the global pointer must let go of it before
        // the fixture dies.
        platform::LocalizationManager::SetInstance(nullptr);
        // Null if SetUp ended before creating the component; otherwise its object goes while the
        // engine is still alive.
        if (cycles) platform::Object::DestroyImmediate(&cycles->gameObject());
        TempData::PurchasedPiggyBank = false;
        TempData::IsPauseUpdateCoinBar = false;
        Metricove::Data().IAPPlacement = IAPPlacement::none;
        KitTooltipManager::ResetForTests();
        PiggyBankService::ResetForTests();
        EventPayloadStorage::ForgetAll();
        GameData::Install(nullptr);
        engine.reset();
        IAPManager::ResetLastProductsForTests();
        IAPRewardCatalogService::ResetInstanceForTests();
        platform::ProductCatalog::ResetDefaultForTests();
        CommonHook::IAP::ClearAll();
        platform::Services::Reset();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    // Replaces the whole snapshot. The finished flag is set by hand and does not follow from the
    // dates or the clock, so a test can end a cycle without moving time.
    void Window(DateTime start, DateTime end, bool finished = false) {
        UserEventCycleSnapshot snapshot;
        snapshot.eventId = EventIds::PiggyBank;
        snapshot.joined = true;
        snapshot.cycleStartLocal = start;
        snapshot.cycleEndLocal = end;
        snapshot.isFinishedByTime = finished;
        cycles->snapshots[EventIds::PiggyBank] = snapshot;
    }
    // Changes only the flag, keeping the dates that Window stored.
    void FinishWindow() { cycles->snapshots[EventIds::PiggyBank].isFinishedByTime = true; }
    // A started session with these wins (and shown wins), bought this session or not.
    std::shared_ptr<PiggyBankPayload> Session(int32_t wins, int32_t shown, int32_t bought = 0) {
        PiggyBankService::InitPayload();
        auto payload = PiggyBankService::FindPayload();
        // A method that returns a value cannot use ASSERT, so the failure is recorded and the null
        // payload handed back.
        EXPECT_TRUE(payload);
        if (!payload) return payload;
        // Only these four fields are overwritten; claims already in the payload stay. The lasting
        // purchase count in the device store is untouched too, so tests about the repeat price set
        // it themselves.
        payload->levelWinCount = wins;
        payload->preLevelWinCount = shown;
        payload->iAPBoughtCount = bought;
        payload->iapName = bought ? "piggy_bank_1" : "";
        PiggyBankService::SavePayLoad(payload);
        return payload;
    }
    // The store selling the two piggy-bank products with their shipped catalogue entries.
    void StartStore() {
        std::ifstream in(std::filesystem::path(TANGLORY_RESOURCE_DIR) / "Configs" / "IAPRewardCatalogSO.json");
        std::stringstream text;
        text << in.rdbuf();
        const auto shipped = platform::JsonUtility::FromJson<ShippedCatalogueEntries>(text.str());
        std::vector<IAPRewardCatalogSO::Entry> entries;
        for (const IAPRewardCatalogSO::Entry& entry : shipped.entries)
            if (entry.productId == Product1 || entry.productId == Product2) entries.push_back(entry);
        // A fatal failure leaves only this helper, not the calling test, and the road is then
        // never started.
        ASSERT_EQ(entries.size(), 2u);
        road.Start(*engine, std::move(entries));
    }
    // The raw stored text, unparsed, which lets a test compare field order as well as values.
    std::string Stored() { return engine->Store()->GetString(EventPayloadStorage::Key(EventIds::PiggyBank)); }
    GameData& Data() { return *GameData::Instance(); }
    // Pack names in the order recorded; an event without that parameter adds nothing, and a value
    // that is not a string throws.
    static std::vector<std::string> IapShows() {
        std::vector<std::string> names;
        for (const auto& event : platform::Services::EmbeddedAnalytics().Events("iap_show"))
            for (const auto& p : event.parameters)
                if (p.name == "pack_name") names.push_back(std::get<std::string>(p.value));
        return names;
    }
    static std::vector<std::string> EarnPlacements() {
        std::vector<std::string> placements;
        for (const auto& event : platform::Services::EmbeddedAnalytics().Events("resource_earn"))
            for (const auto& p : event.parameters)
                if (p.name == "placement") placements.push_back(std::get<std::string>(p.value));
        return placements;
    }

    // Declared first and so destroyed last, after every member that may still use files in these
    // directories.
    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    // Not owned: the component belongs to its game object, which TearDown destroys.
    test::ListedCycles* cycles = nullptr;
    StoreRoad road;
    platform::LocalizationManager localization;
    // Captures from construction, before SetUp runs, so start-up messages are included.
    platform::ScopedLogCapture log;
};

}  // namespace test
