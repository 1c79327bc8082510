#pragma once
// The marks a feature draws on a reward cell, which the UI kit's cells and the purchase
// presentation's items drive without knowing the feature: the card album's stamp-card marker and
// its more-card-pack badge over a card pack's picture. A cell is given (or finds in its children)
// the feature's component by these shapes and tells it what it shows.
#include <functional>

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

// The makers of the marks the features draw on reward cells, set at boot by the feature that owns
// the mark (none: no cell shows one). A cell that holds no stamp marker of its own asks for one the
// first time it shows a card pack, under the object it gives.
struct RewardCellMarkerMakers {
    static inline std::function<RewardCellMarker*(platform::GameObject& host)> stampCardMarker;

    // The cell's own marker, else one made under host for a card pack; none otherwise.
    static RewardCellMarker* EnsureStampCardMarker(platform::Ref<RewardCellMarker>& held, platform::GameObject& host,
                                                   bool showsCardPack) {
        if (!held && showsCardPack && stampCardMarker) held = stampCardMarker(host);
        return held.Get();
    }
};
