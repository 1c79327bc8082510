#pragma once
// The `tanglory` host: makes an engine on the headless platform, opens the
// device store in the data directory, opens the entry scene and runs frames,
// printing what happens.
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
};

// The data directory a player's save lives in when none is given.
std::filesystem::path DefaultDataDir();

// The scene the game opens first.
inline constexpr const char* kEntryScene = "Entry";

// Runs the game; answers the process exit code.
int RunHost(const HostOptions& options);

}  // namespace tanglory
