// The home starter's start side: join, reveal, start and tutorial popups, the board, and the
// presentations the start step runs by themselves.
#include "events/nightmare/DizivUdedaruveHomeStarter.h"

#include <memory>
#include <optional>
#include <utility>

#include "events/nightmare/DizivUdedaruveGameplay.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/DizivUdedaruveTrackingService.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbApi.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLeaderboardView.h"
#include "events/nightmare/ui/DizivUdedaruveHomeIcon.h"
#include "events/nightmare/ui/NightmareLeaderboardPopupBase.h"
#include "events/nightmare/ui/NightmareStartPopup.h"
#include "events/nightmare/ui/NightmareTutorialPopup.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "home/screen/HomeFrame.h"
#include "home/widgets/LevelHome.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

// The longest the start flow follows a reveal of the level path. A reveal is a few short tweens;
// one that never reports its end must not hold the home flow forever.
constexpr double RevealWaitLimitSeconds = 20.0;

// The active home screen of the scene; hidden ones do not count.
HomeFrame* FindHome() {
    HomeFrame* home = platform::FindObjectOfType<HomeFrame>();
    return home && home->gameObject().activeInHierarchy() ? home : nullptr;
}

// Blocks the home screen's input for its own lifetime and unblocks it when it goes, also when the
// routine holding it is stopped half-way; a home screen gone meanwhile is left alone.
class HomeInputBlock {
  public:
    explicit HomeInputBlock(HomeFrame* home) : home_(home) {
        if (home_) home_->BlockInput();
    }
    ~HomeInputBlock() {
        if (HomeFrame* home = home_.Get()) home->UnblockInput();
    }
    HomeInputBlock(const HomeInputBlock&) = delete;
    HomeInputBlock& operator=(const HomeInputBlock&) = delete;
    HomeFrame* Home() const { return home_.Get(); }

  private:
    platform::Ref<HomeFrame> home_;
};

void ShowTooltip(const std::string& text) {
    KitTooltipManager::Show(text, DizivUdedaruveHomeStarter::TooltipSeconds);
}

}  // namespace

bool DizivUdedaruveHomeStarter::IsOnline() {
    return DizivUdedaruveGameplay::IsOnlineNow();
}

bool DizivUdedaruveHomeStarter::Join() {
    const GameData* data = GameData::Instance();
    const int32_t level = data ? data->Level() : 0;
    const bool joined =
        DizivUdedaruveService::StartFromHomeFlow(level, IsOnline(), [](bool) { RefreshIcon(); });
    if (joined) RefreshIcon();
    return joined;
}

platform::Routine DizivUdedaruveHomeStarter::RunStart() {
    if (!DizivUdedaruveService::HasJoined() && !Join()) co_return;

    const bool revealPending = !DizivUdedaruveService::IsHomeSlotsRevealed();
    co_await PlayReveal();
    if (revealPending && DizivUdedaruveService::IsHomeSlotsRevealed()) co_await WaitBeforeStartPopup();

    DizivUdedaruveTrackingService::TrackStartPopupShown();
    // Shared with the push callback, which may outlive a stopped flow.
    auto startPopup = std::make_shared<platform::Ref<NightmareStartPopup>>();
    // Routines with callbacks are named before their wait: a temporary with a destructor inside a
    // co_await expression is destroyed twice when the flow is stopped there.
    std::function<void(NightmareStartPopup*)> keepStartPopup = [startPopup](NightmareStartPopup* popup) {
        *startPopup = popup;
    };
    // Without a popup manager nothing can show: the flow ends as when no popup was pushed.
    if (!FrameManager::Instance()) co_return;
    platform::Routine startWait =
        FrameManager::Instance()->PushAndWait<NightmareStartPopup>(std::move(keepStartPopup));
    co_await std::move(startWait);
    NightmareStartPopup* shown = startPopup->Get();
    if (!shown || !shown->StartClicked()) co_return;

    if (!FrameManager::Instance()) co_return;
    platform::Routine tutorialWait = FrameManager::Instance()->PushAndWait<NightmareTutorialPopup>();
    co_await std::move(tutorialWait);
    DizivUdedaruveService::MarkFirstFlowCompleted();

    if (!CanOpenLeaderboardElseTooltip(OfflineText)) co_return;

    // Unset until the load answers; the answer may come after this flow gave up, and then only
    // this flag hears it.
    auto boardLoaded = std::make_shared<std::optional<bool>>();
    DizivUdedaruveLeaderboardView::LoadEntries(
        [boardLoaded](bool loaded, const auto&) { *boardLoaded = loaded; });
    std::function<bool()> answered = [boardLoaded] { return boardLoaded->has_value(); };
    platform::Routine boardWait = WaitBlockingHomeInput(std::move(answered), StartWaitSeconds);
    co_await std::move(boardWait);

    if (boardLoaded->value_or(false) && FrameManager::Instance()) {
        platform::Routine boardShown = FrameManager::Instance()->PushAndWait<NightmareLeaderboardPopup>();
        co_await std::move(boardShown);
        RefreshIcon();
        co_return;
    }
    ShowTooltip(OfflineText);
}

