#pragma once
// One reward of the pre-level talk box: the event's icon and "x<count>". Pooled by the pre-level
// manager; the pool activates an item when it is taken and parks it hidden when it comes back.
#include <cstdint>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

class PreLevelTalkBoxItem : public platform::Behaviour {
  public:
    platform::Ref<platform::Image> icon;
    platform::Ref<platform::Text> txtCount;

    // Shows the icon and "x{0}" with the count.
    void SetData(const std::string& iconTemplate, int32_t count);
    void OnSpawned();
    void OnDespawned();

    // The item's template under PreLevelManager::ItemTemplateName (idempotent).
    static void RegisterTemplates();
};
