#pragma once
// The reward texts of a pack or a collection: one text per reward kind, any of them may be absent.
// Coins show the bare amount, hearts the time ("1h30m"), boosters and card packs "x" + amount.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "ui_kit/rewards/Reward.h"

namespace platform {
class Text;
}  // namespace platform

class RewardsGroupPanel : public platform::Behaviour {
  public:
    platform::Ref<platform::Text> coinTxt;
    platform::Ref<platform::Text> heartTimeTxt;
    platform::Ref<platform::Text> scissorTxt;
    platform::Ref<platform::Text> hammerTxt;
    platform::Ref<platform::Text> broomTxt;
    platform::Ref<platform::Text> cardTxt;

    // Each reward in order; several of one kind overwrite each other (the last wins). A kind absent
    // from the rewards keeps its text: call Clear first where the rewards may change kinds.
    void UpdateText(const std::vector<Reward>& rewards);
    void UpdateTextReward(const Reward& reward);
    // Empties every text.
    void Clear();
    // Minutes as "1h30m", "2h", "45m"; 0 or less gives the empty text.
    static std::string HeartTimeText(int32_t minutes);
};
