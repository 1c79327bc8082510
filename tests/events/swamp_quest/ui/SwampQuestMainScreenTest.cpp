// The Swamp Quest main screen as the launcher opens it, on stepped frames and the event's fake
// clock: what each presentation mode leaves pending, the counters and the header, the bubble's
// text, the switches the periodic refresh makes by itself (deadline passed, run ended), the
// watchdog that cuts off a stuck presentation, the in-screen tutorial of a run's first look, and
// the close rules with and without a level-exit action.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "../SwampQuestScreensFixture.h"
#include "events/swamp_quest/ui/SwampQuestMainScreen.h"
#include "events/swamp_quest/ui/SwampQuestTutorial.h"
#include "framework/bases/SceneChanger.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitButton.h"

namespace swamp_screens_test {
namespace {

using platform::GameObject;
using Presentation = SwampQuestPresentation;

// The template's own parts, registered beside it.
const char* const kTemplates[] = {"SwampQuest/MainBotAvatar", "SwampQuest/MainSinkMask", "SwampQuest/MainSplash",
                                  SwampQuestMainScreen::UserDefaultFrameTemplate};

// A scene changer whose loading screen is up.
class LoadingChanger : public SceneChanger {
  public:
    // Not an owner: the fixture's `changer` holds the object. The provider lambda captures nothing
    // and finds the changer through this pointer, so it must be set before the provider is
    // installed and nulled no later than the object is destroyed.
    static inline LoadingChanger* current = nullptr;
    explicit LoadingChanger(platform::Behaviour& host) : _host(host) {}
    void ChangeScene(const std::string&, bool) override {}
    void ChangeSceneBasedOnLevel(bool) override {}
    void InitForSyncCloud(bool) override {}
    void CheckDestroy() override {}
    platform::Behaviour& EntryBehaviour() override { return _host; }
    bool IsLoadingScreenShowing() const override { return true; }

  private:
    platform::Behaviour& _host;
};

// An interceptor that keeps the level-exit gate running until the test lets it go.
class HoldingInterceptor : public ILevelExitInterceptor {
  public:
    // Polled by Run() once per frame, so setting it ends the wait only when the coroutine next
    // resumes. Tests have to run frames after setting it before they look at the gate.
    bool release = false;
    bool HasWork() override { return true; }
    bool IsWaitingForUser() override { return true; }
    platform::Routine Run() override {
        while (!release) co_await platform::WaitForNextFrame{};
    }
};

// The fixture shared by all the tests here. Table-driven tests call TearDown() and SetUp() by hand
// before each case to get a fresh event and launcher, so both must be repeatable any number of
// times in one test. The framework's own SetUp comes before the first manual TearDown, and its own
// TearDown cleans up after the last case.
class SwampQuestMainScreenTest : public SwampQuestScreensTest {
  protected:
    void SetUp() override {
        SwampQuestScreensTest::SetUp();
        // The shipped template in place of the launcher tests' stand-in (the base removes it after).
        const SwampQuestPopupNames names;
        // The launcher opens the screen by `names.main`, while the screen's own constant is
        // `TemplateName`. If the two drifted apart, the unregistering below would remove one key
        // and the tests would look for the screen under another.
        ASSERT_STREQ(names.main.c_str(), SwampQuestMainScreen::TemplateName);
        platform::Templates::Unregister(names.main);
        // Only keys absent at this moment are noted, so TearDown() removes just what this fixture
        // added and leaves templates registered by others alone. The check has to come before
        // RegisterTemplates(), after which a key's presence no longer tells who added it.
        for (const char* key : kTemplates)
            if (!platform::Templates::Has(key)) addedTemplates.push_back(key);
        SwampQuestMainScreen::RegisterTemplates();
        GameObject::Create("Settings")->AddComponent<SettingManager>();
        // Built on the base fixture's event, so it comes after the base SetUp() and is released
        // before the base TearDown().
        launcher = std::make_unique<SwampQuestPopupLauncher>(event);
    }
    // Undoes SetUp() and the optional helpers in an order that leaves no global pointing at a dead
    // object: the provider goes before the changer, the localization instance before the manager
    // behind it, and the launcher before the base fixture that supplied its event. Each step also
    // works when the matching helper was not called.
    void TearDown() override {
        SceneChanger::SetProvider(nullptr);
        LoadingChanger::current = nullptr;
        changer.reset();
        platform::LocalizationManager::SetInstance(nullptr);
        locale.reset();
        if (!localeFolder.empty()) {
            // The overload taking an error code reports a failed removal through it instead of
            // throwing, so a leftover folder cannot abort the rest of the teardown.
            std::error_code ignored;
            std::filesystem::remove_all(localeFolder, ignored);
            localeFolder.clear();
        }
        // The gate is reached through static calls and outlives a test. A test that returns early
        // on a failed assertion skips its own Unregister(), so the reset cannot be left to the
        // tests.
        LevelExitGate::ResetForTests();
        platform::Time::SetTimeScale(1.f);
        launcher.reset();
        SwampQuestScreensTest::TearDown();
        for (const char* key : addedTemplates) platform::Templates::Unregister(key);
        addedTemplates.clear();
    }

