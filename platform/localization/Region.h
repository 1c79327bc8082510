#pragma once
// The device's region setting as a two-letter upper-case code ("US", "VN"). On the headless host
// it comes from the locale environment (LC_ALL, then LC_MESSAGES, then LANG: the first one set
// and not empty), read at each call; tests and the host may set it instead. Unknown: "".
// Readable from any thread.
#include <string>
#include <string_view>

namespace platform {

class Region {
  public:
    static std::string Current();
    // Sets the region: two ASCII letters (case ignored, kept upper case). "" goes back to the
    // locale environment. Any other text logs an error and changes nothing; answers whether the
    // region was taken.
    static bool SetCurrent(std::string_view code);

    // The region of a POSIX locale ("pt_BR.UTF-8", "sr_RS@latin") or a language tag ("en-US",
    // "zh-Hant-TW"): its first two-letter subtag after the language, upper case. None, a
    // numeric region ("es-419"), "C" or "POSIX": "".
    static std::string FromLocale(std::string_view locale);
    static std::string FromEnvironment();
};

}  // namespace platform
