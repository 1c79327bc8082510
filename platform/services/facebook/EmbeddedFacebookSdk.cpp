/*
 * Plays the Facebook SDK in memory: the public methods work on one shared state block, and the two
 * operations that take time, initialisation and login, run as coroutines over it. A login takes
 * its delay and possible failure from the script and its answer from a queue filled beforehand,
 * and stores the token when it succeeds. The login queries read that token until a logout, or a
 * login that yields no token, clears it. Initialisation has to complete before a login can succeed
 * or an activation is counted.
 */
#include "platform/services/facebook/EmbeddedFacebookSdk.h"

#include "platform/engine/Debug.h"
#include "platform/services/detail/ServiceSupport.h"

namespace platform {

// Held by shared_ptr and passed by value into the coroutines, so a login or initialisation that is
// still waiting keeps this state alive even after the SDK object is destroyed.
struct EmbeddedFacebookSdk::Impl {
    enum class Answer { Success, Cancel, Fail, NoResult, NoToken };
    struct Queued {
        Answer answer = Answer::Success;
        std::string token;
        std::string userId;
        std::string error;
    };

    ServiceScript script;
    bool initialized = false;
    bool initializing = false;
    std::function<void(bool)> onHide;
    // Having a value is what "logged in" means here. A cancelled or failed login leaves the token
    // of an earlier login in place.
    std::optional<FacebookAccessToken> token;
    std::deque<Queued> queue;
    std::vector<std::string> lastPermissions;
    int activations = 0;
    int logins = 0;
    int logouts = 0;

    void Hide(bool shown) {
        if (onHide) onHide(shown);
    }

    static Task<> CompleteInit(std::shared_ptr<Impl> self, std::function<void()> onInitComplete) {
        ScriptStep step = self->script.Next("Init");
        // Only the delay of the step is kept, so a failure scripted for "Init" is used up without
        // effect.
        step.failure.reset();
        co_await detail::WaitForScriptedAnswer(step);
        // Both flags change before the callback runs, so the callback already sees IsInitialized()
        // as true and can start a login itself.
        self->initialized = true;
        self->initializing = false;
        if (onInitComplete) onInitComplete();
    }

    static Task<std::optional<FacebookLoginOutcome>> Login(std::shared_ptr<Impl> self,
                                                           std::vector<std::string> permissions) {
        ++self->logins;
        self->lastPermissions = permissions;
        // The script step and the queued answer are both taken before any check, so a login that
        // is refused or fails by script still uses them up. With a cancel and a success queued and
        // one failure scripted, the first login answers the failure and the second one succeeds;
        // the cancel is gone.
        ScriptStep step = self->script.Next("Login");
        Queued next{Answer::Success, kDefaultAccessToken, kDefaultUserId, ""};
        if (!self->queue.empty()) {
            next = self->queue.front();
            self->queue.pop_front();
        }
        if (!self->initialized) {
            FacebookLoginOutcome outcome;
            outcome.error = "the SDK is not initialised";
            co_await Task<>::Yield();
            co_return outcome;
        }
        self->Hide(false);
        co_await detail::WaitForScriptedAnswer(step);
        // Shown again before the answer is chosen, so each way out below, failure and cancel
        // included, has paired Hide(false) with Hide(true).
        self->Hide(true);
        FacebookLoginOutcome outcome;
        if (step.failure) {
            outcome.error = *step.failure;
            co_return outcome;
        }
        switch (next.answer) {
            case Answer::NoResult: co_return std::nullopt;
            case Answer::Cancel: outcome.cancelled = true; co_return outcome;
            case Answer::Fail: outcome.error = next.error; co_return outcome;
            // Unlike a cancel or a failure, this also drops the token of an earlier login; the
            // outcome carries neither an error nor the cancelled flag.
            case Answer::NoToken: self->token.reset(); co_return outcome;
            case Answer::Success: break;
        }
        self->token = FacebookAccessToken{next.token, next.userId, permissions};
        outcome.accessToken = self->token;
        co_return outcome;
    }
};

EmbeddedFacebookSdk::EmbeddedFacebookSdk() : impl_(std::make_shared<Impl>()) {}
EmbeddedFacebookSdk::~EmbeddedFacebookSdk() = default;

bool EmbeddedFacebookSdk::IsInitialized() const {
    return impl_->initialized;
}

void EmbeddedFacebookSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) {
    // The first non-empty hide callback stays for good, while each Init call runs its own
    // completion and callback.
    if (!impl_->onHide) impl_->onHide = std::move(onHideUnity);
    impl_->initializing = true;
    Impl::CompleteInit(impl_, std::move(onInitComplete)).Forget();
}

void EmbeddedFacebookSdk::ActivateApp() {
    if (!impl_->initialized) {
        Debug::LogWarning("[EmbeddedFacebook] ActivateApp before the SDK is initialised: ignored");
        return;
    }
    ++impl_->activations;
}

bool EmbeddedFacebookSdk::IsLoggedIn() const {
    return impl_->token.has_value();
}

std::optional<FacebookAccessToken> EmbeddedFacebookSdk::CurrentAccessToken() const {
    return impl_->token;
}

Task<std::optional<FacebookLoginOutcome>> EmbeddedFacebookSdk::LogInWithReadPermissionsAsync(
    std::vector<std::string> permissions) {
    return Impl::Login(impl_, std::move(permissions));
}

void EmbeddedFacebookSdk::LogOut() {
    ++impl_->logouts;
    impl_->token.reset();
}

ServiceScript& EmbeddedFacebookSdk::Script() {
    return impl_->script;
}

void EmbeddedFacebookSdk::NextLoginSucceeds(std::string accessToken, std::string userId) {
    impl_->queue.push_back({Impl::Answer::Success, std::move(accessToken), std::move(userId), ""});
}
void EmbeddedFacebookSdk::NextLoginCancels() {
    impl_->queue.push_back({Impl::Answer::Cancel, "", "", ""});
}
void EmbeddedFacebookSdk::NextLoginFails(std::string error) {
    impl_->queue.push_back({Impl::Answer::Fail, "", "", std::move(error)});
}
void EmbeddedFacebookSdk::NextLoginGivesNoResult() {
    impl_->queue.push_back({Impl::Answer::NoResult, "", "", ""});
}
void EmbeddedFacebookSdk::NextLoginWithoutToken() {
    impl_->queue.push_back({Impl::Answer::NoToken, "", "", ""});
}

void EmbeddedFacebookSdk::SimulateHide(bool isGameShown) {
    impl_->Hide(isGameShown);
}

int EmbeddedFacebookSdk::ActivateCount() const {
    return impl_->activations;
}
int EmbeddedFacebookSdk::LoginCount() const {
    return impl_->logins;
}
int EmbeddedFacebookSdk::LogoutCount() const {
    return impl_->logouts;
}
const std::vector<std::string>& EmbeddedFacebookSdk::LastPermissions() const {
    return impl_->lastPermissions;
}

}  // namespace platform
