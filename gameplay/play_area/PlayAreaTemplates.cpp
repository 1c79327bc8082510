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

// One cube of a template's look, at its place and size in its parent's space. The boxes are
// seen face on by the play area's camera (looking along +z), so a nearer cube has a lower z.
platform::MeshRenderer* AddRenderer(GameObject& parent, const char* name, platform::Vector3 at = {0, 0, 0},
                                    platform::Vector3 size = {1, 1, 1}) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    go->transform().SetLocalPosition(at);
    go->transform().SetLocalScale(size);
    go->AddComponent<platform::MeshFilter>()->SetSharedMesh(
        platform::Mesh::Builtin(platform::PrimitiveType::Cube));
    return go->AddComponent<platform::MeshRenderer>();
}

// A plain look of its own, shared by every template of the run (made again once the run that
// owned it is gone).
platform::Material* PlainMaterial(platform::Ref<platform::Material>& material, const char* name, platform::Color colour) {
    if (!material) {
        material = platform::Material::Create(platform::Shader::Find("Standard"), name);
        if (material) material->SetColor(colour);
    }
    return material.Get();
}

// An empty slot's base is seen before anything fills it: a wood-grey hole.
platform::Material* SlotBaseMaterial() {
    static platform::Ref<platform::Material> material;
    return PlainMaterial(material, "SlotBase", platform::Color(0.55f, 0.45f, 0.35f, 1.f));
}

// How big a slot looks: a box holds its three side by side within its width; a waiting slot
// stands alone in its row, nearly as wide as the row's spacing.
constexpr float kBoxSlotSize = 0.26f;
constexpr float kWaitingSlotSize = 0.44f;
// The box's front face; its slots sit just in front of it.
constexpr float kBoxWidth = 1.08f, kBoxHeight = 0.5f, kBoxDepth = 0.5f;

Slot* BuildSlot(GameObject& root, float size) {
    auto* slot = root.AddComponent<Slot>();
    slot->animator = root.AddComponent<platform::Animator>();
    slot->animator->SetRuntimeAnimatorController(SlotController());
    slot->ringAppearClip = SlotController()->FindClip("WoodRingAppear");
    // The hole in front, then the held piece's rings before it: a full slot shows its colour
    // over the hole, an empty one the hole alone (Slot shows the rings only while it holds).
    const float front = -kBoxDepth / 2.f;
    slot->slotRenderer = AddRenderer(root, "Base", {0, 0, front - 0.02f}, {size, size, 0.04f});
    slot->slotRenderer->SetSharedMaterial(SlotBaseMaterial());
    slot->allRings.emplace_back(AddRenderer(root, "Ring0", {0, 0, front - 0.06f}, {size * 0.8f, size * 0.8f, 0.04f}));
    slot->allRings.emplace_back(AddRenderer(root, "Ring1", {0, 0, front - 0.1f}, {size * 0.95f, size * 0.22f, 0.04f}));
    for (const auto& ring : slot->allRings) ring->SetEnabled(false);
    GameObject* warning = GameObject::Create("Warning", &root.transform());
    warning->SetActive(false);
    slot->warningVFX = warning;
    // The rope ends at the slot's upper edge, inside its box.
    GameObject* anchor = GameObject::Create("RopeTop", &root.transform());
    anchor->transform().SetLocalPosition({0, size * 0.4f, front});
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
    // Narrower than the row's spacing (BoxManager::spacing), so neighbours never touch; the lid
    // is the rim along its top.
    box->basketMesh = AddRenderer(root, "Basket", {0, 0, 0}, {kBoxWidth, kBoxHeight, kBoxDepth});
    box->lidMesh = AddRenderer(root, "Lid", {0, kBoxHeight / 2.f, 0}, {kBoxWidth + 0.04f, 0.08f, kBoxDepth + 0.04f});
    for (int i = 0; i < PlayAreaTemplates::BoxSlotCount; ++i) {
        GameObject* slotObject = GameObject::Create("Slot" + std::to_string(i), &root.transform());
        slotObject->transform().SetLocalPosition({0.32f * static_cast<float>(i - 1), -0.02f, 0});
        box->slots.emplace_back(BuildSlot(*slotObject, kBoxSlotSize));
    }
}

// The lock on a locked box place: a grey box with a padlock on its face.
void BuildBoxUnlockButton(GameObject& root) {
    root.AddComponent<BoxUnlockButton>();
    root.AddComponent<platform::BoxCollider>();
    root.SetLayer(GameplayInput::WorldButtonLayer);  // the world taps hit only this layer
    static platform::Ref<platform::Material> grey, gold;
    AddRenderer(root, "Place", {0, 0, 0}, {kBoxWidth, kBoxHeight, kBoxDepth})
        ->SetSharedMaterial(PlainMaterial(grey, "LockedPlace", platform::Color(0.42f, 0.42f, 0.46f, 1.f)));
    platform::Material* metal = PlainMaterial(gold, "Padlock", platform::Color(0.95f, 0.75f, 0.2f, 1.f));
    const float front = -kBoxDepth / 2.f - 0.03f;
    AddRenderer(root, "PadlockBody", {0, -0.06f, front}, {0.3f, 0.22f, 0.06f})->SetSharedMaterial(metal);
    AddRenderer(root, "ShackleLeft", {-0.1f, 0.09f, front}, {0.05f, 0.16f, 0.05f})->SetSharedMaterial(metal);
    AddRenderer(root, "ShackleRight", {0.1f, 0.09f, front}, {0.05f, 0.16f, 0.05f})->SetSharedMaterial(metal);
    AddRenderer(root, "ShackleTop", {0, 0.17f, front}, {0.25f, 0.05f, 0.05f})->SetSharedMaterial(metal);
}

}  // namespace

AddWaitingSlotButton* PlayAreaTemplates::BuildAddWaitingSlotButton(GameObject& root) {
    auto* button = root.AddComponent<AddWaitingSlotButton>();
    // A waiting slot's hole with a green plus on it.
    const float front = -kBoxDepth / 2.f;
    button->slotRenderer = AddRenderer(root, "Base", {0, 0, front - 0.02f}, {kWaitingSlotSize, kWaitingSlotSize, 0.04f});
    button->slotRenderer->SetSharedMaterial(SlotBaseMaterial());
    static platform::Ref<platform::Material> green;
    platform::Material* plus = PlainMaterial(green, "AddSlotPlus", platform::Color(0.3f, 0.8f, 0.35f, 1.f));
    button->plusRenderer = AddRenderer(root, "Plus", {0, 0, front - 0.06f}, {0.3f, 0.08f, 0.04f});
    button->plusRenderer->SetSharedMaterial(plus);
    AddRenderer(root, "PlusUpright", {0, 0, front - 0.06f}, {0.08f, 0.3f, 0.04f})
        ->SetSharedMaterial(plus);
    root.AddComponent<platform::BoxCollider>();  // the world tap's ray hits this
    root.SetLayer(GameplayInput::WorldButtonLayer);
    return button;
}

void PlayAreaTemplates::Register() {
    platform::Templates::Register("Box", BuildBox);
    platform::Templates::Register("MagicBox", BuildBox);
    platform::Templates::Register("WaitingSlot", [](GameObject& root) { BuildSlot(root, kWaitingSlotSize); });
    platform::Templates::Register("BoxUnlockButton", BuildBoxUnlockButton);
    platform::Templates::Register("AddWaitingSlotButton", [](GameObject& root) { BuildAddWaitingSlotButton(root); });
    platform::Templates::Register("VfxUnlockBox", [](GameObject&) {});
    platform::Templates::Register("VfxUnlockSlot", [](GameObject&) {});
}
