/*
 * Hands out a messaging token and passes test deliveries to subscribers. The constructor reads a
 * kept token from the data directory; a request answers the override if one is set, then the
 * current token, and issues a new one only when there is neither. Issued and non-empty delivered
 * tokens update memory and file before the event is raised.
 */
#include "platform/services/messaging/EmbeddedMessagingService.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "platform/services/detail/ServiceSupport.h"

namespace platform {

namespace {

// Accepts 1 to 4096 bytes of visible ASCII. A space, a control byte or a UTF-8 byte such as 0xC3
// fails, and so does the carriage return left by a Windows line ending.
bool IsTokenText(std::string_view text) {
    if (text.empty() || text.size() > 4096) return false;
    for (char c : text)
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f) return false;
    return true;
}

}  // namespace

struct EmbeddedMessagingService::Impl {
    std::filesystem::path dataDir;
    ServiceScript script;
    std::string token;
    std::optional<std::string> tokenAnswer;
    Event<const std::string&> tokenReceived;
    Event<const RemoteMessage&> messageReceived;

    std::filesystem::path TokenPath() const { return dataDir / kTokenFileName; }

    void Load() {
        if (dataDir.empty()) return;
        std::string error;
        auto text = detail::ReadTextFile(TokenPath(), &error);
        if (!text) return;
        // Keeps the first line; without a newline find returns npos, so the whole text is taken.
        std::string stored = text->substr(0, text->find('\n'));
        if (IsTokenText(stored)) {
            token = std::move(stored);
        } else {
            Debug::LogWarning("messaging: " + TokenPath().string() +
                              " holds no usable token; a new one is issued");
        }
    }

    void Keep(const std::string& newToken) {
        // Memory comes first, so a failed write still leaves the token in use for this instance.
        token = newToken;
        if (dataDir.empty()) return;
        std::string error;
        if (!detail::WriteTextFileAtomically(TokenPath(), token + "\n", &error))
            Debug::LogError("messaging: token not kept: " + error);
    }

    std::string Issue() {
        Keep(Guid::NewGuid().ToString("N") + Guid::NewGuid().ToString("N"));
        // Subscribers get a local copy, since a handler that delivers or refreshes a token
        // replaces the member during the call.
        std::string issued = token;
        tokenReceived.Invoke(issued);
        return issued;
    }

    static Task<std::string> GetToken(std::shared_ptr<Impl> self) {
        ScriptStep step = self->script.Next("GetToken");
        co_await detail::WaitForScriptedAnswer(step);
        detail::ThrowScriptedFailure(step);
        // Looked at after the wait, so a token delivered meanwhile is answered and no second one
        // is issued.
        if (self->tokenAnswer) co_return *self->tokenAnswer;
        if (self->token.empty()) co_return self->Issue();
        co_return self->token;
    }
};

EmbeddedMessagingService::EmbeddedMessagingService()
    : EmbeddedMessagingService(Application::persistentDataPath()) {}

EmbeddedMessagingService::EmbeddedMessagingService(const std::filesystem::path& dataDir)
    : impl_(std::make_shared<Impl>()) {
    impl_->dataDir = dataDir;
    impl_->Load();
}

EmbeddedMessagingService::~EmbeddedMessagingService() = default;

Event<const std::string&>& EmbeddedMessagingService::TokenReceived() {
    return impl_->tokenReceived;
}

Event<const RemoteMessage&>& EmbeddedMessagingService::MessageReceived() {
    return impl_->messageReceived;
}

Task<std::string> EmbeddedMessagingService::GetTokenAsync() {
    return Impl::GetToken(impl_);
}

std::string EmbeddedMessagingService::CurrentToken() const {
    return impl_->tokenAnswer ? *impl_->tokenAnswer : impl_->token;
}

ServiceScript& EmbeddedMessagingService::Script() {
    return impl_->script;
}

// Replaces the kept token even while an override is set; CurrentToken then goes on answering the
// override.
std::string EmbeddedMessagingService::RefreshToken() {
    return impl_->Issue();
}

void EmbeddedMessagingService::DeliverToken(const std::string& token) {
    if (!token.empty()) impl_->Keep(token);
    std::string delivered = token;
    impl_->tokenReceived.Invoke(delivered);
}

void EmbeddedMessagingService::SetTokenAnswer(std::optional<std::string> token) {
    impl_->tokenAnswer = std::move(token);
}

void EmbeddedMessagingService::DeliverMessage(const RemoteMessage& message) {
    impl_->messageReceived.Invoke(message);
}

}  // namespace platform
