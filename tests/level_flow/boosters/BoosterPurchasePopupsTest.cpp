/*
 * Drives the two purchase popups, one for boosters and one for the extra box, with a live engine,
 * device store and player record. Tests write remote values and record fields first, then open a
 * popup through FrameManager, press its buttons or call its purchase methods, and read back coins,
 * stock, visible texts and sent events. The record, the user segment, the flying flag, the flight
 * hook and the event log are shared by the whole process, so the fixture sets or clears them
 * around each test. Advertisement tests add a MediationRoad, which holds a showing until FinishAd
 * decides it.
 */
#include <gtest/gtest.h>

#include <optional>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/GameplayWiring.h"
#include "ads/RuzIRE.h"
#include "boot/wiring/Wiring.h"
#include "ads/support/MediationRoad.h"
#include "gameplay/GameplayTestSupport.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/play_area/SlotManager.h"
#include "gameplay/play_area/WaitingAreaManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "level_flow/boosters/BoosterAdOffer.h"
#include "level_flow/boosters/BoosterManager.h"
#include "level_flow/boosters/MoreBasketPopup.h"
#include "level_flow/boosters/MoreBoosterPopup.h"
#include "level_flow/lives/OutOfCoinChain.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ResourceEvents.h"
#include "remote_config/Configs.h"
#include "remote_config/UserSegmentUtils.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "level_flow/OutOfCoinTestOffers.h"
#include "ui_kit/support/InstantPopups.h"

namespace {

using platform::GameObject;

// The out-of-coin offers, none of which is due: the chain ends at the shop. Records the sources.
using NoOffers = test::NoDueOffers;

// A level scene's popup manager and player record, with the popups' own templates; remote values
// go to the device store as a fetch leaves them.
class BoosterPurchasePopupsTest : public ::testing::Test {
  protected:
    // The popups show and hide at once: these tests are about what they do, not how they move.
    std::optional<test::InstantPopups> instantPopups;
    // Members are destroyed in reverse order, so this wiring and the instant popups above it are
    // still there when the engine goes.
    gameplay_test::ScopedGameplayWiring wiring;
    void SetUp() override {
        // The engine comes first because SetRemote writes into its store, which lives under the
        // temporary directory.
        engine = gameplay_test::EngineWithRemoteValues(dir.path());
        instantPopups.emplace();
        // Tests count from this baseline. Level 10 passes the level gate of 3 used by the
        // advertisement test, and 1000 coins cover any single purchase at the default prices, so a
        // test that needs a shortage lowers the coins itself.
        auto record = GameData::CreateGameData();
        record->level = 10;
        record->coin = 1000;
        GameData::Install(std::move(record));
        // The booster switches reach the remote prices through the foundation's wiring.
        wiring::Foundation();
        // The chain gets the address of a fixture member, so TearDown has to take it back before
        // the fixture is destroyed.
        OutOfCoinChain::SetOffers(&offers);
        KitTooltipManager::ResetForTests();
        // Several tests compare the entire list of sent events, so one left over from an earlier
        // test would fail them.
        RuzIRE::ClearSentEvents();
        engine->Tick();
    }
    void TearDown() override {
        wiring::UnwireFoundation();
        OutOfCoinChain::SetOffers(nullptr);
        RuzIRE::ResetRewardedForTests();
        RuzIRE::ClearSentEvents();
        KitTooltipManager::ResetForTests();
        // The flight hook is static. Left set, it would start a flight in later tests that expect
        // a plain addition to the stock.
        MoreBoosterPopup::FlyBoughtBooster = nullptr;
        UserSegmentUtils::SetCurrentSegmentType(UserSegmentType::Undefined);
        TempData::IsBoosterFlying = false;
        TempData::IsNightmareLevel = false;
        GameData::Install(nullptr);
        // The record is uninstalled and the engine destroyed before the services are reset, so the
        // engine still has its services while it shuts down.
        engine.reset();
        platform::Services::Reset();
    }

    // Valid only between the Install in SetUp and the Install(nullptr) in TearDown, because it
    // dereferences the installed record without a check.
    GameData& Data() { return *GameData::Instance(); }
    // Numbers and switches are stored as integers, a switch as 1 or 0, while tables and lists go
    // through the string overload as JSON text. Call it before opening a popup, as the tests do,
    // so that the popup is set up with the new value.
    void SetRemote(const char* key, int32_t value) { engine->Store()->SetInt(key, value); }
    void SetRemote(const char* key, const std::string& value) { engine->Store()->SetString(key, value); }

