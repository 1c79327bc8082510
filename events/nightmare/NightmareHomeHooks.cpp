#include "events/nightmare/NightmareHomeHooks.h"

#include <exception>
#include <string>
#include <utility>

#include "events/nightmare/DizivUdedaruveGameplay.h"
#include "events/nightmare/DizivUdedaruveHomeStarter.h"
#include "events/nightmare/leaderboard/DizivUdedaruveProfileSync.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/NightmareOfflinePopup.h"
#include "events/nightmare/NightmareQuitPopup.h"
#include "home/HomeFeatureHooks.h"
#include "home/widgets/LevelHomeNightmare.h"
#include "platform/engine/Debug.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

// The event's service as it stands: joining and the runs come with the leaderboard client, so
// nobody is in a running event, no slot, start or end time exists and no flow can run (the seam's
// own answers). The reveal mark is the saved payload's own, saved through the service.
class ServiceNightmareSource final : public LevelHomeNightmare {
  public:
    bool IsHomeSlotsRevealed() override {
        try {
            auto payload = DizivUdedaruveService::FindPayload();
            return payload && payload->homeSlotsRevealed;
        } catch (const std::exception& error) {
            platform::Debug::LogError(std::string("[LevelHome] nightmare payload unreadable: ") +
                                      error.what());
            return false;
        }
    }
    void MarkHomeSlotsRevealed() override {
        try {
            auto payload = DizivUdedaruveService::FindPayload();
            if (!payload || payload->homeSlotsRevealed) return;
            payload->homeSlotsRevealed = true;
            DizivUdedaruveService::SavePayload(payload);
        } catch (const std::exception& error) {
            // An unreadable payload is left as it is rather than overwritten.
            platform::Debug::LogError(std::string("[LevelHome] nightmare payload unreadable: ") +
                                      error.what());
        }
    }
    void RecoverInterruptedNightmare() override { DizivUdedaruveService::RecoverInterruptedNightmare(); }
};

}  // namespace

void RegisterNightmareHomeHooks() {
    // The level path's default source.
    static ServiceNightmareSource service;
    LevelHomeNightmare::InstallDefault(&service);
    // The path listens on its source: the service's notifications reach it through the source.
    // Added once and kept for the process, as the source itself is.
    static const bool forwarding = [] {
        DizivUdedaruveService::ServerStateRefreshed.Add(+[] { service.ServerStateRefreshed(); });
        DizivUdedaruveService::HomeIconStateChanged.Add(+[] { service.HomeIconStateChanged(); });
        return true;
    }();
    (void)forwarding;
    HomeFeatureHooks::nightmareProfileSync = [] { DizivUdedaruveProfileSync::SyncIfChanged(); };
    HomeFeatureHooks::nightmarePlayPressed = [] { DizivUdedaruveHomeStarter::NotifyPlayPressed(); };
    HomeFeatureHooks::recoverInterruptedNightmare = [] {
        DizivUdedaruveService::RecoverInterruptedNightmare();
    };
    HomeFeatureHooks::isNextLevelNightmare = [] { return DizivUdedaruveService::IsNextLevelNightmare(); };
    HomeFeatureHooks::showNightmareOffline = [](std::function<void()> retry) {
        NightmareOfflinePopup::RegisterTemplates();
        auto* popup = FrameManager::Instance()->Push<NightmareOfflinePopup>();
        if (popup) popup->onOk = std::move(retry);
    };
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
        if (!confirm) return false;
        confirm->Init(std::move(onQuit));
        return true;
    };
    HomeFeatureHooks::nightmareExitToHome = [] { DizivUdedaruveGameplay::ExitToHome(); };
}
