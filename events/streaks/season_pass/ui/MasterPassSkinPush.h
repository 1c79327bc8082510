// The pushes of the pass popups from the template the entry of the record's effective skin names.
// A missing record, entry or template is logged with the popup's name and answers none; the
// callers go on without the popup.
#pragma once

#include <string>

#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "platform/engine/Debug.h"
#include "ui_kit/frames/FrameManager.h"

namespace master_pass_push {

// The entry of the record's effective skin, or none with the lookup's error (unless quiet).
inline const MasterPassConfigManagement::Data* SkinEntry(const MasterPassPayload* payload,
                                                         const std::string& popupName, bool logMissing = true) {
    if (!payload) {
        if (logMissing)
            platform::Debug::LogError("An error occurs when getting the " + popupName + " because the input is empty");
        return nullptr;
    }
    const MasterPassConfigManagement* management = MasterPassConfigManagement::Instance();
    const MasterPassConfigManagement::Data* data = nullptr;
    if (!management || !management->TryGetData(payload, data) || !data) {
        if (logMissing)
            platform::Debug::LogError("No the " + popupName + " was found that matches the id " +
                                      std::to_string(MasterPassService::GetEffectiveEventId(payload)));
        return nullptr;
    }
    return data;
}

inline void LogNoTemplate(const std::string& popupName, const std::string& path) {
    platform::Debug::LogError("Failed to load the " + popupName + " from path: " + path);
}

// The popup pushed from the template at the path, or none with the no-template error.
template <class Popup>
Popup* PushFromPath(const std::string& popupName, const std::string& path) {
    FrameManager* frames = FrameManager::Instance();
    Popup* popup = frames && !path.empty() ? frames->Push<Popup>(path) : nullptr;
    if (!popup) LogNoTemplate(popupName, path);
    return popup;
}

}  // namespace master_pass_push
