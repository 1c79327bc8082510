/*
 * Chooses between the step's two ways of running and then runs the chosen one. OnCanExecute looks
 * for a waiting session first and for an unshown win count second, and leaves its finding as the
 * result's reason. OnExecute reads that reason back through GetReason, so it relies on
 * OnCanExecute having run before it. The bar does the animating in both cases; the popup is pushed
 * only for a completed tier.
 */
#include "events/cards/chest_drop/ui/ChestDropStepSO.h"

#include <algorithm>

#include "events/cards/CardConfig.h"
#include "events/cards/chest_drop/CardChestDropConfig.h"
#include "events/cards/chest_drop/ChestDropService.h"
#include "events/cards/chest_drop/StartDropChestRuntime.h"
#include "events/cards/chest_drop/ui/ChestDropRewardPopup.h"
#include "events/cards/chest_drop/ui/ProgressBarWinStreak.h"
#include "home/flow/HomeFlowManager.h"
#include "home/widgets/MenuBarManager.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

const CardChestDropConfig* ConfigOf(const ChestDropStepSO& step) {
    return step.chestDropConfig ? step.chestDropConfig : ChestDropService::ResolveChestDropConfig();
}

}  // namespace

bool ChestDropStepSO::OnCanExecute() {
    CardConfigSO* cards = cardConfig ? cardConfig : ChestDropService::ResolveCardConfig();
    const CardChestDropConfig* config = ConfigOf(*this);
    if (!config || !ChestDropService::IsFeatureUnlocked(cards)) return false;
    // Returns ahead of the two marks below, so a completed tier is treated as an ordinary show.
    if (StartDropChestRuntime::HasActiveSession(*config)) return SetResultOk(static_cast<int32_t>(Reason::TierCompleted));
    // Runs before the payload is read, so the comparison sees the counts as a reset left them.
    ChestDropService::CheckReset(*config);
    const auto payload = ChestDropService::GetPayload();
    if (payload->currentWinStreak == payload->lastShownWinStreak) return false;
    MarkForceBypassThisCycle();
    MarkSkipShowCountThisRun();
    return SetResultOk(static_cast<int32_t>(Reason::StreakChangedOnly));
}

platform::Routine ChestDropStepSO::OnExecute() {
    // Released on every way out, a stopped routine included.
    struct Hold {
        // Each flag is set only after its call was made, so the destructor undoes just what this
        // run did.
        bool paused = false;
        bool menuBar = false;
        ~Hold() {
            if (paused && HomeFlowManager::HasInstance()) HomeFlowManager::Instance()->ResumeFlow<ChestDropStepSO>("");
            if (menuBar)
                if (MenuBarManager* menu = MenuBarManager::Instance()) menu->UnlockMenuBar();
        }
    } hold;
    if (HomeFlowManager::HasInstance()) {
        HomeFlowManager::Instance()->PauseFlow<ChestDropStepSO>("");
        hold.paused = true;
    }
    if (MenuBarManager* menu = MenuBarManager::Instance()) {
        menu->BlockMenuBar();
        hold.menuBar = true;
    }

    if (GetReason() == static_cast<int32_t>(Reason::StreakChangedOnly)) {
        if (ChestDropStepBar* bar = Bar()) co_await bar->CoRevealPendingChange();
        co_return;
    }

    const CardChestDropConfig* config = ConfigOf(*this);
    const StarDropChestData* tier = config ? StartDropChestRuntime::GetStartingChest(*config) : nullptr;
    // StarLevel counts from 1 and tiers from 0. If the tier needs 4 wins, the bar plays 3 to 4;
    // with no tier both ends are 0 and no cell is animated.
    const int32_t to = tier && config ? config->GetRequiredWinStreakForTier(tier->StarLevel() - 1) : 0;
    if (ChestDropStepBar* bar = Bar()) co_await bar->CoPlayAchieveSequence(tier, std::max(to - 1, 0), to);
    if (delayBeforeShowPopup > 0.f) co_await platform::WaitForSeconds{delayBeforeShowPopup};
    if (FrameManager* frames = FrameManager::Instance())
        co_await frames->PushAndWait<ChestDropRewardPopup>([](ChestDropRewardPopup* popup) { popup->Init(nullptr); });
    // The sequence left the completed tier on the bar. The bar is looked up again because it may
    // have gone while the popup was open.
    if (ChestDropStepBar* bar = Bar()) bar->RefreshUI();
}

ChestDropStepBar* ChestDropStepSO::Bar() const {
    if (ChestDropStepBar* bar = _progressBarWinStreak.Get()) return bar;
    return ProgressBarWinStreak::Live();
}
