#pragma once
// The running level's boosters as the puzzle core sees them: the box row, the waiting area, the
// input gate and the level manager ask whether a booster holds the refill or the input, take the
// pieces the temporary box holds, and reset the boosters at a load. The level flow's booster
// manager answers, through the lookup it installs at boot (wiring::Gameplay); without one (a bare
// play area in a test, or no booster manager in the scene) there are no boosters.
#include <functional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "player_data/record/GameDataRecords.h"

class RuviPart;

class LevelBoosters {
  public:
    virtual ~LevelBoosters() = default;

    // The paint brush holds every refill of the box row and the waiting area while it recolours.
    virtual bool IsPaintBrushFreezingRefill() const = 0;
    // A booster is running: pieces take no taps.
    virtual bool IsLockByUsingBooster() const = 0;
    // The pieces the temporary box holds, and where it stands (the ghosts fly from there).
    virtual const std::vector<platform::Ref<RuviPart>>& GetTempParts() const = 0;
    virtual platform::Vector3 TempBoxPosition() const = 0;
    virtual void RemoveTempPart(RuviPart* part) = 0;
    virtual bool CanUsePlayerBooster(BoosterType type, bool showTooltip) = 0;
    // Runs a booster the player has just spent (the booster buttons' tap).
    virtual void UsePlayerBooster(BoosterType type) = 0;
    // The screen's layout: the broom sweeps at the waiting area's height; the temporary box's rest.
    virtual void InitPositionBroomSweep(float y) = 0;
    virtual void SetTempBoxOriginalPosition() = 0;
    // A level load starts without a booster under way.
    virtual void Reset() = 0;

    // The running level's boosters; none without a lookup or when it finds none.
    static LevelBoosters* Instance() { return lookup_ ? lookup_() : nullptr; }
    // Installs (or, with an empty function, removes) the lookup.
    static void SetLookup(std::function<LevelBoosters*()> lookup) { lookup_ = std::move(lookup); }

    // The add-slot booster's remote switch: the waiting row's plus button shows only while it is
    // on. Off until the level flow installs the boosters' switches.
    static bool IsAddSlotEnabled() { return addSlotSwitch_ && addSlotSwitch_(); }
    static void SetAddSlotSwitch(std::function<bool()> isOn) { addSlotSwitch_ = std::move(isOn); }

    // The booster buttons' remote switches: whether the button of a type shows. The level flow
    // installs the reader; each read takes the switches as they are now and answers from them, so
    // one layout of the bar sees one set. Without a reader no button shows.
    using ButtonSwitches = std::function<bool(BoosterType)>;
    static ButtonSwitches ReadButtonSwitches() { return buttonSwitches_ ? buttonSwitches_() : ButtonSwitches{}; }
    static void SetButtonSwitches(std::function<ButtonSwitches()> read) { buttonSwitches_ = std::move(read); }

  private:
    static inline std::function<LevelBoosters*()> lookup_;
    static inline std::function<bool()> addSlotSwitch_;
    static inline std::function<ButtonSwitches()> buttonSwitches_;
};
