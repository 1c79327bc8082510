// The home shop: which groups show, the eight limited-offer conditions, the carousel's turning,
// the page's fit to the banner, the shop popup's placement and close, and what tools read of it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ads/MediationManager.h"
#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "boot/wiring/Wiring.h"
#include "player_data/cloud/EventIds.h"
#include "events/EventService.h"
#include "events/streaks/MasterPassPayloadStore.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "framework/events/CommonHook.h"
#include "framework/events/GameConst.h"
#include "home/screen/HomeLiveOps.h"
#include "ui_kit/widgets/ResourcesBar.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"
#include "shop/HomeShop.h"
#include "shop/HomeShopEntries.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/ShopPopup.h"
#include "shop/offers/card_packs/CardPackHomeEntries.h"
#include "shop/offers/christmas/ChristmasIapBonusPayload.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "shop/offers/piggy_bank/PiggyBankHomeEntries.h"
#include "shop/offers/piggy_bank/PiggyBankService.h"
#include "shop/offers/rotation/RotationHomeEntries.h"
#include "shop/vip/NoAdsVipPass.h"
#include "support/TempDir.h"
#include "platform/localization/LocalizationManager.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;

// The live-ops answers the shop asks for, scripted.
class ShopOps : public HomeLiveOps, public CardPackHomeOps, public RotationHomeOps, public PiggyBankHomeOps {
  public:
    // With these defaults nothing runs: no pass, no piggy bank, no rotation and no card pack. A
    // case turns on just the answers it needs; the piggy bank needs two, enabled set to true and
    // ended set to false.
    bool masterPass = false;
    bool piggyEnabled = false;
    bool piggyEnded = true;
    bool rotationAvailable[2] = {false, false};  // [low, high]
    std::optional<ERotationIAPPackage> rotationPackage[2];
    std::set<ECardGuaranteedPackType> cardPacks;

    bool IsMasterPassEnabled() override { return masterPass; }
    bool IsPiggyBankEnabled() override { return piggyEnabled; }
    bool PiggyBankEndSesion() override { return piggyEnded; }
    bool RotationIsEventAvailableToShowWithoutCheckCheatingTime(bool highValue) override {
        // The bool serves as the array index: false is 0, the low rotation, and true is 1, the
        // high one.
        return rotationAvailable[highValue];
    }
    bool RotationIsMatchCurrentPackageTypeAndConcept(bool highValue, ERotationIAPPackage package,
                                                     EConcept) override {
        // An empty optional equals no package, so a rotation left unset matches nothing. The
        // concept argument is ignored.
        return rotationPackage[highValue] == package;
    }
    bool CardGuaranteedPackIsEventAvailableToShow(ECardGuaranteedPackType type) override {
        return cardPacks.count(type) > 0;
    }
};

