#include "shop/offers/christmas/ChristmasIapService.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "ads/RuzIRE.h"
#include "events/EventIds.h"
#include "events/EventService.h"
#include "framework/kit/KitInt.h"
#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "player_data/record/MiniGameData1.h"
#include "shop/offers/OfferLoginDay.h"
#include "platform/text/Format.h"
#include "platform/time/DateTimeOffset.h"
#include "shop/offers/christmas/ChristmasIapBonusConfig.h"
#include "shop/offers/christmas/ChristmasIapWishlistPopup.h"
#include "analytics/Metricove.h"
#include "framework/events/GameConst.h"
#include "home/flow/HomeFlowManager.h"
#include "home/frames/FrameManager.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Scene.h"
#include "player_data/record/GameData.h"
#include "shop/offers/TimedOfferSupport.h"

namespace {

KitInt& Counter(const char* key) {
    // One kit value per key, kept for the run like the other device counters.
    static KitInt endless{ChristmasIapService::EndlessCountKey, 0};
    static KitInt wishlist{ChristmasIapService::WishlistCountKey, 0};
    static KitInt bonus{ChristmasIapService::BonusCountKey, 0};
    static KitInt minigame{ChristmasIapService::MinigameCountKey, 0};
    const std::string_view name(key);
    if (name == ChristmasIapService::EndlessCountKey) return endless;
    if (name == ChristmasIapService::WishlistCountKey) return wishlist;
    if (name == ChristmasIapService::BonusCountKey) return bonus;
    return minigame;
}

void Increment(const char* key) {
    KitInt& counter = Counter(key);
    // A counter at the end of its range stays there rather than wrapping to a negative count.
    const int32_t value = counter.Get();
    if (value < INT32_MAX) counter.Set(value + 1);
}

// Clears the daily popup flag of a payload last seen on an earlier local day; true when it did.
template <class Payload>
bool ClearDailyFlagOnNewDay(const std::shared_ptr<Payload>& payload, const char* eventId) {
    if (!payload || !OfferLoginDay::IsEarlierDay(payload->lastLoginUnixTime, "ChristmasIapService")) return false;
    payload->dailyOpenPopup = false;
    EventService::SavePayload(eventId, payload);
    return true;
}

}  // namespace

int32_t ChristmasIapService::EndlessCount() { return Counter(EndlessCountKey).Get(); }
int32_t ChristmasIapService::WishlistCount() { return Counter(WishlistCountKey).Get(); }
int32_t ChristmasIapService::BonusCount() { return Counter(BonusCountKey).Get(); }
int32_t ChristmasIapService::MinigameCount() { return Counter(MinigameCountKey).Get(); }
void ChristmasIapService::IncrementEndlessCount() { Increment(EndlessCountKey); }
void ChristmasIapService::IncrementWishlistCount() { Increment(WishlistCountKey); }
void ChristmasIapService::IncrementBonusCount() { Increment(BonusCountKey); }
void ChristmasIapService::DoneFristTimeChristmasMiniGame() { Increment(MinigameCountKey); }

void ChristmasIapService::TriggerLoginGame() {
    ClearDailyFlagOnNewDay(FindIapEndlessPayload(), EventIds::ChristmasIapEndless);
    ClearDailyFlagOnNewDay(FindIapBonusPayload(), EventIds::ChristmasIapBonus);
    if (const auto wishlist = FindIapWishListPayload()) {
        try {
            platform::Debug::Log(
                "dtLpt = " +
                platform::DateTime::FromUnixTimeSeconds(wishlist->lastLoginUnixTime).ToLocalTime().ToString() +
                ", currentTime = " + platform::DateTime::Now().ToString());
        } catch (const std::exception&) {
            // The unreadable time is reported by the day test below.
        }
        ClearDailyFlagOnNewDay(wishlist, EventIds::ChristmasIapWishList);
    }
}

void ChristmasIapService::SetUpChristmasMinigameData() {
    MiniGameData1* data = MiniGameData1::Instance();
    if (!data) {
        platform::Debug::LogError("christmas_minigame: no mini-game record to set up");
        return;
    }
    // The layout is not saved by itself: set it first so the resets below store it with the board.
    data->SetLayout(0);
    data->ResetPickaxes();
    data->GrandPickaxes(3);
    data->ResetClaimedStage();
    data->ResetBlockIdLeft();
    data->ResetItemReward();
}

