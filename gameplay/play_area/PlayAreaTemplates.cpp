#include "gameplay/play_area/PlayAreaTemplates.h"

#include <memory>

#include "gameplay/model/GameplayInput.h"
#include "gameplay/play_area/AddWaitingSlotButton.h"
#include "gameplay/play_area/Box.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/play_area/Slot.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/Templates.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Shader.h"
#include "platform/render/Renderer.h"

using platform::AnimatorControllerDescription;
using platform::GameObject;
using platform::RuntimeAnimatorController;

namespace {

std::shared_ptr<const RuntimeAnimatorController> SlotController() {
    static auto controller = [] {
        using State = AnimatorControllerDescription::State;
        AnimatorControllerDescription d;
        d.name = "SlotRings";
        d.layers.push_back(AnimatorControllerDescription::Layer(
            {State::WithLength("Idle", 1.f, true), State::WithLength("WoodRingIdle", 1.f, true),
             State::WithLength("WoodRingAppear", PlayAreaTemplates::RingAppearDuration),
             State::WithLength("WoodRingFull", 0.2f)}));
        return RuntimeAnimatorController::Create(d);
    }();
    return controller;
}

std::shared_ptr<const RuntimeAnimatorController> BoxController() {
    static auto controller = [] {
        using State = AnimatorControllerDescription::State;
        AnimatorControllerDescription d;
        d.name = "Basket";
        d.layers.push_back(AnimatorControllerDescription::Layer(
            {State::WithLength("BasketStart", 1.f, true),
             State::WithLength("BasketIn", PlayAreaTemplates::BoxInDuration),
             State::WithLength("BasketOut", PlayAreaTemplates::BoxOutDuration),
             State::WithLength("BasketChange", PlayAreaTemplates::BoxChangeDuration)}));
        return RuntimeAnimatorController::Create(d);
    }();
    return controller;
}

platform::MeshRenderer* AddRenderer(GameObject& parent, const char* name) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    go->AddComponent<platform::MeshFilter>()->SetSharedMesh(
        platform::Mesh::Builtin(platform::PrimitiveType::Cube));
    return go->AddComponent<platform::MeshRenderer>();
}

// An empty slot's base is seen before anything fills it: a plain wood-grey look of its own, shared
// by every slot of the run (made again once the run that owned it is gone).
platform::Material* SlotBaseMaterial() {
    static platform::Ref<platform::Material> material;
    if (!material) {
        material = platform::Material::Create(platform::Shader::Find("Standard"), "SlotBase");
        if (material) material->SetColor(platform::Color(0.55f, 0.45f, 0.35f, 1.f));
    }
    return material.Get();
}

Slot* BuildSlot(GameObject& root) {
    auto* slot = root.AddComponent<Slot>();
    slot->animator = root.AddComponent<platform::Animator>();
    slot->animator->SetRuntimeAnimatorController(SlotController());
    slot->ringAppearClip = SlotController()->FindClip("WoodRingAppear");
    slot->slotRenderer = AddRenderer(root, "Base");
    slot->slotRenderer->SetSharedMaterial(SlotBaseMaterial());
    slot->allRings.emplace_back(AddRenderer(root, "Ring0"));
    slot->allRings.emplace_back(AddRenderer(root, "Ring1"));
    GameObject* warning = GameObject::Create("Warning", &root.transform());
    warning->SetActive(false);
    slot->warningVFX = warning;
    GameObject* anchor = GameObject::Create("RopeTop", &root.transform());
    anchor->transform().SetLocalPosition({0, 0.3f, 0});
    slot->ropeTopAnchor = &anchor->transform();
    slot->collider = root.AddComponent<platform::BoxCollider>();
    return slot;
}

void BuildBox(GameObject& root) {
    auto* box = root.AddComponent<Box>();
    box->animator = root.AddComponent<platform::Animator>();
    box->animator->SetRuntimeAnimatorController(BoxController());
    box->inClip = BoxController()->FindClip("BasketIn");
    box->outClip = BoxController()->FindClip("BasketOut");
    box->changeClip = BoxController()->FindClip("BasketChange");
    box->basketMesh = AddRenderer(root, "Basket");
    box->lidMesh = AddRenderer(root, "Lid");
    for (int i = 0; i < PlayAreaTemplates::BoxSlotCount; ++i) {
        GameObject* slotObject = GameObject::Create("Slot" + std::to_string(i), &root.transform());
        slotObject->transform().SetLocalPosition({0.3f * static_cast<float>(i - 1), 0, 0});
        box->slots.emplace_back(BuildSlot(*slotObject));
    }
}

}  // namespace

AddWaitingSlotButton* PlayAreaTemplates::BuildAddWaitingSlotButton(GameObject& root) {
    auto* button = root.AddComponent<AddWaitingSlotButton>();
    button->slotRenderer = AddRenderer(root, "Base");
    button->plusRenderer = AddRenderer(root, "Plus");
    root.AddComponent<platform::BoxCollider>();  // the world tap's ray hits this
    root.SetLayer(GameplayInput::WorldButtonLayer);
    return button;
}

void PlayAreaTemplates::Register() {
    platform::Templates::Register("Box", BuildBox);
    platform::Templates::Register("MagicBox", BuildBox);
    platform::Templates::Register("WaitingSlot", [](GameObject& root) { BuildSlot(root); });
    platform::Templates::Register("BoxUnlockButton", [](GameObject& root) {
        root.AddComponent<BoxUnlockButton>();
        root.AddComponent<platform::BoxCollider>();
        root.SetLayer(GameplayInput::WorldButtonLayer);  // the world taps hit only this layer
    });
    platform::Templates::Register("AddWaitingSlotButton", [](GameObject& root) { BuildAddWaitingSlotButton(root); });
    platform::Templates::Register("VfxUnlockBox", [](GameObject&) {});
    platform::Templates::Register("VfxUnlockSlot", [](GameObject&) {});
}