    // Init follows Push because the popup has to exist before it learns its booster type and
    // whether the purchase is used at once. Push may give null, so callers assert the result
    // before using it.
    MoreBoosterPopup* OpenBooster(BoosterType type, bool useImmediately = false) {
        MoreBoosterPopup::RegisterTemplates();
        MoreBoosterPopup* popup = FrameManager::Instance()->Push<MoreBoosterPopup>();
        if (popup) popup->Init(type, useImmediately);
        return popup;
    }
    // Needs no Init step, since the extra box has no booster type to choose.
    MoreBasketPopup* OpenBasket() {
        MoreBasketPopup::RegisterTemplates();
        return FrameManager::Instance()->Push<MoreBasketPopup>();
    }

    // Asks for activity in the hierarchy and not the object's own flag, so a button that is
    // switched on under a hidden parent counts as not shown. An unset reference also counts as not
    // shown.
    template <class T>
    static bool Shown(const platform::Ref<T>& component) {
        return component && component->gameObject().activeInHierarchy();
    }
    // An unset reference reads as empty text, so a missing label fails the comparison with an
    // expected price instead of crashing the test.
    static std::string TextOf(const platform::Ref<platform::Text>& text) { return text ? text->text() : ""; }

    // Declared before the engine so that the directory outlives it, since the engine's store works
    // inside it.
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    NoOffers offers;
};

// ---------------------------------------------------------------- prices

TEST_F(BoosterPurchasePopupsTest, PriceTableTakesOnlyWholePositivePricesThatFitTheCoinCounter) {
    struct Case {
        const char* json;
        int32_t hammer;
        int32_t addBox;
    };
    // Each key is judged on its own, and a rejected value falls back to that key's default, 160 or
    // 380. The limits are exact: 2147483647 is kept, while 2147483648 is one too large and gives
    // 160. Fractions, quoted numbers and booleans are rejected, and keys are case sensitive, so
    // "Hammer" changes nothing.
    const Case cases[] = {
        {"", 160, 380},
        {"not json", 160, 380},
        {"[1, 2]", 160, 380},
        {R"({"hammer": 200, "add_box": 500})", 200, 500},
        {R"({"hammer": 0, "add_box": -5})", 160, 380},
        {R"({"hammer": 1.5, "add_box": "500"})", 160, 380},
        {R"({"hammer": 2147483648, "add_box": true})", 160, 380},
        {R"({"hammer": 2147483647, "add_box": 1})", std::numeric_limits<int32_t>::max(), 1},
        {R"({"Hammer": 999})", 160, 380},
    };
    for (const Case& c : cases) {
        const auto prices = Configs::ParseBoosterPrices(c.json);
        EXPECT_EQ(prices.at("hammer"), c.hammer) << c.json;
        EXPECT_EQ(prices.at("add_box"), c.addBox) << c.json;
        // No table above names the broom, so a parse must fill in defaults for absent keys too.
        // The at() lookups depend on that, as they throw for a missing key.
        EXPECT_EQ(prices.at("broom"), 240) << c.json;
    }

    // The popups read the remote table; the scissors price follows the scissors variant.
    SetRemote("booster_price_config", std::string(R"({"scissors": 100, "scissors_new": 300, "add_box": 420})"));
    // MagicBox is priced under the scissors keys. With no variant configured the plain "scissors"
    // price of 100 applies, and switching scissors_new on moves it to 300.
    EXPECT_EQ(Configs::GetBoosterCost(static_cast<int32_t>(BoosterType::MagicBox)), 100);
    SetRemote("booster_config", std::string(R"({"scissors_old": false, "scissors_new": true})"));
    EXPECT_EQ(Configs::GetBoosterCost(static_cast<int32_t>(BoosterType::MagicBox)), 300);
    // The remote table has no entry for this booster, so its default of 320 stands beside the
    // remote prices.
    EXPECT_EQ(Configs::GetBoosterCost(static_cast<int32_t>(BoosterType::PaintBrush)), 320);
    EXPECT_EQ(Configs::GetBoosterCost(7), 320) << "outside the list: the nearest default";
    // Below the range the index is held at the first entry, just as 7 is held at the last, so a
    // bad type still yields a usable price.
    EXPECT_EQ(Configs::GetBoosterCost(-1), 160);
    EXPECT_EQ(Configs::MORE_BASKET_COST(), 420);
}

TEST_F(BoosterPurchasePopupsTest, LargerBundlePriceIsNinetyPercentTruncatedToTens) {
    // Cutting to tens rounds down: 720 gives 648 and then 640, not 650, and 10 gives 9 and then 0.
    // The full price is 64-bit because count times price can pass the 32-bit range. In the last
    // row even 90 percent is too large, so the result stops at the 32-bit maximum.
    const std::pair<int64_t, int32_t> cases[] = {
        {480, 430}, {720, 640}, {240, 210}, {160, 140}, {80, 70}, {320, 280}, {10, 0}, {0, 0},
        {int64_t{3} * std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()},
    };
    for (const auto& [full, expected] : cases) EXPECT_EQ(MoreBoosterPopup::DiscountedPrice(full), expected) << full;
}

// ---------------------------------------------------------------- bundles

TEST_F(BoosterPurchasePopupsTest, BundleSizesAndPricesFollowTheSegmentAndTheCoinOption) {
    struct Case {
        const char* name;
        bool coinOption;
        int32_t bundling;
        UserSegmentType segment;
        bool useImmediately;
        int32_t multiple;     // boosters per normal purchase
        std::string cost;     // the normal button's price (Clean, 240 each)
        bool bundleShown;     // the larger bundle's button
        std::string bundle;   // its discounted price
        std::string real;     // its full price
        std::string quantity; // its size
    };
    // The normal purchase and the larger bundle are sized separately. For the whale with the coin
    // option and bundling 2, the segment makes the normal purchase 3 x 240 = 720, while the bundle
    // is 2 x 240 = 480, cut to 432 and then 430. Bundling 0 still gives a bundle of one: 240, then
    // 216, then 210. Use at once holds the normal purchase at one even for a whale.
    const Case cases[] = {
        {"coin option: one for 240, three for 640", true, 3, UserSegmentType::NonSpend, false, 1, "240", true, "640",
         "720", "x3"},
        {"bundling 2 for a whale: three", false, 2, UserSegmentType::PayerWhale, false, 3, "720", false, "", "", ""},
        {"bundling 2 for a dolphin: three", false, 2, UserSegmentType::PayerDolphin, false, 3, "720", false, "", "",
         ""},
        {"bundling 2 for a minnow: two", false, 2, UserSegmentType::PayerMinnow, false, 2, "480", false, "", "", ""},
        {"bundling 1", false, 1, UserSegmentType::Undefined, false, 1, "240", false, "", "", ""},
        {"use at once: one", false, 4, UserSegmentType::PayerWhale, true, 1, "240", false, "", "", ""},
        {"coin option, whale: three, bundle of two", true, 2, UserSegmentType::PayerWhale, false, 3, "720", true,
         "430", "480", "x2"},
        {"bundling 0 with the coin option: a bundle of one", true, 0, UserSegmentType::Undefined, false, 1, "240",
         true, "210", "240", "x1"},
        {"negative bundling: one", false, -3, UserSegmentType::Undefined, false, 1, "240", false, "", "", ""},
    };
    for (const Case& c : cases) {
        // All three inputs are rewritten for each case, so nothing carries over from the case
        // before.
        SetRemote("booster_coin_option", c.coinOption ? 1 : 0);
        SetRemote("booster_bundling", c.bundling);
        UserSegmentUtils::SetCurrentSegmentType(c.segment);
        MoreBoosterPopup* popup = OpenBooster(BoosterType::Clean, c.useImmediately);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->multipleCountBooster, c.multiple) << c.name;
        EXPECT_EQ(TextOf(popup->txtCost), c.cost) << c.name;
        EXPECT_EQ(TextOf(popup->txtQuantity), "x" + std::to_string(c.multiple)) << c.name;
        EXPECT_EQ(Shown(popup->btnCoinMore), c.bundleShown) << c.name;
        if (c.bundleShown) {
            EXPECT_EQ(TextOf(popup->txtCoinValueCoinMore), c.bundle) << c.name;
            EXPECT_EQ(TextOf(popup->txtCoinValueCoinMoreReal), c.real) << c.name;
            EXPECT_EQ(TextOf(popup->txtQuantityBtnCoinMore), c.quantity) << c.name;
            EXPECT_FALSE(Shown(popup->btnBuyAds) || Shown(popup->btnBuyAdsCount) || Shown(popup->btnBuyAdsGray))
                << c.name << ": the bundle replaces the advertisements";
        }
        // Closes the popup before the next case, so that popups of earlier cases do not pile up.
        popup->Hide(nullptr, true);
    }
}

