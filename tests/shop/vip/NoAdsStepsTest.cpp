#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "ads/RuzIRE.h"
#include "ads/rules/DailyNoAdsService.h"
#include "ui_kit/rewards/Reward.h"
#include "framework/events/GameConst.h"
#include "framework/time/TrustTimeProvider.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "home/flow/HomeFlowSteps.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/TypeName.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "player_data/record/GameData.h"
#include "shop/NoAdsPopup.h"
#include "shop/vip/NoAdsHomeFlowSteps.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "shop/vip/NoAdsBundleStepSO.h"
#include "shop/vip/NoAdsVipPass.h"
#include "shop/vip/NoAdsVipPassConfigSO.h"
#include "shop/vip/NoAdsVipPassDailyStepSO.h"
#include "shop/vip/NoAdsVipPassExpiredStepSO.h"
#include "shop/vip/NoAdsVipPassPopup.h"
#include "player_data/record/NoAdsVipPassRules.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::DateTimeOffset;
using platform::GameObject;

constexpr int64_t kDay = NoAdsVipPassRules::DaySeconds;
constexpr int64_t kMidnight = 20'600 * kDay;

class Host : public platform::Behaviour {};

// The three no-ads steps on a record at level 12 with the no-ads offers from level 5, the
// ad-choice popup off, the daily no-ads rule on (an offer after 3 interstitials), a 7-day pass
// pack whose gift is 100 coins and 3 tickets, trusted time an hour into a UTC day, and a flow
// manager whose profile holds only the step under test.
class NoAdsStepsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The foundation's hooks into the features, as the boot wires them.
        wiring::Foundation();
        platform::DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(kMidnight + 3600));
        engine = test::EngineWithTable(
            data.path(), resources.path(),
            R"({"VariableName": "no_ads_limited_time_wtix_packs_eligible", "Type": 1, "DefaultValue": "true"},
               {"VariableName": "lv_no_ads_eligible", "Type": 0, "DefaultValue": "5"},
               {"VariableName": "ad_choice_option", "Type": 1, "DefaultValue": "false"},
               {"VariableName": "inter_no_ads_option", "Type": 1, "DefaultValue": "true"})");
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        record->level = 12;
        GameData::Install(std::move(record));
        config = platform::ScriptableObject::CreateInstance<NoAdsVipPassConfigSO>();
        config->packs.resize(1);
        config->packs[0].days = 7;
        config->packs[0].logicId = IapLogicId::NoAdsVipPass7D;
        config->packs[0].productId = "puzzle.tanglory.mirthwind.vip7";
        NoAdsVipPass::SetConfig(config);
        TempData::IsPauseUpdateCoinBar = false;
        manager = GameObject::Create("Flow")->AddComponent<HomeFlowManager>();
        profile = platform::ScriptableObject::CreateInstance<HomeFlowProfile>();
        manager->flowProfile = profile;
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
    void TearDown() override {
        wiring::UnwireFoundation();
        TempData::IsPauseUpdateCoinBar = false;
        NoAdsVipPass::ResetState();
        GameData::Install(nullptr);
        engine.reset();
        platform::DeviceClock::Reset();
    }
    void Trust() {
        TrustTimeProvider::Instance()->HandleSuccess(DateTimeOffset::FromUnixTimeSeconds(kMidnight + 3600));
        ASSERT_TRUE(NoAdsVipPass::IsTrusted());
    }
    template <class T>
    T* Add() {
        auto* step = platform::ScriptableObject::CreateInstance<T>();
        step->stepName = platform::TypeName<T>();
        profile->steps.emplace_back(step);
        return step;
    }
    void StartFlow(HomeFlowTrigger trigger) { host->StartCoroutine(manager->StartFlow(trigger)); }
    bool FlowEnds(int frames = 60) {
        return engine->RunUntil([&] { return !manager->IsRunningFlow(); }, frames);
    }
    template <class T>
    T* Showing() {
        return FrameManager::Instance()->CheckShowingFrame<T>();
    }
    void PendDailyOffer() {
        for (int i = 0; i < 3; ++i) DailyNoAdsService::RecordInterstitial();
        ASSERT_TRUE(Data().HasPendingDailyNoAdsOffer());
    }
    GameData& Data() { return *GameData::Instance(); }
    platform::DeviceStore& Store() { return *engine->Store(); }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    NoAdsVipPassConfigSO* config = nullptr;
    HomeFlowManager* manager = nullptr;
    HomeFlowProfile* profile = nullptr;
    Host* host = nullptr;
};

