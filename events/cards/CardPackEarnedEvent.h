#pragma once
// Sent on the global bus (platform::Bus) each time card packs join the waiting queue. The card
// door (CardConfig::AddCardPackWaitOpen) is its only sender.
#include <cstdint>
#include <string>

#include "player_data/record/CardPackType.h"

struct CardPackEarnedEvent {
    // The type the granting code asked for, and the one stored after richer variants replaced it.
    CardPackType RequestedType = CardPackType::None;
    CardPackType ResolvedType = CardPackType::None;
    int32_t Amount = 0;
    // Never null texts: a missing reason or placement is the empty text.
    std::string Reason;
    std::string Placement;
    // The stamp card counts this grant.
    bool ParticipatesInStampCard = false;
    // A grant that earns no stamp may still queue the stamp-card popup; only set together with
    // ParticipatesInStampCard as the granting code passed it.
    bool ShowStampCardPopup = false;
};
