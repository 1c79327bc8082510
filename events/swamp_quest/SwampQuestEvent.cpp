#include "events/swamp_quest/SwampQuestEvent.h"

#include <algorithm>
#include <utility>

#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "events/swamp_quest/SwampQuestTracking.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/TimeSpan.h"

using platform::DateTime;

// ---------------------------------------------------------------- the payload store

std::shared_ptr<SwampQuestState> EventPayloadStore::Load() {
    if (auto found = EventService::FindPayload<SwampQuestState>(_eventId)) return found;
    // A key that is there but did not read (logged by the payload service) would be overwritten by
    // the next save: the payload service's load keeps that text aside first and hands out a fresh
    // record. Without a key nothing is cached, so every load until the first save is a new record.
    const platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (store && store->HasKey(EventPayloadStorage::Key(_eventId)))
        return EventService::GetPayload<SwampQuestState>(_eventId);
    return std::make_shared<SwampQuestState>();
}

void EventPayloadStore::Save(const std::shared_ptr<SwampQuestState>& state) {
    EventService::SavePayload(_eventId, state);
}

// ---------------------------------------------------------------- trusted time

namespace {

// The trusted-time service when there is one; never creates it. Without an engine there is none,
// and nothing else is asked (a source may go away after the engine, at exit).
TrustTimeProvider* ExistingProvider() {
    if (!platform::Engine::Current()) return nullptr;
    if (TrustTimeProvider::Exists()) return TrustTimeProvider::Instance();
    if (!platform::FindObjectOfType<TrustTimeProvider>()) return nullptr;
    return TrustTimeProvider::Instance();
}

}  // namespace

SwampQuestTrustTimeSource::~SwampQuestTrustTimeSource() {
    if (!_subscribed) return;
    if (TrustTimeProvider* provider = ExistingProvider())
        provider->OnTrustedTime.Remove(platform::Delegate<>(this, &SwampQuestTrustTimeSource::Raise));
}

DateTime SwampQuestTrustTimeSource::Now() {
    EnsureSubscribed();
    TrustTimeProvider* provider = ExistingProvider();
    if (!provider) return DateTime::UtcNow();
    const DateTime trusted = provider->Now().UtcDateTime();
    if (trusted < DateTime::FromUnixTimeSeconds(MinValidUtcUnix)) return DateTime::UtcNow();
    return trusted;
}

platform::Event<>& SwampQuestTrustTimeSource::OnTrustedTime() {
    // Whoever listens wants the service's notification relayed.
    EnsureSubscribed();
    return _onTrustedTime;
}

void SwampQuestTrustTimeSource::EnsureSubscribed() {
    if (_subscribed) return;
    TrustTimeProvider* provider = ExistingProvider();
    if (!provider) return;
    provider->OnTrustedTime.Add(platform::Delegate<>(this, &SwampQuestTrustTimeSource::Raise));
    _subscribed = true;
}

void SwampQuestTrustTimeSource::Raise() { _onTrustedTime.Invoke(); }

// ---------------------------------------------------------------- the event

namespace {

DateTime PlusMinutes(DateTime at, int64_t minutes) {
    return at.AddTicks(minutes * platform::TimeSpan::TicksPerMinute);
}

// The run's seed: both halves of now's 100-ns tick count folded into 32 bits.
int32_t SeedOf(DateTime now) {
    const auto ticks = static_cast<uint64_t>(now.Ticks());
    return static_cast<int32_t>(static_cast<uint32_t>(ticks) ^ static_cast<uint32_t>(ticks >> 32));
}

enum class ClockObservation { Unchanged, Advanced, Shifted };

// The clock observed on a run's record. The record follows the clock at every look (a step back
// is measured from the latest reading); it is written back only once the clock has gone
// LastSeenSaveStepSeconds past the value last written, so a record observed every frame still
// reaches the store twice a minute and a restart compares the clock with a recent value. A step
// back beyond the rebase threshold shifts the run's times and is saved at once. Without a run
// there is nothing to keep, and the clock is only followed.
ClockObservation ObserveClock(SwampQuestState& state, const SwampQuestRules& rules, DateTime now,
                              std::optional<int64_t>& written) {
    if (!written) written = state.lastSeenNow;
    const bool shifted = SwampQuestClock::ObserveAndRebaseAt(state, rules, now);
    if (!state.HasRun()) return ClockObservation::Unchanged;
    if (shifted) return ClockObservation::Shifted;
    if (state.lastSeenNow - *written >= SwampQuestEvent::LastSeenSaveStepSeconds) return ClockObservation::Advanced;
    return ClockObservation::Unchanged;
}

}  // namespace

