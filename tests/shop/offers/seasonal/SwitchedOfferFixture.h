/*
 * Stands up a seasonal offer's surroundings for one test and takes them down again. SetUp writes
 * the subclass's Configs and Products into a temporary resource folder, builds the engine over it,
 * installs a player record and lists the three cycle windows; the files come first because the
 * engine is handed that folder. StartStore reads the same Products again for the reward catalog,
 * so store and rewards agree on ids. Much of the state is static and outlives the fixture, so
 * TearDown resets it by hand. The free functions read text back out of analytics events and build
 * reward JSON.
 */
#pragma once
// The offers that ship switched off (Valentine, spring day, women's day), switched on for the
// test: a device clock at 10:00 local (UTC+7) on 10 March 2026, a cycle window of 1 to 20 March
// (local) for each, their configuration assets, a player record, the popups' templates and a
// store with the purchase manager for the tests that buy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "analytics/Metricove.h"
#include "player_data/cloud/EventIds.h"
#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "events/UserEventCycleSnapshot.h"
#include "framework/events/CommonHook.h"
#include "gameplay/TempData.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/services/Services.h"
#include "platform/services/analytics/EmbeddedAnalyticsService.h"
#include "platform/services/store/ProductCatalog.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/IAPManager.h"
#include "shop/IAPRewardCatalogSO.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/offers/TimedOfferFixture.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "shop/support/StoreRoad.h"

namespace test {

// Abstract through Configs. A subclass with its own SetUp runs this one first, because the engine
// and the player record exist only after it, and runs this TearDown last.
class SwitchedOfferTest : public ::testing::Test {
  protected:
    using DateTime = platform::DateTime;
    using TimeSpan = platform::TimeSpan;

    // A product the test's store sells and the purchase manager routes by its logic id.
    struct Product {
        // Written to the store's catalog by SetUp and to the reward entry by StartStore, so it
        // must be the string passed to Buy.
        std::string id;
        IapLogicId logicId;
        std::string packName;
    };

    // The configuration assets the test writes, by asset name (e.g. "ValentineIapConfig").
    virtual std::vector<std::pair<std::string, std::string>> Configs() const = 0;
    // With no products the catalog file is still written, holding an empty list.
    virtual std::vector<Product> Products() const { return {}; }

