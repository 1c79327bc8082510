#include "events/streaks/season_pass/HalloweenHomeEntries.h"

#include <utility>

#include "events/streaks/season_pass/HalloweenBreakRewardPopup.h"
#include "home/screen/HomeEntries.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

constexpr const char* EntryId = "hallo_ween";

}  // namespace

// The popup's template comes with the Halloween feature; until then none can be active.
bool IsHalloweenBreakRewardPopupActive() {
    HalloweenBreakRewardPopup* popup = nullptr;
    FrameManager* manager = FrameManager::Instance();
    return manager && manager->FindActiveFrame(popup);
}

void RegisterHalloweenHomeEntries() {
    HomeEntry entry;
    entry.holdsEntryPopup = &IsHalloweenBreakRewardPopupActive;
    HomeEntries::Register(EntryId, std::move(entry));
}

void UnregisterHalloweenHomeEntries() {
    HomeEntries::Unregister(EntryId);
}
