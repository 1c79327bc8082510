#include "framework/time/TrustTimeProvider.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <thread>
#include <utility>

#include "framework/net/HttpHelper.h"
#include "framework/net/NetSettings.h"
#include "framework/time/TrustTimeDebugSettingsStore.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/net/Network.h"
#include "platform/net/UdpClient.h"
#include "platform/store/DeviceStore.h"
#include "platform/text/NumberFormat.h"

namespace {

using platform::DateTime;
using platform::DateTimeOffset;

struct NtpSetting {
    std::string host = TrustTimeProvider::kDefaultNtpServer;
    int port = TrustTimeProvider::kNtpPort;
};

NtpSetting& Ntp() {
    static NtpSetting setting;
    return setting;
}

// Marks outside this range are refused as unreadable: the local time is built by adding real time
// to the mark, which must stay inside the date range (up to year 9999) for the whole run.
constexpr int64_t kMaxMarkUnixSeconds = 253'402'300'799LL - 100LL * 366 * 86'400;

float Realtime() {
    return platform::Time::realtimeSinceStartup();
}

std::string RealtimeText(float realtime) {
    return platform::ToString(realtime, "F3");
}

std::string LocalNowText() {
    return DateTime::Now().ToString("o");
}

std::string ReachabilityText() {
    return platform::NetworkReachabilityName(platform::Network::Reachability());
}

bool StartsWithHttps(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    }
    return true;
}

// A remote text shown in a log line: never more than a short excerpt.
std::string Excerpt(std::string_view text) {
    constexpr size_t kMax = 64;
    if (text.size() <= kMax) return std::string(text);
    return std::string(text.substr(0, kMax)) + "...";
}

bool TryReadPayload(const std::string& text, TrustTimePayload& payload, std::string& why) {
    try {
        payload = platform::JsonUtility::FromJson<TrustTimePayload>(text);
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
    if (payload.lastUpdateTimeUnix < 0 || payload.lastUpdateTimeUnix > kMaxMarkUnixSeconds) {
        why = "the mark " + std::to_string(payload.lastUpdateTimeUnix) + " is outside the date range";
        return false;
    }
    return true;
}

uint32_t ReadBigEndian32(std::span<const uint8_t, 48> packet, size_t at) {
    return (static_cast<uint32_t>(packet[at]) << 24) | (static_cast<uint32_t>(packet[at + 1]) << 16) |
           (static_cast<uint32_t>(packet[at + 2]) << 8) | static_cast<uint32_t>(packet[at + 3]);
}

// Runs the action when the scope ends, also when a routine holding it is stopped early.
struct ScopeExit {
    std::function<void()> action;
    ~ScopeExit() {
        if (action) action();
    }
};

}  // namespace

// ---------------------------------------------------------------- settings

const std::string& TrustTimeProvider::NtpServer() {
    return Ntp().host;
}

int TrustTimeProvider::NtpPort() {
    return Ntp().port;
}

void TrustTimeProvider::SetNtpServer(std::string host, int port) {
    if (host.empty()) {
        Ntp() = NtpSetting{};
        return;
    }
    Ntp().host = std::move(host);
    Ntp().port = port;
}

// ---------------------------------------------------------------- lifecycle

void TrustTimeProvider::Awake() {
    lastUpdateTime = Realtime();
    if (urlTrustTime.empty()) urlTrustTime = NetSettings::TrustTimeUrl();
    // It serves every scene of the run; only a root object can be kept across loads.
    if (!transform().parent()) platform::Object::DontDestroyOnLoad(&gameObject());
}

// ---------------------------------------------------------------- reading the time

DateTimeOffset TrustTimeProvider::Now() {
    if (!isTrusted) {
        HttpGetTrustTime();
        return GetLocalPreventCheatingBackwardTime();
    }
    DateTimeOffset now = GetTrustedTimeNow();
    // Past the switch to server time the clock never reads below the mark it has recorded: a shift
    // that would take it back waits at the mark instead (a developer's own change moves the mark).
    const int64_t mark = CachedTimePayload().lastUpdateTimeUnix;
    if (now.ToUnixTimeSeconds() < mark)
        now = DateTimeOffset::FromUnixTimeSeconds(mark).ToOffset(now.Offset());
    const float realtime = Realtime();
    if (realtime - lastUpdateTime > static_cast<float>(offsetTimeToUpdatePayload)) {
        platform::Debug::Log("Synchonize Local time to Trust Time");
        StoreMark(now.ToUnixTimeSeconds());
        lastUpdateTime = realtime;
    }
    return now;
}

