/*
 * Moves notifications from the planned list to the delivered one as their fire times pass, and
 * answers questions about what was delivered. MergeDelivered first withdraws deliveries later than
 * the clock, then turns due items into records, empties the plan and prunes by age; SetPlanned
 * fills the plan again. The queries read only delivered records and used keys, so they are as
 * current as the last merge. Nothing here touches the device store: FromJson and ToJson only
 * convert.
 */
#include "notifications/LocalNotificationHistory.h"

#include <algorithm>
#include <exception>
#include <numeric>

#include "platform/engine/Debug.h"

namespace {

platform::DateTime LocalTimeOfTicks(int64_t ticks) {
    if (ticks < 0) ticks = 0;
    if (ticks > platform::DateTime::MaxTicks) ticks = platform::DateTime::MaxTicks;
    return platform::DateTime(ticks, platform::DateTimeKind::Local);
}

// Positions of `items` in increasing fire time, equal times in list order.
template <class T>
std::vector<size_t> ByFireTime(const std::vector<T>& items) {
    // Indices are sorted instead of items, so the list itself keeps its order and callers can
    // reach the originals.
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&items](size_t a, size_t b) { return items[a].fireTimeTicks < items[b].fireTimeTicks; });
    return order;
}

constexpr int32_t kRandom = static_cast<int32_t>(NotificationTier::Random);

}  // namespace

platform::DateTime DeliveredRecord::FireTime() const {
    return LocalTimeOfTicks(fireTimeTicks);
}

LocalNotificationHistory LocalNotificationHistory::FromJson(std::string_view text) {
    if (text.empty()) return {};
    try {
        LocalNotificationHistory history = platform::JsonUtility::FromJson<LocalNotificationHistory>(text);
        history.EnsureLists();
        return history;
    } catch (const std::exception& e) {
        platform::Debug::LogWarning(std::string("[LocalNotification] history unreadable, starting over: ") + e.what());
        return {};
    }
}

std::string LocalNotificationHistory::ToJson() const {
    return platform::JsonUtility::ToJson(*this);
}

void LocalNotificationHistory::MergeDelivered(platform::DateTime now) {
    EnsureLists();
    // Runs first so that a once key withdrawn here can be taken up again by a planned item due in
    // this same merge.
    DropFutureDelivered(now);
    const int64_t nowTicks = now.Ticks();

    std::vector<size_t> due;
    for (size_t i : ByFireTime(planned)) {
        if (planned[i].fireTimeTicks <= nowTicks) due.push_back(i);
    }
    // The new keys among the due ones: one pass over the used keys (thousands on a long-lived
    // install) rather than a lookup table of them all.
    std::unordered_set<std::string_view> fresh;
    for (size_t i : due) {
        if (!planned[i].onceKey.empty()) fresh.insert(planned[i].onceKey);
    }
    if (!fresh.empty()) {
        for (const std::string& key : onceKeys) fresh.erase(key);
    }
    for (size_t i : due) {
        const PlannedNotification& item = planned[i];
        delivered.push_back({item.fireTimeTicks, item.tier, item.id, item.onceKey});
        // The erase succeeds only for the first due item with a new key, which keeps onceKeys free
        // of duplicates: two due items with the unused key "a" give two records but one "a". The
        // set holds views into planned, so planned must stay unchanged until this loop ends.
        if (fresh.erase(item.onceKey) > 0) onceKeys.push_back(item.onceKey);
        // Items come in fire-time order, so the latest random one is what remains.
        if (item.tier == kRandom) lastRandomId = item.id;
    }
    // Items not yet due are dropped as well and leave no record.
    planned.clear();

    // Computed on ticks: a clock near the calendar's start has no "14 days before".
    const int64_t oldest = nowTicks - KeepDelivered.Ticks();
    // A record exactly 14 days old stays; one tick older goes.
    std::erase_if(delivered, [oldest](const DeliveredRecord& r) { return r.fireTimeTicks < oldest; });
}

void LocalNotificationHistory::DropFutureDelivered(platform::DateTime now) {
    const int64_t nowTicks = now.Ticks();
    std::vector<DeliveredRecord> removed;
    std::vector<DeliveredRecord> kept;
    for (DeliveredRecord& r : delivered) (r.fireTimeTicks > nowTicks ? removed : kept).push_back(std::move(r));
    if (removed.empty()) {
        delivered = std::move(kept);
        return;
    }
    delivered = std::move(kept);

    // These are views into delivered, which must not change while the set is in use.
    std::unordered_set<std::string_view> stillHeld;
    for (const DeliveredRecord& r : delivered) stillHeld.insert(r.onceKey);
    bool lastRandomRemoved = false;
    for (const DeliveredRecord& r : removed) {
        if (!r.onceKey.empty() && !stillHeld.contains(r.onceKey)) {
            // Each key is stored at most once, so erasing one match is enough.
            auto it = std::find(onceKeys.begin(), onceKeys.end(), r.onceKey);
            if (it != onceKeys.end()) onceKeys.erase(it);
        }
        if (r.tier == kRandom && r.id == lastRandomId) lastRandomRemoved = true;
    }
    if (!lastRandomRemoved) return;

    const DeliveredRecord* latest = nullptr;
    for (const DeliveredRecord& r : delivered) {
        // With >=, the record added later wins among equal fire times.
        if (r.tier == kRandom && (!latest || r.fireTimeTicks >= latest->fireTimeTicks)) latest = &r;
    }
    lastRandomId = latest ? latest->id : std::string();
}

void LocalNotificationHistory::SetPlanned(std::optional<std::vector<PlannedNotification>> plan) {
    planned = plan ? std::move(*plan) : std::vector<PlannedNotification>{};
}

std::optional<platform::DateTime> LocalNotificationHistory::LastSent() const {
    if (delivered.empty()) return std::nullopt;
    // The list is in order of addition, which need not be time order, so the last element cannot
    // simply be taken.
    int64_t latest = delivered.front().fireTimeTicks;
    for (const DeliveredRecord& r : delivered) latest = std::max(latest, r.fireTimeTicks);
    return LocalTimeOfTicks(latest);
}

std::map<platform::DateTime, NotificationTier> LocalNotificationHistory::LastTierByDay() const {
    std::map<platform::DateTime, NotificationTier> byDay;
    // Going through the records by time lets later ones overwrite earlier ones: deliveries at
    // 09:00 and 18:00 on one date leave the tier of the 18:00 one.
    for (size_t i : ByFireTime(delivered)) {
        const DeliveredRecord& r = delivered[i];
        byDay[r.FireTime().Date()] = static_cast<NotificationTier>(r.tier);
    }
    return byDay;
}

std::unordered_set<std::string> LocalNotificationHistory::DeliveredOnceKeys() const {
    return {onceKeys.begin(), onceKeys.end()};
}
