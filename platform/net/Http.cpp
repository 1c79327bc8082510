/*
 * Sends HTTP requests and brings their answers back through the main-thread queue. Send()
 * validates a request, wraps it in an HttpOperation and hands it to an in-process handler when one
 * is found for the URL, or else to a curl worker thread that is started on demand. The worker runs
 * its transfers side by side on one multi handle and posts finished answers to the queue, where
 * Complete() runs the callbacks. Whichever of Complete() and Abort() comes first settles an
 * operation, and the other then does nothing. The service and the operations have separate
 * mutexes, and neither kind is taken while the other is held.
 */
#include "platform/net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <deque>
#include <thread>

#include "platform/engine/Debug.h"
#include "platform/engine/MainThread.h"
#include "platform/net/InProcessHttp.h"

namespace platform {
namespace {

constexpr size_t kMaxBodyBytes = 64u * 1024u * 1024u;
// Upper bound of one idle wait of the worker; Send() and Abort() wake it sooner.
constexpr int kWorkerPollMilliseconds = 100;
constexpr const char* kAbortedText = "Request aborted";

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

std::optional<std::string> FindHeader(const HttpHeaders& headers, std::string_view name) {
    for (const auto& [key, value] : headers) {
        if (EqualsIgnoreCase(key, name)) return value;
    }
    return std::nullopt;
}

bool IsTokenChar(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenChar);
}

// The explicit length 3 keeps the NUL in the search set; built from the literal alone, the view
// would end before it.
bool HasLineBreakOrNul(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// The unsigned value matters where char is signed: bytes from 0x80 up would be negative, pass the
// <= 0x20 test and make UTF-8 in a URL look like control characters.
bool HasSpaceOrControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

std::string Trim(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r' ||
                           text[end - 1] == '\n')) {
        --end;
    }
    return std::string(text.substr(begin, end - begin));
}

const char* ReasonPhrase(long status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 202:
            return "Accepted";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 304:
            return "Not Modified";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 409:
            return "Conflict";
        case 410:
            return "Gone";
        case 413:
            return "Payload Too Large";
        case 415:
            return "Unsupported Media Type";
        case 422:
            return "Unprocessable Entity";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        default:
            return "";
    }
}

// "HTTP/1.1 404 Not Found" as received; HTTP/2 sends no reason, so a known one is added.
std::string StatusText(const std::string& statusLine, long status) {
    // Trimming first makes the space count reliable: "HTTP/2 404" has one space and becomes
    // "HTTP/2 404 Not Found", while "HTTP/1.1 404 Not Found" has three and stays as it is. A code
    // that ReasonPhrase() does not know adds nothing.
    std::string line = Trim(statusLine);
    if (line.empty()) line = "HTTP/1.1 " + std::to_string(status);
    // A line holding only "HTTP/x code" has no reason phrase.
    if (std::count(line.begin(), line.end(), ' ') < 2) {
        std::string reason = ReasonPhrase(status);
        if (!reason.empty()) line += " " + reason;
    }
    return line;
}

HttpResponse FailedResponse(std::string error) {
    HttpResponse response;
    response.result = HttpResult::ConnectionError;
    response.error = std::move(error);
    return response;
}

HttpResponse AbortedResponse() {
    HttpResponse response = FailedResponse(kAbortedText);
    response.aborted = true;
    return response;
}

// Contains whatever a callback throws, so one failing callback neither stops the remaining ones in
// Complete() nor unwinds into the main-thread queue.
void RunGuarded(const HttpOperation::Callback& callback, const HttpResponse& response) {
    try {
        callback(response);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogError("[Http] A completion callback threw an unknown exception");
    }
}

// A completion on its way to the main thread. When the queue drops it unrun (the
// engine shutting down), the operation is ended as aborted, so callbacks that hold
// the operation itself do not keep it alive for ever.
struct Delivery {
    std::shared_ptr<HttpOperation> op;
    HttpResponse response;
    bool delivered = false;

    Delivery(std::shared_ptr<HttpOperation> op, HttpResponse response)
        : op(std::move(op)), response(std::move(response)) {}
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;
    ~Delivery() {
        if (!delivered) op->Abort();
    }
};