void TrustTimeProvider::RequestTrustedTime() {
    if (!isTrusted) HttpGetTrustTime();
}

const TrustTimePayload& TrustTimeProvider::CachedTimePayload() {
    if (!hasCachedTimePayload || cachedTimePayload.lastUpdateTimeUnix == 0) {
        cachedTimePayload = GetPayload();
        hasCachedTimePayload = true;
    }
    return cachedTimePayload;
}

TrustTimePayload TrustTimeProvider::GetPayload() {
    auto* store = platform::Engine::CurrentStore();
    if (store && store->HasKey(PAYLOAD_KEY)) {
        const std::string text = store->GetString(PAYLOAD_KEY, "");
        TrustTimePayload stored;
        std::string why;
        if (TryReadPayload(text, stored, why)) return stored;
        // An unreadable mark counts as absent; the text is kept so nothing saved is lost.
        const std::string kept = store->KeepAside(CorruptPayloadKeyPrefix, text);
        platform::Debug::LogWarning(std::string("[TrustTime] The stored mark \"") + PAYLOAD_KEY +
                                    "\" cannot be read (" + why + "); kept it under \"" + kept +
                                    "\" and took a new mark from the device clock.");
    }
    TrustTimePayload fresh;
    fresh.lastUpdateTimeUnix = DateTime::UtcNow().ToUnixTimeSeconds();
    SavePayload(fresh);
    return fresh;
}

void TrustTimeProvider::SavePayload(const TrustTimePayload& payload) {
    auto* store = platform::Engine::CurrentStore();
    if (!store) return;
    store->SetString(PAYLOAD_KEY, platform::JsonUtility::ToJson(payload));
    store->Flush();
}

DateTimeOffset TrustTimeProvider::GetTrustedTimeNow() {
    EnsureOffsetTimeInitialized();
    const double realtime = Realtime();
    try {
        return baseTrustedTime.AddSeconds(realtime + static_cast<double>(offsetTrustedTime));
    } catch (const platform::ArgumentOutOfRangeException&) {
        // A shift beyond the date range cannot be shown; run unshifted rather than fail every read.
        platform::Debug::LogError("[TrustTime] The time shift of " + std::to_string(offsetTrustedTime) +
                                  " s leaves the date range; it is dropped.");
        offsetTrustedTime = 0;
        return baseTrustedTime.AddSeconds(realtime);
    }
}

DateTimeOffset TrustTimeProvider::GetLocalPreventCheatingBackwardTime() {
    int64_t mark = CachedTimePayload().lastUpdateTimeUnix;
    const int64_t device = DateTime::UtcNow().ToUnixTimeSeconds();
    const float realtime = Realtime();
    const auto tolerance = offsetTimeToUpdatePayload;
    if (device - mark > tolerance) {
        mark = device;
        StoreMark(mark);
    } else if (realtime - lastUpdateTime > static_cast<float>(tolerance) && device < mark) {
        mark += static_cast<int64_t>(realtime - lastUpdateTime);
        lastUpdateTime = realtime;
        StoreMark(mark);
    }
    if (!isInitializedBaseLocalCheatingTime) {
        basePreventCheatingTime =
            DateTimeOffset::FromUnixTimeSeconds(mark).AddSeconds(-static_cast<double>(realtime));
        isInitializedBaseLocalCheatingTime = true;
    }
    return basePreventCheatingTime.AddSeconds(realtime);
}

DateTimeOffset TrustTimeProvider::GetLocalTime() {
    return basePreventCheatingTime.AddSeconds(Realtime());
}

void TrustTimeProvider::StoreMark(int64_t unixSeconds) {
    cachedTimePayload.lastUpdateTimeUnix = unixSeconds;
    hasCachedTimePayload = true;
    SavePayload(cachedTimePayload);
}

// ---------------------------------------------------------------- the developer shift

