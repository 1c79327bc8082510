#pragma once
// The features' presence on the home screen. Each feature registers one entry at boot (from its
// own folder, called by the home screen's wiring): the scene objects it builds into the screen's
// template, its joins and its cycle processing on a home entry. An unregistered feature leaves
// nothing on the screen: no button, no join, no start.
//
// The screen's sequences are fixed (tests check them as a trace), so every step of an entry
// carries an order value: the place it takes among the screen's own steps of that sequence. The
// screen runs the entries whose orders lie in a range at the place of that range (see the
// sequences in HomeFrameTemplate.cpp and HomeFrameEntryEvents.cpp for the ranges); within a range
// the entries run by order, then by registration.
//
// A feature's calls to its services go through a seam of its own (HomeEntrySeam below), so a
// test can still record the whole entry's order with one fake deriving from several seams.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/bases/Registry.h"
#include "platform/bus/Event.h"
#include "platform/engine/Object.h"

class ButtonPlayHome;
class HomeFrame;

namespace platform {
class Button;
class GameObject;
}  // namespace platform

// What an entry builds its objects with: the screen, its left column, and the column's makers of a
// button (with its short label, hidden, laid out like every other column button) and of a notice
// dot in a button's corner (hidden until decided). The right column (the events' column) is given
// to the steps that build there.
struct HomeEntryBuild {
    HomeFrame& frame;
    platform::GameObject& leftColumn;
    std::function<platform::Button*(platform::GameObject& parent, const std::string& path, const char* name,
                                    const char* label)>
        button;
    std::function<platform::GameObject*(platform::Button& owner, const std::string& ownerPath,
                                        const char* name)>
        dot;
    platform::GameObject* rightColumn = nullptr;
};

struct HomeEntry {
    // One step of a fixed sequence at its place (order) in that sequence; the name is the step's
    // in the show's trace (the button refreshes).
    struct Step {
        Step() = default;
        Step(int32_t at, std::function<void(HomeFrame&)> fn, std::string traced = {})
            : order(at), run(std::move(fn)), name(std::move(traced)) {}
        int32_t order = -1;
        std::function<void(HomeFrame&)> run;
        std::string name;
    };
    struct BuildStep {
        BuildStep() = default;
        BuildStep(int32_t at, std::function<void(HomeEntryBuild&)> fn) : order(at), run(std::move(fn)) {}
        int32_t order = -1;
        std::function<void(HomeEntryBuild&)> run;
    };

