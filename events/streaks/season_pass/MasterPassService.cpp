#include "events/streaks/season_pass/MasterPassService.h"

namespace {

std::optional<MasterPassPayload>& StoredPayload() {
    static std::optional<MasterPassPayload> payload;
    return payload;
}

}  // namespace

MasterPassPayload* MasterPassService::FindPayload() {
    auto& stored = StoredPayload();
    return stored ? &*stored : nullptr;
}

void MasterPassService::InstallPayloadForTests(std::optional<MasterPassPayload> payload) {
    StoredPayload() = std::move(payload);
}

bool MasterPassAccessPolicy::HasLivePremiumSession(const MasterPassPayload* payload, int64_t nowUnix) {
    return payload && payload->startedSession && payload->purchasePremiumPass && !payload->endedSession &&
           nowUnix < payload->endEventUnixTime;
}

bool MasterPassAccessPolicy::HasGoldenAccess(const MasterPassPayload* payload, int64_t nowUnix) {
    return payload && payload->eventId >= 0 && payload->eventId <= 3 &&
           HasLivePremiumSession(payload, nowUnix);
}

bool MasterPassAccessPolicy::HasMaxLivesAccess(const MasterPassPayload* payload, int64_t nowUnix) {
    return HasGoldenAccess(payload, nowUnix);
}
