#include "ads/RuzIRE.h"

#include <memory>

#include "ads/AdsBreakPopup.h"
#include "ads/MediationManager.h"
#include "ads/Mrec.h"
#include "ads/NoAdsTime.h"
#include "framework/kit/KitBoolean.h"
#include "framework/kit/KitInt.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Scene.h"
#include "platform/net/Network.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "remote_config/Configs.h"
#include "remote_config/SDKManager.h"
#include "remote_config/UserSegmentData.h"

namespace {

// The mediation manager when one exists; the facade never creates one (its queries answer
// "no ad" before the mediation start).
MediationManager* ExistingManager() {
    return MediationManager::Exists() ? MediationManager::Instance() : nullptr;
}

// Persistent kit values (integer entries the cloud copy carries), made at their first use. A Get
// reads the store every time; the value remembered from the last Set is only the fallback for an
// absent key, and a cloud restore that removes the key drops it back to the default
// (KitVariableRegistry::ResetAll).
KitInt& AppOpenCountValue() {
    static KitInt value{RuzIRE::AppOpenCountKey, 0};
    return value;
}

KitBoolean& NoAdValue() {
    static KitBoolean value{RuzIRE::NoAdKey, false};
    return value;
}

KitBoolean& BuySpecialDealValue() {
    static KitBoolean value{RuzIRE::IsBuySpecialDealKey, false};
    return value;
}

KitBoolean& BuyFailOfferValue() {
    static KitBoolean value{RuzIRE::IsBuyFailOfferKey, false};
    return value;
}

}  // namespace

int32_t RuzIRE::AppOpenCount() {
    return AppOpenCountValue().Get();
}

void RuzIRE::SetAppOpenCount(int32_t value) {
    AppOpenCountValue().Set(value);
}

bool RuzIRE::IsNoAds() {
    return NoAdValue().Get();
}

void RuzIRE::SetIsNoAds(bool value) {
    if (!value) return;
    NoAdValue().Set(true);
}

bool RuzIRE::IsAdsBlocked() {
    return IsNoAds() || NoAdsTime::IsActive();
}


bool RuzIRE::IsBuySpecialDeal() {
    return BuySpecialDealValue().Get();
}

void RuzIRE::SetIsBuySpecialDeal(bool value) {
    if (!value || IsBuySpecialDeal()) return;
    BuySpecialDealValue().Set(true);
}

bool RuzIRE::IsBuyFailOffer() {
    return BuyFailOfferValue().Get();
}

void RuzIRE::SetIsBuyFailOffer(bool value) {
    if (!value) return;
    BuyFailOfferValue().Set(true);
}

bool RuzIRE::HasRvTicket() {
    const GameData* data = GameData::Instance();
    return data && data->RvTicketCount() > 0;
}

bool RuzIRE::CanOpenAdResume() {
    const GameData* data = GameData::Instance();
    return IsEnterGameUseForAdsResume && data && data->HasClickAnyRuvi();
}

// ------------------------------------------------------------------ banner and MREC

bool RuzIRE::IsShowBannerAllScreen() {
    if (!CV_Data::GetBoolData(BannerGameplayKey)) return true;
    return platform::SceneManager::GetActiveScene().name == GameplaySceneName;
}

bool RuzIRE::IsSatisfyShowBannerCondition() {
    const bool allowed =
        CV_Data::GetBoolData(ShowBannerMaxKey) && IsShowBannerAllScreen() && Configs::CanShowBanner();
    const bool online = platform::Network::Reachability() != platform::NetworkReachability::NotReachable;
    const bool ready = MediationManager::IsInitialize && !IsAdsBlocked();
    if (!allowed || !ready) return false;
    if (online) return true;
    MediationManager* manager = ExistingManager();
    return manager && manager->HasUsableLoadedBanner();
}

void RuzIRE::ShowBanner() {
    if (!IsSatisfyShowBannerCondition()) {
        HideBanner();
        return;
    }
    MediationManager::ShowBanner(true);
}

void RuzIRE::HideBanner() {
    MediationManager::ShowBanner(false);
}

void RuzIRE::CheckToHideBannerOutsideGameplay() {
    if (!IsShowBannerAllScreen()) HideBanner();
}

bool RuzIRE::IsBannerDisplayed() {
    MediationManager* manager = ExistingManager();
    return manager && manager->IsShowBanner();
}

bool RuzIRE::IsMRECDisplayed() {
    MediationManager* manager = ExistingManager();
    return manager && manager->IsShowMrec();
}

namespace {

bool MrecAllowed() {
    return CV_Data::GetBoolData(RuzIRE::ShowMrecMaxKey) && !RuzIRE::IsAdsBlocked();
}

}  // namespace

void RuzIRE::ShowMREC() {
    if (MrecAllowed()) MediationManager::ShowMrec(true);
}

void RuzIRE::ShowMREC(CustomMRECPosition position) {
    if (!MrecAllowed()) return;
    MediationManager::UpdateMrecPosition(position);
    MediationManager::ShowMrec(true);
}

void RuzIRE::HideMREC() {
    MediationManager::ShowMrec(false);
}

// ------------------------------------------------------------------ interstitials

