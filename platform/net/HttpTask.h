#pragma once
// HTTP as an awaitable task: `HttpResponse r = co_await SendAsync(request);`
// resumes on the main thread with the outcome. The operation is handed out too, so
// a caller that stops waiting can abort it (an aborted request never completes the
// task; its awaiter is gone by then).
#include <memory>

#include "platform/engine/Task.h"
#include "platform/net/Http.h"

namespace platform {

Task<HttpResponse> SendAsync(HttpRequest request, std::shared_ptr<HttpOperation>* operation = nullptr);

}  // namespace platform
