#pragma once
// One chest's buying panel in the star count popup: its price in card stars (drawn active or
// greyed as the balance allows), a buy button and a preview of the chest's rewards. Buying spends
// the stars and grants the chest in one step of the player record, so a crash in between can
// neither take the stars without the chest nor give the chest for free.
#include <string>

#include "events/cards/CardStarChestData.h"
#include "framework/events/GameConst.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class GameObject;
class Image;
class Text;
}  // namespace platform
class CardConfigSO;
class KitButton;

class PanelBuyStarChest : public platform::Behaviour {
  public:
    static constexpr const char* NotEnoughTerm = "CA_STAR_CHEST_POPUP_DES3";
    static constexpr float NotEnoughSeconds = 3.f;
    static constexpr const char* SpendPlacement = "buy_chess";

    // The configuration; the loaded asset when unset.
    platform::Ref<CardConfigSO> cardConfig;
    StarChestType typeChest = StarChestType::Bronze;
    std::string disableMat = "ui_grey";
    platform::Ref<KitButton> btnBuy;
    platform::Ref<KitButton> btnShowRewardInfo;
    platform::Ref<platform::Text> txtStarRequire;
    platform::Ref<platform::Text> txtStarRequireActive;
    platform::Ref<platform::GameObject> posTooltip;
    float horizontalSpacing = 30.f;
    platform::Vector2 rewardTooltipLocalOffset{0, 0};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void UpdateDisplay();
    void OnBuy();
    void ShowRewardInfor();

    const StarChestUnit* Unit() const { return _starChestUnit; }
    // How many reward cells a row of the preview holds: 2 for a chest of exactly 4, else 3.
    static int PreviewColumns(size_t rewardCount) { return rewardCount == 4 ? 2 : 3; }

  private:
    CardConfigSO* Config() const;
    void OnChangeStar(ChangeStarArgs args);

    const StarChestUnit* _starChestUnit = nullptr;
    bool listening_ = false;
    KitClickHook hookBuy_;
    KitClickHook hookInfo_;
};
