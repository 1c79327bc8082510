// The guaranteed card-pack handler on a device clock the tests set (local time UTC+7) over a March
// season: activation once per cycle day, windows across midnight and the season end, trusted time
// closing an early window, the purchase holds and the once-only grant.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <functional>

#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "events/cards/CardConfig.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Debug.h"
#include "platform/store/DeviceStore.h"
#include "platform/text/Culture.h"
#include "platform/time/DateTimeOffset.h"
#include "player_data/record/GameData.h"
#include "remote_config/UserSegmentData.h"
#include "shop/offers/TimedOfferFixture.h"
#include "shop/offers/card_packs/CardGuaranteedPackService.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DeviceClock;
using platform::TimeSpan;

constexpr const char* kProduct = "puzzle.tanglory.mirthwind.gold_card_pack_test";

DateTime Local(int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime(2026, 3, d, h, mi, s, DateTimeKind::Local);
}

// Cycle days 3 March (24 h), 10 March (24 h) and 31 March (2 d) of a season from 1 March 00:00 to
// 31 March 23:59:59; the gold switch on, the rainbow switch off.
class CardGuaranteedPackHandlerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        SetDeviceNow(Local(1, 9));
        std::filesystem::create_directories(resources.path() / "Configs");
        std::filesystem::copy_file(
            std::filesystem::path(TANGLORY_RESOURCE_DIR) / "Configs" / "CardGuaranteedPackServiceConfig.json",
            resources.path() / "Configs" / "CardGuaranteedPackServiceConfig.json",
            std::filesystem::copy_options::overwrite_existing);
        engine =
            test::EngineWithTable(data.path(), resources.path(),
                                  R"({"VariableName": "gold_card_pack", "Type": 1, "DefaultValue": "true"},
               {"VariableName": "rainbow_card_pack", "Type": 1, "DefaultValue": "false"},
               {"VariableName": "turn_on_card_album", "Type": 1, "DefaultValue": "true"},
               {"VariableName": "card_collection_feature", "Type": 1, "DefaultValue": "true"},
               {"VariableName": "gold_card_pack_lifecycle", "Type": 2, "DefaultValue":
                 "{\"eventId\": \"gold_card_pack_lifecycle\", \"cycles\": [{\"startEventTime\": \"1-3\", \"duration\": \"24h\"}, {\"startEventTime\": \"1-10\", \"duration\": \"24\"}, {\"startEventTime\": \"1-31\", \"duration\": \"2d\"}]}"})");
        backend_test::RunUntilReady(*engine);
        GameData::Load();
        CardGuaranteedPackService::ResetForTests();
        CardGuaranteedPackService::SetCardSeasonProbe([this] { return season; });
        CardGuaranteedPackServiceConfig* config = CardGuaranteedPackServiceConfig::Instance();
        ASSERT_NE(config, nullptr);
        config->goldPackConfig = Pack(500);
    }
    void TearDown() override {
        CardGuaranteedPackService::ResetForTests();
        CardConfig::ForgetConfig();
        GameData::Install(nullptr);
        EventPayloadStorage::ForgetAll();
        engine.reset();
        platform::Services::Reset();
        DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    static CardGuaranteedPackConfig Pack(int coins) {
        UserSegmentRewardCardGuaranteedPack variant;
        variant.packageName = "gold_test";
        variant.productIapId = kProduct;
        variant.tiersGroup = {UserSegmentTier::F, UserSegmentTier::D, UserSegmentTier::C, UserSegmentTier::B,
                              UserSegmentTier::A, UserSegmentTier::S, UserSegmentTier::SS};
        variant.rewards.rewards = std::vector<Reward>{Reward(Reward::Type::Coins, coins)};
        return CardGuaranteedPackConfig{ECardGuaranteedPackType::Gold, "CardGuaranteedPackPopup", {variant}};
    }
    static DateTime Utc(DateTime local) {
        return DateTime::SpecifyKind(local - TimeSpan::FromHours(7), DateTimeKind::Utc);
    }
    static void SetDeviceNow(DateTime local) { DeviceClock::SetUtcNow(Utc(local)); }
    // The handler reads trusted time: the first call makes it trusted, later ones move it.
    static void SetLocalNow(DateTime local) {
        SetDeviceNow(local);
        TrustTimeProvider* trust = TrustTimeProvider::Instance();
        const int64_t unix = Utc(local).ToUnixTimeSeconds();
        if (!trust->IsTrusted())
            trust->HandleSuccess(platform::DateTimeOffset::FromUnixTimeSeconds(unix));
        else
            trust->SetOffsetTime(unix);
    }
    CardGuaranteedPackHandler& Gold() { return CardGuaranteedPackService::GoldHandler(); }
    CardGuaranteedPackPayload Stored() {
        EventPayloadStorage::ForgetAll();
        return *Gold().FindPayload();
    }
    int32_t Coins() { return GameData::Instance()->Coin(); }

    CardGuaranteedPackCardSeason season{true, true, true, Local(1), Local(31, 23, 59, 59)};
    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
};

