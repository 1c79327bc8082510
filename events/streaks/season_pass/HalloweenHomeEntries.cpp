#include "events/streaks/season_pass/HalloweenHomeEntries.h"

#include <utility>

#include "events/streaks/season_pass/HalloweenBreakRewardPopup.h"
#include "events/streaks/season_pass/HalloweenConfig.h"
#include "events/streaks/season_pass/HalloweenNotify.h"
#include "events/streaks/season_pass/HalloweenService.h"
#include "home/screen/HomeEntries.h"
#include "home/screen/HomeSeasonPass.h"
#include "platform/engine/GameObject.h"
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
    HomeHalloweenParts parts;
    parts.addNotify = [](platform::GameObject& button) -> HomeNoticeDot* {
        return button.AddComponent<HalloweenNotify>();
    };
    parts.tryInitCycleOnHomeEnter = [] { HalloweenService::TryInitCycleOnHomeEnter(); };
    parts.checkEndSession = [] { HalloweenService::CheckEndSession(); };
    parts.findPayload = [] { return HalloweenService::FindPayload(); };
    parts.refreshTimeCheatState = [](HalloweenPayload* payload) {
        return HalloweenService::RefreshTimeCheatState(payload);
    };
    parts.isTimeSkipper = [] { return HalloweenService::_isTimeSkipper; };
    parts.isUnlockFeature = [] { return HalloweenService::IsUnlockFeature(); };
    parts.isEventTimeOver = [] { return HalloweenService::IsEventTimeOver(); };
    parts.currentStage = [] { return HalloweenService::CurrentStage(); };
    parts.convertToStage = [](int32_t candies) { return HalloweenService::ConvertToStage(candies); };
    parts.thresholdAt = [](int32_t stage) { return HalloweenService::ThresholdAt(stage); };
    parts.getTokenRequiredAt = [](int32_t stage) {
        HalloweenConfig* config = HalloweenConfig::Instance();
        return config ? config->GetTokenRequiredAt(stage) : 1;
    };
    parts.getMaxStage = [] {
        HalloweenConfig* config = HalloweenConfig::Instance();
        return config ? config->GetMaxStage() : 0;
    };
    HomeHalloween::Register(std::move(parts));

    HomeEntry entry;
    entry.holdsEntryPopup = &IsHalloweenBreakRewardPopupActive;
    HomeEntries::Register(EntryId, std::move(entry));
}

void UnregisterHalloweenHomeEntries() {
    HomeEntries::Unregister(EntryId);
    HomeHalloween::Unregister();
}