namespace {

// Pushes the ad-break notice and runs next once it has hidden. Without a popup manager or its
// template the interstitial goes on without the notice (logged), so the request still ends.
// A notice already up belongs to an earlier request that has not ended: this one is refused
// (false) so neither loses its completion.
bool ShowNoticeThen(std::function<void()> next) {
    FrameManager* frames = FrameManager::Instance();
    if (frames && frames->CheckShowingFrame<AdsBreakPopup>()) return false;
    AdsBreakPopup::RegisterTemplate();
    AdsBreakPopup* notice = frames ? frames->Push<AdsBreakPopup>() : nullptr;
    if (!notice) {
        platform::Debug::LogError("[RuzIRE] no ad-break notice could be shown; the interstitial goes on without it");
        next();
        return true;
    }
    // Set after the push: showing clears the hidden callback.
    notice->onHidden = [next = std::move(next)](FrameBase*) { next(); };
    return true;
}

// The completion of one request, callable any number of times, running onFinish at most once.
std::function<void()> Once(std::function<void()> onFinish) {
    auto pending = std::make_shared<std::function<void()>>(std::move(onFinish));
    return [pending] {
        if (!*pending) return;
        auto call = std::move(*pending);
        *pending = nullptr;
        call();
    };
}

}  // namespace

void RuzIRE::OpenAdInterstitial(const std::string& placement, std::function<void()> onFinish, int32_t currentLevel) {
    std::function<void()> finish = Once(std::move(onFinish));
    if (IsAdsBlocked() || Configs::CanNotShowInter(currentLevel)) {
        platform::Debug::Log("[RuzIRE] Can not show interstitial because no ads or config");
        finish();
        return;
    }
    MediationManager* manager = ExistingManager();
    if (!manager || !manager->CanShowInterstitialCondition(currentLevel)) {
        platform::Debug::Log("[RuzIRE] Can not show interstitial because condition not satisfy");
        finish();
        return;
    }
    platform::Debug::Log("[RuzIRE] Try show interstitial");
    const bool noticed = ShowNoticeThen([placement, finish, currentLevel] {
        UserSegmentData::LogWatchAdInter();
        platform::Debug::Log("[RuzIRE] Interstitial because condition satisfy");
        MediationManager* manager = ExistingManager();
        if (!manager) {
            finish();
            return;
        }
        manager->ShowInterstitials(placement, false, [finish](bool) { finish(); }, false, currentLevel);
    });
    if (!noticed) {
        platform::Debug::LogWarning("[RuzIRE] an interstitial is already on its way; " + placement + " goes on without one");
        finish();
    }
}

void RuzIRE::OpenAdBreak(const std::string& placement, std::function<void()> onFinish, int32_t /*currentLevel*/) {
    std::function<void()> finish = Once(std::move(onFinish));
    if (IsAdsBlocked()) {
        platform::Debug::Log("[RuzIRE] Can not show interstitial ad break because no ads or config");
        finish();
        return;
    }
    MediationManager* manager = ExistingManager();
    if (!manager || !manager->IsInterstitialInitialized()) {
        platform::Debug::Log("[RuzIRE] Can not show interstitial ad break because condition not satisfy");
        finish();
        return;
    }
    platform::Debug::Log("[RuzIRE] Try show interstitial ad break");
    const bool noticed = ShowNoticeThen([placement, finish] {
        UserSegmentData::LogWatchAdInter();
        platform::Debug::Log("[RuzIRE] Interstitial ad break because condition satisfy");
        MediationManager* manager = ExistingManager();
        if (!manager) {
            finish();
            return;
        }
        // An ad break always runs at level 1: the level rules do not apply to it.
        manager->ShowInterstitials(placement, false, [finish](bool) { finish(); }, true, 1);
    });
    if (!noticed) {
        platform::Debug::LogWarning("[RuzIRE] an interstitial is already on its way; " + placement + " goes on without one");
        finish();
    }
}

// ------------------------------------------------------------------ relays

namespace {

// At most SentEventsKept, the oldest dropped first.
template <class T>
void Keep(std::vector<T>& kept, T value) {
    if (kept.size() >= RuzIRE::SentEventsKept) kept.erase(kept.begin());
    kept.push_back(std::move(value));
}

}  // namespace

void RuzIRE::AddTrackingEventFirebase(const std::string& eventName) {
    SDKManager::AddTrackingEvent(eventName);
    Keep(firebaseEvents_, eventName);
}

void RuzIRE::AddTrackingEventAppsflyer(const std::string& eventName) {
    SDKManager::PushAFEvent(eventName);
    Keep(appsflyerEvents_, eventName);
    Keep(appsflyerValues_, std::map<std::string, std::string>{});
}

void RuzIRE::AddTrackingEventAppsflyer(const std::string& eventName, const std::map<std::string, std::string>& values) {
    SDKManager::PushAFEvent(eventName, platform::AttributionValues(values.begin(), values.end()));
    Keep(appsflyerEvents_, eventName);
    Keep(appsflyerValues_, values);
}

void RuzIRE::ClearSentEvents() {
    firebaseEvents_.clear();
    appsflyerEvents_.clear();
    appsflyerValues_.clear();
}

void RuzIRE::ResetRewardedForTests() {
    lastTimeOpenAdsReward_ = 0.0;
    OnRewardedSucceeded.Clear();
    ClearSentEvents();
}
