// The stamp card page on the real manager in an open cycle (window w3, 15 to 18 August 2026) and
// the real popups: its logged operations, the status block, the typed stamp count, its
// subscriptions, one popup routine at a time and the claimed rewards' presentation.
#include "devtools/StampCardDevPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "events/cards/CardRewardHandlers.h"
#include "events/cards/CardsFixture.h"
#include "events/cards/stamp_card/StampCardFlowSupport.h"
#include "events/cards/stamp_card/StampCardManager.h"
#include "events/cards/stamp_card/StampCardTrackingService.h"
#include "events/cards/stamp_card/ui/StampCardPopup.h"
#include "events/cards/stamp_card/ui/StampCardPopupFlow.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

// Joins the logged messages into one string, a line each, and drops their type. The lock lets
// messages arrive from other threads while a test reads.
class LogCapture : public platform::ILogSink {
  public:
    void Write(platform::LogType, std::string_view message) override {
        std::lock_guard lock(mutex_);
        text_ += std::string(message) + "\n";
    }
    std::string Text() const {
        std::lock_guard lock(mutex_);
        // The copy is made under the lock, so the caller can search it after the lock is released.
        return text_;
    }

  private:
    mutable std::mutex mutex_;
    std::string text_;
};

// Neither the manager nor the page exists after SetUp. A test chooses their order by when it calls
// StartManager() and first touches Page(), which decides whether the page finds a manager when it
// is shown.
class StampCardDevPanelTest : public cards_test::CardsFixture {
  protected:
    void SetUp() override {
        CardsFixture::SetUp();
        // The flag is global to the application, so the old value is kept for TearDown. It must be
        // on here because the card operations are refused without it.
        wasDevelopment = platform::Application::isDevelopmentBuild();
        platform::Application::SetDevelopmentBuild(true);
        SetRemote("ca_stampcard", true);
        SetNow("2026-08-15T10:00:00Z");
        frames = platform::GameObject::CreateWith<platform::RectTransform>("Popups")->AddComponent<FrameManager>();
        StampCardPopup::RegisterTemplate();
        PurchaseSuccessPopup::RegisterTemplate();
        RegisterCardRewardHandlers();
        // Added last, so the text holds what is logged from here on and not the messages of the
        // steps above.
        platform::Debug::AddSink(log);
    }
    void TearDown() override {
        platform::Debug::RemoveSink(log);
        UnregisterCardRewardHandlers();
        // The flow's queue and source frames are static and would otherwise reach the next test,
        // for instance when a test ends with a popup still open.
        StampCardPopupFlow::ClearQueue();
        StampCardPopupFlow::ClearRewardSourceFrames();
        platform::Application::SetDevelopmentBuild(wasDevelopment);
        CardsFixture::TearDown();
        // Two tests unregister one of these names themselves, so the same name can come through
        // here a second time.
        for (const char* name : {StampCardPopup::TemplateName, PurchaseSuccessPopup::TemplateName})
            platform::Templates::Unregister(name);
    }

    void StartManager() { manager = stamp_card_test::StartManager(*engine, resources.path()); }
    // The page as the overlay builds it, shown.
    StampCardDevPanel& Page() {
        // Built on first use and then reused. Feedback() and Status() go through here as well, so
        // calling either of them also builds the page.
        if (!panel) {
            auto* root = platform::GameObject::CreateWith<platform::RectTransform>("StampCardPage");
            StampCardDevPanel::BuildPage(*root);
            panel = root->GetComponent<StampCardDevPanel>();
        }
        return *panel;
    }
    void Press(platform::Button* button) {
        ASSERT_NE(button, nullptr);
        // Invokes the click event itself, so the handler runs even when the button is not
        // interactable. The two frames after it give a routine started by the click time to move
        // on.
        button->onClick.Invoke();
        engine->RunFrames(2);
    }
    std::string Feedback() { return Page().feedbackText->text(); }
    std::string Status() { return Page().statusText->text(); }
    // Needs a started manager and a current cycle: value() throws when the snapshot is empty.
    int32_t Stamps() { return manager->GetSnapshot().value().Stamps; }

    std::shared_ptr<LogCapture> log = std::make_shared<LogCapture>();
    bool wasDevelopment = false;
    FrameManager* frames = nullptr;
    StampCardManager* manager = nullptr;
    StampCardDevPanel* panel = nullptr;
};

