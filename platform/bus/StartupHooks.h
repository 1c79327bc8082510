#pragma once
// Static operations the engine runs without a caller in the game: one list before
// the first scene loads, one right after it has loaded.
//
//   - Registering a hook that is already in its list is harmless: it is taken out
//     and added again at the end, so it runs once.
//   - Run calls the phase's hooks in registration order, each inside its own
//     guard: a failing hook is logged and the others still run. Hooks registered
//     while the list runs wait for the next Run.
//   - The engine runs each phase once per start; Run itself does not remember.
//
// A hook is usually registered next to its class by a static StartupHook object:
//   static const platform::StartupHook registerRollback(
//       platform::StartupPhase::BeforeFirstScene, &WinStreakRollbackAdapter::Register);
// The object must sit in a file the program links (one whose class is used), or
// the linker may leave it out of a static library.
#include <cstddef>

namespace platform {

enum class StartupPhase { BeforeFirstScene, AfterFirstSceneLoad };

const char* StartupPhaseName(StartupPhase phase);

class StartupHooks {
  public:
    using Hook = void (*)();

    static void Register(StartupPhase phase, Hook hook);
    static void Unregister(StartupPhase phase, Hook hook);
    static void Run(StartupPhase phase);
    static size_t Count(StartupPhase phase);
    static bool Contains(StartupPhase phase, Hook hook);
    static void Clear();
};

// Registers a hook when constructed (a static object beside the hook's class).
class StartupHook {
  public:
    StartupHook(StartupPhase phase, StartupHooks::Hook hook) { StartupHooks::Register(phase, hook); }
};

}  // namespace platform
