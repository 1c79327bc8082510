#pragma once
// Interface trees built by hand for the UI benchmarks: a rect transform's object under a parent.
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace bench {

inline platform::RectTransform& RT(platform::GameObject* go) {
    return static_cast<platform::RectTransform&>(go->transform());
}

inline platform::GameObject* Rect(const std::string& name, platform::GameObject* parent, platform::Vector2 size) {
    platform::GameObject* go = platform::GameObject::CreateWith<platform::RectTransform>(name, &parent->transform());
    RT(go).SetSizeDelta(size);
    return go;
}

}  // namespace bench
