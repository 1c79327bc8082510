#pragma once
// A fresh engine over a temporary data directory with the embedded authentication, Facebook and
// Android services, and a way to finish account tasks. Tear-down drops the services, the
// listeners a test added and any time scale a Facebook dialog left behind.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Task.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "player_data/account/AuthCredentialFactory.h"
#include "player_data/account/AuthService.h"
#include "player_data/account/UserIdentityStore.h"
#include "support/TempDir.h"

namespace account_test {

inline platform::EngineOptions Options(const std::filesystem::path& dataDir) {
    platform::EngineOptions options;
    options.dataDir = dataDir;
    return options;
}

class AccountTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine = std::make_unique<platform::Engine>(Options(dir.path()));
    int identityEvents = 0;
    platform::Delegate<> countIdentity{[this] { ++identityEvents; }};

    void SetUp() override { UserIdentityStore::OnIdentityChanged.Add(countIdentity); }
    void TearDown() override {
        UserIdentityStore::OnIdentityChanged.Remove(countIdentity);
        FacebookSdkBridge::RestoreTimeScale();
        GoogleSdkBridge::SetWebClientId("");
        platform::Services::Reset();
    }

    platform::DeviceStore& Store() { return *engine->Store(); }
    platform::EmbeddedAuthService& Auth() { return platform::Services::EmbeddedAuth(); }
    platform::EmbeddedFacebookSdk& Facebook() { return platform::Services::EmbeddedFacebook(); }
    platform::EmbeddedAndroidBridge& Android() { return platform::Services::EmbeddedAndroid(); }

    // Lets the plugin's threads answer, then runs frames until the task is done (bounded).
    template <class T>
    T Await(const platform::Task<T>& task, int maxFrames = 600) {
        EXPECT_TRUE(Android().WaitForCallbacks(std::chrono::seconds(10)));
        EXPECT_TRUE(engine->RunUntil([&] { return task.IsCompleted(); }, maxFrames));
        return task.Result();
    }
    void AwaitVoid(const platform::Task<>& task, int maxFrames = 600) {
        EXPECT_TRUE(engine->RunUntil([&] { return task.IsCompleted(); }, maxFrames));
        task.Result();
    }
};

}  // namespace account_test
