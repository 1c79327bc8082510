// One frame of the win-streak board's rise: the engine's frame with the rise tween's step, which
// draws the bars, places the scroll and the indicator, runs the pop and checkpoint checks and the
// unlock check over every milestone of a ten-milestone board. The rise is made long enough that
// it never ends while timed, so every frame is a step of it.
//  - reached: how many milestones are already claimable (0: the unlock check asks the ledger about
//    all ten every step; 10: each is skipped as available).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "events/streaks/win_streak/WinStreakConfig.h"
#include "events/streaks/win_streak/WinStreakManager.h"
#include "events/streaks/win_streak/WinStreakService.h"
#include "events/streaks/win_streak/ui/WinStreakCheckPoints.h"
#include "events/streaks/win_streak/ui/WinStreakIndicator.h"
#include "events/streaks/win_streak/ui/WinStreakPopup.h"
#include "events/streaks/win_streak/ui/WinStreakStar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Transform.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "support/BenchFolder.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

// Sizes the whole board: the strategy's milestones, the targets and bars of the layout and the
// streak the rise climbs to all derive from it.
constexpr int kMilestones = 10;
// Vertical distance between neighbouring targets, and also the height of a bar, so a bar fills the
// gap between two targets.
constexpr float kStep = 300.f;

WinStreakStrategySO TenMilestones() {
    WinStreakStrategySO s;
    s.id = 1;
    s.name = "Bench";
    for (int i = 0; i < kMilestones; ++i) {
        WSMilestone m;
        // Streaks of 2, 4, up to 20, so the last milestone falls exactly on maxStreak below.
        m.streakRequired = 2 * (i + 1);
        // Indexes 1, 4 and 7 become checkpoints, which gives the board both kinds of milestone.
        m.isCheckpoint = i % 3 == 1;
        WSReward coins;
        coins.rewardType = WSRewardType::Coin;
        coins.amount = 10 * (i + 1);
        // The index keeps the reward ids distinct, b0 to b9.
        coins.rewardId = "b" + std::to_string(i);
        m.rewards.push_back(coins);
        s.milestones.push_back(m);
    }
    s.maxStreak = 2 * kMilestones;
    return s;
}

// A board laid out like its template: targets, stars and bars up a scrolled content, checkpoint
// markers, the indicator and the target point.
WinStreakPopup* BuildBoard() {
    using platform::GameObject;
    GameObject* root = GameObject::CreateWith<platform::RectTransform>("WinStreakBoard");
    // The board stays inactive until its fields are filled; switching it on is the last step of
    // the build.
    root->SetActive(false);
    UiTemplate::RectOf(*root)->SetSizeDelta({1080, 1920});
    auto* popup = root->AddComponent<WinStreakPopup>();
    GameObject* scroll = UiTemplate::Child(*root, "Scroll", {0, 0}, {1080, 1600});
    auto* scrollRect = scroll->AddComponent<platform::ScrollRect>();
    scrollRect->SetHorizontal(false);
    GameObject* view = UiTemplate::Child(*scroll, "Viewport", {0, 0}, {1080, 1600});
    GameObject* content = UiTemplate::Child(*view, "Content");
    platform::RectTransform* contentRect = UiTemplate::RectOf(*content);
    // Anchored and pivoted at the bottom centre, so the heights given to the children below count
    // upwards from the content's lower edge.
    contentRect->SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
    contentRect->SetPivot({0.5f, 0.f});
    // 300 * 12 = 3600 high: the top target sits at 200 + 10 * 300 = 3200, which leaves 400 above
    // it and makes the content taller than the 1600 viewport, so there is something to scroll.
    contentRect->SetSizeDelta({1080, kStep * (kMilestones + 2)});
    scrollRect->SetViewport(UiTemplate::RectOf(*view));
    scrollRect->SetContent(contentRect);
    popup->scroller = scrollRect;
    // Runs once more than there are milestones: position 0 is the start of the climb, and
    // positions 1 to 10 belong to the milestones.
    for (int j = 0; j <= kMilestones; ++j) {
        const float y = 200.f + kStep * static_cast<float>(j);
        GameObject* target = UiTemplate::Child(*content, "Target" + std::to_string(j), {0, 0}, {10, 10});
        target->transform().SetLocalPosition({0, y, 0});
        popup->targets.push_back(&target->transform());
        WinStreakStar* star = BuildWinStreakStar(*content, j);
        star->transform().SetLocalPosition({0, y, 0});
        popup->milestoneStars.push_back(star);
        // Ten bars join eleven targets, so the last target has none above it. Bar 0 sits at y =
        // 350, midway between the targets at 200 and 500.
        if (j < kMilestones) {
            GameObject* bar = UiTemplate::Child(*content, "Bar" + std::to_string(j), {0, 0}, {40, kStep});
            bar->transform().SetLocalPosition({0, y + kStep / 2, 0});
            popup->progressionBars.push_back(bar->AddComponent<platform::Image>());
        }
        // The start has no milestone, so its marker is left out and checkPoints[0] belongs to
        // position 1, while targets and milestoneStars are indexed from position 0.
        if (j > 0) popup->checkPoints.push_back(BuildWinStreakCheckPoints(*content, j));
    }
    WinStreakIndicator* indicator = BuildWinStreakIndicator(*content);
    popup->progressionIndicator = indicator;
    popup->txtProgressionIndicator = UiTemplate::TextChild(indicator->gameObject(), "Txt", {0, 0}, {200, 80}, "");
    GameObject* point = UiTemplate::Child(*view, "TargetPoint", {0, 0}, {10, 10});
    point->transform().SetLocalPosition({0, -320, 0});
    popup->targetPoint = &point->transform();
    // A rise that outlasts any timing run.
    popup->goUpBaseTime = 1e6f;
    root->SetActive(true);
    return popup;
}