    // Opens the screen as the launcher does, with a level-exit action when one is given.
    // `tune` changes the screen's tuning before it shows.
    SwampQuestMainScreen* Open(Presentation mode, bool byClick = true, std::function<void()> onDone = nullptr,
                               std::function<void()> levelExit = nullptr,
                               std::function<void(SwampQuestMainScreen&)> tune = nullptr) {
        // The setup lambda holds Open()'s parameters by reference, so it is valid only while
        // Open() is running. Setup() comes first, then the level exit, and `tune` last so that it
        // sees a configured screen.
        return launcher->Push<SwampQuestMainScreen>(
            launcher->Names().main, [&](SwampQuestMainScreen* screen) {
                screen->Setup(mode, onDone, byClick);
                if (levelExit) screen->SetLevelExit(levelExit);
                if (tune) tune(*screen);
            });
    }
    // Accepts null, which counts as not shown. Tests go on calling it with the same pointer after
    // a close, so it relies on a hidden screen's object still being there to ask.
    static bool Shown(const SwampQuestMainScreen* screen) {
        return screen && screen->gameObject().activeInHierarchy();
    }
    // Engine time, which advances as frames run. It is separate from `clock->now`, the event's
    // fake time, which moves only when a test assigns it. Tests jump the fake clock to pass a
    // deadline and use this one to measure how soon the screen reacts.
    static double Now() { return platform::Time::realtimeSinceStartupAsDouble(); }

    // Installs a table of one language whose bubble term is `format` (none: a table without it).
    void Localize(const std::optional<std::string>& format) {
        // The random suffix keeps test processes running side by side from sharing a folder and
        // deleting each other's table.
        std::random_device random;
        localeFolder = std::filesystem::temp_directory_path() / ("tanglory-sqmain-" + std::to_string(random()));
        std::filesystem::create_directories(localeFolder);
        // Without a format the table still holds one entry under an unrelated key. It therefore
        // loads as a valid language, and the lookup fails because the term is missing, not because
        // there is no table.
        const std::string term = format ? std::string(SwampQuestMainScreen::BubbleLevelTerm) : "OTHER_TERM";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before LoadFrom() reads it. The format goes into the JSON unescaped, so it
        // must not contain quotes or backslashes.
        std::ofstream(localeFolder / "English.json", std::ios::binary)
            << R"({"order":0,"code":"en","terms":{")" << term << R"(":")" << format.value_or("x") << R"("}})";
        locale = std::make_unique<platform::LocalizationManager>();
        locale->SetSystemLanguage(platform::SystemLanguage::English);
        // Exactly one language is expected to load. A fatal assertion in a helper returns from the
        // helper only, so the calling test would carry on without the table.
        ASSERT_EQ(locale->LoadFrom(localeFolder), 1u);
        platform::LocalizationManager::SetInstance(locale.get());
    }

    // A run at `milestone` on `stage`, its deadline still ahead.
    void RunningAt(int32_t milestone, int32_t stage = 1) {
        // Running() sets up the base state, and the lines after it overwrite single fields. Called
        // the other way round, it could undo them.
        Running();
        State().milestoneIndex = milestone;
        State().stage = stage;
        State().n1 = 900;
        State().winners = 11;
    }

    void UnderTheLoadingScreen() {
        // Takes `host` from the base fixture, so call it after SetUp() and again after each manual
        // rebuild, since TearDown() drops both the changer and the provider.
        changer = std::make_unique<LoadingChanger>(*host);
        LoadingChanger::current = changer.get();
        SceneChanger::SetProvider([]() -> SceneChanger* { return LoadingChanger::current; });
    }

    // Plays the intro or stage-2 sequence through, tapping each stage once its bubble has settled.
    void TapThroughTutorial(SwampQuestTutorial& tutorial, const std::vector<SwampQuestTutorial::Stage>& stages) {
        // The cap of ten taps turns a sequence that never ends into a failed expectation below
        // instead of an endless loop.
        for (int taps = 0; tutorial.IsShowing() && taps < 10; ++taps) {
            ASSERT_TRUE(engine->RunUntil([&tutorial] { return !tutorial.Busy(); }, 120));
            if (!tutorial.IsShowing()) break;  // the last stage's bubble has gone
            const int index = tutorial.Index();
            // The index picks an element of `stages`, so it is checked on both sides first. An
            // out-of-range value would mean that the caller passed the stage list of the other
            // sequence or that no stage is current.
            ASSERT_GE(index, 0);
            ASSERT_LT(index, static_cast<int>(stages.size()));
            stages[static_cast<size_t>(index)].tapClose->Press();
            // Gives the press one frame to take effect before Busy() is polled again for the next
            // stage.
            engine->RunFrames(1);
        }
        EXPECT_FALSE(tutorial.IsShowing());
    }

