#pragma once
// The pass button's art on the home screen: one icon per pass skin (index = the pass event id:
// 0 master, 1 festive, 2 summer, 3 Halloween). SetIcon shows the icon of the current pass and
// hides the others; without a pass record, or for a skin without an icon, the first one shows.
#include <vector>

#include "home/screen/HomeSeasonPass.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class MasterPassIconHomeSceneManager : public HomePassIcons {
  public:
    // The icons come with the screen's view of them (HomePassIcons).
    void SetIcon() override;
    // The index SetIcon showed last (-1 before the first call or without icons).
    int ShownIndex() const { return shown_; }

  private:
    int shown_ = -1;
};
