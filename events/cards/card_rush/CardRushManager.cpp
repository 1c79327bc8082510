/*
 * Decides when the normal card rush applies and describes its session as text. A refresh in the
 * base class calls ResolveState and opens, updates or closes the saved session from the answer;
 * the running timer asks ShouldKeepSessionActive whether that session may stay. Both refuse while
 * the birthday override holds, so the normal session closes at the next refresh or keep test.
 */
#include "events/cards/card_rush/CardRushManager.h"

#include "events/cards/card_rush/CardRushBirthdayManager.h"

bool CardRushManager::IsJustStartedSession() const {
    return IsSessionJustStartFlagSet() && IsValidLoginTime() && HasActiveSession();
}

bool CardRushManager::IsBirthdayOverrideActive() const {
    const CardRushBirthdayManager* birthday = CardRushBirthdayManager::Find();
    return birthday && birthday->ShouldOverrideNormalCardRush();
}

bool CardRushManager::ResolveState(CardRushState& state) {
    state = {};
    if (!IsEnabledSystem() || !cardConfig || IsBirthdayOverrideActive()) return false;
    return CardRushService::TryGetActiveState(cardConfig, state);
}

bool CardRushManager::ShouldKeepSessionActive() {
    LoadCardConfig();
    if (!IsEnabledSystem() || !cardConfig || IsBirthdayOverrideActive() || !HasActiveSession()) return false;
    CardRushState state;
    if (!CardRushService::TryGetActiveState(cardConfig, state)) return false;
    const auto payload = Payload();
    // Being inside the saved window is not enough: if the season's end moves to noon of a session
    // day, the schedule's end no longer equals the saved 23:59:59 and the session ends, even
    // before noon.
    return payload && CardRushService::IsSameSessionWindow(payload->sessionStartUtcTicks, payload->sessionEndUtcTicks,
                                                           state.Start, state.End);
}

// Shows the state of the last refresh, while BuildPayloadSummary reads the saved record, so the
// two can differ.
std::string CardRushManager::BuildStateSummary() const {
    const CardRushState& state = CurrentState();
    return std::string("variant=") + CardRushVariantName(state.Variant) + ", start=" + state.Start.ToString("O") +
           ", end=" + state.End.ToString("O") + ", week=" + std::to_string(state.WeekNumber);
}

std::string CardRushManager::BuildPayloadSummary() const {
    const auto payload = Payload();
    if (!payload) return "null";
    return "active=" + Bool(payload->sessionActive) + ", justStarted=" + Bool(payload->sessionJustStarted) +
           ", key=" + payload->sessionWindowKey + ", start=" + FormatUtcTicks(payload->sessionStartUtcTicks) +
           ", end=" + FormatUtcTicks(payload->sessionEndUtcTicks) + ", week=" + std::to_string(payload->weekNumber) +
           ", lastLogin=" + std::to_string(payload->lastValidLoginUnixTime);
}

const char* CardRushVariantName(CardRushVariant variant) {
    switch (variant) {
        case CardRushVariant::None: return "None";
        case CardRushVariant::Normal: return "Normal";
        case CardRushVariant::Birthday: return "Birthday";
    }
    return "None";
}
