#pragma once
// The game's operations server as the platform sees it: the server that answers the game's
// health check (with the server's time) and its connectivity check. The net layer hands it
// every request to its origin, so game code reaches it with plain HTTP requests and cannot
// tell it from a remote server.
#include <string>

#include "platform/engine/Task.h"
#include "platform/net/Http.h"

namespace platform {

class IGameOpsService {
  public:
    virtual ~IGameOpsService() = default;

    // The origin it answers ("https://host"), without a trailing slash.
    virtual std::string BaseUrl() const = 0;
    // One request to that origin, on the main thread. The task completes with the answer when
    // the server gives it; a failed task is a connection failure with the exception's message.
    virtual Task<HttpResponse> AnswerAsync(HttpRequest request) = 0;
};

}  // namespace platform
