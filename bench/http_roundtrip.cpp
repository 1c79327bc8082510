// Cost of one HTTP exchange through the net layer on loopback: hand-off to the
// worker, the curl transfer, and the completion coming back through the
// main-thread queue, on which the main thread waits (wall time; CPU time is the
// whole process's, worker included). The server is a minimal keep-alive responder on 127.0.0.1 so
// that the numbers measure the client side, not a server library.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/MainThread.h"
#include "platform/net/Http.h"

using namespace platform;

namespace {

class TinyServer {
  public:
    TinyServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(listener_, 64) != 0) {
            std::abort();
        }
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { Accept(); });
    }

    ~TinyServer() {
        stop_ = true;
        acceptor_.join();
        std::lock_guard lock(mutex_);
        for (auto& t : connections_) t.join();
        ::close(listener_);
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/bench"; }

  private:
    static bool Readable(int fd) {
        pollfd entry{fd, POLLIN, 0};
        return ::poll(&entry, 1, 20) > 0;
    }

    void Accept() {
        while (!stop_) {
            if (!Readable(listener_)) continue;
            int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            std::lock_guard lock(mutex_);
            connections_.emplace_back([this, fd] { Serve(fd); });
        }
    }

    // Answers every request on the connection with a small JSON body.
    void Serve(int fd) {
        static const std::string answer =
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 11\r\n\r\n{\"ok\":true}";
        std::string pending;
        char buffer[16384];
        while (!stop_) {
            if (!Readable(fd)) continue;
            ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            pending.append(buffer, static_cast<size_t>(got));
            while (true) {
                size_t end = pending.find("\r\n\r\n");
                if (end == std::string::npos) break;
                size_t length = 0;
                size_t field = pending.find("Content-Length: ");
                if (field != std::string::npos && field < end)
                    length = std::stoul(pending.substr(field + 16));
                if (pending.size() < end + 4 + length) break;
                pending.erase(0, end + 4 + length);
                if (::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL) < 0) break;
            }
        }
        ::close(fd);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
};

TinyServer& Server() {
    static TinyServer server;
    return server;
}

// The main thread sleeps on its queue until a completion is posted, as an idle frame loop would,
// so the worker and the server get the CPU instead of a spinning waiter.
void WaitAll(const std::vector<std::shared_ptr<HttpOperation>>& ops, benchmark::State& state) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (const auto& op : ops) {
        while (!op->isDone()) {
            const auto left = deadline - std::chrono::steady_clock::now();
            if (left <= std::chrono::steady_clock::duration::zero()) {
                state.SkipWithError("request did not complete within 10 s");
                return;
            }
            if (MainThread::WaitForPost(left)) MainThread::Drain();
        }
        if (op->response().result != HttpResult::Success) {
            state.SkipWithError(op->response().error.c_str());
            return;
        }
    }
}

// One request at a time, as a routine waiting on each answer would do.
void BM_GetRoundTrip(benchmark::State& state) {
    MainThread::MarkMainThread();
    const std::string url = Server().Url();
    for (auto _ : state) {
        WaitAll({Http::Send(HttpRequest::Get(url, 10))}, state);
    }
    Http::Shutdown();
}
BENCHMARK(BM_GetRoundTrip)->UseRealTime()->MeasureProcessCPUTime();

// A JSON body of the given size sent with each request.
void BM_PostRoundTrip(benchmark::State& state) {
    MainThread::MarkMainThread();
    const std::string url = Server().Url();
    const std::string body = "{\"data\":\"" + std::string(static_cast<size_t>(state.range(0)), 'x') + "\"}";
    for (auto _ : state) {
        WaitAll({Http::Send(HttpRequest::Post(url, body, "application/json", 10))}, state);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
    Http::Shutdown();
}
BENCHMARK(BM_PostRoundTrip)->Arg(256)->Arg(64 * 1024)->UseRealTime()->MeasureProcessCPUTime();

// Many requests in flight at once on the one worker.
void BM_ConcurrentGets(benchmark::State& state) {
    MainThread::MarkMainThread();
    const std::string url = Server().Url();
    const auto count = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        std::vector<std::shared_ptr<HttpOperation>> ops;
        ops.reserve(count);
        for (size_t i = 0; i < count; ++i) ops.push_back(Http::Send(HttpRequest::Get(url, 10)));
        WaitAll(ops, state);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(count));
    Http::Shutdown();
}
BENCHMARK(BM_ConcurrentGets)->Arg(16)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
