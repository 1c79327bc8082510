#include "notifications/NotificationPlanner.h"

#include <string_view>

#include "notifications/NotificationCatalog.h"
#include "platform/engine/Debug.h"

namespace {

using platform::DateTime;
using platform::TimeSpan;

// A stored plan writes "no once key" as an empty text, so an empty key is no key here either.
bool HasOnceKey(const NotificationCandidate& c) { return c.OnceKey.has_value() && !c.OnceKey->empty(); }

bool OnceKeyFree(const NotificationCandidate& c, const std::unordered_set<std::string>& usedOnceKeys) {
    return !HasOnceKey(c) || usedOnceKeys.count(*c.OnceKey) == 0;
}

// True when a goes before b among candidates of one tier; equal ones keep their list order.
bool Precedes(const NotificationCandidate& a, const NotificationCandidate& b, bool timeBoxed) {
    if (timeBoxed) {
        if (a.EventEnd != b.EventEnd) return a.EventEnd < b.EventEnd;
        if (a.Duration != b.Duration) return a.Duration < b.Duration;
    }
    if (a.EligibleFrom != b.EligibleFrom) return a.EligibleFrom < b.EligibleFrom;
    return a.Order < b.Order;
}

}  // namespace

DateTime NotificationPlanner::Normalize(DateTime t) {
    const int32_t hour = t.Hour();
    if (hour < AllowedStartHour) return t.Date() + TimeSpan(AllowedStartHour * TimeSpan::TicksPerHour);
    if (hour < QuietStartHour) return t;
    return t.Date() + TimeSpan(TimeSpan::TicksPerDay + AllowedStartHour * TimeSpan::TicksPerHour);
}

bool NotificationPlanner::TryPick(const std::vector<NotificationCandidate>& all, DateTime t,
                                  const std::vector<bool>& used, const std::unordered_set<std::string>& usedOnceKeys,
                                  std::optional<NotificationTier> tierSentToday, const NotificationCandidate*& picked,
                                  NotificationTier& pickedTier) {
    picked = nullptr;
    // After a feature notification the rest of that day takes only less important tiers; after
    // a filler the day sets no limit. Random always remains, so a tier is always found.
    const bool limited = tierSentToday.has_value() && !NotificationTiers::IsFiller(*tierSentToday);
    const auto allowed = [&](NotificationTier tier) { return !limited || tier > *tierSentToday; };

    NotificationTier best = NotificationTier::Random;
    if (NotificationCatalog::IsMorning(t) && allowed(NotificationTier::Morning)) best = NotificationTier::Morning;
    std::vector<size_t> eligible;
    for (size_t i = 0; i < all.size(); ++i) {
        const NotificationCandidate& c = all[i];
        if ((i < used.size() && used[i]) || !OnceKeyFree(c, usedOnceKeys)) continue;
        if (!(c.EligibleFrom <= t && t < c.EligibleUntil)) continue;
        eligible.push_back(i);
        if (allowed(c.Tier) && c.Tier < best) best = c.Tier;
    }
    pickedTier = best;

    const bool timeBoxed = NotificationTiers::IsTimeBoxed(best);
    for (size_t i : eligible) {
        const NotificationCandidate& c = all[i];
        if (c.Tier != best) continue;
        // Strictly before: the first of equals in list order wins (a stable order).
        if (picked == nullptr || Precedes(c, *picked, timeBoxed)) picked = &c;
    }
    return true;
}

std::vector<PlannedNotification> NotificationPlanner::Plan(const PlannerInput& input) {
    std::vector<PlannedNotification> result;
    const std::vector<NotificationCandidate>& candidates = input.Candidates;
    std::vector<bool> used(candidates.size(), false);
    // A candidate without texts of its own and without a catalogue entry cannot be shown. It is
    // set aside before planning, so it neither takes a slot nor moves one, and losing it never
    // loses the plan.
    for (size_t i = 0; i < candidates.size(); ++i) {
        const NotificationCandidate& c = candidates[i];
        if ((!c.Title.has_value() || !c.Body.has_value()) && NotificationCatalog::TryGet(c.Id) == nullptr) {
            platform::Debug::LogWarning("[LocalNotification] candidate " + c.Id +
                                        " has no title or body and no catalogue entry: skipped");
            used[i] = true;
        }
    }
    std::unordered_set<std::string> usedOnceKeys = input.DeliveredOnceKeys;
    std::map<DateTime, NotificationTier> tierByDay = input.LastTierByDay;
    NotificationRandom rng(input.Seed);
    std::optional<std::string> avoidId = input.LastRandomId;

    DateTime t = input.Exit + FirstDelay;
    if (input.LastSent.has_value() && *input.LastSent + MinGap > t) t = *input.LastSent + MinGap;
    t = Normalize(t);
    const DateTime end = input.Exit + Horizon;

    while (static_cast<int32_t>(result.size()) < MaxPlanned && t < end) {
        std::optional<NotificationTier> tierSentToday;
        if (const auto day = tierByDay.find(t.Date()); day != tierByDay.end()) tierSentToday = day->second;

        const NotificationCandidate* picked = nullptr;
        NotificationTier pickedTier = NotificationTier::Random;
        TryPick(candidates, t, used, usedOnceKeys, tierSentToday, picked, pickedTier);

        // A more important candidate whose whole window lies before the next slot would be
        // missed: move this slot to the start of its window instead.
        const DateTime next = Normalize(t + MinGap);
        const NotificationCandidate* earlier = nullptr;
        for (size_t i = 0; i < candidates.size(); ++i) {
            const NotificationCandidate& c = candidates[i];
            if (used[i] || !OnceKeyFree(c, usedOnceKeys) || !(c.Tier < pickedTier)) continue;
            if (!(c.EligibleFrom > t && c.EligibleFrom < next) || c.EligibleUntil > next) continue;
            if (Normalize(c.EligibleFrom) != c.EligibleFrom) continue;
            if (earlier == nullptr || c.EligibleFrom < earlier->EligibleFrom) earlier = &c;
        }
        if (earlier != nullptr) {
            t = earlier->EligibleFrom;
            continue;
        }

        PlannedNotification item;
        item.tier = static_cast<int32_t>(pickedTier);
        item.fireTimeTicks = t.Ticks();
        if (picked != nullptr) {
            const size_t index = static_cast<size_t>(picked - candidates.data());
            // Set aside above when it has neither texts nor an entry.
            const NotificationEntry* entry = nullptr;
            if (!picked->Title.has_value() || !picked->Body.has_value()) entry = &NotificationCatalog::Get(picked->Id);
            item.id = picked->Id;
            item.title = picked->Title.has_value() ? *picked->Title : entry->Title;
            item.body = picked->Body.has_value() ? *picked->Body : entry->Body;
            if (HasOnceKey(*picked)) {
                item.onceKey = *picked->OnceKey;
                usedOnceKeys.insert(item.onceKey);
            }
            item.trackingName = picked->TrackingName.value_or(std::string());
            used[index] = true;
        } else {
            std::optional<std::string_view> avoid;
            if (avoidId.has_value()) avoid = *avoidId;
            item.id = NotificationCatalog::PickFillerId(pickedTier, input.IsIos, rng, avoid);
            const NotificationEntry& entry = NotificationCatalog::Get(item.id);
            item.title = entry.Title;
            item.body = entry.Body;
            if (pickedTier == NotificationTier::Random) avoidId = item.id;
        }
        result.push_back(std::move(item));
        tierByDay[t.Date()] = pickedTier;
        t = Normalize(t + MinGap);
    }
    return result;
}
