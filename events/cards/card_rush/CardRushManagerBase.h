#pragma once
// What the two card rush managers share: the saved session record, the home-start refresh, the
// one-second session timer, the clock guard and the More flag sync. Each manager supplies how its
// state is found, its keep test for the timer and its clock (CardRushManager, CardRushBirthdayManager).
//
// A session record goes idle (nothing open) -> started (open, its announcement not shown) when a
// refresh finds a window other than the saved one -> shown (open) when the announcement consumes
// the just-started flag -> idle when the timer ends it, a refresh finds no state, or the manager is
// refreshed while switched off. A refresh inside the saved window keeps started or shown.
//
// The clock guard (lastValidLoginUnixTime): a clock behind it holds the session as it is: the
// announcement is not offered and the timer neither ends the session nor moves the guard; it keeps
// ticking until the clock passes the guard again or trusted time corrects it.
//
// A scene singleton kept across scene loads, switched by its remote boolean. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "events/EventService.h"
#include "events/cards/CardConfig.h"
#include "events/cards/card_rush/CardRushService.h"
#include "events/cards/card_rush/CardRushTypes.h"
#include "framework/events/CommonHook.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/bus/Event.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Routine.h"
#include "platform/time/TimeSpan.h"
#include "player_data/record/GameData.h"
#include "remote_config/CommonToggleManager.h"

template <class T, class TPayload>
class CardRushManagerBase : public CommonToggleManager<T> {
  public:
    static constexpr const char* CardConfigPath = "Configs/CardConfigSO";
    // The session timer's wait, seconds.
    static constexpr float SessionTimerWait = 1.f;

    // Loaded from CardConfigPath whenever it is not set.
    CardConfigSO* cardConfig = nullptr;

    // Raised on every timer tick and after a trusted-time refresh moved the guard.
    platform::Event<> OnTimerTickAction;
    // Raised when an open session was closed.
    platform::Event<> OnSessionEndAction;

    const CardRushState& CurrentState() const { return state_; }
    bool IsTimerRunning() const { return static_cast<bool>(timer_); }

    // The saved record, or nullptr.
    std::shared_ptr<TPayload> Payload() const { return EventService::FindPayload<TPayload>(TPayload::PayloadId); }

    // Switched on and the current state is active.
    bool IsAvailable() const { return this->IsEnabledSystem() && state_.IsActive(); }

    bool IsValidLoginTime() const {
        const auto payload = Payload();
        return !payload || CardRushService::IsValidLoginTime(payload->lastValidLoginUnixTime, GetLoginValidationNow());
    }
    bool HasActiveSession() const {
        const auto payload = Payload();
        return payload && CardRushService::IsSessionWindowActive(payload->sessionActive, payload->sessionStartUtcTicks,
                                                                 payload->sessionEndUtcTicks, SessionNow());
    }
    bool IsSessionJustStartFlagSet() const {
        const auto payload = Payload();
        return payload && payload->sessionJustStarted;
    }
    void ConsumeJustStartFlag() {
        const auto payload = Payload();
        if (!payload) return;
        payload->sessionJustStarted = false;
        EventService::SavePayload(TPayload::PayloadId, payload);
    }
    void MarkShownThisSession() { ConsumeJustStartFlag(); }

    bool TryGetTimeRemaining(platform::TimeSpan& remaining) const {
        remaining = platform::TimeSpan::Zero();
        const auto payload = Payload();
        if (!payload) return false;
        return CardRushService::TryGetSessionTimeRemaining(payload->sessionActive, payload->sessionEndUtcTicks,
                                                           SessionNow(), remaining);
    }

    // Resolves the state; opens or updates the session when there is one, else closes an open one.
    bool TryGetActiveState(CardRushState& state) {
        LoadCardConfig();
        if (ResolveState(state)) {
            UpdateActiveSession(state);
            return true;
        }
        state = {};
        if (ClearInactiveSession()) OnSessionEndAction.Invoke();
        return false;
    }

    void RefreshActiveState() {
        CardRushState state;
        TryGetActiveState(state);
        state_ = state;
        CardRushService::SyncMoreCardPackState();
    }

    // Whether the announcement should open now (isEntryToHome: the flow runs for entering the app).
    bool PrepareHomePopupSession(bool isEntryToHome) {
        RefreshActiveState();
        return CardRushService::ShouldShowHomePopupSession(IsSessionJustStartFlagSet(), isEntryToHome,
                                                           IsAvailable(), HasActiveSession(), IsValidLoginTime());
    }

