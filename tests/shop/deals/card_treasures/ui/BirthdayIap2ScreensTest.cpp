// The card-treasures countdown, home icon, fallback icon and popup, following a real manager on
// the screens' fixture (a C_D_F session stamped on the saved record, two hours of window left).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "ads/MediationManager.h"
#include "analytics/Metricove.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/MetricoveButtonIAP.h"
#include "shop/deals/card_treasures/ui/BirthdayIap2FallbackHomeIcon.h"
#include "shop/deals/card_treasures/ui/BirthdayIap2HomeIcon.h"
#include "shop/deals/card_treasures/ui/BirthdayIap2PackageItem.h"
#include "shop/deals/card_treasures/ui/BirthdayIap2Popup.h"
#include "shop/deals/card_treasures/ui/BirthdayIap2Timer.h"
#include "shop/deals/card_treasures/ui/CardTreasuresUiFixture.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using namespace test;

class BirthdayIap2ScreensTest : public CardTreasuresUiFixture {
  protected:
    void SetUp() override {
        CardTreasuresUiFixture::SetUp();
        hiddenFrames = platform::Delegate<FrameBase*>([this](FrameBase* frame) {
            if (dynamic_cast<BirthdayIap2Popup*>(frame)) ++popupHides;
        });
        FrameBase::OnFrameHidden.Add(hiddenFrames);
    }
    void TearDown() override {
        FrameBase::OnFrameHidden.Remove(hiddenFrames);
        CardTreasuresUiFixture::TearDown();
    }

    // A countdown with a clock icon, enabled after the session is stamped.
    BirthdayIap2Timer* MakeTimer(bool enable = true) {
        platform::GameObject* root = Make("Timer");
        root->SetActive(false);
        auto* timer = root->AddComponent<BirthdayIap2Timer>();
        timer->timerText = UiTemplate::TextChild(*Make("Text", &root->transform()), "TxtTime");
        clock = Make("Clock", &root->transform())->AddComponent<platform::Animator>();
        timer->clockAnim = clock;
        timer->onFinishedTime.Add(platform::Delegate<>([this] { ++finishedCallbacks; }));
        if (enable) root->SetActive(true);
        return timer;
    }
    BirthdayIap2HomeIcon* MakeIcon() {
        platform::GameObject* root = Make("Icon");
        root->SetActive(false);
        auto* icon = root->AddComponent<BirthdayIap2HomeIcon>();
        icon->button = UiTemplate::KitButtonChild(*root, "Btn", {0, 0}, {100, 100}, "");
        platform::GameObject* timerRoot = UiTemplate::Child(*root, "Timer");
        auto* timer = timerRoot->AddComponent<BirthdayIap2Timer>();
        timer->enableClockAnim = false;
        timer->timerText = UiTemplate::TextChild(*timerRoot, "TxtTime");
        icon->timer = timer;
        root->SetActive(true);
        icon->InitHomeIcon();
        return icon;
    }
    BirthdayIap2Popup* Open() {
        BirthdayIap2Popup::RegisterTemplate();
        BirthdayIap2Popup* popup = FrameManager::Instance()->Push<BirthdayIap2Popup>();
        Frames(2);
        return popup;
    }
    static std::string Text(const BirthdayIap2Timer* timer) { return timer->timerText->text(); }
    static bool Open(const BirthdayIap2Popup* popup) { return popup && popup->gameObject().activeSelf(); }
    std::vector<BirthdayIap2Package>& CdfPackages() {
        for (auto& set : offers->offerSets)
            if (set.offerSet == BirthdayIap2OfferSet::C_D_F) return set.packages;
        throw std::logic_error("no C_D_F set");
    }

    platform::Animator* clock = nullptr;
    int finishedCallbacks = 0;
    int popupHides = 0;
    platform::Delegate<FrameBase*> hiddenFrames;
};

// ---------------------------------------------------------------- countdown

