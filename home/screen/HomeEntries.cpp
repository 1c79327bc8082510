/*
 * Walks the registered home entries on behalf of the home screen: runs their ordered steps, asks
 * their yes/no hooks and passes screen events on, skipping hooks an entry left unset. Sorted
 * steps, set calls and payload tests are derived once per registry version and shared with the
 * walk that uses them; the remaining walks go straight over the registry. CanOpenSession decides
 * from the live-ops state whether an event may start, and HomeObjects remembers objects found in
 * the frame.
 */
#include "home/screen/HomeEntries.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "events/UserEventCycleSnapshot.h"
#include "home/screen/HomeFrame.h"
#include "home/screen/HomeLiveOps.h"
#include "platform/engine/GameObject.h"

namespace {

// A step at its place.
template <class StepT>
struct Placed {
    int32_t order;
    StepT step;
};
template <class StepT>
using PlacedList = std::vector<Placed<StepT>>;

// What the walks derive from the registry, kept until it changes: a home show runs a dozen
// sequences, and each would otherwise walk every entry and copy and sort its steps again. The
// lists are shared, so a sequence that is running keeps its own while a step changes the registry
// (a step may unregister its entry, or others, while it runs).
struct Derived {
    uint64_t version = 0;
    // Keyed by pointer to member; a list is added the first time its kind of step is asked for.
    std::vector<std::pair<HomeEntry::Step HomeEntry::*, std::shared_ptr<const PlacedList<HomeEntry::Step>>>> steps;
    std::vector<std::pair<HomeEntry::BuildStep HomeEntry::*, std::shared_ptr<const PlacedList<HomeEntry::BuildStep>>>>
        buildSteps;
    // The payload test of each event kept, by the first entry (in registration order) that keeps it.
    std::shared_ptr<const std::unordered_map<std::string, std::function<bool()>>> payloads;
    // The set calls of one kind, by the kind's tag (see CallsOf).
    std::vector<std::pair<const void*, std::shared_ptr<const void>>> calls;
};

Derived& Cache() {
    static Derived derived;
    const uint64_t version = HomeEntries::Registered().Version();
    // A registry change empties everything at once. The reference returned stays valid, but its
    // contents go with the next call after a change, so callers copy the shared pointer before
    // running any hook.
    if (derived.version != version) {
        derived = Derived{};
        derived.version = version;
    }
    return derived;
}

template <class StepT>
std::shared_ptr<const PlacedList<StepT>> Sorted(StepT HomeEntry::*member) {
    auto list = std::make_shared<PlacedList<StepT>>();
    HomeEntries::Registered().ForEach([&](const HomeEntry& entry) {
        const StepT& step = entry.*member;
        // The step is copied with its function, so the list holds no reference into the registry.
        if (step.run) list->push_back({step.order, step});
    });
    // Stable: equal places keep the registration order.
    std::stable_sort(list->begin(), list->end(), [](const auto& a, const auto& b) { return a.order < b.order; });
    return list;
}

// The entries' steps of the member, sorted by place.
template <class StepT, class Lists>
std::shared_ptr<const PlacedList<StepT>> StepsOf(Lists& lists, StepT HomeEntry::*member) {
    // Pointers to member can only be compared for equality, so the few lists are searched in turn.
    for (const auto& [kept, list] : lists)
        if (kept == member) return list;
    return lists.emplace_back(member, Sorted(member)).second;
}

// The steps of the list whose places lie in [from, to), in order.
template <class StepT, class Fn>
void ForRange(const PlacedList<StepT>& list, int32_t from, int32_t to, Fn&& fn) {
    // With places 10, 20, 20, 30 and the range [20, 30), the search lands on the first 20, both
    // 20s run and 30 ends the loop. Ranges that meet at a bound therefore neither repeat nor skip
    // a step.
    auto it = std::lower_bound(list.begin(), list.end(), from,
                               [](const Placed<StepT>& placed, int32_t value) { return placed.order < value; });
    for (; it != list.end() && it->order < to; ++it) fn(it->step);
}

// The entries' calls of one kind (those set), in registration order.
template <auto Member>
auto CallsOf() {
    using Call = std::remove_cvref_t<decltype(std::declval<const HomeEntry&>().*Member)>;
    using List = std::vector<Call>;
    // Each Member instantiates its own tag, so the address identifies the kind; the value is never
    // read.
    static const char tag = 0;
    Derived& derived = Cache();
    // A matching tag implies the same Member and so the same List type, which is what makes the
    // cast back from void correct.
    for (const auto& [kind, list] : derived.calls)
        if (kind == &tag) return std::static_pointer_cast<const List>(list);
    auto list = std::make_shared<List>();
    HomeEntries::Registered().ForEach([&](const HomeEntry& entry) {
        if (entry.*Member) list->push_back(entry.*Member);
    });
    derived.calls.emplace_back(&tag, list);
    return std::shared_ptr<const List>(std::move(list));
}

}  // namespace

