#pragma once
// A reward cell that also shows a booster picture: the hammer for the extra slot, the broom for
// Clean, the scissors for MagicBox, and the plain image for every other reward. Exactly one of the
// four pictures is active after each choice; a missing picture is simply skipped.
#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardPreview.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "ui_kit/widgets/ResourcesItem.h"

class AnimatedResourceItem : public ResourcesItem {
  public:
    platform::Ref<platform::GameObject> imageResource;
    platform::Ref<platform::GameObject> broomItem;
    platform::Ref<platform::GameObject> hammerItem;
    platform::Ref<platform::GameObject> scissorsItem;

    void SetActiveImageResource(Reward::Type type);
    // Nothing for a chest preview or one without a reward; else by the first reward's type.
    void SetActiveImageResource(const RewardPreview& preview);
};
