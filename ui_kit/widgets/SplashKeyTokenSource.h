#pragma once
// The icon template of the token collection's current key, which SplashItem::SplashKeyToken
// flies: the token collection lies above the UI kit, so it sets this at boot. Unset, or answering
// none, plain icons fly.
#include <functional>

#include "platform/engine/GameObject.h"

struct SplashKeyTokenSource {
    static inline std::function<platform::GameObject*()> prefab;
};
