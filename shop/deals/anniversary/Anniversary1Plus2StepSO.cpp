#include "shop/deals/anniversary/Anniversary1Plus2StepSO.h"

#include <memory>
#include <utility>
#include <vector>

#include "analytics/Metricove.h"
#include "ui_kit/rewards/Reward.h"
#include "home/flow/HomeFlowManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "player_data/record/GameData.h"
#include "shop/BigRewardType.h"
#include "shop/deals/anniversary/Anniversary1Plus2Manager.h"
#include "shop/deals/anniversary/Anniversary1Plus2Payload.h"
#include "shop/deals/anniversary/Anniversary1Plus2Service.h"
#include "shop/deals/anniversary/ui/Anniversary1Plus2Popup.h"
#include "shop/presentation/PurchaseSuccessPopup.h"

// ---------------------------------------------------------------- the offer popup

bool Anniversary1Plus2StepSO::OnCanExecute() {
    const Anniversary1Plus2Manager* manager = Anniversary1Plus2Manager::Find();
    if (!manager) return false;
    const auto payload = Anniversary1Plus2Service::FindPayload();
    if (!payload || !Anniversary1Plus2Service::IsValidLoginTime(*payload)) return false;
    if (!manager->IsEnabledSystem()) return false;
    // A bought offer whose gifts wait for the end step is the end step's, not this popup's.
    const bool wanted = Anniversary1Plus2Manager::IsJustStartedSession() || manager->HasActiveSession() ||
                        (manager->HasPendingExpiredOffer() && !manager->ShouldAutoGrantExpiredRewards());
    if (!wanted) return false;
    return SetResultOk(0);
}

platform::Routine Anniversary1Plus2StepSO::OnExecute() {
    if (!Anniversary1Plus2Manager::Find()) co_return;
    // The first showing after the home start that began the session reports reach_level.
    Metricove::Data().IAPPlacement =
        Anniversary1Plus2Manager::IsJustStartedSession() ? IAPPlacement::reach_level : IAPPlacement::home_auto_popup;
    Anniversary1Plus2Manager::ConsumeJustStartedFlag();
    if (GameData* record = GameData::Instance()) record->MarkShownAnniversary1Plus2FirstTimeInDay();
    FrameManager* frames = FrameManager::Instance();
    if (!frames) co_return;
    Anniversary1Plus2Popup::RegisterTemplate();
    co_await frames->PushAndWait<Anniversary1Plus2Popup>();
}

// ---------------------------------------------------------------- the expired gifts

bool Anniversary1Plus2EndStepSO::OnCanExecute() {
    // After a level the gifts wait for a plain home entry.
    if (HomeFlowManager::HasInstance() && HomeFlowManager::Instance()->IsGameToHome()) return false;
    const Anniversary1Plus2Manager* manager = Anniversary1Plus2Manager::Find();
    if (!manager || !manager->IsEnabledSystem() || !manager->ShouldAutoGrantExpiredRewards()) return false;
    return SetResultOk(0);
}

platform::Routine Anniversary1Plus2EndStepSO::OnExecute() {
    Anniversary1Plus2Manager* manager = Anniversary1Plus2Manager::Find();
    if (!manager) co_return;
    std::vector<Reward> summary;
    manager->TryAutoGrantExpiredRewardsAndFinalize(summary);
    if (summary.empty()) co_return;

    if (HomeFlowManager::HasInstance()) HomeFlowManager::Instance()->PauseFlow<Anniversary1Plus2EndStepSO>("");
    // Run once, whether by the presentation or by the bound below; a late callback does nothing.
    auto finished = std::make_shared<bool>(false);
    auto finish = [finished] {
        if (*finished) return;
        *finished = true;
        Anniversary1Plus2Popup::ReleaseHomeInputBlock();
        if (HomeFlowManager::HasInstance())
            HomeFlowManager::Instance()->ResumeFlow<Anniversary1Plus2EndStepSO>(ResumeReason);
    };
    RewardUtils::ShowRewardSuccessfulPopup(std::move(summary), BigRewardType::Anniversary1Plus2,
                                           &Anniversary1Plus2Popup::BlockHomeInputUntilNextShow, true, finish, "");

    // The presentation drops its finished callback on some paths (no coin bar to fly to, a scene
    // torn down) and may not open at all: the gifts are granted already, so the flow goes on once
    // the presentation is gone and a bounded time has passed.
    const auto presentationShown = [] {
        FrameManager* frames = FrameManager::Instance();
        return frames && frames->CheckShowingFrame<PurchaseSuccessPopup>() != nullptr;
    };
    if (!*finished && !presentationShown()) {
        platform::Debug::LogError("[Anniversary1Plus2] the reward presentation could not open; the gifts were granted");
        finish();
    }
    double hiddenSince = -1.0;
    while (!*finished) {
        if (presentationShown()) {
            hiddenSince = -1.0;
        } else {
            const double now = platform::Time::realtimeSinceStartupAsDouble();
            if (hiddenSince < 0) hiddenSince = now;
            if (now - hiddenSince >= PresentationEndGraceSeconds) {
                platform::Debug::LogWarning("[Anniversary1Plus2] the reward presentation ended without its callback");
                finish();
                break;
            }
        }
        co_await platform::WaitForNextFrame{};
    }
}
