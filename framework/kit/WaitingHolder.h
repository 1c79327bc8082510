#pragma once
// The holder of a pool whose objects wait from one scene to the next: an inactive object kept
// across scene loads, so what waits under it is disabled and outlives the scene it came from.
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

// The holder the ref names, made (under the name) when there is none: first use, or its engine
// went and took it along.
inline platform::GameObject* WaitingHolder(platform::Ref<platform::GameObject>& holder, const char* name) {
    if (!holder) {
        platform::GameObject* made = platform::GameObject::Create(name);
        made->SetActive(false);
        platform::Object::DontDestroyOnLoad(made);
        holder = made;
    }
    return holder.Get();
}
