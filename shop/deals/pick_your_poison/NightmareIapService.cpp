/*
 * Holds the rules of the pack: when it is on sale, what may be picked and bought, how long the
 * token boost runs and when the popup opens by itself. Most rules are functions of the values
 * passed in, while the "Now" variants gather the saved record, the remote texts and the Nightmare
 * event's clock and hand them over. The record comes from EventService and is cleaned on each
 * FindOrCreatePayload; methods that take a payload change it in memory, and the caller saves. A
 * purchase runs CanBuy, SnapshotForPurchase, Save, then CommitPurchase and Save again once the
 * store reports success.
 */
#include "shop/deals/pick_your_poison/NightmareIapService.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

#include "events/EventService.h"
#include "events/nightmare/DizivUdedaruveSchedule.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "shop/deals/pick_your_poison/NightmareIapConfig.h"

namespace {

using platform::DateTime;
using platform::TimeSpan;

constexpr const char* Tag = "[NightmareIap] ";

struct ConfigCache {
    bool parsed = false;
    std::string raw;
    NightmareIapConfig config;
};

ConfigCache& Config() {
    static ConfigCache cache;
    return cache;
}

// One lifecycle text and its window, parsed again only when the text changes: the banner, the
// home icon and the popup each ask once a second.
struct WindowCache {
    // Tells "not parsed yet" apart from a text that happens to equal the initial one, which would
    // otherwise never be parsed. A failed parse is remembered as well, so a bad text is not tried
    // again each second.
    bool parsed = false;
    std::string text;
    bool ok = false;
    DateTime start, end;

    bool Get(const std::string& current, DateTime& startUtc, DateTime& endUtc) {
        if (!parsed || text != current) {
            ok = DizivUdedaruveSchedule::TryGetWindowUtc(current, start, end);
            text = current;
            parsed = true;
        }
        startUtc = start;
        endUtc = end;
        return ok;
    }
};

WindowCache& PackWindow() {
    static WindowCache cache;
    return cache;
}

// Separate from the pack's cache because each remembers one text: sharing it would parse again on
// every switch between the two lifecycles.
WindowCache& NightmareWindow() {
    static WindowCache cache;
    return cache;
}

// Stored seconds outside the calendar (a corrupt record) are pinned to its ends instead of throwing.
DateTime FromUnixClamped(int64_t seconds) {
    constexpr int64_t kMin = -62135596800;  // 0001-01-01
    constexpr int64_t kMax = 253402300799;  // 9999-12-31 23:59:59
    return DateTime::FromUnixTimeSeconds(std::clamp(seconds, kMin, kMax));
}

std::string RemoteText(const char* key) { return CV_Data::GetStringData(key).value_or(std::string()); }

// The event's own cached record, read as it stands (availability is asked every frame: no copy).
// An unreadable record is none (the event logs it): the pack is simply not on sale.
std::shared_ptr<const DizivUdedaruvePayload> NightmarePayload() { return DizivUdedaruveService::FindPayload(); }

}  // namespace

// ---- saved record and configuration ----

std::shared_ptr<NightmareIapPayload> NightmareIapService::FindOrCreatePayload() {
    // Cleaning at the point of access means the rest of the code can rely on at most three
    // distinct, valid slots and a count that is not negative.
    auto payload = EventService::GetPayload<NightmareIapPayload>(EventId);
    Sanitize(*payload, NightmareIapConfig::SlotCount);
    return payload;
}

// Takes no payload: it stores the record EventService hands out, so changes must be made on that
// record before the call.
void NightmareIapService::Save() { EventService::SavePayload(EventId, FindOrCreatePayload()); }

// The reference points into the cache, and a later call replaces its content when the remote text
// has changed. Use it at once, or copy what must last.
const NightmareIapConfig& NightmareIapService::GetConfig() {
    ConfigCache& cache = Config();
    std::string raw = RemoteText(NightmareIapConfig::RemoteKey);
    if (cache.parsed && cache.raw == raw) return cache.config;
    cache.config = NightmareIapConfig::Parse(raw);
    cache.raw = std::move(raw);
    cache.parsed = true;
    return cache.config;
}

