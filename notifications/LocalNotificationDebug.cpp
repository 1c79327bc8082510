/*
 * Reshapes copies of planned notifications for the developer tools, keeps one armed test in the
 * device store and turns plans into text. Arm writes a copy as JSON and LoadArmed reads it back;
 * the three-argument WithArmedTest gives such a copy a new fire time through MakeTest and sorts it
 * into a plan. The functions share no state except the two store keys, and those that change the
 * store save it at once. Without a store, writes do nothing and LoadArmed gives none.
 */
#include "notifications/LocalNotificationDebug.h"

#include <algorithm>
#include <cstdlib>

#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/json/Record.h"
#include "platform/store/DeviceStore.h"

namespace {

platform::DeviceStore* Store() {
    return platform::Engine::CurrentStore();
}

// A stored tier outside the nine is shown as its number, as an enumeration's name would be.
std::string TierName(int32_t tier) {
    return NotificationTiers::IsDefined(tier) ? ToString(static_cast<NotificationTier>(tier))
                                              : std::to_string(tier);
}

std::string Format(const PlannedNotification& p, const char* timeFormat, const char* between) {
    return p.FireTime().ToString(timeFormat) + "  " + TierName(p.tier) + "  " + p.id + between + p.title;
}

}  // namespace

void LocalNotificationDebug::SetCompressed(bool value) {
    if (auto* store = Store()) {
        store->SetInt(PrefCompressed, value ? 1 : 0);
        store->Save();
    }
}

std::vector<PlannedNotification> LocalNotificationDebug::Apply(std::vector<PlannedNotification> plan,
                                                               platform::DateTime) {
    return plan;
}

std::vector<PlannedNotification> LocalNotificationDebug::WithArmedTest(std::vector<PlannedNotification> plan,
                                                                       platform::DateTime) {
    return plan;
}

std::vector<PlannedNotification> LocalNotificationDebug::WithArmedTest(
    std::vector<PlannedNotification> plan, const std::optional<PlannedNotification>& armed,
    platform::DateTime now) {
    std::optional<PlannedNotification> test = MakeTest(armed, now);
    // Without a test the plan goes back exactly as it came, not even sorted.
    if (!test) return plan;
    plan.push_back(std::move(*test));
    // The test was appended last, so a stable sort leaves it behind planned items with the same
    // tick; std::sort would promise no order among them.
    std::stable_sort(plan.begin(), plan.end(),
                     [](const PlannedNotification& a, const PlannedNotification& b) {
                         return a.fireTimeTicks < b.fireTimeTicks;
                     });
    return plan;
}

std::vector<PlannedNotification> LocalNotificationDebug::Compress(
    const std::vector<PlannedNotification>& plan, platform::DateTime exit, int32_t factor) {
    // A factor below 1 would divide by zero or turn the schedule around: it compresses nothing.
    if (factor < 1) factor = 1;
    std::vector<PlannedNotification> compressed;
    compressed.reserve(plan.size());
    for (const PlannedNotification& item : plan) {
        PlannedNotification copy = Clone(item);
        // Only the distance from exit shrinks: with factor 60, an item two hours after exit fires
        // two minutes after it. Division truncates toward zero, so distances of 119 and -119 ticks
        // become 1 and -1. Order is kept, but different times may end up equal.
        copy.fireTimeTicks = exit.Ticks() + (item.fireTimeTicks - exit.Ticks()) / factor;
        compressed.push_back(std::move(copy));
    }
    return compressed;
}

std::optional<PlannedNotification> LocalNotificationDebug::MakeTest(
    const std::optional<PlannedNotification>& source, platform::DateTime now) {
    if (!source) return std::nullopt;
    PlannedNotification test = Clone(*source);
    test.fireTimeTicks = now.Ticks() + TestDelay.Ticks();
    // MergeDelivered uses up the once key of a due item and skips an empty one, so a test
    // delivered with a blank key cannot use up its source's key.
    test.onceKey.clear();
    return test;
}

void LocalNotificationDebug::Arm(const PlannedNotification& source) {
    if (auto* store = Store()) {
        // There is one slot: arming again replaces the earlier test. The source's own fire time is
        // stored; MakeTest sets the real one when the test joins a plan.
        store->SetString(PrefArmedTest, platform::JsonUtility::ToJson(Clone(source)));
        store->Save();
    }
}

void LocalNotificationDebug::ClearArmed() {
    auto* store = Store();
    // Checking for the key first avoids a save when nothing is armed.
    if (store == nullptr || !store->HasKey(PrefArmedTest)) return;
    store->DeleteKey(PrefArmedTest);
    store->Save();
}

std::optional<PlannedNotification> LocalNotificationDebug::LoadArmed() {
    auto* store = Store();
    const std::string text = store ? store->GetString(PrefArmedTest) : std::string();
    if (text.empty()) return std::nullopt;
    // Only ArgumentException becomes none; an exception of an unrelated type reaches the caller.
    try {
        PlannedNotification armed = platform::JsonUtility::FromJson<PlannedNotification>(text);
        if (armed.id.empty()) return std::nullopt;
        return armed;
    } catch (const platform::ArgumentException&) {
        // Left in the store: the next entry's ClearArmed removes it.
        return std::nullopt;
    }
}

int32_t LocalNotificationDebug::SelectIndex(const std::vector<PlannedNotification>* preview,
                                            const std::optional<PlannedNotification>& previous) {
    if (preview == nullptr || preview->empty()) return -1;
    if (!previous) return 0;
    int32_t best = -1;
    uint64_t bestDistance = 0;
    for (size_t i = 0; i < preview->size(); ++i) {
        const PlannedNotification& item = (*preview)[i];
        // The fire time is left out of the match, because a fresh preview may have moved it; it
        // only decides between several matches. With previous at tick 100 and matches at 80 and
        // 110, the distances are 20 and 10, so the second wins.
        if (item.id != previous->id || item.tier != previous->tier || item.title != previous->title) continue;
        // Unsigned: two tick counts of any value are apart by less than 2^64.
        const uint64_t distance =
            item.fireTimeTicks >= previous->fireTimeTicks
                ? static_cast<uint64_t>(item.fireTimeTicks) - static_cast<uint64_t>(previous->fireTimeTicks)
                : static_cast<uint64_t>(previous->fireTimeTicks) - static_cast<uint64_t>(item.fireTimeTicks);
        // The first match must enter through best < 0, since no distance is below the initial 0.
        // Equal distances keep the earlier index.
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int32_t>(i);
            bestDistance = distance;
        }
    }
    // Falling back to 0 is valid because an empty preview has already returned -1.
    return best < 0 ? 0 : best;
}

std::string LocalNotificationDebug::FormatPlan(const std::vector<PlannedNotification>& plan) {
    if (plan.empty()) return "(empty)";
    std::string text;
    for (size_t i = 0; i < plan.size(); ++i) {
        // The break goes between items, not after the last; as FormatItem breaks before the title,
        // each item takes at least two lines.
        if (i > 0) text += '\n';
        text += FormatItem(plan[i]);
    }
    return text;
}

std::string LocalNotificationDebug::FormatItem(const PlannedNotification& p) {
    return Format(p, "MM-dd HH:mm", "\n    ");
}

std::string LocalNotificationDebug::FormatLogLine(const PlannedNotification& p) {
    return Format(p, "yyyy-MM-dd HH:mm", " | ");
}
