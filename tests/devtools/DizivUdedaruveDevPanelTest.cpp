// The Nightmare developer page over the event's service fixture (level 60 inside the built-in
// window, no network, no trusted time, a fake leaderboard client): the status block line by line,
// the three switches and their sync on show, the level jump with its refusals, the leaderboard
// preview and what the page itself does with a test-account run.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devtools/DizivUdedaruveDebugAccounts.h"
#include "devtools/DizivUdedaruveDevPanel.h"
#include "events/nightmare/DizivUdedaruveGameplay.h"
#include "events/nightmare/DizivUdedaruveServiceFixture.h"
#include "events/nightmare/ui/NightmareLeaderboardPopupBase.h"
#include "framework/bases/SceneChanger.h"
#include "framework/net/NetSettings.h"
#include "gameplay/level/GameManager.h"
#include "platform/engine/Templates.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

using Panel = DizivUdedaruveDevPanel;
using platform::GameObject;

// An empty component whose one use is to give ReloadRecorder a live Behaviour: EntryBehaviour
// returns a reference, so it has no way to answer "none".
class Host : public platform::Behaviour {};

// The scene change of a level reload, with what the switch had done by then.
class ReloadRecorder : public SceneChanger {
  public:
    // A copy of the state at the moment a scene change is asked for. Tests compare it with the
    // state they expect, which checks the order of the steps and not only their final result.
    struct Seen {
        std::string scene;
        std::string feedback;
        std::string stored;
        // Starts at -1 because the level switch is expected to leave 0 here; a snapshot that never
        // filled the field would then fail the check.
        int32_t tokensEarned = -1;
        std::vector<std::string> attempts;
        int boardCalls = 0;
    };
    // The provider installed by RecordReloads captures nothing and reads this pointer instead, so
    // the fixture has to keep it pointing at a living recorder for as long as the provider is set.
    static inline ReloadRecorder* current = nullptr;
    // Has to be filled before the first ChangeScene: calling an empty std::function throws.
    std::function<Seen()> snapshot;
    std::vector<Seen> reloads;
    // EntryBehaviour dereferences this without a check, so RecordReloads sets it before it
    // installs the provider.
    platform::Behaviour* host = nullptr;

    void ChangeScene(const std::string& sceneName, bool) override {
        // The snapshot is taken first, before anything is recorded. It returns a whole new Seen,
        // so the scene name has to be filled in after it or it would be overwritten.
        Seen seen = snapshot();
        seen.scene = sceneName;
        reloads.push_back(seen);
    }
    void ChangeSceneBasedOnLevel(bool) override {}
    void InitForSyncCloud(bool) override {}
    void CheckDestroy() override {}
    platform::Behaviour& EntryBehaviour() override { return *host; }
};

// Holds one open page per test, helpers that drive its controls by child name, and a recorder for
// scene changes. The switches, accounts, TempData, templates and scene provider are static and
// outlive a test, so SetUp and TearDown put back the ones these tests touch.
class DizivUdedaruveDevPanelTest : public test::DizivUdedaruveServiceFixture {
  protected:
    void SetUp() override {
        DizivUdedaruveServiceFixture::SetUp();
        DizivUdedaruveDebugAccounts::ResetForTests();
        DizivUdedaruveDebug::ResetForTests();
        // Remembers whether the leaderboard templates were registered before the test, so that
        // TearDown unregisters them only if the test itself brought them in.
        hadBoard = platform::Templates::Has(NightmareLeaderboardPopup::TemplateName);
    }
    void TearDown() override {
        // Null when a test never opened the page.
        if (go) GameObject::Destroy(go);
        // One frame runs after the destroy and before the resets. It needs the engine, which is
        // one reason the base TearDown comes last.
        engine->RunFrames(1);
        // The provider goes before the pointer it reads; the other way round there would be a
        // moment with an installed provider that answers null.
        SceneChanger::SetProvider(nullptr);
        ReloadRecorder::current = nullptr;
        // Covers a test that stopped at a failed assertion with an account run still going; the
        // run is cancelled before its static state is reset.
        DizivUdedaruveDebugAccounts::Cancel();
        DizivUdedaruveDebugAccounts::ResetForTests();
        DizivUdedaruveDebug::ResetForTests();
        if (!hadBoard) {
            platform::Templates::Unregister(NightmareLeaderboardPopup::TemplateName);
            platform::Templates::Unregister(NightmareLeaderboardFinishPopup::TemplateName);
        }
        DizivUdedaruveServiceFixture::TearDown();
    }

