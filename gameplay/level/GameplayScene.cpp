#include "gameplay/level/GameplayScene.h"

#include <string>
#include <vector>

#include "ads/audio/OdeeoAdSlot.h"
#include "ads/rules/CheckingBreakAds.h"
#include "framework/kit/PoolManager.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level/GameUIController.h"
#include "remote_config/RemovePreviewABTestManager.h"
#include "gameplay/level_data/CameraScale.h"
#include "gameplay/model/KeyToken.h"
#include "gameplay/model/KeyTokenManager.h"
#include "gameplay/model/GameplayInput.h"
#include "gameplay/model/RuviGhost.h"
#include "gameplay/model/RuviRopeController.h"
#include "gameplay/model/WorldTapInput.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/play_area/PlayAreaTemplates.h"
#include "gameplay/play_area/SlotManager.h"
#include "gameplay/play_area/WaitingAreaManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Templates.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/EventSystem.h"
#include "ui_kit/kit/UICustomInputModule.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/SplashItem.h"

namespace {

constexpr const char* kGhostTemplate = "RuviGhost";
constexpr const char* kKeyTokenTemplate = "KeyToken";
// Box places in the row (two open at the start of a level) and the layout of the play area.
constexpr int kBoxPlaces = 4;
constexpr float kBoxSpacing = 1.6f;
// The play area's layer: what the orthographic camera draws and the model camera does not. Its
// world buttons keep their own layer (the taps ray-cast for it), seen by the same camera.
constexpr int32_t kPlayAreaLayer = 10;
constexpr int32_t kPlayAreaMask = (int32_t{1} << kPlayAreaLayer) | (int32_t{1} << GameplayInput::WorldButtonLayer);

// Puts what sits in the play area on its layer, boxes, slots and flying ghosts made after the
// scene was built too. Only objects still on the default layer move: pieces and world buttons keep
// the layers their ray casts look for. Nothing else reads this layer, so the level plays the same;
// it only decides which camera draws what. An object can only arrive under the roots by getting a
// parent, so the walk runs only on frames whose hierarchy changed.
class PlayAreaLayer : public platform::Behaviour {
  public:
    std::vector<platform::Ref<platform::Transform>> roots;

    void LateUpdate() override {
        if (walkedVersion_ == platform::detail::hierarchyVersion) return;
        walkedVersion_ = platform::detail::hierarchyVersion;
        for (const auto& root : roots)
            if (platform::Transform* t = root.Get()) Assign(*t);
    }

  private:
    static void Assign(platform::Transform& t) {
        platform::GameObject& go = t.gameObject();
        if (go.layer() == 0) go.SetLayer(kPlayAreaLayer);
        for (platform::Transform* child : t.children()) Assign(*child);
    }

    uint64_t walkedVersion_ = 0;
};

}  // namespace

void GameplayScene::RegisterTemplates() {
    PlayAreaTemplates::Register();
    platform::Templates::Register(kGhostTemplate,
                                  [](platform::GameObject& root) { root.AddComponent<RuviGhost>(); });
    // The flying key of the token-collection event; its key types name it as their token template.
    platform::Templates::Register(kKeyTokenTemplate,
                                  [](platform::GameObject& root) { root.AddComponent<KeyToken>(); });
}

GameplayScene::PlayArea GameplayScene::BuildPlayArea() {
    using platform::GameObject;
    GameObject::Create("Pools")->AddComponent<PoolManager>();
    auto* slots = GameObject::Create("SlotManager")->AddComponent<SlotManager>();
    GameObject::Create("Ropes")->AddComponent<RuviRopeController>();

    auto* ghosts = GameObject::Create("Ghosts")->AddComponent<RuviGhostService>();
    ghosts->ghostPrefab = platform::Resources::Load<GameObject>(kGhostTemplate);
    ghosts->ghostContainer = &GameObject::Create("GhostContainer")->transform();

    auto* areaObject = GameObject::Create("WaitingArea");
    auto* area = areaObject->AddComponent<WaitingAreaManager>();
    area->waitingSlotContainer = &GameObject::Create("WaitingSlots", &areaObject->transform())->transform();
    area->waitingSlotContainer->SetPosition({0, -4, 0});
    area->waitingSlotPrefab = platform::Resources::Load<GameObject>("WaitingSlot");
    // The plus stands in the row of waiting slots, after the last one.
    auto* plus = GameObject::Create("AddWaitingSlot", area->waitingSlotContainer.Get());
    area->addButton = &plus->transform();
    area->addWaitingSlotButton = PlayAreaTemplates::BuildAddWaitingSlotButton(*plus);

    auto* row = GameObject::Create("BoxRow");
    row->transform().SetPosition({0, 4, 0});
    auto* boxes = GameObject::Create("BoxManager")->AddComponent<BoxManager>();
    boxes->boxContainerTransform = &row->transform();
    for (int i = 0; i < kBoxPlaces; ++i) {
        auto* place = GameObject::Create("BoxPlace" + std::to_string(i), &row->transform());
        place->transform().SetLocalPosition({(i - (kBoxPlaces - 1) / 2.f) * kBoxSpacing, 0, 0});
        boxes->spawnPoints.push_back(BoxSpawnPoint{&place->transform(), false});
    }
    boxes->boxPrefab = platform::Resources::Load<GameObject>("Box");
    boxes->unlockBtnPrefab = platform::Resources::Load<GameObject>("BoxUnlockButton");
    boxes->vfxUnlockBox = platform::Resources::Load<GameObject>("VfxUnlockBox");
    boxes->magicBoxPrefab = platform::Resources::Load<GameObject>("MagicBox");
    boxes->slotManager = slots;
    boxes->waitingArea = area;
    return {slots, area, boxes};
}

