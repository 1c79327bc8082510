#pragma once
// The opening session of a completed tier's chest: five draws, each granting one card of the
// album. The chest starts at its tier's star level and may climb a level with each draw (by the
// starting tier's chances), which makes the following draws rarer. The session is saved in the
// chest-drop payload after every step, so it survives restarts and daily resets; one still open
// when the app starts again is finished at the first join of that run, without presentation.
//
// Static, main thread only.
#include <cstdint>
#include <vector>

#include "events/cards/chest_drop/CardChestDropConfig.h"
#include "platform/bus/Event.h"

class CardConfigSO;
class CardUnitData;

class StartDropChestRuntime {
  public:
    // The placement of every card the chest drop grants.
    static constexpr const char* ChestDropClaimPlacement = "chest_drop";
    // The most draws a silent finish makes (a session never needs more than five).
    static constexpr int32_t MaxSilentDraws = 1000;

    // Opens a session of five draws for the chest (nothing without one). A session still open
    // is first finished silently, so its undrawn cards are granted rather than lost.
    static void StartSession(const CardChestDropConfig& config, const StarDropChestData* startChest);
    static bool HasActiveSession(const CardChestDropConfig& config);
    // The chest the session started with; nullptr without a session.
    static const StarDropChestData* GetStartingChest(const CardChestDropConfig& config);
    // The chest's star level now, at most 5.
    static int32_t GetCurrentStarLevel(const CardChestDropConfig& config);
    static int32_t GetRemainingDraws(const CardChestDropConfig& config);
    // Draws and grants one card; nullptr when no session is open, the session's chest is not in
    // the table (the session is closed) or the album had no card to give (the draw still counts).
    static CardUnitData* DrawOneCard(const CardChestDropConfig& config, CardConfigSO* cardConfig);
    // The session's stage event, once per session.
    static void TrackStageOnce(const CardChestDropConfig& config);
    // Finishes an open session without presentation: its stage event, then draws until it is
    // over (at most MaxSilentDraws). Answers the cards granted.
    static std::vector<CardUnitData*> ResolveInterruptedSessionOnBoot(const CardChestDropConfig& config,
                                                                      CardConfigSO* cardConfig);

    // Raised after a session was finished without presentation: the cards granted and the star
    // level the chest ended at.
    static inline platform::Event<const std::vector<CardUnitData*>&, int32_t> OnSessionFinishedSilently;
};
