#include "home/screen/HomeEntries.h"

#include <algorithm>
#include <utility>
#include <vector>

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
    std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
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

std::optional<bool> IsPayloadAbsentOrEnded(const std::string& eventId) {
    std::function<bool()> answer;
    Registered().ForEach([&](const std::string&, const HomeEntry& entry) {
        if (!answer && entry.isPayloadAbsentOrEnded && entry.sessionEventId == eventId)
            answer = entry.isPayloadAbsentOrEnded;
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

void BuildRight(HomeEntryBuild& build, int32_t from, int32_t to) {
    for (const auto& placed : InRange(&HomeEntry::buildRight, from, to)) placed.step.run(build);
}

void BuildOnPlay(platform::GameObject& play, ButtonPlayHome& button) {
    Registered().ForEach([&](const std::string&, const HomeEntry& entry) {
        if (entry.buildOnPlay) entry.buildOnPlay(play, button);
    });
}

}  // namespace HomeEntries
