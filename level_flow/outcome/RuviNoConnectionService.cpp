/*
 * ShowNoConnectionPopUp checks neither the remote switch nor the entry scene's flag, only that a
 * popup is set and closed; IsAllowedToShow holds that gate.
 */
#include "level_flow/outcome/RuviNoConnectionService.h"

#include "gameplay/TempData.h"
#include "level_flow/outcome/NoConnectionPopup.h"
#include "remote_config/CV_Data.h"

bool RuviNoConnectionService::IsEnable() {
    return CV_Data::GetBoolData(NO_CONNECTION_REMOTE);
}

bool RuviNoConnectionService::IsAllowedToShow() {
    return IsEnable() && TempData::IsAllowShowNoConnectionPopUp;
}

void RuviNoConnectionService::ShowNoConnectionPopUp() {
    if (!popUp || popUp->gameObject().activeSelf()) return;
    popUp->Show();
}
