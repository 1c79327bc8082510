#pragma once
// The game's scenes as builders: the entry scene with the entry component and its loading screen,
// the "Gameplay" scene with the level manager and its play area, and the "Home" scene (its screen
// comes with the home subsystem; until then it holds a stand-in that removes the loading cover once
// its scene has started, as the home screen will).
#include <functional>

class GameEntry;

struct GameSceneOptions {
    // The engine log switch of the entry component.
    bool enableDebug = true;
    // Called on the entry component while its scene is built (before it wakes): tests install
    // their services here.
    std::function<void(GameEntry&)> configureEntry;
    // False: "Gameplay" holds the same stand-in as "Home" instead of the level scene (tests of the
    // boot and the scene flow that must not load levels).
    bool levelScene = true;
};

class GameScenes {
  public:
    static constexpr const char* EntryScene = "Entry";
    // Registers "Entry", "Home" and "Gameplay" (registering again replaces them) and the level
    // templates.
    static void Register(const GameSceneOptions& options = {});
    // The Home screen's Play: a covered change to the "Gameplay" scene, whose level manager loads
    // the player's level. False when there is no entry component to change scenes through.
    static bool PlayFromHome();
};
