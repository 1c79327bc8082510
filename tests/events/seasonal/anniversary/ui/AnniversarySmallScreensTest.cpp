// The anniversary's small screens on the engine's frame clock, over a level-30 player with the
// event switched on, joined to a cycle running now and a live session on the shipped boards: the
// home button's collect animation ("+N", the gate hold, the sound) and its one-second poll, its
// tap; the end popup's case names; the quit popup whose close quits; the start popup leading into
// the board while the home flow waits at its step; the countdown on a clock turned back; and the
// tutorial's trace from the blocked board to the hand consumed by the first hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/RuzIRE.h"
#include "events/CycleManagerTestSupport.h"
#include "events/EventCycleRemoteLifecycles.h"
#include "events/seasonal/anniversary/AnniversaryService.h"
#include "events/seasonal/anniversary/AnniversaryTimeProvider.h"
#include "events/seasonal/anniversary/ui/AnniversaryButton.h"
#include "events/seasonal/anniversary/ui/AnniversaryEndPopup.h"
#include "events/seasonal/anniversary/ui/AnniversaryEndQuitPopup.h"
#include "events/seasonal/anniversary/ui/AnniversaryPopup.h"
#include "events/seasonal/anniversary/ui/AnniversaryStartPopup.h"
#include "events/seasonal/anniversary/ui/AnniversaryTimerEvent.h"
#include "events/seasonal/anniversary/ui/AnniversaryTutorialFlow.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "framework/util/TextFormatUtils.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeAutoPopupGate.h"
#include "home/flow/HomeFlowManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/store/DeviceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using cycle_test::Local;

// The board as far as these screens see it: it shows and hides, nothing more.
class StandInBoard : public AnniversaryPopup {
  public:
    // Goes directly to FrameBase and skips the real board's own override, so the frame and its
    // callback still work without any board content.
    void OnShow(std::function<void()> onCompleted, bool instant) override {
        FrameBase::OnShow(std::move(onCompleted), instant);
    }
    // Hiding also takes the plain frame path, which lets the tests close the board and watch what
    // the home button or the flow does in response.
    void Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) override {
        FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
    }
};

// The start step as the flow knows it (by its class name): it opens the start popup with its
// set-up and waits until it has hidden.
class AnniversaryStartStepSO : public HomeFlowStepSO {
  public:
    // This step can run whenever the flow asks, so a test that holds it in a profile is sure to
    // reach OnExecute.
    bool OnCanExecute() override { return SetResultOk(0); }
    platform::Routine OnExecute() override {
        AnniversaryStartPopup* popup = FrameManager::Instance()->Push<AnniversaryStartPopup>(
            AnniversaryStartPopup::TemplateName, [](AnniversaryStartPopup* start) { start->Init(); });
        // With no popup there is nothing to wait for: the step ends at once and the flow is not
        // stuck on it.
        if (!popup) co_return;
        // The flag is shared by the coroutine and the hide callback. Each holds its own reference,
        // so the callback may still write to it if the coroutine has gone first.
        auto closed = std::make_shared<bool>(false);
        popup->SetActionHide([closed](FrameBase*) { *closed = true; });
        while (!*closed) co_await platform::WaitForNextFrame{};
    }
};

// Has no behaviour of its own; it is the component on which the flow's coroutine is started.
class FlowHost : public platform::Behaviour {};

// SetUp checks these names before registering, so that TearDown removes just the templates that
// were absent and leaves the others registered.
constexpr const char* kOwnTemplates[] = {AnniversaryStartPopup::TemplateName, AnniversaryEndPopup::TemplateName,
                                         AnniversaryEndQuitPopup::TemplateName,
                                         AnniversaryTutorialPopup::TemplateName};

