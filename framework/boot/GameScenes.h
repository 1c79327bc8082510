#pragma once
// The game's scenes as builders: the entry scene with the entry component and its loading screen,
// and the "Home" and "Gameplay" scenes (their screens come with the home and level subsystems;
// until then each holds a stand-in that removes the loading cover once its scene has started, as
// their screens do).
#include <functional>

class GameEntry;

struct GameSceneOptions {
    // The engine log switch of the entry component.
    bool enableDebug = true;
    // Called on the entry component while its scene is built (before it wakes): tests install
    // their services here.
    std::function<void(GameEntry&)> configureEntry;
};

class GameScenes {
  public:
    static constexpr const char* EntryScene = "Entry";
    // Registers "Entry", "Home" and "Gameplay" (registering again replaces them) and the level
    // templates.
    static void Register(const GameSceneOptions& options = {});
};
