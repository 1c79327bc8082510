/*
 * Holds the rules of the Christmas endless, bonus, wishlist and mini-game offers: whether each may
 * open, how a session begins and how it moves on. Session state lives in payloads that are found
 * and saved through EventService by event id, so a change to a payload has to be followed by a
 * save. A bonus session is created by InitIapBonusPayload and then moves between packages through
 * SetNewIapBonusPackage. A wishlist session collects purchased product ids, and the popup
 * functions at the end open its card while there are stamps left to play. Counters are kept apart
 * from the payloads, and switches can be overridden.
 */
#include "shop/offers/christmas/ChristmasIapService.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "ads/RuzIRE.h"
#include "events/EventCycleManager.h"
#include "events/EventCycleRemoteLifecycles.h"
#include "player_data/cloud/EventIds.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/EventService.h"
#include "framework/kit/KitInt.h"
#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "player_data/record/MiniGameData1.h"
#include "shop/offers/OfferLoginDay.h"
#include "platform/text/Format.h"
#include "platform/time/DateTimeOffset.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/offers/christmas/ChristmasIapBonusConfig.h"
#include "shop/offers/christmas/ChristmasIapEndlessConfig.h"
#include "shop/offers/christmas/ChristmasIapWishlistPopup.h"
#include "analytics/Metricove.h"
#include "framework/events/GameConst.h"
#include "home/flow/HomeFlowManager.h"
#include "ui_kit/frames/FrameManager.h"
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
    // The view makes the comparisons go by the characters of the key, not by its address. A key
    // that matches none of the first three falls through to the mini-game counter.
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
    // A missing payload and one already seen today both give false, and nothing is saved. The last
    // login time itself is left unchanged here.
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
// Adds one on every call; whether it is the first time is not checked here.
void ChristmasIapService::DoneFristTimeChristmasMiniGame() { Increment(MinigameCountKey); }

