// Placeholder bodies so that every branch links while the count-ins and the tutorial are built.
#include "events/streaks/season_pass/ui/MasterPassPopup.h"

void MasterPassPopup::AnimationCollectTokenMasterPass(const MasterPassPayload*, int32_t, int32_t, int32_t) {}
void MasterPassPopup::AnimationCollectBankTokenMasterPass(const MasterPassPayload*, int32_t, int32_t) {}
void MasterPassPopup::StartAnimationScroll() {}
void MasterPassPopup::ShowTutorial01() {}
void MasterPassPopup::ShowTutorial02() {}
void MasterPassPopup::OnClickTutorial01() {}
void MasterPassPopup::OnClickTutorial02() {}
void MasterPassPopup::RefreshTutorialStageZeroPanels() {}
void MasterPassPopup::SetTutorialStageZeroPanelsActive(bool, bool) {}
void HalloweenPassPopup::ShowTutorial01() { MasterPassPopup::ShowTutorial01(); }
void HalloweenPassPopup::ShowTutorial02() { MasterPassPopup::ShowTutorial02(); }
void SummerPassPopup::ShowTutorial01() { MasterPassPopup::ShowTutorial01(); }
void SummerPassPopup::ShowTutorial02() { MasterPassPopup::ShowTutorial02(); }
