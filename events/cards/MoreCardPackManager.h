#pragma once
// Owns the More card-pack flag: the requested flag lives in the player record
// (GameData.MoreCardPack, kept across runs), the effective one (after the force mode) in the card
// configuration's More part, which every pack resolution reads. Changes of the effective flag are
// announced on EffectiveFlagChanged; the first application after start always announces, so
// listeners learn the starting value.
//
// One manager per process: the flag, the force mode and the last announcement are process-wide,
// so a record loaded before any scene exists is applied like any other.
#include <optional>

#include "events/cards/MoreCardPackConfig.h"
#include "platform/bus/Event.h"
#include "ui_kit/widgets/CardPackLook.h"

class MoreCardPackManager {
  public:
    // Stores the requested flag in the loaded record (which saves it), then applies it. Without a
    // record only the effective flag changes.
    static void SetFlag(bool enabled);
    static void SetRuntimeFlag(bool enabled) { SetFlag(enabled); }
    // Applies the loaded record's flag; false when no record is loaded. Runs after every record load.
    static void RestoreFromGameData();
    static void RestoreRuntimeFlagFromGameData() { RestoreFromGameData(); }
    // The effective flag as the force mode and the stored flag give it now.
    static bool IsFlagEnabled();
    // The effective flag last applied (false before the first application).
    static bool MoreCardPack() { return lastAppliedFlag_.value_or(false); }

    // (ForceOn or the stored flag) and not ForceOff.
    static bool ResolveFlag(bool gameDataFlag, MoreCardPackForceMode forceMode);
    // True when nothing was announced yet or the flag differs from the last announcement.
    static bool ShouldNotifyFlagChanged(std::optional<bool> previousFlag, bool currentFlag);
    static void RestoreFlag(MoreCardPackConfig* config, bool flag);
    // The card configuration's More part (loading the configuration if needed), or nullptr.
    static MoreCardPackConfig* GetMoreCardPackConfig();

    // UseGameData in normal play; developers and tests force the flag.
    static MoreCardPackForceMode ForceMode() { return forceMode_; }
    static void SetForceMode(MoreCardPackForceMode mode) { forceMode_ = mode; }
    // Forgets the last announcement and the force mode (a new engine, tests).
    static void Reset();

    // Raised with the new effective flag: the UI kit's event of the card-pack look, which the
    // reward cells follow.
    static inline platform::Event<bool>& EffectiveFlagChanged = CardPackLook::Changed;

  private:
    static void ApplyFlag(bool enabled);
    static bool StoredFlag();

    static inline MoreCardPackForceMode forceMode_ = MoreCardPackForceMode::UseGameData;
    static inline std::optional<bool> lastAppliedFlag_;
};
