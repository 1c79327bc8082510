// The don't-miss-out popup and its analytics: the first press of a showing only, the notify-me
// action run once and forgotten on deactivation, and the feature events in their order (open,
// show, close at the first showing; open, close after), with the seconds rounded half to even.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "notifications/DontMissOutPopup.h"
#include "notifications/DontMissOutTrackingService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/engine/Transform.h"
#include "platform/services/Services.h"
#include "platform/services/analytics/EmbeddedAnalyticsService.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "remote_config/BackendTestSupport.h"
#include "support/TempDir.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/UIAnimation.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;
using Tracking = DontMissOutTrackingService;

// Checks the popup's press rules and the feature events its tracking sends. The fixture fixes the
// device clock and starts an engine; a case shows the popup through the frame manager, presses
// buttons by name and reads the events back from the embedded analytics records. Open time comes
// from the device clock, which the cases move by hand, while frames only drive showing and hiding.
// Analytics exist only in cases that start them, so the popup is tested both with and without that
// layer.
TEST(DontMissOutTrackingRulesTest, SecondsOpenRoundHalfToEven) {
    const DateTime start(2026, 3, 2, 8, 0, 0, DateTimeKind::Local);
    // Exact halves go to the even neighbour: 500 ms gives 0, 1500 and 2500 both give 2, and 3500
    // gives 4, while 501 is past the half and gives 1. A clock moved back by 2000 ms gives 0, not
    // a negative time.
    const struct {
        int64_t millis;
        int32_t seconds;
    } cases[] = {{0, 0}, {499, 0}, {500, 0}, {501, 1}, {1500, 2}, {2500, 2}, {3500, 4}, {4499, 4}, {-2000, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Tracking::OpenSeconds(start, start.Add(TimeSpan::FromMilliseconds(c.millis))), c.seconds) << c.millis;
    // The minimum date stands for a popup that was never opened. The span from it is far too long
    // for an int32_t count of seconds, so it has to be caught before the conversion.
    EXPECT_EQ(Tracking::OpenSeconds(DateTime::MinValue(), start), 0) << "never stamped";
}

class DontMissOutTest : public ::testing::Test {
  protected:
    // The clock is fixed before the engine starts, so nothing in a case sees the real time.
    void SetUp() override {
        platform::DeviceClock::SetUtcNow(DateTime(2026, 3, 2, 1, 0, 0, DateTimeKind::Utc));
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        DontMissOutPopup::RegisterTemplate();
    }
    // Tracking is reset while the engine still exists; the services and the clock follow once it
    // is gone.
    void TearDown() override {
        Tracking::ResetForTests();
        engine.reset();
        platform::Services::Reset();
        platform::DeviceClock::Reset();
    }
    // Calling Instance creates the analytics layer. Whatever it records while starting is cleared,
    // so a case sees only the popup's own events.
    static void StartAnalytics() {
        Metricove::Instance();
        platform::Services::EmbeddedAnalytics().ClearRecords();
    }
    // Without an action Init is not called at all, which lets a case show a reused popup and check
    // that no earlier action is left in it.
    DontMissOutPopup* Show(std::function<void()> onNotifyMe = nullptr) {
        DontMissOutPopup* popup = FrameManager::Instance()->Push<DontMissOutPopup>(
            [&onNotifyMe](DontMissOutPopup* p) {
                if (onNotifyMe) p->Init(onNotifyMe);
            });
        engine->RunFrames(2);
        return popup;
    }
    // Shrinks the popup over 0.5 s, about 30 frames at 60 per second. The host object is a child
    // of the popup, so it belongs to the popup it animates.
    static UIAnimation* SlowHide(DontMissOutPopup& popup) {
        auto* host = platform::GameObject::Create("SlowHide", &popup.transform());
        auto* animation = host->AddComponent<UIAnimation>();
        auto* scale = host->AddComponent<UIScale>();
        scale->duration = 0.5f;
        scale->from = {1, 1, 1};
        scale->to = {0, 0, 0};
        scale->target = &popup.transform();
        animation->transitions.push_back(scale);
        return animation;
    }
    // Presses a button the way the host does: by its child name under the panel.
    static void Press(DontMissOutPopup* popup, const char* name) {
        platform::Transform* child = popup->transform().Find(std::string("Panel/") + name);
        // A failed ASSERT leaves only this helper, not the case that called it, so the case runs
        // on after the failure is recorded.
        ASSERT_NE(child, nullptr) << name;
        auto* button = child->gameObject().GetComponent<KitButton>();
        ASSERT_NE(button, nullptr) << name;
        // Calls the button's event directly, past any input blocking, so a press during the hide
        // reaches the popup and the popup itself must refuse it.
        button->OnClicked.Invoke();
    }
    // The feature events of `notification` sent, in order, with show index and time of a show.
    static std::vector<std::string> FeatureEvents() {
        std::vector<std::string> out;
        for (const platform::AnalyticsRecord& r : platform::Services::EmbeddedAnalytics().Records()) {
            // Searching backwards from position 0 can match only at the start, so this keeps names
            // that begin with the prefix.
            if (r.kind != platform::AnalyticsRecord::Kind::Event || r.name.rfind("feature_", 0) != 0) continue;
            const platform::AnalyticsParameter* name = r.Find("name");
            if (!name || name->Text() != "notification") continue;
            std::string line = r.name;
            if (r.name == "feature_show") {
                // A parameter that is missing is written as "-", so it shows up in the comparison
                // and does not vanish from the line.
                for (const char* p : {"show_index", "time", "first_action"}) {
                    const platform::AnalyticsParameter* v = r.Find(p);
                    line += std::string(" ") + p + "=" +
                            (!v ? "-" : v->IsText() ? v->Text() : std::to_string(v->Long()));
                }
            }
            out.push_back(line);
        }
        return out;
    }

    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(DontMissOutTest, OnlyTheFirstPressOfAShowingCounts) {
    const struct {
        const char* first;
        const char* second;
        int actions;
    } cases[] = {
        {"BtnNotifyMe", "BtnNoThanks", 1},
        {"BtnNotifyMe", "BtnNotifyMe", 1},
        {"BtnNoThanks", "BtnNotifyMe", 0},
        {"BtnClose", "BtnNotifyMe", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        int actions = 0;
        // The action refers to a counter that lives for one round only, so the popup must have
        // dropped it by the end of the round, as the last check makes sure.
        DontMissOutPopup* popup = Show([&actions] { ++actions; });
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(popup->IsClicked());
        // A hide that takes a while, so the second press lands on a popup still on screen.
        popup->hideAnimation = SlowHide(*popup);
        Press(popup, c.first);
        // Two frames are well inside the half-second hide, so the popup is still visible for the
        // second press; the 60 frames after that press cover the rest.
        engine->RunFrames(2);
        ASSERT_TRUE(popup->gameObject().activeSelf()) << "still hiding";
        Press(popup, c.second);
        engine->RunFrames(60);
        EXPECT_EQ(actions, c.actions);
        EXPECT_FALSE(popup->gameObject().activeSelf());
        EXPECT_FALSE(popup->HasNotifyMeAction()) << "forgotten once hidden";
    }
}

TEST_F(DontMissOutTest, ADeactivatedPopupForgetsItsActionAndTheNextShowingTakesPressesAgain) {
    int actions = 0;
    DontMissOutPopup* popup = Show([&actions] { ++actions; });
    ASSERT_NE(popup, nullptr);
    // Switched off directly, without a button or a close, so forgetting the action must depend on
    // deactivation and not on the hide path.
    popup->gameObject().SetActive(false);
    EXPECT_FALSE(popup->HasNotifyMeAction());

    DontMissOutPopup* again = Show();  // reused, no Init this time
    ASSERT_EQ(again, popup);
    Press(again, "BtnNotifyMe");
    engine->RunFrames(60);
    EXPECT_EQ(actions, 0) << "the earlier showing's action is not run";
    EXPECT_TRUE(again->IsClicked());
}

TEST_F(DontMissOutTest, TheFirstShowingSendsOpenShowCloseAndLaterOnesOpenClose) {
    backend_test::RunUntilReady(*engine);
    StartAnalytics();
    DontMissOutPopup* popup = Show();
    ASSERT_NE(popup, nullptr);
    // Only the open event is out so far. The show event carries the open time and the first
    // action, so it has to wait until the popup is pressed.
    EXPECT_EQ(FeatureEvents(), (std::vector<std::string>{"feature_open"}));
    // Exactly two and a half seconds, which rounds to the even 2 expected below; ordinary rounding
    // would give 3.
    platform::DeviceClock::Advance(TimeSpan::FromMilliseconds(2500));
    Press(popup, "BtnNotifyMe");
    engine->RunFrames(60);
    EXPECT_EQ(FeatureEvents(), (std::vector<std::string>{"feature_open",
                                                         "feature_show show_index=1 time=2 first_action=proceed",
                                                         "feature_close"}));

    platform::Services::EmbeddedAnalytics().ClearRecords();
    popup = Show();
    // The 7 s appear nowhere, because only the first showing sends a show event. The show index
    // stays at 1 for the same reason.
    platform::DeviceClock::Advance(TimeSpan::FromSeconds(7));
    Press(popup, "BtnClose");
    engine->RunFrames(60);
    EXPECT_EQ(FeatureEvents(), (std::vector<std::string>{"feature_open", "feature_close"}));
    EXPECT_EQ(Metricove::Data().GetFeatureData(FeatureType::notification)->ShowIndex, 1);
}

// With no open before it, there is no showing to close, so even a direct call must send nothing.
TEST_F(DontMissOutTest, ACloseWithoutAShowingSendsNothing) {
    backend_test::RunUntilReady(*engine);
    StartAnalytics();
    Tracking::TrackClosed(true);
    EXPECT_TRUE(FeatureEvents().empty());
}

// StartAnalytics is left out on purpose. Tracking has to check whether the layer exists, because
// asking for its instance would create it.
TEST_F(DontMissOutTest, WithoutTheAnalyticsLayerThePopupStillWorks) {
    ASSERT_FALSE(Metricove::Exists());
    int actions = 0;
    DontMissOutPopup* popup = Show([&actions] { ++actions; });
    ASSERT_NE(popup, nullptr);
    Press(popup, "BtnNotifyMe");
    engine->RunFrames(60);
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(Metricove::Exists()) << "tracking never creates the layer";
    EXPECT_TRUE(platform::Services::EmbeddedAnalytics().Records().empty());
}

TEST(DontMissOutTextsTest, EveryShippedLanguageHasThePopupsTexts) {
    platform::LocalizationManager tables;
    // Stops the test if no tables were loaded; with no languages the loop below would have nothing
    // to check and would pass.
    ASSERT_GT(tables.LoadFrom(platform::Resources::DefaultRoot() / "Localization"), 0u);
    for (const std::string& language : tables.EnabledLanguages())
        for (const char* term : {DontMissOutPopup::TitleTerm, DontMissOutPopup::BodyTerm,
                                 DontMissOutPopup::NotifyMeTerm, DontMissOutPopup::NoThanksTerm})
            EXPECT_TRUE(tables.HasTranslation(term, language)) << language << " " << term;
}

}  // namespace
