#pragma once
// A fixed card-pack picture (one pack type, set in the template) that shows the pack's More artwork
// while More packs are on and its own sprite otherwise; it follows the flag's changes while enabled
// when listenToMoreCardPackEvent is set. Meant for base pack types: a More or empty type is logged
// as an error and keeps the picture's own sprite.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "player_data/record/CardPackType.h"
#include "ui_kit/rewards/Reward.h"

class CardConfigSO;
namespace platform {
class Image;
}

class MoreCardPackStaticCardPackIcon : public platform::Behaviour {
  public:
    // ---- template data ----
    platform::Ref<platform::Image> icon;
    CardPackType cardPackType = CardPackType::Bronze;
    bool listenToMoreCardPackEvent = true;
    // The card configuration; the loaded one when the template sets none (looked up at each update).
    CardConfigSO* cardConfig = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Shows the More artwork or the kept sprite, as the flag stands now.
    void UpdateCardPackIconBaseOnMoreCardRushEvent();

    // The reward type of a base pack type; false (and Unknown) for None and the More types.
    static bool ToRewardType(CardPackType type, Reward::Type& rewardType);

    const std::string& Fallback() const { return _fallback; }

  private:
    void OnFlagChanged(bool);

    std::string _fallback;
    bool hasFallback_ = false;
    bool subscribed_ = false;
};
