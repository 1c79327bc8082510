#pragma once
// A reward-icon widget of the card album: one icon per base reward type, the one of the shown
// reward's type active (none for any other type), optionally with its amount written in the icon's
// text ("2000", "x2", hearts as "1h30m").
#include <string>

#include "ui_kit/rewards/Reward.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}

class OnlyRewardPick : public platform::Behaviour {
  public:
    platform::Ref<platform::GameObject> coinIcon;
    platform::Ref<platform::GameObject> hammerIcon;
    platform::Ref<platform::GameObject> scissorIcon;
    platform::Ref<platform::GameObject> broomIcon;
    platform::Ref<platform::GameObject> heartIcon;
    bool isSettingText = false;

    // The amount's text for a type: "{0}" coins, "x{0}" boosters, "{h}h{m}m" hearts (each part only
    // when it is not zero); empty for any other type.
    static std::string AmountText(Reward::Type type, int32_t amount);

    void UpdateDisplay(const Reward& reward);
    void DeActiveAll();
    platform::GameObject* GetRewardObj(Reward::Type type) const;
};
