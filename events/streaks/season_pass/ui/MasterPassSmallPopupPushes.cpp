// The pushes of the activate, explanation and unlock popups. Placeholders until those popups
// land: they answer none (the unlock routine ends at once).
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/ui/MasterPassActivatePopup.h"
#include "events/streaks/season_pass/ui/MasterPassTutorialPopup.h"

MasterPassActivatePopup* MasterPassConfigManagement::PushMasterPassActivatePopup(const MasterPassPayload*) {
    return nullptr;
}

MasterPassTutorialPopup* MasterPassConfigManagement::PushMasterPassTutorialPopup(const MasterPassPayload*) {
    return nullptr;
}

platform::Routine MasterPassConfigManagement::PushMasterPassUnlockPopupIE(const MasterPassPayload*) { co_return; }

MasterPassActivatePopup* MasterPassService::OpenMasterPassActivePopup(IAPPlacement) { return nullptr; }
