// The home starter's share of the icon's tap: the board, or the end flow after the event.
#include <string>
#include <utility>

#include "events/nightmare/DizivUdedaruveHomeStarter.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/DizivUdedaruveTrackingService.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLeaderboardView.h"
#include "events/nightmare/ui/NightmareLeaderboardPopupBase.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "home/widgets/LevelHome.h"
#include "platform/time/DateTime.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

void ShowNoInternetTooltip() {
    KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(DizivUdedaruveHomeStarter::NoInternetTerm),
                            DizivUdedaruveHomeStarter::TooltipSeconds);
}

}  // namespace

void DizivUdedaruveHomeStarter::OpenLeaderboard() {
    if (TryRunEndFromClick()) return;
    const std::string offline = TMPLocalizeUtils::GetLocalizedString(NoInternetTerm);
    if (!CanOpenLeaderboardElseTooltip(offline.c_str())) return;

    if (DizivUdedaruveLeaderboardView::HasLoadedBoard()) {
        NightmareLeaderboardPopup::RegisterTemplates();
        FrameManager* frames = FrameManager::Instance();
        DizivUdedaruveTrackingService::MarkNextLeaderboardOpenByClick();
        NightmareLeaderboardPopup* popup = frames ? frames->Push<NightmareLeaderboardPopup>() : nullptr;
        // The mark is read while the popup shows; a push that failed must not leave it for the next.
        DizivUdedaruveTrackingService::ClearNextLeaderboardOpenByClick();
        if (!popup) return;
        // The hide callback is one-shot: the one set before runs once, then the icon catches up
        // with what the board changed (rank, claimed milestones).
        std::function<void(FrameBase*)> previous = popup->GetActionHide();
        popup->SetActionHide([previous = std::move(previous)](FrameBase* hidden) {
            if (previous) previous(hidden);
            RefreshIcon();
        });
        return;
    }
    // Nothing to show yet: say why and load it, so that a later tap opens it. A tap while that
    // load runs does nothing.
    if (DizivUdedaruveLeaderboardView::IsLoading()) return;
    KitTooltipManager::Show(offline, TooltipSeconds);
    DizivUdedaruveLeaderboardView::Prefetch();
}

bool DizivUdedaruveHomeStarter::TryRunEndFromClick() {
    // The end is decided on trusted time only: offline, before trusted time or while trusted time
    // says the event still runs, the tap goes the board's way and its gate explains.
    if (DizivUdedaruveService::GetHomeIconState() != DizivUdedaruveIconState::Finished) return false;
    if (!IsOnline()) return false;
    platform::DateTime trusted;
    if (!DizivUdedaruveService::TryGetServerUtc(trusted)) return false;
    if (DizivUdedaruveService::GetPhaseAt(trusted) != DizivUdedaruvePhase::Ended) return false;

    if (IsRunningEnd() || IsChangingScene()) return true;
    if (DizivUdedaruveService::CanRunEndFlow()) {
        if (LevelHome* home = FindLevelHome()) home->RunNightmareEndFromClick();
    } else {
        ShowNoInternetTooltip();
    }
    return true;
}
