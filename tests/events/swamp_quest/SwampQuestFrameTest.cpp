// The Swamp Quest popup base (which popups count as showing, the close button), the end popup (its
// result visual, its countdown, and the end it reports shown), the home icon (what it shows in
// each status, with and without a content object, how often it re-reads the status, its tap and
// its place on the home screen) and the small widgets: the tap relay over an invisible hit area and
// the counting sound.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SwampQuestWidgetFixture.h"
#include "events/TimerEvent.h"
#include "events/rollback/EventCycleRollbackPlugin.h"
#include "events/swamp_quest/ui/SwampQuestEndPopup.h"
#include "events/swamp_quest/ui/SwampQuestHomeEntries.h"
#include "events/swamp_quest/ui/SwampQuestHomeIcon.h"
#include "framework/events/CommonHook.h"
#include "home/screen/HomeFrame.h"
#include "home/widgets/HomeController.h"
#include "platform/audio/AudioLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTestSupport.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

namespace swamp_widget_test {
namespace {

using platform::GameObject;

// SetUp, EndPopup and TearDown share this name. It has to be the one RegisterTemplates registers,
// or EndPopup() finds nothing to instantiate and returns null.
constexpr const char* EndTemplate = "SwampQuestEndPopup";

// Adds nothing to the base class, so the showing rules are tested without any concrete popup's
// parts or template.
class PlainFrame : public SwampQuestFrame {};

class SwampQuestFrameTest : public SwampQuestWidgetTest {
  protected:
    void SetUp() override {
        SwampQuestWidgetTest::SetUp();
        // Read before RegisterTemplates runs. Afterwards the answer would be true in either case,
        // and TearDown could not tell a template this fixture added from one that was already
        // there.
        endWasRegistered = platform::Templates::Has(EndTemplate);
        SwampQuestEndPopup::RegisterTemplates();
    }
    void TearDown() override {
        SwampQuestWidgetTest::TearDown();
        // Templates outlive a single test, so the fixture removes just what it added and leaves an
        // earlier registration in place.
        if (!endWasRegistered) platform::Templates::Unregister(EndTemplate);
    }

    PlainFrame* Frame(const char* name) {
        auto* object = GameObject::CreateWith<platform::RectTransform>(name);
        // Switched off before the component is added, so a frame starts out inactive and unshown.
        // A test then picks Show, which makes it count, or a bare SetActive, which does not.
        object->SetActive(false);
        return object->AddComponent<PlainFrame>();
    }
    SwampQuestEndPopup* EndPopup() {
        GameObject* root = platform::Instantiate(EndTemplate);
        // Null when the template is missing or its root lacks the component, so callers assert on
        // the result before using it.
        return root ? root->GetComponent<SwampQuestEndPopup>() : nullptr;
    }