SwampQuestEvent::SwampQuestEvent(SwampQuestDefinition definition, std::shared_ptr<ISwampQuestStore> store,
                                 std::shared_ptr<ISwampQuestRemoteConfig> remoteConfig,
                                 std::shared_ptr<ITimeSource> timeSource, std::function<int32_t()> currentLevel)
    : _definition(std::move(definition)),
      _store(std::move(store)),
      _remoteConfig(std::move(remoteConfig)),
      _timeSource(std::move(timeSource)),
      _currentLevel(std::move(currentLevel)) {
    // The event keeps the source alive, so the clock may hold it plainly.
    if (ITimeSource* source = _timeSource.get()) _clock = SwampQuestClock([source] { return source->Now(); });
    ReloadConfig();
    if (_timeSource) {
        _trustedTimeHandler = platform::Delegate<>(this, &SwampQuestEvent::HandleTrustedTime);
        _timeSource->OnTrustedTime().Add(_trustedTimeHandler);
    }
}

SwampQuestEvent::~SwampQuestEvent() {
    if (_timeSource && _trustedTimeHandler) _timeSource->OnTrustedTime().Remove(_trustedTimeHandler);
}

std::optional<DateTime> SwampQuestEvent::EndFor(int32_t target) const {
    return SwampQuestTimer::GetEnd(const_cast<SwampQuestEvent*>(this), SwampQuestTimer::Target(target));
}

// ---- queries

int32_t SwampQuestEvent::CurrentLevel() const { return _currentLevel ? _currentLevel() : 0; }

bool SwampQuestEvent::IsRcEnabled() const { return _remoteConfig ? _remoteConfig->IsEnabled() : true; }

std::shared_ptr<SwampQuestState> SwampQuestEvent::State() {
    DateTime now;
    return Observe(now);
}

SwampQuestStatus SwampQuestEvent::Status() {
    DateTime now;
    auto state = Observe(now);
    if (_rules.ApplyTimeouts(*state, now)) Save(state, true);
    return _rules.GetStatus(*state, now, IsRcEnabled(), CurrentLevel(), _resultSeenThisSession);
}

bool SwampQuestEvent::IsIconVisible() { return SwampQuestRules::IsIconVisible(Status(), IsRcEnabled()); }

bool SwampQuestEvent::FinalJumpShownThisRun() {
    auto state = State();
    return _finalJumpShownSeed && state->HasRun() && state->seed == *_finalJumpShownSeed;
}

bool SwampQuestEvent::AutoStartShownThisWindow() {
    DateTime now;
    auto state = Observe(now);
    const auto window = _rules.GetCurrentWindowStart(now);
    return window && state->autoStartShownWindowUtc == SwampQuestTime::ToUnix(*window);
}

DateTime SwampQuestEvent::MilestoneDeadline() { return _rules.GetMilestoneDeadline(*State()); }

DateTime SwampQuestEvent::RunEnd() { return _rules.GetRunEnd(*State()); }

DateTime SwampQuestEvent::NextStartTime() {
    DateTime now;
    auto state = Observe(now);
    return _rules.GetNextStartTime(*state, now);
}

std::vector<int32_t> SwampQuestEvent::PlayerCounts() {
    auto state = State();
    return _rules.Tables().PlayerCounts(state->n1, state->winners);
}

std::optional<SwampQuestTier> SwampQuestEvent::Tier() {
    const int32_t tier = State()->tier;
    // A stored value outside the enumeration is no tier rather than an unnamed one.
    if (tier < static_cast<int32_t>(SwampQuestTier::S) || tier > static_cast<int32_t>(SwampQuestTier::C))
        return std::nullopt;
    return static_cast<SwampQuestTier>(tier);
}

int32_t SwampQuestEvent::VisibleProfiles(int32_t step) { return _rules.Tables().VisibleProfiles(step, Tier()); }

int32_t SwampQuestEvent::RewardPerWinner() { return _rules.GetRewardPerWinner(*State()); }

int32_t SwampQuestEvent::TotalReward() { return _rules.GetTotalReward(*State()); }