void TrustTimeProvider::EnsureOffsetTimeInitialized() {
    if (isOffsetTimeInitialized) return;
    isOffsetTimeInitialized = true;
    if (!platform::Application::isDevelopmentBuild()) {
        // A stored shift is a tester's setting; a release build never lets it move the clock.
        offsetTrustedTime = 0;
        auto* store = platform::Engine::CurrentStore();
        if (store && store->HasKey(TrustTimeDebugSettingsStore::SavingKey)) {
            platform::Debug::LogWarning(
                std::string("[TrustTime] Release build: the time shift stored under \"") +
                TrustTimeDebugSettingsStore::SavingKey + "\" is ignored.");
        }
        return;
    }
    offsetTrustedTime = TrustTimeDebugSettingsStore::Load().currentTimeOffset;
}

int64_t TrustTimeProvider::SetOffsetTime(int64_t currentTime) {
    if (!isTrusted) return 0;
    const double offset = static_cast<double>(currentTime) -
                          static_cast<double>(baseTrustedTime.ToUnixTimeSeconds()) -
                          static_cast<double>(Realtime());
    offsetTrustedTime = static_cast<int64_t>(std::trunc(offset));
    isOffsetTimeInitialized = true;
    StoreMark(GetTrustedTimeNow().ToUnixTimeSeconds());
    return offsetTrustedTime;
}

int64_t TrustTimeProvider::SetDebugTargetTime(int64_t targetUtcUnixSeconds) {
    return SetOffsetTime(targetUtcUnixSeconds);
}

void TrustTimeProvider::SetOffsetTime(int32_t days, int32_t hour, int32_t minute) {
    offsetTrustedTime = static_cast<int64_t>(days) * 86'400 + static_cast<int64_t>(hour) * 3'600 +
                        static_cast<int64_t>(minute) * 60;
    isOffsetTimeInitialized = true;
    MarkShiftedTimeIfTrusted();
}

void TrustTimeProvider::SetDirectOffsetTime(int64_t offsetTime) {
    offsetTrustedTime = offsetTime;
    isOffsetTimeInitialized = true;
    MarkShiftedTimeIfTrusted();
}

void TrustTimeProvider::ClearDebugTargetTime() {
    offsetTrustedTime = 0;
    isOffsetTimeInitialized = true;
    MarkShiftedTimeIfTrusted();
}

void TrustTimeProvider::MarkShiftedTimeIfTrusted() {
    if (isTrusted) StoreMark(GetTrustedTimeNow().ToUnixTimeSeconds());
}

void TrustTimeProvider::ResetCoolDownTryGetTrustTime() {
    coolDownTryGetTrustTime = MIN_COOL_DOWN_TRY_GET_TRUST_TIME;
}

void TrustTimeProvider::IncreaseCoolDownTryGetTrustTime() {
    coolDownTryGetTrustTime = std::min(coolDownTryGetTrustTime * 2, MAX_COOL_DOWN_TRY_GET_TRUST_TIME);
}

// ---------------------------------------------------------------- the HTTP source

bool TrustTimeProvider::RefusesEndpoint(const std::string& url) {
    if (platform::Application::isDevelopmentBuild() || StartsWithHttps(url)) return false;
    // Reads of Now() come every frame: say it once per endpoint.
    if (url != refusedUrl) {
        refusedUrl = url;
        platform::Debug::LogError("[TrustTime] Refused the trusted-time endpoint \"" + Excerpt(url) +
                                  "\": a release build asks only https endpoints.");
    }
    return true;
}

void TrustTimeProvider::HttpGetTrustTime() {
    if (urlTrustTime.empty()) urlTrustTime = NetSettings::TrustTimeUrl();
    if (platform::Network::Reachability() == platform::NetworkReachability::NotReachable ||
        isRequestTrustTime)
        return;
    const float realtime = Realtime();
    // The cool-down spaces out attempts; it never holds back the first one, which the entry scene
    // makes in the very first frame of the run.
    if (hasAttemptedRequest && realtime < requestTrustTime + coolDownTryGetTrustTime) return;
    if (RefusesEndpoint(urlTrustTime)) return;
    hasAttemptedRequest = true;
    requestTrustTime = realtime;
    isRequestTrustTime = true;
    platform::Debug::Log(
        std::string("[WinStreakRollbackDiag][TrustTime] Starting HTTP trusted-time request. ") +
        "reachability=" + ReachabilityText() + "; localNow=" + LocalNowText() + "; " +
        "realtime=" + RealtimeText(realtime));
    StartCoroutine(IEHttpGetTrustTime(urlTrustTime));
}

