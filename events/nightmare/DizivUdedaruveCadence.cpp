/*
 * Decides, from the payload and configuration passed in, when a nightmare level is due, and moves
 * the payload through its states. A join opens the bookkeeping, normal wins raise a counter up to
 * the configured threshold, starting a nightmare resets that counter and moves on to the next
 * threshold, and finishing or recovering lets counting resume. Nothing is kept here between calls,
 * so changes last only if the caller saves the payload.
 */
#include "events/nightmare/DizivUdedaruveCadence.h"

bool DizivUdedaruveCadence::IsNextLevelNightmare(const Payload* payload, const Config* config) {
    if (payload == nullptr || config == nullptr) return false;
    if (!payload->joined || payload->hasNightmareInProgress) return false;
    // With the default cadence 0, 2, 3, 4, 5 the first nightmare is due right after joining, the
    // second after 2 normal wins, and from the fifth on each needs 5.
    return payload->normalWinsSinceLastNightmare >= config->GetRequiredNormalWins(payload->nightmaresPlayed);
}

void DizivUdedaruveCadence::OnNormalLevelWon(Payload* payload, const Config* config) {
    if (payload == nullptr || config == nullptr) return;
    if (!payload->joined || payload->hasNightmareInProgress) return;
    // Once a nightmare is due the count stays at the threshold: the next nightmare's own count
    // starts at 0 anyway, and a count past the threshold would only inflate the home path.
    if (IsNextLevelNightmare(payload, config)) return;
    ++payload->normalWinsSinceLastNightmare;
}

bool DizivUdedaruveCadence::TryStartNightmare(Payload* payload, const Config* config,
                                              int32_t& nightmareIndex) {
    nightmareIndex = 0;
    if (!IsNextLevelNightmare(payload, config)) return false;
    // Taken before the increment, so the first nightmare has index 0 while nightmaresPlayed
    // becomes 1. The count goes up at the start, not the end: a lost or interrupted nightmare
    // still moves the cadence on.
    nightmareIndex = payload->nightmaresPlayed;
    payload->hasNightmareInProgress = true;
    ++payload->nightmaresPlayed;
    payload->normalWinsSinceLastNightmare = 0;
    payload->inProgressNightmareIndex = nightmareIndex;
    payload->reviveCountInNightmare = 0;
    return true;
}

bool DizivUdedaruveCadence::TryGetInProgressNightmare(const Payload* payload, int32_t& nightmareIndex) {
    nightmareIndex = 0;
    if (payload == nullptr || !payload->joined || !payload->hasNightmareInProgress) return false;
    nightmareIndex = payload->inProgressNightmareIndex;
    return true;
}

void DizivUdedaruveCadence::FinishNightmare(Payload* payload) {
    if (payload != nullptr) payload->hasNightmareInProgress = false;
}

bool DizivUdedaruveCadence::RecoverInterruptedNightmare(Payload* payload) {
    if (payload == nullptr || !payload->hasNightmareInProgress) return false;
    payload->hasNightmareInProgress = false;
    return true;
}

int32_t DizivUdedaruveCadence::GetNextReviveCost(const Payload* payload, const Config* config) {
    if (payload == nullptr || config == nullptr) return 0;
    // The price must be read before OnRevived raises the count: with the default costs, count 0
    // gives 280, and 1 or more gives 380.
    return config->GetReviveCost(payload->reviveCountInNightmare);
}

void DizivUdedaruveCadence::OnRevived(Payload* payload) {
    if (payload != nullptr) ++payload->reviveCountInNightmare;
}

int32_t DizivUdedaruveCadence::GetLevelSlot(int32_t nightmareIndex, int32_t poolSize) {
    if (nightmareIndex < 0 || poolSize < 1) return 0;
    // A pool of 5 serves index 7 from slot 2.
    return nightmareIndex % poolSize;
}

bool DizivUdedaruveCadence::TryJoin(Payload* payload, int64_t nowUtcUnix, int32_t currentLevel) {
    // A second join is refused before anything is written, so it cannot wipe the counters of a
    // player who is already in.
    if (payload == nullptr || payload->joined) return false;
    payload->joinUtcUnix = nowUtcUnix;
    payload->joined = true;
    payload->joinConfirmed = false;
    payload->joinLevel = currentLevel;
    payload->inProgressNightmareIndex = 0;
    payload->reviveCountInNightmare = 0;
    payload->homeSlotsRevealed = false;
    payload->nightmaresPlayed = 0;
    payload->normalWinsSinceLastNightmare = 0;
    payload->hasNightmareInProgress = false;
    return true;
}

bool DizivUdedaruveCadence::IsProvisionalJoin(const Payload* payload) {
    return payload != nullptr && payload->joined && !payload->joinConfirmed;
}

bool DizivUdedaruveCadence::ConfirmJoin(Payload* payload, int64_t serverUtcUnix) {
    if (!IsProvisionalJoin(payload)) return false;
    // Replaces the join time TryJoin recorded with the server's. This works once: afterwards the
    // join is no longer provisional and a repeat returns false.
    payload->joinUtcUnix = serverUtcUnix;
    payload->joinConfirmed = true;
    return true;
}

DizivUdedaruveProvisionalJoinDecision DizivUdedaruveCadence::DecideProvisionalJoin(
    const Payload* payload, DizivUdedaruvePhase serverPhase) {
    if (!IsProvisionalJoin(payload)) return DizivUdedaruveProvisionalJoinDecision::None;
    return serverPhase == DizivUdedaruvePhase::Active ? DizivUdedaruveProvisionalJoinDecision::Confirm
                                                      : DizivUdedaruveProvisionalJoinDecision::Discard;
}

std::vector<DizivUdedaruveHomeSlot> DizivUdedaruveCadence::BuildHomeSlots(const Payload* payload,
                                                                          const Config* config,
                                                                          int32_t currentLevel,
                                                                          int32_t count) {
    std::vector<DizivUdedaruveHomeSlot> slots;
    if (count <= 0) return slots;
    slots.reserve(static_cast<size_t>(count));
    const bool joined = payload != nullptr && config != nullptr && payload->joined;
    // A projection only: a nightmare in progress is not looked at, the path shows what comes after.
    int32_t played = joined ? payload->nightmaresPlayed : 0;
    int32_t wins = joined ? payload->normalWinsSinceLastNightmare : 0;
    // Walks the cadence on local copies, so the payload stays unchanged. Only normal slots use up
    // a level number. With the default cadence, one nightmare played, one win since and level 130,
    // four slots read 130, Nightmare, 131, 132.
    for (int32_t i = 0; i < count; ++i) {
        if (!joined || wins < config->GetRequiredNormalWins(played)) {
            slots.push_back(DizivUdedaruveHomeSlot::Normal(currentLevel));
            ++currentLevel;
            ++wins;
        } else {
            slots.push_back(DizivUdedaruveHomeSlot::Nightmare());
            ++played;
            wins = 0;
        }
    }
    return slots;
}