// Shipped: registered under their class names as Utility steps, and placed in the shipped profile
// with the daily gift first, the bundle after the ad-choice prompt and the run-out offer after it.
TEST_F(NoAdsStepsTest, TheStepsAreShippedInTheProfileAsUtilitySteps) {
    const char* names[] = {"NoAdsBundleStepSO", "NoAdsVipPassDailyStepSO", "NoAdsVipPassExpiredStepSO"};
    RegisterNoAdsHomeFlowSteps();
    for (const char* name : names) {
        HomeFlowStepSO* step = HomeFlowSteps::Get(name);
        ASSERT_NE(step, nullptr) << name;
        EXPECT_EQ(step->category, HomeFlowCategory::Utility) << name;
    }
    EXPECT_NE(dynamic_cast<NoAdsBundleStepSO*>(HomeFlowSteps::Get("NoAdsBundleStepSO")), nullptr);
    // What the feature's registration added goes again.
    for (const char* name : names) HomeFlowSteps::Unregister(name);

    std::ifstream file(std::filesystem::path(TANGLORY_RESOURCE_DIR) / "Configs" / "HomeFlowProfile.json");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto at = [&](const char* name) { return text.find(std::string("\"") + name + "\""); };
    ASSERT_NE(at("NoAdsVipPassDailyStepSO"), std::string::npos);
    EXPECT_LT(at("NoAdsVipPassDailyStepSO"), at("AdChoiceStepSO"));
    EXPECT_LT(at("AdChoiceStepSO"), at("NoAdsBundleStepSO"));
    EXPECT_LT(at("NoAdsBundleStepSO"), at("NoAdsVipPassExpiredStepSO"));
    EXPECT_NE(at("NoAdsVipPassExpiredStepSO"), std::string::npos);
}

// The bundle step's reasons: the first prompt while ad choice is off (passing the quota), else
// the daily offer, only on a return from a level.
TEST_F(NoAdsStepsTest, TheBundleStepDecidesByPromptTriggerAndDailyOffer) {
    using Reason = NoAdsBundleStepSO::Reason;
    struct Row {
        const char* name;
        bool adChoice, firstPrompt, dailyOffer;
        int level;
        HomeFlowTrigger trigger;
        bool runs;
        Reason reason;
        bool bypass;
    };
    const Row rows[] = {
        {"first prompt", false, true, false, 12, HomeFlowTrigger::EntryToHome, true, Reason::FirstTime, true},
        {"first prompt wins over the offer", false, true, true, 12, HomeFlowTrigger::GameToHome, true,
         Reason::FirstTime, true},
        {"below the level", false, true, true, 4, HomeFlowTrigger::GameToHome, false, Reason::FirstTime,
         false},
        {"ad choice on, game start", true, true, true, 12, HomeFlowTrigger::EntryToHome, false,
         Reason::FirstTime, false},
        {"ad choice on, after a level", true, true, true, 12, HomeFlowTrigger::GameToHome, true,
         Reason::DailyInterstitial, false},
        {"nothing pending", false, false, false, 12, HomeFlowTrigger::GameToHome, false, Reason::FirstTime,
         false},
    };
    auto* step = platform::ScriptableObject::CreateInstance<NoAdsBundleStepSO>();
    EXPECT_EQ(step->category, HomeFlowCategory::Utility);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Store().SetInt("ad_choice_option", r.adChoice ? 1 : 0);
        Data().ClearForced(Feature::FirstNoAdsPrompt);
        if (r.firstPrompt) Data().SetForced(Feature::FirstNoAdsPrompt);
        Data().ClearPendingDailyNoAdsOffer();
        if (r.dailyOffer) PendDailyOffer();
        Data().level = r.level;
        manager->HasExecutableStep(r.trigger);
        step->ForceBypassQuotaFlag = false;
        EXPECT_EQ(step->CanExecute(), r.runs);
        if (r.runs) { EXPECT_EQ(step->GetReason(), static_cast<int32_t>(r.reason)); }
        EXPECT_EQ(step->ForceBypassQuotaFlag, r.bypass);
    }
    // No-ads owned: never, whatever is pending.
    Store().SetInt("ad_choice_option", 0);
    Data().SetForced(Feature::FirstNoAdsPrompt);
    RuzIRE::SetIsNoAds(true);
    EXPECT_FALSE(step->CanExecute());
}

