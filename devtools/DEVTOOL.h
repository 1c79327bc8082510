#pragma once
// The developer overlay: one interface object kept for the whole run, with a show/hide button, a
// pager of test pages (one visible at a time), a block of cheats that change the player's state
// directly, and three status texts (campaign segment, player score, box-spawn thresholds). The
// pages are its scene content's own and the panels that build their controls in code, which it
// appends itself when it wakes. Others find it by its type and take an active one as the sign
// that developer tools are present.
//
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"

namespace platform {
class InputField;
class Text;
}  // namespace platform

class KitButton;
struct CampaignSegmentMatch;

class DEVTOOL : public platform::Behaviour {
  public:
    // The code-built pages' place under the page container.
    static constexpr float RuntimePanelWidth = 900.f;
    static constexpr float RuntimePanelHeight = 2050.f;
    static constexpr float RuntimePanelOffsetY = -40.f;
    // The two multipliers of the token cheats cycle 1 .. MaxTokenMultiplier.
    static constexpr int32_t MaxTokenMultiplier = 10;
    static constexpr int32_t CoinStep = 1000;
    static constexpr int32_t DoubleKeyMinutes = 15;
    static constexpr float TooltipSeconds = 3.f;

    // ---- bound by the scene content, in the overlay's order ----
    std::vector<platform::Ref<platform::GameObject>> objPanels;
    platform::Ref<KitButton> btnShowHide;
    platform::Ref<KitButton> btnNextTool, btnPrevTool;
    platform::Ref<KitButton> btnAddCoin, btnUseCoin;
    platform::Ref<KitButton> btnAddHeart, btnUseHeart;
    platform::Ref<KitButton> btnAddDoubleKey;
    platform::Ref<platform::InputField> inputFieldLevel;
    platform::Ref<KitButton> btnLoadLevel, btnWin;
    platform::Ref<KitButton> btnInfiHeart;
    platform::Ref<KitButton> btnNextOneDay, btnNextTwoDay;
    platform::Ref<KitButton> btnOnOffMoreKeyToken;
    platform::Ref<platform::Text> txtOnOffMoreKeyToken;
    platform::Ref<KitButton> btnOnOffMoreHalloweenToken;
    platform::Ref<platform::Text> txtOnOffMoreHalloweenToken;
    platform::Ref<KitButton> btnOnOffMoreMasterPassToken;
    platform::Ref<platform::Text> txtOnOffMoreMasterPassToken;
    platform::Ref<KitButton> btnBackLevel, btnSkipLevel;
    platform::Ref<platform::Text> txtCampaignSegmentStatus;
    platform::Ref<platform::InputField> inputFieldCampaignNetwork, inputFieldCampaignName, inputFieldCampaignId;
    platform::Ref<KitButton> btnApplyCampaign;
    platform::Ref<platform::InputField> inputFieldAmplitude, inputFieldFrequency, inputFieldDuration,
        inputFieldNum, inputFieldWaitTime;
    platform::Ref<KitButton> btnVibrate, btnVibratePattern;
    platform::Ref<platform::GameObject> userScoreObj;
    platform::Ref<platform::Text> userScoreText;
    platform::Ref<platform::GameObject> boxThresholdsObj;
    platform::Ref<platform::Text> boxThresholdsText;

    // The creation step: kept across scene loads, the code-built pages appended, hidden, the
    // buttons bound, the captions written, the segment-resolved callback subscribed.
    void Awake() override;
    void OnEnable() override;
    // The segment callback goes with the overlay, so a destroyed overlay is never called.
    void OnDestroy() override;

    // Flips the shown state, shows the current page (or none) and the page-turn buttons with it,
    // then writes the score texts. Never throws.
    void ShowHide();
    // Every page inactive, then the current one active while shown.
    void ShowPanel();
    // Turn one page on, wrapping at both ends; while hidden only the index moves.
    void NextPanel();
    void PrevPanel();
    void RefreshUI();
    // The campaign segment status, for the page that shows it.
    void Refresh();
    void RefreshCampaignSegmentStatus();
    void OnCampaignSegmentResolved(const CampaignSegmentMatch& match);
    void SetUserScore();

    // The code-built pages, each named after its class, in their fixed order.
    void RegisterRuntimePanels();
    // Appends one code-built page of class T named panelName, unless a page already carries a T or
    // there is no first page to take the place, layer and container from.
    template <class T>
    void AddRuntimePanel(const std::string& panelName) {
        platform::GameObject* first = FirstPanel();
        if (!first || HasPanelWith<T>()) return;
        platform::GameObject* panel = MakeRuntimePanel(*first, panelName);
        panel->AddComponent<T>();
        objPanels.emplace_back(panel);
    }

    // ---- the cheats ----
    void OnClickBtnAddCoin();
    void OnClickBtnUseCoin();
    void OnClickBtnAddHeart();
    void OnClickBtnUseHeart();
    void OnClickBtnAddDoubleKey();
    void OnClickBtnLoadLevel();
    void OnClickWin();
    void OnClickInfiHeart();
    void OnClickNextOneDay();
    void OnClickNextTwoDay();
    void OnClickOnOffMoreKeyToken();
    void OnClickBackLevel();
    void OnClickSkipLevel();
    void OnClickApplyCampaign();
    void OnClickHalloweenToken();
    void OnClickMasterPassToken();
    void OnClickBtnVibrate();
    void OnClickBtnVibratePattern();

    int32_t CurrentPanelIndex() const { return _currentPanelIndex; }
    bool IsShowPanel() const { return _isShowPanel; }

    // The threshold line: four percentages into "<prefix>T1: {0}% \nT2: {1}% \nT3: {2}% \nT4: {3}%",
    // "-" standing for each entry the list lacks.
    static std::string ThresholdsText(const std::string& prefix, const std::vector<int32_t>& thresholds);
    // "P1:<count>" ... with " - " after the first of each pair and a line break after the second.
    static std::string PhasesText(const std::vector<int32_t>& ruviCounts);
    // The typed vibration values the phone takes: an amplitude 1 .. 255 or -1 (the default
    // strength), a duration above 0 ms.
    static bool IsPlayableVibration(int32_t amplitude, int64_t duration);

  private:
    platform::GameObject* FirstPanel() const;
    template <class T>
    bool HasPanelWith() const {
        for (const auto& page : objPanels)
            if (page && page->GetComponent<T>()) return true;
        return false;
    }
    platform::GameObject* MakeRuntimePanel(platform::GameObject& first, const std::string& panelName);
    void BindButtons();
    void UnbindButtons();
    void SetUserScoreUnguarded();
    // Load, back and skip: the running level's scene again, or "Gameplay" from outside a level.
    void ReloadLevel();
    static void ShowTooltip(const std::string& text);
    static std::string FieldText(const platform::Ref<platform::InputField>& field);

    int32_t _currentPanelIndex = 0;
    bool _isShowPanel = false;
    bool subscribed_ = false;
    // The buttons bound at creation, unbound at destruction (each holds a plain pointer back).
    std::vector<platform::Ref<KitButton>> bound_;
};
