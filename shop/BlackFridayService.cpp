/*
 * Runs two timed deals, the massive deal and the streak deal, on one payload that EventService
 * stores under the Black Friday event. InitPayload opens both windows, and the unlock checks
 * combine session flags, window, purchase count, package and feature switch. Those checks also
 * advance the payload's last login time, so TriggerLoginGame has to compare days before they run.
 * Popups are reached through callbacks handed to SetDealPopups, which the out-of-coin chain opens
 * one after the other.
 */
#include "shop/BlackFridayService.h"

#include <exception>
#include <string>
#include <utility>

#include "player_data/cloud/EventIds.h"
#include "events/EventService.h"
#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"

namespace {
// 172800 seconds for the massive deal and 86400 for the streak deal. For a payload created at
// 1000000 the windows end at 1172800 and 1086400, so the streak deal runs out a day earlier.
constexpr int64_t kMassiveDealSeconds = 48 * 3600;
constexpr int64_t kStreakDealSeconds = 24 * 3600;
}  // namespace

bool BlackFridayPayload::IsValidLoginTime() const {
    return IsValidLoginTime(platform::DateTimeOffset::UtcNow().ToUnixTimeSeconds());
}

// UTC seconds, the same scale as the payload's stored times, so changing the device's time zone
// does not shift a window.
int64_t BlackFridayService::DeviceNow() { return platform::DateTimeOffset::UtcNow().ToUnixTimeSeconds(); }

// Replaces both callbacks together. While one is empty, the chain treats that popup as unable to
// open.
void BlackFridayService::SetDealPopups(DealPopups popups) { popups_ = std::move(popups); }

// Saves a completely new payload, so purchase counts and first-open flags start over.
// startedSession stays false, and both unlock checks refuse until it is set.
void BlackFridayService::InitPayload() {
    const int64_t now = DeviceNow();
    auto payload = std::make_shared<BlackFridayPayload>();
    payload->packagePurchase = "";
    payload->isInitialized = true;
    payload->joinedSession = true;
    payload->lastLoginUnixTime = now;
    // The windows count from the payload's creation, not from the event cycle.
    payload->endBlackFridayDealUnixTime = now + kMassiveDealSeconds;
    payload->endSamePriceBiggerPrizeUnixTime = now + kStreakDealSeconds;
    EventService::SavePayload<BlackFridayPayload>(EventIds::BlackFriday, payload);
    // The new payload's login time is already today, so TriggerLoginGame would not raise these
    // flags before tomorrow.
    IsNewDayForBlackFridayDealPopup = true;
    IsNewDayForSamePriceBiggerPrizePopup = true;
}

// Call this before the unlock checks: in a running session they raise the stored login time to
// now, after which the day change can no longer be seen. It only raises the flags, and does not
// move the stored time itself.
void BlackFridayService::TriggerLoginGame() {
    const auto payload = FindPayload();
    if (!payload) return;
    try {
        // Converted to local time before the date is taken, so the day turns at local midnight: at
        // UTC+7, 18:00 UTC already belongs to the next day.
        const platform::DateTime last =
            platform::DateTime::FromUnixTimeSeconds(payload->lastLoginUnixTime).ToLocalTime().Date();
        if (last < platform::DateTime::Today()) {
            IsNewDayForBlackFridayDealPopup = true;
            IsNewDayForSamePriceBiggerPrizePopup = true;
        }
    } catch (const std::exception& error) {
        // A stored time outside the calendar: no new day can be told from it.
        platform::Debug::LogWarning(std::string("[BlackFridayService] Unreadable last login time: ") + error.what());
    }
}

std::shared_ptr<BlackFridayPayload> BlackFridayService::FindPayload() {
    return EventService::FindPayload<BlackFridayPayload>(EventIds::BlackFriday);
}

std::shared_ptr<BlackFridayPayload> BlackFridayService::GetPayload() {
    return EventService::GetPayload<BlackFridayPayload>(EventIds::BlackFriday);
}

void BlackFridayService::SavePayload() { EventService::SavePayload(EventIds::BlackFriday, GetPayload()); }

bool BlackFridayService::TakePreviousLogin(BlackFridayPayload& payload, int64_t now, int64_t& previous) {
    // Outside a running session the payload and `previous` are both left untouched.
    if (!(payload.startedSession && !payload.endedSession)) return false;
    // Read before the raise so the caller receives the earlier time. With 1000 stored, a `now` of
    // 1200 hands back 1000 and stores 1200; a `now` of 900 hands back 1000 and leaves it in place.
    previous = payload.lastLoginUnixTime;
    if (now >= previous) payload.lastLoginUnixTime = now;
    return true;
}

bool BlackFridayService::IsUnlockBlackFridayIAP(BlackFridayPayload& payload, int64_t now, bool massiveDealEnabled) {
    int64_t previous = 0;
    if (!TakePreviousLogin(payload, now, previous)) return false;
    // While all three conditions hold, counts 0 and 1 are open and 2 is closed. Once one of them
    // fails, only count 1 remains open through the line below.
    if (payload.packagePurchase.empty() && massiveDealEnabled && previous < payload.endBlackFridayDealUnixTime)
        return payload.blackFridayDealBoughtCount < 2;
    // A bought deal stays open for its free reward past its window, its switch or a package.
    return payload.blackFridayDealBoughtCount == 1;
}

