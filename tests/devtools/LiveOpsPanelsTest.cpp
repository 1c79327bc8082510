// The live-ops cheat pages: the win-streak buttons on a running event, the forced-events switch
// and its status line, and the welcome-back page (day parse, prepared popups asked for on hide,
// the cached history, the copy).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "devtools/LiveOpsRemoteConfigCheatPanel.h"
#include "devtools/WelcomeBackDevPanel.h"
#include "devtools/WinStreakPanel.h"
#include "events/CycleManagerTestSupport.h"
#include "events/EventService.h"
#include "events/seasonal/welcome_back/WelcomeBackConfigSO.h"
#include "events/seasonal/welcome_back/WelcomeBackDiagnostics.h"
#include "events/seasonal/welcome_back/WelcomeBackRuntime.h"
#include "events/seasonal/welcome_back/WelcomeBackService.h"
#include "events/seasonal/welcome_back/ui/WelcomeBackPopup.h"
#include "events/streaks/win_streak/WinStreakConfig.h"
#include "events/streaks/win_streak/WinStreakManager.h"
#include "events/streaks/win_streak/WinStreakService.h"
#include "framework/time/TrustTimeProvider.h"
#include "home/flow/HomeAutoPopupGate.h"
#include "home/screen/HomeFrame.h"
#include "home/widgets/HomeController.h"
#include "platform/engine/Clipboard.h"
#include "platform/engine/Component.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/account/UserIdentityStore.h"
#include "player_data/record/GameData.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/UIOptionUtils.h"
#include "ui_kit/support/InstantPopups.h"

namespace {

using platform::GameObject;

// Returns the first component of type T in the tree whose object has this name, or null when there
// is none. It compares the object's name, so buttons are found by the names their page builder
// gave them.
template <class T>
T* Named(GameObject& root, const std::string& name) {
    for (T* found : root.GetComponentsInChildren<T>(true))
        if (found->gameObject().name() == name) return found;
    return nullptr;
}

// An inactive page under a container, built by the page's own builder; SetActive shows it.
template <class Panel>
GameObject& BuildInactivePage(const char* name) {
    // The page is switched off before its builder runs, so a test can still change the layout, the
    // fields or the stored state between the build and the first show.
    GameObject* pages = GameObject::CreateWith<platform::RectTransform>("Pages");
    GameObject* page = GameObject::CreateWith<platform::RectTransform>(name, &pages->transform());
    page->SetActive(false);
    Panel::BuildPage(*page);
    return *page;
}

// ---------------------------------------------------------------- win streak

// A joined win-streak cycle running now with milestones at 3 and 7 (checkpoints) and 12 (the
// maximum), and the manager started as the boot starts it.
class WinStreakPanelTest : public cycle_test::CycleManagerTest {
  protected:
    // The cycle is joined and the payload saved before the win-streak manager wakes, so that it
    // starts on a running event. The service's run state is reset here and again in TearDown,
    // because it is static and would carry over between tests.
    void SetUp() override {
        CycleManagerTest::SetUp();
        WinStreakService::ResetRunState();
        MakeManager({cycle_test::Config("win_streak", cycle_test::ContinuousMonday())});
        ASSERT_TRUE(manager->EnsureJoined("win_streak"));
        engine->Store()->SetInt(WinStreakManager::RemoteConfigKey, 1);
        engine->Store()->SetInt(WinStreakThemeService::HalloweenRemoteKey, 1);
        // A payload with default values is stored, so that Payload() below has something to
        // dereference.
        WinStreakService::SavePayLoad(std::make_shared<WinStreakPayLoad>());
        WinStreakStrategySO strategy;
        strategy.id = 1;
        strategy.maxStreak = 12;
        for (int32_t at : {3, 7, 12}) {
            WSMilestone milestone;
            milestone.streakRequired = at;
            // 3 and 7 become checkpoints, 12 does not. A loss can therefore fall back to 3 or 7.
            milestone.isCheckpoint = at != 12;
            strategy.milestones.push_back(milestone);
        }
        auto* holder = GameObject::Create("WinStreakManager");
        // The holder stays inactive until the config and the switch are set, so the manager wakes
        // with its strategy in place. The check on CurrentStrategy() then stops the setup if it
        // found none.
        holder->SetActive(false);
        streak = holder->AddComponent<WinStreakManager>();
        auto* config = platform::ScriptableObject::CreateInstance<WinStreakConfig>();
        config->strategies.push_back(strategy);
        streak->winStreakConfig = config;
        streak->enableSystem = true;
        holder->SetActive(true);
        ASSERT_TRUE(streak->CurrentStrategy());
    }
    void TearDown() override {
        // Destroyed at once and before the base fixture takes down what the manager runs on. The
        // null check is for the test that has already destroyed the manager itself.
        if (streak) platform::Object::DestroyImmediate(&streak->gameObject());
        streak = nullptr;
        WinStreakService::ResetRunState();
        CycleManagerTest::TearDown();
    }
    // Looked up anew on each call, so a test reads and writes the payload the service holds at
    // that moment. One must have been saved before.
    WinStreakPayLoad& Payload() { return *WinStreakService::FindPayLoad(); }