    // The page builds its controls during AddComponent, and the tests read them straight
    // afterwards. State that the first show should pick up therefore has to be arranged before
    // this call. Call it once per test, since TearDown destroys only the object last stored in go.
    Panel* Open() {
        go = GameObject::CreateWith<platform::RectTransform>("DizivUdedaruveDevPanel");
        panel = go->AddComponent<Panel>();
        return panel;
    }
    // Looks a child up by name under the page. The answer is null both when there is no such child
    // and when the child lacks the component, so callers assert before using it.
    template <class T>
    T* Find(const std::string& name) {
        platform::Transform* found = go->transform().Find(name);
        return found ? found->gameObject().GetComponent<T>() : nullptr;
    }
    // A failed ASSERT leaves only this helper and not the calling test, which goes on with its
    // next line. The name in the message tells which button was absent.
    void Press(const std::string& name) {
        auto* button = Find<platform::Button>(name);
        ASSERT_NE(button, nullptr) << name;
        button->Press();
    }
    // Replaces the whole text of the field. A test that counts change events has to reset its
    // counter after this call, because setting the text may raise one too.
    void Type(const std::string& input, const std::string& text) {
        auto* field = Find<platform::InputField>(input);
        ASSERT_NE(field, nullptr) << input;
        field->SetText(text);
    }
    // Returns the raw rich text with its colour tag, so expected messages are wrapped in Cyan.
    // Before the first message it is an empty string without a tag.
    std::string Feedback() { return panel->feedbackText()->text(); }
    static std::string Cyan(const std::string& message) { return "<color=#67E8F9>" + message + "</color>"; }

    // In a nightmare level at the index, with the level's manager present.
    std::shared_ptr<DizivUdedaruvePayload> PlayingNightmare(int32_t index) {
        auto payload = Joined(true);
        payload->hasNightmareInProgress = true;
        payload->inProgressNightmareIndex = index;
        // The running nightmare counts as played, so the count is one above the zero-based index:
        // index 49 gives 50.
        payload->nightmaresPlayed = index + 1;
        // The revive count of 2 and the 7 tokens below are non-zero on purpose: a switch that
        // resets them, or a refusal that leaves them alone, can then be told apart.
        payload->reviveCountInNightmare = 2;
        DizivUdedaruveService::SavePayload(payload);
        TempData::IsNightmareLevel = true;
        TempData::NightmareTokensEarned = 7;
        // The flag alone does not make a nightmare level for the page; without a GameManager the
        // Back and Next buttons refuse.
        GameObject::Create("GameManager")->AddComponent<GameManager>();
        return payload;
    }
    // Installs the recorder as the scene changer. The snapshot reads the feedback text through
    // panel, so the page must be open by the time a reload is asked for.
    ReloadRecorder& RecordReloads() {
        recorder.host = GameObject::Create("Entry")->AddComponent<Host>();
        recorder.snapshot = [this] {
            ReloadRecorder::Seen seen;
            seen.feedback = Feedback();
            seen.stored = Stored();
            seen.tokensEarned = TempData::NightmareTokensEarned;
            // Level ids of the attempts held at that moment. A closed attempt should be gone from
            // this list and a new one already in it.
            for (const auto& entry : DizivUdedaruveAttempt::Items()) seen.attempts.push_back(entry.levelId);
            seen.boardCalls = lb.Count("GetBoard");
            return seen;
        };
        // Set before the provider, so that the provider never answers null.
        ReloadRecorder::current = &recorder;
        SceneChanger::SetProvider([]() -> SceneChanger* { return ReloadRecorder::current; });
        return recorder;
    }