TEST_F(BoosterPurchasePopupsTest, EachBundleDeliversWhatItShowsAndChargesAfterTheHide) {
    SetRemote("booster_coin_option", 1);
    // With a whale both purchases are sized 3, so a bundle wrongly multiplied by the normal size
    // would show up as 9 boosters.
    SetRemote("booster_bundling", 3);
    UserSegmentUtils::SetCurrentSegmentType(UserSegmentType::PayerWhale);  // normal purchases of 3
    // Enough for both purchases: 640 and then 720 leave 640.
    Data().coin = 2000;
    std::vector<ResourceEvent> events;
    ResourceEvents::OnResource.Add([&](const ResourceEvent& e) { events.push_back(e); });

    MoreBoosterPopup* popup = OpenBooster(BoosterType::Clean);
    ASSERT_NE(popup, nullptr);
    popup->btnCoinMore->Press();
    EXPECT_FALSE(popup->gameObject().activeSelf());
    // Popups hide at once here, so the charge made after the hide is already visible when Press
    // returns.
    EXPECT_EQ(Data().Coin(), 2000 - 640);
    EXPECT_EQ(Data().GetCount(BoosterType::Clean), 3) << "the larger bundle of 3, not 3 x 3";
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().placement, "buy_clean");
    // Checked before the second purchase, because the comparison covers the full list and another
    // purchase could add to it.
    EXPECT_EQ(RuzIRE::SentFirebaseEvents(), std::vector<std::string>{"coin_booster_clean"});

    popup = OpenBooster(BoosterType::Clean);
    popup->btnBuyCoin->Press();
    // The normal button charges the full 3 x 240 = 720 without the discount, although it also
    // delivers three.
    EXPECT_EQ(Data().Coin(), 2000 - 640 - 720);
    EXPECT_EQ(Data().GetCount(BoosterType::Clean), 6);
    // The handler refers to the local list, so it is removed before that list goes out of scope.
    ResourceEvents::OnResource.Clear();
}