void CompleteOnMainThread(const std::shared_ptr<HttpOperation>& op, HttpResponse response) {
    // Delivery sits behind a shared_ptr so that copies of the posted lambda share one delivered
    // flag, and the destructor's check runs once, when the last copy goes.
    auto delivery = std::make_shared<Delivery>(op, std::move(response));
    MainThread::Post([delivery] {
        delivery->delivered = true;
        delivery->op->Complete(std::move(delivery->response));
    });
}

// One transfer on the worker. Owns the curl handle and what curl writes into.
struct Transfer {
    // curl keeps raw pointers to this object, its errorBuffer and its headerList, so a Transfer
    // must not move while its handle is in use. The worker holds it by unique_ptr, which keeps the
    // address fixed when the list grows.
    std::shared_ptr<HttpOperation> op;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string body;
    std::string statusLine;
    HttpHeaders headers;
    bool bodyTooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The easy handle goes first because it still refers to the header list. The worker takes the
    // handle out of the multi handle before a running Transfer is destroyed.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    // The check comes before the append, so body never exceeds the limit; exactly 67108864 bytes
    // still pass. The flag lets BuildResponse() name the real cause in place of curl's write
    // error.
    if (transfer->body.size() + bytes > kMaxBodyBytes) {
        transfer->bodyTooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    transfer->body.append(data, bytes);
    return bytes;
}

// curl calls this once per header line, including the blank line at the end, which has no colon
// and is skipped. Splitting at the first colon keeps a value that has colons of its own whole.
// Returning anything other than the full byte count would make curl fail the transfer.
size_t OnHeaderLine(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    std::string_view line(data, bytes);
    if (StartsWithIgnoreCase(line, "HTTP/")) {
        // A new answer begins (after a redirect or an interim 100): only the last one counts.
        transfer->statusLine = Trim(line);
        transfer->headers.clear();
    } else if (auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
        transfer->headers.emplace_back(std::string(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return bytes;
}

// Checks what curl would otherwise reject late or, worse, send as written (a header
// with a line break would smuggle in headers of its own). Answers an error text.
std::string ValidationError(const HttpRequest& request) {
    if (!StartsWithIgnoreCase(request.url, "http://") && !StartsWithIgnoreCase(request.url, "https://")) {
        return "Invalid URL (only http and https are supported): '" + request.url + "'";
    }
    if (HasSpaceOrControl(request.url))
        return "Invalid URL (spaces or control characters): '" + request.url + "'";
    if (!IsToken(request.method)) return "Invalid HTTP method: '" + request.method + "'";
    for (const auto& [name, value] : request.headers) {
        if (!IsToken(name) || HasLineBreakOrNul(value)) return "Invalid request header: '" + name + "'";
    }
    return {};
}

bool SendsBody(const std::string& method) {
    return method != "GET" && method != "HEAD";
}

// Applies the request to the easy handle. False means curl refused the URL or a header line could
// not be allocated; Start() then reports a setup failure and the transfer never runs.
bool Configure(Transfer& t, const HttpRequest& request) {
    CURL* e = t.easy;
    const std::string& method = request.method;
    // Zero or a negative timeout selects the default. With timeoutSeconds 5 the total is 5000 ms,
    // and connecting gets that or the connect limit, whichever is smaller, so it cannot outlast
    // the whole request.
    long totalMs =
        1000L * (request.timeoutSeconds > 0 ? request.timeoutSeconds : Http::kDefaultTimeoutSeconds);
    long connectMs = std::min(totalMs, 1000L * Http::kConnectTimeoutSeconds);

    bool ok = curl_easy_setopt(e, CURLOPT_URL, request.url.c_str()) == CURLE_OK;
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    // Worker threads must never get signals (the default resolver would use SIGALRM).
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(Http::kMaxRedirects));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, totalMs);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    // A proxy from the environment must never see loopback traffic.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Tanglory");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeaderLine);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);

    // POST counts as having a body even when it is empty, so a length of 0 is sent; PUT, DELETE
    // and the like get one only when body holds bytes. A body given with GET or HEAD is ignored,
    // and Send() logs a warning about it.
    bool withBody = SendsBody(method) && (method == "POST" || !request.body.empty());
    if (method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (method == "POST") {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
    } else {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    if (withBody) {
        // The size must be set before COPYPOSTFIELDS: curl then copies that many bytes, so a body
        // may contain NUL bytes, and it no longer depends on the lifetime of request.body. These
        // options make curl prepare a POST; a CUSTOMREQUEST name set above, such as PUT, replaces
        // only the method word.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.body.data());
    }

    // curl_slist_append returns null on failure and leaves the old list intact, so headerList is
    // overwritten only on success; otherwise the list built so far would be lost and never freed.
    auto append = [&t, &ok](const std::string& line) {
        curl_slist* next = curl_slist_append(t.headerList, line.c_str());
        if (!next)
            ok = false;
        else
            t.headerList = next;
    };
    for (const auto& [name, value] : request.headers) {
        // "Name:" would make curl drop the header; "Name;" sends it with an empty value.
        append(value.empty() ? name + ";" : name + ": " + value);
    }
    if (withBody && !FindHeader(request.headers, "Content-Type")) {
        // Otherwise curl would label raw bytes as a submitted form.
        append("Content-Type: application/octet-stream");
    }
    // No "Expect: 100-continue" round trip before larger bodies.
    if (!FindHeader(request.headers, "Expect")) append("Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
    return ok;
}

HttpResponse BuildResponse(Transfer& t, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    HttpResponse response;
    response.status = static_cast<int32_t>(status);
    response.headers = std::move(t.headers);
    // Checked before the status is judged: a transfer that breaks off after "200 OK" is a
    // ConnectionError, which keeps its status and headers but gets no partial body.
    if (code != CURLE_OK || status == 0) {
        response.result = HttpResult::ConnectionError;
        if (t.bodyTooLarge) {
            response.error = "Response body larger than " + std::to_string(kMaxBodyBytes) + " bytes";
        } else if (code == CURLE_OK) {
            response.error = "No HTTP status received";
        } else {
            response.error = t.errorBuffer[0] ? std::string(t.errorBuffer) : curl_easy_strerror(code);
        }
        return response;
    }
    response.body = std::move(t.body);
    // Everything from 400 up is a ProtocolError but keeps its body; a 304, or a 302 with redirects
    // not followed, counts as Success.
    if (status >= 400) {
        response.result = HttpResult::ProtocolError;
        response.error = StatusText(t.statusLine, status);
    } else {
        response.result = HttpResult::Success;
    }
    return response;
}

// ---------------------------------------------------------------- in-process servers

// Ends the operation as aborted when the answer never came (the server's task was dropped at
// engine shutdown, or the queued start was dropped), so no callback is held for ever.
struct InProcessGuard {
    std::shared_ptr<HttpOperation> op;
    bool answered = false;
    explicit InProcessGuard(std::shared_ptr<HttpOperation> op) : op(std::move(op)) {}
    InProcessGuard(const InProcessGuard&) = delete;
    InProcessGuard& operator=(const InProcessGuard&) = delete;
    ~InProcessGuard() {
        if (!answered) op->Abort();
    }
};

// Takes op and handler by value so both live in the coroutine frame while the handler is
// suspended. If the frame is destroyed before an answer came, the destructor of guard aborts the
// operation.
Task<> ServeInProcess(std::shared_ptr<HttpOperation> op, InProcessHttpHandler handler) {
    InProcessGuard guard(op);
    HttpResponse response;
    try {
        Task<HttpResponse> answer = handler(op->request());
        response = co_await answer;
    } catch (const std::exception& e) {
        response = FailedResponse(e.what());
    } catch (...) {
        response = FailedResponse("The in-process server failed");
    }
    guard.answered = true;
    // Through the queue even when the answer was ready at once: never inside Send().
    CompleteOnMainThread(op, std::move(response));
}

// The server runs on the main thread; a request sent from another thread starts there.
void AnswerInProcess(const std::shared_ptr<HttpOperation>& op, InProcessHttpHandler handler) {
    if (MainThread::IsMainThread()) {
        ServeInProcess(op, std::move(handler)).Forget();
        return;
    }
    // This guard covers the time the start waits in the queue. Once the lambda runs, the guard
    // inside ServeInProcess() takes over, so this one is marked answered first; otherwise it would
    // abort a request still being served.
    auto guard = std::make_shared<InProcessGuard>(op);
    MainThread::Post([guard, handler = std::move(handler)]() mutable {
        guard->answered = true;
        ServeInProcess(guard->op, std::move(handler)).Forget();
    });
}

// ".invalid" names never resolve (they are reserved for that); asking a resolver is pointless.
bool IsInvalidTopLevelName(const std::string& host) {
    // The leading dot is part of the suffix: "game.invalid" matches, "notinvalid" does not, and
    // the bare name is tested separately.
    static constexpr std::string_view suffix = ".invalid";
    return host == "invalid" || (host.size() > suffix.size() &&
                                 host.compare(host.size() - suffix.size(), suffix.size(), suffix) == 0);
}

class Service;
// Set while the service exists: Abort() may run from the main-thread queue's own
// teardown at exit, after the service is gone.
std::atomic<Service*> g_liveService{nullptr};

class Service {
  public:
    Service() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // The worker posts into the main-thread queue; building the queue first makes it
        // outlive this object at exit.
        MainThread::Pending();
        g_liveService = this;
    }

    ~Service() {
        // Cleared first, so the Abort() calls below do not reach back into a service being
        // destroyed. curl_global_cleanup() comes last, once Stop() has joined the worker and its
        // handles are gone.
        g_liveService = nullptr;
        // Process exit: nobody waits for completions any more, but ending the open
        // operations still releases their callbacks.
        for (auto& op : Stop()) op->Abort();
        curl_global_cleanup();
    }

    // Queues an operation for the worker, which is started on first use and again after a
    // Shutdown(). The stopping test, the start and the push share one lock, so an operation is
    // either queued where the worker or Stop() will find it, or turned away below.
    void Submit(const std::shared_ptr<HttpOperation>& op) {
        bool stopping = false;
        {
            std::lock_guard lock(mutex_);
            stopping = stopping_;
            if (!stopping_ && !worker_.joinable()) {
                multi_ = curl_multi_init();
                if (multi_) worker_ = std::thread([this] { Run(); });
            }
            if (!stopping_ && multi_) {
                incoming_.push_back(op);
                ++inFlight_;
                curl_multi_wakeup(multi_);
                return;
            }
        }
        // Outside the lock: ending an operation may wake the worker.
        if (stopping) {
            // Sent from another thread while Shutdown() runs: it ends like the others.
            op->Abort();
        } else {
            CompleteOnMainThread(op, FailedResponse("Could not start the HTTP worker"));
        }
    }

    // The lock keeps Stop() from cleaning up multi_ during the call. With no worker running,
    // multi_ is null and there is nothing to wake.
    void Wake() {
        std::lock_guard lock(mutex_);
        if (multi_) curl_multi_wakeup(multi_);
    }

    int InFlight() const { return inFlight_.load(); }

    // Aborts what is open (on the calling thread, so released callbacks die there).
    void Shutdown() {
        for (auto& op : Stop()) op->Abort();
    }

  private:
    // Joins the worker and answers the operations it had not finished.
    std::vector<std::shared_ptr<HttpOperation>> Stop() {
        // The join must happen without the lock, because Run() takes mutex_ again on its way out
        // and would deadlock. Moving worker_ out leaves it not joinable, so a second Stop()
        // returns at once with nothing, while stopping_ makes Submit() refuse work until the join
        // is over.
        std::thread worker;
        {
            std::lock_guard lock(mutex_);
            if (!worker_.joinable()) return {};
            stopping_ = true;
            curl_multi_wakeup(multi_);
            worker = std::move(worker_);
        }
        worker.join();
        // The worker has ended, so nothing uses the multi handle any more. Resetting stopping_ and
        // the count lets the next Submit() start a fresh worker. Callers abort the returned
        // operations only after this lock is released, as Abort() may call Wake(), which needs it.
        std::lock_guard lock(mutex_);
        curl_multi_cleanup(multi_);
        multi_ = nullptr;
        stopping_ = false;
        inFlight_ = 0;
        auto open = std::move(abandoned_);
        abandoned_.clear();
        return open;
    }

    void Run() {
        std::vector<std::unique_ptr<Transfer>> active;
        while (true) {
            std::deque<std::shared_ptr<HttpOperation>> incoming;
            {
                std::lock_guard lock(mutex_);
                // Operations that never started go to abandoned_ here and running ones after the
                // loop; Stop() hands both back.
                if (stopping_) {
                    for (auto& op : incoming_) abandoned_.push_back(std::move(op));
                    incoming_.clear();
                    break;
                }
                // Swapping empties the queue in one short step, so Start(), which locks the
                // operation and sets up curl, runs without blocking Submit().
                incoming.swap(incoming_);
            }
            for (auto& op : incoming) Start(std::move(op), active);
            DropAborted(active);

            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* done = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&done));
                if (!done) continue;
                // The order counts: BuildResponse() needs both the curl message and the Transfer,
                // and Remove() invalidates the one and destroys the other. The response is only
                // queued here; its callbacks run later, from Complete().
                CompleteOnMainThread(done->op, BuildResponse(*done, msg->data.result));
                Remove(done, active);
            }
            curl_multi_poll(multi_, nullptr, 0, kWorkerPollMilliseconds, nullptr);
        }
        std::lock_guard lock(mutex_);
        for (auto& t : active) {
            // Each easy handle must leave the multi handle before active.clear() cleans it up and
            // before Stop() destroys the multi handle.
            curl_multi_remove_handle(multi_, t->easy);
            abandoned_.push_back(std::move(t->op));
        }
        active.clear();
    }

    void Start(std::shared_ptr<HttpOperation> op, std::vector<std::unique_ptr<Transfer>>& active) {
        if (op->abortRequested()) {
            --inFlight_;
            return;
        }
        auto t = std::make_unique<Transfer>();
        t->op = std::move(op);
        t->easy = curl_easy_init();
        if (!t->easy || !Configure(*t, t->op->request()) ||
            curl_multi_add_handle(multi_, t->easy) != CURLM_OK) {
            CompleteOnMainThread(t->op, FailedResponse("Could not set up the HTTP transfer"));
            --inFlight_;
            return;
        }
        active.push_back(std::move(t));
    }

    void DropAborted(std::vector<std::unique_ptr<Transfer>>& active) {
        // Runs backwards because Remove() erases from the list: after erasing index 2, the old
        // index 3 moves to 2 but was already checked. No answer is posted, since Abort() has
        // settled the operation.
        for (size_t i = active.size(); i-- > 0;) {
            if (active[i]->op->abortRequested()) Remove(active[i].get(), active);
        }
    }

    // t is owned by active and dangles after the erase, so callers must not touch it again. Each
    // call takes back one count from Submit().
    void Remove(Transfer* t, std::vector<std::unique_ptr<Transfer>>& active) {
        curl_multi_remove_handle(multi_, t->easy);
        auto it = std::find_if(active.begin(), active.end(), [t](const auto& p) { return p.get() == t; });
        if (it != active.end()) active.erase(it);
        --inFlight_;
    }

    std::mutex mutex_;
    std::thread worker_;
    CURLM* multi_ = nullptr;
    bool stopping_ = false;
    std::deque<std::shared_ptr<HttpOperation>> incoming_;
    std::vector<std::shared_ptr<HttpOperation>> abandoned_;
    std::atomic<int> inFlight_{0};
};

Service& TheService() {
    static Service service;
    return service;
}

}  // namespace