    GameObject* go = nullptr;
    Panel* panel = nullptr;
    ReloadRecorder recorder;
    bool hadBoard = false;
};

// ---------------------------------------------------------------- status

TEST_F(DizivUdedaruveDevPanelTest, StatusBlockLineByLine) {
    // The full page for a player without a payload. The cases below refer to these lines by index:
    // 3 is the clock, 10 the enabled line, 11 to 14 the end flow, 16 the level heading, 19 the
    // leaderboard heading, 20 the event id, 21 the user id and 22 the group. A line inserted here
    // shifts them all.
    const std::vector<std::string> base = {
        "<b><color=#4FE0CC>TIME</color></b>",
        "Trust time: <color=#F87171>chưa trusted</color>",
        "Server now: <color=#F87171>chưa có</color>",
        "Nightmare now: 07/11/2026 10:00:00 UTC",
        "Start: 06/11/2026 00:00:00 UTC",
        "End:   13/11/2026 00:00:00 UTC",
        "Window từ server (GET /state): <color=#F87171>NO</color>",
        "Phase: Active",
        "",
        "<b><color=#F1A43C>END FLOW</color></b>",
        "Enabled (RC): <color=#4ADE80>YES</color>",
        "Joined: <color=#F87171>NO</color>  Confirmed: <color=#F87171>NO</color>",
        "Đã chạy End (finishedPopupShown): <color=#F87171>NO</color>",
        "Online: <color=#F87171>NO</color>",
        "CanRunEndFlow: <color=#F87171>NO</color>",
        "",
        "<b><color=#F87171>NIGHTMARE LEVEL</color></b>",
        "Chưa join",
        "",
        "<b><color=#C084FC>LEADERBOARD</color></b>",
        "eventId: xxipmkmf_gvgz_d_ljrjuljdt_ygf_79310282",
        "user_id: <color=#F87171>chưa có (chưa đổi token)</color>",
        "group_id: <color=#F87171>chưa có</color>",
    };
    struct Case {
        const char* name;
        std::function<void()> arrange;
        // Lines from index 11 on (the payload's and the switches' lines differ there), and lines 3
        // and 10.
        std::vector<std::string> tail;
        std::string nowLine = "";  // empty: the base line
        std::string enabledLine = "";
    };
    const std::string yes = "<color=#4ADE80>YES</color>", no = "<color=#F87171>NO</color>";
    const std::vector<Case> cases = {
        {"no payload", [] {}, {base.begin() + 11, base.end()}},
        {"provisional group in a nightmare level, every switch on",
         [] {
             auto payload = Joined(false);
             // A group id that starts with "local-" is shown as provisional. The next case has the
             // same text in the middle of the id and must not get that note.
             payload->groupId = "local-1762509600-57";
             payload->nightmaresPlayed = 53;
             payload->hasNightmareInProgress = true;
             // The index runs on past the fifty levels: 52 - 50 = 2, counted from zero, which is
             // the third level, nm_03. The played count stays at 53 and does not wrap.
             payload->inProgressNightmareIndex = 52;
             payload->finishedPopupShown = true;
             DizivUdedaruveService::SavePayload(payload);
             TempData::IsNightmareLevel = true;
             DizivUdedaruveDebug::SetUseTrustTime(true);
             DizivUdedaruveDebug::SetBlockEvent(true);
             ASSERT_TRUE(DizivUdedaruveDebug::SetLbEventIdOverride("qa_event_7"));
             // The override names another event: the payload is looked for under it.
             payload->lbEventId = "qa_event_7";
             DizivUdedaruveService::SavePayload(payload);
         },
         {"Joined: " + yes + "  Confirmed: " + no, "Đã chạy End (finishedPopupShown): " + yes, base[13], base[14], "",
          base[16], "Đã chơi: 53 lượt", "Đang chơi: LevelNightmare3 (nm_03) – Back / Next để đổi", "", base[19],
          "eventId: qa_event_7 <color=#F1A43C>(override)</color>", base[21],
          "group_id: local-1762509600-57 <color=#F1A43C>(tạm ở client, server chưa trả)</color>"},
         "Nightmare now: 07/11/2026 10:00:00 UTC <color=#F1A43C>(trust time)</color>",
         "Enabled (RC): " + no + " <color=#F1A43C>(chặn bởi DEVTOOL)</color>"},
        {"server group containing the prefix elsewhere, outside a level, a user id to escape",
         [] {
             auto payload = Joined(true);
             payload->groupId = "grp-local-9";
             // The status text is rich text, so angle brackets in a stored id have to come out as
             // &lt; and &gt; or they could be read as a tag.
             platform::Engine::CurrentStore()->SetString(DizivUdedaruveLbAuth::UserIdKey, "u-<7>");
             payload->nightmaresPlayed = 4;
             // Marked as in progress while IsNightmareLevel stays false: the page then gives the
             // hint about Back and Next instead of a level name.
             payload->hasNightmareInProgress = true;
             DizivUdedaruveService::SavePayload(payload);
         },
         {"Joined: " + yes + "  Confirmed: " + yes, base[12], base[13], base[14], "", base[16], "Đã chơi: 4 lượt",
          "Back / Next chỉ dùng khi đang trong level Nightmare", "", base[19], base[20],
          "user_id: u-&lt;7&gt;", "group_id: grp-local-9"}},
    };
    // The cases share one fixture, so everything an earlier case may have set is cleared before
    // the next one is arranged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store().DeleteKey(DizivUdedaruveService::PayloadKey);
        Store().DeleteKey(DizivUdedaruveLbAuth::UserIdKey);
        DizivUdedaruveService::ForgetServerState();
        TempData::IsNightmareLevel = false;
        DizivUdedaruveDebug::SetUseTrustTime(false);
        DizivUdedaruveDebug::SetBlockEvent(false);
        DizivUdedaruveDebug::SetLbEventIdOverride("");
        c.arrange();
        std::vector<std::string> expected(base.begin(), base.begin() + 11);
        if (!c.nowLine.empty()) expected[3] = c.nowLine;
        if (!c.enabledLine.empty()) expected[10] = c.enabledLine;
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        std::string text;
        // Every line ends in a newline, the last one included; a join without the final newline
        // would not match.
        for (const std::string& line : expected) text += line + "\n";
        EXPECT_EQ(Panel::BuildStatusText(), text);
    }
}

