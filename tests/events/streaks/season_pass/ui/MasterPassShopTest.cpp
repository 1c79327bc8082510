// The season pass sold outside its popups: the pack item the shop and the continue banners carry
// (offered, made, and removed by each way the offer ends), its buy tap under a time cheat, the pass
// button's skin art and key icon, and the special deal's list item.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <utility>
#include <string>
#include <vector>

#include "ads/RuzIRE.h"
#include "boot/wiring/Wiring.h"
#include "events/streaks/MasterPassPayloadStore.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassContinueBanner.h"
#include "events/streaks/season_pass/MasterPassIconHomeSceneManager.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/ui/MasterPassIconKeyHomeSceneManager.h"
#include "events/streaks/season_pass/ui/MasterPassShopItem.h"
#include "events/streaks/season_pass/ui/MasterPassShopPackManager.h"
#include "events/streaks/season_pass/ui/SpecialDealOfferShopItem.h"
#include "framework/events/GameConst.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollSnap.h"
#include "player_data/record/GameData.h"
#include "shop/ContinueBannerArea.h"
#include "shop/HomeShop.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::GameObject;
using platform::RectTransform;

// Gives each test the same small world: a fixed clock, one localized term, an engine over a
// temporary data folder and the prepared pass configuration. A test stores a payload through the
// pass member, then drives a shop object directly or raises a purchase event, and reads the result
// from the object and the two counters.
class MasterPassShopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set first because Now() and every payload time built from it read this clock. A case can
        // then place the cycle's end exactly at the current second or one second before it.
        platform::DeviceClock::SetUtcNow(DateTime(2026, 3, 15, 5, 0, 0, DateTimeKind::Utc));
        std::filesystem::create_directories(terms.path());
        // The only term loaded, which is why LoadFrom must return 1. The time cheat test later
        // expects this text in the tooltip, so the two strings have to stay equal.
        std::ofstream(terms.path() / "English.json") << R"({"order":0,"terms":{"EVENT_MISMATCH_DATE_TIME":"Clock wrong"}})";
        ASSERT_EQ(localization.LoadFrom(terms.path()), 1u);
        platform::LocalizationManager::SetInstance(&localization);
        KitTooltipManager::ResetForTests();
        platform::EngineOptions options;
        options.dataDir = data.path();
        engine = std::make_unique<platform::Engine>(options);
        MasterPassShopItem::RegisterTemplates();
        // The shipped pass configuration, prepared as start-up prepares it.
        ASSERT_NE(MasterPassConfigManagement::Instance(), nullptr);
        MasterPassConfigManagement::Instance()->Init();
    }
    void TearDown() override {
        GameData::Install(nullptr);
        // The record is cleared while the engine still exists, and the engine ends before the page
        // is unwired and the localization instance is dropped.
        pass.Clear();
        engine.reset();
        if (wired) wiring::UnwireShopPage();
        KitTooltipManager::ResetForTests();
        // The registered instance is a member of this fixture, so the global pointer must be let
        // go before the fixture is destroyed or it would dangle.
        platform::LocalizationManager::SetInstance(nullptr);
        platform::DeviceClock::Reset();
    }

    // Static, so the case tables' captureless lambdas can call it and still convert to plain
    // function pointers.
    static int64_t Now() { return DateTime::UtcNow().ToUnixTimeSeconds(); }
    // A started main-pass cycle, a day before its end, premium not bought.
    static MasterPassPayload Started() {
        MasterPassPayload payload;
        payload.isInitialized = payload.joinedSession = payload.startedSession = true;
        payload.lastLoginUnixTime = Now() - 60;
        // 86400 seconds is one day. The skin id is left at its default, which the first test reads
        // back as 0 from the manager.
        payload.endEventUnixTime = Now() + 86400;
        return payload;
    }
    // A host list ("Panels", already holding one card) and its pack manager, which does not make
    // anything until asked (the manager's own enabling finds the pass unoffered or is held back).
    MasterPassShopPackManager* Manager() {
        GameObject* host = GameObject::CreateWith<RectTransform>("Host");
        GameObject* panels = GameObject::CreateWith<RectTransform>("Panels", &host->transform());
        // Gives the order checks something to measure against: an item put first gets sibling
        // index 0, an appended one gets 1.
        GameObject::CreateWith<RectTransform>("OtherCard", &panels->transform());
        MasterPassShopPackManager* manager = nullptr;
        {
            // The parent list and the refresh flag are both set before the scope closes, so the
            // manager is never left to work without them.
            platform::ConstructionScope scope;
            manager = host->AddComponent<MasterPassShopPackManager>();
            manager->parent = &panels->transform();
            manager->AutoRefreshEnable = false;
        }
        manager->OnRemoveItem.Add(countRemoved);
        manager->onRefreshUI.AddListener(countRefreshed);
        // With no item to remove this raises neither event: the first test zeroes the counters
        // before calling here, then still counts one refresh and no removal after Init.
        manager->RemoveItem();
        engine->RunFrames(1);
        return manager;
    }

    test::TempDir data;
    test::TempDir terms;
    platform::LocalizationManager localization;
    std::unique_ptr<platform::Engine> engine;
    test::MasterPassPayloadStore pass;  // declared after the engine: ends first
    bool wired = false;  // the test wired the shop page
    int removed = 0;
    int refreshed = 0;
    // Both delegates write to the fixture's counters, so managers made in one test share them and
    // a loop over cases has to zero them for each round.
    platform::Delegate<> countRemoved{[this] { ++removed; }};
    platform::Delegate<> countRefreshed{[this] { ++refreshed; }};
};