    // Keys this fixture registered itself, filled by SetUp() and removed and cleared by
    // TearDown().
    std::vector<const char*> addedTemplates;
    std::unique_ptr<SwampQuestPopupLauncher> launcher;
    std::unique_ptr<LoadingChanger> changer;
    std::unique_ptr<platform::LocalizationManager> locale;
    // Empty unless Localize() ran. TearDown() uses that to decide whether there is a folder to
    // delete.
    std::filesystem::path localeFolder;
};

// ---- presentation modes ----

TEST_F(SwampQuestMainScreenTest, ContinueWaitsForThePresentationUnlessALevelExitShowsItAtOnce) {
    // `arrange` holds a closure over the fixture, not over a state, so it must run after the
    // rebuild inside the loop. Run earlier, its changes would be lost with the old event.
    struct Case {
        Presentation mode;
        bool levelExit;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {Presentation::None, false, [this] { RunningAt(2); }},
        {Presentation::Jump, false, [this] { RunningAt(3); }},
        {Presentation::HalfProgress, false, [this] { RunningAt(3, 2); }},
        {Presentation::LoseAnim, false, [this] { Lost(5); }},
        {Presentation::Jump, true, [this] { RunningAt(3); }},
        {Presentation::UserFinalJump, true, [this] { Won(-30); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mode ") + std::to_string(static_cast<int>(c.mode)) +
                     (c.levelExit ? " on a level exit" : ""));
        TearDown();
        SetUp();
        c.arrange();
        int exits = 0;
        // A case with a level exit is also opened as not by click, the pairing a finished level
        // produces. The action only counts its calls.
        SwampQuestMainScreen* screen =
            Open(c.mode, !c.levelExit, nullptr, c.levelExit ? std::function<void()>([&exits] { ++exits; }) : nullptr);
        ASSERT_NE(screen, nullptr);
        if (c.mode == Presentation::None) {
            // A static layout: laid out and over before the first frame.
            EXPECT_FALSE(screen->IsAnimating());
            EXPECT_TRUE(screen->CloseInteractable());
            EXPECT_FALSE(screen->ContinuePending());
        }
        // Checked on each frame, not just at the start. Without a level exit the continue must
        // stay hidden for the whole presentation, and with one it must be there from the first
        // frame, so a flicker in either direction fails. The 600-frame limit ends the loop if the
        // presentation hangs, and the next check then reports it.
        for (int frame = 0; frame < 600 && screen->IsAnimating(); ++frame) {
            ASSERT_EQ(screen->ContinueShown(), c.levelExit) << "during the presentation, frame " << frame;
            engine->RunFrames(1);
        }
        EXPECT_FALSE(screen->IsAnimating());
        engine->RunFrames(1);
        EXPECT_TRUE(screen->CloseInteractable());
        EXPECT_FALSE(screen->ContinuePending());
        // A plain open has played nothing, so it offers the close button but no continue. The
        // other modes end with the continue shown, whether or not it was there from the start.
        EXPECT_EQ(screen->ContinueShown(), c.mode != Presentation::None) << "after the presentation";
        // The exit action belongs to the player's tap. Neither showing the continue nor finishing
        // the presentation may run it.
        EXPECT_EQ(exits, 0);
        EXPECT_TRUE(Shown(screen));
    }
}

TEST_F(SwampQuestMainScreenTest, BubbleCountdownHoldsThePassedDeadlineOnlyForTheJumps) {
    // Three minutes before the fixture's time, while the run's current deadline is still ahead, so
    // the held end cannot be mistaken for the countdown's own.
    const DateTime passed = kNow.AddMinutes(-3);
    for (Presentation mode : {Presentation::None, Presentation::Jump, Presentation::HalfProgress,
                              Presentation::UserFinalJump, Presentation::OthersFinalJump, Presentation::LoseAnim}) {
        SCOPED_TRACE(static_cast<int>(mode));
        TearDown();
        SetUp();
        RunningAt(3);
        event->PassedMilestoneDeadline = passed;
        SwampQuestMainScreen* screen = Open(mode, false);
        ASSERT_NE(screen, nullptr);
        // HalfProgress stays on the same milestone and so is not held, though it is a presentation
        // too. For a jump the countdown's end is overridden with the passed deadline, here `kNow`
        // minus three minutes.
        const bool held = mode == Presentation::Jump || mode == Presentation::UserFinalJump;
        ASSERT_NE(screen->timer.Get(), nullptr);
        EXPECT_EQ(screen->timer->overrideEnd, held ? std::optional<DateTime>(passed) : std::nullopt);
        screen->Hide();
        EXPECT_EQ(screen->timer->overrideEnd, std::nullopt) << "a hide lets the countdown go back to its own end";
    }
}

// ---- counters, bubble and header ----

TEST_F(SwampQuestMainScreenTest, PlayersCounterReadsTheCountTheResultCallsFor) {
    // `index` is the position in PlayerCounts() whose value the counter must read. An eliminated
    // player reads one past the milestone: 3 gives 4, while 8 would give 9 and is clamped to 8. A
    // winner at 8 reads 7 while others are still jumping, and 8 only in the others' final jump. A
    // milestone of -2 is clamped to 0.
    struct Case {
        const char* name;
        int32_t milestone;
        SwampQuestResult result;
        Presentation mode;
        int32_t index;
    };
    const Case cases[] = {
        {"running at 3", 3, SwampQuestResult::None, Presentation::None, 3},
        {"eliminated at 3", 3, SwampQuestResult::Lose, Presentation::None, 4},
        {"eliminated at 8: clamped", 8, SwampQuestResult::Lose, Presentation::None, 8},
        {"won, waiting for the others", 8, SwampQuestResult::Win, Presentation::None, 7},
        {"won, the others' final jump", 8, SwampQuestResult::Win, Presentation::OthersFinalJump, 8},
        {"won, the player's final jump", 8, SwampQuestResult::Win, Presentation::UserFinalJump, 7},
        {"out of range below: clamped", -2, SwampQuestResult::None, Presentation::None, 0},
    };
    RunningAt(0);
    const std::vector<int32_t> counts = event->PlayerCounts();
    // One count for the start and one for each of the eight milestones, so valid indices run from
    // 0 to 8.
    ASSERT_EQ(counts.size(), 9u);
    // If two neighbouring counts were equal, reading the wrong one of them would still pass, and
    // most mistakes in this table would be off by one.
    for (size_t i = 1; i < counts.size(); ++i) ASSERT_NE(counts[i], counts[i - 1]) << "indices must be told apart";
    SwampQuestMainScreen* screen = Open(Presentation::None);
    ASSERT_NE(screen, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen->Setup(c.mode, nullptr, true);
        // A copy, so the cases do not disturb the event's own state. PlayersValue() takes the
        // result and milestone from its argument and the mode from the Setup() call above.
        SwampQuestState state = State();
        state.milestoneIndex = c.milestone;
        state.result = c.result;
        EXPECT_EQ(screen->PlayersValue(state), counts[static_cast<size_t>(c.index)]);
    }

    // On the screen: "left/starting".
    screen->Setup(Presentation::None, nullptr, true);
    // This time the live state is changed, because RefreshTexts() takes no argument and reads the
    // event itself.
    State().milestoneIndex = 3;
    screen->RefreshTexts();
    EXPECT_EQ(screen->PlayersText(), std::to_string(counts[3]) + "/" + std::to_string(counts[0]));
    EXPECT_EQ(screen->LevelText(), "3/8");
}

// Builds the template directly, bypassing the launcher, so the screen is never given an event.
// Each call that needs one must then do nothing or return a neutral value rather than fail.
TEST_F(SwampQuestMainScreenTest, AScreenWithoutAnEventKeepsItsTemplateTexts) {
    GameObject* root = platform::Templates::Build(launcher->Names().main, nullptr);
    ASSERT_NE(root, nullptr);
    auto* screen = root->GetComponent<SwampQuestMainScreen>();
    ASSERT_NE(screen, nullptr);
    const std::string players = screen->PlayersText(), level = screen->LevelText(),
                      bubble = screen->BubbleLevelText();
    // The launcher is not there to show the screen, so the test activates the object and calls
    // OnShow() itself, in that order.
    root->SetActive(true);
    screen->OnShow(nullptr, true);
    screen->SetPlayersText(12);
    screen->RefreshTexts();
    engine->RunFrames(2);
    EXPECT_EQ(screen->PlayersText(), players) << "no counts: the players counter is left as it was";
    EXPECT_EQ(screen->LevelText(), level);
    EXPECT_EQ(screen->BubbleLevelText(), bubble);
    EXPECT_EQ(screen->PlayersValue(State()), 0);
    EXPECT_FALSE(screen->IsAnimating()) << "no presentation without an event";
    // Nothing else owns this hand-built object, so the test destroys it.
    platform::Object::Destroy(root);
}

// The text is chosen in steps. A translation with a placeholder is filled in, and one without
// gives the plain "done/required Level". With no translation the template's own text is tried by
// the same rule. `done` is clamped to 0..required beforehand, so 5 of 2 reads "2/2 Level" and -1
// of 1 reads "0/1 Level".
TEST_F(SwampQuestMainScreenTest, BubbleTextFillsTheLocalizedFormatOrFallsBackToLevelCount) {
    struct Case {
        const char* name;
        std::optional<std::string> localized;  // none: the table lacks the term
        int32_t done, required;
        std::string expected;
        // A default shared by all the cases but the last, which replaces it with a text that has
        // no placeholder to reach the final fallback.
        std::string templateText = "{[PARAM_0]} of {[PARAM_1]} (template)";
    };
    const Case cases[] = {
        {"localized", "{[PARAM_0]} won, {[PARAM_1]} to go", 1, 2, "1 won, 2 to go"},
        {"localized, only done", "Level {[PARAM_0]}!", 1, 2, "Level 1!"},
        {"no placeholder", "Levels", 1, 2, "1/2 Level"},
        {"no placeholder, done clamped high", "Levels", 5, 2, "2/2 Level"},
        {"no placeholder, done clamped low", "Levels", -1, 1, "0/1 Level"},
        {"localized, done clamped", "{[PARAM_0]}/{[PARAM_1]}", 3, 1, "1/1"},
        {"no translation: the template's text", std::nullopt, 1, 2, "1 of 2 (template)"},
        {"neither has a placeholder", std::nullopt, 1, 2, "1/2 Level", "Levels (template)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Localize(c.localized);
        RunningAt(0);
        // Open()'s `tune` hook is the only moment that works here: the screen exists by then but
        // has not yet shown. Set after Open() returns, the text would come too late to serve as
        // the fallback.
        SwampQuestMainScreen* screen = Open(Presentation::None, true, nullptr, nullptr, [&c](SwampQuestMainScreen& s) {
            ASSERT_NE(s.txtBubbleLevel.Get(), nullptr);
            s.txtBubbleLevel->SetText(c.templateText);  // before the screen captures it
        });
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->BubbleText(c.done, c.required), c.expected);
    }

    // On a double milestone of stage 2 with one level won.
    TearDown();
    SetUp();
    Localize("Levels");
    RunningAt(3, 2);
    State().subProgress = 1;
    // Guards the scenario itself: if the rules stopped asking for two levels at milestone 3 of
    // stage 2, the "1/2" below would fail for a reason unrelated to the bubble.
    ASSERT_EQ(event->Rules().LevelsRequired(2, 3), 2);
    SwampQuestMainScreen* screen = Open(Presentation::None);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->BubbleLevelText(), "1/2 Level");
}

// The result outranks the mode: a win opened with Jump still reads "success", and a loss opened
// plainly still reads "failed". The mode only picks between "next" and "subtitle" while the run
// goes on. Milestone 8 counts as success even before a result is stored.
TEST_F(SwampQuestMainScreenTest, HeaderTellsTheOutcomeThenTheMode) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        Presentation mode;
        const char* header;
    };
    const Case cases[] = {
        {"running", [this] { RunningAt(2); }, Presentation::None, "subtitle"},
        {"after a jump", [this] { RunningAt(2); }, Presentation::Jump, "next"},
        {"after half a double milestone", [this] { RunningAt(3, 2); }, Presentation::HalfProgress, "next"},
        {"eliminated", [this] { Lost(5); }, Presentation::LoseAnim, "failed"},
        {"eliminated, opened plainly", [this] { Lost(5); }, Presentation::None, "failed"},
        {"won", [this] { Won(-30); }, Presentation::None, "success"},
        {"won, the jump header loses to success", [this] { Won(-30); }, Presentation::Jump, "success"},
        {"past the last leaf without a result",
         [this] {
             // RunningAt() leaves no result in the state, so moving the index to 8 afterwards
             // gives the case of a finished path that has not been settled yet.
             RunningAt(2);
             State().milestoneIndex = 8;
         },
         Presentation::None, "success"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.arrange();
        SwampQuestMainScreen* screen = Open(c.mode);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->ActiveHeader(), c.header);
        int active = 0;
        // ActiveHeader() returns a single name, so it could not reveal two variants switched on at
        // once. Counting the active objects does.
        for (const auto* variant : {&screen->txtSubTitle, &screen->txtFailed, &screen->txtNextStep, &screen->txtSuccess})
            active += (*variant)->activeSelf() ? 1 : 0;
        EXPECT_EQ(active, 1) << "exactly one header variant";
    }
}

