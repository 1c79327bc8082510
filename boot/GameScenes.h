#pragma once
// The game's scenes as builders: the entry scene with the entry component and its loading screen,
// the "Gameplay" scene with the level manager and its play area, and the "Home" scene with the home
// controller, which makes the home screen (the screen removes the loading cover once it shows).
#include <functional>

class GameEntry;

struct GameSceneOptions {
    // The engine log switch of the entry component.
    bool enableDebug = true;
    // Called on the entry component while its scene is built (before it wakes): tests install
    // their services here.
    std::function<void(GameEntry&)> configureEntry;
    // False: "Gameplay" holds a stand-in that only removes the loading cover, instead of the level
    // scene (tests of the boot and the scene flow that must not load levels).
    bool levelScene = true;
};

class GameScenes {
  public:
    static constexpr const char* EntryScene = "Entry";
    // Registers "Entry", "Home" and "Gameplay" (registering again replaces them) and the level
    // templates.
    static void Register(const GameSceneOptions& options = {});
    // A covered change to the "Gameplay" scene, whose level manager loads the player's level, as
    // the end of the Play button's road (without its heart test). False when there is no entry
    // component to change scenes through.
    static bool PlayFromHome();
};
