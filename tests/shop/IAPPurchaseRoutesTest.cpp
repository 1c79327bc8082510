// The purchase routes registry: a registered route gets the purchases of its logic ids in the
// routes' order, and a logic id no registered route takes falls to the plain presentation of its
// catalogue grant, with nothing of an unwired feature left behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "framework/events/IapLogicId.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "player_data/record/GameData.h"
#include "shop/IAPManager.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/IAPPurchaseHooks.h"
#include "shop/IAPPurchaseRoutes.h"
#include "support/TempDir.h"

namespace {

using L = IapLogicId;
using Context = IAPManager::PurchaseContext;

class LogCapture : public platform::ILogSink {
  public:
    void Write(platform::LogType, std::string_view message) override { lines.emplace_back(message); }
    std::vector<std::string> lines;
};

class IAPPurchaseRoutesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = data.path();
        engine = std::make_unique<platform::Engine>(options);
        GameData::Load();
        manager = platform::GameObject::Create("IAP")->AddComponent<IAPManager>();
        platform::Debug::AddSink(log);
    }
    void TearDown() override {
        for (const char* key : {"test_late", "test_early", "test_same_number"})
            IAPPurchaseRoutes::Remove(key);
        // A case that unwired the features wires them again for the rest of the binary.
        if (!IAPPurchaseHooks::ClaimPassProduct) wiring::PurchaseRoutes();
        platform::Debug::RemoveSink(log);
        engine.reset();
        GameData::Install(nullptr);
        IAPManager::Instance = nullptr;
        // The manager's Awake installed a catalogue service; the next case installs its own.
        IAPRewardCatalogService::ResetInstanceForTests();
    }
    static Context Purchase(IapLogicId id) {
        Context c;
        c.product.definition.id = "com.test." + std::string(IapLogicIds::Name(id));
        c.entry.productId = c.product.Id();
        c.entry.logicId = id;
        return c;
    }
    // A route over logic ids that notes its key when it runs.
    IAPPurchaseRoute Noting(int32_t number, IapLogicId first, IapLogicId last, std::string key) {
        return IAPPurchaseRoute::ForLogicIds(number, first, last,
                                             [this, key](IAPManager&, Context&) { ran.push_back(key); });
    }

    test::TempDir data;
    std::unique_ptr<platform::Engine> engine;
    IAPManager* manager = nullptr;
    std::shared_ptr<LogCapture> log = std::make_shared<LogCapture>();
    std::vector<std::string> ran;
};

TEST_F(IAPPurchaseRoutesTest, TheFirstRouteInOrderTakesThePurchase) {
    // Registered late but numbered first: it wins over the route registered before it.
    ASSERT_TRUE(IAPPurchaseRoutes::Add("test_late", Noting(19, L::_3800Coin, L::_30000Coin, "late")));
    ASSERT_TRUE(IAPPurchaseRoutes::Add("test_early", Noting(3, L::_12000Coin, L::_12000Coin, "early")));
    // Same number as the late one, placed before it.
    ASSERT_TRUE(
        IAPPurchaseRoutes::Add("test_same_number", Noting(19, L::_30000Coin, L::_30000Coin, "same"), -1));
    // A second route under a key already held is refused; the first one stays.
    EXPECT_FALSE(IAPPurchaseRoutes::Add("test_early", Noting(1, L::_3800Coin, L::_3800Coin, "refused")));
    EXPECT_NE(log->lines.back().find("a second entry for \"test_early\" is refused"), std::string::npos);

    struct Case {
        IapLogicId id;
        int route;
        std::vector<std::string> ran;
    };
    const Case cases[] = {
        {L::_12000Coin, 3, {"early"}}, {L::_3800Coin, 19, {"late"}},
        {L::_30000Coin, 19, {"same"}}, {L::_600Coin, 23, {}},  // no route of its own: the plain presentation
        {L::FailOffer0, 1, {}},                                // the manager's own route comes first
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(IapLogicIds::Name(k.id)));
        ran.clear();
        auto c = Purchase(k.id);
        EXPECT_EQ(manager->RunRoute(c), k.route);
        EXPECT_EQ(ran, k.ran);
    }

    // Without the first one the next in order takes it; without any, the logic id falls to the
    // plain presentation and nothing of the removed routes runs.
    IAPPurchaseRoutes::Remove("test_early");
    ran.clear();
    auto c = Purchase(L::_12000Coin);
    EXPECT_EQ(manager->RunRoute(c), 19);
    EXPECT_EQ(ran, std::vector<std::string>{"late"});
    IAPPurchaseRoutes::Remove("test_late");
    ran.clear();
    EXPECT_EQ(manager->RunRoute(c), 23);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(GameData::Instance()->PlaceClaimCardPack(), "_12000Coin");
}

TEST_F(IAPPurchaseRoutesTest, UnwiredFeaturesLeaveOnlyTheManagersOwnRoutes) {
    const std::size_t wired = IAPPurchaseRoutes::Routes().Size();
    wiring::UnwirePurchaseRoutes();
    std::vector<std::string> keys;
    IAPPurchaseRoutes::Routes().ForEach(
        [&](const std::string& key, const IAPPurchaseRoute&) { keys.push_back(key); });
    EXPECT_EQ(keys, (std::vector<std::string>{"fail_offers", "special_deal", "coin_showers", "bundles"}));
    EXPECT_FALSE(IAPPurchaseHooks::ClaimPassProduct);
    EXPECT_FALSE(IAPPurchaseHooks::RecordVipPass);
    EXPECT_FALSE(IAPPurchaseHooks::HearGrants);

    // Without its feature a piggy bank pack needs no session and is presented as a plain pack.
    IAPRewardCatalogSO::Entry piggy;
    piggy.logicId = L::PiggyBank1;
    EXPECT_TRUE(IAPManager::CanResolvePurchase(piggy));
    auto c = Purchase(L::PiggyBank1);
    EXPECT_EQ(manager->RunRoute(c), 23);

    wiring::PurchaseRoutes();
    EXPECT_EQ(IAPPurchaseRoutes::Routes().Size(), wired);
    EXPECT_FALSE(IAPManager::CanResolvePurchase(piggy));  // the bank's route asks for its session
}

}  // namespace
