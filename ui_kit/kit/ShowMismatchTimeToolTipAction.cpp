/*
 * Looks up the localized term and passes it to KitTooltipManager, whose one-second gate may drop
 * it.
 */
#include "ui_kit/kit/ShowMismatchTimeToolTipAction.h"

#include "framework/util/TMPLocalizeUtils.h"
#include "ui_kit/kit/KitTooltipManager.h"

void ShowMismatchTimeToolTipAction::Execute() {
    KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(Term), DurationSeconds);
}
