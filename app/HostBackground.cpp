/*
 * Decides which sessions include a trip to the background, carries the trip out against the
 * running engine, and tallies the printed lines. A trip moves one way through Planned, Returning
 * and Done: Leave runs the whole absence inside one call, then Poll, called on later frames, waits
 * out the settle time and reports. What the report says is gathered partly before the suspension
 * and partly after the wait, so the order of steps in the leave matters. The counting functions
 * work from the printed text alone, so the wording of the lines and the patterns that read them
 * must change together.
 */
#include "HostBackground.h"

#include <fmt/format.h>

#include <regex>

#include "HostSupport.h"
#include "ads/MediationManager.h"
#include "ads/startup/AppOpenAdManager.h"
#include "notifications/LocalNotificationService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Suspension.h"
#include "platform/engine/Time.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"

namespace tanglory {

std::optional<BackgroundPlan> PlanBackground(size_t sessionIndex) {
    const size_t block = sessionIndex / 3;
    // Index 4 is in block 1 at place 1, so it gets a trip: home, 9 minutes. Index 3 has place 0 in
    // the same block and gets none.
    if (sessionIndex % 3 != block % 3) return std::nullopt;
    BackgroundPlan plan;
    plan.where = block % 2 == 0 ? BackgroundPlan::Where::LevelEnd : BackgroundPlan::Where::Home;
    // Five lengths against two places: the pairing repeats only after ten blocks, so each length
    // comes up at both places.
    plan.minutes = kTripMinutes[block % std::size(kTripMinutes)];
    return plan;
}

struct BackgroundTrip::Impl {
    BackgroundPlan plan;
    enum class State { Planned, Returning, Done } state = State::Planned;
    double returnedAt = 0;
    bool appOpenShown = false, notificationsPlanned = false, saved = false;
    int32_t heartsBefore = 0;
    platform::Ref<AppOpenAdManager> appOpen;
    // The handler captures this, so the Impl must stay at one address while subscribed; the owner
    // holds it by pointer.
    platform::Delegate<> opened{[this] { appOpenShown = true; }};

    // Clearing the reference makes a second call harmless: Poll calls this when the trip ends and
    // the destructor calls it again.
    void Unsubscribe() {
        if (AppOpenAdManager* manager = appOpen.Get()) manager->OnAdOpenedEvent.Remove(opened);
        appOpen = {};
    }

    // Focus lost, pause; the suspension; resume, focus back: as a phone sends them.
    void LeaveAndReturn(At at) {
        platform::Engine* engine = platform::Engine::Current();
        if (!engine) {
            Print("tanglory: background: no engine runs; the trip is not taken");
            // Going straight to Done means no return line follows and the trip is not tried again.
            state = State::Done;
            return;
        }
        Print(fmt::format("background: {} min ({})", plan.minutes, at == At::Home ? "home" : at == At::WinPopup ? "win popup" : "lose popup"));
        if (AppOpenAdManager* manager = platform::FindObjectOfType<AppOpenAdManager>(true)) {
            appOpen = platform::Ref<AppOpenAdManager>(manager);
            manager->OnAdOpenedEvent.Add(opened);
        }
        const GameData* data = GameData::Instance();
        heartsBefore = data ? data->Heart() : 0;
        // Read before focus is lost, so a rebuild made by either the focus or the pause step
        // counts.
        const int32_t rebuildsBefore = LocalNotificationService::RebuildCount();
        engine->SetFocused(false);
        engine->SetPaused(true);
        // The pause kept the progress: the store holds the record as the player left it, durably.
        if (platform::DeviceStore* store = engine->Store(); store && data)
            saved = store->FlushedThrough(store->ChangeStamp()) && store->GetString(GameData::Key) == data->ToJson();
        // Taken before the resume, because PrintReturn reads the same flag later to tell whether
        // the return cleared the plan.
        notificationsPlanned = LocalNotificationService::RebuildCount() > rebuildsBefore &&
                               LocalNotificationService::RebuiltSinceEnter();
        platform::Suspend(*engine, plan.minutes * 60.0);
        engine->SetPaused(false);
        engine->SetFocused(true);
        // Stamped after the suspension, so the minutes away do not count towards the settle time.
        returnedAt = platform::Time::unscaledTimeAsDouble();
        state = State::Returning;
    }

    void PrintReturn() {
        const GameData* data = GameData::Instance();
        const bool cleared = !LocalNotificationService::RebuiltSinceEnter();
        Print(fmt::format("background: back, app open ad {}, notifications {}, progress {}, hearts {} -> {}",
                          appOpenShown ? "shown" : "not shown",
                          notificationsPlanned ? (cleared ? "rebuilt and cleared" : "rebuilt, not cleared")
                                               : "not rebuilt",
                          saved ? "saved" : "not saved", heartsBefore, data ? data->Heart() : 0));
    }
};

BackgroundTrip::BackgroundTrip(const BackgroundPlan& plan) : impl_(std::make_unique<Impl>()) {
    impl_->plan = plan;
}

BackgroundTrip::~BackgroundTrip() {
    // A trip dropped while its return still settles would otherwise leave the manager a handler
    // pointing into a freed Impl.
    impl_->Unsubscribe();
}

bool BackgroundTrip::Due(At at) const {
    if (impl_->state != Impl::State::Planned) return false;
    // Not while a full-screen ad shows: the player leaves the game, not the ad.
    if (MediationManager::IsShowingAds) return false;
    // A home trip goes at the level's end when that comes first.
    return at != At::Home || impl_->plan.where == BackgroundPlan::Where::Home;
}

void BackgroundTrip::Leave(At at) {
    // Only the state is checked here; the place and the ad rule are in Due, which the caller asks
    // first.
    if (impl_->state == Impl::State::Planned) impl_->LeaveAndReturn(at);
}

BackgroundTrip::Step BackgroundTrip::Poll() {
    Impl& i = *impl_;
    // Done covers both a trip not yet taken and one already over.
    if (i.state != Impl::State::Returning) return Step::Done;
    // The small tolerance keeps rounding in summed frame times from costing one more frame at
    // exactly the bound.
    if (platform::Time::unscaledTimeAsDouble() - i.returnedAt < kReturnSettleSeconds - 1e-9) return Step::Busy;
    i.PrintReturn();
    i.Unsubscribe();
    i.state = Impl::State::Done;
    return Step::Done;
}

void CountBackgroundLine(const std::string& line, std::map<std::string, int64_t>& counts) {
    // The digits keep the return line out: "background: 4 min (home)" adds one trip and 4 minutes,
    // "background: back, ..." does not match.
    static const std::regex leave(R"(^background: (\d+) min )");
    std::smatch match;
    if (std::regex_search(line, match, leave)) {
        ++counts["trips"];
        counts["minutes"] += std::stoll(match[1]);
    } else if (line.rfind("background: back, app open ad shown", 0) == 0) {
        ++counts["app open ads"];
    }
}

std::string BackgroundSummary(const std::map<std::string, int64_t>& counts) {
    // Looks keys up without inserting, as the map is const; a key never counted reads as 0.
    auto count = [&counts](const char* key) {
        const auto it = counts.find(key);
        return it == counts.end() ? int64_t(0) : it->second;
    };
    return fmt::format("summary background: {} trips, {} min, {} app open ads", count("trips"), count("minutes"),
                       count("app open ads"));
}

}  // namespace tanglory
