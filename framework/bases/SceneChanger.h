#pragma once
// How the layers below the boot change scenes and reach the entry component: the boot's entry
// component is the one changer, and it installs itself when it wakes. Without it (tests that
// build a screen alone) Instance() is none and a caller logs what it skipped.
//
// Also the two flags of the boot that the lower layers read.
#include <string>

#include "platform/bus/Event.h"

namespace platform {
class Behaviour;
}

class SceneChanger {
  public:
    // The scene names the game changes between.
    static constexpr const char* HomeScene = "Home";
    static constexpr const char* GameplayScene = "Gameplay";

    virtual ~SceneChanger() = default;

    virtual void ChangeScene(const std::string& sceneName, bool isShowTransition) = 0;
    virtual void ChangeSceneBasedOnLevel(bool isShowTransition) = 0;
    virtual void InitForSyncCloud(bool checkNewGame) = 0;
    // Removes the loading cover once the first scene has shown.
    virtual void CheckDestroy() = 0;
    // The entry component itself, kept for the whole run: a host for routines that must outlive
    // the screen that starts them.
    virtual platform::Behaviour& EntryBehaviour() = 0;
    // The game's loading screen covers the view (a scene change is under way); a screen that
    // would hide then stays as it is until the scene goes.
    virtual bool IsLoadingScreenShowing() const { return false; }

    // Raised with the target scene name at every scene change request, before the change starts;
    // features below the boot listen here (the boot's entry raises it).
    static inline platform::AtomicEvent<std::string> OnChangeSceneRequested;

    // The live changer, or none.
    static SceneChanger* Instance() { return provider_ ? provider_() : nullptr; }
    // The boot's entry component installs the function that finds it.
    static void SetProvider(SceneChanger* (*provider)()) { provider_ = provider; }

    // The boot's copy of its check-update-level switch; the level order reads it to choose the
    // new loop.
    static inline bool CheckedUpdateLevel = false;
    // Whether a cloud copy found at boot may be applied now.
    static bool BootCloudApplyGateOpen() { return bootCloudApplyGateOpen_; }
    static void SetBootCloudApplyGateOpen(bool open) { bootCloudApplyGateOpen_ = open; }

  private:
    static inline SceneChanger* (*provider_)() = nullptr;
    static inline bool bootCloudApplyGateOpen_ = true;
};
