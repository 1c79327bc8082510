#pragma once
// One reward of the pre-level talk box: the event's icon and "x<count>". Pooled by the pre-level
// manager; the pool activates an item when it is taken and parks it hidden when it comes back.
// An item taken again shows no icon until its next SetData, so a reused item never shows the
// reward of its previous showing.
#include <cstdint>
#include <string>

#include "framework/kit/PoolManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

class PreLevelTalkBoxItem : public platform::Behaviour, public IPoolable {
  public:
    platform::Ref<platform::Image> icon;
    platform::Ref<platform::Text> txtCount;

    // Shows the icon and "x{0}" with the count.
    void SetData(const std::string& iconTemplate, int32_t count);
    // Shown, with no icon until SetData.
    void OnSpawned() override;
    // Hidden, its icon forgotten.
    void OnDespawned() override;
    // An icon is set (SetData ran since the item was taken).
    bool HasIcon() const;

    // The item's template under PreLevelManager::ItemTemplateName (idempotent).
    static void RegisterTemplates();
};