namespace HomeEntries {

Registry<std::string, HomeEntry>& Registered() {
    // Created on first use, so entries may register during static initialisation whatever the
    // order of the source files.
    static Registry<std::string, HomeEntry> registry("HomeEntries");
    return registry;
}

bool Register(const std::string& id, HomeEntry entry) {
    const bool added = Registered().Add(id, std::move(entry));
    // Drops lists derived from the previous version now instead of at the next walk.
    Cache();
    return added;
}

bool Unregister(const std::string& id) {
    // The derived lists go with the entry, so nothing it captured outlives it.
    const bool removed = Registered().Remove(id);
    Cache();
    return removed;
}

void Run(HomeFrame& frame, HomeEntry::Step HomeEntry::*step, int32_t from, int32_t to,
         const std::function<void(const HomeEntry::Step&)>& ran) {
    // This copy keeps the list alive while steps change the registry. A step whose entry is
    // unregistered midway still runs in this walk; the next Run no longer sees it.
    const auto steps = StepsOf(Cache().steps, step);
    ForRange(*steps, from, to, [&](const HomeEntry::Step& placed) {
        placed.run(frame);
        if (ran) ran(placed);
    });
}

bool AnyHidesNoAdsButton() {
    // Stops at the first yes, so later hooks may not be called; with no hook set the answer is
    // false.
    const auto calls = CallsOf<&HomeEntry::hidesNoAdsButton>();
    for (const auto& hides : *calls)
        if (hides()) return true;
    return false;
}

bool StartCollectionRewards(HomeFrame& frame) {
    // The list is the walk's own: an animation's end may unregister its entry.
    bool started = false;
    const auto calls = CallsOf<&HomeEntry::collectionReward>();
    // The call stands left of the || on purpose: swapped, the first reward that started would keep
    // the later ones from being called.
    for (const auto& reward : *calls) started = reward(frame) || started;
    return started;
}

std::optional<bool> PayloadAbsentOrEnded(const std::string& eventId) {
    Derived& derived = Cache();
    if (!derived.payloads) {
        auto payloads = std::make_shared<std::unordered_map<std::string, std::function<bool()>>>();
        Registered().ForEach([&](const HomeEntry& entry) {
            if (entry.payloadAbsentOrEnded) payloads->emplace(entry.sessionEventId, entry.payloadAbsentOrEnded);
        });
        derived.payloads = std::move(payloads);
    }
    // Held by copy because the test may change the registry, and the cache reset would otherwise
    // destroy the function while it runs.
    const auto payloads = derived.payloads;
    const auto it = payloads->find(eventId);
    // No value means no entry keeps this event, which differs from a test that answered false.
    if (it == payloads->end()) return std::nullopt;
    return it->second();
}

void Subscribe(HomeFrame& frame) {
    Registered().ForEach([&](const HomeEntry& entry) {
        if (entry.subscribe) entry.subscribe(frame);
    });
}

void Unsubscribe(HomeFrame& frame) {
    // Same order as Subscribe, not reversed: when an entry unsubscribes, those registered before
    // it already have.
    Registered().ForEach([&](const HomeEntry& entry) {
        if (entry.unsubscribe) entry.unsubscribe(frame);
    });
}

void Destroy(HomeFrame& frame) {
    Registered().ForEach([&](const HomeEntry& entry) {
        if (entry.destroy) entry.destroy(frame);
    });
}

void BuildFrame(HomeFrame& frame) {
    Registered().ForEach([&](const HomeEntry& entry) {
        if (entry.buildFrame) entry.buildFrame(frame);
    });
}

bool AnyHoldsHomeEntryBusy() {
    const auto calls = CallsOf<&HomeEntry::holdsHomeEntryBusy>();
    for (const auto& holds : *calls)
        if (holds()) return true;
    return false;
}

bool AnyHoldsEntryPopup() {
    const auto calls = CallsOf<&HomeEntry::holdsEntryPopup>();
    for (const auto& holds : *calls)
        if (holds()) return true;
    return false;
}

void BuildLeft(HomeEntryBuild& build, int32_t from, int32_t to) {
    // Left and right steps share one cache, told apart by the member, so their places are
    // independent.
    const auto steps = StepsOf(Cache().buildSteps, &HomeEntry::buildLeft);
    ForRange(*steps, from, to, [&](const HomeEntry::BuildStep& step) { step.run(build); });
}

bool TapCoinOffers(HomeFrame& frame, std::function<void()> onClose) {
    std::function<void(HomeFrame&, std::function<void()>)> tap;
    // The first entry with a tap wins. It is copied out and run after the walk, and a false result
    // means onClose was not called.
    Registered().ForEach([&](const HomeEntry& entry) {
        if (!tap && entry.coinOffersTap) tap = entry.coinOffersTap;
    });
    if (!tap) return false;
    tap(frame, std::move(onClose));
    return true;
}

bool CanOpenSession(const std::string& eventId, bool switchOn) {
    if (!switchOn) return false;
    HomeLiveOps& ops = HomeLiveOps::Current();
    // A session opens only when the event's payload is absent or ended, so one still running is
    // not opened again.
    if (!ops.IsPayloadAbsentOrEnded(eventId)) return false;
    UserEventCycleSnapshot snapshot;
    if (!ops.GetSnapshot(eventId, snapshot)) return false;
    const platform::DateTime now = ops.NowForEvent(eventId);
    // Both ends count: for a cycle from 10:00 to 12:00, exactly 12:00 still opens and a moment
    // later does not.
    return now >= snapshot.cycleStartLocal && now <= snapshot.cycleEndLocal;
}

void EventExpired(HomeFrame& frame, const std::string& eventId) {
    // Handlers are collected first, so one that changes the registry does not disturb the walk.
    // Entries sharing the event id all get their call.
    std::vector<std::function<void(HomeFrame&)>> handlers;
    Registered().ForEach([&](const HomeEntry& entry) {
        if (entry.eventExpired && entry.sessionEventId == eventId) handlers.push_back(entry.eventExpired);
    });
    for (const auto& handler : handlers) handler(frame);
}

bool ShowHomePopup(HomeFrame& frame) {
    // Registration order is the priority here: the first popup that reports true ends the search.
    const auto calls = CallsOf<&HomeEntry::homePopup>();
    for (const auto& popup : *calls)
        if (popup(frame)) return true;
    return false;
}

void LeaveHome(HomeFrame& frame) {
    const auto calls = CallsOf<&HomeEntry::leaveHome>();
    for (const auto& refresh : *calls) refresh(frame);
}

void BuildRight(HomeEntryBuild& build, int32_t from, int32_t to) {
    const auto steps = StepsOf(Cache().buildSteps, &HomeEntry::buildRight);
    ForRange(*steps, from, to, [&](const HomeEntry::BuildStep& step) { step.run(build); });
}

void IdlePopup(HomeFrame& frame) {
    // Unlike ShowHomePopup, an entry's popup does not stop the ones after it.
    const auto calls = CallsOf<&HomeEntry::idlePopup>();
    for (const auto& popup : *calls) popup(frame);
}

void BuildOnPlay(platform::GameObject& play, ButtonPlayHome& button) {
    Registered().ForEach([&](const HomeEntry& entry) {
        if (entry.buildOnPlay) entry.buildOnPlay(play, button);
    });
}

std::function<void()> OnScreen(HomeFrame& frame, void (*refresh)(HomeFrame&)) {
    // Captures a Ref instead of the raw frame, so a callback that fires after the frame is gone
    // does nothing.
    return [self = platform::Ref<HomeFrame>(&frame), refresh] {
        if (HomeFrame* home = self.Get()) refresh(*home);
    };
}

}  // namespace HomeEntries

// Finds an object by path once and then by key. A hit does not compare the path, so a key must
// stand for the same path on every call.
platform::GameObject* HomeObjects::In(HomeFrame& frame, const void* key,
                                      std::initializer_list<std::string_view> path) {
    auto held = std::find_if(held_.begin(), held_.end(), [key](const Held& item) { return item.key == key; });
    if (held != held_.end() && held->frame.Get() == &frame) {
        platform::GameObject* object = held->object.Get();
        // An object destroyed or moved out of the frame fails this test and is searched for again.
        if (object && object->transform().IsChildOf(&frame.transform())) return object;
    }
    platform::GameObject* found = frame.FindObject(path);
    // A failed search is not remembered, so an object created later is found by the next call.
    if (!found) return nullptr;
    // Takes the iterator that insert returns, since growing the vector can invalidate the old one.
    // An existing record is overwritten, which keeps one per key.
    if (held == held_.end()) held = held_.insert(held_.end(), Held{key, {}, {}});
    held->frame = platform::Ref<HomeFrame>(&frame);
    held->object = platform::Ref<platform::GameObject>(found);
    return found;
}
