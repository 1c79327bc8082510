/*
 * Passes the puzzle core's level events to the nightmare event: start and normal-win notices go to
 * its service, run handling to its gameplay class, and tracking calls to its tracking service. The
 * adapter keeps no state. Its own logic is the win popup, pushed either with a hide handler or by
 * a routine that waits for it; in both forms the run is left by the popup's Claim or by an
 * ExitToHome here.
 */
#include "events/nightmare/NightmareLevelSeam.h"

#include <memory>

#include "events/nightmare/DizivUdedaruveGameplay.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/DizivUdedaruveTrackingService.h"
#include "events/nightmare/ui/NightmareWinPopup.h"
#include "gameplay/level/LeaderboardLevels.h"
#include "platform/engine/Debug.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

class NightmareLevels final : public LeaderboardLevels {
  public:
    void OnLevelStarted() override { DizivUdedaruveService::OnLevelStarted(); }
    void OnNormalLevelWon() override { DizivUdedaruveService::OnNormalLevelWon(); }
    bool TryGetInProgress(int32_t& index) override {
        return DizivUdedaruveService::TryGetInProgressNightmare(index);
    }
    std::string LevelPath(int32_t index) override { return DizivUdedaruveGameplay::GetLevelPath(index); }
    void ExitToHome() override { DizivUdedaruveGameplay::ExitToHome(); }
    void OnWon(int32_t pieces) override { DizivUdedaruveGameplay::OnNightmareWon(pieces); }
    void TrackLevelStart() override { DizivUdedaruveTrackingService::TrackLevelStart(); }
    void TrackLevelProgress(int32_t totalPieces, int32_t piecesLeft) override {
        DizivUdedaruveTrackingService::TrackLevelProgress(totalPieces, piecesLeft);
    }
    void TrackLevelExit(int32_t totalPieces, int32_t piecesLeft) override {
        DizivUdedaruveTrackingService::TrackLevelExit(totalPieces, piecesLeft);
    }
    void TrackLevelEnd(int32_t totalPieces, int32_t piecesLeft, ResultType result,
                       LoseType loseType) override {
        DizivUdedaruveTrackingService::TrackLevelEnd(totalPieces, piecesLeft, result, loseType);
    }
    // The win popup: its Claim closes the run and goes Home. Should the popup not show (no popup
    // manager, no template) or hide without a Claim, the run is left the same way, so the player
    // is never kept on the cleared level.
    void PushWinPopup() override {
        NightmareWinPopup::RegisterTemplates();
        FrameManager* frames = FrameManager::Instance();
        NightmareWinPopup* popup = frames ? frames->Push<NightmareWinPopup>() : nullptr;
        if (!popup) {
            LeaveWithoutPopup();
            return;
        }
        // Nobody waits on this push: its hide without a Claim leaves the run itself.
        popup->SetActionHide([](FrameBase* hidden) {
            // The handler receives the base type. A claimed popup has already left the run, so
            // going Home again is skipped; a failed cast counts as unclaimed and goes Home.
            auto* win = dynamic_cast<NightmareWinPopup*>(hidden);
            if (win && win->HasClaimed()) return;
            platform::Debug::LogWarning("[DizivUdedaruve] the win popup closed without Claim; going Home");
            DizivUdedaruveGameplay::ExitToHome();
        });
    }
    platform::Routine PushWinPopupAndWait() override {
        NightmareWinPopup::RegisterTemplates();
        FrameManager* frames = FrameManager::Instance();
        if (!frames) {
            LeaveWithoutPopup();
            co_return;
        }
        // Shared ownership keeps both values alive for the push callback even if this routine is
        // destroyed while it waits; locals captured by reference would dangle then.
        auto shown = std::make_shared<platform::Ref<NightmareWinPopup>>();
        auto pushed = std::make_shared<bool>(false);
        platform::Routine wait = frames->PushAndWait<NightmareWinPopup>([shown, pushed](NightmareWinPopup* popup) {
            *pushed = true;
            *shown = popup;
        });
        co_await std::move(wait);
        // Still false means the callback never ran, so no popup came up. HasClaimed is read only
        // after the wait ends, because a Claim can still come before that.
        if (!*pushed) {
            LeaveWithoutPopup();
        } else if (*shown && !(*shown)->HasClaimed()) {
            platform::Debug::LogWarning("[DizivUdedaruve] the win popup closed without Claim; going Home");
            DizivUdedaruveGameplay::ExitToHome();
        }
    }

  private:
    static void LeaveWithoutPopup() {
        platform::Debug::LogError("[DizivUdedaruve] the win popup could not be shown; going Home");
        DizivUdedaruveGameplay::ExitToHome();
    }
};

// One object for the whole process: the seam is given its address, and uninstall recognises it by
// that address.
NightmareLevels levels;

}  // namespace

void InstallNightmareLevelSeam() {
    LeaderboardLevels::Install(&levels);
}

void UninstallNightmareLevelSeam() {
    // Clears the seam only while it still points here, so an implementation installed later by
    // other code stays in place.
    if (LeaderboardLevels::Current() == &levels) LeaderboardLevels::Install(nullptr);
}