TEST_F(DizivUdedaruveDevPanelTest, ShowBuildsOnceSyncsTheSwitchesSilentlyAndRefreshesEverySecond) {
    // Set before Open, so that the sync on show has values to carry over into freshly built
    // controls.
    DizivUdedaruveDebug::SetUseTrustTime(true);
    DizivUdedaruveDebug::SetBlockEvent(true);
    ASSERT_TRUE(DizivUdedaruveDebug::SetLbEventIdOverride("qa_event_7"));
    Open();
    ASSERT_NE(panel->statusText(), nullptr);
    EXPECT_TRUE(panel->trustTimeToggle()->isOn());
    EXPECT_TRUE(panel->blockEventToggle()->isOn());
    EXPECT_EQ(panel->lbEventIdInput()->text(), "qa_event_7");
    // A switch handler answers with a feedback message, so an empty feedback shows that the sync
    // set the controls without raising their handlers.
    EXPECT_EQ(Feedback(), "") << "the sync raised a switch handler";
    EXPECT_EQ(panel->statusText()->text(), Panel::BuildStatusText());
    for (const char* name : {"AccountCountInput", "LevelMinInput", "LevelMaxInput", "MaxWinsInput",
                             "TokensPerWinInput"})
        ASSERT_NE(Find<platform::InputField>(name), nullptr) << name;
    // The built-in default of the maximum level, not something the test typed.
    EXPECT_EQ(Find<platform::InputField>("LevelMaxInput")->text(), "500");
    EXPECT_EQ(Find<platform::Text>("Title")->text(), "Dizi'v Udedaruve");

    // A second show builds nothing more and runs one refresh routine.
    go->SetActive(false);
    // Hiding and showing again runs the show path a second time on a page that is already built.
    go->SetActive(true);
    int toggles = 0;
    for (platform::Transform* child : go->transform().children()) toggles += child->gameObject().name() == "TrustTimeToggle";
    EXPECT_EQ(toggles, 1);
    // One start for the first show and one for the second. A higher number would mean that a
    // single show had started more than one refresh.
    EXPECT_EQ(panel->kit().routinesStarted(), 2);

    // The periodic refresh picks up a change made elsewhere within a second of real time.
    auto payload = Joined(true);
    payload->groupId = "grp-1";
    DizivUdedaruveService::SavePayload(payload);
    // Saving a payload does not redraw the page by itself; the change is not visible until the
    // next refresh.
    EXPECT_EQ(panel->statusText()->text().find("grp-1"), std::string::npos);
    // Slightly more than the one-second interval, followed by a frame in which the routine can
    // run.
    Elapse(1.1);
    engine->RunFrames(1);
    // The newline is part of the search, so the line must end right after the id, without a note
    // such as the one for provisional groups.
    EXPECT_NE(panel->statusText()->text().find("group_id: grp-1\n"), std::string::npos);
}