    // The template: the screen's references to the feature's assets (set first, before any widget
    // is built), its objects in the left column, and on the Play button (while that is built).
    std::function<void(HomeFrame&)> buildFrame;
    BuildStep buildLeft;
    // Its objects in the right column ("RightButtons"), after the screen's own.
    BuildStep buildRight;
    std::function<void(platform::GameObject& play, ButtonPlayHome& button)> buildOnPlay;
    // The screen was made: the entry's set-up of its objects (HomeFrame::Awake).
    Step awake;
    // The screen goes: the entry lets go of what its set-up holds for it (HomeFrame::OnDestroy).
    std::function<void(HomeFrame&)> destroy;
    // The home entry: EnsureJoinAllEvent and ProcessEventsOnHomeEnter.
    Step join;
    Step process;
    // The end of sessions of the home entry's processing (HomeFrame::CheckEventEndSession).
    Step endSession;
    // The show's button refreshes, between the screen's own (HomeFrame::OnShow).
    Step refresh;
    // The show's button refreshes right after the home start's pre-popup phase.
    Step prePopupRefresh;
    // The show's progress animations, after the avatar update; one may hold the auto-popup gate
    // while it animates.
    Step showProgress;
    // The show's end-of-session checks, after the win streak's progression and before the auto
    // popups may fire (HomeFrame::OnShow).
    Step showEndSession;
    // The button refreshes when the home screen is opened again from the menu bar.
    Step reopen;
    // While the screen is enabled: the entry's hub subscriptions, made right after the screen's
    // own and removed with them.
    std::function<void(HomeFrame&)> subscribe;
    std::function<void(HomeFrame&)> unsubscribe;
    // The show's live-ops collection animations, after the screen's own: whether the entry started
    // one. One that starts counts itself in with HomeFrame::BeginLiveOpsCollectionProgress and out
    // with HomeFrame::MarkDoneLiveOpsCollectionProgress when it ends.
    std::function<bool(HomeFrame&)> collectionReward;
    // Whether the feature holds the home entry busy (HomeFrame::IsHomeEntryBusy): a claim of its
    // chain is showing.
    std::function<bool()> holdsHomeEntryBusy;
    // Whether a popup of the feature shows that the screen's popup on arriving from the entry
    // gives way to (HomeFrame::CheckShowPopupFromEntryToHome).
    std::function<bool()> holdsEntryPopup;
    // A feature that sells its own no-ads pass hides the screen's no-ads button while it answers
    // true.
    std::function<bool()> hidesNoAdsButton;
    // The tap on the screen's coin-offers icon: the feature that sells the coin offers opens its
    // popup; onClose runs when that popup closes.
    std::function<void(HomeFrame& frame, std::function<void()> onClose)> coinOffersTap;
    // The event whose session payload the entry keeps, and whether that payload is absent or its
    // session ended (the session-start rule's payload test, HomeLiveOps::IsPayloadAbsentOrEnded).
    std::string sessionEventId;
    std::function<bool()> payloadAbsentOrEnded;
    // The event sessionEventId names expired while the screen is enabled (the hub's expiry).
    std::function<void(HomeFrame&)> eventExpired;
    // The popup the entry opens by itself when the player reaches home (back from a level, or on
    // start); true when one was shown.
    std::function<bool(HomeFrame&)> homePopup;
    // The menu bar opens the shop or the story page: the entry's refresh on leaving home.
    std::function<void(HomeFrame&)> leaveHome;
    // The auto popups found no flow step to run: the entry's own popup on an idle home.
    std::function<void(HomeFrame&)> idlePopup;
};

