// The nightmare level popups: one press per showing; the quit and offline actions run once the
// popup has hidden, never for a later showing that was not given one; the lose popup's share and
// single way home; the start popup's answer; the tutorial's late close button; the intro animation.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/RuzIRE.h"
#include "ads/audio/OdeeoAds.h"
#include "boot/RecordingEntry.h"
#include "events/nightmare/DizivUdedaruveAttempt.h"
#include "events/nightmare/NightmareOutcomeHooks.h"
#include "events/nightmare/ui/NightmareLosePopup.h"
#include "events/nightmare/ui/NightmareOfflinePopup.h"
#include "events/nightmare/ui/NightmareQuitPopup.h"
#include "events/nightmare/ui/NightmareSpineIntro.h"
#include "events/nightmare/ui/NightmareStartPopup.h"
#include "events/nightmare/ui/NightmareTutorialPopup.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "level_flow/outcome/OutcomeHooks.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/anim/SkeletonData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/support/InstantPopups.h"

namespace {

// Builds a popup straight from its template and leaves the template registry as it was found.
// Gives null when the template does not build or its root lacks the component, so callers assert
// on the result before using it.
template <class T>
T* Build() {
    // Sampled before RegisterTemplates, because afterwards the name is registered either way. A
    // template that was there already stays; one added here is removed again once the root has
    // been built from it.
    const bool had = platform::Templates::Has(T::TemplateName);
    T::RegisterTemplates();
    platform::GameObject* root = platform::Templates::Build(T::TemplateName);
    if (!had) platform::Templates::Unregister(T::TemplateName);
    return root ? root->GetComponent<T>() : nullptr;
}

TEST(NightmareLevelPopups, APressRunsItsActionOnceAfterTheHideAndOnlyForItsShowing) {
    platform::Engine engine;
    auto* quit = Build<NightmareQuitPopup>();
    auto* offline = Build<NightmareOfflinePopup>();
    ASSERT_NE(quit, nullptr);
    ASSERT_NE(offline, nullptr);

    // A case presses two buttons in one showing and counts how often the action ran. In "ok then
    // close" both callbacks of the quit popup are the same counting action, so a second press that
    // got through would make the count 2.
    struct Case {
        std::string name;
        std::function<void(std::function<void()>)> init;
        std::function<void()> show;
        platform::Button* first;
        platform::Button* second;
        platform::GameObject* popup;
        int expected;
    } cases[] = {
        {"quit: ok then close", [quit](auto a) { quit->Init(a, a); }, [quit] { quit->Show(); },
         quit->btnOk.Get(), quit->btnClose.Get(), &quit->gameObject(), 1},
        {"quit: return runs the return action", [quit](auto a) { quit->Init(nullptr, a); }, [quit] { quit->Show(); },
         quit->btnReturn.Get(), quit->btnOk.Get(), &quit->gameObject(), 1},
        {"quit: close is a return", [quit](auto a) { quit->Init(nullptr, a); }, [quit] { quit->Show(); },
         quit->btnClose.Get(), quit->btnReturn.Get(), &quit->gameObject(), 1},
        {"offline: ok twice", [offline](auto a) { offline->Init(a); }, [offline] { offline->Show(); },
         offline->btnOk.Get(), offline->btnOk.Get(), &offline->gameObject(), 1},
        {"offline: close only closes", [offline](auto a) { offline->Init(a); }, [offline] { offline->Show(); },
         offline->btnClose.Get(), offline->btnOk.Get(), &offline->gameObject(), 0},
    };
    for (Case& c : cases) {
        ASSERT_NE(c.first, nullptr) << c.name;
        ASSERT_NE(c.second, nullptr) << c.name;
        // The showing is opened first and given its action afterwards, so the action belongs to
        // this showing and to no other.
        c.show();
        int runs = 0;
        // The action notes whether the popup was already off at the moment it ran. Both locals are
        // captured by reference and live for one pass of the loop, so an action kept into the next
        // case would write to dead variables.
        bool hiddenWhenRun = false;
        platform::GameObject* popup = c.popup;
        c.init([&runs, &hiddenWhenRun, popup] {
            ++runs;
            hiddenWhenRun = !popup->activeSelf();
        });
        c.first->Press();
        // Straight to its listeners: the first press may already have switched the popup off,
        // and a switched-off button takes no press, so only the popup's own guard is tested.
        c.second->onClick.Invoke();
        // The action waits for the hide, so a frame is run before the count is read.
        engine.RunFrames(1);
        EXPECT_EQ(runs, c.expected) << c.name;
        // With an expected count of 0 the action does not run and hiddenWhenRun keeps its initial
        // false, so it is checked just for the cases that expect a run.
        if (c.expected > 0) {
            EXPECT_TRUE(hiddenWhenRun) << c.name << ": the action waits for the hide";
        }
        EXPECT_FALSE(popup->activeSelf()) << c.name;

        // Shown again without a new action: a press only closes it.
        c.show();
        // This showing got no init call. A popup that kept its old action would raise the count
        // here, for example from 1 to 2 in the first case.
        c.first->Press();
        engine.RunFrames(1);
        EXPECT_EQ(runs, c.expected) << c.name << ": the action went with the last showing";
        EXPECT_FALSE(popup->activeSelf()) << c.name;
    }
}

// Presses through the button component inside the kit button, so a button that is switched off
// ignores it. A failed assertion returns from this helper alone: the test is marked failed but its
// body carries on.
void Press(const platform::Ref<KitButton>& button) {
    ASSERT_TRUE(button && button->UiButton());
    button->UiButton()->Press();
}

// Looks at the whole parent chain, so a part that is on inside a switched-off popup counts as not
// shown. Null counts as not shown too.
bool Shown(const platform::Component* part) { return part && part->gameObject().activeInHierarchy(); }

// A nightmare level lost at 45.6 % (456 of 1000 pieces cleared), the event's outcome hooks wired,
// an entry that records scene changes, popups that show and hide at once.
class NightmareLosePopupTest : public ::testing::Test {
  protected:
    // The engine comes first because the objects below are created in it. The piece counts are set
    // before the tick, and the hooks are registered before a test asks for the popup.
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        instant.emplace();
        platform::GameObject::CreateWith<platform::RectTransform>("Popups")->AddComponent<FrameManager>();
        entry = platform::GameObject::Create("Entry")->AddComponent<test::RecordingEntry>();
        gm = platform::GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->initialRuviCount = 1000;
        // Cleared pieces are the initial count less the remaining one: 1000 - 544 = 456, a share
        // of 0.456.
        gm->countRuviRemain = 544;
        engine->Tick();
        RegisterNightmareOutcomeHooks();
        TempData::IsNightmareLevel = true;
    }
    // The hooks, the level flag, the sent events and the ad state are static and would leak into
    // the next test, so they are put back by hand. The engine goes last, after the popup override
    // that was set up on top of it.
    void TearDown() override {
        UnregisterNightmareOutcomeHooks();
        TempData::IsNightmareLevel = false;
        DizivUdedaruveAttempt::ResetForTests();
        RuzIRE::ClearSentEvents();
        OdeeoAds::ResetStatics();
        instant.reset();
        engine.reset();
    }
    // Counts the recorded events of one name; the comparison adds 1 for a match and 0 otherwise.
    // TearDown clears the record, so the count covers the current test.
    static int Sent(const std::string& name) {
        int n = 0;
        for (const auto& sent : RuzIRE::SentFirebaseEvents()) n += sent == name;
        return n;
    }

