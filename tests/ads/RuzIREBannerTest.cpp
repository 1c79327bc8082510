// The facade's banner rule, its offline branch on a loaded banner, and the MREC switches.
#include <gtest/gtest.h>

#include <string>

#include "ads/MediationManager.h"
#include "ads/RuzIRE.h"
#include "ads/support/FacadeFixture.h"
#include "gameplay/TempData.h"
#include "platform/engine/Scene.h"

namespace {

class RuzIREBannerTest : public test::FacadeTest {
  protected:
    // The loading flag is static and one test raises it, so it is lowered after each test, before
    // the shared cleanup runs.
    void TearDown() override {
        TempData::IsDoneLoading = false;
        test::FacadeTest::TearDown();
    }
    // The scene is registered with an empty loader because only its name matters to the rule. One
    // frame is run so that the load has been processed before the rule is asked.
    void EnterScene(const std::string& name) {
        platform::SceneManager::RegisterScene(name, [] {});
        platform::SceneManager::LoadScene(name);
        engine->Tick();
    }
};

// Starting from a row where everything is met, the refused rows each spoil one condition, so a
// term missing from the rule shows up as a named row.
TEST_F(RuzIREBannerTest, TheRuleNeedsEveryTermInItsOrder) {
    struct Case {
        const char* name;
        bool showBannerMax;
        bool bannerGameplay;
        const char* scene;
        // The player's level must be above this value: 10 against 0 passes, 10 against 10 does
        // not.
        int32_t lvShowBanner;  // the player is at level 10
        bool online;
        bool initialized;
        bool noAds;
        bool expected;
    };
    const Case cases[] = {
        {"all met", true, false, "Home", 0, true, true, false, true},
        {"switched off", false, false, "Home", 0, true, true, false, false},
        {"gameplay only, at home", true, true, "Home", 0, true, true, false, false},
        {"gameplay only, in a level", true, true, "Gameplay", 0, true, true, false, true},
        {"level rules", true, false, "Home", 10, true, true, false, false},
        {"mediation not started", true, false, "Home", 0, true, false, false, false},
        {"no-ads", true, false, "Home", 0, true, true, true, false},
        {"offline without a loaded banner", true, false, "Home", 0, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every input is written again for every row, because stored values, the scene and the
        // static flags carry over from the row before.
        SetRemote("show_banner_max", c.showBannerMax);
        SetRemote("banner_gameplay", c.bannerGameplay);
        SetRemoteInt("lv_show_banner", c.lvShowBanner);
        EnterScene(c.scene);
        platform::Network::SetReachability(c.online ? platform::NetworkReachability::ReachableViaLocalAreaNetwork
                                                    : platform::NetworkReachability::NotReachable);
        MediationManager::IsInitialize = c.initialized;
        // The no-ads flag cannot be taken back through its setter, so its stored key is deleted
        // and the variables are reset. This has to come before the line that may set it again.
        Store().DeleteKey(RuzIRE::NoAdKey);
        KitVariableRegistry::ResetAll();
        if (c.noAds) RuzIRE::SetIsNoAds(true);
        EXPECT_EQ(RuzIRE::IsSatisfyShowBannerCondition(), c.expected);
        // This narrower question depends only on the gameplay switch and the scene, so it keeps
        // its answer in the rows for level, network, mediation and no-ads.
        EXPECT_EQ(RuzIRE::IsShowBannerAllScreen(), !(c.bannerGameplay && std::string(c.scene) != "Gameplay"));
    }
}

TEST_F(RuzIREBannerTest, OfflineOnlyABannerLoadedLessThan45SecondsAgoKeepsTheRule) {
    // A refresh period far beyond the 50 seconds run below keeps a new load from restarting the
    // banner's age.
    test::MediationRoad::Network().SetViewRefreshSeconds(1000);
    StartMediation();
    TempData::IsDoneLoading = true;
    MediationManager* manager = MediationManager::Instance();
    ASSERT_TRUE(engine->RunUntil([manager] { return manager->HasUsableLoadedBanner(); }, 600));
    EXPECT_TRUE(RuzIRE::IsSatisfyShowBannerCondition());

    platform::Network::SetReachability(platform::NetworkReachability::NotReachable);
    engine->RunSeconds(30);
    EXPECT_TRUE(RuzIRE::IsSatisfyShowBannerCondition()) << "loaded about 30 s ago";
    // The total is now 30 + 20 = 50 seconds, past the limit of 45. Since the device has stayed
    // offline, only the banner's age has changed the answer.
    engine->RunSeconds(20);
    EXPECT_FALSE(RuzIRE::IsSatisfyShowBannerCondition()) << "loaded about 50 s ago";
}

TEST_F(RuzIREBannerTest, TheMrecShowsOnlyWhenSwitchedOnAndNotBlockedAndIsNeverHiddenByARefusal) {
    StartMediation();
    MediationManager* manager = MediationManager::Instance();
    RuzIRE::ShowMREC();
    // The MREC must really be up at this point, or the check after the refused call would have
    // nothing to preserve.
    ASSERT_TRUE(RuzIRE::IsMRECDisplayed());

    RuzIRE::SetIsNoAds(true);
    RuzIRE::ShowMREC();
    EXPECT_TRUE(RuzIRE::IsMRECDisplayed()) << "a refused show leaves the MREC as it was";
    // Hiding still works under no-ads. It is also needed for the last check, since only from a
    // hidden state can a refused show be told from an accepted one.
    RuzIRE::HideMREC();
    EXPECT_FALSE(manager->IsShowMrec());
    RuzIRE::ShowMREC();
    EXPECT_FALSE(RuzIRE::IsMRECDisplayed()) << "blocked";
}

// The three flags follow the same contract, so each is tested through its store key and pointers
// to its getter and setter.
TEST_F(RuzIREBannerTest, ThePurchaseFlagsAreOneWayLatches) {
    struct Latch {
        const char* key;
        bool (*get)();
        void (*set)(bool);
    };
    const Latch latches[] = {
        {RuzIRE::NoAdKey, &RuzIRE::IsNoAds, &RuzIRE::SetIsNoAds},
        {RuzIRE::IsBuyFailOfferKey, &RuzIRE::IsBuyFailOffer, &RuzIRE::SetIsBuyFailOffer},
        {RuzIRE::IsBuySpecialDealKey, &RuzIRE::IsBuySpecialDeal, &RuzIRE::SetIsBuySpecialDeal},
    };
    for (const Latch& l : latches) {
        SCOPED_TRACE(l.key);
        EXPECT_FALSE(l.get());
        // Setting false on a fresh flag must leave the key absent, which is stricter than storing
        // 0.
        l.set(false);
        EXPECT_FALSE(Store().HasKey(l.key)) << "false writes nothing";
        l.set(true);
        l.set(false);
        EXPECT_TRUE(l.get());
        // A second store on the same folder reads what is on disk, not the first store's memory.
        // The default of -1 tells a missing key from a stored 0.
        auto reopened = platform::DeviceStore::Open(data.path());
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->GetInt(l.key, -1), 1) << "flushed at once";
    }
}

}  // namespace