TEST_F(BoosterPurchasePopupsTest, UseAtOnceKeepsWhatCannotRunNow) {
    // A bundle bought to be used at once: one booster runs, the rest joins the stock; with no
    // booster manager to run it, the paid one joins the stock too.
    SetRemote("booster_coin_option", 1);
    SetRemote("booster_bundling", 3);
    MoreBoosterPopup* popup = OpenBooster(BoosterType::KnitPicker, /*useImmediately=*/true);
    ASSERT_NE(popup, nullptr);
    // Use at once limits the normal purchase to one, but the larger bundle keeps its remote size
    // of 3, as the stock below shows.
    EXPECT_EQ(popup->multipleCountBooster, 1);
    popup->BuyBoosterOptionCoin();
    // 210 is the discounted price of a full 240, which is 216 cut to tens.
    EXPECT_EQ(Data().Coin(), 1000 - 210);
    EXPECT_EQ(Data().GetCount(BoosterType::KnitPicker), 3);
}

TEST_F(BoosterPurchasePopupsTest, ShortOfCoinsRunsTheOutOfCoinOffersAndSpendsNothing) {
    // Lower than every price asked in this test, so each attempt has to take the out-of-coin path.
    Data().coin = 50;
    const std::pair<BoosterType, const char*> boosters[] = {{BoosterType::AddSlot, "hammer"},
                                                            {BoosterType::Clean, "broom"},
                                                            {BoosterType::MagicBox, "scissors"},
                                                            {BoosterType::KnitPicker, ""},
                                                            {BoosterType::PaintBrush, ""}};
    std::vector<std::string> expected;
    for (const auto& [type, source] : boosters) {
        MoreBoosterPopup* popup = OpenBooster(type);
        ASSERT_NE(popup, nullptr);
        popup->BuyPowerCoin();
        expected.push_back(source);
        EXPECT_TRUE(popup->gameObject().activeSelf()) << source;
        // The offers end inside the same call, since none is due, so the click guard can be
        // checked without running any frames.
        EXPECT_FALSE(popup->IsClicked()) << "the popup answers again when the offers end";
        EXPECT_EQ(Data().GetCount(type), 0);
        popup->Hide(nullptr, true);
    }
    MoreBasketPopup* basket = OpenBasket();
    ASSERT_NE(basket, nullptr);
    basket->btnBuyCoin->Press();
    expected.push_back("add_box");
    // Compares order as well as content: the five boosters as listed, then the extra box.
    EXPECT_EQ(offers.sources, expected);
    // Five boosters and one extra box, each chain ending at the shop exactly once.
    EXPECT_EQ(offers.shops, 6);
    EXPECT_EQ(Data().Coin(), 50);
    EXPECT_TRUE(basket->gameObject().activeSelf());
}

