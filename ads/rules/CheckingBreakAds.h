#pragma once
// The in-level ad break: lives in the level scene, counts the seconds of play (game time, not
// while an advertisement is on screen) and, once per check period, asks whether a break may
// start; when one may, it asks the ads facade for an interstitial at "ads_break" and waits until
// the facade reports the break over. Level start and retry reset the count; a win or a loss
// holds every break back until the next start.
#include <cstdint>
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class CheckingBreakAds : public platform::Behaviour {
  public:
    // Remote values: the least player level for ad breaks, and the seconds of counted play
    // before one may start.
    static constexpr const char* LEVEL_SHOW_AD_BREAK = "level_show_ad_break";
    static constexpr const char* AD_BREAK_INTERVAL = "ad_break_interval";
    static constexpr const char* AdBreakPlacement = "ads_break";

    // The level in play lies above the ads: the boot sets these. canInteractWithGame: the level
    // takes input; isDraggingModel: the player is turning the model. Unset, neither holds.
    static inline std::function<bool()> canInteractWithGame;
    static inline std::function<bool()> isDraggingModel;

    // Seconds of game time between two checks.
    float timeLoopCheckAdBreak = 1.f;

    // Level start and retry: count from 0, lift the win/lose hold.
    void ResetCountTimeOnStartLevel();
    // Win and lose: no break until the next start.
    void BlockAdBreakWinLose();

    // The player's level is at least "level_show_ad_break" (no player record: no).
    bool CanShowAdBreakInLevel() const;
    // The count has reached "ad_break_interval".
    bool CanShowAdBreakInverval() const;
    // The level takes input (not over, no lose check, no start animation, no tutorial hold);
    // false outside a level.
    bool CanShowAdBreakGameInteractWithGame() const;
    // The player is turning the model.
    bool BlockShowAdBreakUserAction() const;
    // Some popup is open.
    bool BlockShowAdBreakWhenAnyPopupOpened() const;
    // The seven conditions in order (no timed no-ads, level, interval, input, no drag, no
    // win/lose hold, no popup), then whether an interstitial is ready.
    bool CanShowAdBreak() const;
    // Starts a break when CanShowAdBreak holds; shown tells whether one was started.
    void CheckShowAdBreak(bool& shown);
    // The facade's finish of a break: count from 0, lift the hold, start checking again.
    void EndShowAdBreak();

    float CountTime() const { return _countTime; }
    bool IsBlockedWinLose() const { return _blockAdBreakWinLose; }
    // A break was asked for and the facade has not finished it yet.
    bool IsBreakRunning() const { return breakRunning_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    // Waits a check period, checks; ends when a break started (EndShowAdBreak starts it again).
    platform::Routine LoopCheckAdBreak();
    void StartLoop();

    float _countTime = 0.f;
    platform::RoutineHandle loop_;
    bool _blockAdBreakWinLose = false;
    bool breakRunning_ = false;
};
