#pragma once
// The card-pack bonus badge of a purchase offer: while the album runs, the offer's product pays
// a card pack on top (the catalogue's alternative rewards are switched on for it) and the badge
// shows "+N" with the pack's icon, More variant included; a tap opens the pack tooltip. Outside
// the album, and for a product the card configuration gives no bonus, the badge hides.
#include <string>

#include "framework/events/IapLogicId.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "player_data/record/CardPackType.h"
#include "ui_kit/kit/KitClickHook.h"
#include "ui_kit/rewards/Reward.h"

namespace platform {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace platform
class CardConfigSO;
class IAPRewardCatalogSO;
class KitButton;
class StampCardPackMarker;
class ToolTipIAPBonusReward;
struct IAPBonusCardPackUnit;

class IAPCardAlbumRewardBonus : public platform::Behaviour {
  public:
    platform::Ref<IAPRewardCatalogSO> iAPRewardCatalogSO;
    platform::Ref<CardConfigSO> cardConfig;
    platform::Ref<KitButton> btnToolTipRewardBonus;
    platform::Ref<platform::Text> txtValue;
    platform::Ref<ToolTipIAPBonusReward> toolTipIAPBonusReward;
    platform::Ref<platform::Transform> posShow;
    platform::Ref<platform::Image> cardImg;
    platform::Ref<StampCardPackMarker> stampCardMarker;
    IapLogicId logicId{};

    // The badge as the offers' templates build it, under the parent at that position, for that
    // product, pointing the given tooltip (the button: text, then "imgCard", then the marker).
    static IAPCardAlbumRewardBonus* Build(platform::GameObject& parent, IapLogicId logicId, platform::Vector2 position,
                                          ToolTipIAPBonusReward* tooltip);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void ShowToolTipCard();
    void UpdateCardPackIcon();
    void RefreshStampCardMarker();
    static bool TryGetRewardType(CardPackType type, Reward::Type& rewardType);

    // The product's bonus; nullptr when the configuration has none for it.
    const IAPBonusCardPackUnit* Bonus();
    const std::string& DefaultSprite() const { return _defaultCardSprite; }

  private:
    CardConfigSO* Config();
    void OnMoreCardPackChanged(bool) { UpdateCardPackIcon(); }

    std::string _defaultCardSprite;
    platform::Ref<CardConfigSO> runtimeCardConfig;
    bool listening_ = false;
    KitClickHook hookClick_;
};
