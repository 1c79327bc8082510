// The pushes of the activate, explanation and unlock popups, each from the template the entry of
// the record's effective skin names. A missing record, entry or template is logged and answers
// none; the callers go on without the popup.
#include <string>

#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/ui/MasterPassActivatePopup.h"
#include "events/streaks/season_pass/ui/MasterPassTutorialPopup.h"
#include "events/streaks/season_pass/ui/MasterPassUnlockPopup.h"
#include "platform/engine/Debug.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

using Data = MasterPassConfigManagement::Data;

// The entry of the record's effective skin, or none with the lookup's error.
const Data* SkinEntry(const MasterPassPayload* payload, const std::string& popupName) {
    if (!payload) {
        platform::Debug::LogError("An error occurs when getting the " + popupName + " because the input is empty");
        return nullptr;
    }
    const MasterPassConfigManagement* management = MasterPassConfigManagement::Instance();
    const Data* data = nullptr;
    if (!management || !management->TryGetData(payload, data)) {
        platform::Debug::LogError("No the " + popupName + " was found that matches the id " +
                                  std::to_string(MasterPassService::GetEffectiveEventId(payload)));
        return nullptr;
    }
    return data;
}

void LogNoTemplate(const std::string& popupName, const std::string& path) {
    platform::Debug::LogError("Failed to load the " + popupName + " from path: " + path);
}

template <class Popup>
Popup* PushFromPath(const std::string& popupName, const std::string& path) {
    FrameManager* frames = FrameManager::Instance();
    Popup* popup = frames && !path.empty() ? frames->Push<Popup>(path) : nullptr;
    if (!popup) LogNoTemplate(popupName, path);
    return popup;
}

}  // namespace

MasterPassActivatePopup* MasterPassConfigManagement::PushMasterPassActivatePopup(const MasterPassPayload* payload) {
    const Data* data = SkinEntry(payload, "MasterPassActivatePopup");
    if (!data) return nullptr;
    MasterPassActivatePopup::RegisterTemplates();
    return PushFromPath<MasterPassActivatePopup>("MasterPassActivatePopup", data->activePassPopupPrefabPath);
}

MasterPassTutorialPopup* MasterPassConfigManagement::PushMasterPassTutorialPopup(const MasterPassPayload* payload) {
    const Data* data = SkinEntry(payload, "MasterPassTutorialPopup");
    if (!data) return nullptr;
    MasterPassTutorialPopup::RegisterTemplates();
    return PushFromPath<MasterPassTutorialPopup>("MasterPassTutorialPopup", data->tutorialPopupPrefabPath);
}

platform::Routine MasterPassConfigManagement::PushMasterPassUnlockPopupIE(const MasterPassPayload* payload) {
    const Data* data = SkinEntry(payload, "MasterPassUnlockPopup");
    FrameManager* frames = FrameManager::Instance();
    if (!data || !frames) co_return;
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

MasterPassActivatePopup* MasterPassService::OpenMasterPassActivePopup(IAPPlacement placement) {
    MasterPassActivatePopup* popup = MasterPassConfigManagement::PushMasterPassActivatePopup(FindPayload());
    if (popup) popup->Init(placement);
    return popup;
}
