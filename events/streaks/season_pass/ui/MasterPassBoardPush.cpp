// The board's push: the template the entry of the record's skin names.
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/ui/MasterPassPopup.h"
#include "events/streaks/season_pass/ui/MasterPassSkinPush.h"

MasterPassPopup* MasterPassConfigManagement::PushMasterPassPopup(const MasterPassPayload* payload) {
    const Data* data = master_pass_push::SkinEntry(payload, "MasterPassPopup");
    if (!data) return nullptr;
    return master_pass_push::PushFromPath<MasterPassPopup>("MasterPassPopup", data->mainPopupPrefabPath);
}