    // Declared before the engine so that it is destroyed after it: the engine's data directory
    // lies inside.
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    std::optional<test::InstantPopups> instant;
    platform::ScopedLogCapture log;
    test::RecordingEntry* entry = nullptr;
    GameManager* gm = nullptr;
};

TEST_F(NightmareLosePopupTest, TheLossShowsTheClearedShareAndHomeLeavesOnceAtOnce) {
    // The continue screen's way to the event's popup.
    ASSERT_TRUE(OutcomeHooks::nightmareShowLosePopup);
    ASSERT_TRUE(OutcomeHooks::nightmareShowLosePopup());
    auto* popup = FrameManager::Instance()->CheckShowingFrame<NightmareLosePopup>();
    ASSERT_NE(popup, nullptr);

    // 0.456 is 45.6 %, shown rounded as 46. The text has its final value at once, while the bar
    // starts at 0 and grows.
    EXPECT_EQ(popup->txtProgress->text(), "46%");
    EXPECT_FLOAT_EQ(popup->imgProgress->fillAmount(), 0.f) << "the bar fills from empty";
    // Half a second in, the bar must be strictly between empty and 0.456. The next step brings the
    // total to 1.1 s, by which time the fill has ended on the exact share, not on the rounded
    // 0.46.
    engine->Tick(0.5);
    const float half = popup->imgProgress->fillAmount();
    EXPECT_GT(half, 0.f);
    EXPECT_LT(half, 0.456f);
    engine->Tick(0.6);
    EXPECT_NEAR(popup->imgProgress->fillAmount(), 0.456f, 1e-4f);

    // The only button sits centred on its anchor, at the height the template gave it.
    auto* home = popup->btnHome->gameObject().GetComponent<platform::RectTransform>();
    EXPECT_FLOAT_EQ(home->anchoredPosition().x, 0.f);
    EXPECT_FLOAT_EQ(home->anchoredPosition().y, -480.f);

    ASSERT_TRUE(Shown(popup->loseSkeleton.Get()));
    Press(popup->btnHome);
    popup->OnHome();  // a second press in the same showing, past the hidden button
    // The event and the scene change are both counted, so a second OnHome that got past the
    // popup's guard would show as 2 events or as a second entry in the list.
    EXPECT_EQ(Sent(NightmareLosePopup::HomeEvent), 1);
    EXPECT_EQ(entry->changes, std::vector<std::string>{"Home (transition)"});
    EXPECT_FALSE(TempData::IsNightmareLevel) << "the run is over";
    EXPECT_FALSE(popup->gameObject().activeSelf());
    // Asks for the skeleton's own flag. Shown would be false here in any case, because the popup
    // around it is off.
    EXPECT_FALSE(popup->loseSkeleton->gameObject().activeSelf());
    EXPECT_FALSE(log->Contains(platform::LogType::Warning, "")) << "the shipped template is complete";
}

