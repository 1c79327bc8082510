#pragma once
// A device and its embedded cloud for the sync tests: an engine with a data directory (the
// embedded cloud lives inside it), a backend whose readiness the test controls, the document
// access and the sync service, and helpers to sign in, seed the cloud and run a task to its end.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/cards/CardAlbumSaveService.h"
#include "boot/BootServices.h"
#include "boot/GameEntry.h"
#include "boot/KitEntryScene.h"
#include "boot/wiring/Wiring.h"
#include "platform/bus/Event.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Task.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DeviceClock.h"
#include "player_data/cloud/AppServices.h"
#include "player_data/cloud/CloudSnapshotBuilder.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/cloud/DataMigrationRunner.h"
#include "player_data/cloud/FirestoreSaveLoad.h"
#include "player_data/cloud/LocalSaveClock.h"
#include "player_data/record/GameData.h"
#include "player_data/record/MiniGameData1.h"
#include "support/TempDir.h"

namespace test {

// The entry scene's re-initialisation and scene change, recorded with what the store held then.
class RecordingEntry : public KitEntryScene {
  public:
    struct Init {
        bool newGame = false;
        std::string playerRecord;
        int64_t localTicks = 0;
        int32_t migrationVersion = 0;
    };
    void InitForSyncCloud(bool checkNewGame) override {
        auto* store = platform::Engine::CurrentStore();
        inits.push_back({checkNewGame, store->GetString(GameData::Key, ""), LocalSaveClock::Get(),
                         DeviceStoreDataMigrationStore::Instance()->GetAppliedVersion("probe")});
    }
    void ChangeScene(const std::string& sceneName, bool isShowTransition) override {
        scenes.push_back(sceneName + (isShowTransition ? "+transition" : ""));
    }
    std::vector<Init> inits;
    std::vector<std::string> scenes;
};

class CloudSyncTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        platform::Debug::AddSink(log);
        platform::DeviceClock::SetUtcNow(platform::DateTime(2026, 3, 1, 12, 0, 0, platform::DateTimeKind::Utc));
        // The features' reload steps and card album hooks, as the boot wires them.
        wiring::Foundation();
    }
    void TearDown() override {
        wiring::UnwireFoundation();
        platform::Debug::RemoveSink(log);
        platform::DeviceClock::Reset();
        GameEntry::SetBootCloudApplyGateOpen(true);
        CloudSyncService::OnReloadStep = nullptr;
        engine.reset();
        AppServices::Forget();
        CloudSyncService::ClearRequests();
        GameData::Install(nullptr);
        MiniGameData1::SetInstance(nullptr);
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        CardAlbumSaveService::Forget();
        DeviceStoreDataMigrationStore::Instance()->InvalidateCache();
    }

    platform::DeviceStore& Store() { return *engine->Store(); }
    platform::EmbeddedDocumentStore& Cloud() { return platform::Services::EmbeddedDocuments(); }

    template <class T>
    T Run(const platform::Task<T>& task) {
        EXPECT_TRUE(engine->RunUntil([&] { return task.IsCompleted(); }, 600)) << "the task did not finish";
        if constexpr (!std::is_void_v<T>) return task.Result();
        else task.Result();
    }

    // Signs this device in as uid (the credential's account is made for it first).
    void SignIn(const std::string& uid) {
        auto credential = platform::AuthCredential::Google("token-" + uid);
        auto& auth = platform::Services::EmbeddedAuth();
        if (!auth.AccountFor(credential)) auth.AddAccount(credential, uid);
        Run(auth.SignInWithCredentialAsync(credential));
    }
    // The cloud copy of the signed-in uid: a player record at `level`, made at `ticks`, plus extra.
    void SeedCloud(const std::string& uid, int32_t level, int64_t ticks, platform::DocumentMap extra = {}) {
        platform::DocumentMap data{{"new_game_data", "{\"level\":" + std::to_string(level) + "}"}};
        for (const auto& [key, value] : extra) data.Set(key, value);
        platform::DocumentMap doc{{"schema", 1}, {"updatedAtUtcTicks", static_cast<long long>(ticks)}, {"data", data}};
        Run(Cloud().SetAsync("users/" + uid + "/saves/main", doc));
    }
    std::optional<platform::DocumentMap> CloudDoc(const std::string& uid) {
        auto snapshot = Run(Cloud().GetAsync("users/" + uid + "/saves/main"));
        if (!snapshot.exists) return std::nullopt;
        return snapshot.fields;
    }
    int32_t CloudLevel(const std::string& uid) {
        auto doc = CloudDoc(uid);
        return doc ? CloudSyncService::GetCloudLevel(*doc) : -2;
    }
    // The live player record at `level`, saved, with the local save clock at `ticks`.
    void SetLocal(int32_t level, int64_t ticks) {
        auto data = GameData::CreateGameData();
        data->level = level;
        GameData::Install(std::move(data));
        GameData::Save(false);
        LocalSaveClock::Set(ticks);
    }
    int32_t LiveLevel() { return GameData::Instance() ? GameData::Instance()->level : -1; }
    int Pushes() { return Cloud().Script().Calls("Set"); }

    // An entry scene that records instead of reinitialising (disabled: its first-frame work stays out).
    RecordingEntry* MakeEntry() {
        RecordingEntry* entry = nullptr;
        {
            platform::ConstructionScope scope;
            entry = platform::GameObject::Create("Entry")->AddComponent<RecordingEntry>();
            entry->SetServices(std::make_unique<BootServices>());
        }
        entry->SetEnabled(false);
        return entry;
    }

    // Declared before the engine: tasks still waiting when the engine goes away are destroyed with
    // it and touch the service on the way.
    TempDir dir;
    bool backendReady = true;
    platform::Event<> backendReadyEvent;
    FirestoreSaveLoad io{FirestoreSaveLoad::Readiness{[this] { return backendReady; }, &backendReadyEvent}};
    CloudSyncService sync{io};
    std::unique_ptr<platform::Engine> engine;
    std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();
};

}  // namespace test