// The first prompt's run: the bundle popup, and after it closed unbought the VIP popup at once.
TEST_F(NoAdsStepsTest, TheBundleStepOffersThePassAfterAnUnboughtBundle) {
    Data().SetForced(Feature::FirstNoAdsPrompt);
    PendDailyOffer();
    // The popup is cached: a close action an earlier opener left on it must not add a second
    // pass offer to the step's own.
    NoAdsPopup::RegisterTemplate();
    int leftOver = 0;
    NoAdsPopup* cached = FrameManager::Instance()->GetFrame<NoAdsPopup>();
    ASSERT_NE(cached, nullptr);
    cached->Init([&leftOver] { ++leftOver; });
    Add<NoAdsBundleStepSO>();
    StartFlow(HomeFlowTrigger::EntryToHome);
    engine->RunFrames(2);
    NoAdsPopup* bundle = Showing<NoAdsPopup>();
    ASSERT_EQ(bundle, cached);
    EXPECT_EQ(bundle->uiManager.Get(), FrameManager::Instance());
    EXPECT_FALSE(Data().HasForced(Feature::FirstNoAdsPrompt));
    EXPECT_FALSE(Data().HasPendingDailyNoAdsOffer()) << "consumed once pushed";
    bundle->OnClickClose();
    engine->RunFrames(2);
    EXPECT_EQ(leftOver, 0);
    NoAdsVipPassPopup* vip = Showing<NoAdsVipPassPopup>();
    ASSERT_NE(vip, nullptr);
    EXPECT_EQ(vip->Placement(), IAPPlacement::reach_level);

    // A pack bought there: the flow waits at the step until the info popup's action runs.
    Trust();
    ASSERT_TRUE(NoAdsVipPass::RecordPurchase(IapLogicId::NoAdsVipPass7D));
    EXPECT_TRUE(manager->IsPaused());
    EXPECT_TRUE(NoAdsVipPass::IsHoldingFlow());
    engine->RunFrames(5);
    EXPECT_TRUE(manager->IsRunningFlow());
    NoAdsVipPass::RunAfterPurchaseFlow();
    EXPECT_FALSE(manager->IsPaused());
    EXPECT_TRUE(FlowEnds());
}

TEST_F(NoAdsStepsTest, TheBundleStepOpensNothingOnceNoAdsIsOwned) {
    auto* step = Add<NoAdsBundleStepSO>();
    Data().SetForced(Feature::FirstNoAdsPrompt);
    ASSERT_TRUE(step->CanExecute());
    PendDailyOffer();
    RuzIRE::SetIsNoAds(true);  // bought between the test and the run
    host->StartCoroutine(step->Execute());
    engine->RunFrames(2);
    EXPECT_EQ(Showing<NoAdsPopup>(), nullptr);
    EXPECT_EQ(Showing<NoAdsVipPassPopup>(), nullptr);
    EXPECT_FALSE(Data().HasPendingDailyNoAdsOffer());
}

