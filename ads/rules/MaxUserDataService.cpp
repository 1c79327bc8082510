#include "ads/rules/MaxUserDataService.h"

#include <exception>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"

namespace {

void WarnUnreadable(const std::string& reason) {
    platform::Debug::LogWarning("[MaxUserData] Không đọc được TCF consent: " + reason);
}

}  // namespace

std::optional<std::string> MaxUserDataService::ReadTcfPurposeConsents() {
    // The headless build has no consent platform of its own: the string is read where such a
    // platform keeps it on a device, the device store, under the standard key.
    try {
        platform::DeviceStore* store = platform::Engine::CurrentStore();
        if (!store) {
            WarnUnreadable("no device store");
            return std::nullopt;
        }
        std::string reason;
        if (store->IsUnreadable(TcfPurposeConsentsKey, &reason)) {
            WarnUnreadable(reason);
            return std::nullopt;
        }
        if (!store->HasKey(TcfPurposeConsentsKey)) return std::string();
        // A row of another type (an int, say) is no consent string; reading it as "" would pass
        // the data on as if no consent region applied.
        static const std::string kNotText("\x01not-text");
        std::string consents = store->GetString(TcfPurposeConsentsKey, kNotText);
        if (consents == kNotText) {
            WarnUnreadable("the stored value is not a text");
            return std::nullopt;
        }
        return consents;
    } catch (const std::exception& e) {
        WarnUnreadable(e.what());
        return std::nullopt;
    }
}

bool MaxUserDataService::IsPiiPassingAllowed() {
    const std::optional<std::string> consents = ReadTcfPurposeConsents();
    if (!consents) return false;
    if (consents->empty()) return true;
    return consents->front() == '1';
}
