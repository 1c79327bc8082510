/*
 * Puts labelled markers on scene objects and finds them again by label. New markers come from Add,
 * which Get falls back on and Create calls with a fresh object. The searches keep no index: each
 * call asks ObjectUtils for the markers anew.
 */
#include "framework/util/DummyBehaviour.h"

#include "framework/util/ObjectUtils.h"
#include "platform/engine/GameObject.h"

DummyBehaviour* DummyBehaviour::Add(platform::GameObject* go, const std::string& label) {
    if (!platform::IsAlive(go)) return nullptr;
    auto* marker = go->AddComponent<DummyBehaviour>();
    marker->label = label;
    return marker;
}

DummyBehaviour* DummyBehaviour::Get(platform::GameObject* go, const std::string& newLabel) {
    if (!platform::IsAlive(go)) return nullptr;
    // An existing marker keeps its own label; newLabel counts only when a marker has to be added.
    if (auto* marker = go->GetComponent<DummyBehaviour>()) return marker;
    return Add(go, newLabel);
}

DummyBehaviour* DummyBehaviour::Create(const std::string& name, const std::string& label) {
    return Add(platform::GameObject::Create(name), label);
}

DummyBehaviour* DummyBehaviour::Search(const std::string& label) {
    for (auto* marker : ObjectUtils::GetSceneObjectsOfType<DummyBehaviour>())
        if (marker->IsLabel(label)) return marker;
    return nullptr;
}

std::vector<DummyBehaviour*> DummyBehaviour::SearchAll(const std::string& label) {
    std::vector<DummyBehaviour*> out;
    for (auto* marker : ObjectUtils::GetSceneObjectsOfType<DummyBehaviour>())
        if (marker->IsLabel(label)) out.push_back(marker);
    return out;
}