TEST_F(CardGuaranteedPackHandlerTest, AHomeEntryOpensEachCycleDayOncePerSeason) {
    SetLocalNow(Local(2, 23));
    EXPECT_FALSE(Gold().TryActivateOnHomeEnter()) << "2 March is no cycle day";

    SetLocalNow(Local(3, 9, 30));
    int changes = 0;
    Gold().OnStateChanged += [&] { ++changes; };
    ASSERT_TRUE(Gold().TryActivateOnHomeEnter());
    EXPECT_TRUE(log->Contains("[CardGuaranteedPack] Gold: activated until 2026-03-04 09:30:00"));
    CardGuaranteedPackPayload payload = Stored();
    EXPECT_TRUE(payload.isActive);
    EXPECT_EQ(payload.lastActivatedCycleKey, "1-3");
    EXPECT_EQ(payload.packageUserSegment, 0) << "a player without purchases is tier F";
    EXPECT_EQ(payload.activeEndUnixTime - payload.activeStartUnixTime, 24 * 3600);
    EXPECT_TRUE(Gold().IsEventAvailableToShow());
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(CardGuaranteedPackService::RainbowHandler().TryActivateOnHomeEnter()) << "its switch is off";

    SetLocalNow(Local(3, 12));
    EXPECT_FALSE(Gold().TryActivateOnHomeEnter()) << "already active";
    const int32_t before = Coins();
    const auto granted = Gold().BuyCurrentPackage("reward", "gold_test");
    ASSERT_EQ(granted.size(), 1u);
    EXPECT_EQ(Coins(), before + 500);
    payload = Stored();
    EXPECT_FALSE(payload.isActive);
    EXPECT_TRUE(payload.purchasedInCurrentCycle);
    EXPECT_EQ(payload.lastActivatedCycleKey, "1-3");
    EXPECT_EQ(changes, 2);

    SetLocalNow(Local(3, 15));
    EXPECT_FALSE(Gold().TryActivateOnHomeEnter()) << "the cycle day was used";
    EXPECT_FALSE(Gold().IsEventAvailableToShow());
    EXPECT_TRUE(Gold().BuyCurrentPackage("reward", "gold_test").empty()) << "a closed offer grants nothing";
    EXPECT_EQ(Coins(), before + 500);
}