TEST_F(NightmareLosePopupTest, WithoutALevelManagerTheShareIsLeftAlone) {
    // The manager is gone before the popup is shown, so there are no piece counts to work out a
    // share from. From here on gm dangles and must not be used in this test.
    platform::Object::DestroyImmediate(&gm->gameObject());
    engine->Tick();
    ASSERT_TRUE(OutcomeHooks::nightmareShowLosePopup());
    auto* popup = FrameManager::Instance()->CheckShowingFrame<NightmareLosePopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->txtProgress->text(), "0%") << "the template's text";
    Press(popup->btnHome);
    // Home has to work without a level manager too, or the player would be stuck on the popup.
    EXPECT_EQ(entry->changes.size(), 1u);
}

// ProgressText needs no popup, so no engine is built. The edges show the rounding: 0.004 is 0.4 %
// and gives 0%, while 0.995 is 99.5 % and already gives 100%.
TEST(NightmareLosePopupText, TheShareIsAWholePercentage) {
    struct Case {
        float share;
        const char* text;
    } cases[] = {{0.456f, "46%"}, {0.f, "0%"}, {1.f, "100%"}, {0.004f, "0%"}, {0.995f, "100%"}};
    for (const Case& c : cases) EXPECT_EQ(NightmareLosePopup::ProgressText(c.share), c.text) << c.share;
}

TEST(NightmareStartPopup, StartIsTheOnlyYesAndEachShowingAsksAgain) {
    platform::Engine engine;
    auto* popup = Build<NightmareStartPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->btnClose) << "the start popup can be closed without starting";

    popup->Show();
    Press(popup->btnStart);
    // Close comes after Start in the same showing and must not take the yes back. The answer is
    // read after the popup has hidden, so it has to outlast the hide.
    Press(popup->btnClose);  // the showing took its press
    EXPECT_TRUE(popup->StartClicked());
    EXPECT_FALSE(popup->gameObject().activeSelf());

    popup->Show();
    EXPECT_FALSE(popup->StartClicked()) << "a new showing asks again";
    // The reverse order: Close uses up the showing, so the Start press that follows must not turn
    // the answer into a yes.
    Press(popup->btnClose);
    Press(popup->btnStart);
    EXPECT_FALSE(popup->StartClicked()) << "closed without Start";
    EXPECT_FALSE(popup->gameObject().activeSelf());
}

