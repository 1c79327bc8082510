/*
 * Exercises the no-ads pass from purchase through daily gift, expiry and resale, first with two
 * made-up packs and then against the shipped pack list and store catalogue. The fixture cases
 * share static state, chiefly the installed player record, the pass configuration and the device
 * clock, which SetUp prepares afresh. A case records a purchase either straight on the record with
 * a chosen second or through the service, moves time by passing a timestamp or calling TrustedAt,
 * then reads the service's answers and the record's counters. The final case stands outside the
 * fixture because it needs an engine over the real resource folder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "ui_kit/rewards/Reward.h"
#include "framework/events/CommonHook.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/services/store/ProductCatalog.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "player_data/record/GameData.h"
#include "shop/IAPRewardCatalogSO.h"
#include "shop/vip/NoAdsVipPass.h"
#include "shop/vip/NoAdsVipPassConfigSO.h"
#include "player_data/record/NoAdsVipPassRules.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::DateTimeOffset;

constexpr int64_t kDay = NoAdsVipPassRules::DaySeconds;
// A whole multiple of kDay, so kMidnight - 1 falls on day 20,599 and kMidnight on day 20,600; the
// claims below lean on that edge.
constexpr int64_t kMidnight = 20'600 * kDay;  // 00:00:00 UTC, 2026-05-26

// Writes each reward as its numeric type, an x and the amount: 100 coins read 0x100, which is type
// 0 and not a hexadecimal number, and 3 tickets read 23x3. Order counts when the lists are
// compared. Other fields such as eventId are left out and need a check of their own.
std::vector<std::string> Texts(const std::vector<Reward>& rewards) {
    std::vector<std::string> out;
    for (const Reward& r : rewards) out.push_back(std::to_string(static_cast<int>(r.type)) + "x" + std::to_string(r.amount));
    return out;
}

// The service on a player record of its own, packs of 1 and 7 days, a device clock and a tick
// clock that stand still, and the pass on sale from level 5.
class NoAdsVipPassTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The foundation's hooks into the features, as the boot wires them.
        wiring::Foundation();
        // 23:00 on the day before kMidnight. This is only the device's word for the time: until
        // TrustedAt is called the service stays untrusted and refuses claims.
        platform::DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(kMidnight - 3600));
        platform::DeviceClock::SetTickCount64(1'000'000);
        // Defaults for two remote settings: packs are eligible, and sale starts at level 5. The
        // record's level 12 below clears that bar, so a case has to lower the level to see a
        // refusal.
        engine = test::EngineWithTable(
            data.path(), resources.path(),
            R"({"VariableName": "no_ads_limited_time_wtix_packs_eligible", "Type": 1, "DefaultValue": "true"},
               {"VariableName": "lv_no_ads_eligible", "Type": 0, "DefaultValue": "5"})");
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        record->level = 12;
        GameData::Install(std::move(record));
        config = platform::ScriptableObject::CreateInstance<NoAdsVipPassConfigSO>();
        // Pack numbers in the cases are indexes into this list: 0 is the one-day pack, 1 the
        // seven-day pack, and 2 is out of range.
        config->packs.resize(2);
        config->packs[0].days = 1;
        config->packs[0].logicId = IapLogicId::NoAdsVipPass1D;
        config->packs[0].productId = "puzzle.tanglory.mirthwind.vip1";
        config->packs[1].days = 7;
        config->packs[1].logicId = IapLogicId::NoAdsVipPass7D;
        config->packs[1].productId = "puzzle.tanglory.mirthwind.vip7";
        NoAdsVipPass::SetConfig(config);
    }
    // Hooks, held state and record are let go while the engine still exists. The device clock is
    // process-wide, so without the reset it would stay frozen after this case.
    void TearDown() override {
        wiring::UnwireFoundation();
        NoAdsVipPass::ResetState();
        NoAdsVipPass::UnregisterHooks();
        GameData::Install(nullptr);
        engine.reset();
        platform::DeviceClock::Reset();
    }
    // Hands the provider a time as a successful fetch would, which turns the service to trusted.
    // It returns void because ASSERT_TRUE leaves a function with a plain return.
    void TrustedAt(int64_t unixSeconds) {
        auto* clock = TrustTimeProvider::Instance();
        clock->HandleSuccess(DateTimeOffset::FromUnixTimeSeconds(unixSeconds));
        ASSERT_TRUE(NoAdsVipPass::IsTrusted());
    }
    GameData& Data() { return *GameData::Instance(); }

    test::TempDir data;
    test::TempDir resources;
    // Declared after the two folders, so it would be destroyed before them even if TearDown had
    // not released it.
    std::unique_ptr<platform::Engine> engine;
    NoAdsVipPassConfigSO* config = nullptr;
};

TEST_F(NoAdsVipPassTest, TheDailyGiftIsGrantedOncePerUtcDay) {
    // Bought at 23:50 UTC. The purchase day's gift counts as already given, which leaves 7 - 1 = 6
    // to claim.
    Data().RecordVipPassPurchase(1, 7, kMidnight - 600);
    const std::vector<Reward> daily{Reward(Reward::Type::Coins, 100, "kept out"), Reward(Reward::Type::RvTicket, 3)};
    const int32_t coins = Data().Coin();

    EXPECT_FALSE(NoAdsVipPass::ClaimToday(Data(), kMidnight - 1, true, daily, "vip7")) << "the purchase's own day";
    EXPECT_FALSE(NoAdsVipPass::ClaimToday(Data(), kMidnight, false, daily, "vip7")) << "untrusted";
    // Same instant as the refused call above with only the trust flag changed, so a refusal does
    // not use up the day. It is also just ten minutes after the purchase: the UTC day number
    // decides, not the hours elapsed.
    const auto first = NoAdsVipPass::ClaimToday(Data(), kMidnight, true, daily, "vip7");
    ASSERT_TRUE(first);
    EXPECT_EQ(Texts(*first), (std::vector<std::string>{"0x100", "23x3"}));
    EXPECT_EQ((*first)[0].eventId, "") << "a copy of type and amount only";
    EXPECT_EQ(Data().Coin(), coins + 100);
    // 6 left after the purchase, less the one just claimed.
    EXPECT_EQ(Data().VipPassGiftsRemaining(), 5);
    EXPECT_FALSE(NoAdsVipPass::ClaimToday(Data(), kMidnight + kDay - 1, true, daily, "vip7")) << "same UTC day";
    EXPECT_TRUE(NoAdsVipPass::ClaimToday(Data(), kMidnight + kDay, true, daily, "vip7"));
}

TEST_F(NoAdsVipPassTest, ReadsClampAPassBoughtWhileTheClockRanAheadOnceTimeIsTrusted) {
    // Bought untrusted with the device clock three days ahead.
    platform::DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(kMidnight + 3 * kDay));
    ASSERT_FALSE(NoAdsVipPass::IsTrusted());
    ASSERT_TRUE(NoAdsVipPass::RecordPurchase(IapLogicId::NoAdsVipPass7D));
    EXPECT_FALSE(NoAdsVipPass::RecordPurchase(IapLogicId::NoAdsVipPass30D)) << "no pack of that id";
    // Read after the purchase, yet equal to its time because both clocks stand still; the exact
    // sums below depend on that.
    const int64_t boughtAt = NoAdsVipPass::Now();
    EXPECT_EQ(Data().VipPassExpiryUtc(), boughtAt + 7 * kDay);
    EXPECT_EQ(NoAdsVipPass::ActivePack(), 1);
    EXPECT_FALSE(NoAdsVipPass::CanClaimToday()) << "no claim without trusted time";

    TrustedAt(kMidnight + 3600);
    // The stored expiry lies about ten days after kMidnight, three days ahead plus seven, while
    // trusted time allows only seven days and an hour. ActivePack is read before the expiry is
    // checked, since the case is about reads pulling stored values back.
    const int64_t now = NoAdsVipPass::Now();
    EXPECT_EQ(NoAdsVipPass::ActivePack(), 1);
    EXPECT_EQ(Data().VipPassExpiryUtc(), now + 7 * kDay) << "at most its length from trusted now";
    EXPECT_EQ(NoAdsVipPass::RemainingSeconds(), 7 * kDay);
    // The purchase stamped the claim day from the fast clock, day 20,603; it must return to
    // 20,600.
    EXPECT_EQ(Data().VipPassLastClaimDay(), NoAdsVipPassRules::Day(now)) << "a claim day in the future comes back";
    EXPECT_FALSE(NoAdsVipPass::CanSellAny()) << "nothing for sale while a pass runs";
}

TEST_F(NoAdsVipPassTest, ARunOutPassIsPendingUnderTrustedTimeUntilConsumed) {
    TrustedAt(kMidnight);
    const int64_t now = NoAdsVipPass::Now();
    // A one-day pass bought two days ago, so it ran out a day ago.
    Data().RecordVipPassPurchase(0, 1, now - 2 * kDay);
    // No pack is active any more, but the record keeps the spent one until ConsumeExpiry clears
    // it, and HasPendingExpiry stays true for that long.
    EXPECT_EQ(NoAdsVipPass::ActivePack(), NoAdsVipPassRules::NoPack);
    EXPECT_TRUE(NoAdsVipPass::HasPendingExpiry());
    EXPECT_TRUE(NoAdsVipPass::CanShowExpiredPopup());
    EXPECT_TRUE(NoAdsVipPass::ConsumeExpiry()) << "a pack can be sold again";
    EXPECT_EQ(Data().VipPassPack(), NoAdsVipPassRules::NoPack);
    EXPECT_FALSE(NoAdsVipPass::HasPendingExpiry());
    EXPECT_FALSE(NoAdsVipPass::ConsumeExpiry()) << "nothing left to consume";
    EXPECT_TRUE(NoAdsVipPass::CanSell(1));
    EXPECT_FALSE(NoAdsVipPass::CanSell(2)) << "outside the packs";

    Data().level = 3;
    EXPECT_FALSE(NoAdsVipPass::CanSellAny()) << "below the no-ads level";
    // Back to a level that may buy, so the next refusal can come only from isRemoveAds.
    Data().level = 12;
    Data().isRemoveAds = true;
    EXPECT_FALSE(NoAdsVipPass::CanSellAny()) << "permanent no-ads";
}

TEST_F(NoAdsVipPassTest, TheLevelStartGiftIsSilentAndOnlyOnTheFirstLevels) {
    TrustedAt(kMidnight + 60);
    // Trusted time is already on the day after this purchase, so a gift is due and only the level
    // can hold it back.
    Data().RecordVipPassPurchase(1, 7, kMidnight - 600);
    NoAdsVipPass::RegisterHooks();
    NoAdsVipPass::RegisterHooks();  // registered once however often start-up runs
    // Level 10 has to be tried first: a grant at level 9 takes the day's gift, after which an
    // unchanged count would say nothing about the level limit.
    Data().level = 10;
    CommonHook::InvokeOnStartLevel();
    EXPECT_EQ(Data().VipPassGiftsRemaining(), 6) << "from level 10 the home flow hands the gift out";
    Data().level = 9;
    CommonHook::InvokeOnStartLevel();
    EXPECT_EQ(Data().VipPassGiftsRemaining(), 5);
}

TEST_F(NoAdsVipPassTest, HandOversBetweenPopupsAreTakenOnce) {
    EXPECT_FALSE(NoAdsVipPass::TryConsumeChainAfterBundle());
    NoAdsVipPass::ArmChainAfterBundle();
    EXPECT_TRUE(NoAdsVipPass::TryConsumeChainAfterBundle());
    EXPECT_FALSE(NoAdsVipPass::TryConsumeChainAfterBundle());

    NoAdsVipPass::RunAfterPurchaseFlow();  // nothing held: nothing happens
    int runs = 0;
    // The flow is dropped once it has run, so the second RunAfterPurchaseFlow finds nothing and
    // runs stays at 1.
    NoAdsVipPass::SetAfterPurchaseFlow([&] { ++runs; });
    EXPECT_TRUE(NoAdsVipPass::IsHoldingFlow());
    NoAdsVipPass::RunAfterPurchaseFlow();
    NoAdsVipPass::RunAfterPurchaseFlow();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(NoAdsVipPass::IsHoldingFlow());
}

TEST_F(NoAdsVipPassTest, WithoutConfigurationOrRecordNothingIsSoldRecordedOrClaimed) {
    NoAdsVipPass::SetConfig(nullptr);  // the temporary resource folder holds no pass asset
    EXPECT_EQ(NoAdsVipPass::PackCount(), 0);
    EXPECT_FALSE(NoAdsVipPass::FeatureEligible());
    EXPECT_FALSE(NoAdsVipPass::IsVipPassLogicId(IapLogicId::NoAdsVipPass1D));
    EXPECT_FALSE(NoAdsVipPass::RecordPurchase(IapLogicId::NoAdsVipPass1D));
    EXPECT_FALSE(NoAdsVipPass::ClaimToday());
    // Configuration back, record gone: from here a refusal comes from the missing player record.
    NoAdsVipPass::SetConfig(config);
    GameData::Install(nullptr);
    EXPECT_EQ(NoAdsVipPass::ActivePack(), NoAdsVipPassRules::NoPack);
    EXPECT_FALSE(NoAdsVipPass::RecordPurchase(IapLogicId::NoAdsVipPass1D));
    EXPECT_FALSE(NoAdsVipPass::HasPendingExpiry());
    EXPECT_FALSE(NoAdsVipPass::ClaimToday());
}

TEST(NoAdsVipPassConfigTest, TheShippedPacksAndTheirExpectedCatalogueRewards) {
    test::TempDir data;
    platform::EngineOptions options;
    options.dataDir = data.path();
    options.resourceDir = TANGLORY_RESOURCE_DIR;
    platform::Engine engine(options);
    auto* shipped = NoAdsVipPassConfigSO::Load();
    ASSERT_NE(shipped, nullptr);
    // An ASSERT, since the lines below index into the list.
    ASSERT_EQ(shipped->packs.size(), 3u);
    EXPECT_EQ(shipped->IndexOf(IapLogicId::NoAdsVipPass30D), 2);
    EXPECT_EQ(shipped->IndexOf(IapLogicId::NoAd), -1);
    EXPECT_EQ(shipped->packs[1].PackName(), "noadsvippass7d");
    // Seven days of no-ads time in minutes, 7 x 24 x 60 = 10080, then the first day's gift of 100
    // coins and 3 tickets.
    EXPECT_EQ(Texts(shipped->ExpectedIapRewards(1)), (std::vector<std::string>{"22x10080", "0x100", "23x3"}));
    // Every pack is sold by the store under its own product id, and the purchase grants exactly
    // what the pass expects (the whole no-ads time and the first day's gift): a pack the store
    // does not know could never be bought, and a different grant would give the wrong first day.
    platform::ProductCatalog::ResetDefaultForTests();
    const platform::ProductCatalog& store = platform::ProductCatalog::LoadDefault();
    IAPRewardCatalogSO::EnsureRegistered();
    auto* catalogue = platform::Resources::Load<IAPRewardCatalogSO>(IAPRewardCatalogSO::Path);
    ASSERT_NE(catalogue, nullptr);
    for (int32_t pack = 0; pack < static_cast<int32_t>(shipped->packs.size()); ++pack) {
        const auto& shown = shipped->packs[static_cast<size_t>(pack)];
        EXPECT_NE(store.Find(shown.productId), nullptr) << shown.productId;
        IAPRewardCatalogSO::Entry entry;
        ASSERT_TRUE(catalogue->TryGet(shown.productId, entry)) << shown.productId;
        EXPECT_EQ(entry.logicId, shown.logicId) << shown.productId;
        EXPECT_EQ(Texts(entry.rewards), Texts(shipped->ExpectedIapRewards(pack))) << shown.productId;
    }
    platform::ProductCatalog::ResetDefaultForTests();

    // A pack invented to reach the merging: 2 x 1440 + 60 = 2940 no-ads minutes, and 50 + 25 = 75
    // coins from two separate entries. Its product id holds no dot, in which case the whole id
    // serves as the pack name.
    NoAdsVipPassConfigSO::Pack merged;
    merged.days = 2;
    merged.productId = "nodot";
    merged.dailyRewards = {Reward(Reward::Type::Coins, 50), Reward(Reward::Type::NoAdTime, 60),
                           Reward(Reward::Type::Coins, 25)};
    shipped->packs.push_back(merged);
    EXPECT_EQ(Texts(shipped->ExpectedIapRewards(3)), (std::vector<std::string>{"22x2940", "0x75"}))
        << "merged by type, the no-ads minutes first";
    EXPECT_EQ(shipped->packs[3].PackName(), "nodot");
    EXPECT_TRUE(shipped->ExpectedIapRewards(9).empty());
    // The pack was added to the loaded asset itself, so it is taken off again.
    shipped->packs.pop_back();
}

}  // namespace