// ---- sale window and cycle ----

bool NightmareIapService::TryGetSaleWindowUtc(std::string_view packLifecycle, std::string_view nightmareLifecycle,
                                              DateTime& startUtc, DateTime& endUtc) {
    // The pack's own lifecycle wins; the Nightmare event's window applies when the pack's text
    // gives none. TryGetSaleWindowNow keeps the same order with cached parses.
    if (DizivUdedaruveSchedule::TryGetWindowUtc(packLifecycle, startUtc, endUtc)) return true;
    return DizivUdedaruveSchedule::TryGetWindowUtc(nightmareLifecycle, startUtc, endUtc);
}

bool NightmareIapService::TryGetSaleWindowNow(DateTime& startUtc, DateTime& endUtc) {
    if (PackWindow().Get(RemoteText(NightmareIapConfig::LifecycleRemoteKey), startUtc, endUtc)) return true;
    return NightmareWindow().Get(DizivUdedaruveService::GetLifecycleJson(), startUtc, endUtc);
}

bool NightmareIapService::IsInSaleWindow(DateTime utc) {
    DateTime start, end;
    if (!TryGetSaleWindowNow(start, end)) return false;
    // The start belongs to the window and the end does not, as in IsAvailable.
    return start <= utc && utc < end;
}

// The window's start identifies a cycle, so any change of it, earlier or later, begins a new one:
// five purchases under the old start become zero. The reset is made in memory; if it is lost
// before a save, the stored start still differs and the next call repeats it.
void NightmareIapService::EnsureCycle(NightmareIapPayload& payload, DateTime saleStartUtc) {
    const int64_t start = saleStartUtc.ToUnixTimeSeconds();
    if (payload.cycleStartUnix == start) return;
    payload.cycleStartUnix = start;
    payload.purchasedCount = 0;
    payload.selected.clear();
    payload.firstAutoPopupShown = false;
    payload.firstAutoPopupNightmareKey = -1;
    payload.firstAutoPopupLocalDate.clear();
    payload.lastArrivalPopupLocalDate.clear();
    // doubleTokenEndUnix and pendingSelection stay: the boost outlives cycles, and a purchase in
    // flight across the change is still granted its frozen pick.
}

// ---- availability ----

bool NightmareIapService::IsAvailable(const NightmareIapPayload* payload, bool nightmareActive,
                                      const DizivUdedaruvePayload* nightmarePayload, int32_t playerLevel,
                                      int32_t unlockLevel, DateTime saleStartUtc, DateTime saleEndUtc,
                                      DateTime nowUtc) {
    // Both records are tested here before anything below reads them.
    if (!payload || !nightmarePayload || !nightmareActive) return false;
    if (!nightmarePayload->joined) return false;
    if (playerLevel < unlockLevel) return false;
    if (nightmarePayload->finishedPopupShown) return false;
    if (nowUtc < saleStartUtc) return false;
    if (!(nowUtc < saleEndUtc)) return false;
    // With four packs bought the fifth is still offered; at five the offer ends until EnsureCycle
    // resets the count.
    return payload->purchasedCount < NightmareIapConfig::MaxPurchases;
}

bool NightmareIapService::IsAvailableNow() {
    if (availabilityOverride_) return *availabilityOverride_;
    DateTime start, end;
    if (!TryGetSaleWindowNow(start, end)) return false;
    auto payload = FindOrCreatePayload();
    // Must come before the availability test, or the purchases of the last cycle would close the
    // new one. Asking for availability can therefore change the record.
    EnsureCycle(*payload, start);
    const std::shared_ptr<const DizivUdedaruvePayload> nightmare = NightmarePayload();
    if (!nightmare) return false;
    const bool active = DizivUdedaruveService::IsActive();
    const GameData* record = GameData::Instance();
    // Without a player record the level counts as 0, which fails any positive unlock level.
    const int32_t level = record ? record->level : 0;
    return IsAvailable(payload.get(), active, nightmare.get(), level, DizivUdedaruveService::GetConfig().unlockLevel,
                       start, end, DizivUdedaruveService::NowUtc());
}