platform::Routine TrustTimeProvider::IEHttpGetTrustTime(std::string url) {
    // A request stopped before its answer (the host deactivated) must not stay "in flight" for
    // the rest of the run: the next attempt follows the cool-down as after a failure.
    auto answered = std::make_shared<bool>(false);
    platform::Ref<TrustTimeProvider> self(this);
    ScopeExit release{[self, answered] {
        if (*answered || !self) return;
        self->isRequestTrustTime = false;
        self->requestTrustTime = Realtime();
    }};
    std::function<void(ApiResponse<HealthCheckResponse>)> onSuccess =
        [self, answered](ApiResponse<HealthCheckResponse> response) {
            *answered = true;
            if (self) self->OnSuccessHttpGetTime(response);
        };
    std::function<void(ErrorResponse)> onError = [self, answered](ErrorResponse error) {
        *answered = true;
        if (self) self->OnErrorHttpGetTime(error);
    };
    platform::Routine request = HttpHelper::Get<HealthCheckResponse, ErrorResponse>(
        std::move(url), "", std::move(onSuccess), std::move(onError), kHttpTimeoutSeconds);
    co_await std::move(request);
}

void TrustTimeProvider::OnSuccessHttpGetTime(const ApiResponse<HealthCheckResponse>& response) {
    // A 2xx answer without a usable time must not leave the request "in flight" for the rest of the
    // run: it is a failure like any other, retried after the cool-down.
    const std::string status = std::to_string(response.status);
    if (!response.data) {
        HandleFailure("InvalidResponse: the answer has no body (status " + status + ")");
        return;
    }
    const std::string& text = response.data->timestamp;
    DateTimeOffset serverTime;
    if (text.empty() ||
        !DateTimeOffset::TryParse(text, serverTime, platform::DateTimeStyles::AssumeUniversal)) {
        HandleFailure("InvalidResponse: no readable \"timestamp\" in the answer (status " + status + ", \"" +
                      Excerpt(text) + "\")");
        return;
    }
    HandleSuccess(serverTime);
}

void TrustTimeProvider::OnErrorHttpGetTime(const ErrorResponse& error) {
    HandleFailure(error.error_code);
}

void TrustTimeProvider::HandleSuccess(DateTimeOffset serverTime) {
    if (isTrusted) {
        // Trust is taken once per run; a later answer (the SNTP source) must neither move the base
        // nor raise OnTrustedTime again.
        isRequestTrustTime = false;
        ResetCoolDownTryGetTrustTime();
        platform::Debug::Log("[TrustTime] Already trusted; the later answer " + serverTime.ToString("o") +
                             " is ignored.");
        return;
    }
    platform::Debug::Log("<color=green><b>[THÀNH CÔNG]</b></color> Thời gian chuẩn: " +
                         serverTime.ToString());
    const float realtime = Realtime();
    baseTrustedTime = serverTime.AddSeconds(-static_cast<double>(realtime));
    basePreventCheatingTime = baseTrustedTime;
    const DateTimeOffset resolved = GetTrustedTimeNow();
    cachedTimePayload.lastUpdateTimeUnix = resolved.ToUnixTimeSeconds();
    hasCachedTimePayload = true;
    isTrusted = true;
    isRequestTrustTime = false;
    ResetCoolDownTryGetTrustTime();
    SavePayload(cachedTimePayload);
    platform::Debug::Log(
        std::string("[WinStreakRollbackDiag][TrustTime] Trusted time acquired. serverTime=") +
        serverTime.ToString("o") + "; " + "resolvedNow=" + GetTrustedTimeNow().ToString("o") +
        "; localNow=" + LocalNowText() + "; " + "listeners=" + std::to_string(OnTrustedTime.Count()) + "; " +
        "realtime=" + RealtimeText(Realtime()));
    if (!OnTrustedTime.Empty()) OnTrustedTime.Invoke();
}

