#pragma once
// The Winter Trinkets board: ice blocks over trinkets of a fixed layout. Each tap spends a
// pickaxe and breaks a block (saved at once); a trinket whose blocks are all broken flies to its
// header slot; the layout's last trinket completes the stage (granted, ticked, the bar fills by a
// quarter) and the next layout slides in; after the set's last layout the session is finished.
// A reopened board rebuilds exactly the saved state. Opened by the home button, the unlock popup
// and the end step.
#include <functional>

#include "ui_kit/frames/FrameBase.h"

class WinterTrinketsPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "WinterTrinketsPopup";
    static constexpr const char* NoPickaxeTerm = "WINTERTRINKETS_WIN_MORE_PICKAXES";
    static constexpr const char* ClaimedTerm = "WINTERTRINKETS_CLAIMED";
    static constexpr const char* LastChanceTerm = "WINTERTRINKETS_LAST_CHANCE";
    static void RegisterTemplates();

    // isClick: opened from the home button.
    void Init(bool isClick) { isClickShow_ = isClick; }
    bool IsClickShow() const { return isClickShow_; }
    // Refreshes the stage row (ticks, highlight, progress).
    void RefreshUI();

  private:
    bool isClickShow_ = false;
};
