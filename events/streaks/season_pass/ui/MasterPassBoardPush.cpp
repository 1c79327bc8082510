// The board's push. Placeholder until the board lands: it says the board is not built and
// answers none, so the callers go on without it.
#include <string>

#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/ui/MasterPassPopup.h"
#include "platform/engine/Debug.h"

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
    // The board is not built yet, so its template is not registered: noted, and the callers go
    // on without it.
    platform::Debug::Log("[MasterPass] the pass popup \"" + data->mainPopupPrefabPath +
                         "\" is not built yet for pass skin " + std::to_string(data->eventId));
    return nullptr;
}

