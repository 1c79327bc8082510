/*
 * Exercises UdpClient against real sockets on the loopback address, with no outside network
 * needed. LoopbackUdp plays the server: it binds a port picked by the system and, when echoing,
 * answers from its own thread until it is destroyed. The tests connect a client to that port and
 * check the byte counts, the cutting of long datagrams, the error code carried by each failure,
 * and the arguments that are refused.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>

#include "platform/net/UdpClient.h"

using namespace platform;

namespace {

// A UDP socket on 127.0.0.1. With echo on, a thread sends every datagram back to
// its sender; otherwise it stays silent (a server that never answers).
class LoopbackUdp {
  public:
    // The port is left at zero, so bind lets the system pick a free one and getsockname reads it
    // back; tests running side by side do not collide. The thread starts last, once the socket is
    // bound.
    explicit LoopbackUdp(bool echo) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        if (echo) thread_ = std::thread([this] { Echo(); });
    }
    // The order matters: the flag ends the loop, the join waits for it, and only then is the
    // descriptor closed. Closing earlier would leave the thread polling a descriptor number that
    // might already be reused.
    ~LoopbackUdp() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        ::close(fd_);
    }
    int port() const { return port_; }

  private:
    void Echo() {
        std::vector<char> buffer(2048);
        while (!stop_) {
            pollfd entry{fd_, POLLIN, 0};
            // The 20 ms limit lets the loop look at stop_ again when nothing arrives, so
            // destruction waits about that long at most. Timeouts and errors both go round again.
            if (::poll(&entry, 1, 20) <= 0) continue;
            sockaddr_in from{};
            socklen_t size = sizeof from;
            ssize_t got =
                ::recvfrom(fd_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &size);
            if (got > 0) ::sendto(fd_, buffer.data(), got, 0, reinterpret_cast<sockaddr*>(&from), size);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(UdpClient, ExchangesDatagramsAndCutsLongOnesToTheBuffer) {
    LoopbackUdp echo(true);
    UdpClient client;
    client.SetSendTimeout(3000);
    client.SetReceiveTimeout(3000);
    client.Connect("127.0.0.1", echo.port());

    std::vector<std::uint8_t> packet(48, 0);
    packet[0] = 0x1B;
    packet[47] = 0xEE;
    EXPECT_EQ(client.Send(packet), 48);
    // Filled with 0xFF, unlike the packet's zeros, so equality shows that all 48 bytes were really
    // written.
    std::vector<std::uint8_t> answer(48, 0xFF);
    ASSERT_EQ(client.Receive(answer), 48);
    EXPECT_EQ(answer, packet);

    EXPECT_EQ(client.Send(packet), 48);
    std::vector<std::uint8_t> small(16);
    // The 48-byte echo meets a 16-byte buffer: the first 16 bytes are delivered and the count is
    // 16, with no exception.
    EXPECT_EQ(client.Receive(small), 16);
    EXPECT_EQ(small[0], 0x1B);

    client.Close();
    EXPECT_FALSE(client.isConnected());
}

TEST(UdpClient, FailuresAreSocketExceptionsWithTheirCause) {
    LoopbackUdp silent(false);
    std::vector<std::uint8_t> packet(48, 0);
    std::vector<std::uint8_t> buffer(48);

    struct Case {
        const char* what;
        int port;  // 0: never connected
        int expected;
    };
    // A port just released refuses: the refusal comes back on the receive.
    int freed = LoopbackUdp(false).port();
    const Case cases[] = {
        {"silent server", silent.port(), ETIMEDOUT},
        {"refused", freed, ECONNREFUSED},
        {"not connected", 0, ENOTCONN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UdpClient client;
        // Bounds the silent case: without an answer, Receive gives up after 200 ms with ETIMEDOUT.
        client.SetReceiveTimeout(200);
        try {
            if (c.port != 0) {
                client.Connect("127.0.0.1", c.port);
                client.Send(packet);
            }
            // Outside the condition, so the case with port 0 gets here without a Connect and must
            // report ENOTCONN.
            client.Receive(buffer);
            ADD_FAILURE() << "no exception";
        } catch (const SocketException& e) {
            EXPECT_EQ(e.errorCode(), c.expected) << e.what();
            EXPECT_EQ(e.TypeName(), "SocketException");
        }
    }
}

TEST(UdpClient, RejectsBadEndpointsAndUnboundedTimeouts) {
    UdpClient client;
    EXPECT_THROW(client.Connect("", 123), ArgumentException);
    EXPECT_THROW(client.Connect("127.0.0.1", 0), ArgumentException);
    EXPECT_THROW(client.Connect("127.0.0.1", 65536), ArgumentException);
    // Zero does not become an endless wait; the client falls back to its default.
    client.SetReceiveTimeout(0);  // "wait forever" is not offered
    EXPECT_EQ(client.receiveTimeout(), UdpClient::kDefaultTimeoutMilliseconds);
}

}  // namespace
