#pragma once
// The "Gameplay" scene: the level manager and the play area it drives (slot registry, box row,
// waiting area, ghosts, ropes, pools). The level itself is instantiated by the level manager's load.
class BoxManager;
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
};