// Allows the daily popups again after a change of day. Offers without a payload are passed over.
void ChristmasIapService::TriggerLoginGame() {
    ClearDailyFlagOnNewDay(FindIapEndlessPayload(), EventIds::ChristmasIapEndless);
    ClearDailyFlagOnNewDay(FindIapBonusPayload(), EventIds::ChristmasIapBonus);
    if (const auto wishlist = FindIapWishListPayload()) {
        // Converting a damaged stored time can throw while the log line is built. Without the
        // catch that would skip the wishlist's daily reset below.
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

// Prepares a fresh board: the layout first, then pickaxes, claimed stages, blocks and item
// rewards. Without a record it logs an error and changes nothing.
void ChristmasIapService::SetUpChristmasMinigameData() {
    MiniGameData1* data = MiniGameData1::Instance();
    if (!data) {
        platform::Debug::LogError("christmas_minigame: no mini-game record to set up");
        return;
    }
    // The layout is not saved by itself: set it first so the resets below store it with the board.
    if (const WinterTrinketsPayload* payload = FindMinigamePayload()) {
        // The index of the life cycle that contains the stored login time selects the layout set.
        // If no cycle is found, or there is no payload, the record keeps the layout it has.
        int32_t index = 0;
        if (EventCycleRemoteLifecycles::FindIndexOfLifeCycleEvent(EventIds::ChristmasMinigame,
                                                                  payload->lastLoginUnixTime, index)) {
            data->SetLayoutSet(index);
            data->SetLayout(0);
        }
    }
    // The reset has to precede the grant; in the other order it would act on the three pickaxes
    // just given.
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

// Starts a bonus session whose end is taken from the joined event cycle, unlike the wishlist,
// which runs for a fixed number of hours from its creation.
std::shared_ptr<ChristmasIapBonusPayload> ChristmasIapService::InitIapBonusPayload() {
    platform::Debug::Log("christmas_iap: bonus: init payload data");
    UserEventCycleSnapshot snapshot;
    EventCycleManager* cycles = EventCycleManager::Instance();
    if (!cycles || !cycles->TryGetJoinedSnapshot(EventIds::ChristmasIapBonus, snapshot))
        platform::Debug::LogWarning("christmas_iap: bonus: no joined cycle; the session ends at once");
    auto payload = std::make_shared<ChristmasIapBonusPayload>();
    payload->isInitialized = true;
    payload->startedSession = true;
    // Without a joined cycle the end time is 0, the start of Unix time, which is long past.
    payload->endEventUnixTime = snapshot.joined ? snapshot.cycleEndLocal.ToUnixTimeSeconds() : 0;
    payload->lastLoginUnixTime = TimedOffer::NowUnix();
    payload->offerSegment = UserSegmentUtils::CurrentSegmentType();
    payload->countShowPopup = 1;
    // Ids below 1 mean that no package is chosen. SetNewIapBonusPackage compares against this
    // value, so the first package picked counts as a change and gets its time window.
    payload->currentPackageId = -1;
    payload->expiredOfferUnixTime = 0;
    // Saved before a package is picked, because SetNewIapBonusPackage saves only when it ends up
    // with a new package. This way the session is stored even if none is found.
    SaveIapBonusPayload(payload);
    SetNewIapBonusPackage(payload);
    IncrementBonusCount();
    return payload;
}

namespace {

void NoBonusPackage(ChristmasIapBonusPayload& payload, const char* reason) {
    payload.currentPackageId = -1;
    platform::Debug::Log(reason);
}

constexpr const char* PickError = "christmas_iap: bonus: error pick iap package";

}  // namespace

// Chooses the next package in three ways. With none chosen it takes the one for the player's
// segment. After the current one was bought it goes up to a higher id, or failing that to the last
// unbought one. If the current one was not bought it goes down. With ids 1 to 5 and current 3, a
// purchase leads to 4, or to 2 when 4 and 5 are bought too; no purchase leads to 2. A session that
// has not started or has ended is left untouched.
void ChristmasIapService::PickPriorityPackage(const std::shared_ptr<ChristmasIapBonusPayload>& payload) {
    if (!payload || !payload->startedSession || payload->endedSession) return;
    const ChristmasIapBonusConfig* config = ChristmasIapBonusConfig::Instance();
    if (!config || config->packages.empty()) {
        platform::Debug::LogError("christmas_iap: bonus: no package configuration");
        NoBonusPackage(*payload, PickError);
        return;
    }
    const auto& packages = config->packages;
    const int32_t current = payload->currentPackageId;

    if (current < 1) {
        int32_t position = -1;
        const auto* first = config->GePackageBySegment(payload->offerSegment, position);
        // A segment package that is missing or already bought is not offered again; control goes
        // on to the search below.
        if (first && !payload->IsPurchased(first->Id())) {
            payload->currentPackageId = first->Id();
            SaveIapBonusPayload(payload);
            return;
        }
    }

    const ChristmasIapBonusConfig::Package* found = nullptr;
    if (payload->IsPurchased(current)) {
        // Takes the first match in list order, so this is the next package up as long as the list
        // is sorted by id.
        for (const auto& package : packages) {
            if (package.Id() > current && !payload->IsPurchased(package.Id())) {
                found = &package;
                break;
            }
        }
        if (found) {
            platform::Debug::Log("christmas_iap: bonus: pick item complete");
        } else {
            // Nothing higher is left, so the list is walked from its end and the last unbought
            // package is taken. With 1 and 2 unbought below a purchased 3, that is 2.
            for (auto it = packages.rbegin(); it != packages.rend(); ++it) {
                if (!payload->IsPurchased(it->Id()) && it->Id() != current) {
                    found = &*it;
                    break;
                }
            }
            if (found) platform::Debug::Log("christmas_iap: bonus: fallback pick item");
        }
    } else if (current >= 1) {
        // Positions are ids minus one. A stored id past the configured list (a record kept across a
        // shorter configuration) has no place to walk down from: the offer closes rather than
        // guessing one.
        const auto total = static_cast<int32_t>(packages.size());
        // Keeps the index below in range: with 5 packages, a stored id of 7 would start at
        // position 6 of a list that ends at 4.
        if (current > total) {
            platform::Debug::LogError(platform::Format(
                "christmas_iap: bonus: package {0} is past the {1} configured packages", current, total));
            NoBonusPackage(*payload, PickError);
            return;
        }
        // Starts at the position of the current package itself, which the id test skips. From id 3
        // it looks at positions 2, 1 and 0 and takes id 2 if that is unbought. From id 1 there is
        // nothing lower, and no package is chosen.
        for (int32_t position = current - 1; position >= 0; --position) {
            const auto& package = packages[static_cast<size_t>(position)];
            if (!payload->IsPurchased(package.Id()) && package.Id() != current) {
                found = &package;
                break;
            }
        }
    }
    if (!found) {
        NoBonusPackage(*payload, PickError);
        return;
    }
    // A package is not started in the last three seconds of the session. With an end at 1000, a
    // login time of 996 still passes and 997 does not. The stored login time is compared, not the
    // clock, so SetNewIapBonusPackage refreshes it beforehand.
    if (payload->lastLoginUnixTime >= payload->endEventUnixTime - 3) {
        NoBonusPackage(*payload, "christmas_iap: bonus: the session is expired");
        return;
    }
    // Not saved here: SetNewIapBonusPackage first adds the time window that belongs to the new id
    // and then saves both together.
    payload->currentPackageId = found->Id();
    platform::Debug::Log("christmas_iap: bonus: new iap package " + std::to_string(found->Id()));
}

void ChristmasIapService::SetNewIapBonusPackage(const std::shared_ptr<ChristmasIapBonusPayload>& payload) {
    if (!payload) return;
    const int64_t now = TimedOffer::NowUnix();
    // The stored time moves forward only, and only inside the session. A device clock that was set
    // back, or one past the end, leaves it as it was.
    if (payload->lastLoginUnixTime < now && now < payload->endEventUnixTime) payload->lastLoginUnixTime = now;
    const int32_t previous = payload->currentPackageId;
    PickPriorityPackage(payload);
    // The window is opened just for a different package. Picking the same id again must not extend
    // its time, and an id below 1 has no window to open.
    if (payload->currentPackageId >= 1 && payload->currentPackageId != previous) {
        // Counted from the stored login time, the same value that CanOpenChristmasIapBonus
        // compares with the expiry.
        payload->expiredOfferUnixTime = payload->lastLoginUnixTime + BonusPackageWindowSeconds;
        // A count of 2 or more is kept, while lower values become 1.
        if (payload->countShowPopup < 2) payload->countShowPopup = 1;
        SaveIapBonusPayload(payload);
    }
}

// Sets both end flags; either of them is enough for CanOpenChristmasIapBonus to refuse the offer.
void ChristmasIapService::CloseIapBonusEvent(const std::shared_ptr<ChristmasIapBonusPayload>& payload) {
    if (!payload) return;
    payload->isClosedSession = true;
    payload->endedSession = true;
    SaveIapBonusPayload(payload);
}

bool ChristmasIapService::IsBonusSwitchOn() {
    // An override, when present, wins over the event service. The service is asked in either case,
    // because the argument of value_or is evaluated before the call. The other switches work the
    // same way.
    return bonusSwitchOverride_.value_or(EventService::IsChristmasIapBonus());
}

bool ChristmasIapService::IsEndlessSwitchOn() {
    return endlessSwitchOverride_.value_or(EventService::IsChristmasIapEndless());
}

bool ChristmasIapService::IsMinigameSwitchOn() {
    return minigameSwitchOverride_.value_or(EventService::IsChristmasMinigame());
}

bool ChristmasIapService::CanOpenChristmasIapBonus(const ChristmasIapBonusPayload* payload) {
    if (!payload) return false;
    // The window is open while the stored login time is strictly below the expiry. A new session
    // for which no package was picked still has an expiry of 0 and is therefore refused.
    return IsBonusSwitchOn() && payload->startedSession && !payload->endedSession && !payload->isClosedSession &&
           payload->lastLoginUnixTime < payload->expiredOfferUnixTime;
}

bool ChristmasIapService::CanOpenChristmasIapBonus() {
    return CanOpenChristmasIapBonus(FindIapBonusPayload());
}

bool ChristmasIapService::CanOpenChristmasIapEndless(const ChristmasIapEndlessPayload* payload) {
    if (!payload) return false;
    // No time is compared here: the end of the endless offer is read from the endedSession flag
    // alone.
    if (!IsEndlessSwitchOn() || !payload->startedSession || payload->endedSession) return false;
    // A ladder the popup cannot lay out was dropped, with its error, when the asset loaded.
    const ChristmasIapEndlessConfig* config = ChristmasIapEndlessConfig::Instance();
    // Needs at least as many stages as the popup has slots; the popup asserts at compile time that
    // both numbers are equal.
    return config && config->GetMaxStage() >= ChristmasIapEndlessConfig::MinStages;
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
    // A missing payload is reported here, whereas the endless and bonus saves pass over it
    // silently.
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
    // The session runs for a fixed span from this moment, whatever the event cycle says.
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
    // A reward waiting to be claimed comes before all other tests, so the wishlist stays reachable
    // after its time is up, with its switch off or with all purchases made.
    if (payload->canClaimReward) return true;
    // Finished means three or more products. From then on only the unclaimed reward above keeps
    // the wishlist showing.
    const bool finished = payload->purchasedIapIds.size() > 2;
    return payload->startedSession && !payload->endedSession && !TimedOffer::EndSessionByTime(*payload) &&
           IsWishlistSwitchOn() && !finished;
}

// While the player record holds an unclaimed reward, its copy is returned in preference to the
// event payload. That result is a new object, so changing it does not change the record.
std::shared_ptr<ChristmasIapWishListPayload> ChristmasIapService::GetInitChristmasIapWishlistPayload() {
    GameData* data = GameData::Instance();
    if (data && data->Ciwpl().isInitialized && data->Ciwpl().canClaimReward)
        return std::make_shared<ChristmasIapWishListPayload>(data->Ciwpl());
    const auto payload = FindIapWishListPayload();
    // Hands the current payload to the record, from which the branch above can serve it on a later
    // call.
    if (data && payload) data->SetCiwpl(*payload);
    return payload;
}

bool ChristmasIapService::HasPendingStamps(const ChristmasIapWishListPayload& payload) {
    // Purchases beyond the number of stamps are cut off, as they have no stamp to play and would
    // otherwise remain pending. With 2 bought and 1 stamped one is pending; with 2 and 2 none is.
    const auto bought = static_cast<int32_t>(std::min<size_t>(payload.purchasedIapIds.size(), WishlistStamps));
    return payload.stampedCount < bought;
}

// Records a purchase toward the wishlist. The id is dropped when it is empty, when the wishlist
// cannot be shown or when its session is over by time.
void ChristmasIapService::UpdateChristmasIapWishlistProgress(const std::string& productId) {
    if (productId.empty() || !CanShowChristmasIapWishlist()) return;
    const auto payload = FindIapWishListPayload();
    if (TimedOffer::IsRealtimeEndSession(*payload) || !TimedOffer::IsValidLoginTime(*payload)) return;
    auto& ids = payload->purchasedIapIds;
    // A product counts once, so buying the same one again adds no stamp.
    if (std::find(ids.begin(), ids.end(), productId) != ids.end()) return;
    ids.push_back(productId);
    const auto count = static_cast<int32_t>(ids.size());
    if (count <= WishlistStamps)
        RuzIRE::AddTrackingEventFirebase(platform::Format("christmas_iap_santa_wishlist_{0}", count));
    // The count rises by one per new id, so it meets this value a single time and the event that
    // follows is not repeated for later purchases.
    if (count == WishlistStamps) {
        payload->canClaimReward = true;
        GameConst::InvokeCheckShowButtonWishlist({});
    }
    SavePayload(payload);
}

// Returns the action that opens the popup instead of opening it. An empty function means there is
// nothing to show, and the caller has to test for that, since calling an empty std::function
// throws. The conditions are checked now, not when the action runs.
std::function<void()> ChristmasIapService::ShowChrismasIapWishlistPopup() {
    // Only new stamps to play open the card here, never over a running home flow or a level.
    const auto payload = FindIapWishListPayload();
    if (!payload || !HasPendingStamps(*payload)) return {};
    if (HomeFlowManager* flow = HomeFlowManager::Instance(); flow && flow->IsRunningFlow()) return {};
    if (platform::SceneManager::GetActiveScene().name == "Gameplay") return {};
    return [] {
        Metricove::Data().IAPPlacement = IAPPlacement::home_icon_pack;
        // The template has to be known before the push that creates the popup from it.
        ChristmasIapWishlistPopup::RegisterTemplate();
        if (FrameManager* frames = FrameManager::Instance()) frames->Push<ChristmasIapWishlistPopup>();
    };
}

void ChristmasIapService::ShowChrismasIapWishlistPopupAfterReward(HomeFrame* home, std::function<void()>& onHide,
                                                                  std::function<void()>& onFinishSplash) {
    const auto payload = FindIapWishListPayload();
    // Run again inside both callbacks, because the scene, the home flow and the purchases can
    // change between this call and the end of the presentation. It looks the payload up each time
    // for the same reason.
    auto blocked = [] {
        const auto p = FindIapWishListPayload();
        // Three purchases still pass, so that the third stamp can be played; a fourth stops the
        // popup.
        if (!p || p->purchasedIapIds.size() > 3) return true;
        if (HomeFlowManager* flow = HomeFlowManager::Instance(); flow && flow->IsRunningFlow()) return true;
        return platform::SceneManager::GetActiveScene().name == "Gameplay";
    };
    // When blocked at this point, both callbacks are left exactly as they came in.
    if (!payload || blocked()) return;
    platform::Ref<HomeFrame> ref(home);
    // Added to what the presentation already does, never in its place.
    onHide = [ref, blocked, before = std::move(onHide)] {
        // The earlier callback may be empty, hence the test. It runs ahead of the blocked check,
        // so it is carried out even when the wishlist part is skipped.
        if (before) before();
        if (blocked()) return;
        // The home screen takes no input from here until the splash callback below, so that
        // nothing else is opened before the wishlist popup. The Ref covers a home screen destroyed
        // in the meantime.
        if (HomeFrame* h = ref.Get()) h->BlockInput();
    };
    onFinishSplash = [ref, blocked, before = std::move(onFinishSplash)] {
        if (before) before();
        if (blocked()) return;
        const auto p = FindIapWishListPayload();
        // Looked up again at the end of the splash, so a stamp already played by then does not
        // open the popup a second time.
        if (p && HasPendingStamps(*p)) {
            ChristmasIapWishlistPopup::RegisterTemplate();
            if (FrameManager* frames = FrameManager::Instance()) frames->Push<ChristmasIapWishlistPopup>();
        }
        // Input is given back after the push, and also when no stamp was pending.
        if (HomeFrame* h = ref.Get()) h->UnblockInput();
    };
}
