/*
 * Brings the game's first scene up and counts this app open. Waking publishes the component as the
 * one scene changes are sent to, before the OnAwake hook runs. Starting runs the first-launch
 * check before the count, so a new device ends at 1 rather than 0.
 */
#include "boot/KitEntryScene.h"

#include "framework/util/SaturatingMath.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"

BootServices& KitEntryScene::services() {
    if (!services_) services_ = MakeGameBootServices();
    return *services_;
}

void KitEntryScene::Awake() {
    platform::Application::SetTargetFrameRate(60);
    platform::Application::SetRunInBackground(true);
    platform::Application::SetVSyncCount(0);
    platform::Debug::SetLogEnabled(enableDebug);
    services().SetOrientation(static_cast<int>(orientation));
    platform::Object::DontDestroyOnLoad(&gameObject());
    instance_ = this;
    SceneChanger::SetProvider([]() -> SceneChanger* { return Instance(); });
    OnAwake();
}

void KitEntryScene::Start() {
    CheckFirstLaunch();
    InitService();
    OnStart();
}

void KitEntryScene::OnDestroy() {
    // Another component may have woken later and taken the reference; destroying this one must not
    // clear it.
    if (instance_.Get() == this) instance_.Reset();
}

void KitEntryScene::InitService() {
    // A counter saved as a 32-bit number stops at its largest value instead of wrapping.
    services().SetAppOpenCount(SaturatingAdd(services().AppOpenCount(), 1));
}

void KitEntryScene::CheckFirstLaunch() {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) {
        platform::Debug::LogError("KitEntryScene: no device store; the first-launch check is skipped");
        return;
    }
    if (store->HasKey(NewGameKey)) return;
    services().SetAppOpenCount(0);
    // The key is stored and flushed before OnNewGame, so the next launch does not run the hook
    // again.
    store->SetInt(NewGameKey, 1);
    store->Flush();
    OnNewGame();
}