std::shared_ptr<ChristmasIapEndlessPayload> ChristmasIapService::FindIapEndlessPayload() {
    return EventService::FindPayload<ChristmasIapEndlessPayload>(EventIds::ChristmasIapEndless);
}

std::shared_ptr<ChristmasIapBonusPayload> ChristmasIapService::FindIapBonusPayload() {
    return EventService::FindPayload<ChristmasIapBonusPayload>(EventIds::ChristmasIapBonus);
}

void ChristmasIapService::SetNewIapBonusPackage(const std::shared_ptr<ChristmasIapBonusPayload>& payload) {
    if (!payload) return;
    payload->currentPackageId = -1;
    if (const ChristmasIapBonusConfig* config = ChristmasIapBonusConfig::Instance()) {
        for (const auto& package : config->packages) {
            if (payload->IsPurchased(package.Id())) continue;
            payload->currentPackageId = package.Id();
            break;
        }
    } else {
        platform::Debug::LogError("christmas_iap: bonus: no package configuration");
    }
    EventService::SavePayload(EventIds::ChristmasIapBonus, payload);
}

void ChristmasIapService::CloseIapBonusEvent(const std::shared_ptr<ChristmasIapBonusPayload>& payload) {
    if (!payload) return;
    payload->isClosed = true;
    payload->endedSession = true;
    EventService::SavePayload(EventIds::ChristmasIapBonus, payload);
}

bool ChristmasIapService::CanOpenChristmasIapBonus(const ChristmasIapBonusPayload* payload) {
    if (!payload) return false;
    const bool switchOn = bonusSwitchOverride_.value_or(EventService::IsChristmasIapBonus());
    return switchOn && payload->startedSession && !payload->endedSession && !payload->isClosed &&
           payload->lastLoginUnixTime < payload->expiredOfferUnixTime;
}

bool ChristmasIapService::CanOpenChristmasIapBonus() {
    return CanOpenChristmasIapBonus(FindIapBonusPayload());
}

bool ChristmasIapService::CanOpenChristmasIapEndless(const ChristmasIapEndlessPayload* payload) {
    if (!payload) return false;
    const bool switchOn = endlessSwitchOverride_.value_or(EventService::IsChristmasIapEndless());
    return switchOn && payload->startedSession && !payload->endedSession;
}

void ChristmasIapService::SaveIapEndlessPayload(const std::shared_ptr<ChristmasIapEndlessPayload>& payload) {
    if (payload) EventService::SavePayload(EventIds::ChristmasIapEndless, payload);
}

void ChristmasIapService::SaveIapBonusPayload(const std::shared_ptr<ChristmasIapBonusPayload>& payload) {
    if (payload) EventService::SavePayload(EventIds::ChristmasIapBonus, payload);
}

std::shared_ptr<ChristmasIapWishListPayload> ChristmasIapService::FindIapWishListPayload() {
    return EventService::FindPayload<ChristmasIapWishListPayload>(EventIds::ChristmasIapWishList);
}

void ChristmasIapService::SavePayload(const std::shared_ptr<ChristmasIapWishListPayload>& payload) {
    if (!payload) {
        platform::Debug::LogError("christmas_iap: wishlist: no payload to save");
        return;
    }
    EventService::SavePayload(EventIds::ChristmasIapWishList, payload);
}

std::shared_ptr<ChristmasIapWishListPayload> ChristmasIapService::InitIapWishListPayload() {
    platform::Debug::Log("christmas_iap: wishlist: init payload data");
    auto payload = std::make_shared<ChristmasIapWishListPayload>();
    const int64_t now = TimedOffer::NowUnix();
    payload->isInitialized = true;
    payload->startedSession = true;
    payload->endedSession = false;
    payload->lastLoginUnixTime = now;
    payload->endEventUnixTime = now + TimedOffer::Hours(WishlistDurationHours);
    SavePayload(payload);
    IncrementWishlistCount();
    return payload;
}