TEST_F(CardGuaranteedPackHandlerTest, WindowsRunTheirDurationPastMidnightButNeverPastTheSeasonEnd) {
    const struct {
        DateTime activateAt;
        bool opens;
        DateTime stillOpen, closed;  // checked after activation
    } cases[] = {
        // 23:00 with 24 h: open all of 4 March (no cycle day) until 23:00.
        {Local(3, 23), true, Local(4, 22, 59, 59), Local(4, 23)},
        // 31 March 12:00 with 2 d: cut at the season end.
        {Local(31, 12), true, Local(31, 23, 59, 58), Local(31, 23, 59, 59)},
        // After the season end no cycle day holds, so nothing opens.
        {DateTime(2026, 4, 1, 0, 0, 0, DateTimeKind::Local), false, {}, {}},
    };
    for (const auto& c : cases) {
        Gold().ClearPayload();
        SetLocalNow(c.activateAt);
        ASSERT_EQ(Gold().TryActivateOnHomeEnter(), c.opens) << c.activateAt.ToString();
        if (!c.opens) {
            EXPECT_TRUE(log->Contains("[CardGuaranteedPack] Gold: no cycle day today"));
            EXPECT_FALSE(Stored().isActive);
            EXPECT_TRUE(Stored().lastActivatedCycleKey.empty()) << "nothing changed";
            continue;
        }
        SetLocalNow(c.stillOpen);
        Gold().ValidateActiveWindow();
        EXPECT_TRUE(Gold().IsEventAvailableToShow()) << c.stillOpen.ToString();
        SetLocalNow(c.closed);
        CardGuaranteedPackService::CheckEventEndSession();
        EXPECT_FALSE(Stored().isActive) << c.closed.ToString();
    }
}

TEST_F(CardGuaranteedPackHandlerTest, TrustedTimeBeforeTheWindowClosesAnEarlyOpeningAndTheDayStaysUsed) {
    SetDeviceNow(Local(10, 8));     // untrusted: the device clock, set ahead by two days
    TrustTimeProvider::Instance();  // made at start-up in the game
    ASSERT_TRUE(Gold().TryActivateOnHomeEnter());
    TrustTimeProvider::Instance()->HandleSuccess(
        platform::DateTimeOffset::FromUnixTimeSeconds(CardGuaranteedPackHandler::ToUnix(Local(8, 8))));
    ASSERT_TRUE(TrustTimeProvider::Instance()->IsTrusted());
    const CardGuaranteedPackPayload payload = Stored();
    EXPECT_FALSE(payload.isActive);
    EXPECT_EQ(payload.lastActivatedCycleKey, "1-10");
    EXPECT_TRUE(log->Contains("[CardGuaranteedPack] Gold: trusted time arrived"));
}

TEST_F(CardGuaranteedPackHandlerTest, TheOpenPopupHoldsAnEndedWindowUntilItCloses) {
    SetLocalNow(Local(3, 10));
    ASSERT_TRUE(Gold().TryActivateOnHomeEnter());
    Gold().IsShowingForPurchase = true;
    SetLocalNow(Local(4, 11));
    CardGuaranteedPackService::CheckEventEndSession();
    EXPECT_TRUE(Stored().isActive);
    EXPECT_EQ(Gold().GetRemainDuration(), TimeSpan::Zero());
    Gold().IsShowingForPurchase = false;
    Gold().ValidateActiveWindow();
    EXPECT_FALSE(Stored().isActive);
}

// The shop page has no popup: without the purchase hold a window ending during the store dialog
// closed the offer and the paid pack was never granted.
// The tier is taken when the window opens: a player who starts paying inside the window keeps
// the package the window opened with.
TEST_F(CardGuaranteedPackHandlerTest, TheWindowKeepsTheTierItOpenedWith) {
    CardGuaranteedPackConfig config = Pack(500);
    config.rewardsByTier.front().tiersGroup = {UserSegmentTier::F};
    UserSegmentRewardCardGuaranteedPack payer = config.rewardsByTier.front();
    payer.packageName = "gold_payer";
    payer.tiersGroup = {UserSegmentTier::D, UserSegmentTier::C, UserSegmentTier::B, UserSegmentTier::A,
                        UserSegmentTier::S, UserSegmentTier::SS};
    payer.rewards.rewards = std::vector<Reward>{Reward(Reward::Type::Coins, 900)};
    config.rewardsByTier.push_back(payer);
    CardGuaranteedPackServiceConfig::Instance()->goldPackConfig = config;

    SetLocalNow(Local(3, 10));
    ASSERT_TRUE(Gold().TryActivateOnHomeEnter());
    UserSegmentData::LogPurchase(6.f);
    ASSERT_NE(UserSegmentUtils::GetUserSegmentTier(), UserSegmentTier::F) << "the player is a payer now";
    ASSERT_NE(Gold().GetCurrentPackage(), nullptr);
    EXPECT_EQ(Gold().GetCurrentPackage()->packageName, "gold_test");
    const int32_t before = Coins();
    Gold().BuyCurrentPackage("reward", "gold_test");
    EXPECT_EQ(Coins(), before + 500);
}

