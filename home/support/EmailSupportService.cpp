#include "home/support/EmailSupportService.h"

#include <optional>

#include "platform/engine/Application.h"
#include "platform/engine/SystemInfo.h"
#include "player_data/account/AuthService.h"

std::string EmailSupportService::BuildBody() {
    std::string body = "\n\n\n----------\n";
    body += "Device: " + platform::SystemInfo::deviceModel() + "\n";
    body += "OS: " + platform::SystemInfo::operatingSystem() + "\n";
    body += "App version: " + platform::Application::version() + "\n";
    const AuthService& auth = AuthService::Instance();
    if (auth.IsSignedIn()) {
        const std::optional<std::string> uid = auth.Uid();
        if (uid && !uid->empty()) body += "User ID: " + *uid + "\n";
    }
    return body;
}
