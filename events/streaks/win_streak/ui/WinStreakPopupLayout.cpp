// The board's layout pass: one template built for the largest strategy is fitted, at every
// opening, to the active strategy's milestones. The counts below decide how much of the track
// shows; everything the pass moves or hides is recorded and put back first at the next opening.
#include <algorithm>

#include "events/streaks/win_streak/WinStreakManager.h"
#include "events/streaks/win_streak/ui/WinStreakPopup.h"
#include "events/streaks/win_streak/ui/WinStreakStar.h"

WinStreakManager* WinStreakPopup::Manager() const {
    if (manager) return manager;
    return WinStreakManager::Exists() ? WinStreakManager::Instance() : nullptr;
}

int WinStreakPopup::ActiveMilestoneCount() const {
    if (targets.empty() || !targets.front()) return 0;
    const WinStreakManager* source = Manager();
    int n = source ? source->ActiveMilestoneCount() : 0;
    n = std::min({n, static_cast<int>(progressionBars.size()), static_cast<int>(milestoneStars.size()) - 1,
                  static_cast<int>(targets.size()) - 1});
    n = std::max(n, 0);
    // A hole in the layout ends the track there: nothing past it can be drawn or reached.
    for (int i = 0; i < n; ++i) {
        if (!progressionBars[i] || !milestoneStars[i + 1] || !targets[i + 1]) return i;
    }
    return n;
}

int WinStreakPopup::ActiveTargetCount() const {
    if (targets.empty() || !targets.front()) return 0;
    return std::min(static_cast<int>(targets.size()), ActiveMilestoneCount() + 1);
}

int WinStreakPopup::ActiveStarCount() const {
    return std::min(static_cast<int>(milestoneStars.size()), ActiveMilestoneCount() + 1);
}

WinStreakStar* WinStreakPopup::ActiveBigPriceStar() const {
    if (WinStreakStar* owner = _activeBigPriceStar.Get()) return owner;
    return bigPriceStar.Get();
}

// Placeholder bodies until the layout pass below is written.
void WinStreakPopup::ConfigureActiveMilestoneVisuals() {}
bool WinStreakPopup::IsStrategyCheckpoint(int) const { return false; }
float WinStreakPopup::ContentHeightOf(platform::Vector3) const { return 0.f; }
void WinStreakPopup::ConfigureFinalPrize() {}
void WinStreakPopup::ConfigureBoardTrim() {}
void WinStreakPopup::TrimBoardTrack(platform::Vector3) {}
platform::GameObject* WinStreakPopup::ShadowOfChest(platform::GameObject*) const { return nullptr; }
void WinStreakPopup::HideChest(platform::GameObject*) {}
std::vector<platform::Transform*> WinStreakPopup::EnumerateBoardArt() const { return {}; }
float WinStreakPopup::ArtBottom(platform::Transform&) const { return 0.f; }
