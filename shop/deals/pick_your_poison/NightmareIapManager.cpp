#include "shop/deals/pick_your_poison/NightmareIapManager.h"

#include <algorithm>
#include <vector>

#include "framework/events/IAPProxy.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeFrame.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "shop/BigRewardType.h"
#include "shop/deals/pick_your_poison/NightmareIapConfig.h"
#include "shop/deals/pick_your_poison/NightmareIapService.h"
#include "shop/deals/pick_your_poison/NightmareIapStepSO.h"
#include "shop/deals/pick_your_poison/NightmareIapTrackingService.h"
#include "shop/presentation/CustomItemInfo.h"
#include "shop/presentation/PurchaseSuccessPopup.h"

namespace {

// The first home screen, inactive ones included; callers test that it is shown.
HomeFrame* FindHome() { return platform::FindObjectOfType<HomeFrame>(true); }
bool IsShown(const HomeFrame* home) { return home && home->gameObject().activeInHierarchy(); }

}  // namespace

// ---- lifecycle ----

void NightmareIapManager::InitializeManager() {
    if (hookRegistered_) return;
    hookRegistered_ = true;
    iapHook_ = CommonHook::HandleIAPProcessDelegate(this, &NightmareIapManager::OnIapProcess);
    CommonHook::IAP::RegisterOnIAPProcess(iapHook_);
}

void NightmareIapManager::DeinitializeManager() {
    if (hookRegistered_) {
        hookRegistered_ = false;
        CommonHook::IAP::UnregisterOnIAPProcess(iapHook_);
    }
    preparedPlacement_.reset();
}

void NightmareIapManager::OnDestroy() {
    // The hook list is static: a destroyed manager must leave no entry behind, whatever its switch.
    if (hookRegistered_) DeinitializeManager();
    CommonManager<NightmareIapManager>::OnDestroy();
}

// ---- purchase ----

void NightmareIapManager::PreparePurchase(IAPPlacement placement) {
    NightmareIapPayload& payload = *NightmareIapService::FindOrCreatePayload();
    NightmareIapService::SnapshotForPurchase(payload);
    // Saved now: the store may finish the purchase after a restart, and the frozen pick is what
    // the player paid for.
    NightmareIapService::Save();
    preparedPlacement_ = placement;
    Metricove::Data().IAPPlacement = placement;
}

bool NightmareIapManager::OnIapProcess(const std::string& productId, const IAPProxy&) {
    if (productId != ProductId) return false;

    NightmareIapPayload& payload = *NightmareIapService::FindOrCreatePayload();
    std::vector<int32_t> slots = NightmareIapService::CommitPurchase(payload);
    if (slots.empty()) {
        platform::Debug::LogWarning(NoSelectionWarning);
        slots = {0, 1, 2};
    }
    const std::string placement = NightmareIapTrackingService::GetResourcePlacement(payload.purchasedCount);
    const std::vector<Reward> rewards = NightmareIapService::GetConfig().RewardsFor(slots);

    // The common reward path adds with saturation, so a large remote amount cannot wrap a balance;
    // a boost reward becomes NightmareIapService::ActivateDoubleToken there.
    RewardUtils::GrantRewards(rewards, "reward", placement, true, true, true);
    NightmareIapService::Save();

    const bool hasCoins = std::any_of(rewards.begin(), rewards.end(), [](const Reward& reward) {
        return reward.type == Reward::Type::Coins && reward.amount > 0;
    });
    // The coin bar waits for the success popup's flying coins.
    if (hasCoins) TempData::IsPauseUpdateCoinBar = true;

    ++s_rewardFlowCount;
    ShowRewardPopup(rewards, placement);
    OnStateChanged.Invoke();
    return true;
}

void NightmareIapManager::ShowRewardPopup(const std::vector<Reward>& rewards, const std::string& rewardPlacement) {
    FrameManager* frames = FrameManager::Instance();
    PurchaseSuccessPopup* popup = frames ? frames->Push<PurchaseSuccessPopup>() : nullptr;
    if (!popup) {
        // Without the presentation no splash will ever end the flow: end it here, so the home
        // flow paused by the automatic popup does not stay paused.
        platform::Debug::LogWarning("[NightmareIap] no purchase-success popup: the reward flow ends at once");
        // No flying coins will land either: the coin bar shows the granted balance now.
        TempData::IsPauseUpdateCoinBar = false;
        OnRewardPopupFinished();
        return;
    }
    const auto boost = std::find_if(rewards.begin(), rewards.end(), [](const Reward& reward) {
        return reward.type == Reward::Type::NightmareDoubleToken;
    });
    if (boost != rewards.end() && !doubleTokenRewardSprite.empty()) {
        popup->AddCustomItemList({CustomItemInfo(doubleTokenRewardSprite,
                                                 RewardUtils::FormatAmount(boost->type, boost->amount), 0,
                                                 DoubleTokenRewardIconMaxSize, true, DoubleTokenRewardIconPivot)},
                                 CustomItemRow::Bottom);
    }
    popup->Init(rewards, BigRewardType::NightmareIapPickYourPoison, [](FrameBase*) { BlockHomeInput(); }, true,
                [] { OnRewardPopupFinished(); }, rewardPlacement, false, true);
}

// ---- end of a reward flow ----

void NightmareIapManager::OnRewardPopupFinished() {
    UnblockHomeInput();
    ResumeHomeFlow();
    OnRewardFlowFinished.Invoke();
}

void NightmareIapManager::ReleaseIfNoRewardFlow(int32_t rewardFlowCountAtShow) {
    NightmareIapManager* manager = Find();
    if (manager && manager->gameObject().activeInHierarchy()) {
        // The popup's success callback and the purchase manager are separate store listeners:
        // two frames give the purchase manager the chance to start the reward flow first.
        manager->StartCoroutine(manager->ReleaseAfterTwoFrames(rewardFlowCountAtShow));
        return;
    }
    ReleaseIfStillAt(rewardFlowCountAtShow, false);
}

platform::Routine NightmareIapManager::ReleaseAfterTwoFrames(int32_t rewardFlowCountAtShow) {
    co_await platform::WaitForNextFrame{};
    co_await platform::WaitForNextFrame{};
    ReleaseIfStillAt(rewardFlowCountAtShow, true);
}

void NightmareIapManager::ReleaseIfStillAt(int32_t rewardFlowCountAtShow, bool warn) {
    if (s_rewardFlowCount != rewardFlowCountAtShow) return;
    if (warn)
        platform::Debug::LogWarning(
            "[NightmareIap] purchase completed without a reward flow: releasing the home flow");
    OnRewardPopupFinished();
}

// ---- home screen guard ----

void NightmareIapManager::BlockHomeInput() {
    HomeFrame* home = FindHome();
    if (!IsShown(home)) return;
    home->BlockInput();
    s_homeInputBlocked = true;
}

void NightmareIapManager::UnblockHomeInput() {
    // Only a block this manager made is lifted: another feature's block stays.
    if (!s_homeInputBlocked) return;
    s_homeInputBlocked = false;
    HomeFrame* home = FindHome();
    if (IsShown(home)) home->UnblockInput();
}

void NightmareIapManager::ResumeHomeFlow() {
    if (!HomeFlowManager::HasInstance()) return;
    if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->ResumeFlow<NightmareIapStepSO>("");
}

void NightmareIapManager::ResetForTests() {
    s_homeInputBlocked = false;
    s_rewardFlowCount = 0;
}