namespace {

void RunAdditions(std::function<void(GameplayScene::Parts&)> GameplayScene::Addition::*step,
                  GameplayScene::Parts& parts) {
    GameplayScene::Additions().ForEach([&](const std::string&, const GameplayScene::Addition& addition) {
        if (const auto& run = addition.*step) run(parts);
    });
}

}  // namespace

void GameplayScene::Build() {
    using platform::GameObject;
    auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    manager->runsLevelOnStart = true;
    // The play tuning is a value of the scene, set before the play area's components copy theirs.
    GameConfig::EnsureRegistered();
    manager->gameConfig = platform::Resources::Load<GameConfig>(GameConfig::Path);
    if (!manager->gameConfig)
        platform::Debug::LogError(std::string("Gameplay: no play tuning at ") + GameConfig::Path +
                                  "; the model neither spins nor zooms");
    Parts parts;
    parts.manager = manager;
    RunAdditions(&Addition::afterManager, parts);
    // The level screen's buttons and popups take their taps through the scene's event system.
    auto* events = GameObject::Create("EventSystem");
    events->AddComponent<platform::EventSystem>();
    events->AddComponent<UICustomInputModule>();
    PlayArea area = BuildPlayArea();
    manager->boxManager = area.boxes;
    // The model camera, the gesture hub and the tap routing of pieces and world buttons.
    GameplayInput::Rig input = GameplayInput::Build();

    // The play area's own camera: orthographic, looking where the model camera looks, widened on
    // screens narrower than the design so the box row always fits. Ropes start where a slot shows
    // through it, and the screen places the box row and the waiting area by it.
    auto* orthoObject = GameObject::Create("OrthoCamera");
    orthoObject->transform().SetPosition({0, 0, -GameplayInput::CameraDistance});
    auto* ortho = orthoObject->AddComponent<platform::Camera>();
    ortho->SetOrthographic(true);
    // Drawn after the model camera, over its picture, and only the play area; the model camera
    // leaves the play area out (a perspective view would cut the box row off at the top).
    ortho->SetDepth(input.camera->depth() + 1);
    ortho->SetClearFlags(platform::CameraClearFlags::Depth);
    ortho->SetCullingMask(kPlayAreaMask);
    input.camera->SetCullingMask(input.camera->cullingMask() & ~kPlayAreaMask);
    // The world buttons are where this camera shows them, so their taps ray-cast through it.
    if (input.worldTaps) input.worldTaps->cam = ortho;
    auto* scale = orthoObject->AddComponent<CameraScale>();
    scale->currentCam = ortho;
    scale->CalculateCameraSize();
    manager->orthoCam = ortho;
    auto* layer = orthoObject->AddComponent<PlayAreaLayer>();
    layer->roots = {area.boxes->boxContainerTransform, &area.waitingArea->transform()};
    if (auto* ghosts = platform::FindObjectOfType<RuviGhostService>()) layer->roots.push_back(ghosts->ghostContainer);
    parts.orthoCamera = ortho;
    RunAdditions(&Addition::afterCameras, parts);
    // Found, not asked for its instance: the scene's components wake together once it is built,
    // so no instance is set yet, and ropes without their cameras would end at the slots' own
    // points seen through the model's camera (off the screen above the boxes and below the
    // waiting slots).
    if (auto* ropes = platform::FindObjectOfType<RuviRopeController>()) {
        ropes->orthoCam = ortho;
        ropes->perspectiveCam = input.camera;
    }

    // The play screen over it.
    GameUIController* ui = GameUIController::BuildDefault();
    // While the remove-preview layout test is on, the box row and the waiting area sit at its
    // fractions of the screen.
    ui->seams.removePreviewOffsets = [](float& boxOffset, float& waitingOffset) {
        if (!RemovePreviewABTestManager::IsRemovePreviewGameplayEnabled()) return false;
        const RemovePreviewABTestManager* test = RemovePreviewABTestManager::Find();
        boxOffset = test->BoxOffsetPercent();
        waitingOffset = test->WaitingOffsetPercent();
        return true;
    };
    ui->mainCam = input.camera;
    ui->orthoCam = ortho;
    ui->boxContainerTransform = area.boxes->boxContainerTransform.Get();
    ui->waitingAreaTransform = &area.waitingArea->transform();
    ui->levelContainer = &GameObject::Create("LevelContainer")->transform();
    // Where reward presentations fly their coins from: the middle of the play screen.
    UiTemplate::Child(ui->gameObject(), "SplashItem")->AddComponent<SplashItem>();
    // The one place the in-level audio-ad icon may appear (the gate picks the enabled slot).
    UiTemplate::Child(ui->gameObject(), "AudioAdSlot")->AddComponent<OdeeoAdSlot>();

    // The in-level ad break counts the play time of every level of this scene.
    GameObject::Create("CheckingBreakAds")->AddComponent<CheckingBreakAds>();

    auto* keys = GameObject::Create("KeyTokens")->AddComponent<KeyTokenManager>();
    keys->keyIconRT = ui->keyIconRT.Get();
    keys->worldCamera = input.camera;
    manager->keyTokenManager = keys;
    parts.ui = ui;
    RunAdditions(&Addition::afterScreen, parts);
}

Registry<std::string, GameplayScene::Addition>& GameplayScene::Additions() {
    static Registry<std::string, Addition> additions("GameplayScene.Additions");
    return additions;
}
