/*
 * Opens the player's mail app with a prefilled support message and falls back to the fan page when
 * no app seems to have answered. SendEmail checks the network, builds the link and starts a
 * routine on the entry scene's behaviour. That routine opens the link, waits, and takes a loss of
 * application focus as the sign that something opened. The address and fan page can be replaced at
 * run time, and an empty setting means the built-in default.
 */
#include "home/support/EmailSupportService.h"

#include <memory>
#include <optional>
#include <utility>

#include "analytics/Metricove.h"
#include "framework/bases/SceneChanger.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/engine/Application.h"
#include "platform/engine/Browser.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SystemInfo.h"
#include "platform/net/Network.h"
#include "player_data/account/AuthService.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

// A function-local static is created on first use, so it does not depend on the initialisation
// order of other files. The returned reference is the setting itself, and callers write through
// it.
std::string& SupportAddressSetting() {
    static std::string address;
    return address;
}

std::string& FanpageSetting() {
    static std::string url;
    return url;
}

// Removes the focus listener however the routine ends, also when its host goes away early.
struct FocusWatch {
    std::shared_ptr<bool> lost = std::make_shared<bool>(false);
    platform::Delegate<bool> handler;
    FocusWatch() {
        // The handler captures its own share of the flag and not this, so the bool stays valid for
        // as long as any copy of the handler exists.
        std::shared_ptr<bool> flag = lost;
        handler = platform::Delegate<bool>([flag](bool focused) {
            // Focus coming back does not reset the flag, so a player who returns before the wait
            // ends still counts as having left.
            if (!focused) *flag = true;
        });
        platform::Application::focusChanged().Add(handler);
    }
    ~FocusWatch() { platform::Application::focusChanged().Remove(handler); }
    // A copy would share the handler, and its destructor would remove the listener while the
    // original still needs it.
    FocusWatch(const FocusWatch&) = delete;
    FocusWatch& operator=(const FocusWatch&) = delete;
};

}  // namespace

std::string EmailSupportService::EMAIL_SUPPORT_URL() {
    const std::string& address = SupportAddressSetting();
    // Setting an empty address therefore restores the default.
    return address.empty() ? std::string(DefaultSupportAddress) : address;
}

void EmailSupportService::SetSupportAddress(std::string address) {
    SupportAddressSetting() = std::move(address);
}

std::string EmailSupportService::FanpageUrl() {
    const std::string& url = FanpageSetting();
    return url.empty() ? std::string(Configs::FACEBOOK_FANPAGE_URL) : url;
}

void EmailSupportService::SetFanpageUrl(std::string url) {
    FanpageSetting() = std::move(url);
}

void EmailSupportService::ResetForTests() {
    SupportAddressSetting().clear();
    FanpageSetting().clear();
}

std::string EmailSupportService::BuildBody() {
    const GameData* record = GameData::Instance();
    // Level 0 in a mail means there was no player record on the device.
    const int32_t level = record ? record->level : 0;
    std::string body;
    body += "App Version: " + platform::Application::version() + "\n";
    body += "OS: " + platform::SystemInfo::operatingSystem() + "\n";
    body += "Device: " + platform::SystemInfo::deviceModel() + "\n";
    body += "\n";
    body += "Level: " + std::to_string(level) + "\n";
    body += "Level ID: " + std::to_string(Metricove::Data().RealLevel) + "\n";
    const AuthService& auth = AuthService::Instance();
    if (auth.IsSignedIn()) {
        const std::optional<std::string> uid = auth.Uid();
        // Left out when signed out or when the uid is empty, so the mail has no blank id line.
        if (uid && !uid->empty()) body += "User ID: " + *uid + "\n";
    }
    body += "Please describe your issue here...\n";
    return body;
}

// Percent-encodes byte by byte, keeping only the unreserved characters of RFC 3986. A space (0x20)
// becomes %20, a newline %0A, and a two-byte UTF-8 letter such as C3 A9 becomes %C3%A9.
std::string EmailSupportService::EscapeDataString(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Three output characters per byte is the worst case, so the string does not grow again in the
    // loop.
    out.reserve(text.size() * 3);
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative, and the shift below would
        // index kHex out of range.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

std::string EmailSupportService::BuildMailLink() {
    // Subject and body are escaped separately, before joining, so an '&' inside the text becomes
    // %26 and does not start a new field. The '?' and '&' written here must stay unescaped.
    return "mailto:" + EMAIL_SUPPORT_URL() + "?subject=" + EscapeDataString(SUPPORT_EMAIL_TITLE) +
           "&body=" + EscapeDataString(BuildBody());
}

bool EmailSupportService::HasInternet() {
    return platform::Network::Reachability() != platform::NetworkReachability::NotReachable;
}

void EmailSupportService::OpenFanpageFallback() {
    platform::Browser::OpenURL(FanpageUrl());
}

void EmailSupportService::SendEmail() {
    if (!HasInternet()) {
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(NoInternetTerm),
                                NoInternetTooltipSeconds);
        return;
    }
    std::string link = BuildMailLink();
    SceneChanger* changer = SceneChanger::Instance();
    // The entry scene's behaviour hosts the wait, so the routine is not tied to the popup whose
    // button was pressed.
    platform::Behaviour* host = changer ? &changer->EntryBehaviour() : nullptr;
    if (!host || !host->isActiveAndEnabled()) {
        // Nothing can wait for the mail app: open the link and leave the fallback out.
        platform::Debug::LogWarning(
            "[EmailSupport] no entry scene to wait on: the fan page fallback is skipped");
        platform::Browser::OpenURL(std::move(link));
        return;
    }
    host->StartCoroutine(OpenOrFallback(std::move(link)));
}

// The link is taken by value so the routine's own frame holds it after SendEmail has returned.
platform::Routine EmailSupportService::OpenOrFallback(std::string link) {
    // Must exist before the link is opened, or a focus loss during the opening itself would be
    // missed.
    FocusWatch watch;
    platform::Browser::OpenURL(std::move(link));
    // Waits in real time, so a paused or slowed game clock does not stretch it.
    co_await platform::WaitForSecondsRealtime{WAIT_RESPONSE_SECONDS};
    const bool focusLost = *watch.lost;
    // Still focused after the wait means nothing took over the screen, as on a device without a
    // mail app, so the fan page opens instead.
    if (!focusLost) OpenFanpageFallback();
}
