#include "events/nightmare/NightmareLevelSeam.h"

#include "events/nightmare/DizivUdedaruveGameplay.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/DizivUdedaruveTrackingService.h"
#include "events/nightmare/NightmareWinPopup.h"
#include "gameplay/level/LeaderboardLevels.h"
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
    void PushWinPopup() override {
        if (auto* frames = FrameManager::Instance()) frames->Push<NightmareWinPopup>();
    }
    platform::Routine PushWinPopupAndWait() override {
        if (auto* frames = FrameManager::Instance()) co_await frames->PushAndWait<NightmareWinPopup>();
    }
};

NightmareLevels levels;

}  // namespace

void InstallNightmareLevelSeam() {
    LeaderboardLevels::Install(&levels);
}

void UninstallNightmareLevelSeam() {
    if (LeaderboardLevels::Current() == &levels) LeaderboardLevels::Install(nullptr);
}