bool ChristmasIapService::IsWishlistSwitchOn() {
    return wishlistSwitchOverride_.value_or(EventService::IsChristmasIapWishList());
}

bool ChristmasIapService::CanShowChristmasIapWishlist() {
    const auto payload = FindIapWishListPayload();
    if (!payload) return false;
    if (payload->canClaimReward) return true;
    const bool finished = payload->purchasedIapIds.size() > 2;
    return payload->startedSession && !payload->endedSession && !TimedOffer::EndSessionByTime(*payload) &&
           IsWishlistSwitchOn() && !finished;
}

std::shared_ptr<ChristmasIapWishListPayload> ChristmasIapService::GetInitChristmasIapWishlistPayload() {
    GameData* data = GameData::Instance();
    if (data && data->Ciwpl().isInitialized && data->Ciwpl().canClaimReward)
        return std::make_shared<ChristmasIapWishListPayload>(data->Ciwpl());
    const auto payload = FindIapWishListPayload();
    if (data && payload) data->SetCiwpl(*payload);
    return payload;
}

bool ChristmasIapService::HasPendingStamps(const ChristmasIapWishListPayload& payload) {
    const auto bought = static_cast<int32_t>(std::min<size_t>(payload.purchasedIapIds.size(), WishlistStamps));
    return payload.stampedCount < bought;
}

void ChristmasIapService::UpdateChristmasIapWishlistProgress(const std::string& productId) {
    if (productId.empty() || !CanShowChristmasIapWishlist()) return;
    const auto payload = FindIapWishListPayload();
    if (TimedOffer::IsRealtimeEndSession(*payload) || !TimedOffer::IsValidLoginTime(*payload)) return;
    auto& ids = payload->purchasedIapIds;
    if (std::find(ids.begin(), ids.end(), productId) != ids.end()) return;
    ids.push_back(productId);
    const auto count = static_cast<int32_t>(ids.size());
    if (count <= WishlistStamps)
        RuzIRE::AddTrackingEventFirebase(platform::Format("christmas_iap_santa_wishlist_{0}", count));
    if (count == WishlistStamps) {
        payload->canClaimReward = true;
        GameConst::InvokeCheckShowButtonWishlist({});
    }
    SavePayload(payload);
}

std::function<void()> ChristmasIapService::ShowChrismasIapWishlistPopup() {
    // Only a card that can show: a stale payload of an ended session opens nothing.
    if (!CanShowChristmasIapWishlist()) return {};
    return [] {
        Metricove::Data().IAPPlacement = IAPPlacement::home_icon_pack;
        ChristmasIapWishlistPopup::RegisterTemplate();
        if (FrameManager* frames = FrameManager::Instance()) frames->Push<ChristmasIapWishlistPopup>();
    };
}

void ChristmasIapService::ShowChrismasIapWishlistPopupAfterReward(HomeFrame* home, std::function<void()>& onHide,
                                                                  std::function<void()>& onFinishSplash) {
    const auto payload = FindIapWishListPayload();
    auto blocked = [] {
        const auto p = FindIapWishListPayload();
        if (!p || p->purchasedIapIds.size() > 3) return true;
        if (HomeFlowManager* flow = HomeFlowManager::Instance(); flow && flow->IsRunningFlow()) return true;
        return platform::SceneManager::GetActiveScene().name == "Gameplay";
    };
    if (!payload || blocked()) return;
    platform::Ref<HomeFrame> ref(home);
    // Added to what the presentation already does, never in its place.
    onHide = [ref, blocked, before = std::move(onHide)] {
        if (before) before();
        if (blocked()) return;
        if (HomeFrame* h = ref.Get()) h->BlockInput();
    };
    onFinishSplash = [ref, blocked, before = std::move(onFinishSplash)] {
        if (before) before();
        if (blocked()) return;
        const auto p = FindIapWishListPayload();
        if (p && HasPendingStamps(*p)) {
            ChristmasIapWishlistPopup::RegisterTemplate();
            if (FrameManager* frames = FrameManager::Instance()) frames->Push<ChristmasIapWishlistPopup>();
        }
        if (HomeFrame* h = ref.Get()) h->UnblockInput();
    };
}