bool SwampQuestEvent::IsIntroTutorialDue(const SwampQuestState* state) {
    if (!state) return false;
    if (!state->firstRunDone) return true;
    return state->introTutorialRunUtc >= 1 && state->introTutorialRunUtc == state->runStartUtc;
}

// ---- commands

void SwampQuestEvent::ReloadConfig() {
    _rules = SwampQuestRules(_remoteConfig ? _remoteConfig->Load() : _definition.defaultConfig);
}

bool SwampQuestEvent::StartRun() {
    DateTime now;
    auto state = Observe(now);
    if (_rules.GetStatus(*state, now, IsRcEnabled(), CurrentLevel(), _resultSeenThisSession) !=
        SwampQuestStatus::Start)
        return false;
    const int32_t seed = SeedOf(now);
    const bool hadRun = state->HasRun();
    _rules.StartRun(*state, now, seed);
    state->participationIndex = std::max(0, state->participationIndex) + 1;
    // The intro tutorial belongs to the very first run only.
    state->introTutorialRunUtc = hadRun || state->firstRunDone ? 0 : state->runStartUtc;
    state->firstRunDone = true;
    state->autoStartShownWindowUtc = 0;
    _pendingPresentation = SwampQuestPresentation::None;
    _resultSeenThisSession = false;
    StartShownAfterLoseThisSession = false;
    PassedMilestoneDeadline.reset();
    Save(state, true);
    return true;
}

int32_t SwampQuestEvent::ClaimReward() {
    DateTime now;
    auto state = Observe(now);
    if (_rules.GetStatus(*state, now, IsRcEnabled(), CurrentLevel(), _resultSeenThisSession) !=
        SwampQuestStatus::RewardPending)
        return 0;
    // The claim is on record before anyone is paid, so a failing grant can never pay twice.
    state->rewardClaimed = true;
    _resultSeenThisSession = true;
    Save(state, true);
    return _rules.GetRewardPerWinner(*state);
}

void SwampQuestEvent::MarkLoseAnimShown() {
    auto state = State();
    if (!state->loseAnimPending) return;
    state->loseAnimPending = false;
    _resultSeenThisSession = true;
    Save(state, true);
}

void SwampQuestEvent::MarkResultSeenThisSession() {
    if (_resultSeenThisSession) return;
    _resultSeenThisSession = true;
    OnStateChanged.Invoke();
}

void SwampQuestEvent::MarkFinalJumpShown() {
    auto state = State();
    if (state->HasRun()) _finalJumpShownSeed = state->seed;
}

void SwampQuestEvent::MarkAutoStartShown() {
    DateTime now;
    auto state = Observe(now);
    const auto window = _rules.GetCurrentWindowStart(now);
    if (!window) return;
    state->autoStartShownWindowUtc = SwampQuestTime::ToUnix(*window);
    Save(state, false);
}

void SwampQuestEvent::MarkFirstRunTutorialShown() {
    auto state = State();
    if (state->firstRunDone && state->introTutorialRunUtc == 0) return;
    state->introTutorialRunUtc = 0;
    state->firstRunDone = true;
    Save(state, true);
}

void SwampQuestEvent::MarkStage2TutorialShown() {
    auto state = State();
    if (state->stage2TutorialShown) return;
    state->stage2TutorialShown = true;
    Save(state, true);
}

SwampQuestPresentation SwampQuestEvent::TakePendingPresentation() {
    return std::exchange(_pendingPresentation, SwampQuestPresentation::None);
}

void SwampQuestEvent::RecordFeatureShow(int64_t& firstShowUnix, int64_t& nowUnix) {
    DateTime now;
    auto state = Observe(now);
    nowUnix = SwampQuestTime::ToUnix(now);
    if (state->firstFeatureShowUtc < 1) {
        state->firstFeatureShowUtc = nowUnix;
        Save(state, false);
    }
    firstShowUnix = state->firstFeatureShowUtc;
}

// ---- game events

void SwampQuestEvent::HandleHomeEnter() {
    ReloadConfig();
    _pendingPresentation = SwampQuestPresentation::None;
    bool notify = false;
    // After the end popup, the next home entry forgets that the result was seen: a finished run in
    // its cooldown turns from Finished to Cooldown and the icon hides.
    if (_endShownThisSession) {
        _endShownThisSession = false;
        if (_resultSeenThisSession) {
            _resultSeenThisSession = false;
            notify = true;
        }
    }
    DateTime now;
    auto state = Observe(now);
    if (state->HasRun()) {
        _rules.HomeEnter(*state, now);
        Save(state, true);
        return;
    }
    if (notify) OnStateChanged.Invoke();
}

