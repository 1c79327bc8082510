#pragma once
// What a presentation holds while it runs, kept below every screen that reads it: a popup that
// flies coins into the coin bar holds the bar's count until they land, a purchase-success showing
// holds the double-key display, a purchase under way holds the reward popups, and a popup over
// the level holds the level's start sequence until it closes. The widgets and the purchase
// presentation read and set them here; gameplay's TempData names the same values among its run
// flags. Nothing here is saved; every value starts over with the run.
struct PresentationHolds {
    static inline bool IsPauseUpdateCoinBar = false;
    static inline bool IsPauseUpdateDoubleKeyUi = false;
    static inline bool IsBlockRewardPopUp = false;
    static inline bool ShouldStartPlayLevelSequence = true;
};
