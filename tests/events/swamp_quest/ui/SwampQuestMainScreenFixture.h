#pragma once
// A Swamp Quest main screen built by hand, without its template: an engine stepped frame by frame,
// one event in the registry over a record kept in memory and a clock the test sets (Monday
// 2026-10-26 10:00 UTC, the player at level 30), and a screen whose board has the start area and
// eight leaves (leaf i at (150 i, 100 i), each with three water points below it), a simulated
// players' template, the player's avatar, the counters, the header variants and the bubble with
// its levels text, clock icon and countdown. The screen is bound to the event but not shown: a
// test shows it, or runs the screen's routines itself. What each presentation told is collected.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../SwampQuestFakes.h"
#include "events/swamp_quest/SwampQuestBots.h"
#include "events/swamp_quest/SwampQuestConfig.h"
#include "events/swamp_quest/SwampQuestEvent.h"
#include "events/swamp_quest/SwampQuestLevelExitInterceptor.h"
#include "events/swamp_quest/SwampQuestRules.h"
#include "events/swamp_quest/SwampQuestState.h"
#include "events/swamp_quest/SwampQuestTimer.h"
#include "events/swamp_quest/SwampQuestTracking.h"
#include "events/swamp_quest/ui/SwampQuestFrame.h"
#include "events/swamp_quest/ui/SwampQuestLeafPath.h"
#include "events/swamp_quest/ui/SwampQuestMainScreen.h"
#include "events/swamp_quest/ui/SwampQuestMilestoneView.h"
#include "events/swamp_quest/ui/SwampQuestProfileView.h"
#include "events/swamp_quest/ui/SwampQuestWidgets.h"
#include "gameplay/level/LevelExitGate.h"
#include "platform/audio/AudioLog.h"
#include "platform/bus/Event.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "ui_kit/audio/SettingManager.h"

namespace swamp_main_test {

using platform::GameObject;
using platform::RectTransform;
using platform::Vector3;
using swamp_test_fakes::FakeClock;
using swamp_test_fakes::MemoryStore;

inline const platform::DateTime kNow(2026, 10, 26, 10, 0, 0, platform::DateTimeKind::Utc);
inline int64_t UnixAt(int minutesFromNow) { return kNow.AddMinutes(minutesFromNow).ToUnixTimeSeconds(); }

class SwampQuestMainScreenFixture : public ::testing::Test {
  protected:
    static constexpr const char* kBot = "SwampQuestMainScreenFixture/Bot";
    static constexpr float kAvatarWidth = 100.f, kAvatarHeight = 120.f;

    void SetUp() override {
        ForgetStatics();
        engine = std::make_unique<platform::Engine>();
        platform::Random::InitState(1234);
        // The previews are developer tools; a case about release builds turns this off itself.
        platform::Application::SetDevelopmentBuild(true);
        GameData::Install(GameData::CreateGameData());
        platform::AudioLog::Clear();
        GameObject::Create("SettingManager")->AddComponent<SettingManager>();

        clock = std::make_shared<FakeClock>(kNow);
        store = std::make_shared<MemoryStore>(std::make_shared<SwampQuestState>());
        swampEvent = SwampQuestRegistry::AddForTests(std::make_unique<SwampQuestEvent>(
            SwampQuestDefinitions::List().front(), store, nullptr, clock, [] { return 30; }));
        BuildScreen();
        SwampQuestMainScreen::OnPresentationPlayed.Add(reportListener);
    }

    void TearDown() override {
        SwampQuestMainScreen::OnPresentationPlayed.Remove(reportListener);
        // The scene goes first: the screen lets go of the event as it is destroyed.
        engine.reset();
        platform::Templates::Unregister(kBot);
        platform::Time::SetTimeScale(1.f);
        platform::Application::SetDevelopmentBuild(developmentBuild);
        GameData::Install(nullptr);
        ForgetStatics();
    }

    static void ForgetStatics() {
        SwampQuestRegistry::ResetForTests();
        SwampQuestFrame::ResetForTests();
        SwampQuestTimer::ResetForTests();
        SwampQuestTracking::ResetForTests();
        SwampQuestCountSound::ResetForTests();
        SwampQuestBotRoster::ResetForTests();
        LevelExitGate::ResetForTests();
    }

    static RectTransform* Rect(GameObject* object) { return static_cast<RectTransform*>(&object->transform()); }
    static GameObject* Child(GameObject* parent, const char* name, Vector3 at = {0, 0, 0}) {
        GameObject* made = GameObject::CreateWith<RectTransform>(name, parent ? &parent->transform() : nullptr);
        made->transform().SetLocalPosition(at);
        return made;
    }
    static platform::Text* TextChild(GameObject* parent, const char* name) {
        return Child(parent, name)->AddComponent<platform::Text>();
    }

