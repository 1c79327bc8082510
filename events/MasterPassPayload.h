#pragma once
// The season pass's saved cycle record, kept by the live-ops event framework under the event id
// "master_pass". A plain record: the home screen reads it as well as the pass.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/json/Record.h"
#include "platform/time/DateTime.h"

// The saved state of the current pass cycle.
struct MasterPassPayload {
    int32_t tokens = 0;
    int32_t eventId = 0;  // pass skin: 0 main, 1 Festive, 2 Summer, 3 Halloween
    int32_t bankTokens = 0;
    bool isInitialized = false;
    bool joinedSession = false;
    bool startedSession = false;
    bool endedSession = false;
    int64_t lastLoginUnixTime = 0;
    int64_t endEventUnixTime = 0;
    bool purchasePremiumPass = false;
    bool isChangeByCardSeason = false;
    std::vector<int32_t> freeStageClaimed;
    std::vector<int32_t> premiumStageClaimed;
    std::vector<int32_t> freeStageClaimedAfterStartCardAlbum;
    std::vector<int32_t> premiumStageClaimedAfterStartCardAlbum;

    // The cycle counts as over three seconds before its end.
    bool EndSessionByTime() const { return lastLoginUnixTime >= endEventUnixTime - 3; }
    // The device clock reached the cycle's end.
    bool IsRealtimeEndSession() const {
        return platform::DateTime::UtcNow().ToUnixTimeSeconds() >= endEventUnixTime;
    }

    // Ten bank tokens are worth 150 coins, at most the cycle's MaxBankCoin.
    int32_t BankCoin() const;

    // The stage is in one of the track's claim lists (the card-album list counts as well).
    bool IsStageClaimed(int32_t stage, bool premium) const {
        const auto in = [stage](const std::vector<int32_t>& list) {
            return std::find(list.begin(), list.end(), stage) != list.end();
        };
        return premium ? in(premiumStageClaimed) || in(premiumStageClaimedAfterStartCardAlbum)
                       : in(freeStageClaimed) || in(freeStageClaimedAfterStartCardAlbum);
    }
};
PLATFORM_RECORD(MasterPassPayload, tokens, eventId, bankTokens, isInitialized, joinedSession, startedSession,
                endedSession, lastLoginUnixTime, endEventUnixTime, purchasePremiumPass, isChangeByCardSeason,
                freeStageClaimed, premiumStageClaimed, freeStageClaimedAfterStartCardAlbum,
                premiumStageClaimedAfterStartCardAlbum)
