#pragma once
// Developer page for ads spacing and the daily no-ads offer. In interval mode it shows which
// interval rule is active and the remote values behind it, overrides those values locally, cheats
// the country or the active day, and shows live status texts (cooldown, grace block, ads start-up
// pipeline). In daily mode it overrides the offer's switch and schedule and drives today's
// progress. An override writes the remote value itself into the device store (where a fetch
// writes it, so the next successful fetch replaces it) plus a marker holding the typed text;
// clearing deletes both, so readers see the default table until the next fetch.
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace platform {
class Button;
class Dropdown;
class GameObject;
class Image;
class InputField;
class Text;
}  // namespace platform

class Z80AdsDevPanel : public platform::Behaviour {
  public:
    enum class PanelMode : int32_t { AdsInterval = 0, DailyNoAds = 1 };

    static const std::vector<std::string>& FeatureRemoteKeys();
    static const std::set<std::string, std::less<>>& SupportedRemoteKeys();
    static constexpr const char* MarkerPrefix = "Z80AdsDevPanel.PersistedOverride.";
    static constexpr float RefreshPeriodSeconds = 0.25f;

    // Adds the panel to the page root (interval mode); BuildPageDaily the same in daily mode.
    // The controls are built when the panel first comes alive.
    static void BuildPage(platform::GameObject& root);
    static void BuildPageDaily(platform::GameObject& root);

    PanelMode panelMode = PanelMode::AdsInterval;

    // Controls (a field stays empty when its layout does not create the control).
    platform::Text* _statusText = nullptr;
    platform::Text* _remoteDebugText = nullptr;
    platform::Text* _adsInitializationText = nullptr;
    platform::Text* _dailyProgressText = nullptr;
    platform::Text* _feedbackText = nullptr;
    platform::Dropdown* _remoteKeyDropdown = nullptr;
    platform::InputField* _remoteValueInput = nullptr;
    platform::Image* _modeCheatCard = nullptr;
    platform::Text* _modeCheatTitle = nullptr;
    platform::Text* _modeCheatFieldLabel = nullptr;
    platform::InputField* _modeCheatInput = nullptr;
    platform::Button* _applyModeCheatButton = nullptr;
    std::array<platform::Button*, 4> _optionButtons{};
    platform::Button* _validateGeoButton = nullptr;
    platform::InputField* _dailyEnabledInput = nullptr;
    platform::InputField* _dailyScheduleInput = nullptr;
    platform::InputField* _recordCountInput = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Builds the layout of panelMode once.
    void BuildUI();
    bool uiBuilt() const { return _uiBuilt; }
    int32_t displayedCheatOption() const { return _displayedCheatOption; }

    // Button handlers.
    void SetOption(int32_t option);
    void ApplyRemoteOverride();
    void ClearRemoteOverride();
    void ApplyModeCheat();
    void ResolveInterval();
    void ValidateGeoTierString();
    void ApplyDailyConfig();
    void ClearDailyOverrides();
    void RecordInterstitials();
    void ConsumePending();
    bool ResetDailyProgress();
    void SetDailyEnabled(bool enabled);
    void SetDefaultDailySchedule();
    void OnRemoteKeyChanged(int index);

    // "ads_interval_option" read; a value outside 0..3 counts as 0.
    static int32_t GetCurrentOption();
    static const std::vector<std::string>& GetIntervalKeys(int32_t option);
    static std::string GetOptionName(int32_t option);
    static std::string GetEffectiveRemoteValue(std::string_view key);

    static bool TryApplyRemoteValue(std::string_view key, std::optional<std::string_view> raw, std::string& normalized,
                                    std::string& error);
    static bool TryNormalizeRemoteValue(std::string_view key, std::optional<std::string_view> raw,
                                        std::string& normalized, std::string& error);
    static bool TrySetPersistedRemoteValue(std::string_view key, const std::string& normalized, std::string& error);
    static void ClearRemoteValue(std::string_view key);
    static bool IsLocalRemoteValue(std::string_view key);
    static std::string GetPersistedOverrideMarkerKey(std::string_view key);

    void SetFeedback(const std::string& message, bool isError);
    static std::string EscapeRichText(std::optional<std::string_view> value);
    static std::string CompactValue(std::optional<std::string_view> value, int maximum);

    // State words of the status texts.
    static std::string YesNo(bool value);
    static std::string StepState(bool done);
    static std::string InitState(bool initialized);
    static std::string ResultState(bool success, std::string_view successLabel, std::string_view failureLabel);
    static std::string KnownYesNo(bool known, bool value);

    // Status texts.
    void RefreshStatus();
    void StartStatusRefresh();
    void StopStatusRefresh();
    bool IsStatusRefreshRunning() const;
    void RefreshAdsIntervalStatus();
    void RefreshDailyStatus();
    static std::string BuildAdsInitializationStatus();
    static std::string GetCountryTier(std::string_view country);
    static std::string BuildGraceStatus();
    // Cooldown seconds as shown: what is left counts a started second as a full one, what has
    // elapsed drops the fraction.
    static int64_t WholeSecondsLeft(float seconds);
    static int64_t WholeSecondsElapsed(float seconds);
    // How many refreshes ran (for the refresh cadence).
    int refreshCount() const { return refreshCount_; }

    // Plain read-outs and entries kept for scripted callers (the host's devtool command).
    // "ads_interval: <n>", "ads_interval_option: <n>", each table's raw text, the stored country
    // code, then "Resolved interval (level <level>): <n> s".
    std::string DescribeInterval(int32_t level) const;
    // TryApplyRemoteValue; false (nothing written) for another key or a value its rule refuses.
    bool OverrideRemoteValue(std::string_view key, std::string_view value);
    // ClearRemoteValue and a resolver cache reset; false for a key the panel does not handle.
    bool ClearOverride(std::string_view key);
    // The geo-list verdict for a text: "VALID geo_tier_list: ..." or one of the INVALID lines.
    static std::string ValidateGeoTierList(std::optional<std::string_view> text);
    bool RecordInterstitials(int32_t amount);
    void ConsumePendingOffer();

  private:
    void BuildIntervalLayout();
    void BuildDailyLayout();
    void MakeIntervalLayoutScrollable();
    void RefreshKeyDropdown();
    void LoadSelectedValue();
    void LoadDailyInputs();
    void ConfigureModeCheat(int32_t option, bool fillInput);
    void ApplyOptionButtonState(int32_t option);
    void ApplyDailyKey(std::string_view key, std::string_view value);
    void BringNavigationToFront();
    std::string SelectedKey() const;
    platform::Routine RefreshStatusPeriodically();

    bool _uiBuilt = false;
    int32_t _displayedCheatOption = -1;
    platform::RoutineHandle refreshRoutine_;
    int refreshCount_ = 0;
};
