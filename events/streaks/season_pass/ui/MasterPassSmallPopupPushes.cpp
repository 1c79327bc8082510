// The pushes of the activate, explanation and unlock popups.
#include <string>

#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/ui/MasterPassActivatePopup.h"
#include "events/streaks/season_pass/ui/MasterPassSkinPush.h"
#include "events/streaks/season_pass/ui/MasterPassTutorialPopup.h"
#include "events/streaks/season_pass/ui/MasterPassUnlockPopup.h"
#include "ui_kit/frames/FrameManager.h"

using master_pass_push::LogNoTemplate;
using master_pass_push::PushFromPath;
using master_pass_push::SkinEntry;

// A failed step answers null and has already been logged, so callers need only test the result.
// The popup comes back before its Init, which the caller runs with its own placement.
MasterPassActivatePopup* MasterPassConfigManagement::PushMasterPassActivatePopup(const MasterPassPayload* payload) {
    const Data* data = SkinEntry(payload, "MasterPassActivatePopup");
    if (!data) return nullptr;
    MasterPassActivatePopup::RegisterTemplates();
    return PushFromPath<MasterPassActivatePopup>("MasterPassActivatePopup", data->activePassPopupPrefabPath);
}

MasterPassTutorialPopup* MasterPassConfigManagement::PushMasterPassTutorialPopup(const MasterPassPayload* payload) {
    const Data* data = SkinEntry(payload, "MasterPassTutorialPopup");
    if (!data) return nullptr;
    // Registered before the push, which finds the template by its path; repeating this on each
    // call is harmless because registration is idempotent.
    MasterPassTutorialPopup::RegisterTemplates();
    return PushFromPath<MasterPassTutorialPopup>("MasterPassTutorialPopup", data->tutorialPopupPrefabPath);
}

platform::Routine MasterPassConfigManagement::PushMasterPassUnlockPopupIE(const MasterPassPayload* payload) {
    const Data* data = SkinEntry(payload, "MasterPassUnlockPopup");
    FrameManager* frames = FrameManager::Instance();
    // A missing entry was logged by SkinEntry, while a missing frame manager ends the routine
    // silently.
    if (!data || !frames) co_return;
    // Copied into the routine's own frame, so the path stays valid while the routine is suspended,
    // whatever happens to the entry.
    const std::string path = data->startSessionPopupPrefabPath;
    if (path.empty()) {
        LogNoTemplate("MasterPassUnlockPopup", path);
        co_return;
    }
    MasterPassUnlockPopup::RegisterTemplates();
    // Made (not shown) first, so a missing template is told apart from a popup that hid.
    if (!frames->GetFrame<MasterPassUnlockPopup>(path)) {
        LogNoTemplate("MasterPassUnlockPopup", path);
        co_return;
    }
    co_await frames->PushAndWait<MasterPassUnlockPopup>(path);
}

// The record may be null here: SkinEntry then logs it and the answer is null. Init runs only on a
// popup that was really pushed.
MasterPassActivatePopup* MasterPassService::OpenMasterPassActivePopup(IAPPlacement placement) {
    MasterPassActivatePopup* popup = MasterPassConfigManagement::PushMasterPassActivatePopup(FindPayload());
    if (popup) popup->Init(placement);
    return popup;
}
