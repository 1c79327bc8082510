#include "home/screen/HomeEntries.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "events/UserEventCycleSnapshot.h"
#include "home/screen/HomeFrame.h"
#include "home/screen/HomeLiveOps.h"

namespace {

// A step at its place; the stable sort keeps the registration order among equal places.
template <class StepT>
struct Placed {
    int32_t order;
    StepT step;
};

template <class StepT>
std::vector<Placed<StepT>> InRange(StepT HomeEntry::*member, int32_t from, int32_t to) {
    std::vector<Placed<StepT>> steps;
    HomeEntries::Registered().ForEach([&](const std::string&, const HomeEntry& entry) {
        const StepT& step = entry.*member;
        if (step.run && step.order >= from && step.order < to) steps.push_back({step.order, step});
    });
    std::stable_sort(steps.begin(), steps.end(),
                     [](const auto& a, const auto& b) { return a.order < b.order; });
    return steps;
}

}  // namespace

namespace HomeEntries {

Registry<std::string, HomeEntry>& Registered() {
    static Registry<std::string, HomeEntry> registry("HomeEntries");
    return registry;
}

bool Register(const std::string& id, HomeEntry entry) {
    return Registered().Add(id, std::move(entry));
}

bool Unregister(const std::string& id) {
    return Registered().Remove(id);
}

void Run(HomeFrame& frame, HomeEntry::Step HomeEntry::*step, int32_t from, int32_t to,
         const std::function<void(const HomeEntry::Step&)>& ran) {
    // The steps are copies: a step may unregister its entry while it runs.
    for (const auto& placed : InRange(step, from, to)) {
        placed.step.run(frame);
        if (ran) ran(placed.step);
    }
}

bool AnyHidesNoAdsButton() {
    bool hidden = false;
    Registered().ForEach([&](const std::string&, const HomeEntry& entry) {
        if (!hidden && entry.hidesNoAdsButton) hidden = entry.hidesNoAdsButton();
    });
    return hidden;
}

bool StartCollectionRewards(HomeFrame& frame) {
    // Copies: an animation's end may unregister its entry.
    std::vector<std::function<bool(HomeFrame&)>> rewards;
    Registered().ForEach([&](const std::string&, const HomeEntry& entry) {
        if (entry.collectionReward) rewards.push_back(entry.collectionReward);
    });
    bool started = false;
    for (const auto& reward : rewards) started = reward(frame) || started;
    return started;
}

std::optional<bool> PayloadAbsentOrEnded(const std::string& eventId) {
    std::function<bool()> answer;
    Registered().ForEach([&](const std::string&, const HomeEntry& entry) {
        if (!answer && entry.payloadAbsentOrEnded && entry.sessionEventId == eventId)
            answer = entry.payloadAbsentOrEnded;
    });
    if (!answer) return std::nullopt;
    return answer();
}

void Subscribe(HomeFrame& frame) {
    Registered().ForEach([&](const std::string&, const HomeEntry& entry) {
        if (entry.subscribe) entry.subscribe(frame);
    });
}

void Unsubscribe(HomeFrame& frame) {
    Registered().ForEach([&](const std::string&, const HomeEntry& entry) {
        if (entry.unsubscribe) entry.unsubscribe(frame);
    });
}

void Destroy(HomeFrame& frame) {
    Registered().ForEach([&](const std::string&, const HomeEntry& entry) {
        if (entry.destroy) entry.destroy(frame);
    });
}

void BuildFrame(HomeFrame& frame) {
    Registered().ForEach([&](const std::string&, const HomeEntry& entry) {
        if (entry.buildFrame) entry.buildFrame(frame);
    });
}

bool AnyHoldsHomeEntryBusy() {
    bool busy = false;
    Registered().ForEach([&](const std::string&, const HomeEntry& entry) {
        if (!busy && entry.holdsHomeEntryBusy) busy = entry.holdsHomeEntryBusy();
    });
    return busy;
}

bool AnyHoldsEntryPopup() {
    bool held = false;
    Registered().ForEach([&](const std::string&, const HomeEntry& entry) {
        if (!held && entry.holdsEntryPopup) held = entry.holdsEntryPopup();
    });
    return held;
}

void BuildLeft(HomeEntryBuild& build, int32_t from, int32_t to) {
    for (const auto& placed : InRange(&HomeEntry::buildLeft, from, to)) placed.step.run(build);
}

bool TapCoinOffers(HomeFrame& frame, std::function<void()> onClose) {
    std::function<void(HomeFrame&, std::function<void()>)> tap;
    Registered().ForEach([&](const std::string&, const HomeEntry& entry) {
        if (!tap && entry.coinOffersTap) tap = entry.coinOffersTap;
    });
    if (!tap) return false;
    tap(frame, std::move(onClose));
    return true;
}

bool CanOpenSession(const std::string& eventId, bool switchOn) {
    if (!switchOn) return false;
    HomeLiveOps& ops = HomeLiveOps::Current();
    if (!ops.IsPayloadAbsentOrEnded(eventId)) return false;
    UserEventCycleSnapshot snapshot;
    if (!ops.GetSnapshot(eventId, snapshot)) return false;
    const platform::DateTime now = ops.NowForEvent(eventId);
    return now >= snapshot.cycleStartLocal && now <= snapshot.cycleEndLocal;
}

void EventExpired(HomeFrame& frame, const std::string& eventId) {
    std::vector<std::function<void(HomeFrame&)>> handlers;
    Registered().ForEach([&](const std::string&, const HomeEntry& entry) {
        if (entry.eventExpired && entry.sessionEventId == eventId) handlers.push_back(entry.eventExpired);
    });
    for (const auto& handler : handlers) handler(frame);
}

bool ShowHomePopup(HomeFrame& frame) {
    std::vector<std::function<bool(HomeFrame&)>> popups;
    Registered().ForEach([&](const std::string&, const HomeEntry& entry) {
        if (entry.homePopup) popups.push_back(entry.homePopup);
    });
    for (const auto& popup : popups) {
        if (popup(frame)) return true;
    }
    return false;
}

void LeaveHome(HomeFrame& frame) {
    std::vector<std::function<void(HomeFrame&)>> refreshes;
    Registered().ForEach([&](const std::string&, const HomeEntry& entry) {
        if (entry.leaveHome) refreshes.push_back(entry.leaveHome);
    });
    for (const auto& refresh : refreshes) refresh(frame);
}

void BuildRight(HomeEntryBuild& build, int32_t from, int32_t to) {
    for (const auto& placed : InRange(&HomeEntry::buildRight, from, to)) placed.step.run(build);
}

void IdlePopup(HomeFrame& frame) {
    std::vector<std::function<void(HomeFrame&)>> popups;
    Registered().ForEach([&](const std::string&, const HomeEntry& entry) {
        if (entry.idlePopup) popups.push_back(entry.idlePopup);
    });
    for (const auto& popup : popups) popup(frame);
}

void BuildOnPlay(platform::GameObject& play, ButtonPlayHome& button) {
    Registered().ForEach([&](const std::string&, const HomeEntry& entry) {
        if (entry.buildOnPlay) entry.buildOnPlay(play, button);
    });
}

std::function<void()> OnScreen(HomeFrame& frame, void (*refresh)(HomeFrame&)) {
    return [self = platform::Ref<HomeFrame>(&frame), refresh] {
        if (HomeFrame* home = self.Get()) refresh(*home);
    };
}

}  // namespace HomeEntries
