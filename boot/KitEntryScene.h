#pragma once
// The entry scene's component: created with the first scene, kept for the whole run. Every scene
// change of the game goes through KitEntryScene::Instance(). The base sets the frame settings, runs
// the first-launch check and counts app opens; the game's GameEntry does the rest.
#include <memory>
#include <string>

#include "boot/BootServices.h"
#include "framework/bases/SceneChanger.h"
#include "platform/engine/GameObject.h"
#include "ui_kit/kit/KitSizeConverted.h"

class KitEntryScene : public platform::Behaviour, public SceneChanger {
  public:
    // The live entry component, or none before it is created and after it is destroyed.
    static KitEntryScene* Instance() { return instance_.Get(); }

    // Whether the engine log is on.
    bool enableDebug = true;
    KitOrientation orientation = KitOrientation::Portrait;

    // The services the entry scene calls; the game's own unless a test installs others before the
    // component wakes.
    void SetServices(std::unique_ptr<BootServices> services) { services_ = std::move(services); }
    BootServices& services();

    void Awake() final;
    void Start() final;
    void OnDestroy() override;

    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual void OnNewGame() {}
    // Counts one more app open.
    virtual void InitService();
    void ChangeScene(const std::string& /*sceneName*/, bool /*isShowTransition*/) override {}
    void ChangeSceneBasedOnLevel(bool /*isShowTransition*/) override {}
    void InitForSyncCloud(bool /*checkNewGame*/) override {}
    void CheckDestroy() override {}
    platform::Behaviour& EntryBehaviour() override { return *this; }

    // The device-store key whose absence marks the first launch on this device.
    static constexpr const char* NewGameKey = "app_new_game";

  protected:
    // On a device without "app_new_game": app-open count to 0, mark the key, OnNewGame.
    void CheckFirstLaunch();

  private:
    static inline platform::Ref<KitEntryScene> instance_;
    std::unique_ptr<BootServices> services_;
};
