/*
 * Checks the sign-in line that DebugSaveProgress logs, first signed out and then after an embedded
 * account signs in, and that the account's mail address stays out of the log.
 */
#include <gtest/gtest.h>

#include "devtools/DebugSaveProgress.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "support/TempDir.h"

namespace {

TEST(DebugSaveProgressTest, LogsTheSignInStateAndTheUidOnly) {
    test::TempDir dir;
    platform::EngineOptions options;
    options.dataDir = dir.path();
    platform::Engine engine(options);
    platform::ScopedLogCapture log;

    DebugSaveProgress::LogAuthState();
    EXPECT_TRUE(log->Contains("[AuthService]</color> isSignIn : False Current User id: "));

    auto& auth = platform::Services::EmbeddedAuth();
    auth.AddAccount(platform::AuthCredential::Google("token"), "uid-7", "someone@mail.com");
    auto signIn = auth.SignInWithCredentialAsync(platform::AuthCredential::Google("token"));
    ASSERT_TRUE(engine.RunUntil([&] { return signIn.IsCompleted(); }, 10));
    DebugSaveProgress::LogAuthState();
    EXPECT_TRUE(log->Contains("[AuthService]</color> isSignIn : True Current User id: uid-7"));
    // The capture spans both calls, so this covers everything logged since the start; the account
    // was registered with a mail address beginning with this word.
    EXPECT_FALSE(log->Contains("someone"));
    platform::Services::Reset();
}

}  // namespace
