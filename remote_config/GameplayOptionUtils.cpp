/*
 * Replaces what a parent holds with one fresh instance of a registered template. The path, the
 * parent and the registration are checked before the first child is destroyed, so a call refused
 * there leaves the parent as it was. The booster popup takes the same route with its path fixed.
 */
#include "remote_config/GameplayOptionUtils.h"

#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"

platform::GameObject* GameplayOptionUtils::LoadUnlockBoosterPopup(platform::Transform* parent) {
    return LoadTemplate(parent, UNLOCK_BOOSTER_POPUP_NEW);
}

platform::GameObject* GameplayOptionUtils::LoadTemplate(platform::Transform* parent,
                                                        const std::string& path) {
    if (path.empty()) return nullptr;
    if (!parent) {
        platform::Debug::LogError("[GameplayOptionUtils] No parent to load " + path + " under.");
        return nullptr;
    }
    // Checked before the children go: a missing template must not leave the parent empty.
    if (!platform::Templates::Has(path)) {
        platform::Debug::LogError("[GameplayOptionUtils] No template is registered for " + path + ".");
        return nullptr;
    }
    // Gathered first and destroyed in a second loop, so the walk by index never runs over a child
    // list that is being changed.
    std::vector<platform::GameObject*> children;
    for (int i = 0; i < parent->childCount(); ++i) children.push_back(&parent->GetChild(i)->gameObject());
    for (auto* child : children) platform::Object::Destroy(child);

    platform::GameObject* made = platform::Instantiate(path, parent);
    if (!made) return nullptr;
    platform::Transform& t = made->transform();
    t.SetLocalScale(platform::Vector3(1.f, 1.f, 1.f));
    // The scalar part comes first: (1, 0, 0, 0) is the identity rotation.
    t.SetLocalRotation(platform::Quaternion(1.f, 0.f, 0.f, 0.f));
    t.SetLocalPosition(platform::Vector3(0.f, 0.f, 0.f));
    return made;
}
