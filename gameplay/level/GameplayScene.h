#pragma once
// The "Gameplay" scene: the level manager and the play area it drives (slot registry, box row,
// waiting area, ghosts, ropes, pools). The level itself is instantiated by the level manager's load.
// What the layers above put into the scene (the boosters, the tutorials, the card model) they add
// as scene additions, registered at boot (wiring::Gameplay).
#include <functional>
#include <string>

#include "framework/bases/Registry.h"

namespace platform {
class Camera;
}
class BoxManager;
class GameManager;
class GameUIController;
class SlotManager;
class WaitingAreaManager;

class GameplayScene {
  public:
    // The play area's managers the level manager and the tests wire to.
    struct PlayArea {
        SlotManager* slots = nullptr;
        WaitingAreaManager* waitingArea = nullptr;
        BoxManager* boxes = nullptr;
    };

    // Registers the templates the play area copies (boxes, slots, ghosts); idempotent.
    static void RegisterTemplates();
    // Builds the play area's root objects: pools, slot registry, ropes, ghosts, the waiting area
    // and the box row with its places laid out. The level manager is not made here.
    static PlayArea BuildPlayArea();
    // Builds the scene's root objects (the scene builder of "Gameplay").
    static void Build();

    // What an addition gets of the scene at each of its points; members not made yet are null.
    struct Parts {
        GameManager* manager = nullptr;
        platform::Camera* orthoCamera = nullptr;
        GameUIController* ui = nullptr;
    };
    // An addition's steps, each optional: right after the level manager (before the play area),
    // once the cameras are set, and once the play screen and the key tokens are built.
    struct Addition {
        std::function<void(Parts&)> afterManager;
        std::function<void(Parts&)> afterCameras;
        std::function<void(Parts&)> afterScreen;
    };
    // In order: at each point the additions' steps run in the registry's order.
    static Registry<std::string, Addition>& Additions();
};