// Active: the window's time left. The window runs out with the offer kept on show: "Finished",
// the callback raised once however often the tick comes.
TEST_F(BirthdayIap2ScreensTest, CountdownShowsTheWindowThenFinishedOnce) {
    StartSession();
    BirthdayIap2Timer* timer = MakeTimer();
    EXPECT_EQ(Text(timer), "02:00:00");
    MoveClock(TimeSpan::FromMinutes(30));
    timer->UpdateTimer();
    EXPECT_EQ(Text(timer), "01:30:00");

    MoveClock(TimeSpan::FromHours(2));
    manager->InterruptSession(BirthdayIap2EndReason::Expired);
    timer->UpdateTimer();
    timer->UpdateTimer();
    EXPECT_EQ(Text(timer), "Finished");
    EXPECT_TRUE(timer->IsFinished());
    EXPECT_EQ(finishedCallbacks, 1);
    EXPECT_EQ(clock->speed(), 0.f);
}

// Over without the offer kept on show: an empty text, not "Finished".
TEST_F(BirthdayIap2ScreensTest, CountdownOfAnOfferNoLongerShownIsEmpty) {
    StartSession();
    BirthdayIap2Timer* timer = MakeTimer();
    auto payload = BirthdayIap2Service::GetPayload();
    payload->finalized = true;
    BirthdayIap2Service::SavePayload(payload);
    timer->UpdateTimer();
    EXPECT_EQ(Text(timer), "");
    EXPECT_EQ(finishedCallbacks, 0);
}

// Clock moved back while Active: the window's time left stays on screen with the clock icon
// stopped; once the clock is right again the next tick restarts it.
TEST_F(BirthdayIap2ScreensTest, RolledBackClockStopsTheIconAndKeepsTheWindowTime) {
    StartSession();
    BirthdayIap2Timer* timer = MakeTimer();
    MoveClock(TimeSpan::FromMinutes(-10));
    timer->UpdateTimer();
    EXPECT_EQ(Text(timer), "02:10:00");
    EXPECT_TRUE(timer->IsPausedByClockRollback());
    EXPECT_EQ(clock->speed(), 0.f);

    MoveClock(TimeSpan::FromMinutes(10));
    manager->OnTimerTickAction.Invoke();
    EXPECT_FALSE(timer->IsPausedByClockRollback());
    EXPECT_EQ(clock->speed(), 1.f);
    EXPECT_EQ(Text(timer), "02:00:00");
}

// A reconciliation while Active restarts the clock icon and redoes the alignment; one that finds
// the offer expired shows "Finished" without raising the callback, and only during itself.
TEST_F(BirthdayIap2ScreensTest, ReconciliationShowsAnExpiryWithoutTheCallback) {
    StartSession();
    BirthdayIap2Timer* timer = MakeTimer();
    MoveClock(TimeSpan::FromMinutes(-10));
    timer->UpdateTimer();
    ASSERT_EQ(clock->speed(), 0.f);
    MoveClock(TimeSpan::FromMinutes(10));
    timer->ReconcileVisualStateAfterRollback(true);
    EXPECT_EQ(Text(timer), "02:00:00");
    EXPECT_TRUE(timer->IsInitialAligned());
    EXPECT_EQ(clock->speed(), 1.f);

    MoveClock(TimeSpan::FromHours(3));
    auto payload = BirthdayIap2Service::GetPayload();
    payload->pendingFinishedOnHome = true;
    BirthdayIap2Service::SavePayload(payload);
    timer->ReconcileVisualStateAfterRollback(true);
    EXPECT_EQ(Text(timer), "Finished");
    EXPECT_EQ(finishedCallbacks, 0);

    // Afterwards an expiry found by an ordinary update raises it again.
    timer->OnSessionStart();
    timer->UpdateTimer();
    EXPECT_EQ(Text(timer), "Finished");
    EXPECT_EQ(finishedCallbacks, 1);
}

// ---------------------------------------------------------------- home icon