    // Stops the timer; closes an open or just-started record (true) or finds nothing to close.
    bool ClearInactiveSession() {
        StopSessionTimer();
        const auto payload = Payload();
        if (!payload || (!payload->sessionActive && !payload->sessionJustStarted)) return false;
        payload->sessionActive = false;
        payload->sessionJustStarted = false;
        EventService::SavePayload(TPayload::PayloadId, payload);
        return true;
    }

    void EndSessionByTime() {
        const bool cleared = ClearInactiveSession();
        state_ = {};
        CardRushService::SyncMoreCardPackState();
        if (cleared) {
            platform::Debug::Log(std::string(LogTag()) + "session ended");
            OnSessionEndAction.Invoke();
        }
    }

    void TouchLastSeenLocalTime() {
        const auto payload = Payload();
        if (!payload) return;
        const int64_t before = payload->lastValidLoginUnixTime;
        if (!CardRushService::UpdateLastValidLoginTime(payload->lastValidLoginUnixTime)) return;
        // Once a second while a session runs: the store is flushed only as often as the guard needs.
        EventService::SaveGuardMove(TPayload::PayloadId, payload, before, payload->lastValidLoginUnixTime,
                                    guardFlushes_);
    }

    // Trusted time arrived: a guard of an open or just-started session follows it at once.
    void RefreshLastValidLoginTimeFromTrustedTime() {
        const auto payload = Payload();
        if (!payload || (!payload->sessionActive && !payload->sessionJustStarted)) return;
        if (!CardRushService::RefreshLastValidLoginTimeWhenTrusted(payload->lastValidLoginUnixTime,
                                                                   CardRushService::IsTrusted(),
                                                                   CardRushService::TrustedNow()))
            return;
        EventService::SavePayload(TPayload::PayloadId, payload);
        OnTimerTickAction.Invoke();
    }

    platform::DateTime GetLoginValidationNow() const { return CardRushService::LoginValidationNow(); }
    void SyncMoreCardPackState() { CardRushService::SyncMoreCardPackState(); }

    // The home-start hook (before the automatic popups, and again at the end of the home show).
    void OnHomeStartPrePopup() {
        EnsureTrustedTimeSubscription();
        RefreshActiveState();
    }

    void StartSessionTimer() {
        StopSessionTimer();
        timer_ = this->StartCoroutine(SessionTimerRoutine());
    }
    void StopSessionTimer() {
        if (timer_) this->StopCoroutine(timer_);
        timer_ = {};
    }

    // ---- diagnostics ----
    static std::string FormatUtcTicks(int64_t ticks) {
        if (ticks < 1) return "none";
        return platform::DateTime(ticks, platform::DateTimeKind::Utc).ToString("O");
    }
    static std::string BuildCardConfigSummary(const CardConfigSO* config) {
        if (!config) return "null";
        return "turnOn=" + Bool(config->IsTurnOnCardEvent()) + ", inEvent=" + Bool(config->IsInEvent()) +
               ", cardCollection=" + Bool(config->IsCardCollectionFeature()) +
               ", start=" + config->GetStartTimeEvent().ToString("O") + ", end=" + config->GetEndTimeEvent().ToString("O");
    }
    static std::string BuildTimeSummary() {
        return "trusted=" + Bool(CardRushService::IsTrusted()) +
               ", trustedNow=" + CardRushService::TrustedNow().ToString("O") +
               ", localNow=" + platform::DateTime::Now().ToString("O");
    }
    static std::string Bool(bool value) { return value ? "True" : "False"; }

    void OnDestroy() override {
        // The hooks are static lists: a destroyed manager leaves none behind, whatever its switch.
        if (hooksRegistered_) UnregisterHooks();
        StopSessionTimer();
        CommonToggleManager<T>::OnDestroy();
    }

  protected:
    // The variant's state at its now, without side effects.
    virtual bool ResolveState(CardRushState& state) = 0;
    // The timer's keep test.
    virtual bool ShouldKeepSession() = 0;
    // The now the saved window is compared with.
    virtual platform::DateTime SessionNow() const = 0;
    virtual void StoreWeek(TPayload& payload, int32_t week) = 0;
    virtual const char* LogTag() const = 0;

