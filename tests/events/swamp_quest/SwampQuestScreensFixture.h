#pragma once
// What the launcher, step and start popup tests share: a fresh engine (analytics ready) stepped
// frame by frame, one Swamp Quest event in the registry over a record and a clock of the test's
// own (Monday 2026-10-26 10:00 UTC, inside the first one-day window; the player at level 20), the
// real start popup's template, and small stand-ins for the other screens (a case that needs a real
// one registers its template instead): they derive from the real classes, note what the launcher
// handed them and play the part of the real screen that the flows rely on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "SwampQuestFakes.h"
#include "analytics/Metricove.h"
#include "events/swamp_quest/SwampQuestConfig.h"
#include "events/swamp_quest/SwampQuestEvent.h"
#include "events/swamp_quest/SwampQuestLevelExitInterceptor.h"
#include "events/swamp_quest/SwampQuestTimer.h"
#include "events/swamp_quest/SwampQuestTracking.h"
#include "events/swamp_quest/ui/SwampQuestEndPopup.h"
#include "events/swamp_quest/ui/SwampQuestFrame.h"
#include "events/swamp_quest/ui/SwampQuestMainScreen.h"
#include "events/swamp_quest/ui/SwampQuestMatchmakingPopup.h"
#include "events/swamp_quest/ui/SwampQuestRewardPopup.h"
#include "player_data/record/GameData.h"
#include "events/swamp_quest/ui/SwampQuestPopupLauncher.h"
#include "events/swamp_quest/ui/SwampQuestStartPopup.h"
#include "events/swamp_quest/ui/SwampQuestTutorialPopup.h"
#include "gameplay/level/LevelExitGate.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Templates.h"
#include "platform/services/Services.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
#include "remote_config/BackendTestSupport.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/UiTemplate.h"

namespace swamp_screens_test {

using platform::DateTime;
using platform::DateTimeKind;

// Monday 2026-10-26: the first window of the built-in schedule, 00:00 to 24:00 UTC.
inline const DateTime kWindowStart(2026, 10, 26, 0, 0, 0, DateTimeKind::Utc);
inline const DateTime kNow(2026, 10, 26, 10, 0, 0, DateTimeKind::Utc);
// A stage-1 run takes 600 minutes from its start to its end; a won run's cooldown 60 more.
constexpr int kRunMinutes = 600;

inline int64_t UnixAt(int minutesFromNow) {
    return kNow.AddMinutes(minutesFromNow).ToUnixTimeSeconds();
}

using swamp_test_fakes::FakeClock;
using swamp_test_fakes::MemoryStore;

// ---- stand-ins of the screens ----

class TestMainScreen : public SwampQuestMainScreen {
  public:
    int shows = 0;
    bool levelExitAtShow = false;
    void OnShow(std::function<void()> onCompleted, bool instant) override {
        SwampQuestFrame::OnShow(std::move(onCompleted), instant);
        ++shows;
        levelExitAtShow = static_cast<bool>(LevelExitDone());
        // The real screen counts the lose animation as shown as it opens on it.
        if (Mode() == SwampQuestPresentation::LoseAnim && Event()) Event()->MarkLoseAnimShown();
    }
    // The others' final jump played to its end: the screen hides, then runs the action it was given.
    void FinishFinalJump() {
        std::function<void()> done = PresentationDone();
        Hide(done);
    }
};

class TestMatchmakingPopup : public SwampQuestMatchmakingPopup {
  public:
    int shows = 0;
    int ownHiddenCalls = 0;
    // Sets a hide callback of its own as it shows, which a waiting launcher must keep.
    void OnShow(std::function<void()> onCompleted, bool instant) override {
        SwampQuestFrame::OnShow(std::move(onCompleted), instant);
        ++shows;
        onHidden = [this](FrameBase*) { ++ownHiddenCalls; };
    }
};

class TestRewardPopup : public SwampQuestRewardPopup {
  public:
    int shows = 0;
    bool flying = false;
    bool IsFlyingCoins() const override { return flying; }
    void OnShow(std::function<void()> onCompleted, bool instant) override {
        SwampQuestFrame::OnShow(std::move(onCompleted), instant);
        ++shows;
    }
    // The claim as the real popup makes it, then it closes.
    void Claim() {
        if (Event()) Event()->ClaimReward();
        Hide();
    }
};

class TestEndPopup : public SwampQuestEndPopup {
  public:
    int shows = 0;
    bool resultSeenAtShow = false;
    void OnShow(std::function<void()> onCompleted, bool instant) override {
        SwampQuestFrame::OnShow(std::move(onCompleted), instant);
        ++shows;
        resultSeenAtShow = Event() && Event()->ResultSeenThisSession();
    }
};

class Host : public platform::Behaviour {};

class SwampQuestScreensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ForgetStatics();
        engine = test::EngineWithTable(data.path(), resources.path(), "");
        backend_test::RunUntilReady(*engine);
        Metricove::Instance();
        platform::Services::EmbeddedAnalytics().ClearRecords();