// NotStarted but kept on show: the icon shows and the countdown, reset, is released at once.
TEST_F(BirthdayIap2ScreensTest, IconOfANotStartedOfferKeptOnShowReleasesItsCountdown) {
    auto payload = BirthdayIap2Service::GetPayload();
    payload->pendingFinishedOnHome = true;
    BirthdayIap2Service::SavePayload(payload);
    ASSERT_EQ(manager->GetCurrentSessionState(), BirthdayIap2SessionState::NotStarted);
    BirthdayIap2HomeIcon* icon = MakeIcon();
    icon->OnShowHomeIcon(HomeStartPhase::Post);
    EXPECT_TRUE(icon->gameObject().activeSelf());
    EXPECT_FALSE(icon->timer->IsWaitingForStartSession());
    EXPECT_EQ(Text(icon->timer.Get()), "Finished");
}

// The icon follows the manager: hidden without an offer, shown on a session start, kept (as
// finished) on an expiry still on show, hidden on a purchase; hooked once however often it wakes.
TEST_F(BirthdayIap2ScreensTest, IconFollowsTheSessionEvents) {
    BirthdayIap2HomeIcon* icon = MakeIcon();
    icon->InitHomeIcon();
    EXPECT_FALSE(icon->gameObject().activeSelf());
    EXPECT_EQ(icon->button->OnClicked.Count(), 1u);
    EXPECT_EQ(manager->OnPackageBoughtAction.Count(), 1u);

    StartSession();
    manager->OnSessionStartAction.Invoke();
    EXPECT_TRUE(icon->gameObject().activeSelf());
    EXPECT_EQ(Text(icon->timer.Get()), "02:00:00");

    MoveClock(TimeSpan::FromHours(2));
    manager->InterruptSession(BirthdayIap2EndReason::Expired);
    EXPECT_TRUE(icon->gameObject().activeSelf());
    EXPECT_EQ(Text(icon->timer.Get()), "Finished");

    manager->OnPackageBoughtAction.Invoke();
    EXPECT_FALSE(icon->gameObject().activeSelf());

    std::erase(objects, &icon->gameObject());
    platform::Object::DestroyImmediate(&icon->gameObject());
    EXPECT_EQ(manager->OnPackageBoughtAction.Count(), 0u);
    EXPECT_EQ(manager->OnRuntimeStateChangedAction.Count(), 0u);
}

// A tap with the clock behind shows the mismatch tooltip and opens nothing; with the clock right
// it opens the popup from the icon's placement.
TEST_F(BirthdayIap2ScreensTest, IconTapRefusedWhileTheClockIsBehind) {
    StartSession();
    BirthdayIap2HomeIcon* icon = MakeIcon();
    MoveClock(TimeSpan::FromMinutes(-10));
    icon->OnClick();
    Frames(2);
    EXPECT_EQ(FrameManager::Instance()->CheckShowingFrame<BirthdayIap2Popup>(), nullptr);
    ASSERT_EQ(KitTooltipManager::Shown().size(), 1u);

    MoveClock(TimeSpan::FromMinutes(10));
    icon->OnClick();
    Frames(2);
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_icon_pack);
    BirthdayIap2Popup* popup = FrameManager::Instance()->CheckShowingFrame<BirthdayIap2Popup>();
    ASSERT_NE(popup, nullptr);
    popup->Hide(nullptr, true);
}

// ---------------------------------------------------------------- fallback icon