void SwampQuestEvent::HandleStartLevel() {
    DateTime now;
    auto state = Observe(now);
    if (!SwampQuestRules::IsCollectingScore(*state)) return;
    _rules.EnterLevel(*state, now);
    Save(state, true);
}

void SwampQuestEvent::HandleWin() {
    DateTime now;
    auto state = Observe(now);
    if (!SwampQuestRules::IsCollectingScore(*state)) return;
    const int32_t index = state->milestoneIndex;
    const int64_t clearedFrom = state->lastMilestoneUtc;
    const SwampQuestPresentation presentation = _rules.WinLevel(*state, now);
    if (presentation != SwampQuestPresentation::None) _pendingPresentation = presentation;
    const bool advanced = state->milestoneIndex > index;
    // The deadline the cleared milestone had, also when a protected level was won after it.
    if (advanced)
        PassedMilestoneDeadline =
            PlusMinutes(SwampQuestTime::FromUnix(clearedFrom), _rules.MilestoneMinutes(state->stage, index));
    Save(state, true);
    if (!advanced || state->result == SwampQuestResult::Lose) return;
    const int64_t nowUnix = SwampQuestTime::ToUnix(now);
    SwampQuestTracking::TrackStep(state.get(), clearedFrom, nowUnix);
    if (state->milestoneIndex > 7) SwampQuestTracking::TrackStage(state.get(), nowUnix);
}

void SwampQuestEvent::HandleLose() {
    DateTime now;
    auto state = Observe(now);
    if (!SwampQuestRules::IsCollectingScore(*state)) return;
    const SwampQuestPresentation presentation = _rules.LoseLevel(*state, now);
    if (presentation != SwampQuestPresentation::None) _pendingPresentation = presentation;
    Save(state, true);
}

void SwampQuestEvent::HandleCoinSpent(int32_t amount) {
    DateTime now;
    auto state = Observe(now);
    if (amount <= 0 || !SwampQuestRules::IsCollectingScore(*state)) return;
    SwampQuestRules::AddCoinSpent(*state, amount);
    Save(state, false);
}

void SwampQuestEvent::HandleRewarded() {
    DateTime now;
    auto state = Observe(now);
    if (!SwampQuestRules::IsCollectingScore(*state)) return;
    SwampQuestRules::AddRewarded(*state);
    Save(state, false);
}

void SwampQuestEvent::HandleTrustedTime() {
    auto state = Load();
    const ClockObservation seen = ObserveClock(*state, _rules, _clock.Now(), _lastSeenWritten);
    if (seen != ClockObservation::Unchanged) Save(state, seen == ClockObservation::Shifted);
}

// ---- developer operations

bool SwampQuestEvent::DebugApply(const DebugChange& change) {
    if (!platform::Application::isDevelopmentBuild() || !change) return false;
    DateTime now;
    auto state = Observe(now);
    if (!change(_rules, *state, now)) return false;
    _pendingPresentation = SwampQuestPresentation::None;
    _resultSeenThisSession = false;
    Save(state, true);
    return true;
}

void SwampQuestEvent::DebugReset() {
    if (!platform::Application::isDevelopmentBuild()) return;
    _pendingPresentation = SwampQuestPresentation::None;
    _resultSeenThisSession = false;
    Save(std::make_shared<SwampQuestState>(), true);
}

// ---- the record

std::shared_ptr<SwampQuestState> SwampQuestEvent::Load() {
    if (_store)
        if (auto state = _store->Load()) return state;
    return std::make_shared<SwampQuestState>();
}

std::shared_ptr<SwampQuestState> SwampQuestEvent::Observe(DateTime& now) {
    auto state = Load();
    // One reading of the clock serves the rebase and the caller's decision alike.
    now = _clock.Now();
    if (ObserveClock(*state, _rules, now, _lastSeenWritten) != ClockObservation::Unchanged) Save(state, false);
    return state;
}

void SwampQuestEvent::Save(const std::shared_ptr<SwampQuestState>& state, bool notify) {
    ++_saveCount;
    if (_store) _store->Save(state);
    if (state) _lastSeenWritten = state->lastSeenNow;
    if (notify) OnStateChanged.Invoke();
}