namespace HomeEntries {

Registry<std::string, HomeEntry>& Registered();
// False, with an error line, when the id is already registered.
bool Register(const std::string& id, HomeEntry entry);
bool Unregister(const std::string& id);

// Runs the given step of every entry whose order for it lies in [from, to), by order; ran (when
// given) is told of each step after it ran.
void Run(HomeFrame& frame, HomeEntry::Step HomeEntry::*step, int32_t from, int32_t to,
         const std::function<void(const HomeEntry::Step&)>& ran = nullptr);
void Subscribe(HomeFrame& frame);
// Whether an entry hides the no-ads button (asked in registration order, up to the first yes).
bool AnyHidesNoAdsButton();
// Every entry's collection animation, in registration order (each runs whatever the others
// answered); whether one started.
bool StartCollectionRewards(HomeFrame& frame);
void Unsubscribe(HomeFrame& frame);
void Destroy(HomeFrame& frame);
void BuildFrame(HomeFrame& frame);
// Whether an entry holds the home entry busy (asked in registration order, up to the first yes).
bool AnyHoldsHomeEntryBusy();
// Whether an entry holds back the popup on arriving from the entry (registration order, up to the
// first yes).
bool AnyHoldsEntryPopup();
void BuildLeft(HomeEntryBuild& build, int32_t from, int32_t to);
// The coin-offers icon's tap, by the first entry (in registration order) that takes it; false when
// none does.
bool TapCoinOffers(HomeFrame& frame, std::function<void()> onClose);
// The payload test of the entry that keeps the event's session; none when no entry keeps it.
std::optional<bool> PayloadAbsentOrEnded(const std::string& eventId);
// The session-start rule of an offer on a home entry: its switch on, no live payload (none, or its
// session ended), a snapshot of its cycle, and the event's own now inside that cycle's window (both
// ends included). Asked through the seam in force.
bool CanOpenSession(const std::string& eventId, bool switchOn);
// The expiry of an event, to the entries that keep its session.
void EventExpired(HomeFrame& frame, const std::string& eventId);
// The popup of the first entry (in registration order) that shows one; false when none does.
bool ShowHomePopup(HomeFrame& frame);
// Every entry's refresh on leaving home, in registration order.
void LeaveHome(HomeFrame& frame);
void BuildRight(HomeEntryBuild& build, int32_t from, int32_t to);
// Every entry's popup on an idle home (no flow step to run), in registration order.
void IdlePopup(HomeFrame& frame);
void BuildOnPlay(platform::GameObject& play, ButtonPlayHome& button);

// The tap the timed offers share: nothing without a payload, the "not active" tooltip when the
// gate says no, the clock warning on a clock set back, else the offer's popup (as a home icon's
// purchase).
struct TimedOfferTapRule {
    std::function<bool()> hasPayload;
    std::function<bool()> gate;
    std::function<bool()> isValidLoginTime;
    std::string popup;
};
void TimedOfferTap(const TimedOfferTapRule& offer);

// A call of refresh on the screen while the screen lives; nothing once it is gone.
std::function<void()> OnScreen(HomeFrame& frame, void (*refresh)(HomeFrame&));

// The entry refreshes on a hub event while the screen is enabled: its subscribe adds, for each
// enabled screen, a handler that runs refresh on that screen, and its unsubscribe removes it. The
// handler is added after what the entry's subscribe already does, so an entry may refresh on
// several events, subscribed in the order they were given.
template <template <class...> class EventT, class... Args>
void RefreshOnHubEvent(HomeEntry& entry, EventT<Args...>& event, void (*refresh)(HomeFrame&)) {
    auto handlers = std::make_shared<std::map<const HomeFrame*, platform::Delegate<Args...>>>();
    entry.subscribe = [previous = std::move(entry.subscribe), handlers, &event, refresh](HomeFrame& frame) {
        if (previous) previous(frame);
        platform::Delegate<Args...> handler([call = OnScreen(frame, refresh)](Args...) { call(); });
        event.Add(handler);
        (*handlers)[&frame] = std::move(handler);
    };
    entry.unsubscribe = [previous = std::move(entry.unsubscribe), handlers, &event](HomeFrame& frame) {
        if (previous) previous(frame);
        const auto it = handlers->find(&frame);
        if (it == handlers->end()) return;
        event.Remove(it->second);
        handlers->erase(it);
    };
}
// The warning a tap gives on a device clock set back.
void ShowClockWarning();

}  // namespace HomeEntries

// A feature's hold on its own objects on the screen: each is looked up by its path the first time
// on a screen, then held while it stays under that screen, so a refresh that runs on every show
// walks no path. An object is known by an address the feature owns for it (its name constant, its
// table row). A miss is not held: the object may be built later.
class HomeObjects {
  public:
    platform::GameObject* In(HomeFrame& frame, const void* key, std::initializer_list<std::string_view> path);

  private:
    struct Held {
        const void* key = nullptr;
        platform::Ref<HomeFrame> frame;
        platform::Ref<platform::GameObject> object;
    };
    std::vector<Held> held_;
};

// A feature's seam to its own services for the home entry: the default forwards to the services;
// a test (or a benchmark) derives, overrides what it scripts or records, and installs it.
template <class Ops>
class HomeEntrySeam {
  public:
    virtual ~HomeEntrySeam() = default;

    static Ops& Current() {
        static Ops fallback;
        return installed_ ? *installed_ : fallback;
    }
    // nullptr restores the default.
    static void Install(Ops* ops) { installed_ = ops; }

  private:
    static inline Ops* installed_ = nullptr;
};
