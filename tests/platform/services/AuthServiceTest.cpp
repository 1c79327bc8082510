/*
 * Checks sign-in, linking, unlinking and sign-out of EmbeddedAuthService, and what it stores. The
 * service works on two directories: a data directory with the signed-in user and a cloud directory
 * with the accounts. Opening it again on the same data directory stands for a restart, while a new
 * data directory with the same cloud stands for another device. Done and CodeOf run a task to its
 * end and give back the user or the error code. The log is collected as well, because no
 * credential may appear there.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <mutex>

#include "ServiceTestSupport.h"
#include "platform/engine/Debug.h"
#include "platform/services/auth/EmbeddedAuthService.h"
#include "platform/services/detail/ServiceSupport.h"

namespace platform {
namespace {

// Collects every log message as one text. The mutex guards text_ in both methods, so messages may
// arrive from another thread while a test reads.
class LogCapture : public ILogSink {
  public:
    void Write(LogType, std::string_view message) override {
        std::lock_guard lock(mutex_);
        text_ += std::string(message) + "\n";
    }
    // Returns a copy made under the lock, so the caller can search it while more is logged.
    std::string Text() const {
        std::lock_guard lock(mutex_);
        return text_;
    }

  private:
    mutable std::mutex mutex_;
    std::string text_;
};

class AuthServiceTest : public test::ServiceTest {
  protected:
    std::shared_ptr<LogCapture> log = std::make_shared<LogCapture>();
    // Must be declared before auth, since the initializer of auth calls Open, which passes this
    // path on.
    std::filesystem::path cloud = dir.path() / "cloud";
    std::unique_ptr<EmbeddedAuthService> auth = Open(dir.path());
    // Counts changes of the first service only; the delegate is not added to services opened later
    // in a test.
    int stateChanges = 0;
    Delegate<> onChanged{[this] { ++stateChanges; }};

    // The first service is already open when the sink is added, so the log holds what happens from
    // here on.
    AuthServiceTest() {
        Debug::AddSink(log);
        auth->StateChanged().Add(onChanged);
    }
    // Takes the sink out again, so that it does not collect the messages of later tests.
    ~AuthServiceTest() override { Debug::RemoveSink(log); }

    std::unique_ptr<EmbeddedAuthService> Open(const std::filesystem::path& dataDir) {
        return std::make_unique<EmbeddedAuthService>(dataDir, cloud);
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A failed task
    // is reported with its message and gives an empty user, so the test goes on.
    AuthUser Done(const Task<AuthUser>& task) {
        EXPECT_TRUE(Finish(task));
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << test::FaultMessage(task);
        return task.IsCompletedSuccessfully() ? task.Result() : AuthUser{};
    }
    // The code of an AuthException the task failed with; -1 for no such failure.
    int CodeOf(const Task<AuthUser>& task) {
        EXPECT_TRUE(Finish(task));
        // An exception_ptr has to be rethrown to learn its type. Success, a cancellation or
        // another exception all end in -1, so comparing with a real code also checks the type.
        try {
            if (auto error = task.Exception()) std::rethrow_exception(error);
        } catch (const AuthException& e) {
            return e.ErrorCode();
        } catch (...) {
        }
        return -1;
    }
    static std::vector<std::string> ProviderIds(const AuthUser& user) {
        std::vector<std::string> ids;
        for (const auto& entry : user.providers) ids.push_back(entry.providerId);
        return ids;
    }
};

TEST_F(AuthServiceTest, SignInKeepsTheUserAcrossARestartAndTheSameCredentialReachesTheSameAccount) {
    EXPECT_FALSE(auth->CurrentUser());
    AuthUser user = Done(auth->SignInWithCredentialAsync(AuthCredential::Google("google-secret-1")));
    EXPECT_FALSE(user.uid.empty());
    // The provider list starts with the service's own entry, followed by the one signed in with.
    EXPECT_EQ(ProviderIds(user), (std::vector<std::string>{AuthProviderIds::kService, AuthProviderIds::kGoogle}));
    EXPECT_EQ(auth->CurrentUid(), user.uid);
    EXPECT_EQ(stateChanges, 1);

    auth = Open(dir.path());  // a restart
    EXPECT_EQ(auth->CurrentUser(), user);

    test::TempDir otherDevice;  // same cloud, another data directory
    auto other = Open(otherDevice.path());
    EXPECT_FALSE(other->CurrentUser());
    // The account is found through the shared cloud directory, so the same credential gives the
    // same uid on a device that has never seen this user.
    EXPECT_EQ(Done(other->SignInWithCredentialAsync(AuthCredential::Google("google-secret-1"))).uid, user.uid);
    // Signing in while a user is signed in is allowed, and a different token leads to a different
    // account.
    EXPECT_NE(Done(other->SignInWithCredentialAsync(AuthCredential::Google("google-secret-2"))).uid, user.uid);
}

TEST_F(AuthServiceTest, LinkingACredentialOfAnotherAccountIsRefusedWithCode10AndTheUserIsUnchanged) {
    // Prepares an account that already owns this credential, so the link below has something to
    // collide with.
    auth->AddAccount(AuthCredential::Google("owned-elsewhere"), "other-uid", "other@example.com");
    AuthUser user = Done(auth->SignInWithCredentialAsync(AuthCredential::Facebook("fb-secret")));
    ASSERT_NE(user.uid, "other-uid");
    stateChanges = 0;

    EXPECT_EQ(CodeOf(auth->LinkWithCredentialAsync(AuthCredential::Google("owned-elsewhere"))),
              AuthErrors::kCredentialAlreadyInUse);
    EXPECT_EQ(auth->CurrentUser(), user);
    // A newly opened service reads the stored user, so this shows that the refusal did not change
    // the file either.
    EXPECT_EQ(Open(dir.path())->CurrentUser(), user);
    EXPECT_EQ(auth->AccountFor(AuthCredential::Google("owned-elsewhere")), "other-uid");

    AuthUser linked = Done(auth->LinkWithCredentialAsync(AuthCredential::Google("mine")));
    // Linking adds a provider to the account and keeps its uid; new providers go to the end of the
    // list.
    EXPECT_EQ(linked.uid, user.uid);
    EXPECT_EQ(ProviderIds(linked), (std::vector<std::string>{AuthProviderIds::kService, AuthProviderIds::kFacebook,
                                                              AuthProviderIds::kGoogle}));
    EXPECT_EQ(auth->CurrentUser(), linked);
    EXPECT_EQ(stateChanges, 0);  // the same user stays signed in
    // Signing in elsewhere with the linked credential reaches this account.
    test::TempDir otherDevice;
    EXPECT_EQ(Done(Open(otherDevice.path())->SignInWithCredentialAsync(AuthCredential::Google("mine"))).uid, user.uid);
}

TEST_F(AuthServiceTest, RefusedCallsAnswerTheirCodesAndChangeNothing) {
    EXPECT_EQ(CodeOf(auth->LinkWithCredentialAsync(AuthCredential::Google("t"))), AuthErrors::kNoSignedInUser);
    EXPECT_EQ(CodeOf(auth->UnlinkAsync(AuthProviderIds::kGoogle)), AuthErrors::kNoSignedInUser);
    EXPECT_EQ(CodeOf(auth->SignInWithCredentialAsync(AuthCredential::Google(""))), AuthErrors::kInvalidCredential);
    // The provider id is not one the service knows, so the credential is refused although its
    // token is not empty.
    EXPECT_EQ(CodeOf(auth->SignInWithCredentialAsync(AuthCredential{"example.org", "t", "", ""})),
              AuthErrors::kInvalidCredential);
    // The token is present here, and the empty last argument alone makes the credential invalid.
    EXPECT_EQ(CodeOf(auth->SignInWithCredentialAsync(AuthCredential::OpenIdConnect(AuthProviderIds::kApple, "t", ""))),
              AuthErrors::kInvalidCredential);
    EXPECT_FALSE(auth->CurrentUser());

    AuthUser user = Done(auth->SignInWithCredentialAsync(AuthCredential::Google("g")));
    // One provider can be linked once: the same token and a different one get the same answer.
    EXPECT_EQ(CodeOf(auth->LinkWithCredentialAsync(AuthCredential::Google("g"))), AuthErrors::kProviderAlreadyLinked);
    EXPECT_EQ(CodeOf(auth->LinkWithCredentialAsync(AuthCredential::Google("g2"))), AuthErrors::kProviderAlreadyLinked);
    EXPECT_EQ(CodeOf(auth->UnlinkAsync(AuthProviderIds::kFacebook)), AuthErrors::kNoSuchProvider);
    // The service's own entry is in the provider list but does not count as one that can be
    // unlinked.
    EXPECT_EQ(CodeOf(auth->UnlinkAsync(AuthProviderIds::kService)), AuthErrors::kNoSuchProvider);
    EXPECT_EQ(auth->CurrentUser(), user);
}

TEST_F(AuthServiceTest, UnlinkAndSignOut) {
    Done(auth->SignInWithCredentialAsync(AuthCredential::Google("g")));
    Done(auth->LinkWithCredentialAsync(AuthCredential::Facebook("f")));
    AuthUser user = Done(auth->UnlinkAsync(AuthProviderIds::kGoogle));
    EXPECT_EQ(ProviderIds(user), (std::vector<std::string>{AuthProviderIds::kService, AuthProviderIds::kFacebook}));
    EXPECT_EQ(Open(dir.path())->CurrentUser(), user);
    // The unlinked Google account is free again: it signs in to a new account.
    test::TempDir otherDevice;
    // The cloud no longer ties this credential to the old account, so a new uid is made.
    EXPECT_NE(Done(Open(otherDevice.path())->SignInWithCredentialAsync(AuthCredential::Google("g"))).uid, user.uid);

    stateChanges = 0;
    auth->SignOut();
    EXPECT_FALSE(auth->CurrentUser());
    EXPECT_EQ(stateChanges, 1);
    auth->SignOut();  // already signed out: nothing to tell
    EXPECT_EQ(stateChanges, 1);
    // The sign-out is stored too, so a restart does not bring the user back.
    EXPECT_FALSE(Open(dir.path())->CurrentUser());
}

TEST_F(AuthServiceTest, ScriptedFailuresCancellationsAndDelays) {
    auth->Script().FailNext("no network", "SignIn");
    auto failed = auth->SignInWithCredentialAsync(AuthCredential::Google("g"));
    // A scripted failure of the sign-in arrives as a network error, with the scripted text as its
    // message.
    EXPECT_EQ(CodeOf(failed), AuthErrors::kNetworkError);
    EXPECT_EQ(test::FaultMessage(failed), "no network");

    auth->CancelNext("SignIn");
    auto canceled = auth->SignInWithCredentialAsync(AuthCredential::Google("g"));
    ASSERT_TRUE(Finish(canceled));
    // Cancellation is checked by its exception type, since CodeOf would only answer -1 for it.
    EXPECT_THROW(std::rethrow_exception(canceled.Exception()), TaskCanceledException);
    EXPECT_FALSE(auth->CurrentUser());
    EXPECT_TRUE(auth->AccountUids().empty());  // neither made an account
    EXPECT_EQ(stateChanges, 0);

    auth->Script().DelaySeconds(3, "SignIn");
    auto late = auth->SignInWithCredentialAsync(AuthCredential::Google("g"));
    // The delay is 3 seconds: after 2 there is neither a result nor a user, and 1.5 more makes
    // 3.5.
    engine->RunSeconds(2);
    EXPECT_FALSE(late.IsCompleted());
    EXPECT_FALSE(auth->CurrentUser());
    engine->RunSeconds(1.5);
    EXPECT_TRUE(late.IsCompletedSuccessfully());
    EXPECT_TRUE(auth->CurrentUser());
}

TEST_F(AuthServiceTest, FilesArePrivateHoldNoTokenAndACorruptOneStartsSignedOut) {
    Done(auth->SignInWithCredentialAsync(AuthCredential::Google("very-secret-google-token")));
    Done(auth->LinkWithCredentialAsync(AuthCredential::Facebook("very-secret-facebook-token")));
    // One file for each directory: the signed-in user in the data directory and the accounts in
    // the cloud.
    for (const auto& path : {dir.path() / EmbeddedAuthService::kUserFileName, cloud / EmbeddedAuthService::kAccountsFileName}) {
        SCOPED_TRACE(path.string());
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        // The mask keeps the permission bits only; 0600 means that the owner may read and write
        // and nobody else has access.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        std::string error;
        auto text = detail::ReadTextFile(path, &error).value_or("");
        EXPECT_EQ(text.find("very-secret"), std::string::npos);
    }
    EXPECT_EQ(log->Text().find("very-secret"), std::string::npos);

    { std::ofstream(dir.path() / EmbeddedAuthService::kUserFileName, std::ios::trunc) << "{\"uid\": "; }
    // The file now ends in the middle of an object. Opening must not fail: the service starts
    // signed out, and the damaged file is kept under a new name.
    auth = Open(dir.path());
    EXPECT_FALSE(auth->CurrentUser());
    EXPECT_NE(log->Text().find("auth_user.json is unreadable"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "auth_user.json.corrupt"));

    // A second damaged file is kept beside the first, which stays as it was, and the log names it.
    auth.reset();
    { std::ofstream(dir.path() / EmbeddedAuthService::kUserFileName, std::ios::trunc) << "[]"; }
    // "[]" is valid JSON but an array, so the stored user must also have the right shape to be
    // accepted.
    auth = Open(dir.path());
    EXPECT_FALSE(auth->CurrentUser());
    std::string error;
    // The first copy still has its own text and the second got the ending .2, so no damaged file
    // overwrites an earlier one.
    EXPECT_EQ(detail::ReadTextFile(dir.path() / "auth_user.json.corrupt", &error).value_or(""), "{\"uid\": ");
    EXPECT_EQ(detail::ReadTextFile(dir.path() / "auth_user.json.corrupt.2", &error).value_or(""), "[]");
    EXPECT_NE(log->Text().find("kept as auth_user.json.corrupt.2"), std::string::npos);
}

}  // namespace
}  // namespace platform