TEST_F(StampCardDevPanelTest, WithoutAManagerTheStatusSaysSoAndActionsFail) {
    // The page comes before the manager here, so it is shown with nothing to subscribe to.
    StampCardDevPanel& page = Page();
    EXPECT_EQ(Status(), "Manager: NOT FOUND\nOpen a scene containing VeylaManagers.");
    EXPECT_FALSE(page.addStampButton->interactable());
    EXPECT_FALSE(page.claimExpiredButton->interactable());
    EXPECT_TRUE(page.resetButton->interactable()) << "the reset, tier and system buttons are never disabled";
    Press(page.enableButton);
    EXPECT_EQ(Feedback(), "FAILED: StampCardManager is not available.");
    Press(page.claimCurrentButton);
    EXPECT_EQ(Feedback(), "FAILED: StampCardManager is not available.");

    // A manager made after the page was shown is taken up by the next action.
    StartManager();
    // Starting a manager does not notify the page. The press below both hooks it and carries out
    // its own action, with no second press needed.
    EXPECT_EQ(page.SubscribedManager(), nullptr);
    Press(page.addStampButton);
    EXPECT_EQ(page.SubscribedManager(), manager);
    EXPECT_EQ(Feedback(), "OK: Add 1 stamp");
}

TEST_F(StampCardDevPanelTest, StampButtonsRunLoggedOperationsAndRemoveAtZeroSucceeds) {
    StartManager();
    StampCardDevPanel& page = Page();
    ASSERT_EQ(Stamps(), 0);
    Press(page.removeStampButton);
    EXPECT_EQ(Feedback(), "OK: Remove 1 stamp") << "minus one is clamped by the manager, and reported as done";
    EXPECT_EQ(Stamps(), 0);
    // The log carries the same label as the feedback line, with the outcome as success=True or
    // success=False.
    EXPECT_NE(log->Text().find("[StampCardDev] action=Remove 1 stamp success=True"), std::string::npos) << log->Text();

    Press(page.addStampButton);
    Press(page.addStampButton);
    EXPECT_EQ(Stamps(), 2);
    EXPECT_EQ(page.stampInput->text(), "2") << "the input follows the card";

    // Replaces the text without raising the field's change event; the amount is read when the
    // button is pressed.
    page.stampInput->SetTextWithoutNotify("1");
    Press(page.setStampsButton);
    EXPECT_EQ(Feedback(), "OK: Set stamps = 1");
    EXPECT_EQ(Stamps(), 1);
    // An empty field is refused as not being a number. It does not count as zero, so the card
    // keeps its one stamp.
    page.stampInput->SetTextWithoutNotify("");
    Press(page.setStampsButton);
    EXPECT_EQ(Feedback(), "FAILED: Stamp amount must be an integer.");
    EXPECT_EQ(Stamps(), 1);

    Press(page.amethystPackButton);
    EXPECT_EQ(Feedback(), "OK: Earn Amethyst pack");
    // Only growth is checked, which leaves the size of the pack open.
    EXPECT_GT(Stamps(), 1);
    EXPECT_NE(Status().find("System: ENABLED\nAccess: ACTIVE\nCycle: "), std::string::npos) << Status();
    EXPECT_NE(Status().find("\nExpired reward: none"), std::string::npos) << Status();

    // Switched off, every operation is refused in release builds and the failure is logged.
    platform::Application::SetDevelopmentBuild(false);
    Press(page.startTier2Button);
    EXPECT_EQ(Feedback(), "FAILED: Start Tier2");
    EXPECT_NE(log->Text().find("[StampCardDev] action=Start Tier2 success=False"), std::string::npos);
}

TEST_F(StampCardDevPanelTest, AnExpiredFullCardLeavesNoCycleButAClaimableReward) {
    StartManager();
    StampCardDevPanel& page = Page();
    // The card is filled but its reward is not claimed before the expiry, and that is what leaves
    // a reward waiting afterwards.
    Press(page.completeButton);
    Press(page.expireButton);
    EXPECT_EQ(Feedback(), "OK: Expire current cycle");
    ASSERT_FALSE(manager->GetSnapshot()) << Status();
    EXPECT_EQ(Status(), "System: ENABLED\nAccess: INACTIVE\nCycle: None\nRemaining: -- | Pending animation: 0\n"
                        "Expired reward: WAITING");
    // Without a card there is no count to follow, so the field falls back to 0.
    EXPECT_EQ(page.stampInput->text(), "0");
    EXPECT_FALSE(page.openPopupButton->interactable());
    EXPECT_TRUE(page.claimExpiredButton->interactable()) << "a waiting reward needs no current cycle";
    Press(page.addStampButton);  // disabled on screen; the handler still refuses without a card
    EXPECT_EQ(Feedback(), "FAILED: Add 1 stamp");

    Press(page.claimExpiredButton);
    EXPECT_EQ(Feedback(), "OK: Claimed expired reward.");
    ASSERT_NE(frames->CheckShowingFrame<PurchaseSuccessPopup>(), nullptr);
    // The page's routine waits for this popup. Hiding it instantly leaves no closing animation to
    // wait for, and the frames below let the routine finish and the status refresh.
    frames->CheckShowingFrame<PurchaseSuccessPopup>()->Hide(nullptr, /*instant=*/true);
    engine->RunFrames(3);
    EXPECT_NE(Status().find("Expired reward: none"), std::string::npos) << Status();
    EXPECT_FALSE(page.claimExpiredButton->interactable());
}

