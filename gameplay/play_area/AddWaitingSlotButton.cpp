#include "gameplay/play_area/AddWaitingSlotButton.h"

#include "gameplay/TempData.h"
#include "gameplay/model/WorldTapInput.h"
#include "gameplay/play_area/WorldButtonTap.h"
#include "ui_kit/frames/FrameManager.h"
#include "level_flow/boosters/MoreBoosterPopup.h"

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
    MoreBoosterPopup::RegisterTemplates();
    if (auto* frames = FrameManager::Instance())
        if (auto* popup = frames->Push<MoreBoosterPopup>()) popup->Init(BoosterType::AddSlot, false);
    return true;
}