TEST_F(CardGuaranteedPackHandlerTest, APurchaseStartedInTheWindowIsGrantedOnceFromThePackageOfTheTap) {
    SetLocalNow(Local(3, 10));
    ASSERT_TRUE(Gold().TryActivateOnHomeEnter());
    ASSERT_TRUE(Gold().BeginPurchase());
    CardGuaranteedPackServiceConfig::Instance()->goldPackConfig =
        Pack(9000);  // a config change after the tap

    SetLocalNow(Local(4, 11));  // the window ended while the store was asked
    CardGuaranteedPackService::CheckEventEndSession();
    Gold().TryActivateOnHomeEnter();
    EXPECT_TRUE(Stored().isActive) << "held by the pending purchase";

    const int32_t before = Coins();
    // The purchase manager reports first: the screen that started it grants, with the same id.
    EXPECT_TRUE(CardGuaranteedPackService::ResolveVerifiedPurchase(kProduct, "tx-1"));
    EXPECT_EQ(Coins(), before);
    ASSERT_EQ(Gold().BuyCurrentPackage("reward", "gold_test").size(), 1u);
    EXPECT_EQ(Coins(), before + 500) << "the package bound at the tap";
    EXPECT_FALSE(Stored().isActive);
    EXPECT_TRUE(Stored().purchasedInCurrentCycle);

    engine->RunFrames(3);
    EXPECT_EQ(Coins(), before + 500) << "the manager's fallback leaves a granted binding alone";

    // The same store answer delivered again grants nothing.
    EXPECT_TRUE(Gold().BuyCurrentPackage("reward", "gold_test", "tx-1").empty());
    EXPECT_FALSE(CardGuaranteedPackService::ResolveVerifiedPurchase(kProduct, "tx-1"));
    EXPECT_EQ(Coins(), before + 500);
}

TEST_F(CardGuaranteedPackHandlerTest, ACancelledPurchaseReleasesTheHoldAndAnUnheldWindowCloses) {
    SetLocalNow(Local(10, 10));
    ASSERT_TRUE(Gold().TryActivateOnHomeEnter());
    ASSERT_TRUE(Gold().BeginPurchase());
    SetLocalNow(Local(11, 11));
    Gold().ValidateActiveWindow();
    EXPECT_TRUE(Stored().isActive);
    Gold().CancelPurchase();
    EXPECT_FALSE(Gold().IsPurchasePending());
    EXPECT_FALSE(Stored().isActive) << "the cancel re-checks the ended window";
    EXPECT_FALSE(Gold().BeginPurchase()) << "nothing to buy once closed";
    // The store still reports the purchase as paid: the package of its product is granted, once,
    // and the closed window stays closed.
    const int32_t before = Coins();
    EXPECT_TRUE(CardGuaranteedPackService::ResolveVerifiedPurchase(kProduct, "tx-2"));
    EXPECT_EQ(Coins(), before + 500);
    EXPECT_FALSE(Stored().isActive);
    EXPECT_FALSE(CardGuaranteedPackService::ResolveVerifiedPurchase(kProduct, "tx-2"));
    EXPECT_EQ(Coins(), before + 500);
    EXPECT_FALSE(CardGuaranteedPackService::ResolveVerifiedPurchase("puzzle.tanglory.mirthwind.other", "tx-3"));
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "[CardGuaranteedPack] no pack sells"));
}