void TrustTimeProvider::HandleFailure(const std::string& errorMessage) {
    platform::Debug::Log("<color=red><b>[THẤT BẠI]</b></color> " + errorMessage);
    isRequestTrustTime = false;
    requestTrustTime = Realtime();
    IncreaseCoolDownTryGetTrustTime();
    platform::Debug::LogWarning(
        std::string("[WinStreakRollbackDiag][TrustTime] Trusted-time request failed. ") +
        "error=" + errorMessage + "; nextRetryDelay=" + RealtimeText(coolDownTryGetTrustTime) + "; " +
        "reachability=" + ReachabilityText() + "; localNow=" + LocalNowText() + "; " +
        "realtime=" + RealtimeText(Realtime()));
}

// ---------------------------------------------------------------- the SNTP source

platform::Task<> TrustTimeProvider::RequestNTPTimeAsync() {
    if (isRequestTrustTime) co_return;
    platform::Debug::Log("<color=yellow>Try to get real time</color>");
    isRequestTrustTime = true;

    // The socket waits on a worker; only copies of the settings go there, never provider state.
    platform::TaskCompletionSource<DateTime> exchange;
    std::thread([exchange, host = NtpServer(), port = NtpPort()]() mutable {
        try {
            exchange.TrySetResult(GetNetworkTimeCore(host, port));
        } catch (...) {
            exchange.TrySetException(std::current_exception());
        }
    }).detach();

    platform::Ref<TrustTimeProvider> self(this);
    std::string failure;
    DateTime serverTime;
    try {
        serverTime = co_await exchange.GetTask();
    } catch (const platform::SocketException& e) {
        failure = std::string("Lỗi mạng (Timeout hoặc mất mạng): ") + e.what();
    } catch (const std::exception& e) {
        failure = std::string("Lỗi không xác định: ") + e.what();
    } catch (...) {
        failure = "Lỗi không xác định: unknown error";
    }
    if (!self) co_return;
    if (failure.empty()) {
        HandleSuccess(DateTimeOffset(serverTime, platform::TimeSpan()));
    } else {
        HandleFailure(failure);
    }
}

DateTime TrustTimeProvider::GetNetworkTimeCore(const std::string& host, int port) {
    std::array<uint8_t, 48> packet{};
    packet[0] = 0x1B;  // leap indicator 0, version 3, mode 3 (client)
    platform::UdpClient client;
    client.SetSendTimeout(kNtpTimeoutMilliseconds);
    client.SetReceiveTimeout(kNtpTimeoutMilliseconds);
    client.Connect(host, port);
    client.Send(packet);
    const int received = client.Receive(packet);
    client.Close();
    // A short answer would leave the request's zero bytes in place and read as 1900.
    if (received < static_cast<int>(packet.size())) {
        throw platform::FormatException("the SNTP answer has " + std::to_string(received) + " bytes, not 48");
    }
    if (ReadBigEndian32(packet, 40) == 0 && ReadBigEndian32(packet, 44) == 0) {
        throw platform::FormatException("the SNTP answer carries no transmit time");
    }
    return ReadTransmitTimestamp(packet);
}

DateTime TrustTimeProvider::ReadTransmitTimestamp(std::span<const uint8_t, 48> packet) {
    const uint64_t seconds = ReadBigEndian32(packet, 40);
    const uint64_t fraction = ReadBigEndian32(packet, 44);
    const uint64_t milliseconds = seconds * 1000 + (fraction * 1000) / 0x1'0000'0000ULL;
    // The 32-bit seconds wrap on 2036-02-07; a timestamp with the top bit clear is read in the next
    // era (the SNTP rule), so the clock keeps working past that day.
    const DateTime eraStart = (seconds & 0x8000'0000ULL) != 0
                                  ? DateTime(1900, 1, 1, 0, 0, 0, platform::DateTimeKind::Utc)
                                  : DateTime(2036, 2, 7, 6, 28, 16, platform::DateTimeKind::Utc);
    return eraStart.AddTicks(static_cast<int64_t>(milliseconds) * platform::TimeSpan::TicksPerMillisecond);
}
