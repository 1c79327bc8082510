#pragma once
// The "+1" stamp marker of a reward cell: shown while the cell holds an Amethyst or Ruby pack (the
// two packs that earn a stamp) and a stamp card cycle is open, so the player sees which rewards
// count. It follows the manager's state changes while enabled; a cell set to anything else, or
// reset, clears it, and a cleared marker stays hidden whatever the card does.
//
// The component sits on a holder that stays active; the marker object under it is what shows.
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "player_data/record/CardPackType.h"
#include "ui_kit/rewards/Reward.h"
#include "ui_kit/widgets/RewardCellMarks.h"

class StampCardManager;
namespace platform {
class Text;
}

class StampCardPackMarker : public RewardCellMarker {
  public:
    CardPackType cardPackType = CardPackType::Bronze;
    platform::Ref<platform::GameObject> marker;
    platform::Ref<platform::Text> amountText;

    // A holder under the parent with the marker (a badge with "+1"), hidden until it counts.
    static StampCardPackMarker* Build(platform::GameObject& parent, platform::Vector2 position = {-40, 40},
                                      platform::Vector2 size = {56, 56});

    void OnEnable() override;
    void OnDisable() override;

    // Reward cells: the type the cell shows.
    void Configure(Reward::Type type) override;
    // The album's purchase bonus: a pack type it knows.
    void Configure(CardPackType type);
    void Clear() override;
    void Refresh();

    // The pack of the seven card-pack rewards (true); any other type gives Bronze and false.
    static bool TryResolveCardPackType(Reward::Type type, CardPackType& packType);
    // The packs that earn a stamp.
    static bool IsStampPack(CardPackType type);

    bool HasSupportedPack() const { return _hasSupportedPack; }
    bool IsShown() const;

  private:
    bool _hasSupportedPack = false;
    platform::Ref<StampCardManager> subscribed_;
};