// Each test starts inside a joined cycle with its payload made, but with the mini-game not yet
// started. Tests that need pickaxes or a tutorial on the board call StartMinigameSession
// themselves, while the start popup's test leaves that to the popup's set-up.
class AnniversaryScreensTest : public cycle_test::CycleManagerTest {
  protected:
    void SetUp() override {
        CycleManagerTest::SetUp();
        // The clock is set before the manager is made, so the join falls inside the running cycle:
        // 16 December lies between Monday the 14th and Monday the 21st, both at 08:00.
        SetLocalNow(Local(2026, 12, 16, 10));  // a Wednesday
        GameData::Instance()->level = 30;
        engine->Store()->SetInt("birthday_box", 1);
        EventCycleRemoteLifecycles::singleEventCycle["birthday_box"] = EventCycleRemoteSingleData{};
        ResetStatics();
        // The cycle runs from Monday 08:00 to the next Monday 08:00.
        MakeManager({cycle_test::Config("birthday_box", cycle_test::ContinuousMonday())});
        // The order matters: joining produces the snapshot, and the payload is made from the
        // snapshot. Each step is asserted, because the next has nothing to work on if it fails.
        ASSERT_TRUE(manager->EnsureJoined("birthday_box"));
        UserEventCycleSnapshot snapshot;
        ASSERT_TRUE(manager->TryGetJoinedSnapshot("birthday_box", snapshot));
        AnniversaryService::InitPayload(snapshot);
        ASSERT_TRUE(AnniversaryService::FindPayload());
        // The session's end in Unix seconds, taken from the payload and not computed again here.
        // The poll and countdown tests place the clock relative to it.
        endUnix = AnniversaryService::FindPayload()->endEventUnixTime;
        audio = platform::GameObject::Create("Audio")->AddComponent<SettingManager>();
        // Counts how often the gate lets the home flow go on, which tests read to see that a hold
        // really delayed it.
        HomeAutoPopupGate::Init([this] { ++gateFired; });
        for (const char* name : kOwnTemplates)
            if (!platform::Templates::Has(name)) added.push_back(name);
        AnniversaryStartPopup::RegisterTemplates();
        AnniversaryEndPopup::RegisterTemplates();
        AnniversaryEndQuitPopup::RegisterTemplates();
        AnniversaryTutorialPopup::RegisterTemplates();
        boardWasRegistered = platform::Templates::Has(AnniversaryPopup::TemplateName);
    }
    void TearDown() override {
        // The gate's callback captures this fixture, so it is dropped before the fixture goes
        // away.
        HomeAutoPopupGate::Init(nullptr);
        // The board's own template back as it was.
        platform::Templates::Unregister(AnniversaryPopup::TemplateName);
        if (boardWasRegistered) AnniversaryPopup::RegisterTemplates();
        ResetStatics();
        CycleManagerTest::TearDown();
        // Only names that SetUp found missing are in this list; templates that were registered
        // earlier stay for whoever registered them.
        for (const std::string& name : added) platform::Templates::Unregister(name);
    }
    // Runs at both ends of a test: at the start against values left by earlier tests, at the end
    // so that this test leaves none. These are process-wide statics that a new fixture object
    // doesn't clear.
    static void ResetStatics() {
        AnniversaryTimeProvider::ResetRunState();
        AnniversaryService::SetNextFeatureOpenTypeMetricove(FeatureData::OpenTypeEnum::Auto);
        TempData::IsTimeSkipper = false;
        TempData::PreAnniversaryPickaxesCollected = 0;
        KitTooltipManager::ResetForTests();
        RuzIRE::ClearSentEvents();
    }
    // The board's template is the stand-in while this test runs (the real one is put back).
    static void UseStandInBoard() {
        platform::Templates::Unregister(AnniversaryPopup::TemplateName);
        UiTemplate::RegisterOnce(AnniversaryPopup::TemplateName, [](platform::GameObject& root) {
            root.AddComponent<StandInBoard>();
            root.SetActive(false);
        });
    }
    // Counts exact names since the last ClearSentEvents, so a test that loops over cases must
    // clear the list in each pass to expect 1 again.
    static int Sent(const std::string& event) {
        const auto& sent = RuzIRE::SentFirebaseEvents();
        return static_cast<int>(std::count(sent.begin(), sent.end(), event));
    }
    // Unlike the sent events this list is not cleared by the tests, so the count covers everything
    // played since SetUp.
    int Sounds(EnumAudio sound) const {
        const auto& played = audio->PlayedSounds();
        return static_cast<int>(std::count(played.begin(), played.end(), sound));
    }
    static void SetNowUnix(int64_t unix) { platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(unix)); }

    // The home button with the parts the home screen's template gives it: a button, its dot, the
    // count and an animator whose collect state lasts one second.
    AnniversaryButton* MakeButton(bool withAnimator = true) {
        auto* screen = platform::GameObject::CreateWith<platform::RectTransform>("Home");
        // The screen stays inactive while the parts are added and wired. Activating it at the end
        // brings the button up with its dot, text and animator already in place.
        screen->SetActive(false);
        platform::Button* face = UiTemplate::ButtonChild(*screen, "BtnAnniversary");
        platform::GameObject* dot = UiTemplate::Child(face->gameObject(), "AnniversaryNotiIcon");
        platform::Text* count = UiTemplate::TextChild(face->gameObject(), "TxtPickaxes");
        auto* button = face->gameObject().AddComponent<AnniversaryButton>();
        if (withAnimator) {
            using D = platform::AnimatorControllerDescription;
            D d;
            d.name = "AnniversaryButtonTest";
            // The second state takes its name from the button's own field, so the button must
            // exist before the controller is described. Its length of 1 s is what the timings in
            // the tests are measured against.
            d.layers = {D::Layer({D::State::WithLength("Idle", 1.f),
                                  D::State::WithLength(button->collectAnimationState, 1.f)})};
            auto* animator = face->gameObject().AddComponent<platform::Animator>();
            animator->SetRuntimeAnimatorController(platform::RuntimeAnimatorController::Create(d));
            button->animator = animator;
        }
        button->notiIcon = dot;
        button->txtPickaxes = count;
        screen->SetActive(true);
        return button;
    }

    int64_t endUnix = 0;
    SettingManager* audio = nullptr;
    int gateFired = 0;
    std::vector<std::string> added;
    bool boardWasRegistered = false;
};

