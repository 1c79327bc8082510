// The purchase report lists what the purchase handlers and the routes grant through their own
// services, after the pipeline's own grant and without listing that one twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "framework/events/CommonHook.h"
#include "framework/events/IAPProxy.h"
#include "framework/events/IapLogicId.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/services/store/ProductCatalog.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "shop/IAPManager.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/support/StoreRoad.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using T = Reward::Type;

constexpr const char* kCoin = "puzzle.tanglory.mirthwind.coin600";

std::vector<std::string> Texts(const std::vector<Reward>& rewards) {
    std::vector<std::string> out;
    for (const Reward& r : rewards)
        out.push_back(std::to_string(static_cast<int>(r.type)) + "x" + std::to_string(r.amount));
    return out;
}

class IAPManagerGrantReportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(resources.path());
        std::ofstream(resources.path() / "IAPProductCatalog.json") << R"({"products": [
            {"id": "puzzle.tanglory.mirthwind.coin600", "type": "Consumable", "googlePrice": "1.99", "applePrice": "1.99"}]})";
        engine = test::EngineWithTable(data.path(), resources.path(), "");
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        GameData::Install(std::move(record));
        backend_test::RunUntilReady(*engine);
        IAPRewardCatalogSO::Entry entry;
        entry.productId = kCoin;
        entry.logicId = IapLogicId::_600Coin;
        entry.rewards = {{T::Coins, 600}};
        entry.packName = "coin_600";
        road.Start(*engine, {entry});
    }
    void TearDown() override {
        road.Stop();
        if (hooked) CommonHook::IAP::UnregisterOnIAPProcess(hook);
        GameData::Install(nullptr);
        EventPayloadStorage::ForgetAll();
        EventIndexStorage::Forget();
        engine.reset();
        IAPManager::ResetLastProductsForTests();
        IAPRewardCatalogService::ResetInstanceForTests();
        platform::ProductCatalog::ResetDefaultForTests();
        CommonHook::IAP::ClearAll();
        platform::Services::Reset();
    }
    void Hook(std::function<bool()> body) {
        hook = [body](const std::string&, const IAPProxy&) { return body(); };
        CommonHook::IAP::RegisterOnIAPProcess(hook);
        hooked = true;
    }

    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    test::StoreRoad road;
    CommonHook::HandleIAPProcessDelegate hook;
    bool hooked = false;
};

TEST_F(IAPManagerGrantReportTest, WhatHandlersAndRoutesGrantThroughRewardUtilsIsReportedAfterThePipelines) {
    struct Case {
        const char* name;
        // The purchase handler's work; none: no handler.
        std::function<bool()> handler;
        int route;  // -1: any route of the product's own
        std::vector<std::string> granted;
        int32_t coins;  // coins added to the record
    };
    const auto grant = [](std::vector<Reward> rewards) {
        RewardUtils::GrantRewards(rewards, "reward", "test_hook", true, false, false);
    };
    const std::vector<Case> cases = {
        // The catalogue's grant does not go through RewardUtils: listed once.
        {"no handler", nullptr, -1, {"0x600"}, 600},
        // A handler granting its own pack: listed after the pipeline's, skipped rewards left out.
        {"handler grants",
         [&] {
             grant({{T::Coins, 250}, {T::Star, 5}, {T::Clean, 1}, {T::Avatar, 99}});
             return true;
         },
         0, {"0x600", "0x250", "3x1"}, 850},
        // A handler that grants and then breaks: the route runs, and the grant it made is kept.
        {"handler grants then throws",
         [&]() -> bool {
             grant({{T::Coins, 40}});
             throw std::runtime_error("handler broke");
         },
         -1, {"0x600", "0x40"}, 640},
        // A handler that takes the purchase over and grants nothing adds nothing.
        {"handler grants nothing", [] { return true; }, 0, {"0x600"}, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (hooked) CommonHook::IAP::UnregisterOnIAPProcess(hook);
        hooked = false;
        if (c.handler) Hook(c.handler);
        const int32_t before = GameData::Instance()->Coin();

        const IAPManager::PurchaseReport report = road.Buy(*engine, kCoin);

        EXPECT_EQ(report.outcome, "granted");
        if (c.route >= 0)
            EXPECT_EQ(report.route, c.route);
        else
            EXPECT_GE(report.route, 1);
        EXPECT_EQ(Texts(report.granted), c.granted);
        EXPECT_TRUE(report.grantedBy.empty());
        EXPECT_EQ(GameData::Instance()->Coin() - before, c.coins);
    }
    // A grant after the purchase is not added to its report, nor to a later one.
    grant({{T::Coins, 5}});
    if (hooked) CommonHook::IAP::UnregisterOnIAPProcess(hook);
    hooked = false;
    EXPECT_EQ(Texts(road.Buy(*engine, kCoin).granted), std::vector<std::string>{"0x600"});
}

}  // namespace
