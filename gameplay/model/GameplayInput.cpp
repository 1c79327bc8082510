#include "gameplay/model/GameplayInput.h"

#include <vector>

#include "gameplay/level_data/LevelTemplates.h"
#include "gameplay/model/RuviInputRouter.h"
#include "gameplay/model/WorldTapInput.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/TouchGestures.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerEvents.h"
#include "ui_kit/kit/KitGUIUtils.h"

void GameplayInput::InstallGuiHitTest() {
    KitGUIUtils::InstallGestureHitTest();
}

RuviInputRouter* GameplayInput::Router() {
    return platform::FindObjectOfType<RuviInputRouter>();
}

GameplayInput::Rig GameplayInput::Build() {
    using platform::GameObject;
    Rig rig;
    if (platform::LayerMask::LayerToName(LevelTemplates::PieceLayer).empty())
        platform::LayerMask::SetLayerName(LevelTemplates::PieceLayer, "RuviPart");
    if (platform::LayerMask::LayerToName(WorldButtonLayer).empty())
        platform::LayerMask::SetLayerName(WorldButtonLayer, "WorldButton");

    rig.camera = platform::Camera::main();
    if (!rig.camera) {
        GameObject* object = GameObject::Create("Main Camera");
        object->SetTag("MainCamera");
        object->transform().SetPosition({0, 0, -CameraDistance});
        rig.camera = object->AddComponent<platform::Camera>();
    }

    rig.gestures = platform::TouchGestures::Instance();
    if (!rig.gestures) rig.gestures = GameObject::Create("TouchGestures")->AddComponent<platform::TouchGestures>();

    GameObject* input = GameObject::Create("LevelInput");
    rig.router = input->AddComponent<RuviInputRouter>();
    rig.router->ruviPartLayerMask = 1 << LevelTemplates::PieceLayer;
    rig.worldTaps = input->AddComponent<WorldTapInput>();
    // Only the buttons' own layer: a ray through a piece must not also press whatever lies behind
    // the model on the default layer.
    rig.worldTaps->worldButtonMask = 1 << WorldButtonLayer;
    // One tap, one target: the nearer of a piece and a world button on the ray takes it.
    rig.router->worldButtonMask = rig.worldTaps->worldButtonMask;
    rig.worldTaps->ruviPartLayerMask = rig.router->ruviPartLayerMask;

    InstallGuiHitTest();
    return rig;
}
