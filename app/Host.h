#pragma once
// The `tanglory` host: makes an engine on the headless platform, opens the
// device store in the data directory, boots the game from its entry scene and
// runs frames. `boot` prints each boot phase and scene change and, without a
// bound from the caller, stops a settle time after the boot's first scene
// change. `play` plays levels with the automatic player, entering them from
// "Home" by tapping the home screen's Play button once the screen has shown and
// its input is free (one line "home: Play"; or straight from the boot for a player the boot sends to
// "Gameplay"), and prints one line per level. Without a heart it buys a refill
// in the buy-hearts popup when the coins allow, else waits for the next heart.
// After a win it takes the win popup's plain reward with Next (one line with the
// coins) and goes on where the popup leads: the next level in place, or "Home".
// Each step of the home auto-popup flow prints as "home flow: <step>".
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/Debug.h"

namespace tanglory {

struct HostOptions {
    std::filesystem::path dataDir;
    std::optional<int> frames;
    std::optional<double> seconds;  // simulated seconds, or wall seconds with realTime
    bool realTime = false;
    // A touch script played into the game's input from the first frame.
    std::filesystem::path touches;
    platform::LogType logLevel = platform::LogType::Warning;
    bool logEnabled = true;
    // Seconds to run on after the boot's first scene change (without frames or seconds given).
    double afterSceneSeconds = 2.0;
    // Levels to play with the automatic player; none: boot only.
    std::optional<int> playLevels;
    // Seeds the game's random numbers (a run that repeats exactly); none: the engine's own seed.
    std::optional<uint32_t> seed;
};

// The longest one level may take the automatic player, in game seconds, before the host gives up.
inline constexpr double kLevelBoundSeconds = 900.0;
// The longest the way from a won level back to "Home" and into the next level may take.
inline constexpr double kBetweenLevelsBoundSeconds = 120.0;

// The longest the host waits at "Home" for a heart to come back when it cannot buy one: one
// heart's regeneration time and a margin.
inline constexpr double kHeartWaitBoundSeconds = 1800.0 + 60.0;

// The longest a boot may take to reach its first scene, in game seconds, before the host gives up.
inline constexpr double kBootBoundSeconds = 120.0;

// The data directory a player's save lives in when none is given.
std::filesystem::path DefaultDataDir();

// Runs the game; answers the process exit code.
int RunHost(const HostOptions& options);

}  // namespace tanglory
