#pragma once
// The stamp-card marker on a reward cell: shown when the cell's reward is a card pack that counts
// for the stamp card. Least form: it records which pack the cell holds and keeps its marker object
// hidden, since the stamp card (which decides whether a pack counts) comes with the card
// collection.
#include <optional>

#include "platform/engine/GameObject.h"
#include "ui_kit/widgets/RewardCellMarks.h"
#include "player_data/record/CardPackType.h"
#include "ui_kit/rewards/Reward.h"

class StampCardPackMarker : public RewardCellMarker {
  public:
    // The marker's picture; hidden until the stamp card can say a pack counts.
    platform::Ref<platform::GameObject> marker;

    // Records whether the type is one of the seven card packs and which, and refreshes the marker.
    void Configure(Reward::Type type) override;
    // Forgets the pack and hides the marker.
    void Clear() override;

    const std::optional<CardPackType>& Pack() const { return pack_; }

  private:
    void Refresh();
    std::optional<CardPackType> pack_;
};