    WinStreakManager* streak = nullptr;
};

TEST_F(WinStreakPanelTest, EachButtonMovesTheStreakByTheManagersRulesAndLogsTheResult) {
    GameObject& page = *GameObject::CreateWith<platform::RectTransform>("WinStreakPanel");
    WinStreakPanel::BuildPage(page);
    // One press: the streak put into the payload before it, the streak expected after it, and the
    // log line it must leave.
    struct Case {
        const char* button;
        int32_t before;
        int32_t after;
        const char* line;
    };
    // With a maximum of 12, adding ten to 1 gives 11, while adding ten to 4 would give 14 and
    // stops at 12. A loss at 9 falls to 7, the highest checkpoint not above it, whereas the reset
    // ignores checkpoints and goes to 0.
    const Case cases[] = {
        {"BtnAddStreak", 4, 5, "Win Streak increased to: 5"},
        {"BtnAdd10Streak", 1, 11, "Win Streak increased to: 11"},
        {"BtnAdd10Streak", 4, 12, "Win Streak increased to: 12"},
        {"BtnAddFullStreak", 4, 12, "Win Streak set to max: 12"},
        {"BtnAddFullStreak", 12, 12, "Win Streak set to max: 12"},  // a win of 0: ignored
        {"BtnSimulateLose", 9, 7, "Win Streak floored to checkpoint: 7"},
        {"BtnResetStreak", 9, 0, "Win Streak hard-reset to 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.before));
        // Each case begins like a new try, so the State() read at its end comes from this press
        // and not from the case before.
        streak->OnGameStart();
        streak->OnGameRetry();
        Payload().currentStreak = c.before;
        Payload().sessionCompleted = false;
        // Two cases in a row expect the same line, "Win Streak set to max: 12". Without this clear
        // the second would pass on the line of the first.
        log->lines.clear();
        auto* button = Named<platform::Button>(page, c.button);
        ASSERT_NE(button, nullptr);
        button->Press();
        EXPECT_EQ(Payload().currentStreak, c.after);
        EXPECT_TRUE(log->Contains(c.line)) << log->All();
        // False for one row only, the full streak pressed at 12: nothing changed and the start was
        // already the maximum. There the log line still appears, but the manager's state must stay
        // None. In the other rows the streak changes, so the first half is already true.
        const bool accepted = c.after != c.before || c.before != 12;
        EXPECT_EQ(streak->State() != WinStreakState::None, accepted) << "the manager's own answer";
    }

    GameData::Instance()->SetHasStartWinStreak(true);
    Named<platform::Button>(page, "BtnResetTut")->Press();
    EXPECT_FALSE(GameData::Instance()->HasStartWinStreak());
}

TEST_F(WinStreakPanelTest, WithoutAManagerTheButtonsDoNothing) {
    Payload().currentStreak = 4;
    // The object is destroyed, not just switched off, because the page has to find no manager at
    // all, which the check on Existing() confirms. The pointer is cleared so that TearDown does
    // not destroy it a second time.
    platform::Object::DestroyImmediate(&streak->gameObject());
    streak = nullptr;
    ASSERT_EQ(WinStreakManager::Existing(), nullptr);
    GameObject& page = *GameObject::CreateWith<platform::RectTransform>("WinStreakPanel");
    WinStreakPanel::BuildPage(page);
    log->lines.clear();
    // Set to true so that a tutorial button that still worked would show: it would turn the flag
    // to false.
    GameData::Instance()->SetHasStartWinStreak(true);
    for (const char* name :
         {"BtnAddStreak", "BtnAdd10Streak", "BtnAddFullStreak", "BtnSimulateLose", "BtnResetStreak", "BtnResetTut"})
        Named<platform::Button>(page, name)->Press();
    // The payload belongs to the service, not to the destroyed manager, so it can still be read
    // here.
    EXPECT_EQ(Payload().currentStreak, 4);
    EXPECT_TRUE(GameData::Instance()->HasStartWinStreak()) << "the start tutorial is the event's";
    EXPECT_FALSE(log->Contains("Win Streak")) << log->All();
}

// ---------------------------------------------------------------- forced events

class LiveOpsCheatPanelTest : public ::testing::Test {
  protected:
    void TearDown() override { engine.reset(); }
    test::TempDir dir;
    // Built by a member initializer that reads dir, so dir has to stay declared above it: members
    // are initialized in the order of their declaration.
    std::unique_ptr<platform::Engine> engine = [this] {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        return std::make_unique<platform::Engine>(options);
    }();
};

// The page makes its own controls; the toggle writes 0 or 1 to the device key at once, and the
// status follows the switch in its two texts and colours, also when the switch was set elsewhere.
TEST_F(LiveOpsCheatPanelTest, TheToggleWritesTheSwitchAndTheStatusFollowsIt) {
    using Panel = LiveOpsRemoteConfigCheatPanel;
    const char* key = EventService::ForceUmbrellaAnniversaryEnabledKey;
    GameObject& page = BuildInactivePage<Panel>("LiveOpsRemoteConfigCheatPanel");
    // As the overlay makes its pages: stretched over the container.
    page.GetComponent<platform::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    page.GetComponent<platform::RectTransform>()->SetSizeDelta({0, 0});
    page.SetActive(true);
    auto* panel = page.GetComponent<Panel>();
    ASSERT_NE(panel->forceEnableToggle, nullptr);
    ASSERT_NE(panel->statusText, nullptr);
    EXPECT_EQ(panel->forceEnableToggle->gameObject().name(), "ForceEnableToggle");
    EXPECT_EQ(panel->statusText->gameObject().name(), "StatusText");
    EXPECT_EQ(page.GetComponent<platform::RectTransform>()->rect().size(), platform::Vector2(900, 260));
    EXPECT_EQ(panel->statusText->text(), Panel::OffStatus);

    panel->forceEnableToggle->SetIsOn(true);
    // The default of -1 tells a key that was never written from a stored 0. This matters most for
    // the switch-off below, where the key must hold 0 and not just be absent.
    EXPECT_EQ(engine->Store()->GetInt(key, -1), 1);
    EXPECT_EQ(panel->statusText->text(), Panel::OnStatus);
    EXPECT_EQ(panel->statusText->color(), Panel::OnColor);

    panel->forceEnableToggle->SetIsOn(false);
    EXPECT_EQ(engine->Store()->GetInt(key, -1), 0);
    EXPECT_EQ(panel->statusText->text(), Panel::OffStatus);
    EXPECT_EQ(panel->statusText->color(), platform::Color::white());

    // Set elsewhere while hidden: the next show reads it, without writing it back.
    page.SetActive(false);
    EventService::SetForceUmbrellaAnniversaryEnabledLocal(true);
    int changes = 0;
    // Added while the page is hidden and the toggle still off, so it counts only what the next
    // show does. That show turns the toggle on, and the count must stay 0, since a change event
    // would write the key again.
    panel->forceEnableToggle->onValueChanged.AddListener([&changes](bool) { ++changes; });
    page.SetActive(true);
    EXPECT_EQ(changes, 0) << "the show sets the toggle without its change event";
    EXPECT_TRUE(panel->forceEnableToggle->isOn());
    EXPECT_EQ(panel->statusText->text(), Panel::OnStatus);
}

// ---------------------------------------------------------------- welcome back

TEST(WelcomeBackDayParseTest, OnlyPlainDigitsFrom0To36500Read) {
    // An empty optional means the text is refused. Leading zeros are fine, so "007" reads as 7,
    // but signs, spaces, separators and fractions are not. 36500 is the last value taken and 36501
    // the first one refused. The number of twenty digits fits no 64-bit integer, so it must be
    // refused and not wrap round to some small value.
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        {"0", 0},          {"15", 15},         {"007", 7},         {"36500", 36500},
        {"36501", {}},     {"-1", {}},         {"+5", {}},         {" 5", {}},
        {"5 ", {}},        {"", {}},           {"1,000", {}},      {"1.5", {}},
        {"99999999999999999999", {}},
    };
    // The quotes round the text in the failure message make the cases with a space or with no
    // characters readable.
    for (const auto& [text, days] : cases) EXPECT_EQ(WelcomeBackDevPanel::ParseDays(text), days) << '"' << text << '"';
}

constexpr int64_t kDay = 86400;
// Noon of day 20600 counted from the Unix epoch, that is 20600 * 86400 + 43200 = 1779883200
// seconds. Half a day lies on either side, so the few seconds a test lets pass do not reach
// another UTC day.
constexpr int64_t kNoon = 20'600 * kDay + kDay / 2;

// An empty component whose one use is to be handed to the runtime as its host, in place of the
// real entry component.
class EntryHost : public platform::Behaviour {};

// The home screen with the popup templates, trusted time at noon, a player record, the built-in
// gifts and the entry component's runtime; the welcome-back page is built hidden.
class WelcomeBackDevPanelTest : public ::testing::Test {
  protected:
    // The order matters: the cores and the engine come before everything that uses them, the list
    // of missing templates is taken before any is registered, the home scene and the trusted time
    // are ready before the runtime starts, and the page is built last.
    void SetUp() override {
        wiring::Cores();
        engine = test::EngineWithTable(data.path(), resources.path(), "");
        instantPopups = std::make_unique<test::InstantPopups>();
        GameData::Install(GameData::CreateGameData());
        config = platform::ScriptableObject::CreateInstance<WelcomeBackConfigSO>();
        WelcomeBackConfigSO::SetOverride(config);
        // Notes which templates are not there yet, and TearDown removes only those, so templates
        // registered earlier by others stay. Run after the Register calls, it would find them all
        // present and TearDown would leave them behind.
        for (const char* key : {WelcomeBackShortPopup::TemplateName, WelcomeBackLongPopup::TemplateName,
                                PurchaseSuccessPopup::TemplateName, "PurchaseSuccessPopup/CustomItem",
                                HomeFrame::TemplateName, UIOptionUtils::HomeBackgroundPath})
            if (!platform::Templates::Has(key)) added.push_back(key);
        WelcomeBackPopup::RegisterTemplates();
        PurchaseSuccessPopup::RegisterTemplate();
        HomeFrame::RegisterTemplates();
        platform::SceneManager::RegisterScene(WelcomeBackRuntime::HomeScene, [] {});
        platform::SceneManager::LoadScene(WelcomeBackRuntime::HomeScene);
        engine->Tick();
        // Hands the provider a time directly, as a finished time request would, so that the test
        // needs no network.
        TrustTimeProvider::Instance()->HandleSuccess(platform::DateTimeOffset::FromUnixTimeSeconds(kNoon));
        auto* entry = GameObject::Create("GameEntry");
        // Keeps the runtime's host alive if a later scene load clears the home scene.
        platform::Object::DontDestroyOnLoad(entry);
        runtime = std::make_unique<WelcomeBackRuntime>(entry->AddComponent<EntryHost>());
        // The history is static, and the tests count on it being empty: one expects the text for
        // no records, another exactly one set after a single call.
        WelcomeBackDiagnostics::ClearHistory();
        page = &BuildInactivePage<WelcomeBackDevPanel>("WelcomeBackDevPanel");
        panel = page->GetComponent<WelcomeBackDevPanel>();
    }
    // The runtime goes before the engine, because its host is a component on one of the engine's
    // objects. What is static and outlives the engine, such as the clipboard, the identity, the
    // gate, the diagnostics and the clock, is put back so that no test sees another's values.
    void TearDown() override {
        platform::Clipboard::Clear();
        UserIdentityStore::Clear();
        runtime.reset();
        for (const std::string& key : added) platform::Templates::Unregister(key);
        WelcomeBackConfigSO::SetOverride(nullptr);
        instantPopups.reset();
        engine.reset();
        HomeAutoPopupGate::Init(nullptr);
        WelcomeBackDiagnostics::ResetSession();
        GameData::Install(nullptr);
        wiring::UnwireCores();
        platform::DeviceClock::Reset();
    }
    // The home screen up and idle, its start-up popups resolved: what a queued gift waits for.
    void IdleHome() {
        auto* controller = GameObject::Create("Home")->AddComponent<HomeController>();
        // Waits up to 30 frames for the home frame to exist and be active, as the controller does
        // not have it at once. Only then is the gate told to fire, and the last check makes sure
        // that it counts the start-up popups as resolved.
        ASSERT_TRUE(engine->RunUntil(
            [controller] { return controller->HomeFrame() && controller->HomeFrame()->gameObject().activeInHierarchy(); },
            30));
        HomeAutoPopupGate::FireIfIdle();
        ASSERT_TRUE(HomeAutoPopupGate::IsInitialAutoPopupResolved());
    }
    platform::Button* ButtonNamed(const char* name) { return Named<platform::Button>(*page, name); }
    std::string Feedback() const { return panel->cheatFeedbackText->text(); }
    // Runs up to this many frames and stops as soon as the long popup shows. A true answer thus
    // means it opened in time, and a false one that it stayed away for all of them, so tests use
    // it both to wait for the popup and to prove its absence.
    bool LongPopupShows(int frames) {
        return engine->RunUntil([] { return FrameManager::Instance()->CheckShowingFrame<WelcomeBackLongPopup>(); },
                                frames);
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<test::InstantPopups> instantPopups;
    WelcomeBackConfigSO* config = nullptr;
    std::unique_ptr<WelcomeBackRuntime> runtime;
    std::vector<std::string> added;
    GameObject* page = nullptr;
    WelcomeBackDevPanel* panel = nullptr;
};

// Day 1 prepared and the overlay closed at Home: the long popup opens on the first step, with
// nothing granted by the cheat itself.
TEST_F(WelcomeBackDevPanelTest, APreparedDayIsAskedForWhenThePageHides) {
    IdleHome();
    page->SetActive(true);
    // Read before the press and compared once the popup is open, which covers the preparation, the
    // hiding and the opening together.
    const int32_t coins = GameData::Instance()->coin;
    ButtonNamed("ReadyDay1Button")->Press();
    EXPECT_EQ(Feedback(),
              "15-day return: Day 1 ready. No rewards granted.\nClose this panel at Home to show the popup.");
    EXPECT_EQ(panel->PreparedRuntime(), runtime.get());
    EXPECT_FALSE(LongPopupShows(10)) << "not while the page is up";

    // Hiding the page hands the request over and drops it in the same call, so PreparedRuntime()
    // is null before a single frame has run. The popup itself may take some frames more.
    page->SetActive(false);
    EXPECT_EQ(panel->PreparedRuntime(), nullptr) << "asked for once";
    ASSERT_TRUE(LongPopupShows(30));
    EXPECT_EQ(FrameManager::Instance()->CheckShowingFrame<WelcomeBackLongPopup>()->Ticket()->step, 1);
    EXPECT_EQ(GameData::Instance()->coin, coins);

    page->SetActive(true);
    EXPECT_FALSE(ButtonNamed("ReadyDay2Button")->interactable()) << "its popup is still open";
    // Called directly because the button is off: the method has to refuse on its own while a popup
    // is open, with the feedback text and without keeping a request.
    panel->PrepareClaim(2);
    EXPECT_EQ(Feedback(), WelcomeBackDevPanel::NotReadyFeedback);
    EXPECT_EQ(panel->PreparedRuntime(), nullptr);
}

// Setting the last login after a preparation forgets the request, so hiding shows nothing; the
// days field refuses anything but plain digits in range.
TEST_F(WelcomeBackDevPanelTest, SettingTheLastLoginClearsThePreparedRequest) {
    IdleHome();
    page->SetActive(true);
    // A request has to be pending first, so that the test can tell a refused entry, which keeps
    // it, from an accepted one, which drops it.
    ButtonNamed("ReadyDay1Button")->Press();
    ASSERT_EQ(panel->PreparedRuntime(), runtime.get());

    const int64_t before = GameData::Instance()->WelcomeBack().lastActiveUtc;
    // One text above the range, two with a sign and an empty one. Each must give the same feedback
    // and leave both the stored time and the pending request alone, which the two checks after the
    // loop confirm.
    for (const char* typed : {"36501", "-1", "+5", ""}) {
        panel->lastLoginDaysInput->SetText(typed);
        ButtonNamed("SetLastLoginButton")->Press();
        EXPECT_EQ(Feedback(), WelcomeBackDevPanel::DaysFeedback) << '"' << typed << '"';
    }
    EXPECT_EQ(GameData::Instance()->WelcomeBack().lastActiveUtc, before);
    EXPECT_EQ(panel->PreparedRuntime(), runtime.get()) << "a refusal changes nothing";

    panel->lastLoginDaysInput->SetText("8");
    ButtonNamed("SetLastLoginButton")->Press();
    EXPECT_EQ(Feedback(),
              "Welcome Back last active set to 8 days ago. Other Welcome Back state is preserved. Fully quit and "
              "relaunch the game to process the return; no rewards are granted by this cheat.");
    // Eight days back from the service's own clock, 8 * 86400 = 691200 seconds.
    EXPECT_EQ(GameData::Instance()->WelcomeBack().lastActiveUtc, WelcomeBackService::Now() - 8 * kDay);
    EXPECT_EQ(panel->PreparedRuntime(), nullptr);

    // Without this check the popup's absence would prove little: a runtime that could not present
    // anything would give the same result.
    ASSERT_TRUE(runtime->CanPresent()) << "a popup could still open, were it asked for";
    page->SetActive(false);
    // The same 30 frames within which a prepared day must open in the test before, so the wait is
    // long enough to mean something.
    EXPECT_FALSE(LongPopupShows(30));
}

// The history text is built once per change of the history (a new set, a clear, also while the
// page was hidden), not on every refresh.
TEST_F(WelcomeBackDevPanelTest, TheHistoryIsRebuiltOnlyOnANewSetOrAClear) {
    page->SetActive(true);
    ButtonNamed("HistoryButton")->Press();
    ASSERT_EQ(panel->Page(), 1);
    EXPECT_FALSE(ButtonNamed("HistoryButton")->interactable());
    EXPECT_FALSE(ButtonNamed("ClearButton")->interactable()) << "nothing to clear";
    // The tests compare against this number and not a fixed one, since showing the page and
    // changing to the history may already have built the text.
    const int32_t first = panel->HistoryBuilds();
    EXPECT_NE(panel->bodyText->text().find("No user_lapse set recorded yet."), std::string::npos);
    panel->Refresh();
    // Three steps of a whole second each let the page's own timer refresh it, besides the refresh
    // by hand above. The builds must not go up for either.
    for (int i = 0; i < 3; ++i) engine->Tick(1.0);  // the one-second refreshes
    EXPECT_EQ(panel->HistoryBuilds(), first);

    // No refresh and no frame lies between this call and the next check, so the page must take up
    // the change at the moment of the set.
    WelcomeBackDiagnostics::RecordPropertySet("15_1_0");
    EXPECT_EQ(panel->HistoryBuilds(), first + 1) << "the page hears the set";
    EXPECT_NE(panel->bodyText->text().find("user_lapse = 15_1_0"), std::string::npos);
    EXPECT_TRUE(ButtonNamed("ClearButton")->interactable());
    panel->Refresh();
    EXPECT_EQ(panel->HistoryBuilds(), first + 1);

    // A clear and as many sets as before, while hidden: the counts read as before, the records
    // are others.
    page->SetActive(false);
    WelcomeBackDiagnostics::ClearHistory();
    WelcomeBackDiagnostics::RecordPropertySet("8_0_0");
    page->SetActive(true);
    // A text kept by its count alone would still show 15_1_0 here, as there is one record now and
    // there was one before. So the new record must be there and the old one gone.
    EXPECT_NE(panel->bodyText->text().find("user_lapse = 8_0_0"), std::string::npos);
    EXPECT_EQ(panel->bodyText->text().find("15_1_0"), std::string::npos);

    // This time the clear comes from the button with the page in view, and the text must change
    // without a new show.
    ButtonNamed("ClearButton")->Press();
    EXPECT_NE(panel->bodyText->text().find("No user_lapse set recorded yet."), std::string::npos);
}

// The copy holds the five blocks and nothing of the player's account, and remote text reaches the
// rich-text body escaped.
TEST_F(WelcomeBackDevPanelTest, TheCopyCarriesTheDiagnosticsButNoAccount) {
    // An account is stored first, because looking for its parts in the copy means something only
    // when there is one to leak.
    UserIdentityStore::CaptureUserId("uid-4711");
    UserIdentityStore::CaptureEmail("Zoe@Mail.com", "google.com");
    // Markup inside the cached value shows whether the page treats it as text: unescaped, the
    // rich-text body would draw a bold 7 instead of the tags.
    GameData::Instance()->SetWelcomeBackShortConfigCache("<b>7</b>");
    WelcomeBackDiagnostics::RecordPropertySet("15_1_0");
    page->SetActive(true);
    ButtonNamed("CopyButton")->Press();
    const std::string copied = platform::Clipboard::GetText();
    // A reverse search limited to position 0 finds the title only at the very start, so this
    // checks that the copy begins with it.
    ASSERT_EQ(copied.rfind("WELCOME BACK DEBUG\n", 0), 0u);
    for (const char* block : {"user_lapse   ", "Last SDK set: 15_1_0   |   Sets: 1", "EVENT PROGRESS",
                             "REMOTE CONFIG (raw)", "14-day / Day 3", "PROPERTY SET HISTORY  (1/32, newest first)"})
        EXPECT_NE(copied.find(block), std::string::npos) << block;
    // The address is looked for in both spellings, as typed and in lower case, so a copy that
    // holds either one fails.
    for (const char* secret : {"uid-4711", "zoe@", "Zoe@"}) EXPECT_EQ(copied.find(secret), std::string::npos) << secret;

    ButtonNamed("ConfigButton")->Press();
    // The body must hold the value with its angle brackets replaced, so that <b>7</b> is read as
    // those characters.
    EXPECT_NE(panel->bodyText->text().find("7-day: &lt;b&gt;7&lt;/b&gt;"), std::string::npos)
        << panel->bodyText->text();
}

// Without its three labels the page writes nothing: no texts, no button states, no copy.
TEST_F(WelcomeBackDevPanelTest, WithoutItsThreeLabelsThePageDoesNothing) {
    platform::Text* status = panel->statusText;
    // Taking away one label is enough to stop the page, and it happens before the first show, so
    // nothing has been written yet. The status label is still there and serves as the witness: its
    // text must stay empty.
    panel->bodyText = nullptr;
    page->SetActive(true);
    ButtonNamed("HistoryButton")->Press();
    EXPECT_EQ(status->text(), "");
    // The history is empty here, a state in which a complete page switches this button off. That
    // it is still on shows that the button states were left alone too.
    EXPECT_TRUE(ButtonNamed("ClearButton")->interactable()) << "never switched off";
    ButtonNamed("CopyButton")->Press();
    // TearDown clears the clipboard after each test, so text found here could only come from this
    // press.
    EXPECT_EQ(platform::Clipboard::GetText(), "");
}

}  // namespace
