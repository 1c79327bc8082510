#pragma once
// Cloud messaging of the headless platform. The token is made once per data directory and
// kept in the file `messaging_token` there (without a data directory, once per instance);
// messages arrive only when a test delivers them.
//
// Script operation: "GetToken".
#include <filesystem>
#include <memory>

#include "platform/services/ServiceScript.h"
#include "platform/services/messaging/MessagingService.h"

namespace platform {

class EmbeddedMessagingService : public IMessagingService {
  public:
    static constexpr const char* kTokenFileName = "messaging_token";

    // Keeps its token in dataDir; the default is Application::persistentDataPath().
    EmbeddedMessagingService();
    explicit EmbeddedMessagingService(const std::filesystem::path& dataDir);
    ~EmbeddedMessagingService() override;

    Event<const std::string&>& TokenReceived() override;
    Event<const RemoteMessage&>& MessageReceived() override;
    Task<std::string> GetTokenAsync() override;
    std::string CurrentToken() const override;

    // --- for tests
    ServiceScript& Script();
    // Issues a new token, keeps it and raises TokenReceived; answers it.
    std::string RefreshToken();
    // Raises TokenReceived with this token at once; a non-empty one becomes the current token.
    void DeliverToken(const std::string& token);
    // When set, GetTokenAsync answers this text (even an empty one) and issues nothing.
    void SetTokenAnswer(std::optional<std::string> token);
    // Raises MessageReceived at once.
    void DeliverMessage(const RemoteMessage& message);

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform
