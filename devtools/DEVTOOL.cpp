/*
 * Runs the developer overlay: a list of pages of which at most one is shown, buttons that change
 * player data, level, tokens, campaign and vibration, and a few status texts. Awake keeps the
 * object across scenes, registers the code-built pages, hides the overlay and binds the buttons,
 * and OnDestroy takes the subscription and bindings back. The page state is an index and a shown
 * flag, which ShowPanel turns into active objects. Handlers look up the services they need at the
 * moment of the press. Toggling the overlay rewrites the score texts; changing the page does not.
 */
#include "devtools/DEVTOOL.h"

#include <exception>

#include "devtools/MaxUserDataDevPanel.h"
#include "devtools/RvTicketNoAdsDevPanel.h"
#include "devtools/SwampQuestDevPanel.h"
#include "devtools/BoosterDebugDevPanel.h"
#include "devtools/BoosterDevPanel.h"
#include "devtools/DizivUdedaruveDevPanel.h"
#include "devtools/LevelOverrideDebugPanel.h"
#include "devtools/LevelProgressionDevPanel.h"
#include "events/seasonal/TokenCollectionService.h"
#include "framework/bases/SceneChanger.h"
#include "framework/kit/KitConfigManager.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level/PhaseInfo.h"
#include "gameplay/level_data/LevelRuviInfoConfig.h"
#include "gameplay/level_data/UserScoringData.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "platform/engine/Debug.h"
#include "platform/engine/TypeName.h"
#include "platform/text/NumberFormat.h"
#include "platform/time/TimeSpan.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/AFCampaignTracking.h"
#include "remote_config/CampaignSegmentService.h"
#include "remote_config/UserSegmentUtils.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

// The reasons and placement the cheats hand to the player record, so analytics can tell them from
// play ("rewward" is the word the heart grants have always sent).
constexpr const char* kPlacement = "tool";
constexpr const char* kReasonReward = "reward";
constexpr const char* kReasonPurchase = "purchase";
constexpr const char* kReasonHeartReward = "rewward";
constexpr const char* kReasonUse = "use";

// This helper and the two below ignore an empty reference, so a scene that lacks a control needs
// no test at each call.
void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void SetButtonActive(const platform::Ref<KitButton>& button, bool active) {
    if (button) button->gameObject().SetActive(active);
}

