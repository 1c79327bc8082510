#pragma once
// The "Gameplay" scene: the level manager and the play area it drives (slot registry, box row,
// waiting area, ghosts, ropes, pools). The level itself is instantiated by the level manager's load.
class GameplayScene {
  public:
    // Registers the templates the play area copies (boxes, slots, ghosts); idempotent.
    static void RegisterTemplates();
    // Builds the scene's root objects (the scene builder of "Gameplay").
    static void Build();
};