bool DizivUdedaruveHomeStarter::CanOpenLeaderboardElseTooltip(const char* noInternetTooltip) {
    platform::DateTime trusted;
    if (IsOnline() && DizivUdedaruveService::TryGetServerUtc(trusted)) {
        if (DizivUdedaruveService::IsTrustedTimeInWindow()) return true;
        ShowTooltip(TMPLocalizeUtils::GetLocalizedString(MismatchTerm));
        return false;
    }
    if (!noInternetTooltip || !*noInternetTooltip) {
        platform::Debug::LogError("[DizivUdedaruve] No offline tooltip text given; showing the default");
        noInternetTooltip = OfflineText;
    }
    ShowTooltip(noInternetTooltip);
    return false;
}

platform::Routine DizivUdedaruveHomeStarter::PlayReveal() {
    platform::Ref<LevelHome> path = FindLevelHome();
    if (!path || !path->StartNightmareRevealNow()) co_return;
    const double start = platform::Time::realtimeSinceStartupAsDouble();
    while (path && path->IsNightmareRevealRunning()) {
        if (platform::Time::realtimeSinceStartupAsDouble() - start >= RevealWaitLimitSeconds) {
            platform::Debug::LogError(
                "[DizivUdedaruve] The home slot reveal did not end; the start flow goes on");
            co_return;
        }
        co_await platform::WaitForNextFrame{};
    }
}

platform::Routine DizivUdedaruveHomeStarter::WaitBeforeStartPopup() {
    HomeFrame* home = FindHome();
    LevelHome* path = home ? home->LevelHome() : nullptr;
    if (!path) co_return;
    const float delay = path->RevealStartPopupDelay();
    if (!(delay > 0.f)) co_return;
    HomeInputBlock block(home);
    co_await platform::WaitForSecondsRealtime{delay};
}

platform::Routine DizivUdedaruveHomeStarter::WaitBlockingHomeInput(std::function<bool()> isDone,
                                                                   float timeoutSeconds) {
    if (!isDone) {
        platform::Debug::LogError("[DizivUdedaruve] A blocked home wait without a condition ends at once");
        co_return;
    }
    auto block = std::make_shared<HomeInputBlock>(FindHome());
    // Polled once a frame by the wait: the home screen's own safety timer may have released the
    // block meanwhile, so each poll puts it back first.
    std::function<bool()> polled = [block, isDone = std::move(isDone)] {
        if (HomeFrame* home = block->Home(); home && !home->IsInputBlocked()) home->BlockInput();
        return isDone();
    };
    platform::Routine wait = DizivUdedaruveLbApi::WaitUntilDone(std::move(polled), timeoutSeconds);
    co_await std::move(wait);
}

platform::Routine DizivUdedaruveHomeStarter::PlayTokenFly() {
    platform::Ref<DizivUdedaruveHomeIcon> icon = DizivUdedaruveHomeIcon::Find();
    if (!icon) {
        // Nothing to land on: the tokens are dropped, so no later visit flies them.
        DizivUdedaruveGameplay::TakeTokensToFly();
        co_return;
    }
    HomeInputBlock block(FindHome());
    co_await icon->PlayTokenFly();
}

void DizivUdedaruveHomeStarter::RefreshHome() {
    if (LevelHome* path = FindLevelHome()) path->Init();
    RefreshIcon();
}

void DizivUdedaruveHomeStarter::RefreshIcon() {
    if (DizivUdedaruveHomeIcon* icon = DizivUdedaruveHomeIcon::Find()) icon->Refresh();
}

LevelHome* DizivUdedaruveHomeStarter::FindLevelHome() {
    HomeFrame* home = FindHome();
    return home ? home->LevelHome() : nullptr;
}
