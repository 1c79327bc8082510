/*
 * Fetches the attribution id, retrying while it is not known, and passes it to the sink under a
 * partner name. SendAppsFlyerIdWhenReady drives the work: it asks TryGetAppsFlyerId, forwards the
 * id through SetExtendedUserId and sets the sent flag that ends later runs. The two injected ends
 * and the flag are static, shared by all callers.
 */
#include "ads/audio/OdeeoUserIdBridge.h"

#include <algorithm>
#include <exception>

#include "ads/audio/OdeeoSettings.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"

namespace {

std::shared_ptr<OdeeoAttributionIdSource>& Source() {
    static std::shared_ptr<OdeeoAttributionIdSource> source;
    return source;
}

std::shared_ptr<OdeeoExtendedUserIdSink>& Sink() {
    static std::shared_ptr<OdeeoExtendedUserIdSink> sink;
    return sink;
}

std::optional<std::string> DefaultAppsFlyerId() {
    std::string id = platform::Services::Attribution().DeviceId();
    if (id.empty()) return std::nullopt;
    return id;
}

}  // namespace

void OdeeoUserIdBridge::SetIdSource(std::shared_ptr<OdeeoAttributionIdSource> source) { Source() = std::move(source); }
void OdeeoUserIdBridge::SetSink(std::shared_ptr<OdeeoExtendedUserIdSink> sink) { Sink() = std::move(sink); }

void OdeeoUserIdBridge::SetExtendedUserId(const std::string& partner, const std::string& uuid) {
    if (partner.empty() || uuid.empty()) return;
    // The local shared_ptr keeps the sink alive through the call even if SetSink replaces it
    // meanwhile.
    if (auto sink = Sink()) sink->SetExtendedUserId(partner, uuid);
}

std::optional<std::string> OdeeoUserIdBridge::TryGetAppsFlyerId() {
    // Exceptions stop here, so to the retry loop a throwing source is just one more failed try.
    try {
        auto source = Source();
        std::optional<std::string> id = source ? source->AppsFlyerId() : DefaultAppsFlyerId();
        if (id && id->empty()) return std::nullopt;
        return id;
    } catch (const std::exception& e) {
        OdeeoLog::Warn(std::string("Đọc AppsFlyer ID lỗi: ") + e.what());
    } catch (...) {
        OdeeoLog::Warn("Đọc AppsFlyer ID lỗi: unknown");
    }
    return std::nullopt;
}

platform::Task<> OdeeoUserIdBridge::SendAppsFlyerIdWhenReady(const OdeeoSettings& settings) {
    if (sent_) co_return;
    // Copied: the routine outlives nothing it was given.
    const int32_t attempts = std::max(1, settings.appsFlyerIdRetries);
    // The default settings, 10 retries and 1 second, give up after ten tries and ten waits, about
    // 10 seconds; 0 retries still gives one try.
    const float interval = std::max(0.1f, settings.appsFlyerIdRetryInterval);
    int32_t failed = 0;
    while (true) {
        // Checked again after each wait, since MarkSent or another run may have set the flag
        // meanwhile.
        if (sent_) co_return;
        if (auto id = TryGetAppsFlyerId()) {
            SetExtendedUserId(PartnerAppsFlyer, *id);
            sent_ = true;
            OdeeoLog::Info("Đã gửi AppsFlyer ID cho Odeeo: " + Mask(*id));
            co_return;
        }
        if (platform::Engine::Current())
            co_await platform::WaitForSeconds{interval};
        else
            co_await platform::Task<>::Yield();
        if (++failed >= attempts) {
            OdeeoLog::Warn("Không lấy được AppsFlyer ID sau " + std::to_string(attempts) +
                           " lần thử. Nếu game không dùng AppsFlyer, tắt 'Auto Send AppsFlyer Id' trong Setup. "
                           "Nếu có dùng, gọi tay OdeeoAds.SetAppsFlyerId(id) sau khi AppsFlyer init xong.");
            co_return;
        }
    }
}

std::string OdeeoUserIdBridge::Mask(const std::string& id) {
    // With 8 characters, four from each end would show the whole id; nine, such as abcdefghi, give
    // abcd...fghi.
    if (id.size() < 9) return "***";
    return id.substr(0, 4) + "..." + id.substr(id.size() - 4);
}

void OdeeoUserIdBridge::ResetStatics() {
    sent_ = false;
    Source().reset();
    Sink().reset();
}