    bool endWasRegistered = false;
};

TEST_F(SwampQuestFrameTest, OnlyShownPopupsStillActiveCountAsShowing) {
    PlainFrame* first = Frame("First");
    PlainFrame* second = Frame("Second");
    // Active but never shown: not one of the quest's shown popups.
    Frame("Other")->gameObject().SetActive(true);
    EXPECT_FALSE(SwampQuestFrame::AnyShowing());

    first->Show();
    EXPECT_TRUE(SwampQuestFrame::AnyShowing());
    first->Hide(nullptr, true);
    EXPECT_FALSE(SwampQuestFrame::AnyShowing()) << "a hidden popup stays listed but does not count";

    // Shown in this order, first lies above second. Destroying the upper one checks that the
    // search goes on to the entry below instead of stopping at a dead one.
    second->Show();
    first->Show();
    platform::Object::Destroy(&first->gameObject());
    EXPECT_TRUE(SwampQuestFrame::AnyShowing()) << "the destroyed one is passed over, the one below shows";
    platform::Object::DestroyImmediate(&second->gameObject());
    EXPECT_FALSE(SwampQuestFrame::AnyShowing());
    // Gives the queued Destroy of first a frame to be carried out; the answer has to be the same
    // before and after that.
    engine->RunFrames(1);
    EXPECT_FALSE(SwampQuestFrame::AnyShowing());
}

TEST_F(SwampQuestFrameTest, TheCloseButtonHidesThePopupAndCallsItsHideCallback) {
    SwampQuestEndPopup* popup = EndPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->btnClose.Get(), nullptr);
    popup->Show();
    int hidden = 0;
    popup->onHidden = [&hidden](FrameBase*) { ++hidden; };
    popup->btnClose->OnClicked.Invoke();
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(SwampQuestFrame::AnyShowing());
    // Shown again, the button is still wired, once.
    popup->Show();
    popup->onHidden = [&hidden](FrameBase*) { ++hidden; };
    popup->btnClose->OnClicked.Invoke();
    // One call for each click, 1 + 1. A total of 3 would mean the second Show had added another
    // listener to the button.
    EXPECT_EQ(hidden, 2);
}

TEST_F(SwampQuestFrameTest, TheEndPopupShowsItsResultCountsToTheNextStartAndIsRememberedAsShown) {
    MakeEvent();
    for (const bool win : {false, true}) {
        SCOPED_TRACE(win ? "won" : "lost");
        // A result in its cooldown whose result was seen: Finished.
        if (win) {
            Won(610, true);  // the run ended 10 minutes ago and cools down for 60
        } else {
            Lost(5, false);  // cools down for 30
        }
        swampEvent->MarkResultSeenThisSession();
        ASSERT_EQ(swampEvent->Status(), SwampQuestStatus::Finished);
        // A home entry without the end popup shown keeps the result seen.
        swampEvent->HandleHomeEnter();
        swampEvent->MarkResultSeenThisSession();
        ASSERT_EQ(swampEvent->Status(), SwampQuestStatus::Finished);

        SwampQuestEndPopup* popup = EndPopup();
        ASSERT_NE(popup, nullptr);
        // The event and the result are handed over before Show; the visuals and the countdown are
        // checked once the popup is up.
        popup->Bind(swampEvent);
        popup->Setup(win);
        popup->Show();
        EXPECT_EQ(popup->winVisual->activeSelf(), win);
        EXPECT_EQ(popup->loseVisual->activeSelf(), !win);
        ASSERT_NE(popup->timer.Get(), nullptr);
        // What is left of the cooldown, counted from Start(): a win has used 10 of its 60 minutes,
        // so 50 remain; a loss has used 5 of its 30, so 25 remain.
        EXPECT_EQ(popup->timer->recordedEnd, Minutes(Start(), win ? 50 : 25));

        // After the end popup, the next home entry forgets that the result was seen.
        swampEvent->HandleHomeEnter();
        EXPECT_EQ(swampEvent->Status(), SwampQuestStatus::Cooldown);
        // Removed at once so that the next pass of the loop works with a popup of its own.
        platform::Object::DestroyImmediate(&popup->gameObject());
    }
}

// ---------------------------------------------------------------- the home icon

struct IconParts {
    SwampQuestHomeIcon* icon = nullptr;
    GameObject* object = nullptr;
    // Stays null when the icon is built without a content object; Visible() then looks at the
    // icon's own object.
    GameObject* content = nullptr;
    KitButton* button = nullptr;
    GameObject* start = nullptr;
    GameObject* finished = nullptr;
    GameObject* dot = nullptr;
    GameObject* timerLabel = nullptr;
    SwampQuestTimer* timer = nullptr;

    bool Visible() const { return (content ? content : object)->activeSelf(); }
    // "v s f d t": visible, then each label and the dot active (1) or not (0).
    std::string Look() const {
        std::string look = Visible() ? "v" : "-";
        // activeSelf reads a part's own flag whatever its parents do, so labels under a hidden
        // icon can still give 1. The order of the parts here has to match the look column of the
        // status table.
        for (GameObject* part : {start, finished, dot, timerLabel}) look += part->activeSelf() ? " 1" : " 0";
        return look;
    }
};

// Built on the popup fixture because a tap on a finished icon opens the end popup, which needs the
// template registered there.
class SwampQuestHomeIconTest : public SwampQuestFrameTest {
  protected:
    // The icon as a template builds it, woken with the home screen (awake, then the Pre start).
    IconParts MakeIcon(bool withContent = true, const std::string& eventId = SwampQuestDefinitions::EventId) {
        IconParts parts;
        auto* home = GameObject::CreateWith<platform::RectTransform>("Home");
        // Kept inactive while the parts are wired, so that the icon does not wake with its fields
        // still null. It is switched on once the last field is set.
        home->SetActive(false);
        parts.object = UiTemplate::Child(*home, "SwampQuestHomeIcon");
        GameObject* face = parts.object;
        // The button and labels hang under the content object if there is one, otherwise directly
        // under the icon.
        if (withContent) face = parts.content = UiTemplate::Child(*parts.object, "Content");
        parts.button = UiTemplate::KitButtonChild(*face, "Btn", {0, 0}, {130, 130}, "");
        parts.start = UiTemplate::Child(*face, "Start");
        parts.finished = UiTemplate::Child(*face, "Finished");
        parts.dot = UiTemplate::Child(*face, "Dot");
        parts.timerLabel = UiTemplate::Child(*face, "Timer");
        auto* widget = parts.timerLabel->AddComponent<TimerEvent>();
        // Stays the real event's id even when the caller passes another one, so a wrong eventId
        // affects the icon alone and not its countdown widget.
        widget->eventId = SwampQuestDefinitions::EventId;
        widget->usePayloadTime = true;
        parts.timer = parts.timerLabel->AddComponent<SwampQuestTimer>();
        parts.icon = parts.object->AddComponent<SwampQuestHomeIcon>();
        parts.icon->eventId = eventId;
        parts.icon->content = parts.content;
        parts.icon->button = parts.button;
        parts.icon->timer = parts.timer;
        parts.icon->timerLabel = parts.timerLabel;
        parts.icon->startLabel = parts.start;
        parts.icon->finishedLabel = parts.finished;
        parts.icon->redDot = parts.dot;
        home->SetActive(true);
        // The "Home" object here is a bare one with no controller, so the test raises the home
        // screen's signals itself, in the order given above.
        CommonHook::Home::InvokeOnHomeAwake();
        CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::Pre);
        return parts;
    }
};

