/*
 * Takes world taps while enabled, claims those that hit this button, and answers them with
 * feedback and the add-slot popup.
 */
#include "gameplay/play_area/AddWaitingSlotButton.h"

#include "gameplay/TempData.h"
#include "gameplay/level/LevelPopups.h"
#include "gameplay/model/WorldTapInput.h"
#include "gameplay/play_area/WorldButtonTap.h"

void AddWaitingSlotButton::OnEnable() {
    WorldTapInput::OnWorldTap.Add(this, &AddWaitingSlotButton::HandleWorldTap);
}

void AddWaitingSlotButton::OnDisable() {
    WorldTapInput::OnWorldTap.Remove(this, &AddWaitingSlotButton::HandleWorldTap);
}

bool AddWaitingSlotButton::HandleWorldTap(const platform::RaycastHit& hit) {
    if (!WorldButtonTap::IsOwnHit(*this, hit)) return false;
    WorldButtonTap::PlayFeedback();
    // A booster icon still on its way to its button would land behind the popup.
    if (TempData::IsBoosterFlying) return true;
    // The popup is opened through a hook; while none is set, the tap still gives feedback and
    // counts as handled.
    if (LevelPopups::showAddSlotBoosterPopup) LevelPopups::showAddSlotBoosterPopup();
    return true;
}
