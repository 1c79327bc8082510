/*
 * Decides and opens home's own popups: ad choice, daily reward and rate-us. In each step
 * OnCanExecute tests the player's state and stores a reason, and may mark the step to bypass the
 * quotas; OnExecute then spends the pending or forced mark that let it through, registers the
 * popup's template and waits in PushAndWait until the popup is done. The marks are spent before
 * the push, so they are gone even if no popup opens. RegisterUtilityHomeFlowSteps makes the
 * classes available to the profile by name.
 */
#include "home/flow/UtilitySteps.h"

#include <functional>
#include <utility>

#include "ads/AdsChoicePopup.h"
#include "ads/RuzIRE.h"
#include "ads/rules/DailyNoAdsService.h"
#include "ads/rules/NoAdsPromptService.h"
#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeFrame.h"
#include "home/flow/HomeFlowSteps.h"
#include "home/settings/RateUsPopup.h"
#include "home/survey/SurveyStepSO.h"
#include "level_flow/daily/DailyPopup.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "remote_config/Configs.h"

namespace {

// The popup's routine, or one that ends at once without a popup manager. onPushed runs only for
// a popup that was pushed (the manager reports a failed push with none).
template <class T>
platform::Routine PushAndWait(std::function<void(T*)> onPushed = nullptr) {
    // Without a popup manager the routine ends at once, so the flow is not left waiting on a popup
    // that cannot open.
    FrameManager* frames = FrameManager::Instance();
    if (!frames) co_return;
    std::function<void(T*)> guarded = [onPushed = std::move(onPushed)](T* popup) {
        if (popup && onPushed) onPushed(popup);
    };
    co_await frames->PushAndWait<T>(std::move(guarded));
}

}  // namespace

// ---- ad choice ----

bool AdChoiceStepSO::OnCanExecute() {
    if (RuzIRE::IsNoAds() || !NoAdsPromptService::IsAdChoiceEnabled()) return false;
    if (!NoAdsPromptService::HasPendingFirstPrompt() || !NoAdsPromptService::IsEligibleLevel()) return false;
    // Marked only after all the tests above have passed, so a refused check leaves no new bypass
    // behind.
    MarkForceBypassThisCycle();
    return SetResultOk(0);
}

platform::Routine AdChoiceStepSO::OnExecute() {
    NoAdsPromptService::ClearPendingFirstPrompt();
    DailyNoAdsService::ConsumePendingOffer();
    AdsChoicePopup::RegisterTemplate();
    FrameManager* frames = FrameManager::Instance();
    // frames may be null here, but PushAndWait asks for the manager itself and ends before using
    // the callback in that case.
    co_await PushAndWait<AdsChoicePopup>([frames](AdsChoicePopup* popup) { popup->uiManager = frames; });
}

// ---- daily reward ----

bool DailyRewardsStepSO::IsHomeDailyIconActive() {
    // The home screen is a scene object of its own, not one of the popup manager's frames.
    HomeFrame* home = platform::Engine::Current() ? platform::FindObjectOfType<HomeFrame>() : nullptr;
    return home && home->IsDailyIconActive();
}

bool DailyRewardsStepSO::OnCanExecute() {
    GameData* record = GameData::Instance();
    if (!record || !Configs::ENABLE_DAILY_REWARD()) return false;
    // The first-time case comes before the icon and level tests, so a level 3 player with the
    // feature forced gets the popup although the reminder needs level 10.
    if (!record->IsDoneShowDaily() && record->HasForced(Feature::DailyReward)) {
        platform::Debug::Log("[HOMEFLOW] - Daily Rewards Bật khi mở khóa tính năng.");
        MarkForceBypassThisCycle();
        return SetResultOk(static_cast<int32_t>(Reason::FirstTime));
    }
    if (!IsHomeDailyIconActive()) return false;
    // The reminder runs under the normal quotas, with no bypass mark. Level 10 passes, level 9
    // does not.
    if (record->IsDoneShowDaily() || record->Level() < ReminderMinLevel) return false;
    platform::Debug::Log("[HOMEFLOW] - Daily Rewards Bật ở lần đầu tiên đăng nhập mỗi ngày.");
    return SetResultOk(static_cast<int32_t>(Reason::DailyReminder));
}

platform::Routine DailyRewardsStepSO::OnExecute() {
    if (GameData* record = GameData::Instance()) {
        // FirstTime is 0, which is also the reason in a fresh result, but Execute comes here only
        // after an ok check, so 0 does mean the first-time case.
        if (GetReason() == static_cast<int32_t>(Reason::FirstTime)) {
            if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::daily_reward))
                feature->SetOpenType(FeatureData::OpenTypeEnum::Auto);
            record->ClearForced(Feature::DailyReward);
        }
        // Set for both reasons, since both branches of OnCanExecute test this mark.
        record->SetDoneShowDaily();
    }
    DailyPopup::RegisterTemplates();
    std::function<void(DailyPopup*)> onPushed = [](DailyPopup* popup) { popup->Init(nullptr); };
    co_await PushAndWait<DailyPopup>(std::move(onPushed));
}

// ---- rate us ----

bool RateUsStepSO::OnCanExecute() {
    const GameData* record = GameData::Instance();
    // The level must match exactly: 5 passes, 4 and 6 do not. OnExecute does not set isDoneRateUs
    // itself.
    if (!record || record->isDoneRateUs || record->Level() != AskLevel) return false;
    // The forced mark only adds the quota bypass; without it the step can still run within the
    // quotas.
    if (record->HasForced(Feature::Ratings)) MarkForceBypassThisCycle();
    return SetResultOk(0);
}

platform::Routine RateUsStepSO::OnExecute() {
    // Once this is cleared, a later check at the same level no longer gets the bypass.
    if (GameData* record = GameData::Instance()) record->ClearForced(Feature::Ratings);
    RateUsPopup::RegisterTemplate();
    co_await PushAndWait<RateUsPopup>();
}

// ---- registration ----

void RegisterUtilityHomeFlowSteps() {
    // Profile entries are looked up by these exact strings, so renaming one here without changing
    // the profile turns its entry into an empty one.
    HomeFlowSteps::Register<AdChoiceStepSO>("AdChoiceStepSO");
    HomeFlowSteps::Register<DailyRewardsStepSO>("DailyRewardsStepSO");
    HomeFlowSteps::Register<RateUsStepSO>("RateUsStepSO");
    HomeFlowSteps::Register<SurveyStepSO>("SurveyStepSO");
}