TEST_F(SwampQuestHomeIconTest, WhatTheIconShowsInEachStatus) {
    MakeEvent();
    IconParts parts = MakeIcon();
    ASSERT_EQ(parts.icon->Event(), swampEvent);
    struct Case {
        const char* what;
        std::function<void()> record;
        bool rcOn;
        const char* look;  // visible, start, finished, dot, timer
    };
    // A run lasts 600 minutes (a win at 610 is 10 minutes past its end), so Won(60) still counts
    // down while Won(660) is over. Switching off hides the icon with no run or with a prize
    // pending, but a run still going keeps its countdown on show.
    const Case cases[] = {
        {"no run in a window", [this] { State() = SwampQuestState{}; }, true, "v 1 0 0 0"},
        {"no run, switched off", [this] { State() = SwampQuestState{}; }, false, "-"},
        {"running", [this] { Running(10); }, true, "v 0 0 0 1"},
        {"running, switched off", [this] { Running(10); }, false, "v 0 0 0 1"},
        {"won, the run not over", [this] { Won(60); }, false, "v 0 0 0 1"},
        {"prize pending", [this] { Won(660); }, true, "v 0 1 1 0"},
        {"prize pending, switched off", [this] { Won(660); }, false, "-"},
        {"lose animation pending", [this] { Lost(5, true); }, true, "v 0 1 0 0"},
        {"lost, cooling down", [this] { Lost(5, false); }, true, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.record();
        remote->enabled = c.rcOn;
        // Called by hand so that the check does not have to wait for the icon's own one-second
        // read.
        parts.icon->Refresh();
        const std::string look = parts.Look();
        // For a hidden icon just the leading "-" is compared, since the flags of labels nobody
        // sees carry no meaning.
        EXPECT_EQ(c.look[0] == '-' ? look.substr(0, 1) : look, c.look);
    }
    // The cooling down result once seen: Finished.
    swampEvent->MarkResultSeenThisSession();
    // There is no Refresh between the mark and this check: marking the result seen has to reach
    // the icon by itself.
    EXPECT_EQ(parts.Look(), "v 0 1 0 0");

    // While running, the countdown was set to the milestone's deadline.
    Running(10);
    parts.icon->Refresh();
    // The milestone allows 120 minutes; with 10 gone, the deadline lies 110 minutes after Start().
    EXPECT_EQ(parts.timer->recordedEnd, Minutes(Start(), 110));
}

TEST_F(SwampQuestHomeIconTest, WithoutContentTheIconShowsAndHidesItsOwnObject) {
    MakeEvent();
    IconParts parts = MakeIcon(/*withContent=*/false);
    EXPECT_TRUE(parts.object->activeSelf());
    remote->enabled = false;
    parts.icon->Refresh();
    EXPECT_FALSE(parts.object->activeSelf());
    // Hidden, it no longer ticks, but a change of the event's state still reaches it.
    remote->enabled = true;
    // Saves the same record again. The notification, not a difference in the data, is what makes
    // the icon look at the switch again.
    swampEvent->Save(store->state, /*notify=*/true);
    EXPECT_TRUE(parts.object->activeSelf());
}

TEST_F(SwampQuestHomeIconTest, TheIconRereadsTheStatusOncePerSecondAndAtOnceOnAChange) {
    MakeEvent();
    IconParts parts = MakeIcon();
    engine->RunFrames(1);
    ASSERT_TRUE(parts.Visible());

    // Switched off without a word from the event: the next one-second read hides it.
    remote->enabled = false;
    // 0.9 s plus the single frame above stays short of the one-second read; the 0.2 s that follow
    // carry the icon past it.
    engine->RunSeconds(0.9);
    EXPECT_TRUE(parts.Visible());
    engine->RunSeconds(0.2);
    EXPECT_FALSE(parts.Visible());

    // The game's time standing still does not hold the read; a state change is read at once.
    remote->enabled = true;
    platform::Time::SetTimeScale(0.f);
    // 1.1 s spans a whole interval wherever in it the icon stands. With the scale at 0, an icon
    // counting scaled time would never get to its next read.
    engine->RunSeconds(1.1);
    EXPECT_TRUE(parts.Visible());
    platform::Time::SetTimeScale(1.f);
    remote->enabled = false;
    swampEvent->Save(store->state, /*notify=*/true);
    // No frame has run since the save, so the change can come from the notification alone and not
    // from the timed read.
    EXPECT_FALSE(parts.Visible());
}

TEST_F(SwampQuestHomeIconTest, ATapOpensWhatTheStatusCallsForAndADestroyedIconIsLetGo) {
    auto* popups = GameObject::CreateWith<platform::RectTransform>("Popups");
    // The popup is looked up through FrameManager::Instance(), so a manager has to exist before
    // the tap.
    popups->AddComponent<FrameManager>();
    MakeEvent();
    Lost(5, false);
    // Finished is reached before the icon is built, so its first look already has the finished
    // label and needs no refresh.
    swampEvent->MarkResultSeenThisSession();
    IconParts parts = MakeIcon();
    ASSERT_EQ(parts.Look(), "v 0 1 0 0");

    parts.button->OnClicked.Invoke();
    auto* popup = FrameManager::Instance()->CheckShowingFrame<SwampQuestEndPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->loseVisual->activeSelf());
    EXPECT_EQ(FrameManager::Instance()->CountFramesActive(), 1);

    // Gone, the icon hears neither the event nor the home screen.
    platform::Object::DestroyImmediate(&parts.object->transform().parent()->gameObject());
    // The icon went with its parent, and the pointers in parts dangle from here on. No expectation
    // follows: the test is that these three signals run through without calling into the destroyed
    // icon.
    swampEvent->Save(store->state, /*notify=*/true);
    CommonHook::Home::InvokeOnHomeAwake();
    CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::Pre);
}