// The daily gift: trusted time only; the coin bar waits only for a gift with coins; the home
// input is released whatever happens.
TEST_F(NoAdsStepsTest, TheDailyStepGrantsTheGiftUnderTrustedTimeOnly) {
    struct Row {
        const char* name;
        std::vector<Reward> gift;
        bool pausesCoinBar;
    };
    const Row rows[] = {
        {"coins and tickets", {Reward(Reward::Type::Coins, 100), Reward(Reward::Type::RvTicket, 3)}, true},
        {"tickets only", {Reward(Reward::Type::RvTicket, 3)}, false},
    };
    GameObject::Create("Home")->AddComponent<HomeFrame>();
    PurchaseSuccessPopup::RegisterTemplate();
    auto* step = platform::ScriptableObject::CreateInstance<NoAdsVipPassDailyStepSO>();
    // Bought yesterday, today's gift not yet taken; time not trusted yet.
    Data().RecordVipPassPurchase(0, 7, NoAdsVipPass::Now() - kDay);
    EXPECT_FALSE(step->CanExecute()) << "untrusted";
    Trust();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        config->packs[0].dailyRewards = r.gift;
        Data().vipPassLastClaimDay = NoAdsVipPassRules::Day(NoAdsVipPass::Now()) - 1;
        step->ForceBypassQuotaFlag = false;
        ASSERT_TRUE(step->CanExecute());
        EXPECT_TRUE(step->ForceBypassQuotaFlag);
        const int32_t coins = Data().Coin();
        const int32_t tickets = Data().RvTicketCount();
        TempData::IsPauseUpdateCoinBar = !r.pausesCoinBar;
        int blocks = 0, unblocks = 0;
        platform::Delegate<HomeBlockInputArgs> onBlock([&](HomeBlockInputArgs) { ++blocks; });
        platform::Delegate<HomeUnblockInputArgs> onUnblock([&](HomeUnblockInputArgs) { ++unblocks; });
        GameConst::OnHomeBlockInput.Add(onBlock);
        GameConst::OnHomeUnblockInput.Add(onUnblock);
        host->StartCoroutine(step->Execute());
        engine->RunFrames(3);
        GameConst::OnHomeBlockInput.Remove(onBlock);
        GameConst::OnHomeUnblockInput.Remove(onUnblock);
        EXPECT_EQ(blocks, 1);
        EXPECT_EQ(unblocks, 1) << "released at the end";
        EXPECT_EQ(Data().RvTicketCount(), tickets + 3);
        EXPECT_EQ(Data().Coin(), coins + (r.pausesCoinBar ? 100 : 0));
        EXPECT_EQ(TempData::IsPauseUpdateCoinBar, r.pausesCoinBar);
        EXPECT_FALSE(step->CanExecute()) << "once a day";
        auto* popup = Showing<PurchaseSuccessPopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->Index(), BigRewardType::NoAdsVipPassDaily);
        EXPECT_TRUE(popup->OverrideCoin());
        popup->Hide(nullptr, true);
    }
}

// The run-out pass is offered again only when a pack can be sold; the offer clears it.
TEST_F(NoAdsStepsTest, TheExpiredStepOffersThePassOnlyWhenItCanBeSold) {
    Trust();
    Data().RecordVipPassPurchase(0, 7, NoAdsVipPass::Now() - 8 * kDay);
    auto* step = Add<NoAdsVipPassExpiredStepSO>();
    ASSERT_TRUE(NoAdsVipPass::HasPendingExpiry());

    Store().SetInt("no_ads_limited_time_wtix_packs_eligible", 0);
    EXPECT_FALSE(step->CanExecute());
    host->StartCoroutine(step->OnExecute());  // even a run without its test touches nothing
    EXPECT_TRUE(NoAdsVipPass::HasPendingExpiry()) << "the run-out pass stays recorded";

    Store().SetInt("no_ads_limited_time_wtix_packs_eligible", 1);
    step->ForceBypassQuotaFlag = false;
    ASSERT_TRUE(step->CanExecute());
    EXPECT_FALSE(step->ForceBypassQuotaFlag) << "no quota bypass";
    StartFlow(HomeFlowTrigger::EntryToHome);
    engine->RunFrames(2);
    NoAdsVipPassPopup* vip = Showing<NoAdsVipPassPopup>();
    ASSERT_NE(vip, nullptr);
    EXPECT_EQ(vip->Placement(), IAPPlacement::home_auto_popup);
    EXPECT_FALSE(NoAdsVipPass::HasPendingExpiry());
    vip->OnClickClose();
    EXPECT_TRUE(FlowEnds());
}

}  // namespace
