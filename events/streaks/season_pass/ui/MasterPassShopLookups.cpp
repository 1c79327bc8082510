// The shop pack template and the home key icon of the record's running skin.
#include <string>

#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"

namespace {

// The entry of the record's effective skin, with the lookup's errors in the words the logs are
// searched for.
const MasterPassConfigManagement::Data* EntryFor(const MasterPassPayload* payload, const char* lookup) {
    if (!payload) {
        platform::Debug::LogError(std::string("An error occurs when getting the ") + lookup +
                                  " because the input is empty");
        return nullptr;
    }
    const MasterPassConfigManagement* management = MasterPassConfigManagement::Instance();
    const MasterPassConfigManagement::Data* data = nullptr;
    if (!management || !management->TryGetData(payload, data)) {
        platform::Debug::LogError(std::string("No the ") + lookup + " was found that matches the id " +
                                  std::to_string(MasterPassService::GetEffectiveEventId(payload)));
        return nullptr;
    }
    return data;
}

}  // namespace

std::string MasterPassConfigManagement::GetShopPackPrefab(const MasterPassPayload* payload) {
    const Data* data = EntryFor(payload, "ShopPackPrefab");
    if (!data) return {};
    if (data->shopPackPrefabPath.empty() || !platform::Templates::Has(data->shopPackPrefabPath)) {
        platform::Debug::LogError("Failed to load the ShopPack from path: " + data->shopPackPrefabPath);
        return {};
    }
    return data->shopPackPrefabPath;
}

std::string MasterPassConfigManagement::GetHomeItemIcon(const MasterPassPayload* payload) {
    const Data* data = EntryFor(payload, "HomeItemIcon");
    return data ? data->homeIconPath : std::string();
}