// Each case builds an offered item, changes the stored record, then lets the manager find out by
// event or by refresh. The unchanged case shows that a refresh alone does not remove or rebuild
// the item.
TEST_F(MasterPassShopTest, TheItemIsMadeWhileTheCycleRunsUnboughtAndRemovedByEachWayTheOfferEnds) {
    struct Case {
        const char* name;
        void (*end)(MasterPassPayload&);  // null: the offer goes on
        bool raiseBuy;                     // the purchase's game-wide event, else a plain refresh
    };
    // The third case ends the cycle at exactly Now(), so an end time equal to the current second
    // already counts as over, although endedSession is still false.
    const Case cases[] = {
        {"still offered", nullptr, false},
        {"premium bought anywhere", [](MasterPassPayload& p) { p.purchasePremiumPass = true; }, true},
        {"the cycle really ended before its end popup", [](MasterPassPayload& p) { p.endEventUnixTime = Now(); },
         false},
        {"a migration gave the cycle another skin", [](MasterPassPayload& p) { p.eventId = 2; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MasterPassPayload payload = Started();
        pass.Store(payload);
        removed = refreshed = 0;
        MasterPassShopPackManager* manager = Manager();
        manager->Init(IAPPlacement::home_shop);
        RectTransform* item = manager->item();
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(manager->hasInit());
        EXPECT_EQ(manager->itemEventId(), 0);
        EXPECT_EQ(item->gameObject().GetComponent<MasterPassShopItem>()->placement, IAPPlacement::home_shop);
        EXPECT_EQ(item->GetSiblingIndex(), 0) << "the home shop puts the pass first";
        EXPECT_TRUE(item->gameObject().activeSelf());
        // Init itself raises one refresh. The update below adds one more, which gives the 2
        // expected whether the item stays or goes.
        EXPECT_EQ(refreshed, 1);

        if (c.end) c.end(payload);
        // The record is stored before the event or refresh, because the manager decides from the
        // stored payload and not from this local copy.
        pass.Store(payload);
        // In the purchase case nothing is called on the manager, so the item can only go if the
        // manager listens to the game-wide event.
        if (c.raiseBuy)
            GameConst::InvokeBuyMasterPass({});
        else
            manager->RefreshUI();
        EXPECT_EQ(refreshed, 2);
        if (!c.end) {
            // The same pointer proves the item was kept, not removed and made again.
            EXPECT_EQ(manager->item(), item);
            EXPECT_EQ(removed, 0);
        } else {
            EXPECT_EQ(manager->item(), nullptr);
            EXPECT_EQ(removed, 1) << "raised before the item goes";
            EXPECT_FALSE(manager->hasInit());
            EXPECT_EQ(manager->itemEventId(), -1);
        }
        // Takes the host, its list and the manager away before the next case, since a surviving
        // manager could answer that case's purchase event and add to the shared counters.
        platform::Object::DestroyImmediate(&manager->gameObject());
    }
}

// Each case changes one thing in an otherwise offered record before Init, so a missing item can be
// put down to that change alone.
TEST_F(MasterPassShopTest, NoItemIsMadeForACycleNotOfferedOrASkinWithoutAPack) {
    struct Case {
        const char* name;
        void (*change)(MasterPassPayload&);
        bool setUp;  // the manager counts as set up afterwards
    };
    const Case cases[] = {
        {"joined, not started", [](MasterPassPayload& p) { p.startedSession = false; }, false},
        {"ended", [](MasterPassPayload& p) { p.endedSession = true; }, false},
        {"premium bought", [](MasterPassPayload& p) { p.purchasePremiumPass = true; }, false},
        {"over in real time", [](MasterPassPayload& p) { p.endEventUnixTime = Now() - 1; }, false},
        // Offered, but no entry for the skin: the lookup says so and the manager is still set up.
        {"a skin without an entry", [](MasterPassPayload& p) { p.eventId = 7; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MasterPassPayload payload = Started();
        c.change(payload);
        pass.Store(payload);
        // A new capture for each case, opened before the manager is made, so a message from one
        // case can't satisfy the check of another.
        platform::ScopedLogCapture logs;
        MasterPassShopPackManager* manager = Manager();
        manager->Init(IAPPlacement::home_shop);
        EXPECT_EQ(manager->item(), nullptr);
        EXPECT_EQ(manager->hasInit(), c.setUp);
        // One flag drives both checks: only skin 7 gets as far as the lookup and logs its id. For
        // the four cycles that are not offered the message must be absent.
        EXPECT_EQ(logs->Contains("No the ShopPackPrefab was found that matches the id 7"), c.setUp);
        platform::Object::DestroyImmediate(&manager->gameObject());
    }
    pass.Clear();
    EXPECT_FALSE(MasterPassShopPackManager::IsEnableItem()) << "no record";
}

TEST_F(MasterPassShopTest, AThrowingRefreshListenerIsLoggedAndTheItemStillGoes) {
    MasterPassPayload payload = Started();
    pass.Store(payload);
    MasterPassShopPackManager* manager = Manager();
    // A placement other than the home shop leaves the item behind the existing card, so its index
    // is 1. The last argument makes it start inactive.
    manager->Init(IAPPlacement::revive_banner, true, false);
    ASSERT_NE(manager->item(), nullptr);
    EXPECT_FALSE(manager->item()->gameObject().activeSelf()) << "made inactive when asked";
    EXPECT_EQ(manager->item()->GetSiblingIndex(), 1) << "only the home shop puts it first";
    // The exception is thrown from inside RefreshUI. It has to be caught and logged there, because
    // one that escaped would fail the test and could skip the removal.
    manager->onRefreshUI.AddListener([] { throw std::runtime_error("list gone"); });
    payload.purchasePremiumPass = true;
    pass.Store(payload);
    platform::ScopedLogCapture logs;
    manager->RefreshUI();
    EXPECT_EQ(manager->item(), nullptr);
    EXPECT_TRUE(logs->Contains("list gone"));
}

TEST_F(MasterPassShopTest, TheItemShowsTheStageZeroPremiumRewardsAndATimeCheatTapShowsTheMismatchText) {
    pass.Store(Started());
    MasterPassShopPackManager* manager = Manager();
    manager->Init(IAPPlacement::home_shop);
    ASSERT_NE(manager->item(), nullptr);
    auto* item = manager->item()->gameObject().GetComponent<MasterPassShopItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->defaultRewardPanel->activeSelf());
    EXPECT_FALSE(item->cardAlbumRewardPanel->activeSelf()) << "no card season";
    std::vector<std::pair<Reward::Type, int32_t>> shown;
    // Inactive cells are skipped, so the item may own more cells than there are rewards. What
    // counts is the type, amount and order of the visible ones.
    for (const auto& cell : item->defaultRewardCells)
        if (cell->gameObject().activeSelf()) shown.emplace_back(cell->GetShown().type, cell->GetShown().amount);
    // The stage 0 premium rewards a purchase grants at once, in their order.
    std::vector<std::pair<Reward::Type, int32_t>> granted;
    for (const Reward& reward : MasterPassConfigManagement::ResolveStageZeroPurchaseRewards(MasterPassService::FindPayload()).Rewards)
        granted.emplace_back(reward.type, reward.amount);
    // Guards the comparison below, which would also pass if both lists were empty.
    EXPECT_EQ(granted.size(), 3u);
    EXPECT_EQ(shown, granted);

    // The flag is set directly and the clock is left alone, so the payload is still inside its
    // cycle and only the cheat check can stop the purchase.
    MasterPassService::_isTimeSkipper = true;
    item->OnClickBuy();
    EXPECT_EQ(KitTooltipManager::Shown(), std::vector<std::string>{"Clock wrong"});
    // Just past the three seconds, so the tooltip must have hidden itself.
    engine->RunSeconds(3.1);
    EXPECT_FALSE(KitTooltipManager::IsShowing()) << "shown for three seconds";

    // Without a record the tap does nothing at all.
    pass.Clear();
    // Raised again so that the missing record is the only reason for the tap to stay silent.
    MasterPassService::_isTimeSkipper = true;
    engine->RunSeconds(1.1);
    item->OnClickBuy();
    // Shown() keeps the first tap's text after the tooltip has hidden, so the count stays 1. A
    // second message would make it 2.
    EXPECT_EQ(KitTooltipManager::Shown().size(), 1u);
}

TEST_F(MasterPassShopTest, SafeVariantIndexFallsBackToTheMainPassSlotElseNone) {
    // Builds a variant list from flags, where false leaves a null slot. For example {true, false}
    // gives an object in slot 0 and nothing in slot 1.
    auto objects = [](std::initializer_list<bool> present) {
        MasterPassIconHomeSceneManager::Variants list;
        for (bool made : present) list.emplace_back(made ? GameObject::Create("Variant") : nullptr);
        return list;
    };
    struct Case {
        const char* name;
        MasterPassIconHomeSceneManager::Variants items;
        int32_t eventId;
        int32_t index;
    };
    // The skin's own slot wins if it exists and is filled, then slot 0, then -1. Id 3 in a list of
    // two is out of range and gives 0. With slot 0 empty it gives -1, even though slot 1 is
    // filled, because other skins are never borrowed.
    const Case cases[] = {
        {"four skins, Halloween", objects({true, true, true, true}), 3, 3},
        {"two skins, Halloween falls back", objects({true, true}), 3, 0},
        {"the skin's slot empty", objects({true, false}), 1, 0},
        {"slot 0 empty as well", objects({false, true}), 3, -1},
        {"no skin id", objects({true, true}), -1, 0},
        {"empty list", objects({}), 0, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(MasterPassIconHomeSceneManager::SafeVariantIndex(&c.items, c.eventId), c.index) << c.name;
    // A null list is treated like an empty one.
    EXPECT_EQ(MasterPassIconHomeSceneManager::SafeVariantIndex(nullptr, 0), -1);
}

TEST_F(MasterPassShopTest, ThePassButtonShowsTheRunningSkinsArtAndKeyIcon) {
    GameObject* button = GameObject::CreateWith<RectTransform>("Button");
    auto* art = button->AddComponent<MasterPassIconHomeSceneManager>();
    // The two lists run in parallel: index n in both belongs to skin n, which is what the helper
    // below relies on.
    for (int skin = 0; skin < 4; ++skin) {
        art->bgHomes.emplace_back(GameObject::Create("Bg", &button->transform()));
        art->iconHomes.emplace_back(GameObject::Create("Icon", &button->transform()));
    }
    GameObject* key = GameObject::CreateWith<RectTransform>("Key", &button->transform());
    // Switched off before its component is added, so the component is not enabled until its image
    // is assigned and a record with a skin is stored.
    key->SetActive(false);
    auto* keyImage = key->AddComponent<platform::Image>();
    key->AddComponent<MasterPassIconKeyHomeSceneManager>()->image = keyImage;
    // Returns every lit skin and not just the first, so a variant left on from an earlier state
    // would fail the comparison.
    auto shown = [art] {
        std::vector<int> on;
        for (int skin = 0; skin < 4; ++skin) {
            // A skin's background and icon show together.
            EXPECT_EQ(art->iconHomes[skin]->activeSelf(), art->bgHomes[skin]->activeSelf()) << skin;
            if (art->iconHomes[skin]->activeSelf()) on.push_back(skin);
        }
        return on;
    };

    art->SetIcon();
    EXPECT_EQ(shown(), std::vector<int>{}) << "no record: every variant hidden";
    MasterPassPayload payload = Started();
    payload.eventId = 3;  // with no skin switch on, the stored skin is the running one
    pass.Store(payload);
    art->SetIcon();
    EXPECT_EQ(shown(), std::vector<int>{3});
    // Activation alone must choose the sprite; nothing else is called on the key's component.
    key->SetActive(true);
    EXPECT_EQ(keyImage->sprite(), "Sprites/MasterPass/ic_key_halloween");
}

TEST_F(MasterPassShopTest, TheContinueCarouselTakesThePassItemAsItsBannerAndDropsItOnPurchase) {
    // The banner has to be registered before the area's Init for the area to build it. The
    // matching call at the end takes it out again for later tests.
    RegisterMasterPassContinueBanner();
    MasterPassPayload payload = Started();
    pass.Store(payload);
    GameObject* object = GameObject::CreateWith<RectTransform>("BannerArea");
    static_cast<RectTransform&>(object->transform()).SetSizeDelta({1000, 360});
    auto* area = object->AddComponent<ContinueBannerArea>();
    // With the special deal marked as bought and the pass pack enabled, the pass is the only
    // banner left to offer, so the checks below can use index 0 and exact counts.
    ContinueBannerConditions c;
    c.specialDealBought = true;
    c.passPackEnabled = true;
    area->SetConditionsOverride(c);
    EXPECT_TRUE(area->Init());
    EXPECT_EQ(area->OfferedBanners(), std::vector<ContinueBannerKind>{ContinueBannerKind::PassPack});
    MasterPassShopPackManager* manager = area->masterPassShopPackManager.Get();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->item(), nullptr);
    EXPECT_EQ(area->Banners()[0].Get(), manager->item());
    EXPECT_EQ(manager->item()->gameObject().GetComponent<MasterPassShopItem>()->placement,
              IAPPlacement::revive_banner);
    EXPECT_FALSE(manager->AutoRefreshEnable);

    // A second showing rebuilds the carousel with a new item, not a second one.
    EXPECT_TRUE(area->Init());
    // One frame lets the first banner's removal finish before the items are counted. The count
    // includes inactive objects, so a leftover hidden item would show up.
    engine->RunFrames(1);
    EXPECT_EQ(area->BannerCount(), 1);
    EXPECT_EQ(object->GetComponentsInChildren<MasterPassShopItem>(true).size(), 1u);

    payload.purchasePremiumPass = true;
    pass.Store(payload);
    GameConst::InvokeBuyMasterPass({});
    // Checked without another Init or frame, so the purchase event itself must have emptied the
    // carousel.
    EXPECT_EQ(area->BannerCount(), 0);
    EXPECT_EQ(manager->item(), nullptr);
    UnregisterMasterPassContinueBanner();
}

TEST_F(MasterPassShopTest, TheSpecialDealItemGoesOnceTheDealIsBoughtOrInItsLastChance) {
    GameData::Install(GameData::CreateGameData());
    struct Case {
        const char* name;
        bool bought;
        bool lastChance;
        bool kept;
    };
    // The bought case must stay last: it writes a flag to the engine's store that the loop does
    // not clear, so a later case would also see the deal as bought.
    for (const Case c : {Case{"on sale", false, false, true}, Case{"last chance", false, true, false},
                         Case{"bought", true, false, false}}) {
        SCOPED_TRACE(c.name);
        GameData::Instance()->SetSpecialLastChance(c.lastChance);
        GameObject* group = GameObject::Create("Group");
        GameObject* card = GameObject::Create("Card", &group->transform());
        // Starts inactive so that finding it active afterwards proves the refresh switched it on.
        card->SetActive(false);
        // Reads null once the card is destroyed, where the raw pointer would dangle. That is why
        // card is used again only in the kept case.
        platform::Ref<GameObject> cardRef(card);
        auto* wrapper = group->AddComponent<SpecialDealOfferShopItem>();
        wrapper->item = card;
        // A local count that hides the fixture's member of the same name. The listener holds a
        // reference to it, so the group is destroyed at the end of the round, before the count
        // goes out of scope.
        int refreshed = 0;
        wrapper->onRefreshUI.AddListener([&refreshed] { ++refreshed; });
        if (c.bought) {
            // The stored flag itself (the setter would also keep it as the run-long fallback).
            engine->Store()->SetInt(RuzIRE::IsBuySpecialDealKey, 1);
            ASSERT_TRUE(RuzIRE::IsBuySpecialDeal());
            // The bought case goes through the game-wide event and the others through a direct
            // refresh. Both must raise exactly one refresh.
            GameConst::InvokeBuySpecialDeal({});
        } else {
            wrapper->RefreshUI();
        }
        EXPECT_EQ(refreshed, 1);
        EXPECT_EQ(cardRef.Get() != nullptr, c.kept);
        if (c.kept) {
            EXPECT_TRUE(card->activeSelf());
        }
        platform::Object::DestroyImmediate(group);
    }
}

// The shop page as the game wires it: the pass item leads the carousel, the special deal's card
// leaves once the deal is bought, and the pass item once the premium pass is.
TEST_F(MasterPassShopTest, TheWiredShopPageCarriesThePassItemAndDropsEachCardOnItsPurchase) {
    GameData::Install(GameData::CreateGameData());
    GameData::Instance()->SetLevel(20);
    wiring::ShopPage();
    // Set straight after the wiring, so TearDown undoes it even if a later assertion ends the test
    // early.
    wired = true;
    MasterPassPayload payload = Started();
    pass.Store(payload);
    GameObject* holder = GameObject::CreateWith<RectTransform>("Holder");
    // The shop is created under an inactive parent and becomes active only at SetActive(true)
    // below, with the record already stored.
    holder->SetActive(false);
    HomeShop* shop = HomeShop::Create(&holder->transform());
    ASSERT_NE(shop, nullptr);
    holder->SetActive(true);
    engine->RunFrames(1);
    auto panels = [shop] {
        std::vector<std::string> names;
        const RectTransform* content = shop->limitedOfferScroller->content();
        // Names are cut at the first bracket, so "Card(Clone)" becomes "Card". A name without one
        // is kept whole, because find then returns npos.
        for (const platform::Transform* child : content->children())
            names.push_back(child->gameObject().name().substr(0, child->gameObject().name().find('(')));
        return names;
    };
    const std::vector<std::string> before = panels();
    ASSERT_GE(before.size(), 2u);
    EXPECT_EQ(before[0], MasterPassShopItem::MasterTemplate);
    EXPECT_EQ(before[1], "SpecialDealIAPItemView");

    engine->Store()->SetInt(RuzIRE::IsBuySpecialDealKey, 1);
    GameConst::InvokeBuySpecialDeal({});
    engine->RunFrames(1);
    // Expected lists are made by erasing one entry from the starting list, so the checks also
    // prove that the other cards remain and keep their order.
    std::vector<std::string> expected = before;
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(panels(), expected) << "the bought deal's card is gone";

    payload.purchasePremiumPass = true;
    pass.Store(payload);
    GameConst::InvokeBuyMasterPass({});
    engine->RunFrames(1);
    // The pass item is still at index 0, because the deal erased earlier stood behind it.
    expected.erase(expected.begin());
    EXPECT_EQ(panels(), expected) << "the bought pass's item is gone";
    // The scroller keeps its own panel count, which has to follow the list's children after a card
    // leaves.
    EXPECT_EQ(shop->limitedOfferScroller->panelCount(), static_cast<int>(expected.size()))
        << "the carousel took its panels again";

    platform::Object::DestroyImmediate(holder);
}

}  // namespace
