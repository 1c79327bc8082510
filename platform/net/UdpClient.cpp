/*
 * Wraps one connected, non-blocking datagram socket and puts a time limit on its sends and
 * receives. Connect resolves the host and keeps the first address that accepts a socket; Send and
 * Receive then try the system call first and poll only when it would block. The descriptor is
 * owned by the object, with -1 meaning closed, and moves hand it over. System failures surface as
 * SocketException with an errno value. Nothing is locked here.
 */
#include "platform/net/UdpClient.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

namespace platform {
namespace {

std::string ErrnoText(int error) {
    char buffer[256] = {};
    // The GNU variant may answer a static text instead of filling the buffer.
    return strerror_r(error, buffer, sizeof buffer);
}

[[noreturn]] void ThrowErrno(const std::string& what, int error) {
    throw SocketException(what + ": " + ErrnoText(error), error);
}

// Maps 0 and negative values to the default, so -1 becomes 5000 and never reaches poll as an
// endless wait.
int Bounded(int milliseconds) {
    return milliseconds > 0 ? milliseconds : UdpClient::kDefaultTimeoutMilliseconds;
}

using Clock = std::chrono::steady_clock;

// Waits until the socket is ready or the deadline passes (false). Retries after signals.
bool WaitReady(int fd, short events, Clock::time_point deadline) {
    pollfd entry{fd, events, 0};
    while (true) {
        // Recomputed on each pass, so signals cannot stretch the wait. Rounding up turns 0.4 ms
        // left into a 1 ms poll instead of an early time-out.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        int ready = ::poll(&entry, 1, static_cast<int>(left));
        // Error conditions also count as ready; the caller's repeated send or receive then reports
        // the actual errno.
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) ThrowErrno("poll failed", errno);
    }
}

}  // namespace

UdpClient::~UdpClient() {
    Close();
}

// Leaves the source at -1, so its destructor does not close the descriptor taken over here.
UdpClient::UdpClient(UdpClient&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      sendTimeoutMs_(other.sendTimeoutMs_),
      receiveTimeoutMs_(other.receiveTimeoutMs_) {}

UdpClient& UdpClient::operator=(UdpClient&& other) noexcept {
    // Without this test, self-assignment would close the object's own socket.
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        sendTimeoutMs_ = other.sendTimeoutMs_;
        receiveTimeoutMs_ = other.receiveTimeoutMs_;
    }
    return *this;
}

void UdpClient::SetSendTimeout(int milliseconds) {
    sendTimeoutMs_ = Bounded(milliseconds);
}

void UdpClient::SetReceiveTimeout(int milliseconds) {
    receiveTimeoutMs_ = Bounded(milliseconds);
}

void UdpClient::Connect(const std::string& host, int port) {
    if (host.empty()) throw ArgumentException("UDP host is empty");
    if (port < 1 || port > 65535) throw ArgumentException("UDP port out of range: " + std::to_string(port));
    // Bad arguments throw before this and leave an existing connection open; a failure from here
    // on leaves the client closed.
    Close();

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    if (int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0) {
        // errno is meaningful only for EAI_SYSTEM; other resolver codes are not errno values, so
        // they are reported as EHOSTUNREACH.
        int code = rc == EAI_SYSTEM ? errno : EHOSTUNREACH;
        throw SocketException("Could not resolve '" + host + "': " + gai_strerror(rc), code);
    }
    int lastError = EHOSTUNREACH;
    for (addrinfo* a = found; a; a = a->ai_next) {
        // Non-blocking mode makes a stalled call return EAGAIN, which leaves the waiting to
        // WaitReady and its deadline.
        int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0) {
            lastError = errno;
            continue;
        }
        // Connecting a datagram socket only fixes the peer and sends nothing, so success does not
        // show that anyone is listening.
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            fd_ = fd;
            break;
        }
        // Saved first because close may overwrite errno.
        lastError = errno;
        ::close(fd);
    }
    ::freeaddrinfo(found);
    if (fd_ < 0) ThrowErrno("Could not connect to " + host + ":" + service, lastError);
}

int UdpClient::Send(std::span<const std::uint8_t> datagram) {
    if (fd_ < 0) throw SocketException("UDP client is not connected", ENOTCONN);
    // One deadline covers all retries, so repeated wake-ups do not add up to a longer wait.
    auto deadline = Clock::now() + std::chrono::milliseconds(sendTimeoutMs_);
    while (true) {
        ssize_t sent = ::send(fd_, datagram.data(), datagram.size(), MSG_NOSIGNAL);
        if (sent >= 0) return static_cast<int>(sent);
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) ThrowErrno("Send failed", errno);
        if (!WaitReady(fd_, POLLOUT, deadline)) {
            throw SocketException("Send timed out after " + std::to_string(sendTimeoutMs_) + " ms",
                                  ETIMEDOUT);
        }
    }
}

int UdpClient::Receive(std::span<std::uint8_t> buffer) {
    if (fd_ < 0) throw SocketException("UDP client is not connected", ENOTCONN);
    auto deadline = Clock::now() + std::chrono::milliseconds(receiveTimeoutMs_);
    while (true) {
        ssize_t got = ::recv(fd_, buffer.data(), buffer.size(), 0);
        // Zero is a valid result: UDP allows empty datagrams, and it does not mean the peer has
        // closed.
        if (got >= 0) return static_cast<int>(got);
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) ThrowErrno("Receive failed", errno);
        if (!WaitReady(fd_, POLLIN, deadline)) {
            throw SocketException("Receive timed out after " + std::to_string(receiveTimeoutMs_) + " ms",
                                  ETIMEDOUT);
        }
    }
}

void UdpClient::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        // Makes a second Close do nothing, rather than close a descriptor number the system has
        // since reused.
        fd_ = -1;
    }
}

}  // namespace platform
