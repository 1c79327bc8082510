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
#include "gameplay/level_data/Rope2D.h"
#include "gameplay/level_data/RopeMaker.h"
#include "gameplay/level_data/LevelTemplates.h"
#include "gameplay/model/KeyToken.h"
#include "gameplay/model/KeyTokenManager.h"
#include "gameplay/model/GameplayInput.h"
#include "gameplay/model/RuviGhost.h"
#include "gameplay/model/RuviRopeController.h"
#include "gameplay/model/WorldTapInput.h"
#include "gameplay/play_area/AddBoxTimeTag.h"
#include "gameplay/play_area/BackgroundScaler.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/play_area/CameraZAdjuster.h"
#include "gameplay/play_area/PlayAreaTemplates.h"
#include "gameplay/play_area/SlotManager.h"
#include "gameplay/play_area/WaitingAreaManager.h"
#include "gameplay/play_area/WorldAnchorFollow.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/EventSystem.h"
#include "ui_kit/kit/UICustomInputModule.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/ScaleRelativeY.h"
#include "ui_kit/widgets/SplashItem.h"

namespace {

constexpr const char* kGhostTemplate = "RuviGhost";
constexpr const char* kKeyTokenTemplate = "KeyToken";
// Box places in the row (two open at the start of a level) and the layout of the play area.
constexpr int kBoxPlaces = 4;
constexpr float kBoxSpacing = 1.6f;
// The play area camera's size on a 9:16 screen: the row of four places fills about two thirds of
// the width (a third at the size this layout was first drawn with), the waiting slots under it in
// proportion. Narrower screens widen it (CameraScale) so the row keeps that share.
constexpr float kPlayAreaCameraSize = 6.5f;
constexpr float kFirstPlayAreaCameraSize = 10.8f;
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

constexpr const char* kGarlandRopeNode = "Garland/RopeNode";

// The level's backdrop: a picture behind the model and the play area, on a layer of its own.
constexpr int32_t kBackgroundLayer = 11;
constexpr const char* kBackgroundSprite = "Sprites/GameplayBackground";
// The backdrop's middle, where its picture is clear: a soft sky blue the picture's lighter top and
// deeper bottom fade into (white counters and the pieces' colours read on it).
const platform::Color kBackgroundMiddle(0.38f, 0.64f, 0.84f, 1.f);

// The backdrop, scaled once to cover the play area camera's view. That camera draws over the
// model's picture, so the backdrop is drawn first by a twin of it (same place, same view, lower
// depth than the model camera) that sees only the backdrop and clears the screen to the backdrop's
// middle colour; the model camera then keeps that picture and clears only depth. The picture is
// clear in its middle, so only its top and bottom bands cost the frame any drawing. Without its
// sprite the level shows the model camera's clear colour, as it did before.
void BuildBackground(platform::Camera& modelCamera, platform::Camera& playAreaCamera) {
    using platform::GameObject;
    auto* sprite = platform::Resources::Load<platform::Sprite>(kBackgroundSprite);
    if (!sprite) {
        platform::Debug::LogError(std::string("Gameplay: no background sprite at ") + kBackgroundSprite +
                                  "; the level shows its clear colour");
        return;
    }
    // Every level scene shows the same picture: kept loaded across the clean-ups between levels,
    // so the next scene does not read its file again.
    sprite->SetDontUnloadUnusedAsset(true);
    GameObject* cameraObject = GameObject::Create("BackgroundCamera");
    cameraObject->transform().SetPosition(playAreaCamera.transform().position());
    cameraObject->transform().SetRotation(playAreaCamera.transform().rotation());
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(playAreaCamera.orthographicSize());
    camera->SetNearClipPlane(playAreaCamera.nearClipPlane());
    camera->SetFarClipPlane(playAreaCamera.farClipPlane());
    camera->SetDepth(modelCamera.depth() - 1);
    camera->SetClearFlags(platform::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(kBackgroundMiddle);
    camera->SetCullingMask(int32_t{1} << kBackgroundLayer);
    modelCamera.SetCullingMask(modelCamera.cullingMask() & ~(int32_t{1} << kBackgroundLayer));
    modelCamera.SetClearFlags(platform::CameraClearFlags::Depth);

    // Where the play area lies, in front of its camera at the play area's distance.
    GameObject* background = GameObject::Create("Background");
    background->SetLayer(kBackgroundLayer);
    const platform::Vector3 at = playAreaCamera.transform().position();
    background->transform().SetPosition({at.x, at.y, at.z + GameplayInput::CameraDistance});
    background->AddComponent<platform::SpriteRenderer>()->SetSprite(sprite);
    background->AddComponent<BackgroundScaler>()->backgroundCamera = &playAreaCamera;
}

// The garland rests once it has settled: pinned at both ends and never cut, it hangs as it came to
// rest, so its bodies, their hinges and its line stop updating. A rope solved every fixed step for
// the whole level would cost the frame more than all the rest of the scene.
class GarlandRest : public platform::Behaviour {
  public:
    platform::Ref<Rope2D::Rope> rope;
    static constexpr float RestSpeed = 0.02f;    // units a second, every node
    static constexpr float FirstLook = 0.25f;    // seconds of game time before the speeds are read
    static constexpr float LongestSwing = 0.5f;  // seconds of game time, whatever the speed

    void FixedUpdate() override {
        Rope2D::Rope* hung = rope.Get();
        if (!hung) return;
        swung_ += platform::Time::fixedDeltaTime();
        bool still = swung_ >= LongestSwing;
        if (!still && swung_ >= FirstLook) {
            still = true;
            for (const auto& node : hung->GetNodes())
                if (node && node->rb && glm::length(node->rb->velocity()) > RestSpeed) still = false;
        }
        if (!still) return;
        // The line takes the rested shape once more, then keeps it.
        hung->UpdateLineRenderer();
        for (const auto& node : hung->GetNodes())
            if (node && node->rb) {
                node->rb->SetVelocity({0.f, 0.f});
                node->rb->SetEnabled(false);
            }
        hung->SetEnabled(false);
        SetEnabled(false);
    }

  private:
    float swung_ = 0.f;
};

// A garland hanging across the top of the play area, above the box row: a 2D rope of hinged nodes
// laid along a sagging line, both ends pinned to the world just outside the view, drawn by its
// line through the play area's camera (no camera of its own: a second full-screen pass would cost
// the frame more than the rope). It swings under 2D gravity; nothing cuts it. Answers the object
// it hangs from, for the play area's layer.
platform::Transform& BuildGarland(platform::Camera& playAreaCamera) {
    using platform::GameObject;
    const float size = playAreaCamera.orthographicSize();
    const float halfWidth = size * playAreaCamera.aspect();
    // Its ends a fourteenth of the way down the view, behind the level's counters; the middle sags
    // a thirtieth of the view lower, still above the box row. Its height is set for the scene's own
    // camera size, and its anchor corrects it once for the size the camera takes on this screen.
    const platform::Vector3 camera = playAreaCamera.transform().position();
    GameObject* anchor = GameObject::Create("GarlandAnchor");
    anchor->SetActive(false);
    anchor->transform().SetPosition({camera.x, camera.y + kPlayAreaCameraSize * 0.86f, camera.z + GameplayInput::CameraDistance});
    auto* height = anchor->AddComponent<ScaleRelativeY>();
    height->_cam = &playAreaCamera;
    height->referenceOrthoSize = kPlayAreaCameraSize;
    anchor->SetActive(true);
    GameObject* root = GameObject::Create("Garland", &anchor->transform());
    auto* rope = root->AddComponent<Rope2D::Rope>();
    auto* line = root->AddComponent<platform::LineRenderer>();
    line->SetStartColor(platform::Color(0.93f, 0.78f, 0.52f, 1.f));
    line->SetEndColor(platform::Color(0.93f, 0.78f, 0.52f, 1.f));
    rope->lr = line;
    rope->useLineRenderer = true;
    rope->lineWidthMultiplier = 0.08f;
    rope->shortestNodeCount = 2;
    auto* maker = GameObject::Create("RopeMaker", &root->transform())->AddComponent<Rope2D::RopeMaker>();
    const float end = halfWidth * 1.08f, sag = size * 0.066f;
    maker->end1 = {-end, 0.f, 0.f};
    maker->end2 = {end, 0.f, 0.f};
    maker->midPoints = {{-end / 2, -sag * 0.75f, 0.f}, {0.f, -sag, 0.f}, {end / 2, -sag * 0.75f, 0.f}};
    maker->fixEnd1 = maker->fixEnd2 = Rope2D::RopeMaker::FixEndType::Pivotable;
    maker->smoothness = 0.5f;
    maker->scale = 0.4f;
    maker->spacing = 0.f;
    maker->jointAngleLimits = {-15.f, 15.f};
    if (auto* node = platform::Resources::Load<GameObject>(kGarlandRopeNode))
        maker->ropeNodePrefabs = {node->GetComponent<Rope2D::RopeNode>()};
    maker->CreateRope();
    root->AddComponent<GarlandRest>()->rope = rope;
    return anchor->transform();
}

// The countdown of the timed add-box bonus under the place whose box the bonus opens (the first
// place shut at the start of a level), on the play screen's main group so it fades with it.
void BuildAddBoxTimeTag(GameUIController& ui, const BoxManager& boxes, int32_t bonusPlace,
                        platform::Camera& orthoCamera) {
    platform::Transform* place = nullptr;
    if (bonusPlace >= 0 && static_cast<size_t>(bonusPlace) < boxes.spawnPoints.size())
        place = boxes.spawnPoints[static_cast<size_t>(bonusPlace)].point.Get();
    platform::GameObject* base =
        ui.canvasGroupBase ? &ui.canvasGroupBase->gameObject() : &ui.gameObject();
    platform::GameObject* tagObject = UiTemplate::Child(*base, "AddBoxTimeTag", {0, 0}, {0, 0});
    platform::GameObject* content = UiTemplate::Child(*tagObject, "Content", {0, 0}, {170, 60});
    content->AddComponent<platform::Image>()->SetColor(platform::Color(0.18f, 0.55f, 0.27f, 0.92f));
    platform::Text* countdown = UiTemplate::TextChild(*content, "TxtCountdown", {0, 0}, {170, 60}, "");
    countdown->SetFontSize(40);
    countdown->SetAlignment(platform::TextAlignment::Center);
    countdown->SetColor(platform::Color(1, 1, 1, 1));
    auto* follow = content->AddComponent<WorldAnchorFollow>();
    follow->target = place;
    follow->worldCamera = &orthoCamera;
    // Just under the box.
    follow->worldOffset = {0, -0.52f, 0};
    content->SetActive(false);
    // It shows over the play area: a tap on it reaches the box place beneath.
    GameUIController::KeepTapsForButtons(*tagObject);
    auto* tag = tagObject->AddComponent<AddBoxTimeTag>();
    tag->boxAnchor = place;
    tag->content = content;
    tag->countdown = countdown;
}

}  // namespace

void GameplayScene::RegisterTemplates() {
    PlayAreaTemplates::Register();
    platform::Templates::Register(kGhostTemplate,
                                  [](platform::GameObject& root) { root.AddComponent<RuviGhost>(); });
    // The flying key of the token-collection event; its key types name it as their token template.
    platform::Templates::Register(kKeyTokenTemplate,
                                  [](platform::GameObject& root) { root.AddComponent<KeyToken>(); });
    // A node of the play area's garland: a light body, a round collider for cuts, a sprite that
    // hides while the rope draws with its line.
    platform::Templates::Register(kGarlandRopeNode, [](platform::GameObject& root) {
        auto* node = root.AddComponent<Rope2D::RopeNode>();
        node->rb = root.AddComponent<platform::Rigidbody2D>();
        node->rb->SetMass(0.2f);
        node->rb->SetDrag(0.6f);
        node->col = root.AddComponent<platform::CircleCollider2D>();
        node->rend = root.AddComponent<platform::SpriteRenderer>();
        node->nodeLength = 1.f;
    });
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
    // Under the waiting area's anchor by the same share of the play area camera's view at every
    // camera size (four units of the wider view this layout was first drawn with).
    area->waitingSlotContainer->SetPosition({0, -4.f * kPlayAreaCameraSize / kFirstPlayAreaCameraSize, 0});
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
    scale->sizeCameraDefault = kPlayAreaCameraSize;
    scale->CalculateCameraSize();
    // The model camera backs off on screens narrower than 9:16, so the model keeps its width in
    // view; a wider screen keeps the scene's distance.
    auto* backOff = input.camera->gameObject().AddComponent<CameraZAdjuster>();
    backOff->defaultZ = -GameplayInput::CameraDistance;
    BuildBackground(*input.camera, *ortho);
    platform::Transform& garland = BuildGarland(*ortho);
    manager->orthoCam = ortho;
    // Where the boosters' effects play (the paint brush's sweep): at the origin, so its points are
    // world points, and on the play area's layer, which the play area's camera draws.
    auto* boosterEffects = GameObject::Create("AnimBoosterContainer");
    boosterEffects->SetLayer(kPlayAreaLayer);
    manager->animBoosterContainer = &boosterEffects->transform();
    auto* layer = orthoObject->AddComponent<PlayAreaLayer>();
    layer->roots = {area.boxes->boxContainerTransform, &area.waitingArea->transform(), &garland};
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

    BuildAddBoxTimeTag(*ui, *area.boxes, manager->boxUnlockStart, *ortho);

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
