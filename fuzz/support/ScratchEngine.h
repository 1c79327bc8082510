#pragma once
// One engine for a fuzz target's whole run, its data directory a scratch directory of its own.
// The engine's shutdown event is made first, so that (a static made earlier) it outlives the
// engine; the engine goes before its directory (members go in reverse order).
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "support/Files.h"

namespace fuzz {

struct ScratchEngine {
    ScratchDir scratch;
    std::filesystem::path dir = scratch.path();
    std::unique_ptr<platform::Engine> engine;

    explicit ScratchEngine(const std::string& name, platform::EngineOptions options = {}) : scratch(name) {
        platform::Engine::destroyed();
        options.dataDir = dir;
        engine = std::make_unique<platform::Engine>(options);
    }
};

}  // namespace fuzz