    void SetUp() override {
        // The foundation's hooks into the features, as the boot wires them.
        wiring::Foundation();
        // With the zone fixed at UTC+7, 03:00 UTC below reads as 10:00 local whatever machine runs
        // the test.
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        platform::DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 3, 0, 0, platform::DateTimeKind::Utc));
        std::filesystem::create_directories(resources.path() / "Configs");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the engine is built.
        for (const auto& [name, json] : Configs()) std::ofstream(resources.path() / "Configs" / (name + ".json")) << json;
        std::string products;
        // The comma goes in front of the second and later products. Ids are pasted in unescaped,
        // so they must hold no quotes or backslashes.
        for (const Product& p : Products())
            products += std::string(products.empty() ? "" : ",") + R"({"id": ")" + p.id +
                        R"(", "type": "Consumable", "googlePrice": "1.99", "applePrice": "1.99"})";
        std::ofstream(resources.path() / "IAPProductCatalog.json") << R"({"products": [)" + products + "]}";
        engine = test::EngineWithTable(data.path(), resources.path(),
                                       R"({"VariableName": "unused_switch", "Type": 1, "DefaultValue": "false"})");
        // Edited before Install takes it over; the local must not be used after the move.
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        GameData::Install(std::move(record));
        PurchaseSuccessPopup::RegisterTemplate();
        backend_test::RunUntilReady(*engine);
        cycles = platform::GameObject::Create("Cycles")->AddComponent<test::ListedCycles>();
        // Local times: with UTC+7 the window ends at 17:00 UTC on 19 March.
        for (const char* id : {EventIds::ValentineIap, EventIds::SpringDay, EventIds::WomenDayIap})
            Window(id, DateTime(2026, 3, 1, 0, 0, 0), DateTime(2026, 3, 20, 0, 0, 0));
        // These switches are static, so TearDown has to put them back or the next test would find
        // the offers on.
        EventService::TestOverrideValentineIap = true;
        EventService::TestOverrideSpringDayIap = true;
        EventService::TestOverrideWomenDayIap = true;
        KitTooltipManager::ResetForTests();
    }
    // Undoes SetUp while the engine still lives: the store and the cycles component go first, then
    // the engine, then the static services, clock and zone.
    void TearDown() override {
        wiring::UnwireFoundation();
        StopStore();
        EventService::TestOverrideValentineIap = false;
        EventService::TestOverrideSpringDayIap = false;
        EventService::TestOverrideWomenDayIap = false;
        // Null if SetUp stopped early, since gtest runs TearDown even then.
        if (cycles) platform::Object::DestroyImmediate(&cycles->gameObject());
        TempData::IsPauseUpdateCoinBar = false;
        Metricove::Data().IAPPlacement = IAPPlacement::none;
        UserSegmentUtils::SetCurrentSegmentType(UserSegmentType::Undefined);
        KitTooltipManager::ResetForTests();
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

    // Takes local times and replaces an earlier window of the same id. Needs the component SetUp
    // creates.
    void Window(const std::string& id, DateTime start, DateTime end) {
        UserEventCycleSnapshot snapshot;
        snapshot.eventId = id;
        snapshot.joined = true;
        snapshot.cycleStartLocal = start;
        snapshot.cycleEndLocal = end;
        cycles->snapshots[id] = snapshot;
    }
    // Valid between SetUp and TearDown, which installs a null record.
    GameData& Data() { return *GameData::Instance(); }
    // Takes UTC, unlike Window: 00:00:01 local on the 20th is passed as 17:00:01 on the 19th.
    void At(DateTime utc) { platform::DeviceClock::SetUtcNow(utc); }
    void Later(TimeSpan span) { platform::DeviceClock::SetUtcNow(platform::DeviceClock::UtcNow() + span); }
    // Reads the saved text rather than the cached payload, so a test can tell a saved change from
    // one made in memory.
    std::string Stored(const char* id) { return engine->Store()->GetString(EventPayloadStorage::Key(id)); }
    PurchaseSuccessPopup* Presented() { return FrameManager::Instance()->CheckShowingFrame<PurchaseSuccessPopup>(); }

    // Tests that buy call this before Buy; SetUp leaves the store stopped.
    void StartStore() {
        std::vector<IAPRewardCatalogSO::Entry> entries;
        for (const Product& p : Products()) {
            IAPRewardCatalogSO::Entry entry;
            entry.productId = p.id;
            entry.logicId = p.logicId;
            entry.packName = p.packName;
            entries.push_back(entry);
        }
        road.Start(*engine, std::move(entries));
    }
    // TearDown calls this for tests that never started the store too.
    void StopStore() { road.Stop(); }
    void Buy(const std::string& productId) { road.Buy(*engine, productId); }
    // Runs the presentation's splash end, as its close would.
    void FinishSplash() {
        // A failed ASSERT leaves this helper but not the calling test. The callback is copied out
        // before Hide, so running it afterwards doesn't depend on the popup.
        PurchaseSuccessPopup* shown = Presented();
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(shown->ActionOnFinishSplash());
        auto finish = shown->ActionOnFinishSplash();
        shown->Hide(nullptr, true);
        finish();
    }

    // Declared ahead of the engine so that the folders are destroyed after it.
    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    test::ListedCycles* cycles = nullptr;
    StoreRoad road;
    // An alias into the road, so it must stay declared after it.
    std::vector<IAPManager::PurchaseReport>& reports = road.reports;
    platform::ScopedLogCapture log;
};

// The text values of one field over every analytics event of that name, in order.
inline std::vector<std::string> Field(const char* event, const char* name) {
    // Parameters that hold something other than text are skipped, so the result can be shorter
    // than the list of events.
    std::vector<std::string> values;
    for (const auto& e : platform::Services::EmbeddedAnalytics().Events(event))
        for (const auto& p : e.parameters)
            if (p.name == name)
                if (const auto* text = std::get_if<std::string>(&p.value)) values.push_back(*text);
    return values;
}

// The same values without repeats (each grant is reported by more than one event of the name).
inline std::set<std::string> Fields(const char* event, const char* name) {
    // Kept in a local so that both iterators come from the same vector; the set then sorts the
    // values and drops their order.
    const std::vector<std::string> values = Field(event, name);
    return {values.begin(), values.end()};
}

// A preview list with one single-reward preview per (type, amount).
inline std::string Previews(std::initializer_list<std::pair<int, int>> rewards) {
    // A size of 1 means just the opening bracket, so no comma is due yet. {{0, 100}} gives
    // [{"chestType":0,"rewards":[{"type":0,"amount":100}]}], and an empty list gives [].
    std::string json = "[";
    for (const auto& [type, amount] : rewards) {
        if (json.size() > 1) json += ",";
        json += R"({"chestType":0,"rewards":[{"type":)" + std::to_string(type) + R"(,"amount":)" +
                std::to_string(amount) + "}]}";
    }
    return json + "]";
}

}  // namespace test