    // The screen object is built inactive, so the screen's creation hook sees every reference.
    void BuildScreen() {
        screenObject = GameObject::CreateWith<RectTransform>("SwampQuestMainScreen");
        screenObject->SetActive(false);
        path = screenObject->AddComponent<SwampQuestLeafPath>();
        screen = screenObject->AddComponent<SwampQuestMainScreen>();
        screen->path = path;

        board = Child(screenObject, "board");
        for (int i = 0; i <= SwampQuestLeafPath::LeafCount; ++i) {
            GameObject* leaf = Child(board, "leaf", Vector3(150.f * i, 100.f * i, 0));
            if (i > 0) {
                auto* view = leaf->AddComponent<SwampQuestMilestoneView>();
                for (float dx : {-120.f, 0.f, 120.f})
                    view->waterPoints.push_back(Rect(Child(leaf, "water", Vector3(dx, dx == 0 ? -110.f : -80.f, 0))));
            }
            path->milestonePoints[static_cast<size_t>(i)] = Rect(leaf);
        }

        profiles = Child(screenObject, "profiles");
        path->profileRoot = &profiles->transform();
        screen->profileRoot = &profiles->transform();
        platform::Templates::Register(
            kBot,
            [](GameObject& bot) {
                Rect(&bot)->SetSizeDelta({kAvatarWidth, kAvatarHeight});
                bot.AddComponent<SwampQuestProfileView>();
            },
            platform::Templates::TransformOf<RectTransform>());
        path->botTemplate = platform::Templates::Build(kBot, nullptr, /*asAsset=*/true);
        user = Child(profiles, "user");
        Rect(user)->SetSizeDelta({kAvatarWidth, kAvatarHeight});
        screen->userProfile = user->AddComponent<SwampQuestProfileView>();

        screen->txtLevel = TextChild(screenObject, "level");
        screen->txtPlayer = TextChild(screenObject, "players");
        screen->txtGrandPrize = TextChild(screenObject, "prize");
        screen->txtSubTitle = Child(screenObject, "subtitle");
        screen->txtFailed = Child(screenObject, "failed");
        screen->txtNextStep = Child(screenObject, "next");
        screen->txtSuccess = Child(screenObject, "success");

        bubble = Child(screenObject, "bubble");
        screen->timerBubble = Rect(bubble);
        screen->txtBubbleLevel = TextChild(bubble, "levels");
        screen->txtTimer = TextChild(bubble, "countdown");
        screen->timer = screen->txtTimer->gameObject().AddComponent<SwampQuestTimer>();
        screen->clockIcon = &Child(bubble, "clock")->transform();

        screen->Bind(swampEvent);
        screenObject->SetActive(true);
    }

    // ---- records ----
    SwampQuestState& State() { return *store->state; }
    // A run started an hour ago, at a milestone index, its current milestone opened a minute ago.
    SwampQuestState& Running(int32_t milestoneIndex, int32_t stage = 1) {
        SwampQuestState& s = State();
        s = SwampQuestState{};
        s.runStartUtc = UnixAt(-60);
        s.lastMilestoneUtc = UnixAt(-1);
        s.stage = stage;
        s.milestoneIndex = milestoneIndex;
        s.firstRunDone = true;
        s.participationIndex = 1;
        s.seed = 77;
        s.n1 = 80;
        s.winners = 5;
        return s;
    }
    SwampQuestState& Won(int32_t winners) {
        SwampQuestState& s = Running(SwampQuestRules::MilestoneCount);
        s.result = SwampQuestResult::Win;
        s.winners = winners;
        s.endUtc = UnixAt(600);
        return s;
    }
    SwampQuestState& Lost(int32_t milestoneIndex) {
        SwampQuestState& s = Running(milestoneIndex);
        s.result = SwampQuestResult::Lose;
        s.endUtc = UnixAt(-1);
        s.loseAnimPending = true;
        return s;
    }
    // The run's roster as the screen builds it on show: the event's visible profiles minus the player.
    void BuildRoster(int32_t seed) {
        SwampQuestEvent* e = swampEvent;
        path->BuildRoster(seed, [e](int32_t step) { return std::max(0, e->VisibleProfiles(step) - 1); });
    }

    // ---- running ----
    // Runs a routine of the screen to its end; false when it is still running after `seconds`.
    bool RunToEnd(platform::Routine routine, double seconds = 20.0) {
        platform::RoutineHandle handle = screen->StartCoroutine(std::move(routine));
        const int frames = static_cast<int>(seconds * 60.0);
        return engine->RunUntil([&] { return !handle.IsRunning(); }, frames);
    }
    std::vector<GameObject*> Bots() const {
        std::vector<GameObject*> out;
        for (const auto& bot : path->Bots()) out.push_back(bot.Get());
        return out;
    }
    std::vector<platform::Ref<GameObject>> BotRefs() const { return path->Bots(); }
    static int Alive(const std::vector<platform::Ref<GameObject>>& refs) {
        return static_cast<int>(std::count_if(refs.begin(), refs.end(), [](const auto& r) { return r.Get(); }));
    }
    static int Played(const char* clip) {
        int count = 0;
        for (const auto& entry : platform::AudioLog::Entries())
            if (entry.kind == platform::AudioEventKind::PlayOneShot && entry.clip == clip) ++count;
        return count;
    }

    std::unique_ptr<platform::Engine> engine;
    std::shared_ptr<FakeClock> clock;
    std::shared_ptr<MemoryStore> store;
    SwampQuestEvent* swampEvent = nullptr;
    GameObject* screenObject = nullptr;
    SwampQuestMainScreen* screen = nullptr;
    SwampQuestLeafPath* path = nullptr;
    GameObject* board = nullptr;
    GameObject* profiles = nullptr;
    GameObject* user = nullptr;
    GameObject* bubble = nullptr;
    const bool developmentBuild = platform::Application::isDevelopmentBuild();

    std::vector<SwampQuestPresentationReport> reports;
    platform::Delegate<const SwampQuestPresentationReport&> reportListener{
        [this](const SwampQuestPresentationReport& report) { reports.push_back(report); }};
};

}  // namespace swamp_main_test
