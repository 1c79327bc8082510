#pragma once
// Opening a link in the system browser (or the mail application for a "mailto:" link). Headless:
// the links are kept in the process, in order, for the host and the tests to read; a windowed
// build keeps them too, as nothing here may leave the machine on its own.
//
// On a phone the application that takes a link comes to the front, and the game loses its focus
// until the player comes back; when no application takes it, the game keeps its focus. Features
// tell the two apart by listening to the focus (a support mail that no mail app took falls back
// to a web page). The embedded default keeps the focus unless a test or the host scripts it:
//
//   Browser::ScriptFocus(BrowserFocus::Take, "mailto:", 2.0);  // a mail app, back after 2 s
//   Browser::ScriptFocus(BrowserFocus::Take, "https:");         // a browser; back when the host says
//
// A link that takes the focus clears it at the start of the next frame of the current engine
// (as the phone's switch would, never inside the caller's own call) and, with a return time,
// gives it back after that many seconds of unscaled game time. Nothing happens to the focus
// without an engine.
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class BrowserFocus {
    Keep,  // no application takes the link: the game keeps its focus
    Take,  // an application takes the link: the game loses its focus
};

class Browser {
  public:
    static void OpenURL(std::string url);
    // Every link opened in this run, in order.
    static std::vector<std::string> OpenedUrls();
    // Forgets the links and the focus rules, and cancels focus changes not yet made (tests call
    // it on tear-down).
    static void Clear();

    // What the links whose text starts with `prefix` ("" : every link) do to the focus from now
    // on. The longest matching prefix decides; a new rule for a prefix replaces the old one.
    // `returnAfterSeconds` (Take only): seconds until the focus comes back; none: it stays away
    // until the host gives it back (Engine::SetFocused).
    static void ScriptFocus(BrowserFocus focus, std::string prefix = "",
                            std::optional<double> returnAfterSeconds = std::nullopt);
    // What opening this link would do to the focus under the present rules.
    static BrowserFocus FocusFor(const std::string& url);
};

}  // namespace platform
