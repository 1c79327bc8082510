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

std::shared_ptr<ChristmasIapWishListPayload> ChristmasIapService::FindIapWishListPayload() {
    return EventService::FindPayload<ChristmasIapWishListPayload>(EventIds::ChristmasIapWishList);
}

bool ChristmasIapService::CanShowChristmasIapWishlist() {
    const auto payload = FindIapWishListPayload();
    if (!payload) return false;
    return payload->canClaimReward ||
           (EventService::IsChristmasIapWishList() && payload->startedSession && !payload->endedSession);
}

void ChristmasIapService::UpdateChristmasIapWishlistProgress(const std::string& productId) {
    if (!CanShowChristmasIapWishlist()) return;
    const auto payload = FindIapWishListPayload();
    if (platform::DateTimeOffset::UtcNow().ToUnixTimeSeconds() >= payload->endEventUnixTime) return;
    auto& ids = payload->purchasedIapIds;
    if (productId.empty() || std::find(ids.begin(), ids.end(), productId) != ids.end()) return;
    ids.push_back(productId);
    const auto count = static_cast<int32_t>(ids.size());
    if (count <= 3) RuzIRE::AddTrackingEventFirebase(platform::Format("christmas_iap_santa_wishlist_{0}", count));
    if (count == 3) payload->canClaimReward = true;
    EventService::SavePayload(EventIds::ChristmasIapWishList, payload);
}

void ChristmasIapService::ShowChrismasIapWishlistPopupAfterReward(HomeFrame* /*home*/,
                                                                  std::function<void()>& /*onHide*/,
                                                                  std::function<void()>& /*onFinishSplash*/) {
    platform::Debug::Log("christmas_iap: wishlist: no wishlist popup to follow the reward yet");
}