// ---------------------------------------------------------------- switches

TEST_F(DizivUdedaruveDevPanelTest, TogglesStoreTheirSwitchAndAnswer) {
    Open();
    panel->trustTimeToggle()->SetIsOn(true);
    EXPECT_TRUE(DizivUdedaruveDebug::UseTrustTime());
    EXPECT_EQ(Feedback(), Cyan(Panel::TrustTimeOn));
    // No time has passed here, so the new text comes from the handler's own refresh and not from
    // the periodic one.
    EXPECT_NE(panel->statusText()->text().find("(trust time)"), std::string::npos) << "not refreshed";
    panel->trustTimeToggle()->SetIsOn(false);
    EXPECT_FALSE(DizivUdedaruveDebug::UseTrustTime());
    EXPECT_EQ(Feedback(), Cyan(Panel::TrustTimeOff));

    panel->blockEventToggle()->SetIsOn(true);
    EXPECT_TRUE(DizivUdedaruveDebug::BlockEvent());
    // The switch reaches the service itself and not just the page: while it is on, the event
    // counts as disabled.
    EXPECT_FALSE(DizivUdedaruveService::IsEnabled());
    EXPECT_EQ(Feedback(), Cyan(Panel::BlockOn));
    EXPECT_NE(panel->statusText()->text().find("(chặn bởi DEVTOOL)"), std::string::npos);
    panel->blockEventToggle()->SetIsOn(false);
    EXPECT_EQ(Feedback(), Cyan(Panel::BlockOff));
    EXPECT_TRUE(DizivUdedaruveService::IsEnabled());
}

TEST_F(DizivUdedaruveDevPanelTest, ApplyStoresTrimmedRemovesOrRefusesAndWritesTheInputBackSilently) {
    // The answer whenever no override remains, whichever way that came about: blank input, the
    // built-in id typed out, or the reset button.
    const std::string builtIn = std::string("LbEventId: dùng hằng số trong code (") + DizivUdedaruveService::LbEventId +
                                "). Về Home để áp dụng";
    struct Case {
        std::string typed;
        const char* before;  // stored before the press
        // The override expected after the press. It is also the text expected in the input, and
        // being non-empty decides whether the status shows "(override)".
        std::string stored;
        std::string feedback;
    };
    // Blank text and the built-in id both remove the override. "  qa_b-2  " is stored without its
    // spaces. "bad id!" and an id of 65 characters are refused, and the earlier value stays: after
    // "bad id!" the input goes back to "qa_a".
    const std::vector<Case> cases = {
        {"", "qa_a", "", builtIn},
        {"   ", "qa_a", "", builtIn},
        {DizivUdedaruveService::LbEventId, "qa_a", "", builtIn},
        {"  qa_b-2  ", "", "qa_b-2", "LbEventId override: qa_b-2. Về Home để áp dụng"},
        {"bad id!", "qa_a", "qa_a", Panel::LbEventIdRefused},
        {std::string(65, 'x'), "", "", Panel::LbEventIdRefused},
    };
    Open();
    int changes = 0;
    panel->lbEventIdInput()->onValueChanged.AddListener([&changes](const std::string&) { ++changes; });
    for (const Case& c : cases) {
        SCOPED_TRACE("typed '" + c.typed + "'");
        DizivUdedaruveDebug::SetLbEventIdOverride(c.before);
        Type("LbEventIdInput", c.typed);
        // Cleared after typing, so that only changes raised by the press itself are counted.
        changes = 0;
        Press("ApplyLbEventIdButton");
        EXPECT_EQ(DizivUdedaruveDebug::LbEventIdOverride(), c.stored);
        EXPECT_EQ(panel->lbEventIdInput()->text(), c.stored);
        EXPECT_EQ(changes, 0) << "the write-back raised the change event";
        EXPECT_EQ(Feedback(), Cyan(c.feedback));
        EXPECT_EQ(panel->statusText()->text().find("(override)") != std::string::npos, !c.stored.empty());
    }
    // Set behind the page's back, so the reset button has an override to remove whatever the last
    // case left.
    DizivUdedaruveDebug::SetLbEventIdOverride("qa_c");
    Press("ResetLbEventIdButton");
    EXPECT_EQ(DizivUdedaruveDebug::LbEventIdOverride(), "");
    EXPECT_EQ(Feedback(), Cyan(builtIn));
}