TEST_F(StampCardDevPanelTest, RemainingTimeFormats) {
    using platform::TimeSpan;
    // The day part appears from one full day on: 183845 s give 2d 03:04:05, the same clock time
    // without the days gives 03:04:05, and exactly 86400 s give 1d 00:00:00.
    const struct {
        TimeSpan span;
        const char* text;
    } cases[] = {
        {TimeSpan::FromSeconds(2 * 86400 + 3 * 3600 + 4 * 60 + 5), "2d 03:04:05"},
        {TimeSpan::FromSeconds(3 * 3600 + 4 * 60 + 5), "03:04:05"},
        {TimeSpan::FromSeconds(86400), "1d 00:00:00"},
        {TimeSpan(), "00:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(StampCardDevPanel::FormatRemaining(c.span), c.text);
}

TEST_F(StampCardDevPanelTest, TypingSurvivesRefreshesAndEventsAreHookedOncePerManager) {
    StartManager();
    StampCardDevPanel& page = Page();
    // Taken with the page already subscribed and compared relatively, so other listeners on these
    // events do not disturb the check.
    const size_t changed = manager->StateChanged.Count();
    const size_t ticks = manager->TimerTick.Count();
    page.gameObject().SetActive(false);
    EXPECT_EQ(manager->StateChanged.Count(), changed - 1) << "hiding lets go of the manager";
    page.gameObject().SetActive(true);
    // Showing the page has hooked the manager again; this extra refresh would raise the counts
    // above their old values if hooking did not check for the same manager.
    page.Refresh();
    EXPECT_EQ(manager->StateChanged.Count(), changed);
    EXPECT_EQ(manager->TimerTick.Count(), ticks) << "the same manager is not hooked twice";

    // Focus is what holds the refresh back, so the field must be active before the events below
    // are raised.
    page.stampInput->ActivateInputField();
    page.stampInput->SimulateTyping("7");
    // Read back instead of assuming "7", since the field already held a text before the key was
    // typed.
    const std::string typed = page.stampInput->text();
    manager->TimerTick.Invoke();
    // Makes the card differ from the field while it has focus. The tick after focus is gone then
    // writes 2.
    manager->DebugSetStamps(2);
    EXPECT_EQ(page.stampInput->text(), typed) << "the refresh never overwrites the typing";
    page.stampInput->DeactivateInputField();
    manager->TimerTick.Invoke();
    EXPECT_EQ(page.stampInput->text(), "2");
}

TEST_F(StampCardDevPanelTest, OnePopupRoutineAtATimeAndHidingThePageStopsIt) {
    StartManager();
    StampCardDevPanel& page = Page();
    Press(page.openPopupButton);
    EXPECT_EQ(Feedback(), "OK: Opened the real StampCard popup.");
    StampCardPopup* popup = frames->CheckShowingFrame<StampCardPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Reason(), StampCardPresentationReason::Manual);
    EXPECT_TRUE(page.IsPopupFlowRunning());
    // The three buttons share one guard, and it comes before the reward checks: claiming the
    // expired reward is refused for the open popup although no such reward is waiting either.
    for (platform::Button* button : {page.openPopupButton, page.claimCurrentButton, page.claimExpiredButton}) {
        Press(button);
        EXPECT_EQ(Feedback(), "FAILED: Close the current StampCard popup first.");
    }
    popup->OnCloseClicked();
    engine->RunFrames(4);
    EXPECT_FALSE(page.IsPopupFlowRunning()) << "the routine ends with the popup";

    Press(page.openPopupButton);
    ASSERT_TRUE(page.IsPopupFlowRunning());
    // Hiding the page ends its routine and its subscription but leaves the popup open, which is
    // why the popup is closed separately below.
    page.gameObject().SetActive(false);
    EXPECT_FALSE(page.IsPopupFlowRunning());
    EXPECT_EQ(page.SubscribedManager(), nullptr);
    page.gameObject().SetActive(true);

    // Without the popup's template the routine reports it and ends.
    frames->CheckShowingFrame<StampCardPopup>()->OnCloseClicked();
    engine->RunFrames(4);
    // Both the frame manager and the template have to go, so that the popup can neither be found
    // nor be made. The pointer is cleared because its object is gone.
    platform::GameObject::DestroyImmediate(&frames->gameObject());
    platform::Templates::Unregister(StampCardPopup::TemplateName);
    frames = nullptr;
    Press(page.openPopupButton);
    EXPECT_EQ(Feedback(), "FAILED: StampCardPopup is not registered in FrameManager.");
    EXPECT_FALSE(page.IsPopupFlowRunning());
}

TEST_F(StampCardDevPanelTest, ClaimsPresentTheGrantInTheRewardPopup) {
    StartManager();
    StampCardDevPanel& page = Page();
    // On a fresh card both claims fail, each with its own message, as one looks at the current
    // card and the other at an expired one.
    Press(page.claimCurrentButton);
    EXPECT_EQ(Feedback(), "FAILED: No reached, unclaimed current reward.");
    Press(page.claimExpiredButton);
    EXPECT_EQ(Feedback(), "FAILED: No expired reward is waiting.");

    Press(page.completeButton);
    // Read before the claim, so the expected placement names the tier the reward was earned in,
    // whatever the claim does to the card. A tier with the value 2 gives stamp_card_stage_2.
    const StampCardTier tier = manager->GetSnapshot().value().Tier;
    Press(page.claimCurrentButton);
    EXPECT_EQ(Feedback(), "OK: Claimed current reward.");
    auto* success = frames->CheckShowingFrame<PurchaseSuccessPopup>();
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(success->Index(), BigRewardType::StampCard);
    EXPECT_EQ(success->PlacementClaimCardPack(),
              "stamp_card_stage_" + std::to_string(static_cast<int32_t>(tier)));
    // The routine lasts as long as the reward popup is showing, so a second popup action would
    // still be refused here.
    EXPECT_TRUE(page.IsPopupFlowRunning());
    success->Hide(nullptr, /*instant=*/true);
    engine->RunFrames(3);
    EXPECT_FALSE(page.IsPopupFlowRunning());
}

TEST_F(StampCardDevPanelTest, AClaimWithoutTheRewardPopupKeepsTheGrantAndSaysSo) {
    StartManager();
    StampCardDevPanel& page = Page();
    Press(page.completeButton);
    // Taken away after the card is filled and before the claim, so the claim itself succeeds and
    // only its presentation fails.
    platform::GameObject::DestroyImmediate(&frames->gameObject());
    platform::Templates::Unregister(PurchaseSuccessPopup::TemplateName);
    frames = nullptr;
    Press(page.claimCurrentButton);
    EXPECT_EQ(Feedback(), "FAILED: Reward granted, but PurchaseSuccessPopup is unavailable.");
    // value_or keeps a missing cycle from throwing here. A mask other than zero means at least one
    // milestone is recorded as claimed.
    EXPECT_NE(manager->GetSnapshot().value_or(StampCardSnapshot{}).ClaimedMilestoneMask, 0)
        << "the grant stays claimed";
    EXPECT_FALSE(page.IsPopupFlowRunning());
}

}  // namespace

namespace {

TEST_F(StampCardDevPanelTest, ForcedEventPopupsRefuseWithoutTheirEvent) {
    // No manager is started: the forced popups answer for their own events and do not stop at the
    // missing stamp card manager.
    StampCardDevPanel& page = Page();
    Press(page.forceOpenSummerPassButton);
    EXPECT_EQ(Feedback(), "FAILED: Summer Pass needs an active Summer cycle/payload.") << "no pass record is stored";
    // The status still holds the text from when the page was shown.
    EXPECT_EQ(Status(), "Manager: NOT FOUND\nOpen a scene containing VeylaManagers.") << "no refresh follows";
    // The first refusal was about missing event data. With a new frame manager the second one is
    // about the popup itself, which cannot be made there.
    platform::GameObject::DestroyImmediate(&frames->gameObject());
    frames = nullptr;
    // A fresh popup manager without the popup's template.
    platform::GameObject::CreateWith<platform::RectTransform>("Popups")->AddComponent<FrameManager>();
    Press(page.forceOpenTokenCollectionButton);
    EXPECT_EQ(Feedback(), "FAILED: Token Collection popup is unavailable.");
}

}  // namespace