// The shop page started the purchase and was destroyed before the store answered.
TEST_F(CardGuaranteedPackHandlerTest, ABoundPurchaseNoScreenGrantsIsGrantedByTheManagersRoadTwoFramesLater) {
    SetLocalNow(Local(3, 10));
    ASSERT_TRUE(Gold().TryActivateOnHomeEnter());
    ASSERT_TRUE(Gold().BeginPurchase());
    const int32_t before = Coins();
    // Nothing is granted yet, and the answer says the grant was left to the screen, not "nothing".
    const CardGuaranteedPackResolution resolved = CardGuaranteedPackService::ResolveVerifiedPurchase(kProduct, "tx-4");
    EXPECT_TRUE(resolved.leftToScreen);
    EXPECT_TRUE(resolved.granted.empty());
    EXPECT_EQ(Coins(), before);
    engine->RunFrames(3);
    EXPECT_EQ(Coins(), before + 500);
    EXPECT_FALSE(Gold().IsPurchasePending());
    EXPECT_FALSE(Stored().isActive);
}

// A restore or a purchase no screen awaits reaches the pack through the purchase manager alone.
TEST_F(CardGuaranteedPackHandlerTest, AVerifiedPurchaseWithoutAScreenIsGrantedByTheManagersRoad) {
    SetLocalNow(Local(3, 10));
    ASSERT_TRUE(Gold().TryActivateOnHomeEnter());
    const int32_t before = Coins();
    EXPECT_FALSE(CardGuaranteedPackService::ResolveVerifiedPurchase("another.product", "tx-3"));
    // The answer carries what was granted, so the purchase manager can report it.
    const CardGuaranteedPackResolution resolved = CardGuaranteedPackService::ResolveVerifiedPurchase(kProduct, "tx-3");
    EXPECT_FALSE(resolved.leftToScreen);
    ASSERT_EQ(resolved.granted.size(), 1u);
    EXPECT_EQ(resolved.granted[0].type, Reward::Type::Coins);
    EXPECT_EQ(resolved.granted[0].amount, 500);
    EXPECT_EQ(Coins(), before + 500);
    EXPECT_FALSE(Stored().isActive);
    SetLocalNow(Local(3, 18));
    EXPECT_FALSE(Gold().TryActivateOnHomeEnter()) << "the next home entry that day stays closed";
}

TEST_F(CardGuaranteedPackHandlerTest, SwitchesAndCardCollectionGateOnlyNewWindows) {
    SetLocalNow(Local(3, 10));
    ASSERT_TRUE(Gold().TryActivateOnHomeEnter());
    season.cardCollectionFeature = false;
    EXPECT_FALSE(Gold().IsEventAvailableToShow());
    EXPECT_FALSE(Gold().ShouldShowPopUpThisSession());
    season.cardCollectionFeature = true;
    EXPECT_TRUE(Gold().ShouldShowPopUpThisSession());
    Gold().MarkPopUpShown(true);
    EXPECT_FALSE(Gold().ShouldShowPopUpThisSession());
    EXPECT_FALSE(Gold().IsFirstPopUpEver());
    EXPECT_EQ(Stored().currentNumberShowPopUp, 1);
    CardGuaranteedPackService::TriggerNewSession();
    EXPECT_TRUE(Gold().ShouldShowPopUpThisSession());

    // Without a card configuration the default source reports no season and a locked collection.
    CardGuaranteedPackService::SetCardSeasonProbe(nullptr);
    const CardGuaranteedPackCardSeason none = CardGuaranteedPackService::ReadCardSeason();
    EXPECT_FALSE(none.configLoaded);
    EXPECT_GT(none.start, none.end);
    EXPECT_FALSE(Gold().IsCardCollectionUnlocked());
    EXPECT_TRUE(Gold().GetAllCycleDays().empty());
}

