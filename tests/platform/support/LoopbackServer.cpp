#include "platform/support/LoopbackServer.h"

#include <algorithm>
#include <cctype>

namespace platform {

// The first header whose name matches without regard to case wins; later duplicates are reachable
// only through headers itself.
std::optional<std::string> LoopbackRequest::GetHeader(std::string_view name) const {
    auto same = [](std::string_view a, std::string_view b) {
        // Sizes are compared first because std::equal reads as many characters from b as a holds.
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   // tolower is undefined for negative values, which a plain char above 127 can
                   // be, hence the casts.
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    };
    for (const auto& [key, value] : headers) {
        if (same(key, name)) return value;
    }
    return std::nullopt;
}

}  // namespace platform

// The cpp-httplib of the system is a compiled library whose build flags (its
// pkg-config Cflags) must be seen by every file that includes it. A test binary
// that links it gets those flags; one that does not gets no server, so test
// binaries that never start one need not link the library.
#if defined(CPPHTTPLIB_OPENSSL_SUPPORT)

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>

namespace platform {
namespace {

// A self-signed certificate for 127.0.0.1, made fresh so nothing is kept on disk.
struct SelfSignedIdentity {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;

    SelfSignedIdentity() {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        if (!key || !cert) throw std::runtime_error("could not make a test key");
        // The version field counts from zero, so 2 means X.509 v3.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from an hour ago until 24 hours from now.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer equal to subject is what makes it self-signed. The signature covers all the
        // fields, so signing has to come last.
        X509_set_issuer_name(cert, name);
        if (X509_sign(cert, key, EVP_sha256()) == 0)
            throw std::runtime_error("could not sign a test certificate");
    }
    ~SelfSignedIdentity() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

}  // namespace

// mutex guards handlers, requests and stopping. listenerDone is atomic instead because
// WaitUntilListening polls it without the lock.
struct LoopbackServer::Impl {
    bool tls = false;
    std::unique_ptr<httplib::Server> server;
    std::thread listener;
    int port = -1;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool stopping = false;
    std::map<std::pair<std::string, std::string>, LoopbackHandler> handlers;
    std::vector<LoopbackRequest> requests;
    std::atomic<bool> listenerDone{false};

