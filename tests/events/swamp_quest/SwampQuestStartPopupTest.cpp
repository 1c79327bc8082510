// The Swamp Quest start popup from its template: the close button hidden exactly when the popup is
// forced, a start the event accepts (one close report, proceeded; matchmaking opens once the popup
// has hidden, with how the popup was opened) and one it refuses (the popup only closes).
#include <string>
#include <vector>

#include "SwampQuestScreensFixture.h"
#include "events/TimerEvent.h"
#include "events/swamp_quest/SwampQuestTimer.h"
#include "ui_kit/kit/KitButton.h"

namespace swamp_screens_test {
namespace {

class SwampQuestStartPopupTest : public SwampQuestScreensTest {
  protected:
    SwampQuestStartPopup* Open(bool force, bool byClick) {
        SwampQuestPopupLauncher launcher(event);
        return launcher.OpenStart(force, byClick);
    }
    static std::vector<std::string> OpenTypes() {
        std::vector<std::string> out;
        for (const auto& record : platform::Services::EmbeddedAnalytics().Events("feature_show"))
            if (const auto* type = record.Find("open_type"); type && type->IsText())
                out.push_back(type->Text());
        return out;
    }
};

TEST_F(SwampQuestStartPopupTest, TemplateHoldsItsButtonsAndTheStartWindowCountdown) {
    SwampQuestStartPopup* popup = Open(false, true);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->btnStart);
    EXPECT_EQ(popup->btnStart->gameObject().name(), "BtnStart");
    ASSERT_TRUE(popup->btnClose);
    ASSERT_TRUE(popup->timer);
    EXPECT_EQ(popup->timer->target, static_cast<int32_t>(SwampQuestTimer::Target::StartWindowEnd));
    ASSERT_NE(popup->timer->Timer(), nullptr);
    EXPECT_EQ(popup->timer->Timer()->eventId, "swamp_quest");
    EXPECT_TRUE(popup->timer->Timer()->usePayloadTime);
}

TEST_F(SwampQuestStartPopupTest, CloseButtonIsShownExactlyWhenNotForced) {
    // The same instance shows again: each show decides afresh.
    for (bool force : {true, false, true}) {
        SwampQuestStartPopup* popup = Open(force, false);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->btnClose->gameObject().activeSelf(), !force) << force;
        popup->Hide();
    }
}

TEST_F(SwampQuestStartPopupTest, AcceptedStartReportsOneProceededCloseAndOpensMatchmakingAfterTheHide) {
    for (bool byClick : {true, false}) {
        SCOPED_TRACE(byClick);
        TearDown();
        SetUp();
        SwampQuestStartPopup* popup = Open(false, byClick);
        ASSERT_NE(popup, nullptr);
        bool matchmakingBeforeHide = true;
        popup->onHidden = [&matchmakingBeforeHide](FrameBase*) {
            matchmakingBeforeHide = Showing<TestMatchmakingPopup>() != nullptr;
        };
        popup->btnStart->OnClicked.Invoke();

        EXPECT_EQ(event->Status(), SwampQuestStatus::Running);
        EXPECT_FALSE(popup->gameObject().activeSelf());
        EXPECT_FALSE(matchmakingBeforeHide);
        auto* matchmaking = Showing<TestMatchmakingPopup>();
        ASSERT_NE(matchmaking, nullptr);
        EXPECT_EQ(matchmaking->ByClick(), byClick);
        EXPECT_EQ(matchmaking->Event(), event);
        EXPECT_EQ(StartCloses(), std::vector<std::string>{"proceed"});
        EXPECT_EQ(OpenTypes(), std::vector<std::string>{byClick ? "click" : "auto"});
    }
}

TEST_F(SwampQuestStartPopupTest, RefusedStartOnlyCloses) {
    SwampQuestStartPopup* popup = Open(false, true);
    ASSERT_NE(popup, nullptr);
    // The window closed while the popup was up.
    clock->now = kWindowStart.AddDays(1).AddHours(1);
    const SwampQuestState before = State();
    popup->btnStart->OnClicked.Invoke();

    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(Showing<TestMatchmakingPopup>(), nullptr);
    EXPECT_EQ(ShowingCount(), 0);
    EXPECT_FALSE(State().HasRun());
    EXPECT_EQ(State().participationIndex, before.participationIndex);
    EXPECT_EQ(StartCloses(), std::vector<std::string>{"close"});
}

TEST_F(SwampQuestStartPopupTest, EachShowReportsOneClose) {
    SwampQuestStartPopup* popup = Open(false, true);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->btnClose);
    popup->btnClose->OnClicked.Invoke();
    EXPECT_FALSE(popup->gameObject().activeSelf());
    popup->Hide();  // a second hide of the same show reports nothing more
    Open(false, true)->Hide();
    EXPECT_EQ(StartCloses(), (std::vector<std::string>{"close", "close"}));
}

}  // namespace
}  // namespace swamp_screens_test
