#pragma once
// Developer page of the remote level overrides for the level in play: the balance entry
// ("level_balance_overrides") and the progression override ("level_progression_overrides"), each
// with its config line and, in a level, the verdicts and their reasons from
// LevelOverrideDebugReport. It changes nothing. A code-built page of the overlay (the panel
// kit's form), refreshed every 0.5 s of real time while shown, so the verdicts follow a level
// change.
#include <cstdint>
#include <string>

#include "devtools/LevelOverrideDebugReport.h"
#include "devtools/kit/DevPanelKit.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Text;
}

class LevelRuviInfoHolder;

class LevelOverrideDebugPanel : public platform::Behaviour {
  public:
    static constexpr const char* Title = "Level Override Debug";
    static constexpr const char* Yes = "<color=#4ADE80><b>CÓ</b></color>";
    static constexpr const char* No = "<color=#F87171><b>KHÔNG</b></color>";
    static constexpr const char* Unknown = "<color=#8294AE><b>—</b></color>";
    static constexpr const char* Muted = "#8294AE";

    LevelOverrideDebugPanel();

    // The whole report for the scene as it stands: the level heading, then the balance and the
    // progression blocks (config lines only outside a level).
    static std::string BuildStatusText();
    static void AppendBalance(std::string& sb, const LevelRuviInfoHolder* holder);
    static void AppendProgression(std::string& sb, bool inLevel, int32_t index, int32_t levelId);
    static void AppendVerdict(std::string& sb, const std::string& label, const OverrideVerdict& verdict);
    // The level's mode name from the level catalogue; "?" without the catalogue or the level.
    static std::string CurrentMode(int32_t levelId);

    void BuildUI() { kit_.BuildUI(); }
    // The card shows BuildStatusText (nothing before the build).
    void RefreshStatus() { kit_.RefreshStatus(); }
    DevPanelKit& kit() { return kit_; }
    platform::Text* StatusText() const { return _statusText.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Build();

    platform::Ref<platform::Text> _statusText;
    DevPanelKit kit_;
};