// ---------------------------------------------------------------- advertisements

TEST_F(BoosterPurchasePopupsTest, AdButtonsFollowTheRemoteOfferTheSharedCounterAndTheSegmentThreshold) {
    struct Case {
        const char* name;
        // These become booster_rw, booster_rw_limit and the record's totalBoosterUsed.
        int32_t mode, limit, used;
        int32_t level;
        bool masterSwitch;
        const char* threshold;
        UserSegmentType segment;
        int32_t coins;
        bool ads, count, gray;
        std::string countText;
        bool coinCentred;
    };
    // In mode 1 the label shows what is left over the limit, so 3 with 1 used reads "2/3", and at
    // "0/2" the grey button takes over. Modes other than 1 and 2 offer nothing. A segment named in
    // the threshold loses the advertisements only while it can pay: the dolphin is refused with
    // 1000 coins but served with 100, which is short of both popups' prices.
    const Case cases[] = {
        {"unlimited", 2, 0, 0, 10, true, "", UserSegmentType::Undefined, 1000, true, false, false, "", false},
        {"limited, one used of three", 1, 3, 1, 10, true, "", UserSegmentType::Undefined, 1000, false, true, false,
         "2/3", false},
        {"limited, all used", 1, 2, 2, 10, true, "", UserSegmentType::Undefined, 1000, false, false, true, "0/2",
         false},
        {"none", 0, 3, 0, 10, true, "", UserSegmentType::Undefined, 1000, false, false, false, "", true},
        {"unknown mode", 5, 3, 0, 10, true, "", UserSegmentType::Undefined, 1000, false, false, false, "", true},
        {"below the level", 2, 0, 0, 2, true, "", UserSegmentType::Undefined, 1000, false, false, false, "", true},
        {"master switch off", 2, 0, 0, 10, false, "", UserSegmentType::Undefined, 1000, false, false, false, "", true},
        {"threshold segment that can pay", 2, 0, 0, 10, true, "[5,6]", UserSegmentType::PayerDolphin, 1000, false,
         false, false, "", true},
        {"threshold segment short of coins", 2, 0, 0, 10, true, "[5,6]", UserSegmentType::PayerDolphin, 100, true,
         false, false, "", false},
        {"segment not in the threshold", 2, 0, 0, 10, true, "[5,6]", UserSegmentType::PayerMinnow, 1000, true, false,
         false, "", false},
        {"a threshold holding 0 applies to nobody", 2, 0, 0, 10, true, "[0,5]", UserSegmentType::PayerDolphin, 1000,
         true, false, false, "", false},
    };
    // The level gate for every case below: level 10 passes it and level 2 does not.
    SetRemote("level_show_rw_booster", 3);
    for (const Case& c : cases) {
        SetRemote("booster_rw", c.mode);
        SetRemote("booster_rw_limit", c.limit);
        SetRemote("show_all_reward_gameplay", c.masterSwitch ? 1 : 0);
        SetRemote("booster_ad_coin_threshold", std::string(c.threshold));
        UserSegmentUtils::SetCurrentSegmentType(c.segment);
        // Written straight into the record, so a case can start with advertisements already used
        // without playing them.
        Data().totalBoosterUsed = c.used;
        Data().level = c.level;
        Data().coin = c.coins;
        // Each case runs on both popups, since they must follow the same offer rules. The cast
        // gives the conditional expression a common type, because neither popup pointer converts
        // to the other.
        for (int which = 0; which < 2; ++which) {
            BoosterPurchasePopupBase* popup = which == 0 ? static_cast<BoosterPurchasePopupBase*>(
                                                               OpenBooster(BoosterType::AddSlot))
                                                         : OpenBasket();
            ASSERT_NE(popup, nullptr);
            const std::string name = std::string(c.name) + (which == 0 ? " (booster)" : " (add box)");
            EXPECT_EQ(Shown(popup->btnBuyAds), c.ads) << name;
            EXPECT_EQ(Shown(popup->btnBuyAdsCount), c.count) << name;
            EXPECT_EQ(Shown(popup->btnBuyAdsGray), c.gray) << name;
            if (c.count) {
                EXPECT_EQ(TextOf(popup->txtAdsCount), c.countText) << name;
            }
            if (c.gray) {
                EXPECT_EQ(TextOf(popup->txtAdsCountGray), c.countText) << name;
            }
            EXPECT_TRUE(Shown(popup->btnBuyCoin)) << name;
            const float x = popup->btnBuyCoin->transform().localPosition().x;
            // The coin button moves to x = 0 only when it stands alone. The grey button still
            // takes up its place, so an exhausted limit keeps the coin button at its template
            // position.
            if (c.coinCentred)
                EXPECT_EQ(x, 0.f) << name;
            else
                EXPECT_EQ(x, popup->CoinButtonTemplatePosition().x) << name;
            popup->Hide(nullptr, true);
        }
    }
}

