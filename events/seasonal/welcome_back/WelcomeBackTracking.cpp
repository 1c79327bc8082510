/*
 * Turns the gift popup's opening, closing and claim into analytics events, and names the placement
 * under which a step's rewards are granted. Open and Close both write to one shared feature entry,
 * which Prepare resets before each push, so a close does not rely on what the open left there.
 * Claim and Legacy leave that entry alone and pass their values with the event. The sends swallow
 * their errors, while the placement lookup throws to its caller.
 */
#include "events/seasonal/welcome_back/WelcomeBackTracking.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>

#include "analytics/Metricove.h"
#include "analytics/MetricoveParam.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/time/TimeSpan.h"
#include "remote_config/SDKManager.h"

namespace {

// Runs a send only while the analytics layer exists; nothing it throws reaches the gift.
void Emit(const std::function<void()>& send) {
    if (!Metricove::Exists()) return;
    try {
        send();
    } catch (...) {
        platform::Debug::LogWarning("[WelcomeBack] Tracking: " +
                                    platform::ExceptionMessage(std::current_exception()));
    }
}

// The feature entry set up for a popup opened by the home flow, its open counted as openIndex.
FeatureData* Prepare(int32_t openIndex) {
    FeatureData* feature = Metricove::Data().GetFeatureData(WelcomeBackTracking::Feature);
    if (!feature) return nullptr;
    feature->SetOpenType(FeatureData::OpenTypeEnum::Auto);
    feature->SetPlacement(FeaturePlacement::home_screen);
    feature->OpenIndex = openIndex;
    feature->ResetInspect();
    feature->ResetFirstActionLock();
    feature->FirstAction = FeatureAction::close;
    return feature;
}

}  // namespace

void WelcomeBackTracking::Open(int32_t openIndex) {
    Emit([openIndex] {
        FeatureData* feature = Prepare(openIndex);
        if (!feature) return;
        feature->SetStartOpenPopup();
        Metricove::PushFeatureOpen(Feature);
    });
}

void WelcomeBackTracking::Close(int32_t openIndex, bool claimed, bool inspected, platform::DateTime openedAt,
                                platform::DateTime closedAt) {
    Emit([=] {
        FeatureData* feature = Prepare(openIndex);
        if (!feature) return;
        // Must follow Prepare, which puts the first action back to close and clears the inspect
        // mark; set earlier, both values would be lost.
        feature->SetFirstAction(claimed ? FeatureAction::proceed : FeatureAction::close);
        if (inspected) feature->SetInspect();
        // The close event measures from the start to its own now: the start is set back by how
        // long the popup was up, so the duration is that of this showing.
        const platform::TimeSpan shown = !FeatureData::IsUnset(openedAt) && closedAt > openedAt
                                             ? closedAt - openedAt
                                             : platform::TimeSpan::Zero();
        // For example, a popup up for 20 s whose close is sent 1 s later gets a start 20 s before
        // the send, not 21. An unset opening time, or a clock that went backwards, gives a length
        // of zero.
        feature->StartOpenPopup = platform::DateTime::Now() - shown;
        Metricove::PushFeatureClose(Feature);
    });
}

// The service passes the record's tracking stage index as step, not the ticket's step. A first
// showing of 0, meaning none recorded, reports 0 hours.
void WelcomeBackTracking::Claim(int32_t step, int32_t participationIndex, int64_t firstShownUtc,
                                int64_t now) {
    Emit([=] {
        int64_t hours = 0;
        if (firstShownUtc >= 1 && now > firstShownUtc) {
            // A part hour counts as a whole one.
            hours = (now - firstShownUtc + 3599) / 3600;
            // Capped before the narrowing cast below, which could not hold a larger count.
            hours = std::min<int64_t>(hours, std::numeric_limits<int32_t>::max());
        }
        FeatureStageOverride values;
        values.TimeTakenOverride = static_cast<int32_t>(hours);
        values.ParticipationIndexOverride = participationIndex;
        Metricove::PushFeatureStage(Feature, std::to_string(step), values);
    });
}

void WelcomeBackTracking::Legacy(const std::string& name,
                                 const std::vector<std::pair<std::string, int64_t>>& parameters) {
    // Capturing by reference is fine here because Emit runs the send before it returns.
    Emit([&] {
        TrackingParameters values;
        values.reserve(parameters.size());
        for (const auto& [key, value] : parameters) values.emplace_back(key, TrackingValue(value));
        SDKManager::AddTrackingEvent(name, values);
    });
}

// The last step of either tier gets the same end name: step 3 of Long, step 1 of Short. The
// service asks for the name before it opens the reward transaction, so a throw here fails the
// claim with nothing granted.
std::string WelcomeBackTracking::ResourceEarnPlacement(WelcomeBackTier tier, int32_t step) {
    if (tier == WelcomeBackTier::Long) {
        if (step == 1 || step == 2) return "welcome_back_" + std::to_string(step);
        if (step == 3) return "welcome_back_end_event";
        throw std::out_of_range("The Welcome Back tier has no matching reward stage. (Parameter 'step')");
    }
    if (tier == WelcomeBackTier::Short) {
        if (step == 1) return "welcome_back_end_event";
        throw std::out_of_range("Short Welcome Back has one reward stage. (Parameter 'step')");
    }
    throw std::out_of_range("The Welcome Back tier has no matching reward stage. (Parameter 'step')");
}