bool NightmareIapService::IsLeaderboardBannerVisible(const NightmareIapPayload* payload, bool available) {
    return payload && available && payload->firstAutoPopupShown;
}

bool NightmareIapService::IsLeaderboardBannerAvailableNow() {
    // Asked first because it may start a new cycle and clear firstAutoPopupShown; the record is
    // read afterwards so that the banner follows the new state.
    const bool available = IsAvailableNow();
    return IsLeaderboardBannerVisible(FindOrCreatePayload().get(), available);
}

// ---- picking and purchase ----

void NightmareIapService::Sanitize(NightmareIapPayload& payload, int32_t slotCount) {
    payload.selected = Clean(payload.selected, slotCount);
    payload.pendingSelection = Clean(payload.pendingSelection, slotCount);
    if (payload.purchasedCount < 0) payload.purchasedCount = 0;
}

// Keeps the first three valid, distinct indices in their order. With six slots, {4, 9, 4, 2, 0, 1}
// becomes {4, 2, 0}: 9 is out of range, the second 4 is a repeat, and 1 comes after the pick is
// full.
std::vector<int32_t> NightmareIapService::Clean(const std::vector<int32_t>& list, int32_t slotCount) {
    std::vector<int32_t> result;
    for (const int32_t index : list) {
        if (result.size() >= static_cast<size_t>(NightmareIapConfig::PickCount)) break;
        if (index < 0 || index >= slotCount) continue;
        if (std::find(result.begin(), result.end(), index) != result.end()) continue;
        result.push_back(index);
    }
    return result;
}

// Returns whether the pick changed. From {3, 0, 5}, toggling 0 gives {3, 5}, and toggling 1 then
// gives {3, 5, 1}; a fourth slot is refused until one is taken out. The index is not range-checked
// here, so callers must pass a real slot.
bool NightmareIapService::ToggleSlot(NightmareIapPayload& payload, int32_t slotIndex) {
    auto& picked = payload.selected;
    const auto found = std::find(picked.begin(), picked.end(), slotIndex);
    if (found != picked.end()) {
        picked.erase(found);
        return true;
    }
    if (picked.size() >= static_cast<size_t>(NightmareIapConfig::PickCount)) return false;
    picked.push_back(slotIndex);
    return true;
}

bool NightmareIapService::CanBuy(const NightmareIapPayload& payload) {
    return payload.selected.size() == static_cast<size_t>(NightmareIapConfig::PickCount) &&
           payload.purchasedCount < NightmareIapConfig::MaxPurchases;
}

int32_t NightmareIapService::PacksLeft(const NightmareIapPayload& payload) {
    // A stored count above the limit, such as 7, shows 0 packs left and not -2.
    return std::max(0, NightmareIapConfig::MaxPurchases - payload.purchasedCount);
}

// From here on the player may change the pick without altering what this purchase grants. An
// earlier snapshot is overwritten, and the caller must save for this one to survive a restart.
void NightmareIapService::SnapshotForPurchase(NightmareIapPayload& payload) {
    payload.pendingSelection = payload.selected;
}

// Falls back to the current pick when nothing was frozen, and returns an empty list if that is
// empty too; the manager then grants the first three slots. The purchase limit is not tested,
// since the store has already completed the sale. The current pick stays selected for the next
// purchase.
std::vector<int32_t> NightmareIapService::CommitPurchase(NightmareIapPayload& payload) {
    std::vector<int32_t> slots = payload.pendingSelection.empty() ? payload.selected : payload.pendingSelection;
    // Saturating: a count at the 32-bit top never wraps to a negative that would sell again.
    if (payload.purchasedCount < std::numeric_limits<int32_t>::max()) payload.purchasedCount += 1;
    payload.pendingSelection.clear();
    return slots;
}

// ---- countdown ----

