/*
 * Connects home to the nightmare event in both directions. Questions and flows go out through one
 * stateless source object, which splits them between the event service and the home starter; the
 * service's two change notifications come back through the same object. Play, quit, exit and
 * profile actions bypass the source and are plain function hooks. Running the registration again
 * overwrites those hooks without doubling the notifications.
 */
#include "events/nightmare/NightmareHomeHooks.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "events/nightmare/DizivUdedaruveGameplay.h"
#include "events/nightmare/DizivUdedaruveHomeStarter.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/leaderboard/DizivUdedaruveProfileSync.h"
#include "events/nightmare/ui/NightmareOfflinePopup.h"
#include "events/nightmare/ui/NightmareQuitPopup.h"
#include "home/HomeFeatureHooks.h"
#include "home/widgets/LevelHomeNightmare.h"
#include "platform/time/TimeSpan.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

// The event's service as the level path asks it: the home slots of a joined player and their
// reveal mark, the times until the start and the end, and the home starter's flows and visit
// bookkeeping.
class ServiceNightmareSource final : public LevelHomeNightmare {
  public:
    std::optional<std::vector<DizivUdedaruveHomeSlot>> GetHomeSlots(int32_t currentLevel,
                                                                    int32_t count) override {
        return DizivUdedaruveService::GetHomeSlots(currentLevel, count);
    }
    bool IsHomeSlotsRevealed() override { return DizivUdedaruveService::IsHomeSlotsRevealed(); }
    void MarkHomeSlotsRevealed() override { DizivUdedaruveService::MarkHomeSlotsRevealed(); }
    void RecoverInterruptedNightmare() override { DizivUdedaruveService::RecoverInterruptedNightmare(); }
    bool CanJoin(int32_t level) override { return DizivUdedaruveService::CanJoin(level); }
    // Turns the service's time span into plain seconds, so 1 h 30 min comes out as 5400. On false
    // the caller's seconds keep their old value and must not be read as a time.
    bool TryGetTimeUntilStart(int32_t level, double& seconds) override {
        platform::TimeSpan span;
        if (!DizivUdedaruveService::TryGetTimeUntilStart(level, span)) return false;
        seconds = span.TotalSeconds();
        return true;
    }
    bool TryGetTimeUntilEnd(double& seconds) override {
        platform::TimeSpan span;
        if (!DizivUdedaruveService::TryGetTimeUntilEnd(span)) return false;
        seconds = span.TotalSeconds();
        return true;
    }
    bool IsWaitingForEndFlow() override { return DizivUdedaruveService::IsWaitingForEndFlow(); }
    bool CanRunEndFlow() override { return DizivUdedaruveService::CanRunEndFlow(); }

    bool IsRunningEnd() override { return DizivUdedaruveHomeStarter::IsRunningEnd(); }
    bool IsAutoEndBlockedThisVisit() override {
        return DizivUdedaruveHomeStarter::IsAutoEndBlockedThisVisit();
    }
    bool IsEndDeferredThisVisit() override { return DizivUdedaruveHomeStarter::IsEndDeferredThisVisit(); }
    platform::Routine RunStart() override { return DizivUdedaruveHomeStarter::RunStart(); }
    platform::Routine RunEnd() override { return DizivUdedaruveHomeStarter::RunEnd(); }
    platform::Routine RunEndFromClick() override { return DizivUdedaruveHomeStarter::RunEndFromClick(); }
};

}  // namespace

void RegisterNightmareHomeHooks() {
    // The level path's default source.
    static ServiceNightmareSource service;
    // Only the address is handed over, so the object is a function-local static that outlives this
    // call.
    LevelHomeNightmare::InstallDefault(&service);
    // The path listens on its source: the service's notifications reach it through the source.
    // Added once and kept for the process, as the source itself is.
    static const bool forwarding = [] {
        // The lambda needs no capture because the source has static storage; the unary plus makes
        // it a plain function pointer. Running inside a static's initializer keeps a second
        // registration from adding a second handler, which would raise each notification twice.
        DizivUdedaruveService::ServerStateRefreshed.Add(+[] { service.ServerStateRefreshed(); });
        DizivUdedaruveService::HomeIconStateChanged.Add(+[] { service.HomeIconStateChanged(); });
        return true;
    }();
    (void)forwarding;
    HomeFeatureHooks::nightmareProfileSync = [] { DizivUdedaruveProfileSync::SyncIfChanged(); };
    HomeFeatureHooks::nightmarePlayPressed = [] { DizivUdedaruveHomeStarter::NotifyPlayPressed(); };
    // Ends in the same service call as the source's method of this name, for callers that hold no
    // source.
    HomeFeatureHooks::recoverInterruptedNightmare = [] {
        DizivUdedaruveService::RecoverInterruptedNightmare();
    };
    HomeFeatureHooks::isNextLevelNightmare = [] { return DizivUdedaruveService::IsNextLevelNightmare(); };
    HomeFeatureHooks::showNightmareOffline = [](std::function<void()> retry) {
        NightmareOfflinePopup::RegisterTemplates();
        auto* popup = FrameManager::Instance()->Push<NightmareOfflinePopup>();
        // When the push gives no popup, retry is dropped without being run.
        if (popup) popup->Init(std::move(retry));
    };
    // The index goes through by reference, so whatever the service writes there reaches the caller
    // next to the bool.
    HomeFeatureHooks::tryStartNightmare = [](int32_t& index) {
        return DizivUdedaruveService::TryStartNightmare(index);
    };
    HomeFeatureHooks::beginNightmareAttempt = [](int32_t index) {
        DizivUdedaruveGameplay::BeginAttempt(index);
        DizivUdedaruveGameplay::CaptureRankBeforeRun();
    };
    HomeFeatureHooks::showNightmareQuit = [](std::function<void()> onQuit) {
        NightmareQuitPopup::RegisterTemplates();
        FrameManager* frames = FrameManager::Instance();
        NightmareQuitPopup* confirm = frames ? frames->Push<NightmareQuitPopup>() : nullptr;
        // False tells the caller that no confirmation is up, and onQuit has not been run. True
        // means only that the popup was pushed, not that the player quit.
        if (!confirm) return false;
        // No return action is passed, so return only hides the popup.
        confirm->Init(std::move(onQuit));
        return true;
    };
    HomeFeatureHooks::nightmareExitToHome = [] { DizivUdedaruveGameplay::ExitToHome(); };
}