TEST_F(BirthdayIap2ScreensTest, FallbackIconIsBuiltAsSpecifiedAndNeverBesideTheRealOne) {
    platform::GameObject* canvas = Make("Canvas");
    int clicks = 0;
    platform::Text* timerText = nullptr;
    platform::GameObject* root =
        BirthdayIap2FallbackHomeIcon::Build(canvas->transform(), [&] { ++clicks; }, timerText);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "BirthdayIap2FallbackHomeIcon");
    platform::RectTransform* rect = UiTemplate::RectOf(*root);
    EXPECT_EQ(rect->anchorMin(), platform::Vector2(0.f, 0.5f));
    EXPECT_EQ(rect->pivot(), platform::Vector2(0.f, 0.5f));
    EXPECT_EQ(rect->anchoredPosition(), platform::Vector2(20.f, 110.f));
    EXPECT_EQ(rect->sizeDelta(), platform::Vector2(168.f, 168.f));
    const platform::Color tile = root->GetComponent<platform::Image>()->color();
    EXPECT_FLOAT_EQ(tile.b, 0.32f);
    EXPECT_FLOAT_EQ(tile.a, 0.96f);
    ASSERT_NE(timerText, nullptr);
    EXPECT_EQ(timerText->gameObject().name(), "Timer");
    EXPECT_EQ(timerText->fontSize(), 22.f);
    EXPECT_EQ(timerText->text(), "");
    root->GetComponent<platform::Button>()->Press();
    EXPECT_EQ(clicks, 1);

    EXPECT_FALSE(BirthdayIap2FallbackHomeIcon::HomeIconPresent());
    BirthdayIap2HomeIcon* icon = MakeIcon();  // hidden: no offer on show
    ASSERT_FALSE(icon->gameObject().activeSelf());
    EXPECT_TRUE(BirthdayIap2FallbackHomeIcon::HomeIconPresent());
}