DateTime NightmareIapService::GetTimerEndUtc(DateTime saleEndUtc, DateTime nightmareEndUtc) {
    // The countdown stops at whichever ends first, because the pack cannot be sold after either
    // end.
    return saleEndUtc < nightmareEndUtc ? saleEndUtc : nightmareEndUtc;
}

bool NightmareIapService::TryGetTimeRemaining(TimeSpan& remaining) {
    remaining = TimeSpan::Zero();
    DateTime saleStart, saleEnd, nightmareStart, nightmareEnd;
    if (!TryGetSaleWindowNow(saleStart, saleEnd)) return false;
    if (!DizivUdedaruveService::TryGetWindowUtc(nightmareStart, nightmareEnd)) return false;
    const TimeSpan left = GetTimerEndUtc(saleEnd, nightmareEnd) - DizivUdedaruveService::NowUtc();
    // Past the end the answer is still true with zero left; false means that one of the windows is
    // missing.
    remaining = left < TimeSpan::Zero() ? TimeSpan::Zero() : left;
    return true;
}

// ---- double-token boost ----

DateTime NightmareIapService::ExtendBoost(int64_t currentEndUnix, DateTime nowUtc, TimeSpan duration) {
    // Time is added to a boost that still runs, and a lapsed one restarts from now. With 60
    // seconds granted and a stored end of 1000, a clock at 400 gives 1060 and a clock at 1200
    // gives 1260.
    const int64_t from = std::max(currentEndUnix, nowUtc.ToUnixTimeSeconds());
    const DateTime base = FromUnixClamped(from);
    // The addition is capped at the room left in the calendar, so a huge duration ends at the last
    // date instead of overflowing.
    const TimeSpan room = DateTime::MaxValue() - base;
    return base + (duration < room ? duration : room);
}

bool NightmareIapService::ActivateDoubleToken(TimeSpan duration) {
    if (duration <= TimeSpan::Zero()) {
        platform::Debug::LogWarning(std::string(Tag) + "a double-token grant without minutes: nothing extended");
        return false;
    }
    auto payload = FindOrCreatePayload();
    const DateTime end = ExtendBoost(payload->doubleTokenEndUnix, DizivUdedaruveService::NowUtc(), duration);
    // The end only grows: a Nightmare clock behind the stored end never shortens a running boost.
    const int64_t newEnd = std::max(payload->doubleTokenEndUnix, end.ToUnixTimeSeconds());
    // Reached when the stored end already sits at or beyond the calendar's last second, which
    // leaves ExtendBoost nothing to add. Nothing is saved then, and the caller learns that the
    // grant had no effect.
    if (newEnd == payload->doubleTokenEndUnix) {
        platform::Debug::LogWarning(std::string(Tag) + "the double-token boost already ends as late as it can: " +
                                    "nothing extended");
        return false;
    }
    payload->doubleTokenEndUnix = newEnd;
    EventService::SavePayload(EventId, std::move(payload));
    return true;
}

int64_t NightmareIapService::GetDoubleTokenEndUnix() {
    const auto payload = EventService::FindPayload<NightmareIapPayload>(EventId);
    // A record that is not found reads as 0, which the boost checks treat as no boost.
    return payload ? payload->doubleTokenEndUnix : 0;
}

bool NightmareIapService::IsDoubleTokenActive(DateTime nowUtc) {
    return nowUtc.ToUnixTimeSeconds() < GetDoubleTokenEndUnix();
}

bool NightmareIapService::TryGetDoubleTokenRemaining(TimeSpan& remaining) {
    remaining = TimeSpan::Zero();
    const int64_t end = GetDoubleTokenEndUnix();
    if (end <= 0) return false;
    const TimeSpan left = FromUnixClamped(end) - DizivUdedaruveService::NowUtc();
    if (left <= TimeSpan::Zero()) return false;
    remaining = left;
    return true;
}

