// Placeholder bodies: the board's progression animation is being written.
#include "events/streaks/win_streak/ui/WinStreakPopup.h"

platform::Routine WinStreakPopup::UpdateMilestonesProgression(bool) { co_return; }
void WinStreakPopup::ResetAndPresetBars(int, int, float) {}
void WinStreakPopup::SetupCheckPoints() {}
void WinStreakPopup::UpdateProgressionIndicator(float, float, int, int) {}
platform::Vector3 WinStreakPopup::GetVirtualIndicatorWorldPositionFromGlobal(float) const { return {0, 0, 0}; }
void WinStreakPopup::CheckAndUnlockClaimableMilestones(bool&, bool) {}
void WinStreakPopup::OpenCheckpoint(int) {}
void WinStreakPopup::CheckCloseCheckpointOnForwardCross(float) {}
bool WinStreakPopup::IsCheckPoint(float) const { return false; }
float WinStreakPopup::PreviousGlobalProgress() const { return 0.f; }
float WinStreakPopup::CurrentGlobalProgress() const { return 0.f; }
void WinStreakPopup::ApplyGlobalProgressVisual(float) {}
void WinStreakPopup::ApplyScrollProgressFromT(float, bool) {}
void WinStreakPopup::CheckPlayPopEffect(float, float) {}
float WinStreakPopup::GetCheckPointFishOffset(float) const { return 0.f; }
float WinStreakPopup::RiseDuration(float) const { return 0.f; }
float WinStreakPopup::FallDuration(float) const { return 0.f; }
int WinStreakPopup::Nearest(float) { return 0; }
platform::Routine WinStreakPopup::RiseCourse(float, float, float, int, int) { co_return; }
platform::Routine WinStreakPopup::FallCourse(float, float, float, int, int) { co_return; }
void WinStreakPopup::SetupScrollForProgression(float) {}
void WinStreakPopup::FinishProgression() {}
