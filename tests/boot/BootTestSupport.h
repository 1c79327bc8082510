#pragma once
// The entry scene booted against recording neighbour services, frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "boot/BootServices.h"
#include "boot/CleanerService.h"
#include "boot/FeatureWiring.h"
#include "boot/GameEntry.h"
#include "boot/GameScenes.h"
#include "ui_kit/widgets/LabelFonts.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Task.h"
#include "platform/engine/Time.h"
#include "player_data/cloud/IDataMigrationStep.h"
#include "shop/vip/NoAdsVipPass.h"
#include "support/TempDir.h"

namespace test {

// A trusted clock that answers when the test says so.
class FakeTrustTime : public TrustTimeSource {
  public:
    bool IsTrusted() const override { return trusted; }
    platform::Event<>& OnTrustedTime() override { return onTrusted; }
    void RequestTrustedTime() override { ++requests; }
    void Arrive() {
        trusted = true;
        onTrusted.Invoke();
    }
    bool trusted = false;
    int requests = 0;
    platform::Event<> onTrusted;
};

// The neighbours as a recording: every call's name in order, with settable answers.
class RecordingServices : public BootServices {
  public:
    struct Shared {
        std::vector<std::string> calls;
        std::set<std::string> throwing;  // calls that throw when made
        int32_t level = 1;
        int32_t appOpenCount = 0;
        bool removePreview = false;
        bool adsBlocked = false;
        bool signedIn = false;
        bool remoteShowOpenAds = true;
        bool remoteShowOpenAdsFirstOpen = true;
        bool hasPlayer = true;
        bool tokenCollection = false;
        bool eventCycle = false;
        FakeTrustTime* trustTime = nullptr;
        platform::Event<> backendReady;
        platform::Event<bool> remoteFetched;
        platform::Event<> dayChanged;
        // The boot configurations' load: done at once unless a test holds it here.
        std::optional<platform::TaskCompletionSource<>> configsLoad;
        // The level-exit gate: answers true (and keeps the continuation) while set.
        bool deferLevelExit = false;
        std::function<void()> deferred;
    };
    explicit RecordingServices(std::shared_ptr<Shared> shared) : s(std::move(shared)) {}

    void Called(std::string_view call) override {
        s->calls.emplace_back(call);
        if (s->throwing.count(std::string(call))) throw std::runtime_error("broken " + std::string(call));
    }
    int32_t AppOpenCount() override { return s->appOpenCount; }
    void SetAppOpenCount(int32_t value) override {
        BootServices::SetAppOpenCount(value);
        s->appOpenCount = value;
    }
    bool HasPlayer() override { return s->hasPlayer; }
    int32_t PlayerLevel() override { return s->level; }
    bool GetRemoteBool(const std::string& key) override {
        return key == "show_open_ads" ? s->remoteShowOpenAds : s->remoteShowOpenAdsFirstOpen;
    }
    bool IsAdsBlocked() override { return s->adsBlocked; }
    platform::Task<> LoadBootConfigs() override {
        if (!s->configsLoad) return BootServices::LoadBootConfigs();
        Called("KitConfigManager.Load");
        return s->configsLoad->GetTask();
    }
    bool IsSignedIn() override { return s->signedIn; }
    bool RemovePreviewGameplayEnabled() override { return s->removePreview; }
    bool EventCycleExists() override { return s->eventCycle; }
    bool IsTokenCollectionEnabled() override { return s->tokenCollection; }
    TrustTimeSource* TrustTimeProvider() override { return s->trustTime; }
    platform::Event<>* BackendReady() override { return &s->backendReady; }
    platform::Event<bool>* RemoteConfigFetched() override { return &s->remoteFetched; }
    platform::Event<>* InitDayChange() override {
        BootServices::InitDayChange();
        return &s->dayChanged;
    }
    bool TryDeferLevelExit(std::function<void()> continuation) override {
        BootServices::TryDeferLevelExit(continuation);
        if (!s->deferLevelExit) return false;
        s->deferred = std::move(continuation);
        return true;
    }

  private:
    std::shared_ptr<Shared> s;
};

class BootTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        platform::Debug::AddSink(log);
        CleanerService::ResetForTests();
    }
    void TearDown() override {
        platform::Debug::RemoveSink(log);
        // A finished boot closed the run's cloud gate; the next run starts with it open.
        GameEntry::SetBootCloudApplyGateOpen(true);
        // What the start-up hooks of the scenes registered for the run.
        LabelFonts::UnregisterAll();
        NoAdsVipPass::UnregisterHooks();
        // The features the scenes' registration wired.
        UnwireFeatures();
    }

    // Opens the entry scene with the recording services; `configure` may change the component.
    GameEntry& Boot(std::function<void(GameEntry&)> configure = {}) {
        GameSceneOptions options;
        options.levelScene = false;
        auto shared = services;
        options.configureEntry = [shared, configure](GameEntry& entry) {
            entry.SetServices(std::make_unique<RecordingServices>(shared));
            entry.totalTimeLoad = 1.0f;
            if (configure) configure(entry);
        };
        GameScenes::Register(options);
        platform::SceneManager::LoadScene(GameScenes::EntryScene);
        // The scene loads at the end of this frame; the component's first frame is the next.
        auto entry = [] { return dynamic_cast<GameEntry*>(KitEntryScene::Instance()); };
        EXPECT_TRUE(engine->RunUntil([&] { return entry() && entry()->IsStarted(); }, 5));
        return *entry();
    }
    std::string ActiveScene() const { return platform::SceneManager::GetActiveScene().name; }
    // The recorded calls from the first one named `from` on.
    std::vector<std::string> CallsFrom(const std::string& from) const {
        auto& calls = services->calls;
        auto it = std::find(calls.begin(), calls.end(), from);
        return {it, calls.end()};
    }
    bool Called(const std::string& call) const {
        auto& calls = services->calls;
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    std::shared_ptr<RecordingServices::Shared> services = std::make_shared<RecordingServices::Shared>();
    std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();
};

}  // namespace test
