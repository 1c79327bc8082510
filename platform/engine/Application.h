#pragma once
// Application-wide settings and notifications. The host raises pause, focus and
// quit through the engine; every active Behaviour hears them too.
#include <filesystem>
#include <string>

#include "platform/bus/Event.h"

namespace platform {

enum class RuntimePlatform { Headless, Android, IPhonePlayer, LinuxPlayer };

class Application {
  public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool runInBackground();
    static void SetRunInBackground(bool run);
    static int vSyncCount();  // the quality setting of vertical sync
    static void SetVSyncCount(int count);

    static const std::string& version();
    // The package identifier the stores know the app by.
    static const std::string& identifier();
    static RuntimePlatform platform();
    static bool isMobilePlatform();
    static bool isEditor() { return false; }
    // A developer build (TANGLORY_DEVTOOLS) honours what the developer tools stored; a release
    // build ignores it. Tests switch it to try both kinds of build.
    static bool isDevelopmentBuild() { return developmentBuild(); }
    static void SetDevelopmentBuild(bool development) { developmentBuild() = development; }
    static const std::filesystem::path& persistentDataPath();
    static const std::filesystem::path& resourcePath();

    static bool isPlaying();
    static bool isQuitting();
    static bool isFocused();
    static bool isPaused();
    // Asks the host to stop after this frame.
    static void Quit();
    static bool quitRequested();

    static Event<bool>& focusChanged();
    static Event<bool>& pauseChanged();
    static Event<>& quitting();

  private:
    static bool& developmentBuild() {
#if defined(TANGLORY_DEVTOOLS)
        static bool development = true;
#else
        static bool development = false;
#endif
        return development;
    }
};

}  // namespace platform