TEST_F(BoosterPurchasePopupsTest, ARewardedAdvertisementGrantsOncePerShowing) {
    SetRemote("booster_rw", 1);
    // The limit is well above the single counted use in this test, so the counted button stays
    // available throughout.
    SetRemote("booster_rw_limit", 5);
    test::MediationRoad road(*engine, test::MediationRoad::Outcome::DisplayFails);
    ASSERT_TRUE(road.Started());
    MoreBoosterPopup* popup = OpenBooster(BoosterType::MagicBox);
    ASSERT_NE(popup, nullptr);

    // A failed advertisement grants nothing; the guard opens after 1 s.
    popup->btnBuyAdsCount->Press();
    ASSERT_EQ(road.RewardedPlacements().size(), 1u);
    // The guard closes with the request and stays closed while the advertisement is unanswered.
    EXPECT_TRUE(popup->IsClicked());
    ASSERT_TRUE(road.FinishAd());
    // Just past the one-second guard.
    engine->RunSeconds(1.05);
    EXPECT_FALSE(popup->IsClicked());
    EXPECT_EQ(Data().GetCount(BoosterType::MagicBox), 0);
    // A failed showing does not use up the daily allowance either.
    EXPECT_EQ(Data().TotalBoosterUsed(), 0);

    // A success after the guard opened still grants, once; a tap while it plays asks for nothing.
    road.Set(test::MediationRoad::Outcome::Earned);
    popup->btnBuyAdsCount->Press();
    // The guard reopens while the advertisement is still playing, so the next press gets past it
    // and has to be stopped by the pending request.
    engine->RunSeconds(1.05);
    popup->btnBuyAdsCount->Press();
    ASSERT_TRUE(road.FinishAd());
    EXPECT_EQ(Data().GetCount(BoosterType::MagicBox), 1);
    EXPECT_EQ(Data().TotalBoosterUsed(), 1);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    // One entry for the failed showing and one for the successful one. The extra tap would have
    // made a third.
    EXPECT_EQ(road.RewardedPlacements(), (std::vector<std::string>{"buy_booster", "buy_booster"}));
    // Only the granted advertisement is logged, so the failed one leaves no event.
    EXPECT_EQ(RuzIRE::SentFirebaseEvents(), std::vector<std::string>{"ads_booster_magic_box"});

    // Two requests of one showing: only the first success counts.
    popup = OpenBooster(BoosterType::MagicBox);
    // Mode 1 keeps the unlimited button hidden, so the test shows it by hand and the remote value
    // stays as it was.
    popup->btnBuyAds->gameObject().SetActive(true);
    popup->BuyPowerAds();
    engine->RunSeconds(1.05);
    popup->BuyPowerAds();
    ASSERT_TRUE(road.FinishAd());
    // The stock goes from 1 to 2 and not to 3, although two requests were made.
    EXPECT_EQ(Data().GetCount(BoosterType::MagicBox), 2);
    EXPECT_EQ(Data().TotalBoosterUsed(), 1) << "the unlimited button does not count";

    // An answer that arrives after the popup was closed belongs to a showing that is over.
    popup = OpenBooster(BoosterType::MagicBox);
    popup->btnBuyAdsCount->Press();
    engine->RunSeconds(1.05);
    popup->btnClose->Press();
    EXPECT_FALSE(popup->gameObject().activeSelf());
    // The new popup offers the same booster, so an answer matched by type alone would be credited
    // to it. The stock must stay at 2 and the new popup must stay open.
    popup = OpenBooster(BoosterType::MagicBox);
    ASSERT_TRUE(road.FinishAd());
    EXPECT_EQ(Data().GetCount(BoosterType::MagicBox), 2);
    EXPECT_TRUE(popup->gameObject().activeSelf());
}