const char* HttpResultName(HttpResult result) {
    switch (result) {
        case HttpResult::InProgress:
            return "InProgress";
        case HttpResult::Success:
            return "Success";
        case HttpResult::ConnectionError:
            return "ConnectionError";
        case HttpResult::ProtocolError:
            return "ProtocolError";
        case HttpResult::DataProcessingError:
            return "DataProcessingError";
    }
    return "UnknownError";
}

const char* HttpReasonPhrase(int32_t status) {
    return ReasonPhrase(status);
}

HttpRequest HttpRequest::Get(std::string url, int timeoutSeconds) {
    HttpRequest request;
    request.url = std::move(url);
    request.timeoutSeconds = timeoutSeconds;
    return request;
}

HttpRequest HttpRequest::Post(std::string url, std::string body, std::string contentType,
                              int timeoutSeconds) {
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.body = std::move(body);
    request.timeoutSeconds = timeoutSeconds;
    // With an empty contentType no header is set, and Configure() labels the body
    // application/octet-stream.
    if (!contentType.empty()) request.SetHeader("Content-Type", std::move(contentType));
    return request;
}

HttpRequest& HttpRequest::SetHeader(std::string name, std::string value) {
    for (auto& [key, existing] : headers) {
        if (EqualsIgnoreCase(key, name)) {
            existing = std::move(value);
            return *this;
        }
    }
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

std::optional<std::string> HttpRequest::GetHeader(std::string_view name) const {
    return FindHeader(headers, name);
}

std::optional<std::string> HttpResponse::GetHeader(std::string_view name) const {
    return FindHeader(headers, name);
}

HttpOperation::HttpOperation(HttpRequest request) : request_(std::move(request)) {}

bool HttpOperation::isDone() const {
    std::lock_guard lock(mutex_);
    return done_;
}

HttpResponse HttpOperation::response() const {
    std::lock_guard lock(mutex_);
    return response_;
}

bool HttpOperation::abortRequested() const {
    std::lock_guard lock(mutex_);
    return response_.aborted;
}

void HttpOperation::OnCompleted(Callback callback) {
    if (!callback) return;
    {
        std::lock_guard lock(mutex_);
        // The done test and the push share one lock, so a callback is either stored before
        // Complete() or Abort() takes the list, or run right here. On a finished operation, an
        // aborted one included, it runs at once on the calling thread.
        if (!done_) {
            callbacks_.push_back(std::move(callback));
            return;
        }
    }
    // Already done: the response no longer changes, so it is read without the lock.
    RunGuarded(callback, response_);
}

void HttpOperation::Abort() {
    std::vector<Callback> released;
    {
        std::lock_guard lock(mutex_);
        if (done_) return;
        // Settles the operation with the aborted response; stored callbacks are released without
        // being run. abortRequested() reads response_.aborted, which is how the worker learns of
        // it, and a later Complete() returns early.
        done_ = true;
        response_ = AbortedResponse();
        released.swap(callbacks_);
    }
    // The worker drops the transfer at its next turn; waking it makes that now.
    if (Service* service = g_liveService.load()) service->Wake();
    // released dies here, outside the lock: a capture's destructor may call back in.
}

void HttpOperation::Complete(HttpResponse response) {
    std::vector<Callback> callbacks;
    {
        std::lock_guard lock(mutex_);
        if (done_) return;
        done_ = true;
        response_ = std::move(response);
        // Taking the list out under the lock and running it outside lets a callback call isDone(),
        // response() or OnCompleted() on the same operation without deadlock.
        callbacks.swap(callbacks_);
    }
    for (auto& callback : callbacks) RunGuarded(callback, response_);
}

std::shared_ptr<HttpOperation> Http::Send(HttpRequest request) {
    // Upper case matters because SendsBody() and Configure() compare exactly: "post" would
    // otherwise go out as a custom method.
    for (auto& c : request.method) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (request.method.empty()) request.method = "GET";
    auto op = std::make_shared<HttpOperation>(std::move(request));
    if (std::string error = ValidationError(op->request()); !error.empty()) {
        Debug::LogError("[Http] " + error);
        CompleteOnMainThread(op, FailedResponse(std::move(error)));
        return op;
    }
    if (!op->request().body.empty() && !SendsBody(op->request().method)) {
        Debug::LogWarning("[Http] The body of a " + op->request().method +
                          " request is not sent: " + op->request().url);
    }
    // In-process handlers are looked up first, so one may serve a ".invalid" host that would fail
    // below.
    if (auto handler = InProcessHttp::Find(op->request().url)) {
        AnswerInProcess(op, std::move(handler));
        return op;
    }
    if (auto host = InProcessHttp::HostOf(op->request().url); host && IsInvalidTopLevelName(*host)) {
        CompleteOnMainThread(op, FailedResponse("Could not resolve host: " + *host));
        return op;
    }
    TheService().Submit(op);
    return op;
}

int Http::InFlight() {
    // Counts the requests held by the worker, waiting or running; in-process ones are not
    // included.
    return TheService().InFlight();
}

void Http::Shutdown() {
    TheService().Shutdown();
}

}  // namespace platform
