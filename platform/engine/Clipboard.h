#pragma once
// The system copy buffer. Headless: the text lives in the process (a test or the host reads it
// back); with a window open it is the desktop's clipboard.
#include <functional>
#include <string>

namespace platform {

class Clipboard {
  public:
    static void SetText(std::string text);
    static std::string GetText();
    // Empties the buffer (tests call it on tear-down).
    static void Clear();

    // A system copy buffer behind it (the window backend's desktop clipboard); both empty: the
    // process's own buffer again. The window installs it while it is open; the desktop's clipboard
    // is main-thread only, so with a backend the calls belong on the main thread.
    struct Backend {
        std::function<void(const std::string&)> set;
        std::function<std::string()> get;
    };
    static void SetBackend(Backend backend);
};

}  // namespace platform