TEST_F(BoosterPurchasePopupsTest, BothPopupsShareTheDailyCounterAndTheGreyButtonExplains) {
    SetRemote("booster_rw", 1);
    SetRemote("booster_rw_limit", 2);
    test::MediationRoad road(*engine);
    ASSERT_TRUE(road.Started());
    MoreBoosterPopup* booster = OpenBooster(BoosterType::AddSlot);
    ASSERT_NE(booster, nullptr);
    booster->btnBuyAdsCount->Press();
    ASSERT_TRUE(road.FinishAd());
    EXPECT_EQ(Data().GetCount(BoosterType::AddSlot), 1);
    engine->RunSeconds(0.6);  // the ads facade drops a second request within 0.5 s

    MoreBasketPopup* basket = OpenBasket();
    ASSERT_NE(basket, nullptr);
    // The booster popup used one of the two, so the box popup starts with one left.
    EXPECT_EQ(TextOf(basket->txtAdsCount), "1/2");
    basket->btnBuyAdsCount->Press();
    ASSERT_TRUE(road.FinishAd());
    EXPECT_EQ(Data().TotalBoosterUsed(), 2);
    // The log is not cleared between the two popups, so the list holds both grants in the order
    // they were earned.
    EXPECT_EQ(RuzIRE::SentFirebaseEvents(),
              (std::vector<std::string>{"ads_booster_add_hole", "ads_booster_unlock_box"}));

    booster = OpenBooster(BoosterType::AddSlot);
    EXPECT_TRUE(Shown(booster->btnBuyAdsGray));
    EXPECT_EQ(TextOf(booster->txtAdsCountGray), "0/2");
    // The grey button can still be pressed, but it answers with a tooltip.
    booster->btnBuyAdsGray->Press();
    EXPECT_TRUE(KitTooltipManager::IsShowing());
    booster->Hide(nullptr, true);
    basket = OpenBasket();
    EXPECT_TRUE(Shown(basket->btnBuyAdsGray));
    EXPECT_EQ(TextOf(basket->txtAdsCountGray), "0/2");
}

// ---------------------------------------------------------------- delivery

// A bought booster's icon flight of two seconds, as the booster tutorials fly it.
platform::Routine TwoSecondFlight(BoosterType, TutorialSequenceController*) {
    // The routine touches neither the stock nor the flag, so whatever the tests see of either
    // comes from StackBooster and its clean-up.
    co_await platform::WaitForSeconds{2.f};
}

TEST_F(BoosterPurchasePopupsTest, BoughtBoostersJoinTheStockBeforeTheirFlightAndTheFlagAlwaysClears) {
    MoreBoosterPopup::FlyBoughtBooster = &TwoSecondFlight;
    // A flight needs a level manager to run on. Without this object the boosters would be added
    // with no flight and the flag would never be set.
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    auto* boosters = GameObject::Create("Boosters")->AddComponent<BoosterManager>();

    // The flight runs on the level's manager: the stock is there at once, the flag holds meanwhile.
    MoreBoosterPopup* popup = OpenBooster(BoosterType::AddSlot);
    ASSERT_NE(popup, nullptr);
    popup->btnBuyCoin->Press();
    EXPECT_EQ(Data().GetCount(BoosterType::AddSlot), 1);
    EXPECT_TRUE(TempData::IsBoosterFlying);
    engine->RunSeconds(1.0);
    EXPECT_TRUE(TempData::IsBoosterFlying);
    // 1.0 s and 1.1 s make 2.1 s, just past the end of the two-second flight.
    engine->RunSeconds(1.1);
    EXPECT_FALSE(TempData::IsBoosterFlying);
    EXPECT_EQ(Data().GetCount(BoosterType::AddSlot), 1);

    // A level load cuts the flight short: the flag clears, the boosters stay.
    MoreBoosterPopup::StackBooster(BoosterType::Clean, 2, "exchange");
    EXPECT_TRUE(TempData::IsBoosterFlying);
    // Ends the flight while almost all of its two seconds remain, and the flag must clear within
    // this call, with no frame run in between.
    boosters->Reset();
    EXPECT_FALSE(TempData::IsBoosterFlying);
    EXPECT_EQ(Data().GetCount(BoosterType::Clean), 2);
    // Runs past the time when the cancelled flight would have landed, to show that nothing raises
    // the flag again.
    engine->RunSeconds(2.5);
    EXPECT_FALSE(TempData::IsBoosterFlying);

    // The manager going away (the scene left) stops the routine, which clears the flag.
    MoreBoosterPopup::StackBooster(BoosterType::MagicBox, 1, "exchange");
    EXPECT_TRUE(TempData::IsBoosterFlying);
    platform::Object::Destroy(&gm->gameObject());
    // The flag is read after a frame has run, which lets the destruction go through first.
    engine->Tick();
    EXPECT_FALSE(TempData::IsBoosterFlying);
    EXPECT_EQ(Data().GetCount(BoosterType::MagicBox), 1);
}