TEST(NightmareTutorialPopup, TheCloseButtonWaitsOneFrameAndTheAnimationInGameTime) {
    platform::Engine engine;
    auto* popup = Build<NightmareTutorialPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->animator);
    // The expected wait is read from the animator itself, so the steps below follow the template
    // if its animation changes length.
    const float length = popup->animator->GetCurrentAnimatorStateInfo(0).length;
    // The steps below are 0.1 s and then length - 0.2 s, so the length has to be comfortably above
    // 0.2 s for the second one to be a real step.
    ASSERT_GT(length, 0.5f);

    popup->Show();
    EXPECT_FALSE(Shown(popup->btnClose.Get()));
    engine.Tick(0.1);  // the frame waited, then the state's length
    // Brings the time since Show to length - 0.1 s. For a state of 1 s that is 0.1 + 0.8 = 0.9 s,
    // still too early for the button.
    engine.Tick(length - 0.2);
    EXPECT_FALSE(Shown(popup->btnClose.Get())) << "still explaining";
    engine.Tick(0.25);
    // The step before took the clock past the end, to 1.15 s for a state of 1 s. This short one
    // leaves a frame for the waiting routine to resume.
    engine.Tick(0.01);
    ASSERT_TRUE(Shown(popup->btnClose.Get()));
    Press(popup->btnClose);
    EXPECT_FALSE(popup->gameObject().activeSelf());

    // Without an animation state machine the button shows after one frame.
    popup->animator = nullptr;
    popup->Show();
    EXPECT_FALSE(Shown(popup->btnClose.Get()));
    engine.Tick(0.01);
    // Two steps of 0.01 s are far shorter than the animation, so a button that shows now cannot
    // have waited for its length.
    engine.Tick(0.01);
    EXPECT_TRUE(Shown(popup->btnClose.Get()));
}

TEST(NightmareSpineIntro, TheIntroPlaysOnceThenTheIdleLoopsFromTheFirstFrame) {
    platform::Engine engine;
    platform::SkeletonDescription description;
    description.name = "Intro";
    description.animations = {{"Start", 1.f}, {"Idle", 2.f}};
    auto asset = platform::SkeletonDataAsset::Create(description);

    // The cases are both names given, no intro, and no idle. Without an intro the idle is the
    // first entry and loops; without an idle the intro plays once with nothing behind it.
    struct Case {
        const char* start;
        const char* idle;
        const char* first;
        bool firstLoops;
        const char* queued;  // empty: nothing queued
    } cases[] = {
        {"Start", "Idle", "Start", false, "Idle"},
        {"", "Idle", "Idle", true, ""},
        {"Start", "", "Start", false, ""},
    };
    for (const Case& c : cases) {
        auto* object = platform::GameObject::CreateWith<platform::RectTransform>("Skeleton");
        // Switched off before Play, so the check below proves that Play turns the object on
        // itself.
        object->SetActive(false);
        auto* graphic = object->AddComponent<platform::SkeletonGraphic>();
        graphic->SetSkeletonDataAsset(asset);
        NightmareSpineIntro::Play(graphic, c.start, c.idle);
        EXPECT_TRUE(object->activeSelf()) << c.start << "/" << c.idle;
        ASSERT_TRUE(graphic->IsValid());
        auto current = graphic->animationState()->GetCurrent(0);
        ASSERT_TRUE(current && current->animation()) << c.start << "/" << c.idle;
        EXPECT_EQ(current->animation()->name(), c.first);
        EXPECT_EQ(current->loop(), c.firstLoops);
        // The entry queued behind the current one on track 0. It is there from the start, so the
        // idle can be checked without running the intro to its end.
        const auto& next = current->next();
        // Tests the first character, so an empty name means that no entry may be queued.
        if (*c.queued) {
            ASSERT_TRUE(next && next->animation());
            EXPECT_EQ(next->animation()->name(), c.queued);
            EXPECT_TRUE(next->loop());
        } else {
            EXPECT_FALSE(next) << c.start << "/" << c.idle;
        }
        NightmareSpineIntro::Hide(graphic);
        EXPECT_FALSE(object->activeSelf());
        platform::Object::DestroyImmediate(object);
    }
    // Nothing to play on: no graphic.
    NightmareSpineIntro::Play(nullptr, "Start", "Idle");
    // There is nothing to expect afterwards: the two calls pass by returning without touching the
    // null graphic.
    NightmareSpineIntro::Hide(nullptr);
}

}  // namespace