TEST_F(SwampQuestHomeIconTest, WithoutAnEventTheIconStaysHiddenAndItsTapDoesNothing) {
    MakeEvent();
    // The real event is registered, so what fails is the lookup by id, not the absence of events.
    IconParts parts = MakeIcon(true, "no_such_event");
    EXPECT_EQ(parts.icon->Event(), nullptr);
    EXPECT_FALSE(parts.Visible());
    parts.button->OnClicked.Invoke();
    // Long enough for a one-second read to come due, which has to cope with a null event too.
    engine->RunSeconds(1.1);
    EXPECT_FALSE(parts.Visible());
}

// The entry builds the button at the end of the right column and the icon finds its event when
// the home screen wakes.
class SwampQuestHomeEntriesTest : public SwampQuestWidgetTest {
  protected:
    void SetUp() override {
        SwampQuestWidgetTest::SetUp();
        platform::EngineOptions options;
        options.dataDir = dir.path();
        // The old engine is destroyed before the new one is built; assigning straight away would
        // construct the second while the first was still alive.
        engine.reset();
        engine = std::make_unique<platform::Engine>(options);
        GameData::Install(GameData::CreateGameData());
        HomeFrame::RegisterTemplates();
        // The rollback plugin is started with an empty list of configurations.
        EventCycleRollbackPlugin::ResetAndBootstrap([] { return std::vector<EventCycleRollbackConfigSO*>{}; });
        RegisterSwampQuestHomeEntries();
    }
    void TearDown() override {
        EventCycleRollbackPlugin::ClearActivePlugin();
        SwampQuestWidgetTest::TearDown();
        // The game data stays installed until the base teardown has run.
        GameData::Install(nullptr);
        UnregisterSwampQuestHomeEntries();
    }
    test::TempDir dir;
};

