#pragma once
// What the level path asks of the nightmare leaderboard event: its home slots and their reveal
// mark, its start and end times, and the starter's flows. The path reads it through this seam so
// the event can be swapped for a scripted one; the default is the event's own source, which the
// event installs at boot. Without the event the path asks a source that answers nothing: every
// question's default below is that answer (plain levels, nothing scheduled), so a source
// overrides only what it knows.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/bus/Event.h"
#include "platform/engine/Routine.h"

// One position of the path as the event sees it.
struct DizivUdedaruveHomeSlot {
    bool IsNightmare = false;
    int32_t Level = 0;  // the level of a normal slot; a nightmare takes no level number

    static DizivUdedaruveHomeSlot Normal(int32_t level) { return {false, level}; }
    static DizivUdedaruveHomeSlot Nightmare() { return {true, 0}; }
    bool operator==(const DizivUdedaruveHomeSlot&) const = default;
};

class LevelHomeNightmare {
  public:
    virtual ~LevelHomeNightmare() = default;

    // One slot per path position for the current level, or none when the player is not in a
    // running event.
    virtual std::optional<std::vector<DizivUdedaruveHomeSlot>> GetHomeSlots(int32_t currentLevel,
                                                                            int32_t count);
    virtual bool IsHomeSlotsRevealed();
    virtual void MarkHomeSlotsRevealed();
    virtual void RecoverInterruptedNightmare();
    virtual bool CanJoin(int32_t level);
    virtual bool TryGetTimeUntilStart(int32_t level, double& seconds);
    virtual bool TryGetTimeUntilEnd(double& seconds);
    virtual bool IsWaitingForEndFlow();
    virtual bool CanRunEndFlow();

    // The home starter's visit bookkeeping and flows.
    virtual bool IsRunningEnd();
    virtual bool IsAutoEndBlockedThisVisit();
    virtual bool IsEndDeferredThisVisit();
    virtual platform::Routine RunStart();
    virtual platform::Routine RunEnd();
    virtual platform::Routine RunEndFromClick();

    platform::Event<> ServerStateRefreshed;
    platform::Event<> HomeIconStateChanged;

    // The source the path uses: the installed one, else the event's own, else one answering
    // nothing.
    static LevelHomeNightmare& Current();
    // Installs a source (tests); nullptr restores the event's own.
    static void Install(LevelHomeNightmare* source);
    // The event's own source (its wiring at boot); nullptr removes it.
    static void InstallDefault(LevelHomeNightmare* source);

  private:
    static inline LevelHomeNightmare* installed_ = nullptr;
    static inline LevelHomeNightmare* default_ = nullptr;
};