bool BlackFridayService::IsUnlockSamePriceBiggerPrizeIAP(BlackFridayPayload& payload, int64_t now,
                                                         bool streakDealEnabled) {
    int64_t previous = 0;
    if (!TakePreviousLogin(payload, now, previous)) return false;
    // Allows three purchases (counts 0, 1 and 2). There is no free-reward exception here, so a
    // recorded package, the switch or the window closes this deal whatever was bought.
    return payload.samePriceBiggerPrizeBoughtCount < 3 && previous < payload.endSamePriceBiggerPrizeUnixTime &&
           payload.packagePurchase.empty() && streakDealEnabled;
}

// Not a pure query: asking in a running session also moves the payload's last login time forward.
bool BlackFridayService::IsUnlockBlackFridayIAP() {
    const auto payload = FindPayload();
    return payload && IsUnlockBlackFridayIAP(*payload, DeviceNow(), EventService::IsBlackFridayMassiveDealEnabled());
}

bool BlackFridayService::IsUnlockSamePriceBiggerPrizeIAP() {
    const auto payload = FindPayload();
    return payload &&
           IsUnlockSamePriceBiggerPrizeIAP(*payload, DeviceNow(), EventService::IsBlackFridayStreakDealEnabled());
}

// True means a popup opened and `onHide` is left to run when the chain ends. False means nothing
// opened and `onHide` was not called, so the caller has to carry on by itself.
bool BlackFridayService::ShowBlackFridayPopupChainBeforeOutOfCoin(const std::function<void()>& onHide) {
    // Captures `onHide` by value because the popups call back after this function, and the
    // reference it was given, are gone.
    auto end = [onHide] {
        if (onHide) onHide();
    };
    if (IsUnlockBlackFridayIAP()) {
        Log("black_friday_show_out_of_coin");
        if (popups_.showMassiveDeal) {
            // Shared ownership lets the purchase callback and the close callback see the same flag
            // after this function has returned.
            auto boughtInChain = std::make_shared<bool>(false);
            auto onClose = [boughtInChain, end] {
                // Unlock is asked again at closing time, since the streak deal may have changed
                // while the first popup was open. A purchase in the first popup ends the chain
                // without offering the second.
                if (!IsUnlockSamePriceBiggerPrizeIAP() || *boughtInChain) {
                    end();
                    return;
                }
                // The chain must end for its caller even when the second popup cannot open.
                if (!popups_.showStreakDeal || !popups_.showStreakDeal(end)) end();
            };
            if (popups_.showMassiveDeal(onClose, false, [boughtInChain] { *boughtInChain = true; })) return true;
        }
        platform::Debug::LogError("[BlackFridayService] The massive-deal popup could not open.");
    }
    // Reached when the massive deal is locked and also when its popup failed to open, so the
    // streak deal still gets its chance.
    if (IsUnlockSamePriceBiggerPrizeIAP()) {
        if (popups_.showStreakDeal && popups_.showStreakDeal(end)) return true;
        platform::Debug::LogError("[BlackFridayService] The streak-deal popup could not open.");
    }
    return false;
}

void BlackFridayService::CheckFirstOpenBlackFridayDealPopup() {
    const auto payload = FindPayload();
    if (!payload || payload->firstOpenBlackFridayDealPopup) return;
    // Marked and saved before logging, so the line appears once per payload; a payload renewed by
    // InitPayload logs it again.
    payload->firstOpenBlackFridayDealPopup = true;
    EventService::SavePayload(EventIds::BlackFriday, payload);
    Log("black_friday_show_first_time");
}

void BlackFridayService::CheckFirstSamePriceBiggerPrizePopup() {
    const auto payload = FindPayload();
    if (!payload || payload->firstOpenSamePriceBiggerPrizePopup) return;
    payload->firstOpenSamePriceBiggerPrizePopup = true;
    EventService::SavePayload(EventIds::BlackFriday, payload);
    Log("streak_deal_show_first_time");
}

void BlackFridayService::CheckBlackFridayOpenPopup() { Log("black_friday_open"); }

// True from the third purchase on, matching the limit in the unlock check. Without a payload it is
// false, so false alone does not mean the deal can be bought.
bool BlackFridayService::IsSamePriceBiggerPrizeFinished() {
    const auto payload = FindPayload();
    return payload && payload->IsSamePriceBiggerPrizeFinished();
}

void BlackFridayService::Log(std::string_view text) {
    platform::Debug::Log("[BlackFridayService] <color=cyan>" + std::string(text) + "</color>");
}

// Clears in-memory state only; the saved payload stays. SetDealPopups has to be called again
// before the chain can open anything.
void BlackFridayService::ResetState() {
    CurrentIAPPlacementType = IAPPlacement::none;
    IsNewDayForBlackFridayDealPopup = false;
    IsNewDayForSamePriceBiggerPrizePopup = false;
    popups_ = {};
}