TEST_F(BoosterPurchasePopupsTest, WithoutAFlightOrALevelTheBoostersAreSimplyAdded) {
    // No flight is hooked up yet, so the boosters go straight to the stock.
    MoreBoosterPopup::StackBooster(BoosterType::KnitPicker, 2, "use_reward_ads");
    EXPECT_EQ(Data().GetCount(BoosterType::KnitPicker), 2);
    EXPECT_FALSE(TempData::IsBoosterFlying);
    MoreBoosterPopup::FlyBoughtBooster = &TwoSecondFlight;  // no level manager to run it on
    MoreBoosterPopup::StackBooster(BoosterType::KnitPicker, 1, "use_reward_ads");
    EXPECT_EQ(Data().GetCount(BoosterType::KnitPicker), 3);
    // The flag must stay down here, because with no routine running nothing would come along to
    // clear it.
    EXPECT_FALSE(TempData::IsBoosterFlying);
}

// ---------------------------------------------------------------- the extra box

TEST_F(BoosterPurchasePopupsTest, TheBoughtBoxOpensTheNextPlaceAfterTheHide) {
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    const GameplayScene::PlayArea play = gameplay_test::BuildPlayArea();
    // The manager has to know the boxes before the purchase, which opens the new place through the
    // level.
    gm->boxManager = play.boxes;
    gameplay_test::LinkedPieces pieces;
    pieces.Add(*gm, RuviColor::Blue, 12);
    play.slots->UnregisterAllSlots();
    play.waitingArea->Initialize();
    play.boxes->Initialize(gm, 2, 4);
    play.boxes->SpawnAllAtStart();
    // Counted after the starting boxes have spawned, so a difference later on comes from the
    // purchase alone.
    const size_t open = play.boxes->ActiveBoxes().size();

    // Half of the 1000 coins, so a double charge would be affordable and would show as 0 instead
    // of 500.
    SetRemote("booster_price_config", std::string(R"({"add_box": 500})"));
    std::vector<ResourceEvent> events;
    ResourceEvents::OnResource.Add([&](const ResourceEvent& e) { events.push_back(e); });
    MoreBasketPopup* basket = OpenBasket();
    ASSERT_NE(basket, nullptr);
    EXPECT_EQ(TextOf(basket->txtCost), "500");
    basket->btnBuyCoin->Press();
    basket->btnBuyCoin->Press();  // a second tap spends nothing more
    EXPECT_EQ(Data().Coin(), 500);
    EXPECT_FALSE(basket->gameObject().activeSelf());
    // Exactly one more box is open, even though the button was pressed twice.
    EXPECT_EQ(play.boxes->ActiveBoxes().size(), open + 1);
    EXPECT_EQ(play.boxes->MinPrioritySpawnCount(), 1) << "two easy boxes scheduled, the opened one took the first";
    EXPECT_EQ(RuzIRE::SentFirebaseEvents(), std::vector<std::string>{"coin_booster_unlock_box"});
    // Spent coins, then the box earned and used, in that order.
    ASSERT_EQ(events.size(), 3u);
    // The spending event carries the placement of the purchase. The two after it cancel out,
    // because the box is used as soon as it is earned and never stays in stock.
    EXPECT_EQ(events[0].placement, "buy_add_box");
    EXPECT_TRUE(events[1].earn);
    EXPECT_EQ(events[1].name, "add_box");
    EXPECT_EQ(events[1].placement, "more_booster");
    EXPECT_FALSE(events[2].earn);
    EXPECT_EQ(events[2].placement, "use_booster");
    ResourceEvents::OnResource.Clear();
}

}  // namespace
