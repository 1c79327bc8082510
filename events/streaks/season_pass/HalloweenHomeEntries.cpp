/*
 * Connects the Halloween services, popup and notice dot to the home screen through callables, so
 * that the home code does not need their types. Registration fills a parts bundle, installs the
 * popup routine the daily step awaits, and adds a home entry. Unregistration takes back all three.
 * The callables ask the service or the configuration at the time of the call, so they follow a
 * changed record or stage table.
 */
#include "events/streaks/season_pass/HalloweenHomeEntries.h"

#include <utility>

#include "events/streaks/season_pass/HalloweenConfig.h"
#include "events/streaks/season_pass/HalloweenFeatureStepSO.h"
#include "events/streaks/season_pass/HalloweenNotify.h"
#include "events/streaks/season_pass/HalloweenService.h"
#include "events/streaks/season_pass/ui/HalloweenBreakRewardPopup.h"
#include "events/streaks/season_pass/ui/HalloweenPopup.h"
#include "home/screen/HomeEntries.h"
#include "home/screen/HomeSeasonPass.h"
#include "platform/engine/GameObject.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

constexpr const char* EntryId = "hallo_ween";

// The daily step's showing of the pumpkin screen: pushed by its class name, over once it hides.
platform::Routine ShowPumpkinPopup() {
    FrameManager* frames = FrameManager::Instance();
    // Without a frame manager the routine ends at once and the waiting step carries on.
    if (!frames) co_return;
    co_await frames->PushAndWait<HalloweenPopup>();
}

}  // namespace

bool IsHalloweenBreakRewardPopupActive() {
    // The null pointer only tells FindActiveFrame which frame type to look for; whatever it is set
    // to is not used.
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
    // Wrapped in a callable because the flag changes with each clock check; a value copied here
    // would go stale.
    parts.isTimeSkipper = [] { return HalloweenService::_isTimeSkipper; };
    parts.isUnlockFeature = [] { return HalloweenService::IsUnlockFeature(); };
    parts.isEventTimeOver = [] { return HalloweenService::IsEventTimeOver(); };
    parts.currentStage = [] { return HalloweenService::CurrentStage(); };
    parts.convertToStage = [](int32_t candies) { return HalloweenService::ConvertToStage(candies); };
    parts.thresholdAt = [](int32_t stage) { return HalloweenService::ThresholdAt(stage); };
    parts.getTokenRequiredAt = [](int32_t stage) {
        HalloweenConfig* config = HalloweenConfig::Instance();
        // The fallback matches the configuration's own minimum of 1, so a progress division still
        // has a usable divisor.
        return config ? config->GetTokenRequiredAt(stage) : 1;
    };
    parts.getMaxStage = [] {
        HalloweenConfig* config = HalloweenConfig::Instance();
        return config ? config->GetMaxStage() : 0;
    };
    parts.initPopup = [](FrameBase* popup, std::function<void()> onClaimed) {
        // A frame of another type is left alone and the callback is dropped.
        if (auto* pumpkins = dynamic_cast<HalloweenPopup*>(popup)) pumpkins->Init(std::move(onClaimed));
    };
    HomeHalloween::Register(std::move(parts));
    // From here on the feature step shows the screen; before this it can only start a joined
    // session.
    HalloweenFeatureStepSO::popup = &ShowPumpkinPopup;

    HomeEntry entry;
    entry.holdsEntryPopup = &IsHalloweenBreakRewardPopupActive;
    HomeEntries::Register(EntryId, std::move(entry));
}

void UnregisterHalloweenHomeEntries() {
    HomeEntries::Unregister(EntryId);
    HomeHalloween::Unregister();
    HalloweenFeatureStepSO::popup = nullptr;
}
