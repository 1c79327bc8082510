#pragma once
// The support mail of the settings popups: a mail link with a subject and a body that tells the
// support team which build, device, level and account they are looking at. When no mail
// application takes the link within a second (the game keeps its focus), the community fan page
// opens instead, so the player always lands somewhere to ask. The routine runs on the entry
// scene's component, so it outlives the popup that started it.
//
// The account line carries the uid, never an e-mail address. The support address and the fan
// page are settings (defaults below) so a release can point them elsewhere without a code change.
#include <string>
#include <string_view>

#include "platform/engine/Routine.h"

class EmailSupportService {
  public:
    static constexpr const char* SUPPORT_EMAIL_TITLE = "[Support] Tanglory - Mirthwind";
    static constexpr float WAIT_RESPONSE_SECONDS = 1.0f;
    static constexpr float NoInternetTooltipSeconds = 3.f;
    static constexpr const char* NoInternetTerm = "TOOLTIP_NO_INTERNET";
    static constexpr const char* DefaultSupportAddress = "support@tanglory.invalid";

    // The support address (EMAIL_SUPPORT_URL) and the fan page the fallback opens; setting "" restores
    // the default (the fan page's default is the settings popup's community page).
    static std::string EMAIL_SUPPORT_URL();
    static void SetSupportAddress(std::string address);
    static std::string FanpageUrl();
    static void SetFanpageUrl(std::string url);

    // Offline: the no-internet tooltip and nothing else. Online: opens the mail link and, when the
    // game has not lost its focus WAIT_RESPONSE_SECONDS later, the fan page.
    static void SendEmail();

    // One line each, in this order, each ended by "\n": "App Version: ", "OS: ", "Device: ", an
    // empty line, "Level: N", "Level ID: N" (the level content's id), "User ID: " + uid only while
    // signed in with a non-empty uid, "Please describe your issue here...".
    static std::string BuildBody();
    // "mailto:" + address + "?subject=" + subject + "&body=" + body, subject and body
    // percent-encoded.
    static std::string BuildMailLink();
    // Every byte but the unreserved characters of RFC 3986 (letters, digits, "-", ".", "_", "~")
    // as "%XX" in upper-case hexadecimal; UTF-8 text is encoded byte by byte.
    static std::string EscapeDataString(std::string_view text);

    static bool HasInternet();
    static void OpenFanpageFallback();

    // Restores the default settings (tests call it on tear-down).
    static void ResetForTests();

  private:
    static platform::Routine OpenOrFallback(std::string link);
};
