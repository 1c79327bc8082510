/*
 * SetUp builds a small game in two temporary directories: config files go to disk first, then an
 * engine starts over them, then a player record and the popup templates are installed. Tests move
 * time with SetNow, change the player through the engine's store and the record, and read results
 * back from the recorded analytics, the showing popup or the purchase reports. Nothing can be
 * bought until a test calls StartStore; Buy then goes through the store road, whose reports the
 * fixture exposes. Much of what SetUp touches is process-wide, so TearDown puts it back by hand
 * for the next test.
 */
#pragma once
// A player at 20:00 local time (UTC+7) on 1 May, with the starter pack's and the secret deal's
// switches on, their packs, their store products and popups, a ready analytics backend and a
// purchase manager fed by the embedded store. Shared by the starter-pack and secret-deal tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "boot/wiring/Wiring.h"
#include "events/EventPayloadStorage.h"
#include "framework/events/CommonHook.h"
#include "framework/events/IapLogicId.h"
#include "gameplay/TempData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/services/Services.h"
#include "platform/services/store/ProductCatalog.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "remote_config/UserSegmentData.h"
#include "shop/IAPManager.h"
#include "shop/IAPRewardCatalogSO.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/offers/secret_deal/SecretDealPopup.h"
#include "shop/offers/secret_deal/SecretDealService.h"
#include "shop/offers/starter_pack/StarterPackIapPopup.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "shop/support/StoreRoad.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/frames/FrameManager.h"

namespace test {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DeviceClock;
using platform::TimeSpan;

class OfferStoreTest : public ::testing::Test {
  protected:
    // 2026-05-01 13:00 UTC.
    static constexpr int64_t T0 = 1'777'640'400;
    // In seconds, like T0, so offsets add directly. SetUp puts local time at 20:00, so the local
    // date changes at T0 + 4 * Hour, and a test that moves further than that has also entered a
    // new day.
    static constexpr int64_t Hour = 3600;

