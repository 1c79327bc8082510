#include "gameplay/play_area/BoxUnlockButton.h"

#include "gameplay/level/LevelPopups.h"
#include "gameplay/model/WorldTapInput.h"
#include "gameplay/play_area/WorldButtonTap.h"

void BoxUnlockButton::OnEnable() {
    WorldTapInput::OnWorldTap.Add(this, &BoxUnlockButton::HandleWorldTap);
}

void BoxUnlockButton::OnDisable() {
    WorldTapInput::OnWorldTap.Remove(this, &BoxUnlockButton::HandleWorldTap);
}

bool BoxUnlockButton::HandleWorldTap(const platform::RaycastHit& hit) {
    if (!WorldButtonTap::IsOwnHit(*this, hit)) return false;
    WorldButtonTap::PlayFeedback();
    // The popup's purchase schedules the easy boxes and unlocks the place through the level manager.
    if (LevelPopups::showMoreBasketPopup) LevelPopups::showMoreBasketPopup();
    return true;
}