// ---- the periodic refresh ----

TEST_F(SwampQuestMainScreenTest, ADeadlinePassingOnAnOpenScreenSwitchesToTheLoseAnimationWithinASecond) {
    // The three cases end the same lose animation and differ only in when it is closed. During the
    // cooldown the end popup follows. After it the start popup follows, unless this window has
    // already shown it, and then nothing opens.
    struct Case {
        const char* name;
        int closeAfterMinutes;  // past the cooldown the window's start popup may follow
        bool autoStartShown;
        SwampQuestStatus status;
        bool start, end;
    };
    const Case cases[] = {
        {"closed during the cooldown", 0, false, SwampQuestStatus::Finished, false, true},
        {"closed after it, start popup not yet shown", 40, false, SwampQuestStatus::Start, true, false},
        {"closed after it, start popup shown already", 40, true, SwampQuestStatus::Start, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        RunningAt(2);
        if (c.autoStartShown) AutoStartShownInThisWindow();
        SwampQuestMainScreen* screen = Open(Presentation::None);
        ASSERT_NE(screen, nullptr);
        // Longer than the one-second refresh, so at least one refresh has run and left the mode
        // alone while the deadline was still ahead.
        engine->RunSeconds(1.5);
        EXPECT_EQ(screen->Mode(), Presentation::None);

        clock->now = event->MilestoneDeadline().AddMinutes(1);
        const double passedAt = Now();
        ASSERT_TRUE(engine->RunUntil([screen] { return screen->Mode() == Presentation::LoseAnim; }, 120));
        // One refresh period plus a small allowance for the frame on which the switch is noticed.
        EXPECT_LE(Now() - passedAt, 1.05);
        EXPECT_FALSE(State().loseAnimPending) << "marked shown as the screen switches";
        EXPECT_EQ(screen->ActiveHeader(), "failed");
        ASSERT_TRUE(engine->RunUntil([screen] { return screen->ContinueShown(); }, 600));

        // Moves the clock only after the animation has ended, so the wait is spent on the open
        // screen. The status is therefore worked out at the tap, not when the loss was found.
        clock->now = clock->now.AddMinutes(c.closeAfterMinutes);
        ASSERT_EQ(event->Status(), c.status);
        screen->maskBtn->UiButton()->Press();
        engine->RunFrames(1);
        EXPECT_FALSE(Shown(screen));
        EXPECT_EQ(StartPopup() != nullptr, c.start);
        // This session flag goes up only when the start popup really follows the loss. In the last
        // case it stays down even though the status is Start.
        EXPECT_EQ(event->StartShownAfterLoseThisSession, c.start);
        TestEndPopup* end = Showing<TestEndPopup>();
        EXPECT_EQ(end != nullptr, c.end);
        if (end) {
            EXPECT_FALSE(end->IsWin);
        }
        // Holds for both Start cases: in one the close itself used up the window's automatic
        // popup, in the other it had been used before.
        if (c.status == SwampQuestStatus::Start) {
            EXPECT_TRUE(event->AutoStartShownThisWindow());
        }
    }
}

// Two things are covered: the refresh must not interrupt a running jump, and the later switch to
// the lose animation must not turn a level-exit screen into one opened by a tap.
TEST_F(SwampQuestMainScreenTest, ADeadlinePassingDuringAPresentationWaitsForItsEnd) {
    RunningAt(3);
    int exits = 0;
    SwampQuestMainScreen* screen = Open(Presentation::Jump, false, nullptr, [&exits] { ++exits; });
    ASSERT_NE(screen, nullptr);
    engine->RunFrames(1);
    ASSERT_TRUE(screen->IsAnimating());
    clock->now = event->MilestoneDeadline().AddMinutes(1);
    while (screen->IsAnimating()) {
        ASSERT_EQ(screen->Mode(), Presentation::Jump) << "the jump is not cut short";
        engine->RunFrames(1);
    }
    ASSERT_TRUE(engine->RunUntil([screen] { return screen->Mode() == Presentation::LoseAnim; }, 120));
    EXPECT_FALSE(State().loseAnimPending);
    ASSERT_TRUE(engine->RunUntil([screen] { return screen->ContinueShown(); }, 1200));
    // Still a level-exit screen: the continue goes on with the exit, not to the start popup.
    screen->maskBtn->UiButton()->Press();
    // Both popups stay closed although the run is lost, because the level-exit action takes the
    // place of whatever would follow.
    engine->RunFrames(2);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(Shown(screen));
    EXPECT_EQ(StartPopup(), nullptr);
    EXPECT_EQ(Showing<TestEndPopup>(), nullptr);
}

// The same loss is opened in two ways. After a level's result, control goes back to the level
// flow, so the close must open nothing. After a tap nobody else leads the player on, so the screen
// does.
TEST_F(SwampQuestMainScreenTest, ALoseAnimationOffersTheNextPopupOnlyWhenOpenedByATap) {
    for (bool byClick : {true, false}) {
        SCOPED_TRACE(byClick ? "opened by a tap" : "opened from a level's result");
        TearDown();
        SetUp();
        Lost(5);
        ASSERT_EQ(event->Status(), SwampQuestStatus::LoseAnimPending);
        SwampQuestMainScreen* screen = Open(Presentation::LoseAnim, byClick);
        ASSERT_NE(screen, nullptr);
        // The mark is set on opening, not at the end, so leaving midway does not play the
        // animation again. It is also what moves the status on to Finished below.
        EXPECT_FALSE(State().loseAnimPending) << "counted as shown as it opens";
        ASSERT_TRUE(engine->RunUntil([screen] { return screen->ContinueShown(); }, 600));
        ASSERT_EQ(event->Status(), SwampQuestStatus::Finished);
        screen->OnCloseClicked();
        engine->RunFrames(1);
        EXPECT_FALSE(Shown(screen));
        EXPECT_EQ(Showing<TestEndPopup>() != nullptr, byClick);
        // Counts everything on show, so a popup of a kind not named above would be caught too.
        EXPECT_EQ(ShowingCount(), byClick ? 1 : 0);
    }
}

// Starts from a player who has won while the run still goes on. When it ends, the open screen must
// play the others' jump by itself, close without a tap, and then either run the exit or open the
// reward, never both.
TEST_F(SwampQuestMainScreenTest, ARunEndingWhileThePlayerWaitsPlaysTheOthersFinalJumpThenMovesOn) {
    for (bool levelExit : {false, true}) {
        SCOPED_TRACE(levelExit ? "opened on a level exit: the exit goes on" : "opened by a tap: the prize follows");
        TearDown();
        SetUp();
        // The argument puts the run's end half an hour ahead: the status is WaitingRunEnd now and
        // RewardPending once the clock reads 31 minutes past `kNow`.
        Won(-30);
        ASSERT_EQ(event->Status(), SwampQuestStatus::WaitingRunEnd);
        int exits = 0;
        SwampQuestMainScreen* screen =
            levelExit ? Open(Presentation::UserFinalJump, false, nullptr, [&exits] { ++exits; })
                      : Open(Presentation::None);
        ASSERT_NE(screen, nullptr);
        // The player's own jump first: no switch cuts a presentation short.
        ASSERT_TRUE(engine->RunUntil([screen] { return !screen->IsAnimating(); }, 1200));
        // Waits out more than one refresh, so a switch made before the run's end would show up in
        // the next check.
        engine->RunSeconds(1.5);
        EXPECT_NE(screen->Mode(), Presentation::OthersFinalJump);

        clock->now = kNow.AddMinutes(31);
        ASSERT_EQ(event->Status(), SwampQuestStatus::RewardPending);
        const double endedAt = Now();
        ASSERT_TRUE(engine->RunUntil([screen] { return screen->Mode() == Presentation::OthersFinalJump; }, 120));
        EXPECT_LE(Now() - endedAt, 1.05);
        EXPECT_FALSE(screen->ContinueShown());
        EXPECT_EQ(screen->ActiveHeader(), "success");
        ASSERT_TRUE(engine->RunUntil([screen] { return !Shown(screen); }, 1200)) << "closes by itself";
        EXPECT_TRUE(event->FinalJumpShownThisRun());
        EXPECT_EQ(exits, levelExit ? 1 : 0);
        EXPECT_EQ(Showing<TestRewardPopup>() != nullptr, !levelExit);
    }
}

// ---- the watchdog ----

TEST_F(SwampQuestMainScreenTest, AStuckPresentationIsCutOffAfterFifteenSecondsWithoutItsMarksOrAction) {
    // The run has already ended here, so the final jump plays at once and its normal end would set
    // the mark, run the action and close the screen. The test shows that a cut-off leads to none
    // of these.
    Won(5);
    int actions = 0;
    platform::ScopedLogCapture logs;
    SwampQuestMainScreen* screen =
        Open(Presentation::OthersFinalJump, true, [&actions] { ++actions; }, nullptr, [](SwampQuestMainScreen& s) {
            // Jumps and sinking that take far longer than the watchdog allows.
            ASSERT_NE(s.tweens, nullptr);
            // Both durations are raised because the presentation is made of jumps and sinking.
            // They are set before the show, so they are in place when the animation starts.
            s.tweens->jumpDuration = 1000.f;
            s.tweens->sinkDuration = 1000.f;
        });
    ASSERT_NE(screen, nullptr);
    const double openedAt = Now();
    engine->RunFrames(2);
    ASSERT_TRUE(screen->IsAnimating());
    EXPECT_FALSE(screen->CloseInteractable());

    // The frame budget has to outlast the fifteen seconds, or the wait would give up before the
    // watchdog acts.
    ASSERT_TRUE(engine->RunUntil([screen] { return !screen->IsAnimating(); }, 60 * 20));
    const double stuckFor = Now() - openedAt;
    // The measurement starts just after Open(), which may be slightly later than the watchdog's
    // own start, hence the lower bound of 14.9. The upper bound leaves about a second for the
    // check to come round.
    EXPECT_GE(stuckFor, 14.9);
    EXPECT_LE(stuckFor, 16.1);
    EXPECT_TRUE(logs->Contains(platform::LogType::Error,
                               "[SwampQuestMainScreen] anim stuck > 15s (mode OthersFinalJump), unlock close"));
    EXPECT_TRUE(screen->CloseInteractable());
    EXPECT_FALSE(screen->ContinueShown());
    // A presentation that ends normally closes the screen half a second later. Waiting two seconds
    // shows that no such close was left scheduled; the screen stays until the player leaves it.
    engine->RunSeconds(2);
    EXPECT_FALSE(event->FinalJumpShownThisRun());
    EXPECT_EQ(actions, 0);
    EXPECT_TRUE(Shown(screen));
    EXPECT_EQ(Showing<TestRewardPopup>(), nullptr);
}

// ---- the in-screen tutorial ----

TEST_F(SwampQuestMainScreenTest, TutorialPlaysOnTheFirstLookOfARunThenTheBubbleComesIn) {
    // The tutorial plays only at milestone 0. The intro comes on a first run or on the run whose
    // start is stored in `introTutorialRunUtc`. The stage-2 sequence comes on a later run of stage
    // 2 that has not seen it. When both would apply the intro alone plays and settles both marks.
    enum class Plays { Nothing, Intro, Stage2 };
    struct Case {
        const char* name;
        int32_t milestone;
        int32_t stage;
        bool firstRun;
        bool markedRun;  // introTutorialRunUtc set to this run's start
        bool stage2Shown;
        Plays plays;
    };
    const Case cases[] = {
        {"first run, milestone 0", 0, 1, true, false, true, Plays::Intro},
        {"first run of stage 2: the intro covers both", 0, 2, true, false, false, Plays::Intro},
        {"a run marked for the intro", 0, 1, false, true, true, Plays::Intro},
        {"first run, milestone 1", 1, 1, true, false, true, Plays::Nothing},
        {"a later run", 0, 1, false, false, true, Plays::Nothing},
        {"a later run of stage 2", 0, 2, false, false, false, Plays::Stage2},
        {"a later run of stage 2, its tutorial seen", 0, 2, false, false, true, Plays::Nothing},
        {"a later run of stage 2, milestone 1", 1, 2, false, false, false, Plays::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        RunningAt(c.milestone, c.stage);
        State().stage2TutorialShown = c.stage2Shown;
        // The table speaks of a first run, the state of a first run that is done, hence the
        // negation.
        State().firstRunDone = !c.firstRun;
        if (c.markedRun) State().introTutorialRunUtc = State().runStartUtc;
        SwampQuestMainScreen* screen = Open(Presentation::None);
        ASSERT_NE(screen, nullptr);
        SwampQuestTutorial* tutorial = screen->tutorial.Get();
        ASSERT_NE(tutorial, nullptr);
        engine->RunFrames(2);
        const bool plays = c.plays != Plays::Nothing;
        EXPECT_EQ(tutorial->IsShowing(), plays);
        EXPECT_EQ(screen->TutorialPending(), plays);
        EXPECT_EQ(screen->BubbleShown(), !plays) << "the bubble waits for the tutorial";
        if (plays) {
            // The three conditions together describe a state with nothing left to teach. Each
            // playing case starts with at least one of them unmet, so finding all three true here
            // would mean the marks were written too early.
            EXPECT_FALSE(State().firstRunDone && State().introTutorialRunUtc == 0 && State().stage2TutorialShown)
                << "nothing is marked before the sequence ends";
            TapThroughTutorial(*tutorial, c.plays == Plays::Intro ? tutorial->introStages : tutorial->stage2Stages);
            // The bubble fades in once the sequence is over.
            engine->RunSeconds(screen->timerBubbleFadeDuration + 0.1);
        }
        EXPECT_FALSE(screen->TutorialPending());
        EXPECT_TRUE(screen->BubbleShown());
        EXPECT_TRUE(screen->timerBubble->gameObject().activeSelf());
        EXPECT_EQ(State().firstRunDone, c.plays == Plays::Intro || !c.firstRun) << "marked only by a played intro";
        if (c.plays == Plays::Intro) {
            EXPECT_EQ(State().introTutorialRunUtc, 0);
        }
        // Set by either sequence when it plays on stage 2. For the first run of stage 2 that is
        // false || (true && 2 == 2), so the intro marks it as well. An intro on stage 1 leaves the
        // value as it was.
        EXPECT_EQ(State().stage2TutorialShown, c.stage2Shown || (plays && c.stage == 2));
    }
}

// ---- closing ----

TEST_F(SwampQuestMainScreenTest, LevelExitRunsItsActionWaitsForTheGateThenHidesUnlessTheSceneIsLoading) {
    // Walks through the whole exit: the tap runs the action, the action starts the gate, the
    // screen stays locked while the gate runs and hides when it ends. Under a loading screen only
    // the last step differs.
    for (bool loading : {false, true}) {
        SCOPED_TRACE(loading ? "under the loading screen" : "plain");
        TearDown();
        SetUp();
        if (loading) UnderTheLoadingScreen();
        HoldingInterceptor interceptor;
        // The gate gets a pointer to a local object, so the interceptor must be unregistered
        // before this pass of the loop ends.
        LevelExitGate::Register(&interceptor);
        RunningAt(3);
        int exits = 0;
        SwampQuestMainScreen* screen = Open(Presentation::Jump, false, nullptr, [&exits] {
            ++exits;
            // As the interceptor's wait ends the level's exit goes on through the gate.
            LevelExitGate::TryDefer([] {});
        });
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->ContinueShown());
        // A tap on the continue button during the presentation cuts it off.
        screen->maskBtn->UiButton()->Press();
        // No frame has run since the press, so the action, the end of the animation and the
        // locking of both buttons all happen inside the tap itself. This leaves no frame in which
        // a second tap could start another exit.
        EXPECT_EQ(exits, 1);
        EXPECT_FALSE(screen->IsAnimating());
        EXPECT_FALSE(screen->ContinueShown());
        EXPECT_FALSE(screen->CloseInteractable());
        ASSERT_TRUE(LevelExitGate::IsRunning());
        engine->RunFrames(10);
        EXPECT_TRUE(Shown(screen)) << "kept while the gate runs";
        // A second way out pressed during the wait. The count of exits is still 1 at the end, so
        // this press neither hides the screen nor repeats the action.
        screen->btnClose->UiButton()->Press();
        engine->RunFrames(1);
        EXPECT_TRUE(Shown(screen)) << "the close button waits with it";
        // The milestone's deadline passing meanwhile changes nothing: the screen is on its way out
        // (no lose animation over the level's exit, no lose marked on a screen that goes).
        clock->now = event->MilestoneDeadline().AddMinutes(1);
        ASSERT_EQ(event->Status(), SwampQuestStatus::LoseAnimPending);
        engine->RunFrames(90);
        EXPECT_EQ(screen->Mode(), Presentation::Jump);
        EXPECT_FALSE(screen->IsAnimating());
        // The loss stays pending, so it can still be presented at a later opening.
        EXPECT_EQ(event->Status(), SwampQuestStatus::LoseAnimPending);

        // The coroutine sees the flag on its next frame, the gate then ends and the screen reacts
        // to that, so a few frames are needed.
        interceptor.release = true;
        engine->RunFrames(5);
        EXPECT_FALSE(LevelExitGate::IsRunning());
        // Shown is expected exactly when `loading` is true: the screen stays up under the loading
        // screen and is hidden otherwise.
        EXPECT_EQ(Shown(screen), loading);
        EXPECT_EQ(exits, 1);
        LevelExitGate::Unregister(&interceptor);
    }
}

// Covers the order at the end of the final jump: the animation ends, half a second passes with the
// buttons still locked, the screen hides, and only then does the action run.
TEST_F(SwampQuestMainScreenTest, OthersFinalJumpClosesItselfHalfASecondAfterAndRunsItsActionAfterTheHide) {
    Won(5);
    bool hiddenWhenRun = false;
    int actions = 0;
    SwampQuestMainScreen* screen = nullptr;
    // Captures `screen` by reference because Open() has not returned yet when the lambda is made.
    // The variable is declared beforehand for that reason and is filled by the time the action
    // runs.
    screen = Open(Presentation::OthersFinalJump, true, [&] {
        ++actions;
        hiddenWhenRun = !Shown(screen);
    });
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->CloseInteractable());
    ASSERT_TRUE(engine->RunUntil([screen] { return !screen->IsAnimating(); }, 1200));
    const double endedAt = Now();
    EXPECT_FALSE(screen->CloseInteractable()) << "the screen closes itself";
    EXPECT_FALSE(screen->ContinueShown());
    // The end of the animation alone does not count as shown. The mark comes with the close, as
    // the check after the hide confirms.
    EXPECT_FALSE(event->FinalJumpShownThisRun());
    ASSERT_TRUE(engine->RunUntil([screen] { return !Shown(screen); }, 120));
    EXPECT_NEAR(Now() - endedAt, 0.5, 0.05);
    EXPECT_TRUE(event->FinalJumpShownThisRun());
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(hiddenWhenRun);
}

// With no level exit, a tap may not skip the presentation. The same call is made twice, during the
// animation and after it, so the only thing that can explain the different outcome is
// IsAnimating().
TEST_F(SwampQuestMainScreenTest, ACloseTapDuringAPresentationWithoutALevelExitIsIgnored) {
    Lost(5);
    SwampQuestMainScreen* screen = Open(Presentation::LoseAnim, false);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->IsAnimating());
    screen->OnCloseClicked();
    engine->RunFrames(1);
    EXPECT_TRUE(Shown(screen));
    ASSERT_TRUE(engine->RunUntil([screen] { return !screen->IsAnimating(); }, 600));
    screen->OnCloseClicked();
    engine->RunFrames(1);
    EXPECT_FALSE(Shown(screen));
}

}  // namespace
}  // namespace swamp_screens_test