// Without a probe the packs read the shipped card configuration: the album's own season (the new one,
// 1 October to the last second of 30 November) and a collection open only while the album runs for
// the player, from its unlock level: the same cycle day opens nothing at level 29 and the pack at 30.
TEST_F(CardGuaranteedPackHandlerTest, TheDefaultSourceIsTheAlbumsOwnSeasonAndUnlock) {
    std::filesystem::copy_file(std::filesystem::path(TANGLORY_RESOURCE_DIR) / "Configs" / "CardConfigSO.json",
                               resources.path() / "Configs" / "CardConfigSO.json");
    CardConfig::ForgetConfig();
    CardGuaranteedPackService::SetCardSeasonProbe(nullptr);
    // Day 1-10 of the season: 10 October.
    SetLocalNow(DateTime(2026, 10, 10, 10, 0, 0, DateTimeKind::Local));
    GameData::Instance()->level = CardConfigSO::UnlockLevel - 1;

    const CardGuaranteedPackCardSeason read = CardGuaranteedPackService::ReadCardSeason();
    ASSERT_TRUE(read.configLoaded);
    EXPECT_EQ(read.start.Ticks(), DateTime(2026, 10, 1, 0, 0, 0).Ticks());
    EXPECT_EQ(read.end.Ticks(), DateTime(2026, 11, 30, 23, 59, 59).Ticks());
    EXPECT_FALSE(read.cardCollectionFeature) << "below the album's unlock level";
    EXPECT_FALSE(Gold().TryActivateOnHomeEnter());

    GameData::Instance()->level = CardConfigSO::UnlockLevel;
    EXPECT_TRUE(CardGuaranteedPackService::ReadCardSeason().cardCollectionFeature);
    ASSERT_TRUE(Gold().TryActivateOnHomeEnter());
    EXPECT_EQ(Stored().lastActivatedCycleKey, "1-10");
}

// The home buttons ask the unlock every frame, and its remote switches are kept between frames:
// each change of what it reads gives the new answer on the very next ask.
TEST_F(CardGuaranteedPackHandlerTest, TheDefaultUnlockFollowsEveryChangeOnTheNextAsk) {
    std::filesystem::copy_file(std::filesystem::path(TANGLORY_RESOURCE_DIR) / "Configs" / "CardConfigSO.json",
                               resources.path() / "Configs" / "CardConfigSO.json");
    CardConfig::ForgetConfig();
    CardGuaranteedPackService::SetCardSeasonProbe(nullptr);
    SetLocalNow(DateTime(2026, 10, 10, 10, 0, 0, DateTimeKind::Local));
    GameData::Instance()->level = CardConfigSO::UnlockLevel;
    struct CultureBack {
        const platform::CultureInfo& culture = platform::CultureInfo::CurrentCulture();
        ~CultureBack() { platform::CultureInfo::SetCurrentCulture(culture); }
    } cultureBack;
    platform::DeviceStore& store = *engine->Store();
    struct Step {
        const char* change;
        std::function<void()> apply;
        bool unlocked;
        // The month the packs' season starts in: the old season's while the album is switched off.
        int startMonth = 10;
    };
    const std::vector<Step> steps = {
        {"the feature switch written off", [&] { store.SetInt("card_collection_feature", 0); }, false},
        {"the feature switch written on", [&] { store.SetInt("card_collection_feature", 1); }, true},
        {"the album switch written off", [&] { store.SetInt("turn_on_card_album", 0); }, false, 8},
        {"the album switch back to its default", [&] { store.DeleteKey("turn_on_card_album"); }, true},
        {"the culture changed", [] { platform::CultureInfo::SetCurrentCulture("de-DE"); }, true},
        {"the clock past the season's end", [] { SetLocalNow(DateTime(2026, 12, 2, 10, 0, 0, DateTimeKind::Local)); },
         false},
        {"the clock back inside the season", [] { SetLocalNow(DateTime(2026, 11, 29, 10, 0, 0, DateTimeKind::Local)); },
         true},
        {"the level below the unlock", [] { GameData::Instance()->level = CardConfigSO::UnlockLevel - 1; }, false},
    };
    ASSERT_TRUE(Gold().IsCardCollectionUnlocked());
    for (const Step& step : steps) {
        step.apply();
        EXPECT_EQ(Gold().IsCardCollectionUnlocked(), step.unlocked) << step.change;
        EXPECT_EQ(CardGuaranteedPackService::RainbowHandler().IsCardCollectionUnlocked(), step.unlocked)
            << step.change;
        // The season's dates follow too, under whichever culture.
        const CardGuaranteedPackCardSeason read = CardGuaranteedPackService::ReadCardSeason();
        EXPECT_EQ(read.start.Ticks(), DateTime(2026, step.startMonth, 1, 0, 0, 0).Ticks()) << step.change;
    }
}

}  // namespace
