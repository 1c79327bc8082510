/*
 * Decides whether the birthday card rush takes over from the normal one and, if so, which day
 * window its session gets. ResolveState and the keep test need both the override rule and an
 * active birthday day, while IsJustStartedSession needs the override rule plus an open session.
 * The rule is worked out anew on every call, so a changed switch or calendar shows at the next
 * question.
 */
#include "events/cards/card_rush/CardRushBirthdayManager.h"

#include "events/cards/card_rush/CardRushBirthdayService.h"
#include "events/cards/card_rush/CardRushManager.h"

bool CardRushBirthdayManager::IsJustStartedSession() const {
    return IsSessionJustStartFlagSet() && IsValidLoginTime() && HasActiveSession() && ShouldOverrideNormalCardRush();
}

bool CardRushBirthdayManager::ShouldOverrideNormalCardRush() const {
    const CardRushManager* normal = CardRushManager::Find();
    // A config set on this manager wins over the shared one. If both are null, collection below is
    // false and the override is off.
    const CardConfigSO* config = cardConfig ? cardConfig : CardConfig::Config();
    // Cheapest first: the box lifecycle is read only when everything else holds.
    const bool base = normal && normal->IsEnabledSystem() && EventService::IsCardRushEnabled();
    const bool birthday = IsEnabledSystem() && EventService::IsCardRushBirthdayEnabled();
    // This also gates the box lookup in the call below: && stops early, so no lifecycle text is
    // read while a switch is off.
    const bool collection = base && birthday && config && config->IsCardCollectionFeature();
    return CardRushBirthdayService::ShouldOverrideNormalCardRush(base, birthday, collection,
                                                                 collection && IsInsideBirthdayBox());
}

bool CardRushBirthdayManager::IsInsideBirthdayBox() const {
    return CardRushBirthdayService::TryIsInsideBirthdayBox(CardRushService::BirthdayNow());
}

bool CardRushBirthdayManager::ResolveState(CardRushState& state) {
    // Cleared before any test, so a false return never leaves the caller with an earlier window.
    state = {};
    platform::DateTime start;
    platform::DateTime end;
    if (!ShouldOverrideNormalCardRush()) return false;
    // The override alone is not enough. With the default calendars June 19 lies inside the box but
    // is no birthday day, so this fails and no state is given.
    if (!CardRushBirthdayService::TryGetBirthdayActiveWindow(CardRushService::BirthdayNow(), start, end)) return false;
    state = {CardRushVariant::Birthday, start, end, 0};
    return true;
}

bool CardRushBirthdayManager::ShouldKeepBirthdaySessionActive() {
    if (!ShouldOverrideNormalCardRush() || !HasActiveSession()) return false;
    platform::DateTime start;
    platform::DateTime end;
    if (!CardRushBirthdayService::TryGetBirthdayActiveWindow(CardRushService::BirthdayNow(), start, end)) return false;
    const auto payload = Payload();
    // Being on some birthday day is not enough: a session saved for June 18 is not kept on June
    // 20, because the window found now differs from the saved one.
    return payload && CardRushService::IsSameSessionWindow(payload->sessionStartUtcTicks, payload->sessionEndUtcTicks,
                                                           start, end);
}

std::string CardRushBirthdayManager::BuildStateSummary() const {
    const CardRushState& state = CurrentState();
    return std::string("variant=") + CardRushVariantName(state.Variant) + ", start=" + state.Start.ToString("O") +
           ", end=" + state.End.ToString("O");
}

std::string CardRushBirthdayManager::BuildPayloadSummary() const {
    const auto payload = Payload();
    if (!payload) return "null";
    return "active=" + Bool(payload->sessionActive) + ", justStarted=" + Bool(payload->sessionJustStarted) +
           ", key=" + payload->sessionWindowKey + ", start=" + FormatUtcTicks(payload->sessionStartUtcTicks) +
           ", end=" + FormatUtcTicks(payload->sessionEndUtcTicks) +
           ", lastLogin=" + std::to_string(payload->lastValidLoginUnixTime);
}
