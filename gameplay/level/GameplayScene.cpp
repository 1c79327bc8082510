#include "gameplay/level/GameplayScene.h"

#include <string>

#include "framework/kit/PoolManager.h"
#include "events/cards/CardConfig.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/model/KeyTokenManager.h"
#include "level_flow/tutorial/TutorialSequenceController.h"
#include "gameplay/model/GameplayInput.h"
#include "gameplay/model/RuviGhost.h"
#include "gameplay/model/RuviRopeController.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/play_area/PlayAreaTemplates.h"
#include "gameplay/play_area/SlotManager.h"
#include "gameplay/play_area/WaitingAreaManager.h"
#include "level_flow/boosters/BoosterManager.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Templates.h"
#include "platform/ui/EventSystem.h"

namespace {

constexpr const char* kGhostTemplate = "RuviGhost";
// Box places in the row (two open at the start of a level) and the layout of the play area.
constexpr int kBoxPlaces = 4;
constexpr float kBoxSpacing = 1.6f;

}  // namespace

void GameplayScene::RegisterTemplates() {
    PlayAreaTemplates::Register();
    platform::Templates::Register(kGhostTemplate,
                                  [](platform::GameObject& root) { root.AddComponent<RuviGhost>(); });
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
    auto* plus = GameObject::Create("AddWaitingSlot", &areaObject->transform());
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

void GameplayScene::Build() {
    using platform::GameObject;
    auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    manager->runsLevelOnStart = true;
    // The play tuning is a value of the scene, set before the play area's components copy theirs.
    GameConfig::EnsureRegistered();
    manager->gameConfig = platform::Resources::Load<GameConfig>(GameConfig::Path);
    GameObject::Create("Boosters")->AddComponent<BoosterManager>();
    // The level screen's buttons and popups take their taps through the scene's event system.
    auto* events = GameObject::Create("EventSystem");
    events->AddComponent<platform::EventSystem>();
    events->AddComponent<platform::StandaloneInputModule>();
    manager->boxManager = BuildPlayArea().boxes;
    // The model camera, the gesture hub and the tap routing of pieces and world buttons.
    GameplayInput::Build();
    manager->keyTokenManager = GameObject::Create("KeyTokens")->AddComponent<KeyTokenManager>();
    manager->tutorialSequenceController =
        GameObject::Create("Tutorials")->AddComponent<TutorialSequenceController>();
    // The card model answers the claim requests of the level (a missing asset is logged by it).
    manager->cardConfig = CardConfig::Config();
}
