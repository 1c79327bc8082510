/*
 * Prints the candies a won level earned, as the difference between the counts read at LevelStarted
 * and LevelEnded.
 */
#include "HostHalloween.h"

#include <fmt/format.h>

#include "HostSupport.h"
#include "events/HalloweenPayload.h"
#include "events/streaks/season_pass/HalloweenService.h"

namespace tanglory {
namespace {

int32_t Candies() {
    const HalloweenPayload* payload = HalloweenService::FindPayload();
    return payload ? payload->candies : 0;
}

}  // namespace

void HalloweenCandyLines::LevelStarted() { before_ = Candies(); }

void HalloweenCandyLines::LevelEnded(bool won) {
    const int32_t after = Candies();
    if (won && after > before_)
        Print(fmt::format("halloween: +{} candies ({}), stage {}", after - before_, after,
                          HalloweenService::ConvertToStage(after)));
    // Stored after a loss too, so the baseline is the current count whatever the result.
    before_ = after;
}

}  // namespace tanglory
