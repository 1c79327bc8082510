/*
 * Checks the cards that sell the hard and super-hard kits, and the shop manager that places and
 * removes them. The tests put the pack, the look, the purchase dates and the kit windows into
 * GameData, build a card from its registered template and call Init, which fills the card from
 * that state and the catalogue. Results are read from the card's objects, the recorded analytics
 * events and Metricove's earn placement. Countdowns are driven by advancing the device clock and
 * then running frames. Much of this state lives outside the fixture, so TearDown puts it back
 * after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "framework/events/GameConst.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Templates.h"
#include "platform/services/Services.h"
#include "platform/services/store/ProductButton.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "shop/IAPItemView.h"
#include "shop/IAPRewardCatalogSO.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/offers/level_kits/HardLevelKitOffer.h"
#include "shop/offers/level_kits/HardLevelKitShopPackManager.h"
#include "shop/offers/level_kits/SuperHardLevelKitOffer.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitButton.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DeviceClock;
using platform::TimeSpan;

// Noon local time (UTC+7), both kits running for 20 minutes, a catalogue with the hard kit's
// third pack at 35 % off and the super-hard kit's second pack without a discount.
class LevelKitOfferTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 5, 0, 0, DateTimeKind::Utc));
        engine = test::EngineWithTable(data.path(), resources.path(), "");
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        GameData::Install(std::move(record));
        HardLevelKitOffer::RegisterTemplate();
        SuperHardLevelKitOffer::RegisterTemplate();
        catalogSO = platform::ScriptableObject::CreateInstance<IAPRewardCatalogSO>();
        IAPRewardCatalogSO::Entry hard;
        hard.productId = "kit.hard.3";
        hard.logicId = IapLogicId::HardLevelKit3;
        hard.productDiscountPercent = 35;
        hard.rewards = {{Reward::Type::Coins, 900}};
        // No discount percentage is set on this entry, and the card is later expected to hide its
        // sale tag for it.
        IAPRewardCatalogSO::Entry superHard;
        superHard.productId = "kit.superhard.2";
        superHard.logicId = IapLogicId::SuperHardLevelKit2;
        superHard.rewards = {{Reward::Type::Coins, 600}};
        catalogSO->entries = {hard, superHard};
        catalog = std::make_unique<IAPRewardCatalogService>();
        catalog->Init(catalogSO);
        backend_test::RunUntilReady(*engine);
        // Drops what was recorded during start-up, so that a test reads events of its own making.
        platform::Services::EmbeddedAnalytics().ClearRecords();
        Run(1200, 1200);
    }
    void TearDown() override {
        // Cards change this placement when they are initialised, enabled or disabled, so the
        // shop's value is restored for the next test.
        Metricove::Data().ResourceEarnPlacement = ResourceEarnPlacement::shop_screen;
        GameData::Install(nullptr);
        catalog.reset();
        // The service is also reachable through a shared instance, which has to be cleared
        // separately from the pointer owned here.
        IAPRewardCatalogService::ResetInstanceForTests();
        engine.reset();
        platform::Services::Reset();
        DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    GameData& Data() { return *GameData::Instance(); }
    // Both kits started now and end after these many seconds.
    void Run(double hardSeconds, double superHardSeconds) {
        // The fields themselves: the start's setter would also pick the pack and the length.
        const DateTime now = DateTime::Now();
        // All the times derive from a single reading of the clock, so a window is exactly as long
        // as asked: Run(3, 1200) gives the hard kit 3 seconds, not slightly more or less.
        Data().hardLevelKitStartTime = Data().superHardLevelKitStartTime = now.ToString("o");
        Data().hardLevelKitEndTime = now.AddSeconds(hardSeconds).ToString("o");
        Data().superHardLevelKitEndTime = now.AddSeconds(superHardSeconds).ToString("o");
    }
    template <class Offer>
    Offer* Make() {
        // Works only after SetUp has registered the template under this name. A failed build gives
        // null, which the callers assert on before using the card.
        platform::GameObject* object = platform::Templates::Build(Offer::TemplateName, nullptr);
        return object ? object->template GetComponent<Offer>() : nullptr;
    }
    // Returns the pack names of the iap_show events since the last ClearRecords, in recorded order
    // and with duplicates kept, so a pack reported twice fails the comparison. std::get throws if
    // a pack_name is not held as a string.
    std::vector<std::string> ShownPacks() {
        std::vector<std::string> names;
        for (const auto& show : platform::Services::EmbeddedAnalytics().Events("iap_show"))
            for (const auto& p : show.parameters)
                if (p.name == "pack_name") names.push_back(std::get<std::string>(p.value));
        return names;
    }

    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    IAPRewardCatalogSO* catalogSO = nullptr;
    std::unique_ptr<IAPRewardCatalogService> catalog;
    platform::ScopedLogCapture log;
};

TEST_F(LevelKitOfferTest, TimerFormatsPerKit) {
    HardLevelKitOffer* hard = Make<HardLevelKitOffer>();
    SuperHardLevelKitOffer* superHard = Make<SuperHardLevelKitOffer>();
    ASSERT_TRUE(hard && superHard);
    const struct {
        double seconds;
        const char* hard;
        const char* superHard;
    } rows[] = {
        {1200, "20:00", "20:00"},
        {59, "00:59", "00:59"},
        // Longer than a kit lasts (a clock change): the hard card shows hours, the other drops them.
        {3700, "01:01:40", "01:40"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.seconds);
        // FormatTimer is called directly, without Init or a running window. 3700 seconds is 1
        // hour, 1 minute and 40 seconds, so dropping the hours leaves 01:40.
        EXPECT_EQ(hard->FormatTimer(TimeSpan::FromSeconds(row.seconds)), row.hard);
        EXPECT_EQ(superHard->FormatTimer(TimeSpan::FromSeconds(row.seconds)), row.superHard);
    }
}

// The card shows only the kit's pack, the pack's sale tag, the artwork of the kit's variant, and
// reports the pack once.
TEST_F(LevelKitOfferTest, InitShowsOnlyTheKitsPack) {
    const struct {
        int32_t packIndex;
        bool superHard;
        const char* product;  // "" = view unfilled
        const char* tag;      // nullptr = tag hidden
        const char* reported; // nullptr = nothing
    } rows[] = {
        {3, false, "kit.hard.3", "35%", "hard_lv_kit3"},
        {2, true, "kit.superhard.2", nullptr, "superhard_lv_kit2"},
        {4, false, "", nullptr, "hard_lv_kit4"},  // no catalogue entry: the view shows unfilled
        {7, false, nullptr, nullptr, nullptr},     // no kit pack: nothing shows
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.packIndex);
        // ShownPacks returns everything since the last clear; without this the second row would
        // also see hard_lv_kit3 from the first.
        platform::Services::EmbeddedAnalytics().ClearRecords();
        Data().SetCurrentPackIndex(row.packIndex);
        // Look 1 selects the hard kit's door-to-door artwork and look 0 the super-hard kit's
        // arcane-supply artwork, so the rows cover one value of each kind.
        Data().SetLastShowHardLevelKitUIVer(1);
        Data().SetLastShowSuperHardLevelKitUIVer(0);
        LevelKitOfferBase* offer = row.superHard ? static_cast<LevelKitOfferBase*>(Make<SuperHardLevelKitOffer>())
                                                 : Make<HardLevelKitOffer>();
        ASSERT_NE(offer, nullptr);
        offer->Init(false);
        // Packs count from 1 and buttons from 0, so pack 3 expects only button 2 to be active. For
        // pack 7 the product is null and every button is expected to be hidden.
        for (int32_t i = 0; i < LevelKitOfferBase::PackCount; ++i)
            EXPECT_EQ(offer->purchaseButtons[i].object->activeSelf(), row.product && i == row.packIndex - 1) << i;
        // The test is for null, not for an empty string: pack 4 has no catalogue entry, yet its
        // view and its button still show.
        EXPECT_EQ(offer->packageView->gameObject().activeSelf(), row.product != nullptr);
        if (row.product) {
            EXPECT_EQ(offer->packageView->productId(), row.product);
            // The button's store must carry the same product as the view, otherwise a tap would
            // buy something other than what is displayed.
            EXPECT_EQ(offer->purchaseButtons[row.packIndex - 1].store->productId, row.product);
        }
        EXPECT_EQ(offer->saleTagText->gameObject().activeSelf(), row.tag != nullptr);
        // A hidden tag must also have its text cleared, not merely be inactive.
        EXPECT_EQ(offer->saleTagText->text(), row.tag ? row.tag : "");
        EXPECT_EQ(ShownPacks(), row.reported ? std::vector<std::string>{row.reported} : std::vector<std::string>{});
        // The rows build two card types only, so a card that is not the hard kit's must be the
        // super-hard kit's, and the cast in the other branch holds.
        if (auto* hard = dynamic_cast<HardLevelKitOffer*>(offer)) {
            EXPECT_TRUE(hard->doorToDoorBackground->activeSelf());
            EXPECT_FALSE(hard->magicSpellTitle->activeSelf());
        } else {
            auto* superHard = static_cast<SuperHardLevelKitOffer*>(offer);
            EXPECT_FALSE(superHard->droneShippingBackground->activeSelf());
            EXPECT_TRUE(superHard->arcaneSupplyTitle->activeSelf());
        }
        platform::Object::DestroyImmediate(&offer->gameObject());
    }
}

// A continue-screen card reports purchases made through it with the pack's placement while it is
// enabled; a shop card leaves the shop's. Disabling hands the placement back to the screen.
TEST_F(LevelKitOfferTest, EarnPlacementFollowsTheContinueScreenCardOnly) {
    Data().SetCurrentPackIndex(2);
    const struct {
        bool shop;
        ResourceEarnPlacement enabled;
        ResourceEarnPlacement disabled;
    } rows[] = {
        {false, ResourceEarnPlacement::superhard_lv_kit2, ResourceEarnPlacement::revive_screen},
        {true, ResourceEarnPlacement::home_screen, ResourceEarnPlacement::shop_screen},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shop);
        // The starting value differs from both values expected after disabling, so a card that
        // fails to hand the placement back is noticed.
        Metricove::Data().ResourceEarnPlacement = ResourceEarnPlacement::home_screen;
        SuperHardLevelKitOffer* offer = Make<SuperHardLevelKitOffer>();
        ASSERT_NE(offer, nullptr);
        // Enabled before its Init: it does not know yet where it sits.
        EXPECT_EQ(Metricove::Data().ResourceEarnPlacement, ResourceEarnPlacement::home_screen);
        // The card was already enabled when it was built, so Init itself has to apply the
        // placement once it learns where the card sits.
        offer->Init(row.shop);
        EXPECT_EQ(Metricove::Data().ResourceEarnPlacement, row.enabled);
        offer->gameObject().SetActive(false);
        EXPECT_EQ(Metricove::Data().ResourceEarnPlacement, row.disabled);
        offer->gameObject().SetActive(true);
        // Now that it knows its place, a continue-screen card takes the pack's placement again on
        // enabling. A shop card writes nothing then, so the value left by disabling, shop_screen,
        // stays.
        EXPECT_EQ(Metricove::Data().ResourceEarnPlacement, row.shop ? row.disabled : row.enabled);
        platform::Object::DestroyImmediate(&offer->gameObject());
    }
}

TEST_F(LevelKitOfferTest, CountdownEndsWithFinishedAndRaisesOnFinishOnce) {
    // Replaces the 20-minute window from SetUp and has to come before Init, so that the card
    // counts down from 3 seconds.
    Run(3, 1200);
    Data().SetCurrentPackIndex(1);
    HardLevelKitOffer* offer = Make<HardLevelKitOffer>();
    ASSERT_NE(offer, nullptr);
    offer->Init(false);
    int finished = 0, clicked = 0, cancelled = 0;
    platform::Delegate<> onFinish{[&] { ++finished; }};
    platform::Delegate<> onClick{[&] { ++clicked; }};
    platform::Delegate<> onCancel{[&] { ++cancelled; }};
    offer->OnFinish.Add(onFinish);
    offer->OnClick.Add(onClick);
    offer->OnCancelPurchase.Add(onCancel);
    // Gives the countdown frames in which to write its first text.
    engine->RunFrames(2);
    EXPECT_EQ(offer->eventTimer->text(), "00:03");

    // The buy button's tap and the store's failure reach the owner; a success changes nothing.
    offer->purchaseButtons[0].button->OnClicked.Invoke();
    // The store's events are raised by hand, so the card's wiring is tested without a real
    // purchase. Failure must raise OnCancelPurchase once, while success must leave both counters
    // at 1 and the card active.
    offer->purchaseButtons[0].store->onPurchaseFailed.Invoke(platform::StoreProduct{}, platform::PurchaseFailureDescription{});
    offer->purchaseButtons[0].store->onPurchaseComplete.Invoke(platform::StoreProduct{});
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(offer->gameObject().activeSelf());

    // Moves the clock exactly to the end of the 3-second window; the frames that follow let the
    // card notice it.
    DeviceClock::Advance(TimeSpan::FromSeconds(3));
    ASSERT_TRUE(engine->RunUntil([&] { return finished > 0; }, 200));
    EXPECT_EQ(offer->eventTimer->text(), "Finished");
    // Keeps the finished card running for many more frames, to show that OnFinish is not raised
    // again on later updates.
    engine->RunFrames(200);
    EXPECT_EQ(finished, 1);
    // The delegates capture local counters by reference, so the card that holds them is destroyed
    // while those counters still exist.
    platform::Object::DestroyImmediate(&offer->gameObject());
}

// The shop places a card per active kit and drops it once the kit is bought (the window still
// running) or its countdown ends.
TEST_F(LevelKitOfferTest, ShopManagerPlacesActiveKitsAndDropsThemWhenBoughtOrEnded) {
    Data().SetCurrentPackIndex(3);
    Data().SetLastBuySuperHardLevelKitDate(DateTime::Today());  // bought today: not active
    platform::GameObject* shop = platform::GameObject::Create("Shop");
    auto* manager = shop->AddComponent<HardLevelKitShopPackManager>();
    int refreshed = 0;
    platform::Delegate<> onRefresh{[&] { ++refreshed; }};
    manager->onRefreshUI.AddListener(onRefresh);

    manager->Init(IAPPlacement::home_shop);
    ASSERT_NE(manager->HardOffer(), nullptr);
    EXPECT_EQ(manager->SuperHardOffer(), nullptr);
    // Init on the manager must pass the shop flag on to the card, which is also what keeps a card
    // from claiming the earn placement.
    EXPECT_TRUE(manager->HardOffer()->IsShopPackage());
    EXPECT_EQ(&manager->HardOffer()->transform().parent()->gameObject(), shop);
    manager->Init(IAPPlacement::home_shop);  // one card per kit
    EXPECT_EQ(shop->transform().childCount(), 1);

    // The purchase date is stored before the event is raised, as it is what makes the kit
    // inactive. The window still has its 20 minutes, so the purchase and not the time removes the
    // card, and it does so without a frame being run.
    Data().SetLastBuyHardLevelKitDate(DateTime::Today());
    GameConst::InvokePurchaseHardLevelKit({});
    EXPECT_EQ(manager->HardOffer(), nullptr);
    // Two Init calls and one removal have happened by now, so a count of 1 shows that placing
    // cards does not raise the refresh.
    EXPECT_EQ(refreshed, 1);

    // The next kit's window ends while its card shows.
    Data().SetLastBuyHardLevelKitDate(DateTime::Today().AddDays(-1));
    // With both purchases moved to yesterday, both kits count as active again and the next Init
    // places two cards.
    Data().SetLastBuySuperHardLevelKitDate(DateTime::Today().AddDays(-1));
    Run(2, 1200);
    manager->Init(IAPPlacement::home_shop);
    ASSERT_NE(manager->HardOffer(), nullptr);
    ASSERT_NE(manager->SuperHardOffer(), nullptr);
    // Three seconds outlast the hard kit's 2 but leave the super-hard kit 1197, so only one card
    // may go and the refresh count rises by one, to 2.
    DeviceClock::Advance(TimeSpan::FromSeconds(3));
    ASSERT_TRUE(engine->RunUntil([&] { return manager->HardOffer() == nullptr; }, 200));
    EXPECT_NE(manager->SuperHardOffer(), nullptr);
    EXPECT_EQ(refreshed, 2);

    // The listener is removed before the shop is destroyed, so nothing raised during the teardown
    // can reach the local counter.
    manager->onRefreshUI.RemoveListener(onRefresh);
    platform::Object::DestroyImmediate(shop);
}

}  // namespace
