#pragma once
// The `tanglory` host: makes an engine on the headless platform, opens the
// device store in the data directory, boots the game from its entry scene and
// runs frames, printing each boot phase and scene change. Without a bound from
// the caller it stops a settle time after the boot's first scene change.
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
};

// The longest a boot may take to reach its first scene, in game seconds, before the host gives up.
inline constexpr double kBootBoundSeconds = 120.0;

// The data directory a player's save lives in when none is given.
std::filesystem::path DefaultDataDir();

// Runs the game; answers the process exit code.
int RunHost(const HostOptions& options);

}  // namespace tanglory
