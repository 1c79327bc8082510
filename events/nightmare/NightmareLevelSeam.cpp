#include "events/nightmare/NightmareLevelSeam.h"

#include "events/nightmare/DizivUdedaruveGameplay.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/DizivUdedaruveTrackingService.h"
#include "gameplay/level/LeaderboardLevels.h"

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
    // The win popup has no screen yet (NightmareWinPopup is its stand-in): pushing it would show
    // nothing and leave the player on the cleared level, so a win goes home the way the popup's
    // claim button will. The tokens wait there for their flight to the event icon.
    void PushWinPopup() override { DizivUdedaruveGameplay::ExitToHome(); }
    platform::Routine PushWinPopupAndWait() override {
        DizivUdedaruveGameplay::ExitToHome();
        co_return;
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