// The start of the attempt decides, not its finish: with the boost ending at 1000, an attempt
// begun at 999 earns double even if it is won at 1100, while one begun at 1000 earns the normal
// amount. An unknown start, 0 or less, also gives 1.
int32_t NightmareIapService::GetTokenMultiplier(int64_t boostEndUnix, int64_t attemptStartUnix, DateTime /*nowUtc*/) {
    return attemptStartUnix > 0 && boostEndUnix > 0 && attemptStartUnix < boostEndUnix ? 2 : 1;
}

// ---- automatic popup ----

NightmareIapAutoPopupReason NightmareIapService::GetAutoPopupReason(const NightmareIapPayload* payload, bool available,
                                                                   bool nextIsNightmare, int32_t upcomingNightmareKey,
                                                                   const std::string& todayLocalDate) {
    if (!payload || !available) return NightmareIapAutoPopupReason::None;
    if (!payload->firstAutoPopupShown) return NightmareIapAutoPopupReason::FirstTime;
    // Keeps the arrival popup from repeating the first popup for the same Nightmare level on the
    // same day. If the first one showed today with key 7, key 7 stays quiet today, while key 8, or
    // key 7 tomorrow, may open it again.
    const bool firstMatches = payload->firstAutoPopupLocalDate == todayLocalDate &&
                              payload->firstAutoPopupNightmareKey == upcomingNightmareKey;
    if (nextIsNightmare && payload->lastArrivalPopupLocalDate != todayLocalDate && !firstMatches) {
        return NightmareIapAutoPopupReason::NightmareArrival;
    }
    return NightmareIapAutoPopupReason::None;
}

void NightmareIapService::MarkAutoPopupShown(NightmareIapPayload& payload, NightmareIapAutoPopupReason reason,
                                             bool nextIsNightmare, int32_t upcomingNightmareKey,
                                             const std::string& todayLocalDate) {
    switch (reason) {
        case NightmareIapAutoPopupReason::FirstTime:
            payload.firstAutoPopupShown = true;
            // With no Nightmare level next, -1 is stored, so reaching one later the same day does
            // not match and can still bring the arrival popup.
            payload.firstAutoPopupNightmareKey = nextIsNightmare ? upcomingNightmareKey : -1;
            payload.firstAutoPopupLocalDate = todayLocalDate;
            break;
        case NightmareIapAutoPopupReason::NightmareArrival:
            // This date limits arrival popups to one per local day, as GetAutoPopupReason compares
            // it with today.
            payload.lastArrivalPopupLocalDate = todayLocalDate;
            break;
        case NightmareIapAutoPopupReason::None:
            break;
    }
}

// ---- clock ----

int64_t NightmareIapService::NowUnix() {
    DateTime trusted;
    // Server time is preferred; the event's own clock answers only while there is none.
    if (DizivUdedaruveService::TryGetServerUtc(trusted)) return trusted.ToUnixTimeSeconds();
    return DizivUdedaruveService::NowUtc().ToUnixTimeSeconds();
}

void NightmareIapService::SetServerNowUnix(int64_t serverUnix) {
    // The Nightmare clock takes only a whole state, window included: the server's time comes
    // with the window in force, so the event's phase and the pack's countdown stay as they were.
    DateTime start, end;
    if (!DizivUdedaruveService::TryGetWindowUtc(start, end)) {
        platform::Debug::LogWarning(std::string(Tag) + "server time ignored: the Nightmare event has no window");
        return;
    }
    DizivUdedaruveLbState state;
    // The state counts in milliseconds, so 1700000000 seconds become 1700000000000.
    state.ServerNowMs = serverUnix * 1000;
    state.StartAtMs = start.ToUnixTimeMilliseconds();
    state.EndAtMs = end.ToUnixTimeMilliseconds();
    DizivUdedaruveService::ApplyServerState(state);
}

void NightmareIapService::ForgetServerTime() { DizivUdedaruveService::ForgetServerState(); }

// The next request parses each text afresh. A config reference obtained earlier now sees an empty
// config until GetConfig is called again.
void NightmareIapService::ForgetCaches() {
    Config() = ConfigCache{};
    PackWindow() = WindowCache{};
    NightmareWindow() = WindowCache{};
}
