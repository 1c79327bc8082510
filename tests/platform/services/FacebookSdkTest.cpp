/*
 * Drives an embedded Facebook SDK through start, login and logout while the tests advance the
 * engine's frames. A login's answer comes from a script that can delay or fail the operation, from
 * a queue of prepared outcomes, or from a default token. The tests pin which source wins and how
 * the queue is used up. The hide callback's values go into a list, so their order is checked as
 * well as their number.
 */
#include <gtest/gtest.h>

#include "ServiceTestSupport.h"
#include "platform/services/facebook/EmbeddedFacebookSdk.h"

namespace platform {
namespace {

class FacebookSdkTest : public test::ServiceTest {
  protected:
    EmbeddedFacebookSdk sdk;
    std::vector<bool> shown;  // the hide callback's answers, in order
    int initCompletions = 0;

    void Init() {
        sdk.Init([this] { ++initCompletions; }, [this](bool isShown) { shown.push_back(isShown); });
        // A failed ASSERT here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(engine->RunUntil([&] { return sdk.IsInitialized(); }, 5));
    }
    std::optional<FacebookLoginOutcome> Login() {
        auto task = sdk.LogInWithReadPermissionsAsync({"public_profile", "email"});
        EXPECT_TRUE(Finish(task));
        // An empty optional means a login without a result, which differs from an outcome that
        // holds no token.
        return task.Result();
    }
};

TEST_F(FacebookSdkTest, InitCompletesLaterAndALoginHidesTheGameWhileItsDialogIsUp) {
    sdk.Init([this] { ++initCompletions; }, [this](bool isShown) { shown.push_back(isShown); });
    EXPECT_FALSE(sdk.IsInitialized());
    engine->Tick();
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_EQ(initCompletions, 1);
    sdk.ActivateApp();
    EXPECT_EQ(sdk.ActivateCount(), 1);

    sdk.Script().DelayFrames(3, "Login");
    auto task = sdk.LogInWithReadPermissionsAsync({"public_profile", "email"});
    // Two of the three delay frames pass, so the dialog is still up and the game has not been
    // shown again.
    engine->RunFrames(2);
    EXPECT_EQ(shown, (std::vector<bool>{false}));  // hidden while the dialog is up
    ASSERT_TRUE(Finish(task));
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    ASSERT_TRUE(task.Result() && task.Result()->accessToken);
    EXPECT_EQ(task.Result()->accessToken->tokenString, EmbeddedFacebookSdk::kDefaultAccessToken);
    EXPECT_EQ(sdk.LastPermissions(), (std::vector<std::string>{"public_profile", "email"}));
    EXPECT_TRUE(sdk.IsLoggedIn());
    EXPECT_EQ(sdk.CurrentAccessToken()->tokenString, EmbeddedFacebookSdk::kDefaultAccessToken);

    sdk.LogOut();
    EXPECT_FALSE(sdk.IsLoggedIn());
    EXPECT_FALSE(sdk.CurrentAccessToken());
}

TEST_F(FacebookSdkTest, QueuedLoginAnswers) {
    Init();
    sdk.NextLoginCancels();
    sdk.NextLoginFails("sdk broke");
    sdk.NextLoginGivesNoResult();
    sdk.NextLoginWithoutToken();
    sdk.NextLoginSucceeds("token-7", "fb-user-7");
    sdk.Script().FailNext("dialog failed", "Login");

    // This login also takes the queued cancel with it: the next one answers "sdk broke", the
    // second entry.
    auto scripted = Login();
    ASSERT_TRUE(scripted);
    EXPECT_EQ(scripted->error, "dialog failed");  // the script's failure wins over the queued cancel
    auto failed = Login();
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->error, "sdk broke");
    EXPECT_FALSE(Login());
    auto noToken = Login();
    ASSERT_TRUE(noToken);
    EXPECT_TRUE(noToken->error.empty());
    EXPECT_FALSE(noToken->cancelled);
    EXPECT_FALSE(noToken->accessToken);
    auto success = Login();
    ASSERT_TRUE(success && success->accessToken);
    EXPECT_EQ(success->accessToken->tokenString, "token-7");
    EXPECT_EQ(success->accessToken->userId, "fb-user-7");
    EXPECT_TRUE(sdk.IsLoggedIn());
    // Five outcomes were queued and five logins used them, so the sixth falls back to the default
    // token.
    EXPECT_EQ(Login()->accessToken->tokenString, EmbeddedFacebookSdk::kDefaultAccessToken);  // queue used up
}

TEST_F(FacebookSdkTest, ACanceledLoginSaysSoAndALoginBeforeInitFails) {
    // The task still has to finish before a start: it ends with an error instead of staying
    // pending.
    auto early = Login();
    ASSERT_TRUE(early);
    EXPECT_FALSE(early->error.empty());
    EXPECT_FALSE(sdk.IsLoggedIn());

    Init();
    sdk.NextLoginCancels();
    auto canceled = Login();
    ASSERT_TRUE(canceled);
    EXPECT_TRUE(canceled->cancelled);
    EXPECT_FALSE(canceled->accessToken);
    EXPECT_FALSE(sdk.IsLoggedIn());
}

}  // namespace
}  // namespace platform
