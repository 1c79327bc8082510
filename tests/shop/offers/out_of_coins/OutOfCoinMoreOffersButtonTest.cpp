/*
 * Checks the more-offers button of the out-of-coin popup: the trip into the shop and back, an
 * offer that runs out during the trip, the different route on the home screen, and the layout
 * picked by a remote switch. Boot starts an engine with the switch on or off, Open asks the router
 * for the popup, and the tests then click and look at the popup's canvas group, the shop frame,
 * the placement and the callback counters. Boot must come before Open. Shutdown ends each boot, so
 * a test can go through several boots while the clock set in SetUp stays as it was.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "analytics/Metricove.h"
#include "ads/RuzIRE.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/widgets/MenuBarManager.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Templates.h"
#include "platform/services/Services.h"
#include "platform/services/store/StoreService.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "shop/IAPManager.h"
#include "shop/ShopPopup.h"
#include "shop/offers/out_of_coins/OOCSOOCService.h"
#include "shop/offers/out_of_coins/OutOfCoinMoreOffersButton.h"
#include "shop/offers/out_of_coins/OutOfCoinPopup.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitButton.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DeviceClock;
using platform::TimeSpan;

// A level-25 player outside the home screen, the out-of-coin popup opened by a heart shortfall,
// the real shop popup behind the shop's name.
class OutOfCoinMoreOffersButtonTest : public ::testing::Test {
  protected:
    // Only the zone and clock are set here, giving 10:00 local time. The engine has to wait for
    // Boot, because the value of the remote switch differs between tests and cases.
    void SetUp() override {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 3, 0, 0, DateTimeKind::Utc));
    }
    // Builds the whole world for one value of the switch. The table is handed over when the engine
    // is made, so changing the switch takes a Shutdown and a new Boot.
    void Boot(bool moreOffers) {
        // The switch value is spliced into the JSON as the quoted text true or false: the second
        // raw string stops just after the opening quote, and the last piece supplies the closing
        // quote and brace.
        const std::string rows =
            std::string(R"({"VariableName": "out_of_coin_option", "Type": 1, "DefaultValue": "true"},
               {"VariableName": "out_of_coins_ui_more_offers", "Type": 1, "DefaultValue": ")") +
            (moreOffers ? "true" : "false") + "\"}";
        engine = test::EngineWithTable(data.path(), resources.path(), rows);
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        // High enough for the router to open the normal offer without a running window; at level
        // 19 it would refuse and Open would return null.
        record->level = 25;
        GameData::Install(std::move(record));
        backend_test::RunUntilReady(*engine);
        ShopPopup::RegisterTemplate();
        OOCSOOCService::FailOffer = 0;
    }
    // Tests that loop call this after every case and TearDown calls it once more, so each step has
    // to work when there is nothing left to undo.
    void Shutdown() {
        OOCSOOCService::FailOffer = 0;
        RuzIRE::ClearSentEvents();
        Metricove::Data().IAPPlacement = IAPPlacement::none;
        GameData::Install(nullptr);
        engine.reset();
        platform::Services::Reset();
    }
    void TearDown() override {
        Shutdown();
        DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    GameData& Data() { return *GameData::Instance(); }
    // Zeroes both counters and asks for the popup as a heart shortfall outside the home icon. Null
    // means either that the router refused or that no active popup came of it. The callbacks write
    // to the fixture's counters, so closes and purchases refer to the latest Open.
    OutOfCoinPopup* Open() {
        closes = purchases = 0;
        if (!OOCSOOCService::TryShowOutOfCoinPopup(
                "heart", [this] { ++closes; }, [this] { ++purchases; }, false))
            return nullptr;
        auto* popup = FrameManager::Instance()->CheckShowingFrame<OutOfCoinPopup>();
        return popup && popup->gameObject().activeSelf() ? popup : nullptr;
    }
    // A hidden frame can still be found by FrameManager, so a non-null pointer does not prove that
    // it is on screen; the active flag has to be read as well.
    static bool Active(FrameBase* frame) { return frame && frame->gameObject().activeSelf(); }
    ShopPopup* Shop() { return FrameManager::Instance()->CheckShowingFrame<ShopPopup>(); }

    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    int closes = 0;
    int purchases = 0;
};

TEST_F(OutOfCoinMoreOffersButtonTest, TheShopTripKeepsThePopupAndRestoresThePlacement) {
    // The two ways a trip ends. Closing the shop brings the popup back with no callback run, while
    // a purchase in the shop runs both the purchase and the close callback once and leaves neither
    // frame open.
    struct Case {
        const char* name;
        enum { CloseShop, BuyInShop } end;
        bool popupStays;
        int purchases;
        bool shopOpen;  // after the end
    };
    const Case cases[] = {
        {"shop closed without a purchase", Case::CloseShop, true, 0, false},
        {"something bought in the shop", Case::BuyInShop, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boot(true);
        OutOfCoinPopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        OutOfCoinMoreOffersButton* more = popup->moreOffersButton.Get();
        ASSERT_NE(more, nullptr);
        platform::CanvasGroup* group = more->popupCanvasGroup.Get();
        ASSERT_NE(group, nullptr);
        // The placement before the trip, which the return has to restore; the click changes it to
        // more_offer in between.
        ASSERT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::out_of_coin_home);
        // Kept for comparison after the trip, since a purchase made in the popup itself would
        // clear the window's start.
        const DateTime windowStart = Data().StartCoinOffersTime();

        // Goes through the button's own event and so also covers its wiring to the handler; the
        // other tests call OnClicked directly.
        more->button->OnClicked.Invoke();
        engine->RunFrames(30);
        {
            // Under the shop: still open, but invisible and deaf; the purchases count as more offers.
            ASSERT_TRUE(Active(Shop()));
            EXPECT_TRUE(more->IsShopOpen());
            EXPECT_TRUE(Active(popup));
            EXPECT_EQ(group->alpha(), 0.f);
            EXPECT_FALSE(group->interactable());
            EXPECT_FALSE(group->blocksRaycasts());
            EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::more_offer);
            // A second tap during the trip opens nothing more.
            more->OnClicked();
            EXPECT_TRUE(more->IsShopOpen());
        }
        platform::StoreProduct product;
        product.definition.id = "puzzle.tanglory.mirthwind.specialdealnew";
        if (c.end == Case::CloseShop) Shop()->Hide();
        // The purchase is announced by the manager's global event, not by a call on the popup, so
        // the button must be listening while the shop is open.
        if (c.end == Case::BuyInShop) IAPManager::PurchaseSucceeded.Invoke(product);
        engine->RunFrames(30);

        EXPECT_EQ(more->IsShopOpen(), c.shopOpen);
        EXPECT_EQ(Active(popup), c.popupStays);
        EXPECT_FALSE(Active(Shop()));
        EXPECT_EQ(purchases, c.purchases);
        EXPECT_EQ(closes, c.popupStays ? 0 : 1);
        // No failed offer for the trip, nor for the purchase made in the shop; the window runs on.
        EXPECT_EQ(OOCSOOCService::FailOffer, 0);
        EXPECT_EQ(Data().StartCoinOffersTime(), windowStart);
        if (c.popupStays) {
            EXPECT_EQ(group->alpha(), 1.f);
            EXPECT_TRUE(group->interactable());
            EXPECT_TRUE(group->blocksRaycasts());
            EXPECT_FALSE(more->IsPopupHidden());
            EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::out_of_coin_home);
        }
        // The trip is over: a later purchase elsewhere reaches neither the shop flow nor the popup.
        IAPManager::PurchaseSucceeded.Invoke(product);
        // A listener still attached after the trip would raise the count here, from 0 to 1 in the
        // first case and from 1 to 2 in the second.
        EXPECT_EQ(purchases, c.purchases);
        // In the first case the popup is still open and has to be hidden before the engine under
        // it goes away.
        if (Active(popup)) popup->Hide(nullptr, true);
        Shutdown();
    }
}

// The countdown goes on under the shop and reaches zero there, but closing the popup is put off
// until the shop has closed. Only then do the close callback and the failed-offer count follow.
TEST_F(OutOfCoinMoreOffersButtonTest, AnOfferEndingDuringTheTripWaitsForTheReturn) {
    Boot(true);
    OutOfCoinPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    OutOfCoinMoreOffersButton* more = popup->moreOffersButton.Get();
    more->OnClicked();
    engine->RunFrames(30);
    ASSERT_TRUE(more->IsShopOpen());
    // The full five minutes of the offer, so the timer has nothing left while the shop is still on
    // top.
    DeviceClock::Advance(TimeSpan::FromSeconds(300));
    engine->RunFrames(150);
    EXPECT_EQ(popup->timerText->text(), "00:00");
    EXPECT_TRUE(Active(popup));
    EXPECT_EQ(closes, 0);

    Shop()->Hide();
    engine->RunFrames(70);
    EXPECT_FALSE(Active(popup));
    EXPECT_EQ(closes, 1);
    // A popup closed by its countdown after the trip is an unbought offer.
    EXPECT_EQ(OOCSOOCService::FailOffer, 1);
}

// At home the click does not push the shop over the popup. It closes the popup, which runs the
// close callback, and asks the menu bar to open its shop tab.
TEST_F(OutOfCoinMoreOffersButtonTest, OnTheHomeScreenThePopupClosesAndTheShopTabOpens) {
    Boot(true);
    // An empty scene under this name is enough for IsAtHome, which the test asserts before it
    // relies on it.
    platform::SceneManager::RegisterScene("Home", [] {});
    platform::SceneManager::LoadScene("Home");
    engine->RunFrames(2);
    ASSERT_TRUE(OutOfCoinMoreOffersButton::IsAtHome());
    auto* bar = platform::GameObject::CreateWith<platform::RectTransform>("MenuBar")->AddComponent<MenuBarManager>();
    int shopTabs = 0;
    // The listener must be attached before the click, since the count is all that shows the tab
    // request was made.
    bar->OnOpenShop.Add([&shopTabs] { ++shopTabs; });

    OutOfCoinPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    OutOfCoinMoreOffersButton* more = popup->moreOffersButton.Get();
    more->OnClicked();
    engine->RunFrames(30);
    EXPECT_FALSE(Active(popup));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(shopTabs, 1);
    EXPECT_FALSE(more->IsShopOpen());
    // Null rather than merely inactive: no shop popup was pushed at any point.
    EXPECT_EQ(Shop(), nullptr);
    // The home shop tab keeps the more-offers placement.
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::more_offer);
    // The invisible and deaf state belongs to the shop trip and must not be left on a popup that
    // closes this way.
    EXPECT_TRUE(more->popupCanvasGroup->interactable());
}

TEST_F(OutOfCoinMoreOffersButtonTest, TheRemoteSwitchPicksTheLayoutOnEveryShowing) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "more offers" : "legacy");
        Boot(on);
        OutOfCoinPopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        OutOfCoinMoreOffersButton* more = popup->moreOffersButton.Get();
        platform::GameObject& root = popup->gameObject();
        auto* rect = static_cast<platform::RectTransform*>(&popup->timerText->gameObject().transform());
        // The legacy position and size come first, then the more-offers pair, as the checks below
        // read them back: (0, 400) and (300, 80) when off, (0, 300) and (420, 90) when on.
        more->rectLayouts.push_back({rect, {0, 400}, {300, 80}, {0, 300}, {420, 90}});
        auto* image = platform::GameObject::CreateWith<platform::RectTransform>("Ribbon")->AddComponent<platform::Image>();
        image->gameObject().transform().SetParent(&root.transform());
        // The same order holds for sprites, legacy name before more-offers name.
        more->spriteLayouts.push_back({image, "ribbon_legacy", "ribbon_more"});
        auto* decoration = platform::GameObject::CreateWith<platform::RectTransform>("Sparkles");
        decoration->transform().SetParent(&root.transform());
        more->moreOffersDecorations.push_back(decoration);
        more->layoutText = popup->timerText;
        more->legacyFontSizeMax = 40;
        more->moreOffersFontSizeMax = 56;
        auto* particles = platform::GameObject::Create("Glow")->AddComponent<platform::ParticleSystem>();
        more->layoutParticles = particles;
        more->legacyShapeAngle = 10;
        more->legacyShapeRadius = 1;
        more->moreOffersShapeAngle = 30;
        more->moreOffersShapeRadius = 2;
        // The layout is applied as the popup shows.
        popup->Hide(nullptr, true);
        // The first showing came before these entries were added, so the popup has to be shown
        // again to apply them. The pointers taken earlier stay in use because the same popup comes
        // back.
        popup = Open();
        ASSERT_NE(popup, nullptr);

        // The legacy layout has no more-offers button, so the switch decides its visibility as
        // well as the shapes around it.
        EXPECT_EQ(more->button->gameObject().activeSelf(), on);
        EXPECT_EQ(decoration->activeSelf(), on);
        EXPECT_EQ(rect->anchoredPosition(), on ? platform::Vector2(0, 300) : platform::Vector2(0, 400));
        EXPECT_EQ(rect->sizeDelta(), on ? platform::Vector2(420, 90) : platform::Vector2(300, 80));
        EXPECT_EQ(image->sprite(), on ? "ribbon_more" : "ribbon_legacy");
        EXPECT_EQ(popup->timerText->fontSizeMax(), on ? 56.f : 40.f);
        EXPECT_EQ(particles->shape().angle, on ? 30.f : 10.f);
        EXPECT_EQ(particles->shape().radius, on ? 2.f : 1.f);
        popup->Hide(nullptr, true);
        Shutdown();
    }
}

}  // namespace
