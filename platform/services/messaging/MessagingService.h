#pragma once
// Cloud messaging as the game sees it: the device's registration token and the messages that
// arrive. Events are raised on the main thread.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/bus/Event.h"
#include "platform/engine/Task.h"

namespace platform {

struct MessageNotification {
    std::string title;
    std::string body;
};

struct RemoteMessage {
    std::string from;
    std::string messageId;
    std::vector<std::pair<std::string, std::string>> data;
    // Present when the message carries a notification to show.
    std::optional<MessageNotification> notification;
};

class IMessagingService {
  public:
    virtual ~IMessagingService() = default;

    // Raised with every token issued (the first one and each refresh).
    virtual Event<const std::string&>& TokenReceived() = 0;
    virtual Event<const RemoteMessage&>& MessageReceived() = 0;

    // The current token; issues one (and raises TokenReceived) when there is none yet.
    virtual Task<std::string> GetTokenAsync() = 0;
    // The token issued so far; empty before the first one.
    virtual std::string CurrentToken() const = 0;
};

}  // namespace platform
