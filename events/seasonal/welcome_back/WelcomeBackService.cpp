#include "events/seasonal/welcome_back/WelcomeBackService.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>

#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "events/seasonal/welcome_back/WelcomeBackConfigSO.h"
#include "events/seasonal/welcome_back/WelcomeBackRules.h"
#include "events/seasonal/welcome_back/WelcomeBackTracking.h"
#include "framework/time/TrustTimeProvider.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"

namespace {

std::string Message(const std::exception_ptr& error) {
    return platform::ExceptionMessage(error);
}


// Subscribers redraw or reschedule; one that throws must not undo what was already saved, nor
// turn a granted claim into a reported failure.
void Raise(const platform::Event<>& changed) {
    try {
        changed.Invoke();
    } catch (...) {
        platform::Debug::LogWarning("[WelcomeBack] Changed: " + Message(std::current_exception()));
    }
}

}  // namespace

bool WelcomeBackService::IsTimeTrusted() {
    if (!TrustTimeProvider::Exists()) return false;
    const TrustTimeProvider* provider = TrustTimeProvider::Instance();
    return provider && provider->IsTrusted();
}

int64_t WelcomeBackService::Now() {
    // The game's current time: the server's once trusted, until then the forward-only local
    // clock, so a clock set back cannot replay a day. Exists() first: reading the time must never
    // create the provider (and its requests) as a side effect, nor bring one back while the run is
    // shutting down; without one only the device clock is left.
    if (TrustTimeProvider::Exists()) {
        if (TrustTimeProvider* provider = TrustTimeProvider::Instance())
            return provider->Now().ToUnixTimeSeconds();
    }
    return platform::DateTimeOffset::UtcNow().ToUnixTimeSeconds();
}

WelcomeBackService::WelcomeBackService(const WelcomeBackConfigSO* config) : config_(config) {}

bool WelcomeBackService::PermanentNoAds() {
    if (RuzIRE::IsNoAds()) return true;
    const GameData* data = GameData::Instance();
    return data && data->isRemoveAds;
}

void WelcomeBackService::BeginVisit() {
    GameData* data = GameData::Instance();
    if (!data) return;
    const int64_t now = Now();
    // The record's last login is written after this call, so it still names the previous start.
    WelcomeBackRules::BeginVisit(data->WelcomeBack(), data->lastLoginUnixTime, now, now, IsTimeTrusted());
    RefreshConfig();
    Reconcile();
    GameData::Save(true);
}

void WelcomeBackService::RefreshConfig() {
    GameData* data = GameData::Instance();
    // A value accepted once (remote, in an earlier run) holds until a valid one replaces it, so an
    // offline start keeps the settings of the last good fetch.
    if (data) {
        shortConfig_ = WelcomeBackRemoteConfig::ParseOrKeep(data->welcomeBackShortConfigCache, shortConfig_);
        longConfig_ = WelcomeBackRemoteConfig::ParseOrKeep(data->welcomeBackLongConfigCache, longConfig_);
    }
    shortConfig_ =
        WelcomeBackRemoteConfig::ParseOrKeep(CV_Data::GetStringData(ShortKey).value_or(""), shortConfig_);
    longConfig_ =
        WelcomeBackRemoteConfig::ParseOrKeep(CV_Data::GetStringData(LongKey).value_or(""), longConfig_);
    if (data) {
        data->welcomeBackShortConfigCache = shortConfig_.ToJson();
        data->welcomeBackLongConfigCache = longConfig_.ToJson();
    }
}

void WelcomeBackService::Reconcile() {
    GameData* data = GameData::Instance();
    if (!data) return;
    WelcomeBackState& state = data->WelcomeBack();
    bool changed = WelcomeBackRules::RefreshLapse(state, Now(), false);
    changed = WelcomeBackRules::ResolveReturn(state, shortConfig_, longConfig_) || changed;
    changed = WelcomeBackRules::EnsureTrackingCycle(state) || changed;
    if (changed) GameData::Save(true);
    RefreshUserProperty();
    Raise(Changed);
}

void WelcomeBackService::TouchActivity() {
    GameData* data = GameData::Instance();
    if (!data) return;
    WelcomeBackRules::TouchActivity(data->WelcomeBack(), Now(), IsTimeTrusted());
    GameData::Save(true);
    RefreshUserProperty();
}

bool WelcomeBackService::CanPresent() const {
    const GameData* data = GameData::Instance();
    if (!config_ || !data || presentation_) return false;
    return WelcomeBackRules::AvailableStep(data->welcomeBack, Now()) > 0;
}

std::shared_ptr<WelcomeBackPresentation> WelcomeBackService::PreparePresentation() {
    if (!CanPresent()) return nullptr;
    GameData* data = GameData::Instance();
    const WelcomeBackState& state = data->WelcomeBack();
    const int32_t step = WelcomeBackRules::AvailableStep(state, Now());
    if (step < 1) return nullptr;
    auto ticket = std::make_shared<WelcomeBackPresentation>();
    ticket->data = data;
    ticket->cycleId = state.cycleId;
    ticket->tier = state.tier;
    ticket->step = step;
    presentation_ = ticket;
    return ticket;
}

void WelcomeBackService::MarkShown(const std::shared_ptr<WelcomeBackPresentation>& ticket) {
    GameData* data = GameData::Instance();
    if (!ticket || ticket != presentation_ || ticket->shown || !data || ticket->data != data) return;
    WelcomeBackState& state = data->WelcomeBack();
    if (state.firstShownUtc == 0) state.firstShownUtc = Now();
    WelcomeBackRules::EnsureTrackingCycle(state);
    ++state.trackingOpenIndex;
    ticket->openIndex = state.trackingOpenIndex;
    ticket->openedAt = platform::DateTime::Now();
    ticket->shown = true;
    GameData::Save(true);
    WelcomeBackTracking::Open(ticket->openIndex);
    Track("welcome_back_show", {{"offline_days", state.offlineDays}, {"current_step", ticket->step}});
}

void WelcomeBackService::MarkInspected(const std::shared_ptr<WelcomeBackPresentation>& ticket) {
    if (ticket && ticket->shown && !ticket->closed) ticket->inspected = true;
}

void WelcomeBackService::EndPresentation(const std::shared_ptr<WelcomeBackPresentation>& ticket) {
    if (!ticket) return;
    if (ticket->shown && !ticket->closed) {
        ticket->closed = true;
        WelcomeBackTracking::Close(ticket->openIndex, ticket->claimed, ticket->inspected, ticket->openedAt,
                                   platform::DateTime::Now());
    }
    if (ticket == presentation_) presentation_.reset();
}

bool WelcomeBackService::Claim(const std::shared_ptr<WelcomeBackPresentation>& ticket) {
    GameData* data = GameData::Instance();
    // A ticket of a replaced record (a cloud restore) is void: its step belongs to a state that
    // no longer exists.
    if (claiming_ || !ticket || ticket != presentation_ || !data || ticket->data != data) return false;
    WelcomeBackState& state = data->WelcomeBack();
    const int64_t now = Now();
    if (WelcomeBackRules::AvailableStep(state, now) != ticket->step || state.cycleId != ticket->cycleId)
        return false;

    claiming_ = true;
    // Cleared on every way out, a throw included.
    struct ClaimingGuard {
        bool& flag;
        ~ClaimingGuard() { flag = false; }
    } guard{claiming_};

    try {
        const WelcomeBackGift* gift = config_ ? config_->Gift(ticket->tier, ticket->step) : nullptr;
        if (!gift)
            throw platform::InvalidOperationException("Welcome Back has no gift for step " +
                                                      std::to_string(ticket->step) + ".");
        const std::vector<Reward> rewards = gift->Rewards(PermanentNoAds());
        const std::string placement = WelcomeBackTracking::ResourceEarnPlacement(ticket->tier, ticket->step);
        // The claim and its grant are one step of the record: a failure of either restores both.
        // What the tracking reports is read inside it, so nothing after it reads the record.
        WelcomeBackState claimed;
        data->CommitRewardMutation([&] {
            WelcomeBackRules::EnsureTrackingCycle(state);
            if (!WelcomeBackRules::Claim(state, ticket->cycleId, ticket->step, now))
                throw platform::InvalidOperationException(ClaimChangedMessage);
            RewardUtils::GrantRewards(rewards, "reward", placement, true, false, true);
            claimed = state;
        });

        try {
            RefreshUserProperty();
        } catch (...) {
            platform::Debug::LogWarning("[WelcomeBack] User property: " + Message(std::current_exception()));
        }

        ticket->claimedRewards = rewards;
        ticket->claimed = true;
        // Released, but still valid for EndPresentation, which reports the close.
        presentation_.reset();

        WelcomeBackTracking::Claim(claimed.trackingStageIndex, claimed.participationIndex,
                                   claimed.firstShownUtc, now);
        Track("welcome_back_claim", {{"step", ticket->step}});
        if (!claimed.IsActive()) {
            // A cycle claimed without a recorded first showing (a prepared developer state) counts
            // one day, not the days since 1970.
            int64_t days = 1;
            if (ticket->tier == WelcomeBackTier::Long && claimed.firstShownUtc > 0)
                days = std::max<int64_t>(1, WelcomeBackRules::UtcDay(now) - WelcomeBackRules::UtcDay(claimed.firstShownUtc) + 1);
            Track("welcome_back_complete", {{"total_days_to_complete", days}});
        }
    } catch (...) {
        platform::Debug::LogError("[WelcomeBack] Claim failed: " + Message(std::current_exception()));
        return false;
    }
    Raise(Changed);
    return true;
}

void WelcomeBackService::RefreshUserProperty() {
    if (Metricove::Exists()) Metricove::RefreshWelcomeBackUserProperty();
}

void WelcomeBackService::Track(const std::string& name,
                               const std::vector<std::pair<std::string, int64_t>>& parameters) {
    try {
        WelcomeBackTracking::Legacy(name, parameters);
    } catch (...) {
        platform::Debug::LogWarning("[WelcomeBack] Tracking " + name + ": " +
                                    Message(std::current_exception()));
    }
}