// ---------------------------------------------------------------- level switch

TEST_F(DizivUdedaruveDevPanelTest, BackAndNextRefuseOutsideAJoinedNightmareLevel) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* answer;
    };
    // The order matters because payloads and objects carry over from case to case. "Not joined"
    // has to run before a payload exists, and the case without a level manager before the last
    // one, which creates a GameManager that stays.
    const std::vector<Case> cases = {
        {"not joined", [] {}, Panel::NotJoined},
        {"joined, on the home screen", [] {
             auto payload = Joined(true);
             payload->hasNightmareInProgress = true;
             DizivUdedaruveService::SavePayload(payload);
         }, Panel::NotInNightmare},
        {"flag set without the level manager", [] {
             auto payload = Joined(true);
             payload->hasNightmareInProgress = true;
             DizivUdedaruveService::SavePayload(payload);
             TempData::IsNightmareLevel = true;
         }, Panel::NotInNightmare},
        {"a normal level", [] {
             Joined(true);
             GameObject::Create("GameManager")->AddComponent<GameManager>();
         }, Panel::NotInNightmare},
    };
    Open();
    RecordReloads();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // Read after the arrangement, so the comparison below covers only what the two presses
        // did.
        const std::string stored = Stored();
        for (const char* button : {"BackNightmareButton", "NextNightmareButton"}) {
            Press(button);
            EXPECT_EQ(Feedback(), Cyan(c.answer)) << button;
        }
        EXPECT_EQ(Stored(), stored);
        // The flag is the one thing undone between cases; the normal level needs it false while
        // the manager is present.
        TempData::IsNightmareLevel = false;
    }
    // Checked once for all cases and both buttons: no refusal may ask for a scene change.
    EXPECT_TRUE(recorder.reloads.empty());
}

TEST_F(DizivUdedaruveDevPanelTest, BackAtTheFirstLevelChangesNothing) {
    PlayingNightmare(0);
    Open();
    RecordReloads();
    const std::string stored = Stored();
    Press("BackNightmareButton");
    EXPECT_EQ(Feedback(), Cyan(Panel::AtFirstLevel));
    EXPECT_EQ(Stored(), stored);
    // Still the 7 from PlayingNightmare: a refusal must not throw away the tokens of the run being
    // played.
    EXPECT_EQ(TempData::NightmareTokensEarned, 7);
    EXPECT_TRUE(recorder.reloads.empty());
}

