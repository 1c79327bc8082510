#pragma once
// Developer page of the Thanksgiving mission event: which of its four gates (remote switch, joined,
// running window, clock guard) are open, a bypass for each, the stage and mission progress set by
// hand, the three grand-prize states, the event popup, and a payload and window written in the
// shape of the 2025 edition so the event's handling of an old edition can be tried.
//
// A scene page: every control is bound through its field and a missing one is skipped. Each
// feedback message is also logged as "[ThanksGivingDevPanel] " + message. Main thread only.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/json/Record.h"

namespace platform {
class Button;
class GameObject;
class InputField;
class Text;
}  // namespace platform

class ThanksGivingDevPanel : public platform::Behaviour {
  public:
    static constexpr int32_t DefaultStep = 1;
    static constexpr int32_t DefaultCoinStep = 500;
    static constexpr const char* WindowBypassPrefsKey = "dev_thanksgiving_bypass_window";
    static constexpr const char* SavedWindowPrefsKey = "dev_thanksgiving_saved_window";
    static constexpr char WindowFieldSeparator = '|';
    static constexpr const char* ForcedJoinPrefsKey = "dev_thanksgiving_forced_join";
    static constexpr int64_t Legacy2025StartUnix = 1763856000;  // 2025-11-23 00:00:00 UTC
    static constexpr int64_t Legacy2025EndUnix = 1764460800;    // 2025-11-30 00:00:00 UTC
    static constexpr int32_t Legacy2025ScheduleVersion = 1;
    static constexpr const char* LegacyWindowFormat = "yyyy-MM-dd HH:mm";
    static constexpr const char* ColorReal = "#5BD75B";
    static constexpr const char* ColorBypassed = "#FFC93C";
    static constexpr const char* ColorBlocked = "#FF6B5E";

    // The 2025 edition's payload: the first ten fields of the current one, same names and order.
    struct LegacyPayload2025 {
        int32_t currentStage = 0;
        bool claimedTokenMission = false;
        int32_t tokenStepCollected = 0;
        bool claimedBoosterMission = false;
        int32_t boosterUsed = 0;
        bool claimedHardLevelMission = false;
        int32_t hardLevelsCompleted = 0;
        bool claimedCoinMission = false;
        int32_t coinsCollected = 0;
        bool claimedFinalReward = false;
    };

    // Adds the panel to the page root, builds every control named as its field with the first
    // letter upper-cased ("StatusText", "SetStageButton", ...) and binds them.
    static void BuildPage(platform::GameObject& root);

    platform::Text* statusText = nullptr;
    platform::Text* feedbackText = nullptr;
    platform::InputField* stageInput = nullptr;
    platform::Button* setStageButton = nullptr;
    platform::Button* joinButton = nullptr;
    platform::Button* resetButton = nullptr;
    platform::InputField* amountInput = nullptr;
    platform::Button* addBoosterButton = nullptr;
    platform::Button* addHardLevelButton = nullptr;
    platform::Button* addCoinButton = nullptr;
    platform::Button* addFirstTryButton = nullptr;
    platform::Button* fillStageButton = nullptr;
    platform::Button* readyGrandPrizeButton = nullptr;
    platform::Button* pendingGrandPrizeButton = nullptr;
    platform::Button* collectedGrandPrizeButton = nullptr;
    platform::Button* bypassRemoteConfigButton = nullptr;
    platform::Button* bypassJoinButton = nullptr;
    platform::Button* bypassWindowButton = nullptr;
    platform::Button* bypassTimeCheatButton = nullptr;
    platform::Button* bypassAllButton = nullptr;
    platform::Button* openPopupButton = nullptr;
    platform::Button* writeLegacyPayloadButton = nullptr;
    platform::InputField* legacyStageInput = nullptr;
    platform::InputField* legacyTokenInput = nullptr;
    platform::InputField* legacyBoosterInput = nullptr;
    platform::InputField* legacyHardLevelInput = nullptr;
    platform::InputField* legacyCoinInput = nullptr;
    platform::Button* legacyClaimTokenButton = nullptr;
    platform::Button* legacyClaimBoosterButton = nullptr;
    platform::Button* legacyClaimHardLevelButton = nullptr;
    platform::Button* legacyClaimCoinButton = nullptr;
    platform::Button* legacyFinalRewardButton = nullptr;
    platform::InputField* legacyWindowStartInput = nullptr;
    platform::InputField* legacyWindowEndInput = nullptr;
    platform::Button* legacyTutorialButton = nullptr;
    platform::Button* writeLegacyWindowButton = nullptr;

    // Sets the two integer inputs and binds every present button. Once per panel (BuildPage calls it
    // once the fields are set).
    void Bind();
    std::vector<std::pair<platform::Button*, void (ThanksGivingDevPanel::*)()>> ClickBindings();
    // Loads the legacy editor from the current state, then refreshes the status.
    void OnEnable() override;
    void OnDestroy() override;

    // The gate text: label, value and colour as the status shows it.
    static std::string GateText(const std::string& label, bool effective, bool real, bool bypassed);
    void RefreshStatus();
    void LoadLegacyEditor();

    void OnJoin();
    void OnReset();
    void OnSetStage();
    void OnAddBooster();
    void OnAddHardLevel();
    void OnAddCoin();
    void OnAddFirstTry();
    void OnFillStage();
    void OnReadyGrandPrize();
    void OnPendingGrandPrize();
    void OnCollectedGrandPrize();
    void OnOpenPopup();
    void OnBypassRemoteConfig();
    void OnBypassJoin();
    void OnBypassWindow();
    void OnBypassTimeCheat();
    void OnBypassAll();
    void OnWriteLegacyPayload();
    void OnWriteLegacyWindow();
    void OnLegacyClaimToken() { FlipLegacy(_legacyClaimToken); }
    void OnLegacyClaimBooster() { FlipLegacy(_legacyClaimBooster); }
    void OnLegacyClaimHardLevel() { FlipLegacy(_legacyClaimHardLevel); }
    void OnLegacyClaimCoin() { FlipLegacy(_legacyClaimCoin); }
    void OnLegacyFinalReward() { FlipLegacy(_legacyFinalReward); }
    void OnLegacyTutorial() { FlipLegacy(_legacyTutorialSeen); }

    // Join made by this page (the flag is 1 and the event is joined); window forced (the flag is 1).
    static bool IsJoinForced();
    static bool IsWindowForced();

    bool legacyClaimToken() const { return _legacyClaimToken; }
    bool legacyTutorialSeen() const { return _legacyTutorialSeen; }

  private:
    void Feedback(const std::string& message);
    void ProgressStep(void (*hook)(int32_t), int32_t fallback, const char* label);
    void SetGrandPrize(int kind);
    void ForceWindow();
    void RestoreWindow();
    void FlipLegacy(bool& flag);
    void RelabelLegacyButtons();

    bool bound_ = false;
    bool _legacyClaimToken = false;
    bool _legacyClaimBooster = false;
    bool _legacyClaimHardLevel = false;
    bool _legacyClaimCoin = false;
    bool _legacyFinalReward = false;
    bool _legacyTutorialSeen = true;
};
PLATFORM_RECORD(ThanksGivingDevPanel::LegacyPayload2025, currentStage, claimedTokenMission,
                tokenStepCollected, claimedBoosterMission, boosterUsed, claimedHardLevelMission,
                hardLevelsCompleted, claimedCoinMission, coinsCollected, claimedFinalReward)
