#include "framework/net/NetSettings.h"

#include <utility>

namespace {

struct Overrides {
    std::string base = NetSettings::kDefaultGameOpsBaseUrl;
    std::string trustTime;
    std::string connectivity;
    std::string ipEcho;
};

Overrides& Current() {
    static Overrides overrides;
    return overrides;
}

}  // namespace

const std::string& NetSettings::GameOpsBaseUrl() { return Current().base; }

void NetSettings::SetGameOpsBaseUrl(std::string baseUrl) {
    while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.pop_back();
    Current().base = baseUrl.empty() ? std::string(kDefaultGameOpsBaseUrl) : std::move(baseUrl);
}

std::string NetSettings::TrustTimeUrl() {
    const auto& current = Current();
    return current.trustTime.empty() ? current.base + kHealthPath : current.trustTime;
}

void NetSettings::SetTrustTimeUrl(std::string url) { Current().trustTime = std::move(url); }

std::string NetSettings::ConnectivityCheckUrl() {
    const auto& current = Current();
    return current.connectivity.empty() ? current.base + kConnectivityCheckPath : current.connectivity;
}

void NetSettings::SetConnectivityCheckUrl(std::string url) { Current().connectivity = std::move(url); }

std::string NetSettings::IpEchoUrl() {
    const auto& current = Current();
    return current.ipEcho.empty() ? current.base + kIpEchoPath : current.ipEcho;
}

void NetSettings::SetIpEchoUrl(std::string url) { Current().ipEcho = std::move(url); }

void NetSettings::Reset() { Current() = Overrides{}; }