void SetText(const platform::Ref<platform::Text>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

// The code-built pages in their fixed order; the later ones join this list as they come.
template <class... T>
void AddRuntimePanels(DEVTOOL& tool) {
    (tool.AddRuntimePanel<T>(platform::TypeName<T>()), ...);
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void DEVTOOL::Awake() {
    // The level buttons reload or change the scene, and the overlay has to survive that.
    platform::Object::DontDestroyOnLoad(&gameObject());
    _currentPanelIndex = 0;
    // Pages are registered before the first ShowHide, so that its pass over the list covers the
    // code-built ones too.
    RegisterRuntimePanels();
    // Set to true only so that the toggle below flips it to false and hides pages and arrows by
    // the normal path.
    _isShowPanel = true;
    ShowHide();  // starts hidden
    BindButtons();
    RefreshUI();
    // The flag keeps one subscription per overlay, so a resolved segment is not handled twice, and
    // tells OnDestroy whether there is one to remove.
    if (!subscribed_) {
        CampaignSegmentService::OnSegmentResolved.Add(this, &DEVTOOL::OnCampaignSegmentResolved);
        subscribed_ = true;
    }
}

// Writes the current segment at once, without waiting for the next resolve event.
void DEVTOOL::OnEnable() { RefreshCampaignSegmentStatus(); }

void DEVTOOL::OnDestroy() {
    // The event belongs to the class, not to an instance, and outlives this overlay; a handler
    // left in it would be called on a destroyed object.
    if (subscribed_) CampaignSegmentService::OnSegmentResolved.Remove(this, &DEVTOOL::OnCampaignSegmentResolved);
    subscribed_ = false;
    UnbindButtons();
}

void DEVTOOL::BindButtons() {
    using Handler = void (DEVTOOL::*)();
    // Each row pairs the address of a button field with its handler, so the loop can test the
    // field itself. A new button needs a row here and its handler in the list of UnbindButtons,
    // otherwise its binding is never removed.
    const std::pair<platform::Ref<KitButton>*, Handler> table[] = {
        {&btnShowHide, &DEVTOOL::ShowHide},
        {&btnNextTool, &DEVTOOL::NextPanel},
        {&btnPrevTool, &DEVTOOL::PrevPanel},
        {&btnAddCoin, &DEVTOOL::OnClickBtnAddCoin},
        {&btnUseCoin, &DEVTOOL::OnClickBtnUseCoin},
        {&btnAddHeart, &DEVTOOL::OnClickBtnAddHeart},
        {&btnUseHeart, &DEVTOOL::OnClickBtnUseHeart},
        {&btnAddDoubleKey, &DEVTOOL::OnClickBtnAddDoubleKey},
        {&btnLoadLevel, &DEVTOOL::OnClickBtnLoadLevel},
        {&btnWin, &DEVTOOL::OnClickWin},
        {&btnInfiHeart, &DEVTOOL::OnClickInfiHeart},
        {&btnNextOneDay, &DEVTOOL::OnClickNextOneDay},
        {&btnNextTwoDay, &DEVTOOL::OnClickNextTwoDay},
        {&btnOnOffMoreKeyToken, &DEVTOOL::OnClickOnOffMoreKeyToken},
        {&btnBackLevel, &DEVTOOL::OnClickBackLevel},
        {&btnSkipLevel, &DEVTOOL::OnClickSkipLevel},
        {&btnApplyCampaign, &DEVTOOL::OnClickApplyCampaign},
        {&btnOnOffMoreHalloweenToken, &DEVTOOL::OnClickHalloweenToken},
        {&btnOnOffMoreMasterPassToken, &DEVTOOL::OnClickMasterPassToken},
        {&btnVibrate, &DEVTOOL::OnClickBtnVibrate},
        {&btnVibratePattern, &DEVTOOL::OnClickBtnVibratePattern},
    };
    for (const auto& [button, handler] : table) {
        if (!*button) continue;  // a control the scene content lacks stays unbound
        (*button)->OnClicked.Add(this, handler);
        // The bound button is remembered separately, so unbinding still reaches it if the field is
        // given another button later.
        bound_.push_back(*button);
    }
}

void DEVTOOL::UnbindButtons() {
    // Each button held its handler by a plain pointer to this overlay; a button that outlives it
    // (moved elsewhere by a test or a tool) must not call back into freed memory.
    using Handler = void (DEVTOOL::*)();
    // bound_ does not record which handler went to which button, so every handler is removed from
    // every button. This list must therefore hold every handler of the table in BindButtons.
    const Handler handlers[] = {
        &DEVTOOL::ShowHide, &DEVTOOL::NextPanel, &DEVTOOL::PrevPanel, &DEVTOOL::OnClickBtnAddCoin,
        &DEVTOOL::OnClickBtnUseCoin, &DEVTOOL::OnClickBtnAddHeart, &DEVTOOL::OnClickBtnUseHeart,
        &DEVTOOL::OnClickBtnAddDoubleKey, &DEVTOOL::OnClickBtnLoadLevel, &DEVTOOL::OnClickWin,
        &DEVTOOL::OnClickInfiHeart, &DEVTOOL::OnClickNextOneDay, &DEVTOOL::OnClickNextTwoDay,
        &DEVTOOL::OnClickOnOffMoreKeyToken, &DEVTOOL::OnClickBackLevel, &DEVTOOL::OnClickSkipLevel,
        &DEVTOOL::OnClickApplyCampaign, &DEVTOOL::OnClickHalloweenToken, &DEVTOOL::OnClickMasterPassToken,
        &DEVTOOL::OnClickBtnVibrate, &DEVTOOL::OnClickBtnVibratePattern,
    };
    for (const auto& button : bound_)
        if (button)
            for (Handler handler : handlers) button->OnClicked.Remove(this, handler);
    // An empty list makes a second call do nothing.
    bound_.clear();
}

// ---------------------------------------------------------------- pages

void DEVTOOL::ShowHide() {
    // The state flips before any page is touched, so it stays consistent even when showing the
    // page throws.
    _isShowPanel = !_isShowPanel;
    // The overlay's own button must never take the game down: a page whose show callback throws
    // is logged, and the buttons and texts still follow the new state.
    try {
        ShowPanel();
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("[DEVTOOL] showing the page failed: ") + e.what());
    }
    // The arrows follow the shown state, but the show/hide button is left alone, or a hidden
    // overlay could not be opened again.
    SetButtonActive(btnPrevTool, _isShowPanel);
    SetButtonActive(btnNextTool, _isShowPanel);
    SetUserScore();
}

void DEVTOOL::ShowPanel() {
    if (objPanels.empty()) return;
    const int32_t count = static_cast<int32_t>(objPanels.size());
    // An index outside the list, for instance after pages were removed, falls back to the first
    // page.
    if (_currentPanelIndex < 0 || _currentPanelIndex >= count) _currentPanelIndex = 0;
    // Switching every page off first means that two are never on together. When the overlay is
    // hidden, the next line passes false and all of them stay off.
    for (const auto& page : objPanels) SetActive(page, false);
    SetActive(objPanels[static_cast<size_t>(_currentPanelIndex)], _isShowPanel);
}

void DEVTOOL::NextPanel() {
    if (objPanels.empty()) return;
    const int32_t count = static_cast<int32_t>(objPanels.size());
    // With 10 pages, index 9 goes to 10 % 10 = 0, back to the first. The empty test above also
    // rules out a division by zero.
    _currentPanelIndex = (_currentPanelIndex + 1) % count;
    ShowPanel();
}

void DEVTOOL::PrevPanel() {
    if (objPanels.empty()) return;
    const int32_t count = static_cast<int32_t>(objPanels.size());
    // In C++ the remainder of a negative number is negative, so the count is added before the
    // second modulo: from index 0 of 10 pages, -1 % 10 is -1, plus 10 is 9, the last page.
    _currentPanelIndex = ((_currentPanelIndex - 1) % count + count) % count;
    ShowPanel();
}

platform::GameObject* DEVTOOL::FirstPanel() const {
    // Null comes back for an empty list and also when the first page itself has been destroyed.
    return objPanels.empty() ? nullptr : objPanels.front().Get();
}

platform::GameObject* DEVTOOL::MakeRuntimePanel(platform::GameObject& first, const std::string& panelName) {
    // The new page becomes a sibling of the first one, on the same layer, so it is placed and
    // drawn in the same part of the overlay.
    platform::GameObject* panel =
        platform::GameObject::CreateWith<platform::RectTransform>(panelName, first.transform().parent());
    panel->SetLayer(first.layer());
    panel->SetActive(false);  // its components wake the first time the page is shown
    // With anchors and pivot at the centre, offset and size are measured from the middle of the
    // parent and do not stretch with it.
    if (auto* rect = dynamic_cast<platform::RectTransform*>(&panel->transform())) {
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetAnchoredPosition({0.f, RuntimePanelOffsetY});
        rect->SetSizeDelta({RuntimePanelWidth, RuntimePanelHeight});
    }
    return panel;
}

// In the kit's order of the eight; the pages of the later tools join in their places.
void DEVTOOL::RegisterRuntimePanels() {
    // The pages are registered from left to right, so the order of this list is the order in which
    // they are added.
    AddRuntimePanels<MaxUserDataDevPanel, LevelProgressionDevPanel, LevelOverrideDebugPanel, DizivUdedaruveDevPanel,
                     BoosterDevPanel, BoosterDebugDevPanel, RvTicketNoAdsDevPanel, SwampQuestDevPanel>(*this);
}

// ---------------------------------------------------------------- texts

void DEVTOOL::RefreshUI() {
    // The caption is derived from the shared flag, so it is right at start as well as after a
    // press.
    SetText(txtOnOffMoreKeyToken, std::string("More Key Token ") + (TempData::IsDevMoreKeyToken ? "On" : "Off"));
}

void DEVTOOL::Refresh() { RefreshCampaignSegmentStatus(); }

void DEVTOOL::RefreshCampaignSegmentStatus() {
    if (!txtCampaignSegmentStatus) return;
    txtCampaignSegmentStatus->SetText(std::string("Resolved: ") +
                                      (CampaignSegmentService::IsResolved() ? "True" : "False") + "\n" +
                                      "Segment id: " + CampaignSegmentService::CurrentSegmentId() +
                                      " | Segment: " + CampaignSegmentService::CurrentSegmentName());
}

void DEVTOOL::OnCampaignSegmentResolved(const CampaignSegmentMatch& /*match*/) {
    // The match handed in is not used; the text is read back from the service, as in every other
    // refresh.
    platform::Debug::Log("[Campaign Segment] Cập nhật status dev tool");
    RefreshCampaignSegmentStatus();
}

std::string DEVTOOL::ThresholdsText(const std::string& prefix, const std::vector<int32_t>& thresholds) {
    std::string text = prefix;
    // Four rows are written whatever the list holds: thresholds 30 and 55 give "T1: 30%", "T2:
    // 55%", "T3: -" and "T4: -". Values past the fourth are not shown.
    for (size_t i = 0; i < 4; ++i) {
        if (i > 0) text += " \n";
        text += "T" + std::to_string(i + 1) + ": ";
        text += i < thresholds.size() ? std::to_string(thresholds[i]) + "%" : std::string("-");
    }
    return text;
}

std::string DEVTOOL::PhasesText(const std::vector<int32_t>& ruviCounts) {
    std::string text;
    // Phases stand two to a line: counts 10, 20 and 30 give "P1:10 - P2:20" and then "P3:30" on
    // the next line.
    for (size_t i = 0; i < ruviCounts.size(); ++i) {
        text += "P" + std::to_string(i + 1) + ":" + std::to_string(ruviCounts[i]);
        // Leaving before the separator keeps a dash or line break off the end; an empty list gives
        // empty text.
        if (i + 1 == ruviCounts.size()) break;
        text += i % 2 == 0 ? " - " : "\n";
    }
    return text;
}

void DEVTOOL::SetUserScore() {
    // The reading is kept in a separate function so that all its early returns and failures pass
    // through this one guard, and a toggle still completes.
    try {
        SetUserScoreUnguarded();
    } catch (const std::exception& e) {
        // A configuration that is not loaded (or any read that fails) leaves the status hidden.
        platform::Debug::LogError(std::string("[DEVTOOL] the score texts could not be written: ") + e.what());
        SetActive(boxThresholdsObj, false);
    }
}

void DEVTOOL::SetUserScoreUnguarded() {
    UserScoringData* scoring = UserScoringData::Instance();
    GameData* data = GameData::Instance();
    // Both records are dereferenced below, so without either of them the two boxes are hidden and
    // nothing is read.
    if (!scoring || !data) {
        SetActive(userScoreObj, false);
        SetActive(boxThresholdsObj, false);
        return;
    }
    // An earlier pass may have hidden these boxes, so both are switched on again first; the
    // returns below then hide only the thresholds when there is nothing to show.
    SetActive(userScoreObj, true);
    SetActive(boxThresholdsObj, true);

    // The stored score counts only if it was worked out for the player's present level. With a
    // stored level of 11 and a player on 12, it is calculated anew.
    const float score =
        scoring->currentLevelFinal == data->level ? scoring->finalScore : LevelRuviInfoConfig::CaculationFinalScore();
    SetText(userScoreText, "Score: " + platform::ToString(score) +
                               " - IAP: " + platform::ToString(scoring->iapPrivilege) + " (" +
                               std::to_string(scoring->startLevelIap) + "~" + std::to_string(scoring->endLevelIap) +
                               ") - Type: " + LevelTypeName(LevelRuviInfoConfig::GetLevelType(score)) +
                               " - Tier: " + std::string(ToString(UserSegmentUtils::GetUserSegmentTier())));

    GameManager* manager = GameManager::Instance();
    // Outside a level there is no holder: the score line stays and only the thresholds box is
    // hidden.
    LevelRuviInfoHolder* holder = manager ? manager->CurrentLevelHolder() : nullptr;
    if (!holder) {
        SetActive(boxThresholdsObj, false);
        return;
    }
    const LevelDesignPlan& plan = manager->currentPlan;
    // The plan's two flags choose between three texts. With neither set, the level's own
    // thresholds appear as "(Old)"; with only ScoringActive, the configured ones appear as
    // "(New)"; with ScoringOverridesPhases, whatever the other flag says, the phase counts appear
    // instead.
    if (!plan.ScoringOverridesPhases && !plan.ScoringActive) {
        SetText(boxThresholdsText, ThresholdsText("(Old)", holder->boxSpawnThresholds));
        return;
    }
    // The configuration is asked by the real level, which can differ from the player's position in
    // the level order.
    const int32_t realLevel = TempData::GetRealLevelByOrder(data->level, true);
    LevelRuviInfoConfig* config = nullptr;
    // The type of the pointer selects the configuration, and the call fills it in. It is used only
    // after success.
    if (!KitConfigManager::TryGet(config)) {
        platform::Debug::LogError("[DEVTOOL] Unload config by type LevelRuviInfoConfig: no thresholds shown");
        SetActive(boxThresholdsObj, false);
        return;
    }
    if (!plan.ScoringOverridesPhases) {
        SetText(boxThresholdsText,
                ThresholdsText("(New)", config->GetBoxSpawnThresholdsInfoFinal(realLevel, holder->boxSpawnThresholds)));
        return;
    }
    // The configured phases are tested only for being present; the counts written below come from
    // the level holder's own list.
    if (config->GetPhaseInfoFinal(realLevel, holder->totalRuviPartCount).empty()) {
        SetActive(boxThresholdsObj, false);
        return;
    }
    std::vector<int32_t> counts;
    counts.reserve(holder->phasesDevTool.size());
    for (const PhaseInfo& phase : holder->phasesDevTool) counts.push_back(phase.RuviCount);
    SetText(boxThresholdsText, PhasesText(counts));
}

// ---------------------------------------------------------------- cheats

void DEVTOOL::OnClickBtnAddCoin() {
    // As in the other cheats on the player record, a press before the record exists does nothing.
    if (GameData* data = GameData::Instance()) data->AddCoin(CoinStep, kReasonReward, kPlacement);
}

void DEVTOOL::OnClickBtnUseCoin() {
    // The tool spends without looking at the balance: a tester may take it below 0.
    if (GameData* data = GameData::Instance()) data->DevConsumeCoin(CoinStep, kReasonPurchase, kPlacement);
}

void DEVTOOL::OnClickBtnAddHeart() {
    if (GameData* data = GameData::Instance()) data->AddHeart(1, false, kReasonHeartReward, kPlacement);
}

void DEVTOOL::OnClickBtnUseHeart() {
    // The result is dropped, so a use that does not go through gives no message here.
    if (GameData* data = GameData::Instance()) (void)data->ConsumeHeart(1, kReasonUse, kPlacement);
}

void DEVTOOL::OnClickBtnAddDoubleKey() {
    // The record is not used directly here, but the double key is started only when there is one.
    if (!GameData::Instance()) return;
    TokenCollectionService::ActivateDoubleKey(platform::TimeSpan::FromMinutes(DoubleKeyMinutes), kReasonReward,
                                              kPlacement);
}

void DEVTOOL::OnClickBtnLoadLevel() {
    GameData* data = GameData::Instance();
    int32_t level = 0;
    // The text is parsed before anything changes, so bad input leaves both level and scene as they
    // are. A missing input field reads as empty text and ends here too.
    if (!data || !platform::TryParseInt32(FieldText(inputFieldLevel), level)) {
        platform::Debug::LogWarning("[DEVTOOL] Load level: \"" + FieldText(inputFieldLevel) +
                                    "\" is not a whole number, nothing changes");
        return;
    }
    data->DevSetLevel(level);
    // The level is stored before the reload, so that the scene starts with the new number.
    ReloadLevel();
}

void DEVTOOL::OnClickWin() {
    if (GameManager* manager = GameManager::Instance()) manager->CheatWinLevel();
}

void DEVTOOL::OnClickInfiHeart() {
    if (GameData* data = GameData::Instance()) data->AddInfiHeart(1, kReasonHeartReward, kPlacement);
}

void DEVTOOL::OnClickNextOneDay() {
    if (GameData* data = GameData::Instance()) data->CheatNextDay(1);
}

void DEVTOOL::OnClickNextTwoDay() {
    if (GameData* data = GameData::Instance()) data->CheatNextDay(2);
}

void DEVTOOL::OnClickOnOffMoreKeyToken() {
    // The flag lives in TempData, not in this overlay, so the caption has to be rewritten after
    // each change.
    TempData::IsDevMoreKeyToken = !TempData::IsDevMoreKeyToken;
    RefreshUI();
}

void DEVTOOL::OnClickBackLevel() {
    GameData* data = GameData::Instance();
    if (!data) return;
    data->DevSetLevel(data->level - 1);  // the developer set keeps level 1 at 1
    ReloadLevel();
}

void DEVTOOL::OnClickSkipLevel() {
    GameData* data = GameData::Instance();
    if (!data) return;
    // Going forward uses the ordinary level setter, while going back and loading by number use the
    // developer one.
    data->SetLevel(data->level + 1);
    ReloadLevel();
}

void DEVTOOL::ReloadLevel() {
    // Inside a level the running scene is reloaded. Elsewhere the scene changer moves to the
    // gameplay scene, and with neither present the stored level stays and only a warning is
    // logged.
    if (GameManager* manager = GameManager::Instance()) {
        manager->ReloadCurrentScene();
        return;
    }
    if (SceneChanger* entry = SceneChanger::Instance()) {
        entry->ChangeScene(SceneChanger::GameplayScene, true);
        return;
    }
    platform::Debug::LogWarning("[DEVTOOL] no scene changer: the level is set but not loaded");
}

void DEVTOOL::OnClickApplyCampaign() {
    AFCampaignTracking* tracker = AFCampaignTracking::Instance();
    if (!tracker) return;
    // All three values go in as typed; a missing field is passed as an empty string.
    tracker->DevForceResolveCampaign(FieldText(inputFieldCampaignNetwork), FieldText(inputFieldCampaignName),
                                     FieldText(inputFieldCampaignId));
}

void DEVTOOL::OnClickHalloweenToken() {
    // The multiplier climbs by one and returns to 1 past the maximum, so it never becomes 0. If
    // the maximum were 3, presses would go 1, 2, 3, 1.
    TempData::MultipleHalloweenToken =
        TempData::MultipleHalloweenToken + 1 > MaxTokenMultiplier ? 1 : TempData::MultipleHalloweenToken + 1;
    SetText(txtOnOffMoreHalloweenToken, "Halloween x" + std::to_string(TempData::MultipleHalloweenToken));
}

void DEVTOOL::OnClickMasterPassToken() {
    // The same cycle as for the Halloween tokens, with its own counter; the caption is written
    // here, after the change, so it shows the value now in force.
    TempData::MultipleMasterPassToken =
        TempData::MultipleMasterPassToken + 1 > MaxTokenMultiplier ? 1 : TempData::MultipleMasterPassToken + 1;
    SetText(txtOnOffMoreMasterPassToken, "Masterpass x" + std::to_string(TempData::MultipleMasterPassToken));
}

bool DEVTOOL::IsPlayableVibration(int32_t amplitude, int64_t duration) {
    // An amplitude of -1 is accepted beside the range 1 to 255, so 0, -2 and 256 are refused. The
    // duration must be above 0 in either case.
    return (amplitude == -1 || (amplitude >= 1 && amplitude <= 255)) && duration > 0;
}

void DEVTOOL::OnClickBtnVibrate() {
    int32_t amplitude = 0;
    float frequency = 0.f;
    int64_t duration = 0;
    // The tests stop at the first failure, so the range check sees only values that were really
    // parsed. The frequency has to be a number but is not limited here.
    if (!platform::TryParseInt32(FieldText(inputFieldAmplitude), amplitude) ||
        !platform::TryParseSingle(FieldText(inputFieldFrequency), frequency) ||
        !platform::TryParseInt64(FieldText(inputFieldDuration), duration) ||
        !IsPlayableVibration(amplitude, duration)) {
        ShowTooltip("Number Only!");
        return;
    }
    SettingManager::Vibrate(amplitude, frequency, duration);
}

void DEVTOOL::OnClickBtnVibratePattern() {
    // All five values start at 0 and are filled by the parses, which run in order and stop at the
    // first failure; the range tests come last for that reason.
    int32_t amplitude = 0, num = 0, waitTime = 0;
    float frequency = 0.f;
    int64_t duration = 0;
    // A count below 1 or a negative wait would make a pattern of nothing or pulses closer than
    // their own length: refused like any other value the phone cannot play.
    if (!platform::TryParseInt32(FieldText(inputFieldAmplitude), amplitude) ||
        !platform::TryParseSingle(FieldText(inputFieldFrequency), frequency) ||
        !platform::TryParseInt64(FieldText(inputFieldDuration), duration) ||
        !platform::TryParseInt32(FieldText(inputFieldNum), num) ||
        !platform::TryParseInt32(FieldText(inputFieldWaitTime), waitTime) ||
        !IsPlayableVibration(amplitude, duration) || num < 1 || waitTime < 0) {
        // A refusal ends here, before the settings manager is asked for, so nothing is played with
        // part of the values.
        ShowTooltip("Number Only! - num is Int");
        return;
    }
    // The pattern is a call on the instance, so its existence is tested first; the single
    // vibration above goes through a static call instead.
    if (!SettingManager::HasInstance()) {
        platform::Debug::LogWarning("[DEVTOOL] no SettingManager: the pattern does not play");
        return;
    }
    SettingManager::Instance()->VibratePattern(amplitude, frequency, duration, num, waitTime, 0, true);
}

void DEVTOOL::ShowTooltip(const std::string& text) {
    // The tooltip service makes itself on demand: the first refusal of a run shows too.
    KitTooltipManager::Show(text, TooltipSeconds);
}

std::string DEVTOOL::FieldText(const platform::Ref<platform::InputField>& field) {
    // A missing field looks the same as one left empty, so callers need no null test, and the
    // number parsers refuse it like any other bad input.
    return field ? field->text() : std::string();
}
