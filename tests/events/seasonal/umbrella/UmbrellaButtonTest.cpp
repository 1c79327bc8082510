// The umbrella button on the home screen: its badge, countdown and finished look by the record, its
// one-second poll on real time that hides it when the event ends, the cycle's bus messages, and
// its tap (the clock-mismatch tooltip, the popup opened by a click, or the button hidden).
#include <functional>
#include <string>
#include <utility>

#include "UmbrellaTrackingFixture.h"
#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/EventBusMessages.h"
#include "events/seasonal/umbrella/UmbrellaEvents.h"
#include "events/seasonal/umbrella/ui/UmbrellaPopup.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"

namespace umbrella_tracking_test {
namespace {

// The popup as far as the button sees it: it shows and hides.
class StandInPopup : public UmbrellaPopup {
  public:
    // Awake and Start are empty so that none of UmbrellaPopup's own set-up runs on the bare object
    // the template makes.
    void Awake() override {}
    void Start() override {}
    // Show and hide go straight to FrameBase by a qualified call. That keeps the frame bookkeeping
    // that Popup() reads, while anything UmbrellaPopup itself would add is passed over.
    void OnShow(std::function<void()> onCompleted, bool instant) override {
        FrameBase::OnShow(std::move(onCompleted), instant);
    }
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false, bool holdCallback = false) override {
        FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
    }
};

class UmbrellaButtonTest : public UmbrellaTrackingFixture {
  protected:
    void SetUp() override {
        UmbrellaTrackingFixture::SetUp();
        popupWasRegistered = platform::Templates::Has(UmbrellaPopup::TemplateName);
        platform::Templates::Unregister(UmbrellaPopup::TemplateName);
        UiTemplate::RegisterOnce(UmbrellaPopup::TemplateName, [](platform::GameObject& root) {
            root.AddComponent<StandInPopup>();
            root.SetActive(false);
        });
        KitTooltipManager::ResetForTests();
    }
    void TearDown() override {
        // The time scale is global and one test sets it to 0. Resetting it here works even when
        // that test stops early at a failed ASSERT.
        platform::Time::SetTimeScale(1.f);
        KitTooltipManager::ResetForTests();
        platform::Templates::Unregister(UmbrellaPopup::TemplateName);
        if (popupWasRegistered) UmbrellaPopup::RegisterTemplates();
        UmbrellaTrackingFixture::TearDown();
    }

    // The button as the home screen builds it: its badge, countdown and finished look.
    UmbrellaButton* MakeButton() {
        // The screen stays inactive while the button is put together, so the button does not come
        // to life before its three parts are assigned. Switching the screen on last starts it with
        // everything in place.
        auto* screen = platform::GameObject::CreateWith<platform::RectTransform>("Home");
        screen->SetActive(false);
        platform::Button* face = UiTemplate::ButtonChild(*screen, "BtnUmbrella");
        auto* button = face->gameObject().AddComponent<UmbrellaButton>();
        button->umbrellaNotiIcon = UiTemplate::Child(face->gameObject(), "UmbrellaNotiIcon");
        button->timerEvent = UiTemplate::Child(face->gameObject(), "Timer");
        button->finishedObject = UiTemplate::Child(face->gameObject(), "Finished");
        screen->SetActive(true);
        return button;
    }
    // This reads the part's own switch, not whether its parents are active, so the answer stays
    // the same when the screen or the button above it is hidden.
    static bool Shown(const platform::Ref<platform::GameObject>& part) { return part->activeSelf(); }
    static StandInPopup* Popup() { return FrameManager::Instance()->CheckShowingFrame<StandInPopup>(); }

