#pragma once
// The single source of the current time for timed features (event windows, expiries, countdowns).
//
// Until a time server has answered, Now() is a forward-only local time: it starts at a mark kept in
// the device store ("trust_time_payload") and moves with the engine's real-time clock, so a device
// clock set back cannot take the game's time below the last mark. The mark follows the device
// clock only when that clock is more than 60 s ahead of it. Reading Now() while untrusted is also
// what asks the server (GET of the health endpoint) and retries after failures: the wait doubles
// from 0.1 s up to 51.2 s, there is no timer, and at most one request is in flight.
//
// Once the server has answered, Now() is server time carried forward by the real-time clock plus
// the developer shift, for the rest of the run. It may step back once, at that switch; afterwards
// it never reads below the stored mark. OnTrustedTime fires once, at the switch.
//
// Safety: only development builds load the developer shift stored by the trusted-time panel, and
// release builds ask only an https endpoint (the transport always verifies certificates).
//
// One component for the whole run: found in the scenes or created on first use, kept across
// scene loads. Main thread only; the SNTP exchange alone runs its socket on a worker thread.
#include <cstdint>
#include <span>
#include <string>

#include "framework/bases/CV_Singleton.h"
#include "framework/time/TrustTimePayload.h"
#include "platform/bus/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Task.h"
#include "platform/json/Record.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"

struct ErrorResponse;
template <class T>
struct ApiResponse;

// The health endpoint's answer. Only "timestamp" is used: an ISO 8601 date-time with an offset.
struct HealthCheckResponse {
    std::string status;
    std::string service;
    std::string timestamp;
};
PLATFORM_RECORD(HealthCheckResponse, status, service, timestamp)

class TrustTimeProvider : public CV_Singleton<TrustTimeProvider> {
  public:
    static constexpr const char* PAYLOAD_KEY = "trust_time_payload";
    // Where an unreadable stored mark is kept before a new one replaces it.
    static constexpr const char* CorruptPayloadKeyPrefix = "trust_time_payload_corrupt_";
    static constexpr float MIN_COOL_DOWN_TRY_GET_TRUST_TIME = 0.1f;
    static constexpr float MAX_COOL_DOWN_TRY_GET_TRUST_TIME = 51.2f;
    static constexpr int kHttpTimeoutSeconds = 10;
    static constexpr const char* kDefaultNtpServer = "pool.ntp.org";
    static constexpr int kNtpPort = 123;
    static constexpr int kNtpTimeoutMilliseconds = 3000;

    // The SNTP server, a build setting (tests point it at a loopback peer). An empty host
    // restores the default. Nothing in the game starts the SNTP exchange.
    static const std::string& NtpServer();
    static int NtpPort();
    static void SetNtpServer(std::string host, int port = kNtpPort);

    // The time endpoint. Filled with NetSettings::TrustTimeUrl() when empty at creation or when a
    // request is about to start.
    std::string urlTrustTime;
    // The refresh interval of the stored mark and the device clock's forward tolerance, seconds.
    int64_t offsetTimeToUpdatePayload = 60;
    // Raised once, when trusted time arrives. Handlers added after that are never called: test
    // IsTrusted() first.
    platform::Event<> OnTrustedTime;

    void Awake() override;

    platform::DateTimeOffset Now();
    bool IsTrusted() const { return isTrusted; }
    bool IsRequestingTrustedTime() const { return isRequestTrustTime; }
    // When untrusted, starts a request if the gate allows (reachability, one in flight, cool-down).
    void RequestTrustedTime();

    // The mark, read once from the store and kept; read again while it holds 0.
    const TrustTimePayload& CachedTimePayload();
    // The stored mark. An absent or unreadable one is replaced by a mark from the device clock,
    // which is stored (an unreadable text is kept aside under CorruptPayloadKeyPrefix first).
    TrustTimePayload GetPayload();
    void SavePayload(const TrustTimePayload& payload);

    // Server time + real time + the developer shift; meaningful only when trusted.
    platform::DateTimeOffset GetTrustedTimeNow();
    // The forward-only local time; moves the mark as its rules say.
    platform::DateTimeOffset GetLocalPreventCheatingBackwardTime();
    // The local time's base plus real time, leaving the mark alone.
    platform::DateTimeOffset GetLocalTime();

    // The SNTP source: one exchange on a worker thread, handled on the main thread.
    platform::Task<> RequestNTPTimeAsync();

    // ---- developer operations (the trusted-time panel and AutoPopulateOffsetTime) ----
    // While trusted, each of these that changes the shift also moves the mark to the shifted
    // time, so the developer's change is what the clock shows (forward or back).
    // Makes Now() read currentTime (Unix seconds) now; answers the new shift. Untrusted: 0, and
    // nothing changes.
    int64_t SetOffsetTime(int64_t currentTime);
    int64_t SetDebugTargetTime(int64_t targetUtcUnixSeconds);
    void SetOffsetTime(int32_t days, int32_t hour, int32_t minute);
    void SetDirectOffsetTime(int64_t offsetTime);
    void ClearDebugTargetTime();
    void ResetCoolDownTryGetTrustTime();
    void IncreaseCoolDownTryGetTrustTime();
    int64_t OffsetTrustedTime() const { return offsetTrustedTime; }
    float CoolDownTryGetTrustTime() const { return coolDownTryGetTrustTime; }

    // ---- steps of a request, public for the transports and tests ----
    void HttpGetTrustTime();
    void OnSuccessHttpGetTime(const ApiResponse<HealthCheckResponse>& response);
    void OnErrorHttpGetTime(const ErrorResponse& error);
    void HandleSuccess(platform::DateTimeOffset serverTime);
    void HandleFailure(const std::string& errorMessage);
    void EnsureOffsetTimeInitialized();

    // One SNTP exchange with host:port (3 s send and receive time-outs); blocking, touches no
    // provider state. Throws platform::SocketException for socket errors, FormatException for an
    // answer that carries no time.
    static platform::DateTime GetNetworkTimeCore(const std::string& host, int port);
    // The server's transmit timestamp of an SNTP answer (bytes 40..47) as a UTC date-time.
    static platform::DateTime ReadTransmitTimestamp(std::span<const uint8_t, 48> packet);

  private:
    platform::Routine IEHttpGetTrustTime(std::string url);
    void StoreMark(int64_t unixSeconds);
    // While trusted, the mark follows a developer's change of the shift.
    void MarkShiftedTimeIfTrusted();
    bool RefusesEndpoint(const std::string& url);

    int64_t offsetTrustedTime = 0;
    bool isOffsetTimeInitialized = false;
    float lastUpdateTime = 0;
    TrustTimePayload cachedTimePayload;
    bool hasCachedTimePayload = false;
    platform::DateTimeOffset baseTrustedTime;
    platform::DateTimeOffset basePreventCheatingTime;
    bool isInitializedBaseLocalCheatingTime = false;
    bool isTrusted = false;
    bool isRequestTrustTime = false;
    float coolDownTryGetTrustTime = MIN_COOL_DOWN_TRY_GET_TRUST_TIME;
    float requestTrustTime = 0;
    // Whether a request was ever started this run (the cool-down applies from then on).
    bool hasAttemptedRequest = false;
    std::string refusedUrl;  // the last endpoint refused, logged once
};
