// The board's push: the template the entry of the record's skin names.
#include <string>

#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/ui/MasterPassPopup.h"
#include "platform/engine/Debug.h"
#include "ui_kit/frames/FrameManager.h"

MasterPassPopup* MasterPassConfigManagement::PushMasterPassPopup(const MasterPassPayload* payload) {
    if (!payload) {
        platform::Debug::LogError("An error occurs when getting the MasterPassPopup because the input is empty");
        return nullptr;
    }
    auto* management = MasterPassConfigManagement::Instance();
    const Data* data = nullptr;
    if (!management || !management->TryGetData(payload, data)) {
        platform::Debug::LogError("No the MasterPassPopup was found that matches the id " +
                                  std::to_string(MasterPassService::GetEffectiveEventId(payload)));
        return nullptr;
    }
    FrameManager* frames = FrameManager::Instance();
    MasterPassPopup* popup =
        frames && !data->mainPopupPrefabPath.empty() ? frames->Push<MasterPassPopup>(data->mainPopupPrefabPath) : nullptr;
    if (!popup)
        platform::Debug::LogError("Failed to load the MasterPassPopup from path: " + data->mainPopupPrefabPath);
    return popup;
}
