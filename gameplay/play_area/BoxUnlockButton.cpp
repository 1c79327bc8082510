#include "gameplay/play_area/BoxUnlockButton.h"

#include "gameplay/model/WorldTapInput.h"
#include "gameplay/play_area/WorldButtonTap.h"
#include "ui_kit/frames/FrameManager.h"
#include "level_flow/boosters/MoreBasketPopup.h"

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
    MoreBasketPopup::RegisterTemplates();
    if (auto* frames = FrameManager::Instance()) frames->Push<MoreBasketPopup>();
    return true;
}