// The members are public because the case functions in the conditions test reach them through a
// ShopFixture&, which C++ would not allow a derived test class to do with protected ones. SetUp
// and TearDown are also called by hand there, so the pair must work several times on one fixture.
class ShopFixture : public ::testing::Test {
  public:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        // Comes first, on a temporary data folder, so that the steps below run against this engine
        // and not one left by an earlier test.
        engine = std::make_unique<platform::Engine>(options);
        // The cards' names are asserted in English, whatever language an earlier case left.
        language = platform::LocalizationManager::Instance().CurrentLanguage();
        // The former language was read on the line above, before this call replaces it; TearDown
        // puts it back unless it was empty.
        platform::LocalizationManager::Instance().SetCurrentLanguage("English");
        GameData::Install(GameData::CreateGameData());
        // One object answers for all four interfaces. What is installed is a pointer into this
        // fixture, so TearDown has to set all four back to null before the fixture is destroyed.
        HomeLiveOps::Install(&ops);
        CardPackHomeOps::Install(&ops);
        RotationHomeOps::Install(&ops);
        PiggyBankHomeOps::Install(&ops);
        IAPRewardCatalogService::ResetInstanceForTests();
        // A static flag that the shop page raises while it is shown, so it is lowered on both
        // sides of a test.
        MediationManager::IsShowingAds = false;
        // The page's feature cards, groups and limited-offer conditions come from the wiring.
        wiring::ShopPage();
    }
    void TearDown() override {
        // An empty delegate was never registered, so there is nothing to take off. This has to run
        // while the fixture still holds the delegate, because unregistering needs the one that was
        // registered.
        if (condition) CommonHook::Shop::UnregisterLimitedOfferVisibilityCondition(condition);
        // An empty optional removes the override, which is not the same as forcing the switch to
        // off.
        ChristmasIapService::OverrideBonusSwitchForTests(std::nullopt);
        passStore.Clear();
        // The shared instance is cleared first and the service object destroyed after it, so the
        // instance does not point at a deleted service in between.
        IAPRewardCatalogService::ResetInstanceForTests();
        catalogService.reset();
        // The pass keeps its configuration for the run: a new engine must load it again.
        NoAdsVipPass::ResetState();
        HomeLiveOps::Install(nullptr);
        CardPackHomeOps::Install(nullptr);
        RotationHomeOps::Install(nullptr);
        PiggyBankHomeOps::Install(nullptr);
        if (!language.empty()) platform::LocalizationManager::Instance().SetCurrentLanguage(language);
        // Destroying a page makes its entries unfollow, so the engine goes before the wiring that
        // supplies those entries and before the player data they may read.
        engine.reset();
        wiring::UnwireShopPage();
        GameData::Install(nullptr);
        MediationManager::IsShowingAds = false;
        // The carousel tests set steps of 0.05 and 0.01 seconds. The step is static, so it is set
        // to 0.02 here and does not carry over into the next test.
        platform::Time::SetFixedDeltaTime(1.f / 50.f);
        platform::DeviceClock::Reset();
    }

    // Every condition off: the special deal is in its last chance, nothing else runs.
    void AllOffersOff() { GameData::Instance()->SetSpecialLastChance(true); }

    // The service gets a plain pointer to the catalog, so the fixture keeps both. The catalog is
    // declared before the service and is therefore destroyed after it.
    void InitCatalog(std::vector<IAPRewardCatalogSO::Entry> entries) {
        catalog = std::make_unique<IAPRewardCatalogSO>();
        catalog->entries = std::move(entries);
        catalogService = std::make_unique<IAPRewardCatalogService>();
        catalogService->Init(catalog.get());
    }

    // The order also sets the reward, 100 coins times order, so an entry with order 2 gives 200
    // coins. The term has a default because most callers do not look at the card's text.
    static IAPRewardCatalogSO::Entry Entry(const std::string& id, IapLogicId logic, IapCategory category, int order,
                                           const char* term = "IAP_COIN_600") {
        IAPRewardCatalogSO::Entry entry;
        entry.productId = id;
        entry.logicId = logic;
        entry.category = category;
        entry.displayOrder = order;
        entry.localizedTerm = term;
        entry.rewards = {Reward(Reward::Type::Coins, 100 * order)};
        return entry;
    }

    // Declared ahead of the engine so that the folder outlives it.
    test::TempDir dir;
    std::string language;
    std::unique_ptr<platform::Engine> engine;
    test::MasterPassPayloadStore passStore;
    ShopOps ops;
    std::unique_ptr<IAPRewardCatalogSO> catalog;
    std::unique_ptr<IAPRewardCatalogService> catalogService;
    // Stays empty unless a case registers an extra condition; TearDown goes by that.
    CommonHook::HandleLimitedOfferVisibilityConditionDelegate condition;
};

// ---------------------------------------------------------------- the eight conditions

