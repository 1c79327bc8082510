#pragma once
// Interface trees built by hand for the UI benchmarks: a screen-sized canvas with its event
// system, and a rect transform's object under a parent.
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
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

// A phone-sized screen, a canvas that takes rays over it and the event system with its input
// module; answers the canvas's object.
inline platform::GameObject* ScreenCanvas() {
    platform::Screen::SetSize(1080, 1920);
    platform::GameObject* canvas = platform::GameObject::CreateWith<platform::RectTransform>("Canvas");
    canvas->AddComponent<platform::Canvas>();
    canvas->AddComponent<platform::GraphicRaycaster>();
    platform::GameObject* es = platform::GameObject::Create("EventSystem");
    es->AddComponent<platform::EventSystem>();
    es->AddComponent<platform::StandaloneInputModule>();
    return canvas;
}

}  // namespace bench