TEST_F(DizivUdedaruveDevPanelTest, NextAfterTheFiftiethPlaysTheFirstLevelIdAgainAndReloadsLast) {
    PlayingNightmare(49);
    // Opens an attempt for the old level, so the check on the recorded attempts can show that the
    // switch closed it.
    DizivUdedaruveGameplay::BeginAttempt(49);
    Open();
    RecordReloads();
    Press("NextNightmareButton");

    auto payload = DizivUdedaruveService::FindPayload();
    ASSERT_NE(payload, nullptr);
    // The stored index goes on to 50 and does not return to 0; only the level id wraps, 50 - 50 =
    // 0, which is nm_01. The played count again follows as index plus one, 51.
    EXPECT_EQ(payload->inProgressNightmareIndex, 50);
    EXPECT_EQ(payload->nightmaresPlayed, 51);
    EXPECT_TRUE(payload->hasNightmareInProgress);
    EXPECT_EQ(payload->reviveCountInNightmare, 0);
    // An ASSERT, because the next line reads element 0.
    ASSERT_EQ(recorder.reloads.size(), 1u);
    const ReloadRecorder::Seen& seen = recorder.reloads[0];
    // Everything else was done when the scene reload was asked for.
    EXPECT_EQ(seen.feedback, Cyan("Chuyển sang Nightmare nm_01"));
    // Looks at the stored text and not at a payload in memory: the reload must find the new index
    // already saved.
    EXPECT_NE(seen.stored.find("\"inProgressNightmareIndex\":50"), std::string::npos) << seen.stored;
    EXPECT_NE(seen.stored.find("\"reviveCountInNightmare\":0"), std::string::npos);
    EXPECT_EQ(seen.tokensEarned, 0);
    EXPECT_EQ(seen.attempts, std::vector<std::string>{"nm_01"}) << "the old run closed, the new one begun";
    // At least one, since the test does not fix how many other board requests may come along.
    EXPECT_GE(seen.boardCalls, 1) << "the rank before the run was not captured";

    // And back again from 50 to 49.
    Press("BackNightmareButton");
    EXPECT_EQ(DizivUdedaruveService::FindPayload()->nightmaresPlayed, 50);
    EXPECT_EQ(Feedback(), Cyan("Chuyển sang Nightmare nm_50"));
    EXPECT_EQ(recorder.reloads.size(), 2u);
}

// ---------------------------------------------------------------- preview

TEST_F(DizivUdedaruveDevPanelTest, PreviewOpensTheBoardAndClosingItEndsThePreview) {
    Open();
    // Makes sure the first press finds no template, even if something had registered the boards
    // before this test. They are registered again below, which also restores the state TearDown
    // expects when hadBoard is true.
    if (hadBoard) {
        platform::Templates::Unregister(NightmareLeaderboardPopup::TemplateName);
        platform::Templates::Unregister(NightmareLeaderboardFinishPopup::TemplateName);
    }
    Press("PreviewProfileButton");
    EXPECT_EQ(Feedback(), Cyan(Panel::PopupNotOpened));
    EXPECT_FALSE(DizivUdedaruveDebug::PreviewProfileAssets()) << "a failed push left the preview on";

    NightmareLeaderboardPopup::RegisterTemplates();
    Press("PreviewProfileButton");
    EXPECT_EQ(Feedback(), Cyan(Panel::PreviewOpened));
    EXPECT_TRUE(DizivUdedaruveDebug::PreviewProfileAssets());
    auto* board = FrameManager::Instance()->CheckShowingFrame<NightmareLeaderboardPopup>();
    ASSERT_NE(board, nullptr);
    // Closing the board is what ends the preview, through this callback. If showing the board
    // dropped it, the preview switch would stay on after the close.
    EXPECT_TRUE(static_cast<bool>(board->GetActionHide())) << "the hide callback was cleared by the show";
    EXPECT_EQ(lb.Count("GetBoard"), 0) << "the preview asked the service";

    board->Hide(nullptr, true);
    EXPECT_FALSE(DizivUdedaruveDebug::PreviewProfileAssets());
    // The callback is used up by the close, so hiding the board later for another reason cannot
    // run it again.
    EXPECT_FALSE(static_cast<bool>(board->GetActionHide()));
}

// ---------------------------------------------------------------- test accounts

