/*
 * Starts a request and turns its completion callback into a task result.
 */
#include "platform/net/HttpTask.h"

namespace platform {

Task<HttpResponse> SendAsync(HttpRequest request, std::shared_ptr<HttpOperation>* operation) {
    TaskCompletionSource<HttpResponse> source;
    auto op = Http::Send(std::move(request));
    // Handed out before the callback is added, so the caller holds the handle even if completion
    // comes at once.
    if (operation) *operation = op;
    op->OnCompleted([source](const HttpResponse& response) mutable { source.TrySetResult(response); });
    return source.GetTask();
}

}  // namespace platform