    // The order matters: the zone, the clock and the files must be in place before the engine is
    // created over the resources directory.
    void SetUp() override {
        // The foundation's hooks into the features, as the boot wires them.
        wiring::Foundation();
        // A fixed offset keeps tests on local dates independent of the zone of the machine that
        // runs them.
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(T0));
        std::filesystem::create_directories(resources.path() / "Configs");
        // Each pack a different coin amount, so a grant shows which pack it was.
        std::ofstream(resources.path() / "Configs" / "StarterPackIapConfig.json") << R"({
            "firstPack": [{"chestType":0,"rewards":[{"type":0,"amount":100}]},
                          {"chestType":0,"rewards":[{"type":2,"amount":1}]}],
            "secondPack": [{"chestType":0,"rewards":[{"type":0,"amount":200}]},
                           {"chestType":0,"rewards":[{"type":1,"amount":30}]}],
            "thirdPack": [{"chestType":0,"rewards":[{"type":0,"amount":300}]}]})";
        // Packages are found by position: pack id 0 is p1 with 1000 coins and pack id 3 is p4 with
        // 4000. Tests compare these amounts literally, so reordering or editing an entry changes
        // their expected values.
        std::ofstream(resources.path() / "Configs" / "SecretDealConfig.json") << R"({"Packages": [
            {"packageName":"p1","pack":[{"chestType":0,"rewards":[{"type":0,"amount":1000}]},
                                        {"chestType":0,"rewards":[{"type":3,"amount":2}]}]},
            {"packageName":"p2","pack":[{"chestType":0,"rewards":[{"type":0,"amount":2000}]}]},
            {"packageName":"p3","pack":[{"chestType":0,"rewards":[{"type":0,"amount":3000}]}]},
            {"packageName":"p4","pack":[{"chestType":0,"rewards":[{"type":0,"amount":4000}]},
                                        {"chestType":0,"rewards":[{"type":1,"amount":120}]},
                                        {"chestType":0,"rewards":[{"type":4,"amount":5}]}]}]})";
        std::string products;
        // The comma goes before each product except the first, because `products` is still empty
        // when that one is built. Two ids give {..},{..} with no trailing comma, which JSON would
        // reject.
        for (const std::string& id : ProductIds())
            products += std::string(products.empty() ? "" : ",") + R"({"id": ")" + id +
                        R"(", "type": "Consumable", "googlePrice": "1.99", "applePrice": "1.99"})";
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the engine is created.
        std::ofstream(resources.path() / "IAPProductCatalog.json") << R"({"products": [)" << products << "]}";
        // Both offers start switched on at price point 0. Tests override single values later
        // through engine->Store(), so a row here is only the default.
        engine = test::EngineWithTable(
            data.path(), resources.path(),
            R"({"VariableName": "starterpack_option", "Type": 1, "DefaultValue": "true"},
                                          {"VariableName": "starterpack_price", "Type": 0, "DefaultValue": "0"},
                                          {"VariableName": "secret_deal", "Type": 1, "DefaultValue": "true"},
                                          {"VariableName": "specialdeal_duration", "Type": 0, "DefaultValue": "86400"})");
        auto record = GameData::CreateGameData();
        // Must be set before Install, since the move leaves `record` empty.
        record->isNewUser = false;
        GameData::Install(std::move(record));
        PurchaseSuccessPopup::RegisterTemplate();
        StarterPackIapPopup::RegisterTemplate();
        SecretDealPopup::RegisterTemplate();
        backend_test::RunUntilReady(*engine);
        // Drops whatever start-up recorded, so IapShows and EarnPlacements see only events the
        // test itself caused.
        platform::Services::EmbeddedAnalytics().ClearRecords();
        // A live component for the tests' RunStep helpers to start the step's coroutine on.
        host = platform::GameObject::Create("Host")->AddComponent<Host>();
    }
    // Static flags, caches and singletons outlive the fixture object, so a value left here would
    // leak into the next test of the same run. The store is stopped while the engine it was
    // started on still exists. StopStore also runs for tests that never called StartStore.
    void TearDown() override {
        wiring::UnwireFoundation();
        StopStore();
        TempData::IsPauseUpdateCoinBar = false;
        TempData::FromGamePlay = false;
        SecretDealService::NewSessionOpenPopup = false;
        Metricove::Data().IAPPlacement = IAPPlacement::none;
        EventPayloadStorage::ForgetAll();
        GameData::Install(nullptr);
        engine.reset();
        IAPManager::ResetLastProductsForTests();
        IAPRewardCatalogService::ResetInstanceForTests();
        platform::ProductCatalog::ResetDefaultForTests();
        CommonHook::IAP::ClearAll();
        platform::Services::Reset();
        DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    // SetUp turns each id returned here into a store product. An id that belongs to an offer must
    // also get an entry in StartStore to carry its logic id.
    static std::vector<std::string> ProductIds() {
        std::vector<std::string> ids(std::begin(StarterPackIapPopup::SmallProductIds),
                                     std::end(StarterPackIapPopup::SmallProductIds));
        ids.push_back(StarterPackIapPopup::MediumProductId);
        ids.push_back(StarterPackIapPopup::BigProductId);
        for (const char* id : SecretDealPopup::ProductIds) ids.push_back(id);
        return ids;
    }

    GameData& Data() { return *GameData::Instance(); }
    // Changes only the count; the last purchase date and the revenue are separate keys.
    void SetPurchases(int32_t count) { engine->Store()->SetInt(UserSegmentData::CountIapKey, count); }
    // Sets an absolute time, so it can also move the clock backwards, which some tests do on
    // purpose.
    void SetNow(int64_t unixSeconds) { DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(unixSeconds)); }

    // Pack names of the "iap_show" events sent so far.
    static std::vector<std::string> IapShows() {
        std::vector<std::string> names;
        // The list is cumulative and keeps sending order, so tests can compare it whole. A
        // pack_name that is not a string makes std::get throw and fails the test.
        for (const auto& event : platform::Services::EmbeddedAnalytics().Events("iap_show"))
            for (const auto& p : event.parameters)
                if (p.name == "pack_name") names.push_back(std::get<std::string>(p.value));
        return names;
    }
    // Placements of the "resource_earn" events for coins sent so far.
    static std::vector<std::string> EarnPlacements() {
        std::vector<std::string> placements;
        for (const auto& event : platform::Services::EmbeddedAnalytics().Events("resource_earn"))
            for (const auto& p : event.parameters)
                if (p.name == "placement") placements.push_back(std::get<std::string>(p.value));
        return placements;
    }
    template <class Popup>
    static Popup* Showing() {
        Popup* popup = FrameManager::Instance()->CheckShowingFrame<Popup>();
        // A closed popup can stay cached as an inactive object, so being known to the frame
        // manager is not enough; an inactive one counts as not showing.
        return popup && popup->gameObject().activeSelf() ? popup : nullptr;
    }

    // The purchase manager, fed by the embedded store. The catalogue lists the offers' products
    // with no rewards of their own: the offers grant their packs.
    void StartStore() {
        std::vector<IAPRewardCatalogSO::Entry> entries;
        const std::pair<std::string, std::string> starter[] = {
            {StarterPackIapPopup::SmallProductIds[0], "starter_pack_small"},
            {StarterPackIapPopup::SmallProductIds[1], "starter_pack_small2"},
            {StarterPackIapPopup::MediumProductId, "starter_pack_medium"},
            {StarterPackIapPopup::BigProductId, "starter_pack_big"}};
        // The logic id ties a product to its offer: all starter products share one, so the offer
        // has to tell its packs apart by product id.
        for (const auto& [id, name] : starter) {
            IAPRewardCatalogSO::Entry entry;
            entry.productId = id;
            entry.logicId = IapLogicId::StarterPack;
            entry.packName = name;
            entries.push_back(entry);
        }
        IAPRewardCatalogSO::Entry deal;
        // Only the first deal product gets an entry, which is the one the purchase tests buy.
        deal.productId = SecretDealPopup::ProductIds[0];
        deal.logicId = IapLogicId::SecretDeal;
        deal.packName = "secret_deal_1";
        entries.push_back(deal);
        road.Start(*engine, std::move(entries));
    }
    void StopStore() { road.Stop(); }
    // Buys through the store; the purchase manager's report of it.
    IAPManager::PurchaseReport Buy(const std::string& productId) { return road.Buy(*engine, productId); }

    // Members are destroyed in reverse order, so the directories outlive the engine that was built
    // on their paths.
    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    struct Host : platform::Behaviour {};
    Host* host = nullptr;
    StoreRoad road;
    // Refers into `road`, so `road` has to stay declared above it.
    std::vector<IAPManager::PurchaseReport>& reports = road.reports;
    platform::ScopedLogCapture log;
};

}  // namespace test
