#pragma once
// Developer page of the returning-player gift: the "user_lapse" value, the diagnostics of the
// property sets, three body pages (state, set history, configuration), a copy of it all for a bug
// report, and cheats that prepare a popup's state without granting anything. A prepared popup is
// asked for when the page hides, so closing the overlay at the home screen shows it.
//
// While shown it listens to the diagnostics and refreshes once a second in real time (it keeps
// going at a time scale of 0). Without its three text labels the page writes nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class Button;
class GameObject;
class InputField;
class ScrollRect;
class Text;
}  // namespace platform

class WelcomeBackConfigSO;
class WelcomeBackRuntime;

class WelcomeBackDevPanel : public platform::Behaviour {
  public:
    static constexpr int32_t MaxDaysAgo = 36500;
    static constexpr const char* NotReadyFeedback = "Welcome Back is not ready, or its popup is still open.";
    static constexpr const char* DaysFeedback = "Enter a whole number of days from 0 to 36500.";

    // Adds the panel to the page root, builds its controls (each named as its field with the
    // first letter upper-cased) and binds them; the gift configuration is the shared asset.
    static void BuildPage(platform::GameObject& root);

    // Digits only (no sign, spaces or separators), 0 .. MaxDaysAgo; none otherwise.
    static std::optional<int32_t> ParseDays(std::string_view text);

    platform::Text* lapseText = nullptr;
    platform::Text* statusText = nullptr;
    platform::Text* bodyText = nullptr;
    platform::Button* stateButton = nullptr;
    platform::Button* historyButton = nullptr;
    platform::Button* configButton = nullptr;
    platform::Button* copyButton = nullptr;
    platform::Button* clearButton = nullptr;
    platform::ScrollRect* scroll = nullptr;
    platform::Ref<WelcomeBackConfigSO> config;
    platform::Button* readyDay1Button = nullptr;
    platform::Button* readyDay2Button = nullptr;
    platform::Button* readyDay3Button = nullptr;
    platform::Button* setLastLoginButton = nullptr;
    platform::Button* readyShortReturnButton = nullptr;
    platform::InputField* lastLoginDaysInput = nullptr;
    platform::Text* cheatFeedbackText = nullptr;

    // Rich text on the three labels and the buttons bound. Once per panel.
    void Bind();
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SelectPage(int32_t p);
    void Refresh();
    void Copy();
    void PrepareClaim(int32_t day);
    void PrepareShortReturn();
    void SetLastLoginDaysAgo();

    std::string ConfigText() const;
    // Rebuilt only when the history changed (a new set, a clear) since the last build.
    std::string HistoryText();

    int32_t Page() const { return page; }
    WelcomeBackRuntime* PreparedRuntime() const { return preparedRuntime; }
    // How many times the history text was built (not served from its cache).
    int32_t HistoryBuilds() const { return historyBuilds_; }

  private:
    platform::Routine Tick();
    std::string LapseLine(int64_t now) const;
    std::string StatusLine(int64_t now) const;
    void Feedback(const std::string& text);
    void ForgetHistory() { historyTotal = -1; }

    WelcomeBackRuntime* preparedRuntime = nullptr;
    int32_t page = 0;
    platform::RoutineHandle ticker;
    const platform::WaitForSecondsRealtime tick{1.f};
    int64_t historyTotal = -1;
    int32_t historyCount = -1;
    std::string cachedHistory;
    int32_t historyBuilds_ = 0;
    bool bound_ = false;
    bool listening_ = false;
    bool watchingHistory_ = false;
};