TEST_F(BirthdayIap2ScreensTest, FallbackTimerText) {
    struct Case {
        bool valid, hasRemaining, kept;
        std::optional<std::string> text;
    } cases[] = {
        {false, true, true, "Paused"},
        {true, true, true, "01:00:00"},
        {true, false, true, "Finished!"},
        {true, false, false, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BirthdayIap2FallbackHomeIcon::TimerTextFor(c.valid, c.hasRemaining, TimeSpan::FromHours(1), c.kept),
                  c.text);
}

// ---------------------------------------------------------------- popup

// The session's set in order, each package reporting "iap_show"; without a placement the packages
// report home_popup; ads are held back while open and let go by the hide.
TEST_F(BirthdayIap2ScreensTest, PopupListsTheSetsPackagesAndReportsEach) {
    StartSession();
    BirthdayIap2Popup* popup = Open();
    ASSERT_TRUE(Open(popup));
    EXPECT_TRUE(MediationManager::IsShowingAds);
    EXPECT_EQ(IapShows(), (std::vector<std::string>{"ca2_cardtreasures_1", "ca2_cardtreasures_2", "ca2_cardtreasures_3"}));
    ASSERT_EQ(popup->packageItems.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        BirthdayIap2PackageItem* item = popup->packageItems[i].Get();
        EXPECT_TRUE(item->gameObject().activeSelf());
        EXPECT_EQ(item->iapButton->productId, CdfPackages()[i].productId);
        EXPECT_EQ(item->metricoveButton->placementType, IAPPlacement::home_popup);
    }
    EXPECT_EQ(popup->packageItems[0]->priceFallbackText->text(), "$1.99");
    popup->Hide(nullptr, true);
    EXPECT_FALSE(MediationManager::IsShowingAds);
}

// Opened without an offer (no session record): it closes itself at once, reports nothing and
// leaves no ads flag raised.
TEST_F(BirthdayIap2ScreensTest, PopupWithoutAnOfferClosesItselfCleanly) {
    BirthdayIap2Popup* popup = Open();
    EXPECT_FALSE(Open(popup));
    EXPECT_TRUE(IapShows().empty());
    EXPECT_FALSE(MediationManager::IsShowingAds);
}

// Fewer packages than slots: the extra slot hides. More: the extra package shows in no slot but
// still reports its "iap_show".
TEST_F(BirthdayIap2ScreensTest, PopupSlotsAndPackagesOfDifferentCounts) {
    StartSession();
    std::vector<BirthdayIap2Package>& packages = CdfPackages();
    const BirthdayIap2Package third = packages.back();
    packages.pop_back();
    BirthdayIap2Popup* popup = Open();
    EXPECT_FALSE(popup->packageItems[2]->gameObject().activeSelf());
    popup->Hide(nullptr, true);

    packages.push_back(third);
    packages.push_back(BirthdayIap2Package("puzzle.tanglory.mirthwind.ca_cardtreasures_extra", "$9.99", "extra", 0, {}));
    platform::Services::EmbeddedAnalytics().ClearRecords();
    popup = Open();
    EXPECT_EQ(IapShows().size(), 4u);
    EXPECT_EQ(IapShows().back(), "extra");
    EXPECT_FALSE(popup->IsCurrentPackage("puzzle.tanglory.mirthwind.ca_cardtreasures_extra"));
    for (const auto& item : popup->packageItems) EXPECT_TRUE(item->gameObject().activeSelf());
    popup->Hide(nullptr, true);
}

// The store button and the manager both report the one purchase: handled once (one hide), the
// packages go unbuyable; a report for a product the popup does not sell is ignored.
TEST_F(BirthdayIap2ScreensTest, OnePurchaseIsHandledOnceFromBothReports) {
    StartSession();
    BirthdayIap2Popup* popup = Open();
    popup->OnPurchaseComplete(Product("puzzle.tanglory.mirthwind.somebody_elses", "1 €"));
    EXPECT_TRUE(Open(popup));
    EXPECT_FALSE(popup->IsPurchased());

    popup->packageItems[0]->iapButton->onPurchaseComplete.Invoke(
        Product("puzzle.tanglory.mirthwind.ca_cardtreasures_cdf_1", "1 €"));
    manager->OnPackageBoughtAction.Invoke();
    Frames(2);
    EXPECT_TRUE(popup->IsPurchased());
    EXPECT_FALSE(Open(popup));
    EXPECT_EQ(popupHides, 1);
    EXPECT_FALSE(MediationManager::IsShowingAds);
    for (const auto& item : popup->packageItems) EXPECT_FALSE(item->iapButton->enabled());

    // The next showing starts afresh.
    popup = Open();
    EXPECT_FALSE(popup->IsPurchased());
    EXPECT_TRUE(popup->packageItems[0]->iapButton->enabled());
    popup->Hide(nullptr, true);
}

// The window ends while the popup is open: it stays, shows "Finished" and still sells; the close
// is refused while the clock is behind, and once right it settles the pending expiry.
TEST_F(BirthdayIap2ScreensTest, ExpiryWhileOpenIsSettledByTheClose) {
    StartSession();
    BirthdayIap2Popup* popup = Open();
    MoveClock(TimeSpan::FromHours(2));
    manager->InterruptSession(BirthdayIap2EndReason::Expired);
    EXPECT_TRUE(Open(popup));
    EXPECT_EQ(Text(popup->timer.Get()), "Finished");
    EXPECT_TRUE(popup->packageItems[0]->iapButton->enabled());

    BirthdayIap2Service::TouchLastSeenLocalTime();
    MoveClock(TimeSpan::FromMinutes(-10));
    popup->OnCloseClicked();
    Frames(2);
    EXPECT_TRUE(Open(popup));
    EXPECT_EQ(KitTooltipManager::Shown().size(), 1u);
    EXPECT_FALSE(BirthdayIap2Service::GetPayload()->finalized);

    MoveClock(TimeSpan::FromMinutes(10));
    popup->OnCloseClicked();
    Frames(2);
    EXPECT_FALSE(Open(popup));
    EXPECT_TRUE(BirthdayIap2Service::GetPayload()->finalized);
    EXPECT_FALSE(MediationManager::IsShowingAds);
}

// A rebuilt state that still shows the offer refreshes the popup; one that no longer does closes
// it once, however many changes arrive during the hide.
TEST_F(BirthdayIap2ScreensTest, PopupHidesOnceWhenTheOfferGoes) {
    StartSession();
    BirthdayIap2Popup* popup = Open();
    manager->OnRuntimeStateChangedAction.Invoke();
    EXPECT_TRUE(Open(popup));

    auto payload = BirthdayIap2Service::GetPayload();
    payload->finalized = true;
    BirthdayIap2Service::SavePayload(payload);
    manager->OnRuntimeStateChangedAction.Invoke();
    manager->OnRuntimeStateChangedAction.Invoke();
    Frames(30);
    EXPECT_FALSE(Open(popup));
    EXPECT_EQ(popupHides, 1);
}

}  // namespace
