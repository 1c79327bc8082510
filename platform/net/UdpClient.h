#pragma once
// A connected UDP socket with bounded send and receive waits, for request/answer
// exchanges such as a network time query. Blocking by design: run it on a worker.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/engine/Exceptions.h"

namespace platform {

// A failure of the socket itself: resolution, connection, send, receive, time-out.
class SocketException : public Exception {
  public:
    SocketException(const std::string& message, int errorCode) : Exception(message), errorCode_(errorCode) {}
    std::string TypeName() const override { return "SocketException"; }
    // The errno value behind the failure (ETIMEDOUT for a time-out).
    int errorCode() const { return errorCode_; }

  private:
    int errorCode_;
};

class UdpClient {
  public:
    // Used when a time-out is set to 0 or less: nothing waits without a bound.
    static constexpr int kDefaultTimeoutMilliseconds = 5000;

    UdpClient() = default;
    ~UdpClient();
    UdpClient(const UdpClient&) = delete;
    UdpClient& operator=(const UdpClient&) = delete;
    UdpClient(UdpClient&& other) noexcept;
    UdpClient& operator=(UdpClient&& other) noexcept;

    int sendTimeout() const { return sendTimeoutMs_; }
    int receiveTimeout() const { return receiveTimeoutMs_; }
    void SetSendTimeout(int milliseconds);
    void SetReceiveTimeout(int milliseconds);

    // Resolves host (a name or an IPv4/IPv6 literal) and fixes the peer; later sends
    // go there and only its datagrams are received. Throws SocketException;
    // ArgumentException for an empty host or a port outside 1..65535.
    void Connect(const std::string& host, int port);
    bool isConnected() const { return fd_ >= 0; }

    // Sends one datagram; answers the bytes sent. Throws SocketException.
    int Send(std::span<const std::uint8_t> datagram);
    // Waits up to the receive time-out for one datagram and copies it into buffer
    // (a longer one is cut to the buffer's size); answers the bytes copied. Throws
    // SocketException on time-out or error (a refused port shows up here).
    int Receive(std::span<std::uint8_t> buffer);

    // Idempotent; the destructor closes too.
    void Close();

  private:
    int fd_ = -1;
    int sendTimeoutMs_ = kDefaultTimeoutMilliseconds;
    int receiveTimeoutMs_ = kDefaultTimeoutMilliseconds;
};

}  // namespace platform