TEST_F(SwampQuestHomeEntriesTest, TheButtonClosesTheRightColumnAndShowsWhileTheEventAllows) {
    MakeEvent();
    auto* controller = GameObject::Create("Home")->AddComponent<HomeController>();
    engine->RunFrames(1);
    HomeFrame* frame = controller->HomeFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(engine->RunUntil([frame] { return !frame->ShowTrace().empty(); }, 120));
    platform::Transform* column = frame->transform().Find("RightButtons");
    ASSERT_NE(column, nullptr);
    ASSERT_GT(column->childCount(), 0);
    // Being the last child is what puts the button at the end of the column.
    GameObject& button = column->GetChild(column->childCount() - 1)->gameObject();
    EXPECT_EQ(button.name(), "SwampQuestHomeIcon");
    ASSERT_NE(button.GetComponent<KitButton>(), nullptr);
    ASSERT_NE(button.transform().Find("Timer"), nullptr);
    EXPECT_NE(button.transform().Find("Timer")->gameObject().GetComponent<SwampQuestTimer>(), nullptr);

    // The logic sits on an object of its own beside the button. Hiding the button leaves the logic
    // active, so it goes on reading the status and can show the button again.
    platform::Transform* logic = frame->transform().Find("SwampQuestHomeIconLogic");
    ASSERT_NE(logic, nullptr);
    auto* icon = logic->gameObject().GetComponent<SwampQuestHomeIcon>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Event(), swampEvent);
    EXPECT_TRUE(logic->gameObject().activeInHierarchy());
    // Status Start: shown with its start label; switched off it hides within a second.
    EXPECT_TRUE(engine->RunUntil([&button] { return button.activeSelf(); }, 90));
    EXPECT_TRUE(button.transform().Find("StartLabel")->gameObject().activeSelf());
    // The switch sends no notification, so the icon's timed read has to notice it. Status Start is
    // one that switching off hides.
    remote->enabled = false;
    EXPECT_TRUE(engine->RunUntil([&button] { return !button.activeSelf(); }, 90));
}

// ---------------------------------------------------------------- the small widgets

TEST(SwampQuestWidgetsTest, ATapOnTheHitAreaReachesTheRelayWhichDrawsNothing) {
    platform::uitest::UiScene ui;
    GameObject* leaf = platform::uitest::MakeRect("Leaf", ui.canvasGo, {200, 200});
    auto* area = leaf->AddComponent<SwampQuestHitArea>();
    // Relay and hit area share one object: the area gives the pointer something to hit, the relay
    // turns the tap into the two actions.
    auto* relay = leaf->AddComponent<SwampQuestClickRelay>();
    std::vector<std::string> heard;
    relay->OnClick = [&heard] { heard.push_back("click"); };
    relay->OnClickData = [&heard](platform::PointerEventData& data) {
        heard.push_back(data.pointerPress.Get() ? data.pointerPress->name() : "?");
    };
    ui.engine.RunFrames(1);
    ASSERT_TRUE(platform::UIPointer::Click(leaf));
    ui.engine.RunFrames(3);
    // Checks the order as well: the plain action comes first, then the one with the pointer data,
    // whose pressed object is the leaf itself.
    EXPECT_EQ(heard, (std::vector<std::string>{"click", "Leaf"}));

    area->SetColor(platform::Color{1, 0, 0, 1});
    // Asked for opaque red, the area keeps the red of 1 but holds its alpha at 0, so setting a
    // colour cannot make it visible.
    EXPECT_FLOAT_EQ(area->color().a, 0.f);
    EXPECT_FLOAT_EQ(area->color().r, 1.f);

    // Without actions a tap is harmless.
    relay->OnClick = nullptr;
    relay->OnClickData = nullptr;
    ASSERT_TRUE(platform::UIPointer::Click(leaf));
    ui.engine.RunFrames(3);
    EXPECT_EQ(heard.size(), 2u);
}