        const SwampQuestPopupNames names;
        RegisterStandIn<TestMainScreen>(names.main);
        RegisterStandIn<TestMatchmakingPopup>(names.matchmaking);
        RegisterStandIn<TestRewardPopup>(names.reward);
        RegisterStandIn<TestEndPopup>(names.end);
        startWasRegistered = platform::Templates::Has(names.start);
        SwampQuestStartPopup::RegisterTemplates();

        clock = std::make_shared<FakeClock>(kNow);
        store = std::make_shared<MemoryStore>(std::make_shared<SwampQuestState>());
        event = SwampQuestRegistry::AddForTests(std::make_unique<SwampQuestEvent>(
            SwampQuestDefinitions::List().front(), store, nullptr, clock, [] { return 20; }));
        host = platform::GameObject::Create("Host")->AddComponent<Host>();
        engine->RunFrames(1);
    }
    void TearDown() override {
        const SwampQuestPopupNames names;
        for (const std::string& name : {names.main, names.matchmaking, names.reward, names.end})
            platform::Templates::Unregister(name);
        if (!startWasRegistered) platform::Templates::Unregister(names.start);
        engine.reset();
        platform::Services::Reset();
        // A test that granted coins installed a player record of its own.
        GameData::Install(nullptr);
        ForgetStatics();
    }
    static void ForgetStatics() {
        SwampQuestRegistry::ResetForTests();
        SwampQuestFrame::ResetForTests();
        SwampQuestTimer::ResetForTests();
        SwampQuestTracking::ResetForTests();
        LevelExitGate::ResetForTests();
    }
    template <class T>
    static void RegisterStandIn(const std::string& name) {
        platform::Templates::Unregister(name);
        UiTemplate::RegisterOnce(name, [](platform::GameObject& root) {
            root.AddComponent<T>();
            root.SetActive(false);
        });
    }

    // ---- records in each status (now is kNow) ----
    SwampQuestState& State() { return *store->state; }
    // A run started ten minutes ago, its first milestone open.
    void Running() {
        State().runStartUtc = State().lastMilestoneUtc = UnixAt(-10);
        State().firstRunDone = true;
        State().participationIndex = 1;
        State().seed = 77;
    }
    // A won run that ended endedMinutesAgo minutes ago, its prize unclaimed.
    void Won(int endedMinutesAgo) {
        State().runStartUtc = UnixAt(-kRunMinutes - endedMinutesAgo);
        State().lastMilestoneUtc = UnixAt(-endedMinutesAgo - 30);
        State().milestoneIndex = 8;
        State().result = SwampQuestResult::Win;
        State().endUtc = UnixAt(-endedMinutesAgo);
        State().firstRunDone = true;
        State().seed = 77;
    }
    // A run eliminated eliminatedMinutesAgo minutes ago, its lose animation still to play.
    void Lost(int eliminatedMinutesAgo) {
        State().runStartUtc = UnixAt(-eliminatedMinutesAgo - 100);
        State().lastMilestoneUtc = UnixAt(-eliminatedMinutesAgo - 100);
        State().result = SwampQuestResult::Lose;
        State().endUtc = UnixAt(-eliminatedMinutesAgo);
        State().loseAnimPending = true;
        State().firstRunDone = true;
        State().seed = 77;
    }
    void AutoStartShownInThisWindow() { State().autoStartShownWindowUtc = kWindowStart.ToUnixTimeSeconds(); }

    // ---- frames and popups ----
    platform::RoutineHandle Run(platform::Routine routine) {
        return host->StartCoroutine(std::move(routine));
    }
    template <class T>
    static T* Showing() {
        FrameManager* frames = FrameManager::Instance();
        return frames ? frames->CheckShowingFrame<T>() : nullptr;
    }
    static SwampQuestStartPopup* StartPopup() { return Showing<SwampQuestStartPopup>(); }
    static int ShowingCount() {
        FrameManager* frames = FrameManager::Instance();
        return frames ? frames->CountFramesActive() : 0;
    }
    // The "feature_show" events sent for the quest, by their first action.
    static std::vector<std::string> StartCloses() {
        std::vector<std::string> out;
        for (const auto& record : platform::Services::EmbeddedAnalytics().Events("feature_show")) {
            const auto* name = record.Find("name");
            const auto* action = record.Find("first_action");
            if (name && name->IsText() && name->Text() == "swamp_quest" && action && action->IsText())
                out.push_back(action->Text());
        }
        return out;
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    std::shared_ptr<FakeClock> clock;
    std::shared_ptr<MemoryStore> store;
    SwampQuestEvent* event = nullptr;
    Host* host = nullptr;
    bool startWasRegistered = false;
};

}  // namespace swamp_screens_test
