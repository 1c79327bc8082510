/*
 * Fans each game signal out to the registered events. Bootstrap hands static functions to the
 * signal sources; when a source fires, its function walks the registry and calls the matching
 * Handle method on each event. Whether the signal counts is left to the event, which checks its
 * own run record; only coin changes are filtered and converted here first.
 */
#include "events/swamp_quest/SwampQuestGameplayHooks.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "ads/RuzIRE.h"
#include "events/swamp_quest/SwampQuestLevelExitInterceptor.h"
#include "framework/events/CommonHook.h"

namespace {

template <class F>
void ForEachEvent(F&& handle) {
    // The first call may build the events. The loop walks the registry's own vector by reference,
    // so a handler must not add or reset events.
    for (const auto& swampEvent : SwampQuestRegistry::All()) handle(*swampEvent);
}

// The size of a coin change as a spend; a delta of the smallest int has no positive int32 value
// and counts as the largest.
int32_t SpentAmount(int32_t delta) {
    // Widened before negating: -50 gives 50, while -2147483648 gives 2147483648, which the next
    // line caps to 2147483647.
    const int64_t size = delta < 0 ? -static_cast<int64_t>(delta) : delta;
    return static_cast<int32_t>(std::min<int64_t>(size, std::numeric_limits<int32_t>::max()));
}

}  // namespace

void SwampQuestGameplayHooks::Bootstrap() {
    Shutdown();
    CommonHook::RegisterOnStartLevel(&SwampQuestGameplayHooks::OnStartLevel);
    CommonHook::RegisterOnLose(&SwampQuestGameplayHooks::OnLose);
    CommonHook::Home::RegisterOnHomeStart(&SwampQuestGameplayHooks::OnHomeStart, CommonHook::HomeStartPhase::Pre);
    GameConst::OnWinLevel.Add(&SwampQuestGameplayHooks::OnWinLevel);
    GameConst::OnChangeCoin.Add(&SwampQuestGameplayHooks::OnChangeCoin);
    RuzIRE::OnRewardedSucceeded.Add(&SwampQuestGameplayHooks::OnRewarded);
}

void SwampQuestGameplayHooks::Shutdown() {
    // Each registration in Bootstrap needs its removal here, or a repeated Bootstrap would count
    // one signal twice.
    CommonHook::UnregisterOnStartLevel(&SwampQuestGameplayHooks::OnStartLevel);
    CommonHook::UnregisterOnLose(&SwampQuestGameplayHooks::OnLose);
    CommonHook::Home::UnregisterOnHomeStart(&SwampQuestGameplayHooks::OnHomeStart);
    GameConst::OnWinLevel.Remove(&SwampQuestGameplayHooks::OnWinLevel);
    GameConst::OnChangeCoin.Remove(&SwampQuestGameplayHooks::OnChangeCoin);
    RuzIRE::OnRewardedSucceeded.Remove(&SwampQuestGameplayHooks::OnRewarded);
}

void SwampQuestGameplayHooks::OnStartLevel() {
    ForEachEvent([](SwampQuestEvent& swampEvent) { swampEvent.HandleStartLevel(); });
}

// Raised when the player gives a lost level up, so a loss counts once per given-up level.
void SwampQuestGameplayHooks::OnLose() {
    ForEachEvent([](SwampQuestEvent& swampEvent) { swampEvent.HandleLose(); });
}

void SwampQuestGameplayHooks::OnHomeStart() {
    ForEachEvent([](SwampQuestEvent& swampEvent) { swampEvent.HandleHomeEnter(); });
}

void SwampQuestGameplayHooks::OnWinLevel(LevelModeType) {
    ForEachEvent([](SwampQuestEvent& swampEvent) { swampEvent.HandleWin(); });
}

void SwampQuestGameplayHooks::OnChangeCoin(ChangeCoinArgs args) {
    // The flag decides, not the sign: a delta of 50 without IsAddition still counts as 50 spent.
    if (args.IsAddition || args.DeltaCoin == 0) return;
    const int32_t amount = SpentAmount(args.DeltaCoin);
    ForEachEvent([amount](SwampQuestEvent& swampEvent) { swampEvent.HandleCoinSpent(amount); });
}

// The count is saved without raising OnStateChanged, as with coins spent.
void SwampQuestGameplayHooks::OnRewarded(const std::string&) {
    ForEachEvent([](SwampQuestEvent& swampEvent) { swampEvent.HandleRewarded(); });
}
