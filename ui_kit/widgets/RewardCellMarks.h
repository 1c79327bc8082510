#pragma once
// The marks a feature draws on a reward cell, which the UI kit's cells and the purchase
// presentation's items drive without knowing the feature: the card album's stamp-card marker and
// its more-card-pack badge over a card pack's picture. A cell is given (or finds in its children)
// the feature's component by these shapes and tells it what it shows.
#include "platform/engine/GameObject.h"
#include "ui_kit/rewards/Reward.h"

namespace platform {
class Image;
}

// A marker that follows the reward its cell shows.
class RewardCellMarker : public platform::Behaviour {
  public:
    // The cell shows a reward of this type.
    virtual void Configure(Reward::Type type) = 0;
    // The cell shows no reward.
    virtual void Clear() = 0;
};

// A badge bound to the picture of the card pack its cell shows.
class CardPackPictureBadge : public platform::Behaviour {
  public:
    // Follows the card album's own changes of the pack look, or stops following them.
    virtual void SetListenToMoreCardPackEvent(bool listen) = 0;
    // Binds the badge to a picture and a card-pack type, and refreshes.
    virtual void Init(platform::Image* picture, Reward::Type type) = 0;
    // No reward is shown: the badge hides and the binding is dropped.
    virtual void Clear() = 0;
};