// ---------------------------------------------------------------- the home button

TEST_F(AnniversaryScreensTest, TheCollectAnimationShowsTheLastWinsCountAndHoldsTheGateForItsLength) {
    AnniversaryButton* button = MakeButton();
    ASSERT_TRUE(button->gameObject().activeInHierarchy()) << "the session's icon shows";
    EXPECT_TRUE(button->notiIcon->activeSelf()) << "5 pickaxes to spend";
    // Two levels won with 2 and 3 pickaxes: the count holds the last grant.
    TempData::PreAnniversaryPickaxesCollected = 2;
    TempData::PreAnniversaryPickaxesCollected = 3;
    // A second holder keeps the gate closed while the test looks at the button's own hold. Once it
    // is disposed, the animation alone stands between the flow and the gate's callback.
    HomeAutoPopupGate::GateHandle homeHold = HomeAutoPopupGate::Acquire("home");
    int completed = 0;
    ASSERT_TRUE(button->TryPlayCollectAnimation([&completed] { ++completed; }));
    // The text shows the count pending at the call, 3 and not 2 + 3. That count is taken to 0 at
    // the same time, so a second call has nothing to play.
    EXPECT_EQ(button->txtPickaxes->text(), "+3");
    EXPECT_EQ(TempData::PreAnniversaryPickaxesCollected, 0);
    EXPECT_EQ(Sounds(EnumAudio::candy_collect), 1);
    EXPECT_EQ(HomeAutoPopupGate::TagHolds(AnniversaryButton::GateTag), 1);
    homeHold.Dispose();

    // Stops 0.1 s short of the one-second state, and the next run goes to 1.1 s. The completion
    // and the release of the gate must both fall between the two.
    engine->RunSeconds(0.9);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(gateFired, 0) << "the flow waits for the animation";
    engine->RunSeconds(0.2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(HomeAutoPopupGate::TagHolds(AnniversaryButton::GateTag), 0);
    EXPECT_EQ(gateFired, 1);

    // Nothing collected: nothing plays.
    EXPECT_FALSE(button->TryPlayCollectAnimation([&completed] { ++completed; }));
    // Longer than the whole animation, so a completion that came late in spite of the false result
    // would be counted.
    engine->RunSeconds(1.2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Sounds(EnumAudio::candy_collect), 1);
}

TEST_F(AnniversaryScreensTest, WithoutItsPartsTheAnimationIsSkippedButTheCountIsStillReset) {
    struct Case {
        const char* what;
        bool animator;
        bool text;
        std::string state;
    };
    const Case cases[] = {
        {"no animator", false, true, "Btn_Trinkets_Getcoin"},
        {"no count text", true, false, "Btn_Trinkets_Getcoin"},
        {"no state name", true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnniversaryButton* button = MakeButton(c.animator);
        // Clears the reference only; the text object itself remains in the button's hierarchy.
        if (!c.text) button->txtPickaxes.Reset();
        button->collectAnimationState = c.state;
        TempData::PreAnniversaryPickaxesCollected = 2;
        bool completed = false;
        // False means that nothing was started and the callback will not be called, so whoever
        // counts running animations must finish its own count.
        EXPECT_FALSE(button->TryPlayCollectAnimation([&completed] { completed = true; }));
        // The pending count goes to 0 even though nothing was shown; otherwise these 2 pickaxes
        // would turn up in some later animation.
        EXPECT_EQ(TempData::PreAnniversaryPickaxesCollected, 0);
        EXPECT_FALSE(button->HoldsGate());
        engine->RunSeconds(1.2);
        EXPECT_FALSE(completed) << "the caller finishes its own count";
    }
    EXPECT_EQ(Sounds(EnumAudio::candy_collect), 0);
}

TEST_F(AnniversaryScreensTest, ThePollHidesTheButtonAtTheSessionsEndAndAnAnimationCutShortReleasesTheGate) {
    AnniversaryButton* button = MakeButton();
    ASSERT_TRUE(button->IsPolling());
    // Shifts the two timers against each other: the poll is due at 1.0 s, while an animation
    // started now would end at 1.5 s.
    engine->RunSeconds(0.5);
    TempData::PreAnniversaryPickaxesCollected = 1;
    int completed = 0;
    ASSERT_TRUE(button->TryPlayCollectAnimation([&completed] { ++completed; }));

    // The icon shows until a second before the session's end, asked once per second; the poll
    // comes before the animation's end.
    SetNowUnix(endUnix - 1);
    // Brings the time to 0.8 s, before the next poll, so the button still stands although its
    // session is all but over. The run after it reaches 1.1 s and passes the poll.
    engine->RunSeconds(0.3);
    EXPECT_TRUE(button->gameObject().activeSelf()) << "not asked again yet";
    engine->RunSeconds(0.3);
    EXPECT_FALSE(button->gameObject().activeSelf());
    EXPECT_FALSE(button->IsPolling());
    // The animation had played only about half of its second when the button was hidden. Being cut
    // short must still complete it and free the gate, or the home flow would wait for good.
    EXPECT_EQ(completed, 1) << "the home screen is told the animation ended";
    EXPECT_EQ(HomeAutoPopupGate::TagHolds(AnniversaryButton::GateTag), 0);
    EXPECT_EQ(gateFired, 1);
    // Runs past the moment at which the animation would have ended by itself, to show that the
    // completion isn't given twice.
    engine->RunSeconds(1.5);
    EXPECT_EQ(completed, 1) << "once";
}

TEST_F(AnniversaryScreensTest, ATapOpensTheBoardOrSaysWhyNot) {
    UseStandInBoard();
    AnniversaryService::StartMinigameSession();
    AnniversaryButton* button = MakeButton();
    platform::Button* face = button->gameObject().GetComponent<platform::Button>();

    // With this flag set a tap gets the date and time message in place of the board.
    TempData::IsTimeSkipper = true;
    face->Press();
    EXPECT_EQ(KitTooltipManager::Shown(),
              std::vector<std::string>{TMPLocalizeUtils::GetLocalizedString("EVENT_MISMATCH_DATE_TIME")});
    EXPECT_EQ(FrameManager::Instance()->CheckShowingFrame<AnniversaryPopup>(), nullptr);
    TempData::IsTimeSkipper = false;

    face->Press();
    // Exactly one, although the button was pressed twice: the tap that was turned away is not
    // counted as a click.
    EXPECT_EQ(Sent("birthday_box_home_icon_click"), 1);
    AnniversaryPopup* board = FrameManager::Instance()->CheckShowingFrame<AnniversaryPopup>();
    ASSERT_NE(board, nullptr);
    // Spending the last pickaxes on the board: the dot goes when the board closes.
    AnniversaryService::SetPickaxesForDevTool(0);
    // Lit by hand after the balance went to 0, so that it can only go out through the refresh that
    // follows the board's closing.
    button->notiIcon->SetActive(true);
    board->Hide(nullptr, true);
    EXPECT_FALSE(button->notiIcon->activeSelf());

    // The event over (finished) while the button still shows: it says so and opens nothing.
    KitTooltipManager::ResetForTests();
    AnniversaryService::MarkSessionFinished();
    face->Press();
    // The whole list is compared, so the earlier messages had to be cleared first, and any extra
    // tooltip would fail the check.
    EXPECT_EQ(KitTooltipManager::Shown(), std::vector<std::string>{AnniversaryButton::NotActiveText});
    EXPECT_EQ(FrameManager::Instance()->CheckShowingFrame<AnniversaryPopup>(), nullptr);
    EXPECT_EQ(Sent("birthday_box_home_icon_click"), 1);
}

// ---------------------------------------------------------------- end and quit

TEST_F(AnniversaryScreensTest, TheEndPopupNamesItsCaseOnSetUpAndOnTheButtonTappedThenRunsItsAction) {
    using Case = AnniversaryEndPopup::EndCase;
    // The last row casts 7, which is none of the named cases, and expects the fallback name d. The
    // letters end up in event names, as in birthday_box_end_case_a.
    struct Row {
        Case endCase;
        const char* name;
    };
    const Row rows[] = {{Case::HasPickaxesStageIncomplete, "a"},
                        {Case::CompletedAllStagesWithUnclaimedRewards, "b"},
                        {Case::NoPickaxesWithUnclaimedRewards, "c"},
                        {Case::NoPickaxesNoRewards, "d"},
                        {static_cast<Case>(7), "d"}};
    for (const Row& row : rows) {
        for (bool close : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (close ? " close" : " continue"));
            EXPECT_EQ(AnniversaryEndPopup::GetTrackingName(row.endCase), row.name);
            // Ten passes run, five cases by two buttons, and each expects its events exactly once,
            // so the list starts empty every time.
            RuzIRE::ClearSentEvents();
            std::vector<std::string> ran;
            auto* popup = FrameManager::Instance()->Push<AnniversaryEndPopup>(
                AnniversaryEndPopup::TemplateName, [&ran, &row](AnniversaryEndPopup* end) {
                    end->Init(
                        row.endCase, [&ran] { ran.push_back("continue"); }, [&ran] { ran.push_back("close"); });
                });
            ASSERT_NE(popup, nullptr);
            // Checked before any button is pressed: this event comes from the set-up, and the one
            // for the tapped button follows later.
            EXPECT_EQ(Sent(std::string("birthday_box_end_case_") + row.name), 1);
            KitButton* tapped = close ? popup->btnClose.Get() : popup->btnContinue.Get();
            tapped->UiButton()->Press();
            // A second tap while the popup is closing must neither run the action again nor send
            // another event.
            tapped->UiButton()->Press();
            // The callbacks refer to locals of this pass, so the popup has to be hidden before the
            // pass ends. The wait gives up after 120 frames.
            ASSERT_TRUE(engine->RunUntil([popup] { return !popup->gameObject().activeSelf(); }, 120));
            EXPECT_EQ(ran, std::vector<std::string>{close ? "close" : "continue"});
            EXPECT_EQ(Sent(std::string("birthday_box_end_") + (close ? "close_" : "continue_") + row.name), 1);
        }
    }
}

TEST_F(AnniversaryScreensTest, TheQuitPopupShowsThePickaxesLeftAndItsCloseButtonQuits) {
    AnniversaryService::StartMinigameSession();
    AnniversaryService::SetPickaxesForDevTool(3);
    struct Case {
        const char* button;
        const char* action;
        const char* event;
    };
    const Case cases[] = {{"BtnClose", "quit", "birthday_box_end_quit_confirm"},
                          {"BtnQuit", "quit", "birthday_box_end_quit_confirm"},
                          {"BtnStay", "stay", "birthday_box_end_quit_stay"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        RuzIRE::ClearSentEvents();
        std::vector<std::string> ran;
        auto* popup = FrameManager::Instance()->Push<AnniversaryEndQuitPopup>([&ran](AnniversaryEndQuitPopup* quit) {
            // Stay comes first and quit second; both are plain callbacks of the same type, so
            // swapping them would compile without a warning.
            quit->Init([&ran] { ran.push_back("stay"); }, [&ran] { ran.push_back("quit"); });
        });
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->txtPickaxesAmount->text(), "x3");
        KitButton* tapped = std::string(c.button) == "BtnClose" ? popup->btnClose.Get()
                            : std::string(c.button) == "BtnQuit" ? popup->btnQuit.Get()
                                                                 : popup->btnStay.Get();
        tapped->UiButton()->Press();
        // In the stay case this is a different button from the first, so it also shows that the
        // latch covers the popup as a whole: quit must not be added after stay.
        popup->btnQuit->UiButton()->Press();  // latched: a second tap does nothing
        ASSERT_TRUE(engine->RunUntil([popup] { return !popup->gameObject().activeSelf(); }, 120));
        EXPECT_EQ(ran, std::vector<std::string>{c.action});
        EXPECT_EQ(Sent(c.event), 1);
    }
}

// ---------------------------------------------------------------- start

TEST_F(AnniversaryScreensTest, PlayOnTheStartPopupHoldsTheFlowAtItsStepUntilTheBoardCloses) {
    // Without a board first: a board instance once made is reused by every later push.
    for (bool withBoard : {false, true}) {
        SCOPED_TRACE(withBoard ? "with the board" : "without a board template");
        if (withBoard) UseStandInBoard();
        else platform::Templates::Unregister(AnniversaryPopup::TemplateName);
        // Made anew at the head of each pass, since the popup's set-up in the previous pass had
        // started the mini-game.
        AnniversaryService::InitPayload([this] {
            UserEventCycleSnapshot snapshot;
            manager->TryGetJoinedSnapshot("birthday_box", snapshot);
            return snapshot;
        }());
        RuzIRE::ClearSentEvents();
        auto* flow = platform::GameObject::Create("Flow")->AddComponent<HomeFlowManager>();
        auto* host = platform::GameObject::Create("Home")->AddComponent<FlowHost>();
        auto* profile = platform::ScriptableObject::CreateInstance<HomeFlowProfile>();
        // The start step is the only one in the profile, so the flow ends as soon as that step and
        // any pause after it are over.
        profile->steps.emplace_back(platform::ScriptableObject::CreateInstance<AnniversaryStartStepSO>());
        flow->flowProfile = profile;
        host->StartCoroutine(flow->StartFlow(HomeFlowTrigger::EntryToHome));
        FrameManager* frames = FrameManager::Instance();
        AnniversaryStartPopup* start = nullptr;
        // The lambda assigns and tests in one go, so start holds the popup that ended the wait.
        // The assertion stops the test before a null one could be used.
        ASSERT_TRUE(engine->RunUntil([&] { return (start = frames->CheckShowingFrame<AnniversaryStartPopup>()); }, 120));
        // The set-up started the mini-game with its 5 pickaxes.
        EXPECT_TRUE(AnniversaryService::FindPayload()->startedMinigame);
        EXPECT_EQ(AnniversaryService::GetTokenBalance(), 5);
        EXPECT_EQ(Sent("birthday_box_start_popup_open"), 1);

        start->btnStartPlay->UiButton()->Press();
        start->btnClose->UiButton()->Press();  // latched
        EXPECT_EQ(Sent("birthday_box_start_play"), 1);
        // Play has already latched the popup, so the close button pressed after it sends nothing.
        EXPECT_EQ(Sent("birthday_box_start_popup_close"), 0);
        // Null in the first pass, where no template is registered under the board's name; the tap
        // on play must cope with that.
        AnniversaryPopup* board = frames->CheckShowingFrame<AnniversaryPopup>();
        EXPECT_EQ(board != nullptr, withBoard);
        engine->RunFrames(10);
        EXPECT_FALSE(start->gameObject().activeSelf());
        // The start popup is already hidden here, so its step has nothing left to wait for. What
        // holds the flow is the pause while the board shows, and hiding the board lifts it.
        if (withBoard) {
            EXPECT_TRUE(flow->IsPaused()) << "held at the start step while the board shows";
            EXPECT_TRUE(flow->IsRunningFlow());
            board->Hide(nullptr, true);
        }
        // Without a board nothing pauses the flow and it runs out by itself. With one, it has to
        // get here after the board's hide above.
        ASSERT_TRUE(engine->RunUntil([flow] { return !flow->IsRunningFlow(); }, 120));
        EXPECT_FALSE(flow->IsPaused());
        // Removed within the pass, so that the next one doesn't start a second flow manager beside
        // this one.
        platform::Object::DestroyImmediate(&flow->gameObject());
        platform::Object::DestroyImmediate(&host->gameObject());
    }
}

// ---------------------------------------------------------------- countdown

TEST_F(AnniversaryScreensTest, TheCountdownTicksOnRealTimeAndDoesNotJumpWhenTheClockGoesBack) {
    SetNowUnix(endUnix - 100);
    auto* parent = platform::GameObject::CreateWith<platform::RectTransform>("Popup");
    // Kept inactive until the listener is set, so the countdown starts with it in place.
    parent->SetActive(false);
    AnniversaryTimerEvent* timer = AnniversaryTimerEvent::Build(*parent);
    ASSERT_NE(timer, nullptr);
    int finishedCalls = 0;
    timer->onFinishedTime = [&finishedCalls] { ++finishedCalls; };
    parent->SetActive(true);
    EXPECT_EQ(timer->RemainSec(), 100);
    EXPECT_EQ(timer->txt->text(), TextFormatUtils::FormatTimerDefault(platform::TimeSpan::FromSeconds(100)));

    // Three seconds: three redraws, not one per 0.2 s tick.
    const int64_t writes = timer->TextWrites();
    // From 100 the display passes 99, 98 and 97, which makes three writes. A redraw on every 0.2 s
    // tick would give about fifteen. The extra 0.05 s keeps the check off the exact second.
    engine->RunSeconds(3.05);
    EXPECT_EQ(timer->RemainSec(), 97);
    EXPECT_EQ(timer->TextWrites() - writes, 3);

    // The device clock an hour back: the guard answers its last valid time, the countdown does
    // not grow by the hour.
    SetNowUnix(endUnix - 100 - 3600);
    // Called by hand to play the return to the app, the moment at which the countdown looks at the
    // clock again.
    timer->OnApplicationFocus(true);
    EXPECT_TRUE(TempData::IsTimeSkipper);
    // Taken from the turned-back clock the rest would be about 3700 s. The bounds allow the small
    // step back up to 100 that the last valid time can give.
    EXPECT_LE(timer->RemainSec(), 100);
    EXPECT_GE(timer->RemainSec(), 97);
    engine->RunSeconds(1.1);
    EXPECT_LT(timer->RemainSec(), 100) << "still counting down on real time";

    // The end: the finished text, the listeners once and forgotten.
    engine->RunSeconds(101);
    // At most 100 s were left before this run of 101 s, so the end is reached whichever value the
    // guard had answered.
    EXPECT_TRUE(timer->IsFinished());
    EXPECT_EQ(timer->txt->text(), TMPLocalizeUtils::GetLocalizedString("TOKEN_TIMER_FINISHED"));
    EXPECT_EQ(finishedCalls, 1);
    // The listener is emptied after its call, so the countdown can't report the same end again.
    EXPECT_FALSE(timer->onFinishedTime);
}

// ---------------------------------------------------------------- tutorial

TEST_F(AnniversaryScreensTest, TheFirstOpeningBlocksTheBoardThenTheRulesThenTheHandUntilTheFirstHit) {
    AnniversaryService::StartMinigameSession();
    ASSERT_TRUE(AnniversaryService::ShouldShowFirstTutorial());
    auto* panel = platform::GameObject::CreateWith<platform::RectTransform>("Board");
    AnniversaryTutorialFlow* flow = AnniversaryTutorialFlow::Build(*panel);
    ASSERT_NE(flow, nullptr);
    std::vector<std::string> trace;
    std::map<int32_t, platform::GameObject*> blocks;
    // The blocks stand at x 0, 100 and 200, far enough apart that the position check below can
    // tell which one the hand points at.
    for (int32_t id : {0, 1, 2}) {
        blocks[id] = UiTemplate::Child(*panel, "Block" + std::to_string(id), {100.f * id, 50}, {90, 90});
    }
    // The first callback records each block and unblock in order, and the two questions after it
    // are answered with no. The last finds the object for a block id and returns null for an
    // unknown one.
    flow->Init([&trace](bool blocked) { trace.push_back(blocked ? "blocked" : "unblocked"); }, [] { return false; },
               [] { return false; },
               [&blocks](int32_t id) -> platform::Transform* {
                   auto it = blocks.find(id);
                   return it == blocks.end() ? nullptr : &it->second->transform();
               });
    FrameManager* frames = FrameManager::Instance();

    flow->ShowFirstTutorialIfNeeded();
    // The board is blocked within the call itself, before any frame has run, so no tap can slip in
    // during the wait.
    EXPECT_EQ(trace, std::vector<std::string>{"blocked"});
    EXPECT_EQ(Sent("birthday_box_tutorial_auto_open"), 1);
    engine->RunSeconds(0.4);
    EXPECT_EQ(frames->CheckShowingFrame<AnniversaryTutorialPopup>(), nullptr) << "500 ms first";
    // Total 0.55 s, just past the half-second wait; the check before it was at 0.4 s.
    engine->RunSeconds(0.15);
    AnniversaryTutorialPopup* rules = frames->CheckShowingFrame<AnniversaryTutorialPopup>();
    ASSERT_NE(rules, nullptr);
    // Saved when the rules appear and not when they are closed, so leaving the game in between
    // doesn't bring them up again.
    EXPECT_TRUE(AnniversaryService::GetProgressData().TutorialSeen);
    EXPECT_FALSE(rules->btnClose->gameObject().activeSelf()) << "until the explanation has played";
    engine->RunSeconds(AnniversaryTutorialPopup::ExplainSeconds + 0.1);
    // Asserted before the press, because closing is only offered once the explanation has run its
    // full length.
    ASSERT_TRUE(rules->btnClose->gameObject().activeSelf());

    EXPECT_FALSE(flow->IsHandShown());
    // Closing does three things in one go: the popup hides, the board is unblocked and the hand
    // appears. No frame is run before they are checked.
    rules->btnClose->UiButton()->Press();
    EXPECT_FALSE(rules->gameObject().activeSelf()) << "hidden at once";
    EXPECT_EQ(trace, (std::vector<std::string>{"blocked", "unblocked"}));
    EXPECT_EQ(Sent("birthday_box_tutorial_auto_close"), 1);
    ASSERT_TRUE(flow->IsHandShown());
    // The hand must lie on block 0, the first of the three, to within a thousandth in x and y.
    const platform::Vector3 hand = flow->handTutorial->transform().position();
    const platform::Vector3 first = blocks[0]->transform().position();
    EXPECT_NEAR(hand.x, first.x, 1e-3f);
    EXPECT_NEAR(hand.y, first.y, 1e-3f);

    // The first hit uses the hint up for good.
    flow->ConsumeHandTutorial();
    EXPECT_FALSE(flow->IsHandShown());
    EXPECT_TRUE(AnniversaryService::GetProgressData().HandTutorialConsumed);
    EXPECT_EQ(Sent("birthday_box_hand_tutorial_consumed"), 1);
    // A repeated call finds the hint already used and sends no second event, so the board may call
    // this on every hit.
    flow->ConsumeHandTutorial();
    EXPECT_EQ(Sent("birthday_box_hand_tutorial_consumed"), 1);

    // The next opening: no rules popup, no hand; the info button still opens the rules.
    flow->ShowFirstTutorialIfNeeded();
    // Twice the wait of the first opening, so rules that were still scheduled would have shown by
    // now.
    engine->RunSeconds(1.0);
    EXPECT_EQ(frames->CheckShowingFrame<AnniversaryTutorialPopup>(), nullptr);
    // Still only the one block and unblock from the first opening: a board whose rules were
    // already seen is not blocked again, not even for a moment.
    EXPECT_EQ(trace.size(), 2u);
    // Opened from the info button, the same popup sends the info events and not the auto ones. It
    // neither blocks the board nor brings the hand back when it closes.
    flow->btnInfo->UiButton()->Press();
    rules = frames->CheckShowingFrame<AnniversaryTutorialPopup>();
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(Sent("birthday_box_tutorial_info_open"), 1);
    engine->RunSeconds(AnniversaryTutorialPopup::ExplainSeconds + 0.1);
    rules->btnClose->UiButton()->Press();
    EXPECT_EQ(Sent("birthday_box_tutorial_info_close"), 1);
    EXPECT_FALSE(flow->IsHandShown());
    EXPECT_EQ(trace.size(), 2u);
}

TEST_F(AnniversaryScreensTest, ABoardHiddenDuringTheWaitIsNotLeftBlocked) {
    AnniversaryService::StartMinigameSession();
    auto* panel = platform::GameObject::CreateWith<platform::RectTransform>("Board");
    AnniversaryTutorialFlow* flow = AnniversaryTutorialFlow::Build(*panel);
    std::vector<std::string> trace;
    // The lookup finds no block for any id, which is enough here, since the test ends before a
    // hand would be placed.
    flow->Init([&trace](bool blocked) { trace.push_back(blocked ? "blocked" : "unblocked"); }, [] { return false; },
               [] { return false; }, [](int32_t) -> platform::Transform* { return nullptr; });
    flow->ShowFirstTutorialIfNeeded();
    // Well inside the half-second wait, so the board is blocked and the rules are still pending
    // when the panel goes.
    engine->RunSeconds(0.2);
    // Hiding the panel ends the wait and must unblock in the same call: no frame runs before the
    // trace is read.
    panel->SetActive(false);
    EXPECT_EQ(trace, (std::vector<std::string>{"blocked", "unblocked"}));
    EXPECT_FALSE(AnniversaryService::GetProgressData().TutorialSeen) << "the rules were never shown";
}

}  // namespace
