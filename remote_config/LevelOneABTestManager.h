#pragma once
// The level-one test: the first level loads another level template (modelPath). The scene's
// enableSystem flag is the switch; no remote value drives it.
#include <string>

#include "framework/bases/CommonManager.h"
#include "framework/events/LoadLevelHook.h"

class LevelOneABTestManager : public CommonManager<LevelOneABTestManager> {
  public:
    static constexpr int32_t HookPriority = 0;

    // The resource path of the level template used for level 1.
    std::string modelPath;

    // The level-path listener: the same path unless the player is on level 1, where modelPath
    // replaces it. An empty modelPath throws InvalidOperationException, which fails the level
    // load (the level manager turns a throw of its load steps into a failed load).
    bool OnLevelPathDefined(const std::string& levelPath, std::string& modifiedLevelPath);

    // A destroyed manager must not stay in the static listener list.
    void OnDestroy() override;

  protected:
    void InitializeManager() override;
    void DeinitializeManager() override;

  private:
    LoadLevelHook::OnLevelPathDefinedDelegate Handler();
    bool registered_ = false;
};