// The library may call this function several times while it settles the iteration count, so each
// call builds its own engine, record and board, and clears the static state it installed before
// returning.
void BM_RiseFrame(benchmark::State& state) {
    BenchFolder folder;
    // Declared after the folder it takes its options from, so it is destroyed first.
    platform::Engine engine(folder.Options(/*ownResources=*/false));
    GameData::Install(GameData::CreateGameData());
    WinStreakService::ResetRunState();
    WinStreakService::SetLoginClockSource([](platform::DateTimeOffset& now, bool& trusted) {
        now = platform::DateTimeOffset::UtcNow();
        trusted = true;
    });
    auto* manager = platform::GameObject::Create("WinStreak")->AddComponent<WinStreakManager>();
    auto* config = platform::ScriptableObject::CreateInstance<WinStreakConfig>();
    config->strategies.push_back(TenMilestones());
    manager->winStreakConfig = config;
    manager->currentStrategy = config->GetStrategyById(1);
    auto payload = std::make_shared<WinStreakPayLoad>();
    // A rise from 0 to 20, the strategy's maximum, has the whole board to climb.
    payload->previousStreak = 0;
    payload->currentStreak = 2 * kMilestones;
    WinStreakService::SavePayLoad(payload);
    const int reached = static_cast<int>(state.range(0));
    // Milestones are marked from index 0 upwards; with reached at 10 the loop covers the entire
    // board, with 0 it does nothing.
    for (int i = 0; i < reached; ++i) manager->MarkMilestoneClaimable(i);

    WinStreakPopup* popup = BuildBoard();
    popup->manager = manager;
    popup->ConfigureActiveMilestoneVisuals();
    popup->SetupCheckPoints();
    platform::RoutineHandle routine = popup->StartCoroutine(popup->UpdateMilestonesProgression(false));
    // One frame outside the timing lets the coroutine get as far as creating its tween, which the
    // check below looks up by the popup as key.
    engine.Tick();
    if (!routine.IsRunning() || platform::Tweens::TweensByKey(popup).empty()) {
        // Without a running tween the loop would time idle frames and report them as a rise, so
        // the whole process ends with a failure status instead.
        std::fprintf(stderr, "win_streak_progression: the rise did not start\n");
        std::exit(1);
    }
    for (auto _ : state) {
        engine.Tick();
        benchmark::DoNotOptimize(popup->GlobalProgressDrawn());
    }
    // Counted after the timed frames, so the counter shows the state they ended in: a value above
    // reached would mean that milestones were unlocked during the run.
    int available = 0;
    for (int i = 0; i < kMilestones; ++i) available += manager->IsMileStoneAvailable(i, nullptr) ? 1 : 0;
    state.counters["milestones"] = static_cast<double>(popup->ActiveMilestoneCount());
    state.counters["claimable"] = static_cast<double>(available);
    // The rise is still under way here, so it is stopped before the clock source, run state and
    // record are taken away.
    popup->StopCoroutine(routine);
    WinStreakService::SetLoginClockSource(nullptr);
    WinStreakService::ResetRunState();
    GameData::Install(nullptr);
}

}  // namespace

BENCHMARK(BM_RiseFrame)->ArgName("reached")->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);
