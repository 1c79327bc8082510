#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "home/support/EmailSupportService.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/services/auth/EmbeddedAuthService.h"
#include "support/TempDir.h"

namespace {

// The uid line is there only while someone is signed in, and it is the body's last line.
TEST(EmailSupportServiceTest, UserIdLineOnlyWhileSignedIn) {
    test::TempDir dir;
    platform::EngineOptions options;
    options.dataDir = dir.path();
    auto engine = std::make_unique<platform::Engine>(options);

    const std::string signedOut = EmailSupportService::BuildBody();
    EXPECT_EQ(signedOut.find("User ID: "), std::string::npos);
    EXPECT_NE(signedOut.find("App version: "), std::string::npos);

    auto task = platform::Services::EmbeddedAuth().SignInWithCredentialAsync(
        platform::AuthCredential::Google("google-id-token"));
    ASSERT_TRUE(engine->RunUntil([&] { return task.IsCompleted(); }, 600));
    const std::string uid = task.Result().uid;
    ASSERT_FALSE(uid.empty());
    const std::string signedIn = EmailSupportService::BuildBody();
    const std::string line = "User ID: " + uid + "\n";
    ASSERT_GE(signedIn.size(), line.size());
    EXPECT_EQ(signedIn.substr(signedIn.size() - line.size()), line);

    platform::Services::Auth().SignOut();
    EXPECT_EQ(EmailSupportService::BuildBody().find("User ID: "), std::string::npos);

    engine.reset();
    platform::Services::Reset();
}

}  // namespace
