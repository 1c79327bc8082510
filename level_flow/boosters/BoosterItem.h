#pragma once
// One booster button of the play screen and the row layout of the bar that holds them. Least
// form: the button's type, lock and set-up state, and the bar's show-and-lay-out by rows; the
// buttons' art, counters and purchase path come with the boosters.
#include <cstdint>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "player_data/record/GameDataRecords.h"

class BoosterItem : public platform::Behaviour {
  public:
    enum class State : int32_t { Locked = 0, Count = 1, Plus = 2 };

    BoosterType type = BoosterType::AddSlot;
    bool isUnlocked = false;
    // The button's place in the template (BoosterButtonBar::RememberOriginalLayouts).
    platform::Vector3 originalPosition{0, 0, 0};

    // Locked below the booster's unlock level, else the stock count, or the plus sign without
    // stock.
    void Setup();
    State state() const { return state_; }

  private:
    State state_ = State::Locked;
};

class BoosterButtonBar {
  public:
    // How many buttons a row holds and where it starts.
    struct RowLayout {
        int32_t maxButtons = 0;
        float y = 0.f;
        float spacing = 0.f;
    };
    // One row of up to five buttons at the bar's own height.
    static std::vector<RowLayout> CreateDefaultRowLayouts();
    // Remembers each button's place in the template, so a later layout can go back to it.
    static void RememberOriginalLayouts(const std::vector<BoosterItem*>& buttons);
    // Shows every given button (the remote booster switches are not mapped to buttons yet) and
    // places them row by row, each row centred on x = 0.
    static void ApplyVisibilityAndLayout(const std::vector<BoosterItem*>& buttons,
                                         const std::vector<RowLayout>& rows);
};