TEST_F(ShopFixture, EachLimitedOfferConditionAloneShowsTheGroup) {
    using Setup = std::function<void(ShopFixture&)>;
    // Read once for the whole table. The season pass cases copy it and place their end time an
    // hour after it or a second before it.
    const int64_t now = platform::DateTimeOffset::UtcNow().ToUnixTimeSeconds();
    struct Case {
        const char* name;
        Setup setup;
        bool shows;
    };
    const std::vector<Case> cases = {
        {"nothing runs", [](ShopFixture&) {}, false},
        {"1 special deal open", [](ShopFixture&) { GameData::Instance()->SetSpecialLastChance(false); }, true},
        {"1 special deal bought",
         [](ShopFixture&) {
             // Reopens the deal that AllOffersOff closed, so that the purchase on the next line is
             // what hides the group.
             GameData::Instance()->SetSpecialLastChance(false);
             RuzIRE::SetIsBuySpecialDeal(true);
         },
         false},
        {"2 season pass running",
         [now](ShopFixture& f) {
             f.ops.masterPass = true;
             // The pass counts when four things hold: the live-ops switch is on, the session has
             // started, premium is not bought and the end time lies ahead. The two cases after
             // this one break one of them each.
             MasterPassPayload pass;
             pass.startedSession = true;
             pass.endEventUnixTime = now + 3600;
             f.passStore.Store(pass);
         },
         true},
        {"2 season pass premium bought",
         [now](ShopFixture& f) {
             f.ops.masterPass = true;
             MasterPassPayload pass;
             pass.startedSession = true;
             pass.purchasePremiumPass = true;
             pass.endEventUnixTime = now + 3600;
             f.passStore.Store(pass);
         },
         false},
        {"2 season pass over in real time",
         [now](ShopFixture& f) {
             f.ops.masterPass = true;
             MasterPassPayload pass;
             pass.startedSession = true;
             // Ended one second before the table was built, with the other requirements met, so
             // the end time alone turns the pass down.
             pass.endEventUnixTime = now - 1;
             f.passStore.Store(pass);
         },
         false},
        {"3 piggy bank open",
         [](ShopFixture& f) {
             f.ops.piggyEnabled = true;
             f.ops.piggyEnded = false;
             // A payload with default values is a bank nobody has bought yet. The next case
             // differs from it in the purchase count alone.
             PiggyBankService::SavePayLoad(std::make_shared<PiggyBankPayload>());
         },
         true},
        {"3 piggy bank bought this cycle",
         [](ShopFixture& f) {
             f.ops.piggyEnabled = true;
             f.ops.piggyEnded = false;
             auto payload = std::make_shared<PiggyBankPayload>();
             // One purchase is enough to take the offer away, although the bank is enabled and its
             // session is still running.
             payload->iAPBoughtCount = 1;
             PiggyBankService::SavePayLoad(payload);
         },
         false},
        {"4 christmas bonus",
         [](ShopFixture&) {
             ChristmasIapService::OverrideBonusSwitchForTests(true);
             auto payload = std::make_shared<ChristmasIapBonusPayload>();
             payload->startedSession = true;
             // The last login at 1000 lies before the expiry at 2000. Both are long past by the
             // current time and the group is still expected, so the case does not rest on an
             // expiry in the future.
             payload->lastLoginUnixTime = 1000;
             payload->expiredOfferUnixTime = 2000;
             EventService::SavePayload(EventIds::ChristmasIapBonus, payload);
         },
         true},
        {"5 extra condition",
         [](ShopFixture& f) {
             // Stored in the fixture and not in a local, since TearDown needs the same delegate to
             // unregister it.
             f.condition = CommonHook::HandleLimitedOfferVisibilityConditionDelegate([] { return true; });
             CommonHook::Shop::RegisterLimitedOfferVisibilityCondition(f.condition);
         },
         true},
        {"6 hard level kit",
         [](ShopFixture&) {
             GameData* data = GameData::Instance();
             // The window runs from 5 minutes ago to 55 minutes ahead, so the present is well
             // inside it however slowly the test runs.
             data->SetHardLevelKitStartTime(platform::DateTime::Now().AddMinutes(-5));
             data->SetHardLevelKitEndTime(platform::DateTime::Now().AddMinutes(55));
         },
         true},
        {"7 lucky chance on the high rotation",
         [](ShopFixture& f) {
             // Availability and package must both fit. Lucky chance counts on the high rotation
             // and happy hour there does not; surprise boost counts on the low one, and a matching
             // package without availability counts for nothing.
             f.ops.rotationAvailable[1] = true;
             f.ops.rotationPackage[1] = ERotationIAPPackage::LuckyChance;
         },
         true},
        {"7 happy hour on the high rotation does not count",
         [](ShopFixture& f) {
             f.ops.rotationAvailable[1] = true;
             f.ops.rotationPackage[1] = ERotationIAPPackage::HappyHour;
         },
         false},
        {"7 surprise boost on the low rotation",
         [](ShopFixture& f) {
             f.ops.rotationAvailable[0] = true;
             f.ops.rotationPackage[0] = ERotationIAPPackage::SurpriseBoost;
         },
         true},
        {"7 happy hour not available",
         [](ShopFixture& f) { f.ops.rotationPackage[0] = ERotationIAPPackage::HappyHour; }, false},
        {"8 rainbow card pack", [](ShopFixture& f) { f.ops.cardPacks.insert(ECardGuaranteedPackType::Rainbow); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp, so each case first takes that state down and builds a new
        // one. The order matters: TearDown needs the old condition to unregister it, so ops and
        // condition are reset after it and before SetUp installs them again. The state of the last
        // case is taken down by gtest itself.
        TearDown();
        ops = ShopOps{};
        condition = {};
        SetUp();
        // Closes the special deal, which would otherwise show the group in all cases and hide what
        // the case's own set-up does.
        AllOffersOff();
        c.setup(*this);
        EXPECT_EQ(HomeShop::ShouldShowLimitedOffer(), c.shows);
    }
}

// ---------------------------------------------------------------- banner fit

TEST(HomeShopBanner, FitTable) {
    struct Case {
        bool loaded;
        bool home;
        Vector2 size;
        Vector2 position;
    };
    const Vector2 base{1080, -390};
    const Vector2 at{0, -195};
    // The two flags add up. Each takes 150 off the height: -390 becomes -540 with one and -690
    // with both. The position rises by 75 for a loaded banner and by 62 on the home screen, so
    // both together give -195 + 137 = -58.
    const Case cases[] = {
        {true, true, {1080, -690}, {0, -58}},
        {true, false, {1080, -540}, {0, -120}},
        {false, true, {1080, -540}, {0, -133}},
        {false, false, {1080, -390}, {0, -195}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.loaded) + "/" + std::to_string(c.home));
        Vector2 size;
        Vector2 position;
        HomeShop::FitForBanner(c.loaded, c.home, base, at, size, position);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(position, c.position);
    }
}

// ---------------------------------------------------------------- the registered entries

// A registered entry builds into the page in registration order (its own group between the
// limited offers and the no-ads group) and is followed, initialised, filled and described; the
// limited offers' conditions are asked in their order until one holds. Without entries the page
// holds none of the features' cards or groups and the limited-offer group stays hidden.
TEST_F(ShopFixture, RegisteredEntriesBuildInPageOrderAndAnUnregisteredFeatureLeavesNothing) {
    // Clears the features' entries out of the shared registries, so that what follows comes from
    // the entries added in this test alone.
    wiring::UnwireShopPage();
    std::vector<std::string> trace;
    // The callbacks below refer to trace, a local. This object is declared after it and so
    // destroyed first, which takes them out of the registries in time. It also runs when an
    // assertion ends the test before anything was added, so Remove must accept a key that is not
    // there.
    struct Cleanup {
        ~Cleanup() {
            for (const char* key : {"A", "B"}) HomeShopEntries().Remove(key);
            for (const char* key : {"early", "middle", "late"}) LimitedOfferConditions().Remove(key);
        }
    } cleanup;
    GameObject* holder = GameObject::CreateWith<RectTransform>("Holder");
    // The page is created under an inactive holder, so it is fully built before it is enabled.
    // Switching the holder on runs the follow and init steps, and the frame after it runs the
    // fill.
    const auto open = [&] {
        holder->SetActive(false);
        HomeShop* page = HomeShop::Create(&holder->transform());
        holder->SetActive(true);
        engine->RunFrames(1);
        return page;
    };
    // Starts from the no-ads group because it belongs to the page itself and is there without any
    // entry; its parent's children are the groups in page order.
    const auto groupNames = [](const HomeShop* page) {
        std::vector<std::string> names;
        for (const platform::Transform* child : page->objNoAdsGroup->transform().parent()->children())
            names.push_back(child->gameObject().name());
        return names;
    };

    HomeShop* bare = open();
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(HomeShop::ShouldShowLimitedOffer());
    EXPECT_FALSE(bare->objLimitedOffer->activeSelf());
    EXPECT_EQ(bare->objNoAdsVipPassGroup.Get(), nullptr);
    EXPECT_EQ(bare->LocalCoinBar(), nullptr);
    EXPECT_EQ(groupNames(bare),
              (std::vector<std::string>{"LimitedOffer", "NoAds", "PackBundle", "Coins", "FreeCoinSlot", "Restore"}));
    // The first page goes before any entry is added, so the trace below comes from the second page
    // alone.
    platform::Object::DestroyImmediate(&bare->gameObject());

    // The callbacks live on in the registry after this call returns, so they copy the name; the
    // trace is shared by reference.
    const auto entry = [&trace](const std::string& name) {
        HomeShopEntry e;
        e.build = [&trace, name](const HomeShopBuild& page) {
            trace.push_back("build " + name);
            // The child carries the entry's name, which is how groupNames finds the entry's place
            // on the page.
            UiTemplate::Child(page.content, name);
        };
        e.follow = [&trace, name](HomeShop&, bool follow) { trace.push_back((follow ? "follow " : "unfollow ") + name); };
        e.init = [&trace, name](HomeShop&, IAPPlacement placement) {
            trace.push_back("init " + name + (placement == IAPPlacement::home_shop ? " home_shop" : " other"));
        };
        e.fill = [&trace, name](HomeShop&) { trace.push_back("fill " + name); };
        // Writes nothing to the trace; its effect is checked through the page's Describe()
        // instead.
        e.describe = [name](const HomeShop&, std::vector<HomeShop::GroupInfo>& groups) {
            groups.push_back({name, {}});
        };
        return e;
    };
    HomeShopEntries().Add("A", entry("A"));
    HomeShopEntries().Add("B", entry("B"));
    const auto condition = [&trace](const std::string& name, bool holds) {
        return [&trace, name, holds] {
            trace.push_back("ask " + name);
            return holds;
        };
    };
    // Added as late, early, middle, but asked by the numbers 10, 20, 30. Early says no and middle
    // says yes, so late is not asked and does not appear in the trace.
    LimitedOfferConditions().Add("late", condition("late", true), 30);
    LimitedOfferConditions().Add("early", condition("early", false), 10);
    LimitedOfferConditions().Add("middle", condition("middle", true), 20);

    HomeShop* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(groupNames(page), (std::vector<std::string>{"LimitedOffer", "A", "B", "NoAds", "PackBundle", "Coins",
                                                          "FreeCoinSlot", "Restore"}));
    // Shows the phases in their order: build while the page is created, follow and init when it is
    // enabled, then the conditions, and fill on the first frame. Each phase goes through A before
    // B, and the next one starts after both.
    EXPECT_EQ(trace, (std::vector<std::string>{"build A", "build B", "follow A", "follow B", "init A home_shop",
                                               "init B home_shop", "ask early", "ask middle", "fill A", "fill B"}));
    const auto described = page->Describe();
    ASSERT_GE(described.size(), 3u);
    EXPECT_EQ(described[0].name, "LimitedOffer");
    EXPECT_EQ(described[1].name, "A");
    EXPECT_EQ(described[2].name, "B");
    trace.clear();
    // Destroyed here and not left to TearDown, because the unfollow callbacks write to the local
    // trace and their calls are checked on the next line.
    platform::Object::DestroyImmediate(&page->gameObject());
    EXPECT_EQ(trace, (std::vector<std::string>{"unfollow A", "unfollow B"}));
}

// ---------------------------------------------------------------- the whole page

class ShopPageTest : public ShopFixture {
  protected:
    // The base part comes first because it creates the engine. The catalog is ready before the
    // page is created, so the page can find its products. An ASSERT that fails here makes gtest
    // skip the test body.
    void SetUp() override {
        ShopFixture::SetUp();
        // Listed with order 2 ahead of order 1, so cards sorted by display order cannot be
        // confused with cards in list order.
        InitCatalog({Entry("bundle_b", IapLogicId::BeginnerBundle, IapCategory::Bundle, 2, "IAP_BEGINNER_BUNDLE"),
                     Entry("noads", IapLogicId::NoAdBundle, IapCategory::Bundle, 1),
                     Entry("coin_a", IapLogicId::CoinShower1, IapCategory::Coin, 1)});
        holder = GameObject::CreateWith<RectTransform>("Holder");
        holder->SetActive(false);
        shop = HomeShop::Create(&holder->transform());
        ASSERT_NE(shop, nullptr);
    }
    // Shows the page (its enable-time initialisation) and lets its first frame fill the cards.
    void Open(int level) {
        // The level is set while the page is still hidden, since the initialisation on enabling
        // decides by it which groups show.
        GameData::Instance()->SetLevel(level);
        holder->SetActive(true);
        engine->RunFrames(1);
    }
    static std::vector<std::string> Names(const std::vector<HomeShop::GroupInfo>& groups) {
        std::vector<std::string> names;
        for (const auto& group : groups) names.push_back(group.name);
        return names;
    }
    // Returns null for a group that is not listed, which is how the tests check that it is hidden.
    // The pointer leads into the given vector, so a result found in a temporary list may only be
    // used within the same statement.
    static const HomeShop::GroupInfo* Find(const std::vector<HomeShop::GroupInfo>& groups, const std::string& name) {
        for (const auto& group : groups)
            if (group.name == name) return &group;
        return nullptr;
    }

    GameObject* holder = nullptr;
    HomeShop* shop = nullptr;
};

TEST_F(ShopPageTest, GroupsFollowTheLevelAndNoAds) {
    AllOffersOff();
    Open(9);
    auto groups = shop->Describe();
    EXPECT_EQ(Find(groups, "PackBundle"), nullptr);
    EXPECT_EQ(Find(groups, "NoAds"), nullptr);  // "lv_no_ads_eligible" is 10 by default
    EXPECT_EQ(Find(groups, "LimitedOffer"), nullptr);
    ASSERT_NE(Find(groups, "Coins"), nullptr);

    shop->Init(false);
    GameData::Instance()->SetLevel(10);
    shop->Init(false);
    // Describe returns a snapshot, so it is taken again after the change. Pointers found in the
    // old list are no longer valid from here on.
    groups = shop->Describe();
    ASSERT_NE(Find(groups, "PackBundle"), nullptr);
    ASSERT_NE(Find(groups, "NoAds"), nullptr);
    // Bundles by display order, card i from entry i, extra cards hidden; coins likewise.
    const auto* bundles = Find(groups, "PackBundle");
    ASSERT_EQ(bundles->cards.size(), 2u);
    EXPECT_EQ(bundles->cards[0].productId, "noads");
    EXPECT_EQ(bundles->cards[1].productId, "bundle_b");
    EXPECT_EQ(bundles->cards[1].name, "Beginner Bundle");
    ASSERT_EQ(Find(groups, "Coins")->cards.size(), 1u);
    // The same product appears twice: among the bundles, where it sorts first, and as the card of
    // the no-ads group.
    EXPECT_EQ(Find(groups, "NoAds")->cards.at(0).productId, "noads");

    // Owning no-ads hides its group for good.
    RuzIRE::SetIsNoAds(true);
    // The flag is set before the event is raised, so a page that refreshes on the event already
    // finds no-ads owned. The Init that follows makes sure a rebuild does not bring the group
    // back.
    GameConst::InvokeRemoveAds({});
    EXPECT_EQ(Find(shop->Describe(), "NoAds"), nullptr);
    shop->Init(false);
    EXPECT_EQ(Find(shop->Describe(), "NoAds"), nullptr);
}

TEST_F(ShopPageTest, EnableRaisesTheScreenFlagAndDisableLowersIt) {
    Open(10);
    EXPECT_TRUE(MediationManager::IsShowingAds);
    EXPECT_EQ(shop->Placement(), IAPPlacement::home_shop);
    EXPECT_EQ(Metricove::Data().ResourceEarnPlacement, ResourceEarnPlacement::shop_screen);
    EXPECT_NE(shop->LocalCoinBar(), nullptr);
    // The free-coin controls never show: a new day's refresh hides them again.
    shop->btnWatch->gameObject().SetActive(true);
    platform::Bus::Send(GameEvent::DayChanged);
    EXPECT_FALSE(shop->btnWatch->gameObject().activeSelf());
    // Hiding the holder disables the page with it, which lowers the flag again and stops the
    // automatic turning.
    holder->SetActive(false);
    EXPECT_FALSE(MediationManager::IsShowingAds);
    EXPECT_FALSE(shop->IsAutoScrolling());
}

TEST_F(ShopPageTest, BuyingTheSpecialDealHidesTheGroupAndStopsTheTurning) {
    // Only the special deal keeps the group: the deal's card and the carousel turn.
    Open(10);
    ASSERT_NE(Find(shop->Describe(), "LimitedOffer"), nullptr);
    EXPECT_TRUE(shop->IsAutoScrolling());
    RuzIRE::SetIsBuySpecialDeal(true);
    // Raised after the purchase flag is set: the page asks the conditions again, finds none that
    // holds and hides the group, and the turning ends with it.
    GameConst::InvokeBuySpecialDeal({});
    EXPECT_EQ(Find(shop->Describe(), "LimitedOffer"), nullptr);
    EXPECT_FALSE(shop->IsAutoScrolling());
}

TEST_F(ShopPageTest, TheShopPopupInitialisesItsShopInGameAndClosesOnce) {
    // The template has to be registered before Instantiate can make the popup from its name.
    ShopPopup::RegisterTemplate();
    GameObject* made = platform::Instantiate(ShopPopup::TemplateName, nullptr);
    ASSERT_NE(made, nullptr);
    auto* popup = made->GetComponent<ShopPopup>();
    ASSERT_NE(popup, nullptr);
    int hidden = 0;
    popup->Show();
    popup->SetActionHide([&hidden](FrameBase*) { ++hidden; });
    ASSERT_EQ(popup->CurrentShop(), popup->homeShop.Get());
    // The in-game placement wins over the enable-time home one.
    EXPECT_EQ(popup->CurrentShop()->Placement(), IAPPlacement::ingame_coin_display);
    popup->OnClickClose();
    // The second click hits a popup that is already closed and must not run the hide action again,
    // so the counter stays at 1.
    popup->OnClickClose();
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(made->activeSelf());
    // The next showing takes a close again.
    popup->Show();
    popup->SetActionHide([&hidden](FrameBase*) { ++hidden; });
    popup->OnClickClose();
    EXPECT_EQ(hidden, 2);
}

// ---------------------------------------------------------------- carousel

// A shop holding only a carousel of `panels` panels, 500 wide, in a 500-wide viewport.
class CarouselTest : public ShopFixture {
  protected:
    // Everything is assembled under an inactive root, so the HomeShop finds its group, its
    // interval and the finished panels when it is enabled at the end.
    void Build(int panels) {
        root = GameObject::CreateWith<RectTransform>("Shop");
        root->SetActive(false);
        GameObject* group = UiTemplate::Child(*root, "LimitedOffer");
        GameObject* carousel = UiTemplate::Child(*group, "Carousel", {0, 0}, {500, 300});
        auto* scroll = carousel->AddComponent<platform::ScrollRect>();
        GameObject* viewport = UiTemplate::Child(*carousel, "Viewport");
        RectTransform* viewRect = UiTemplate::RectOf(*viewport);
        // Stretched over the carousel with no size of its own to add, so the viewport takes the
        // full 500 x 300.
        viewRect->SetAnchors({0, 0}, {1, 1});
        viewRect->SetSizeDelta({0, 0});
        GameObject* content = UiTemplate::Child(*viewport, "Panels");
        RectTransform* contentRect = UiTemplate::RectOf(*content);
        // Pinned to the left edge with the pivot there too, so turning forward moves the content
        // towards negative x; the three-panel test relies on that sign.
        contentRect->SetAnchors({0, 0}, {0, 1});
        contentRect->SetPivot({0, 0.5f});
        contentRect->SetSizeDelta({0, 0});
        scroll->SetViewport(viewRect);
        scroll->SetContent(contentRect);
        snap = carousel->AddComponent<platform::ScrollSnap>();
        // Lets the first panel follow the last in the forward direction instead of running back
        // across the row.
        snap->SetUseInfiniteScrolling(true);
        for (int i = 0; i < panels; ++i) UiTemplate::Child(*content, "P" + std::to_string(i));
        shop = root->AddComponent<HomeShop>();
        shop->objLimitedOffer = group;
        shop->limitedOfferAutoScrollInterval = 0.1f;
        GameData::Instance()->SetSpecialLastChance(false);  // the group shows
        root->SetActive(true);
    }
    // The panel each turn lands on, over `frames` frames.
    std::vector<int> Turns(int frames) {
        std::vector<int> seen;
        for (int i = 0; i < frames; ++i) {
            const int before = snap->selectedPanel();
            engine->RunFrames(1);
            if (snap->selectedPanel() != before) seen.push_back(snap->selectedPanel());
        }
        return seen;
    }

    GameObject* root = nullptr;
    HomeShop* shop = nullptr;
    platform::ScrollSnap* snap = nullptr;
};

TEST_F(CarouselTest, ThreePanelsTurnForwardFromLastToFirst) {
    platform::Time::SetFixedDeltaTime(0.05f);  // two frames per interval of 0.1
    Build(3);
    ASSERT_TRUE(shop->IsAutoScrolling());
    // 40 frames of 0.05 seconds cover 2 seconds, far more than four intervals of 0.1, so only the
    // first four turns are compared.
    const std::vector<int> turns = Turns(40);
    ASSERT_GE(turns.size(), 4u);
    EXPECT_EQ(std::vector<int>(turns.begin(), turns.begin() + 4), (std::vector<int>{1, 2, 0, 1}));
    // The turn from the last panel to the first moves the content forward (left), not back.
    shop->autoScrollLimitedOffer = false;
    // With the automatic turning off, these frames let the page settle, so that the turn measured
    // below is the one called by hand.
    engine->RunFrames(2);
    snap->GoToPage(2, true);
    const float before = snap->content()->anchoredPosition().x;
    shop->TurnToNextPanel();
    engine->RunFrames(60);
    EXPECT_EQ(snap->currentPage(), 0);
    // One panel is 500 wide, so a forward turn moves the content left by about that much and 400
    // leaves some room. Running back from the third panel to the first would move it right instead
    // and make x larger.
    EXPECT_LT(snap->content()->anchoredPosition().x, before - 400.f);
}

TEST_F(CarouselTest, OnePanelNeverTurns) {
    platform::Time::SetFixedDeltaTime(0.05f);
    // The 30 frames below cover 1.5 seconds, fifteen intervals of 0.1, so a carousel that could
    // turn would have done so.
    Build(1);
    EXPECT_TRUE(Turns(30).empty());
}

TEST_F(CarouselTest, PressingHoldsAndTheCountdownFallsByTheFixedStepPerFrame) {
    platform::Time::SetFixedDeltaTime(0.01f);
    Build(3);
    shop->limitedOfferAutoScrollInterval = 1.f;
    engine->RunFrames(3);  // the first frame waits; the countdown starts at 0, so the first turn resets it
    const float start = shop->CountDownAutoScroll();
    // Long frames: the countdown still falls by the fixed step once per frame.
    for (int i = 0; i < 5; ++i) engine->Tick(0.25);
    EXPECT_NEAR(shop->CountDownAutoScroll(), start - 0.05f, 1e-4f);

    platform::PointerEventData press;
    snap->OnPointerDown(press);
    const int at = snap->selectedPanel();
    // 200 steps of 0.01 make 2 seconds, twice the interval. The press holds the countdown at its
    // full value instead of letting it run out unseen.
    engine->RunFrames(200);
    EXPECT_EQ(snap->selectedPanel(), at);
    EXPECT_FLOAT_EQ(shop->CountDownAutoScroll(), 1.f);
    snap->OnPointerUp(press);
    // After the release the next turn waits the full interval (100 fixed steps).
    engine->RunFrames(99);
    EXPECT_EQ(snap->selectedPanel(), at);
    // After 99 steps one is still missing from the interval. Three more pass the mark with a
    // little room for rounding in the repeated subtraction.
    engine->RunFrames(3);
    EXPECT_NE(snap->selectedPanel(), at);
}

TEST_F(CarouselTest, CurrentPanelIsTheOneNearestTheCentre) {
    Build(3);
    engine->RunFrames(1);
    EXPECT_EQ(shop->CurrentPanel(), 0);
    shop->TurnToNextPanel();
    // The turn selects the next panel but needs frames to get there. Jumping to the selected page
    // puts the content in place at once, so the panel nearest the centre is already number 1.
    snap->GoToPage(snap->selectedPanel(), true);
    EXPECT_EQ(shop->CurrentPanel(), 1);
}

}  // namespace