TEST_F(DizivUdedaruveDevPanelTest, AddAccountsRefusesBadCountsAndReportsTheLevelsAsTyped) {
    Open();
    // Zero, negative, empty and non-numeric input all get the same answer.
    for (const char* count : {"0", "-3", "", "abc"}) {
        SCOPED_TRACE(std::string("count '") + count + "'");
        Type("AccountCountInput", count);
        Press("AddAccountsButton");
        EXPECT_EQ(Feedback(), Cyan(Panel::AccountsCountRefused));
        EXPECT_FALSE(DizivUdedaruveDebugAccounts::IsRunning());
        // Progress gets a text even when a run is refused, as the release test below relies on, so
        // an empty one shows that no run was requested at all.
        EXPECT_EQ(DizivUdedaruveDebugAccounts::Progress(), "") << "Run was asked for";
    }

    Type("AccountCountInput", "3");
    // The minimum is above the maximum on purpose: the message repeats the range as typed, 300–20,
    // and does not sort it.
    Type("LevelMinInput", "300");
    Type("LevelMaxInput", "20");
    Press("AddAccountsButton");
    EXPECT_EQ(Feedback(), Cyan(std::string("Bắt đầu tạo 3 account test (level 300–20) lên server (eventId: ") +
                               DizivUdedaruveService::LbEventId + ")"));
    ASSERT_TRUE(DizivUdedaruveDebugAccounts::IsRunning()) << "Run was not asked for";
    EXPECT_EQ(panel->accountsText()->text(), DizivUdedaruveDebugAccounts::Progress());

    // A second press during a run is answered with a message of its own and does not start another
    // run.
    Press("AddAccountsButton");
    EXPECT_EQ(Feedback(), Cyan(Panel::AccountsRunning));
    Press("StopAccountsButton");
}

TEST_F(DizivUdedaruveDevPanelTest, AddAccountsTowardsTheReleaseLeaderboardSaysItWasRefused) {
    // Set before the press, since the run is judged by the address in force when it is requested.
    // The count field keeps its default.
    DizivUdedaruveDebugAccounts::SetBaseUrl(NetSettings::ReleaseLeaderboardBaseUrl());
    Open();
    Press("AddAccountsButton");
    EXPECT_FALSE(DizivUdedaruveDebugAccounts::IsRunning());
    EXPECT_EQ(Feedback().find("Bắt đầu"), std::string::npos) << Feedback();
    // The page passes on the reason found in Progress in place of its usual start message, so the
    // tester does not read of a start that never happened.
    EXPECT_EQ(Feedback(), Cyan(DizivUdedaruveDebugAccounts::Progress()));
}

TEST_F(DizivUdedaruveDevPanelTest, AnEmptyLevelMaximumTakesTheMinimum) {
    ASSERT_TRUE(DizivUdedaruveDebug::SetLbEventIdOverride("qa_event_7"));
    Open();
    Type("AccountCountInput", "1");
    Type("LevelMinInput", "42");
    // With the field emptied the maximum falls back to the typed minimum, 42, and not to the
    // default of 500. The message also names the override as the event id.
    Type("LevelMaxInput", "");
    Press("AddAccountsButton");
    EXPECT_EQ(Feedback(), Cyan("Bắt đầu tạo 1 account test (level 42–42) lên server (eventId: qa_event_7)"));
    Press("StopAccountsButton");
    // The line below the buttons has to follow the progress text after a stop as well, without
    // waiting for the periodic refresh.
    EXPECT_EQ(panel->accountsText()->text(), DizivUdedaruveDebugAccounts::Progress());
}

TEST(DizivUdedaruveDevPanelTexts, ReadIntAndFormat) {
    // With no input field at all the fallback is returned, here 9.
    EXPECT_EQ(Panel::ReadInt(nullptr, 9), 9);
    // Each part of the date has a different value, so swapping any two would show: 2 January comes
    // out day first as 02/01.
    EXPECT_EQ(Panel::Format(platform::DateTime{2026, 1, 2, 3, 4, 5, platform::DateTimeKind::Utc}),
              "02/01/2026 03:04:05 UTC");
}

}  // namespace