    void LoadCardConfig() {
        if (!cardConfig) cardConfig = CardConfig::Config();
    }

    void InitializeManager() override {
        CommonToggleManager<T>::InitializeManager();
        LoadCardConfig();
        if (!hooksRegistered_) {
            hooksRegistered_ = true;
            homeStartHook_ = CommonHook::Callback(this, &CardRushManagerBase::OnHomeStartPrePopup);
            CommonHook::Home::RegisterOnHomeStart(homeStartHook_, HomeStartPhase::PrePopup);
            this->OnStateFetched.Add(this, &CardRushManagerBase::OnSwitchFetched);
        }
        EnsureTrustedTimeSubscription();
    }

    void DeinitializeManager() override {
        CommonToggleManager<T>::DeinitializeManager();
        if (hooksRegistered_) UnregisterHooks();
        StopSessionTimer();
        CardRushService::SyncMoreCardPackState();
    }

    void UpdateActiveSession(const CardRushState& state) {
        auto payload = Payload();
        if (!payload) {
            payload = std::make_shared<TPayload>();
            EventService::SavePayload(TPayload::PayloadId, payload);
        }
        const bool same = CardRushService::IsSameSessionWindow(payload->sessionStartUtcTicks,
                                                               payload->sessionEndUtcTicks, state.Start, state.End);
        payload->sessionActive = true;
        if (!same || payload->sessionWindowKey.empty())
            payload->sessionWindowKey = CardRushService::BuildSessionKey(TPayload::PayloadId, state.Start, state.End);
        payload->sessionStartUtcTicks = CardRushService::ToUtcTicks(state.Start);
        payload->sessionEndUtcTicks = CardRushService::ToUtcTicks(state.End);
        StoreWeek(*payload, state.WeekNumber);
        CardRushService::UpdateLastValidLoginTime(payload->lastValidLoginUnixTime);
        if (!same) {
            payload->sessionJustStarted = true;
            platform::Debug::Log(std::string(LogTag()) + "session started: " + payload->sessionWindowKey);
        }
        EventService::SavePayload(TPayload::PayloadId, payload);
        StartSessionTimer();
    }

  private:
    platform::Routine SessionTimerRoutine() {
        return CardRushService::SessionTimer(
            {[this] { return IsValidLoginTime(); }, [this] { return ShouldKeepSession(); },
             [this] {
                 // The handle goes first: ending the session would otherwise stop this very routine.
                 timer_ = {};
                 EndSessionByTime();
             },
             [this] { TouchLastSeenLocalTime(); }, [this] { OnTimerTickAction.Invoke(); }},
            SessionTimerWait);
    }

    // A remote fetch re-evaluates at once, so a More flag left on by an earlier run is put right
    // before the first home start (a player who enters straight into a level would otherwise keep it).
    void OnSwitchFetched(bool, bool) {
        if (GameData::Instance()) RefreshActiveState();
    }

    void EnsureTrustedTimeSubscription() {
        // A provider made again (a new engine) is subscribed afresh.
        if (trustedSubscribed_ && trustedProvider_) return;
        TrustTimeProvider* provider = CardRushService::FindTrustTimeProvider();
        if (!provider) return;
        provider->OnTrustedTime.Add(this, &CardRushManagerBase::RefreshLastValidLoginTimeFromTrustedTime);
        trustedProvider_ = provider;
        trustedSubscribed_ = true;
    }

    void UnregisterHooks() {
        hooksRegistered_ = false;
        CommonHook::Home::UnregisterOnHomeStart(homeStartHook_);
        this->OnStateFetched.Remove(this, &CardRushManagerBase::OnSwitchFetched);
        if (trustedSubscribed_ && trustedProvider_)
            trustedProvider_->OnTrustedTime.Remove(this, &CardRushManagerBase::RefreshLastValidLoginTimeFromTrustedTime);
        trustedSubscribed_ = false;
        trustedProvider_ = {};
    }

    CardRushState state_;
    platform::RoutineHandle timer_;
    EventService::ClockGuardFlushes guardFlushes_;
    bool hooksRegistered_ = false;
    bool trustedSubscribed_ = false;
    platform::Ref<TrustTimeProvider> trustedProvider_;
    CommonHook::Callback homeStartHook_;
};
