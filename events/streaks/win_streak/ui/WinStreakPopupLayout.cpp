// Placeholder bodies: the board's layout pass is being written.
#include "events/streaks/win_streak/ui/WinStreakPopup.h"

int WinStreakPopup::ActiveMilestoneCount() const { return 0; }
int WinStreakPopup::ActiveTargetCount() const { return 0; }
int WinStreakPopup::ActiveStarCount() const { return 0; }
WinStreakStar* WinStreakPopup::ActiveBigPriceStar() const { return nullptr; }
void WinStreakPopup::ConfigureActiveMilestoneVisuals() {}
bool WinStreakPopup::IsStrategyCheckpoint(int) const { return false; }
float WinStreakPopup::ContentHeightOf(platform::Vector3) const { return 0.f; }
WinStreakManager* WinStreakPopup::Manager() const { return manager; }
void WinStreakPopup::ConfigureFinalPrize() {}
void WinStreakPopup::ConfigureBoardTrim() {}
void WinStreakPopup::TrimBoardTrack(platform::Vector3) {}
platform::GameObject* WinStreakPopup::ShadowOfChest(platform::GameObject*) const { return nullptr; }
void WinStreakPopup::HideChest(platform::GameObject*) {}
std::vector<platform::Transform*> WinStreakPopup::EnumerateBoardArt() const { return {}; }
float WinStreakPopup::ArtBottom(platform::Transform&) const { return 0.f; }