// A settings service with sound on; the shipped audio table gives both sounds a 0.6 s clip.
class SwampQuestCountSoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameData::Install(GameData::CreateGameData());
        // The log is shared between tests; entries left by an earlier one would be counted by
        // Played().
        platform::AudioLog::Clear();
        platform::GameObject::Create("SettingManager")->AddComponent<SettingManager>();
    }
    void TearDown() override {
        platform::Time::SetTimeScale(1.f);
        // Which tick is still sounding is shared between counters, so it would carry over into the
        // next test if it were not reset.
        SwampQuestCountSound::ResetForTests();
        GameData::Install(nullptr);
    }
    // Counts one-shot plays of the clip since SetUp cleared the log, so the expected numbers add
    // up through a test.
    static int Played(const char* clip) {
        int count = 0;
        for (const auto& entry : platform::AudioLog::Entries())
            if (entry.kind == platform::AudioEventKind::PlayOneShot && entry.clip == clip) ++count;
        return count;
    }
    platform::Engine engine;
};

TEST_F(SwampQuestCountSoundTest, AValueTicksOnceAndOnlyBetweenBeginAndEnd) {
    SwampQuestCountSound count;
    count.Tick(3);
    EXPECT_EQ(Played("swamp_count"), 0) << "not begun";
    count.Begin(0);
    count.Tick(0);
    EXPECT_EQ(Played("swamp_count"), 0) << "the start value";
    count.Tick(1);
    count.Tick(1);
    EXPECT_EQ(Played("swamp_count"), 1);
    // Outlasts the 0.6 s clip, so the silence of the next Tick(1) comes from the repeated value
    // and not from a sound still playing.
    engine.RunSeconds(0.7);
    count.Tick(1);
    EXPECT_EQ(Played("swamp_count"), 1) << "the same value, however late";
    count.Tick(2);
    EXPECT_EQ(Played("swamp_count"), 2);
    count.End(0);
    EXPECT_EQ(Played("swamp_ting"), 1) << "no delay: at once";
    // Lets the clip of Tick(2) run out, so that Tick(5) is silent because the count has ended.
    // Tick(6) is silent in turn because Stop undoes the Begin before it.
    engine.RunSeconds(0.7);
    count.Tick(5);
    count.Begin(0);
    count.Stop();
    count.Tick(6);
    EXPECT_EQ(Played("swamp_count"), 2);
}

TEST_F(SwampQuestCountSoundTest, CountersShareOneTickSoundAtATime) {
    SwampQuestCountSound coins;
    SwampQuestCountSound players;
    coins.Begin(0);
    players.Begin(100);
    coins.Tick(10);
    // Counting down works like counting up: 99 differs from the start value of 100. It stays
    // silent here just because the coin tick has begun its 0.6 s clip.
    players.Tick(99);
    EXPECT_EQ(Played("swamp_count"), 1);
    engine.RunSeconds(0.5);
    players.Tick(98);
    EXPECT_EQ(Played("swamp_count"), 1) << "the first tick's clip is still playing";
    engine.RunSeconds(0.15);
    players.Tick(97);
    coins.Tick(20);
    // At 0.65 s the first clip is over, so 97 sounds. The coin tick right after it meets that new
    // clip and is dropped, which makes 2 plays and not 3.
    EXPECT_EQ(Played("swamp_count"), 2);
}

TEST_F(SwampQuestCountSoundTest, TheDelayedTingRunsOnRealTimeAndABeginCancelsIt) {
    SwampQuestCountSound count;
    // Set to 0 for the whole test, so any ting heard must have been timed on real time; TearDown
    // puts the scale back.
    platform::Time::SetTimeScale(0.f);
    count.Begin(0);
    count.End(0.3f);
    engine.RunSeconds(0.25);
    EXPECT_EQ(Played("swamp_ting"), 0);
    // 0.25 s was short of the 0.3 s delay; with this 0.1 s the total is 0.35 s and the ting is
    // due.
    engine.RunSeconds(0.1);
    EXPECT_EQ(Played("swamp_ting"), 1) << "the game's time standing still does not hold it";

    count.End(0.3f);
    engine.RunSeconds(0.2);
    count.Begin(0);
    EXPECT_FALSE(count.HasPendingTing());
    // Begin came 0.2 s into the delay. This wait runs well past the 0.3 s mark, so the silence
    // means cancelled and not merely too early.
    engine.RunSeconds(0.5);
    EXPECT_EQ(Played("swamp_ting"), 1);

    // Ended twice, one ting.
    count.End(0.3f);
    count.End(0.3f);
    engine.RunSeconds(0.5);
    // One more than before, although End was called twice; 0.5 s is past the delay of either call,
    // so a second ting would have been heard by now.
    EXPECT_EQ(Played("swamp_ting"), 2);
}

}  // namespace
}  // namespace swamp_widget_test
