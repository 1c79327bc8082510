#include "ui_kit/widgets/TooltipItemUtils.h"

#include "platform/engine/Debug.h"
#include "ui_kit/widgets/EventTokenIcon.h"
#include "ui_kit/widgets/RewardSprites.h"

bool TooltipItemUtils::CanOverrideSprite(const Reward* reward, std::string& sprite) {
    sprite.clear();
    if (!reward) return false;
    if (reward->type == Reward::Type::Event) {
        // An event whose feature owns its reward's picture (the festive pass's badge).
        if (const RewardSprites::ByEventEntry* entry = RewardSprites::ByEvent().Find(reward->eventId))
            return *entry && (*entry)(sprite);
        EventTokenIcon* icons = EventTokenIcon::Find();
        if (!icons) {
            platform::Debug::LogError("EventTokenIcon instance is null");
            return false;
        }
        sprite = icons->GetIcon(reward->eventId);
        return !sprite.empty();
    }
    if (reward->type == Reward::Type::Frame) {
        const RewardSprites::ByTypeEntry* entry =
            RewardSprites::ByType().Find(static_cast<int32_t>(Reward::Type::Frame));
        return entry && *entry && (*entry)(reward->amount, sprite) && !sprite.empty();
    }
    return false;
}