    bool popupWasRegistered = false;
};

TEST_F(UmbrellaButtonTest, TheBadgeCountdownAndFinishedLookFollowTheRecord) {
    struct Case {
        const char* what;
        bool missionClaimable, boxClaimable, allStagesDone, finalTaken;
        std::vector<int32_t> boxesOpened;
        bool badge, timer, finished;
    };
    // The rows give the rule for the finished look: the final reward and every box must be taken.
    // With boxes {0, 2} box 1 is still closed, so the badge and countdown stay although the final
    // reward is gone. With {2, 0, 1} all three are open, and the order of opening does not matter.
    const Case cases[] = {
        {"nothing to do", false, false, false, false, {}, false, true, false},
        {"a mission claimable now or in a later stage", true, false, false, false, {}, true, true, false},
        {"a box to open", false, true, false, false, {0}, true, true, false},
        {"every stage done, the final reward waiting", false, false, true, false, {0, 1, 2}, true, true, false},
        {"everything taken but one box", false, true, true, true, {0, 2}, true, true, false},
        {"everything taken", false, false, true, true, {2, 0, 1}, false, false, true},
    };
    UmbrellaButton* button = MakeButton();
    for (const Case& c : cases) {
        fake.missionClaimable = c.missionClaimable;
        fake.boxClaimable = c.boxClaimable;
        fake.allStagesDone = c.allStagesDone;
        fake.payload->claimedFinalReward = c.finalTaken;
        fake.payload->claimedStageRewards = c.boxesOpened;
        // Changing the fake does not redraw anything by itself. This event does, and no frames run
        // in the loop, so the poll cannot be what updated the look.
        UmbrellaEvents::InvokeClaimReward();
        EXPECT_EQ(Shown(button->umbrellaNotiIcon), c.badge) << c.what;
        EXPECT_EQ(Shown(button->timerEvent), c.timer) << c.what;
        EXPECT_EQ(Shown(button->finishedObject), c.finished) << c.what;
    }
    // Without a record nothing is finished and nothing waits.
    fake.payload.reset();
    // Every stage still counts as done here, so the missing record alone has to keep the finished
    // look away.
    fake.allStagesDone = true;
    fake.boxClaimable = false;
    // The redraw comes through the mission event this time, so both service events are exercised.
    UmbrellaEvents::InvokeMissionUpdate(Coins);
    EXPECT_FALSE(Shown(button->umbrellaNotiIcon));
    EXPECT_TRUE(Shown(button->timerEvent));
}

TEST_F(UmbrellaButtonTest, ThePollRunsEverySecondOfRealTimeAndHidesTheButtonOnceTheEventEnds) {
    UmbrellaButton* button = MakeButton();
    ASSERT_TRUE(button->IsRefreshing());
    EXPECT_FALSE(Shown(button->umbrellaNotiIcon));
    // The game paused: the poll still sees a mission reached (no service event told the button).
    platform::Time::SetTimeScale(0.f);
    fake.missionClaimable = true;
    // The frame counts bracket the first poll: 50 frames must fall short of a second and 50 + 15 =
    // 65 must pass it. The later runs of 62 frames each have to contain a poll, so changing the
    // frame length would upset all of them.
    engine->RunFrames(50);
    EXPECT_FALSE(Shown(button->umbrellaNotiIcon)) << "before the first second";
    engine->RunFrames(15);
    EXPECT_TRUE(Shown(button->umbrellaNotiIcon)) << "after it";
    // The clock turned back: the badge goes at the next poll.
    fake.timeInvalid = true;
    // The mission is still claimable, so the badge can go only because the clock is refused.
    engine->RunFrames(62);
    EXPECT_FALSE(Shown(button->umbrellaNotiIcon));
    // The clock is put right before the event is ended, so that the end of the event is what hides
    // the button.
    fake.timeInvalid = false;
    fake.active = false;
    engine->RunFrames(62);
    EXPECT_FALSE(button->gameObject().activeSelf()) << "the event ended";
    EXPECT_FALSE(button->IsRefreshing());
}

TEST_F(UmbrellaButtonTest, OnlyTheEventsOwnCycleMessagesRedrawIt) {
    UmbrellaButton* button = MakeButton();
    // The event is already over when the foreign messages go out, so a button that reacted to them
    // would hide at once. No frame runs in this test, which keeps the poll out of it.
    fake.active = false;
    platform::Bus::Send(EventExpiredEvent{"token_collection"});
    platform::Bus::Send(CycleWindowUpdatedEvent{"thanks_giving"});
    EXPECT_TRUE(button->gameObject().activeSelf()) << "another event's messages";
    platform::Bus::Send(EventExpiredEvent{"party_duties"});
    EXPECT_FALSE(button->gameObject().activeSelf());

    // Shown again with the event back: a moved window redraws it.
    fake.active = true;
    button->gameObject().SetActive(true);
    // The box becomes claimable after the button is switched on again, so a redraw on activation
    // cannot account for the badge; the message has to.
    fake.boxClaimable = true;
    platform::Bus::Send(CycleWindowUpdatedEvent{"party_duties"});
    EXPECT_TRUE(Shown(button->umbrellaNotiIcon));
}

TEST_F(UmbrellaButtonTest, TheTapShowsTheMismatchTooltipOnATurnedBackClockElseOpensThePopupOrHidesTheButton) {
    UmbrellaButton* button = MakeButton();
    platform::Button* face = button->GetComponent<platform::Button>();
    Metricove::Instance();
    // The open type starts as Auto, so the Click found later must have been written by the tap.
    Metricove::Data().GetFeatureData(FeatureType::party_duties)->SetOpenType(FeatureData::OpenTypeEnum::Auto);

    fake.timeInvalid = true;
    face->Press();
    ASSERT_EQ(KitTooltipManager::Shown().size(), 1u);
    EXPECT_EQ(KitTooltipManager::Shown()[0], TMPLocalizeUtils::GetLocalizedString("EVENT_MISMATCH_DATE_TIME"));
    EXPECT_EQ(Popup(), nullptr);

    fake.timeInvalid = false;
    face->Press();
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Metricove::Data().GetFeatureData(FeatureType::party_duties)->OpenType,
              FeatureData::OpenTypeEnum::Click);
    // The popup is closed at once, without waiting for frames, so that the next tap starts with
    // none showing and the null check after it means something.
    Popup()->Hide(nullptr, /*instant=*/true);

    fake.active = false;
    face->Press();
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_FALSE(button->gameObject().activeSelf());
    // The one tooltip is still that of the first tap: a tap after the event's end hides the button
    // without a message.
    EXPECT_EQ(KitTooltipManager::Shown().size(), 1u);
}

}  // namespace
}  // namespace umbrella_tracking_test