    // stop() only acts once the accept loop runs, so a server is never handed out
    // before that. False when listening failed.
    bool WaitUntilListening() const {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!server->is_running()) {
            if (listenerDone) return false;
            if (std::chrono::steady_clock::now() > deadline) {
                // Neither running nor finished: it cannot be stopped safely any more.
                std::fprintf(stderr, "loopback server did not start within 5 s\n");
                std::abort();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Can run on several worker threads at once, so shared state is touched only under the lock.
    void Dispatch(const httplib::Request& req, httplib::Response& res) {
        LoopbackRequest request;
        request.method = req.method;
        request.path = req.path;
        request.target = req.target;
        request.body = req.body;
        for (const auto& [name, value] : req.headers) request.headers.emplace_back(name, value);

        // Copied under the lock but called after its release, so a handler may itself call On() or
        // Requests() without deadlock, and slow handlers don't block other requests.
        LoopbackHandler handler;
        {
            std::lock_guard lock(mutex);
            // Logged before the lookup and the reply, so requests that end in 404 count too, and a
            // waiting test can wake before the client has its response.
            requests.push_back(request);
            // HEAD is answered by the GET handler, though the log keeps "HEAD". The path carries
            // no query: "/a?x=1" finds the handler for "/a", and the query stays visible in
            // target.
            auto it = handlers.find({req.method == "HEAD" ? "GET" : req.method, req.path});
            if (it != handlers.end()) handler = it->second;
        }
        changed.notify_all();

        LoopbackReply reply;
        if (!handler) {
            reply.status = 404;
            reply.body = "no handler";
        } else {
            try {
                handler(request, reply);
            } catch (const std::exception& e) {
                // Drops whatever the handler had filled in before it threw, including headers and
                // delay.
                reply = LoopbackReply{};
                reply.status = 500;
                reply.body = e.what();
            }
        }
        if (reply.delay.count() > 0) {
            std::unique_lock lock(mutex);
            // New requests also notify this variable; the predicate makes the wait go on until the
            // delay has passed or the server is stopping.
            changed.wait_for(lock, reply.delay, [this] { return stopping; });
        }

        res.status = reply.status;
        for (const auto& [name, value] : reply.headers) res.set_header(name, value);
        if (reply.dropAfterHeaders) {
            // A provider that returns false makes the library give up on the body, so the client
            // gets status and headers and then a broken transfer. reply.body is ignored here.
            res.set_chunked_content_provider(reply.contentType,
                                             [](size_t, httplib::DataSink&) { return false; });
        } else if (!reply.body.empty()) {
            res.set_content(reply.body, reply.contentType);
        }
    }
};

LoopbackServer::LoopbackServer(Tls tls) : impl_(std::make_unique<Impl>()) {
    impl_->tls = tls == Tls::SelfSigned;
    if (impl_->tls) {
        SelfSignedIdentity identity;  // the server takes its own references
        impl_->server = std::make_unique<httplib::SSLServer>(identity.cert, identity.key);
    } else {
        impl_->server = std::make_unique<httplib::Server>();
    }
    auto& server = *impl_->server;
    if (!server.is_valid()) throw std::runtime_error("loopback server could not be set up");
    // Short waits so that stopping never sits on an idle connection for long.
    server.set_keep_alive_timeout(1);
    server.set_read_timeout(2, 0);
    server.set_write_timeout(2, 0);
    // The raw pointer stays valid because the destructor joins the listener before impl_ is
    // released.
    auto dispatch = [impl = impl_.get()](const httplib::Request& req, httplib::Response& res) {
        impl->Dispatch(req, res);
    };
    // The library's routes match every path; the real routing is in Dispatch, so handlers can be
    // added or replaced while the server runs.
    server.Get(".*", dispatch);
    server.Post(".*", dispatch);
    server.Put(".*", dispatch);
    server.Patch(".*", dispatch);
    server.Delete(".*", dispatch);
    server.Options(".*", dispatch);

    impl_->port = server.bind_to_any_port("127.0.0.1");
    if (impl_->port <= 0) throw std::runtime_error("loopback server found no free port");
    impl_->listener = std::thread([impl = impl_.get()] {
        impl->server->listen_after_bind();
        // Set once listening ends, whether it failed at once or was stopped; WaitUntilListening
        // uses it to fail early rather than wait out its deadline.
        impl->listenerDone = true;
    });
    if (!impl_->WaitUntilListening()) {
        // The destructor doesn't run when a constructor throws, and destroying a joinable thread
        // ends the process, so join here.
        impl_->listener.join();
        throw std::runtime_error("loopback server could not listen");
    }
}

// The order matters: stopping is set under the lock so that no delayed reply misses the wake-up,
// then the server is stopped, and only then can the join finish.
LoopbackServer::~LoopbackServer() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->changed.notify_all();
    impl_->server->stop();
    impl_->listener.join();
}

int LoopbackServer::port() const {
    return impl_->port;
}

std::string LoopbackServer::Url(std::string_view path) const {
    std::string url = (impl_->tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(impl_->port);
    if (path.empty() || path.front() != '/') url += '/';
    url += path;
    return url;
}

// Registering the same method and path again replaces the earlier handler. The method must match
// the request's spelling exactly, such as "GET".
void LoopbackServer::On(std::string method, std::string path, LoopbackHandler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->handlers[{std::move(method), std::move(path)}] = std::move(handler);
}

void LoopbackServer::Reply(std::string method, std::string path, int status, std::string body,
                           std::string contentType) {
    // The lambda owns the body and content type and copies them out on each call, so the fixed
    // reply can be served repeatedly.
    On(std::move(method), std::move(path),
       [status, body = std::move(body), contentType = std::move(contentType)](const LoopbackRequest&,
                                                                              LoopbackReply& reply) {
           reply.status = status;
           reply.body = body;
           reply.contentType = contentType;
       });
}

// Returns a copy, since workers may append to the log as soon as the lock is released.
std::vector<LoopbackRequest> LoopbackServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

int LoopbackServer::RequestCount() const {
    std::lock_guard lock(impl_->mutex);
    return static_cast<int>(impl_->requests.size());
}

// Counts all requests since construction, not just those after the call: with 2 already logged,
// waiting for 3 needs one more, and waiting for 2 returns true at once. False means the timeout
// passed first.
bool LoopbackServer::WaitForRequests(int count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->mutex);
    return impl_->changed.wait_for(lock, timeout,
                                   [&] { return static_cast<int>(impl_->requests.size()) >= count; });
}

}  // namespace platform

#endif  // CPPHTTPLIB_OPENSSL_SUPPORT
