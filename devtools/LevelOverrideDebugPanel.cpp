/*
 * Renders a status card that says whether the remote overrides took effect on the level in play,
 * and why. The constructor hands the kit a builder and a refresher, and the engine callbacks only
 * forward to the kit, which runs them. Each refresh rebuilds the whole text: BuildStatusText looks
 * up the current level, then passes one string through the append methods. These print the config
 * lines themselves and take the verdicts from LevelOverrideDebugReport.
 */
#include "devtools/LevelOverrideDebugPanel.h"

#include <optional>

#include "framework/kit/KitConfigManager.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "gameplay/level_data/LevelBalanceOverrideService.h"
#include "gameplay/level_data/LevelProgressionOverrideState.h"
#include "gameplay/level_data/ProgressionOverrideConfig.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "platform/engine/GameObject.h"
#include "platform/text/Format.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using Kit = DevPanelKit;

void Line(std::string& sb, const std::string& line) {
    sb += line;
    sb += '\n';
}

std::string ConfigLine(bool enabled, const std::string& version) {
    return platform::Format("Config: enabled={0} · version={1}", enabled ? "True" : "False", Kit::Value(version));
}

}  // namespace

LevelOverrideDebugPanel::LevelOverrideDebugPanel() : kit_(*this, DevPanelKind::LevelOverrideDebug, Title) {
    // Both callbacks capture this, so they hold only while the panel stays at the same address;
    // kit_ is a member of the panel they point to.
    kit_.SetBuilder([this] { Build(); });
    kit_.SetRefresher([this] {
        if (platform::Text* status = _statusText.Get()) status->SetText(BuildStatusText());
    });
}

void LevelOverrideDebugPanel::Awake() { kit_.BuildUI(); }
void LevelOverrideDebugPanel::OnEnable() { kit_.OnShow(); }
void LevelOverrideDebugPanel::OnDisable() { kit_.OnHide(); }

void LevelOverrideDebugPanel::Build() {
    platform::RectTransform* content = kit_.CreateScrollArea("ContentScroll", {0, 300}, {880, 1120});
    _statusText = kit_.CreateCard(*content, "StatusCard", 30);
    kit_.CreateButton("BtnRefresh", "Refresh", {0, -320}, {410, 80}, [this] { RefreshStatus(); },
                      *kit_.palette().neutralButton);
}

std::string LevelOverrideDebugPanel::BuildStatusText() {
    // Searched again on each call, so no manager or holder pointer is kept between refreshes. A
    // missing manager and a manager without a holder both count as being outside a level.
    const GameManager* game = platform::FindObjectOfType<GameManager>();
    const LevelRuviInfoHolder* holder = game ? game->CurrentLevelHolder() : nullptr;
    const bool inLevel = holder != nullptr;

    std::string sb;
    Line(sb, "<b><color=#67E8F9>LEVEL ĐANG VÀO</color></b>");
    int32_t index = 0;
    int32_t levelId = 0;
    if (inLevel) {
        // The order verdict is looked up by this index and the difficulty verdict by the level id.
        // Outside a level both stay 0, and AppendProgression returns before it reads them.
        index = TempData::GetOrderIndex(game->CurrentLevel());
        levelId = game->RealCurrentLevel();
        Line(sb, platform::Format("Level {0} · index {1} · levelId {2}", game->CurrentLevel(), index, levelId));
        Line(sb, "Prefab: " + Kit::Escape(LevelBalanceOverrideService::PrefabNameOf(holder)));
    } else {
        Line(sb, "<color=" + std::string(Muted) + ">Chưa vào level</color>");
    }
    Line(sb, "");
    AppendBalance(sb, holder);
    Line(sb, "");
    AppendProgression(sb, inLevel, index, levelId);
    return sb;
}

void LevelOverrideDebugPanel::AppendBalance(std::string& sb, const LevelRuviInfoHolder* holder) {
    const BalanceOverrideConfig& config = LevelBalanceOverrideService::SessionConfig();
    Line(sb, "<b><color=#C084FC>BALANCE</color></b>  <size=80%>level_balance_overrides</size>");
    Line(sb, ConfigLine(config.Enabled, config.Version));
    // The config line above needs no level. The rest reads the threshold flag and the colour list
    // from the holder, so it stops here without one.
    if (!holder) return;
    const BalanceOverrideResult& result = LevelBalanceOverrideService::LastResult();
    AppendVerdict(sb, "Áp dụng",
                  LevelOverrideDebugReport::Balance(config, &result, holder->ThresholdsFromScoringSheet));
    Line(sb, "Màu Random hiện tại: " +
                 Kit::Escape(LevelBalanceOverrideService::DescribeColors(&holder->randomColorEntries)) + " <color=" +
                 Muted + ">(từ " + (result.ColorsFromRemote ? "remote" : "prefab") + ")</color>");
}

void LevelOverrideDebugPanel::AppendProgression(std::string& sb, bool inLevel, int32_t index, int32_t levelId) {
    const std::optional<ProgressionOverrideConfig>& config = LevelProgressionOverrideState::Config();
    const std::optional<ProgressionApplyResult>& current = LevelProgressionOverrideState::Current();
    Line(sb, "<b><color=#F1A43C>PROGRESSION</color></b>  <size=80%>level_progression_overrides</size>");
    // The active set is a remote set id: escaped like every other value.
    Line(sb, ConfigLine(config && config->Enabled, config ? config->Version : std::string()) +
                 " · bộ đang chơi: " +
                 Kit::Value(current ? std::optional<std::string_view>(current->ActiveSet) : std::nullopt));
    if (!inLevel) return;
    // The report takes null for a missing value, so empty optionals become null pointers. They
    // point into the optionals bound above and are used only within this call.
    const ProgressionOverrideConfig* configRead = config ? &*config : nullptr;
    const ProgressionApplyResult* result = current ? &*current : nullptr;
    AppendVerdict(sb, "Order", LevelOverrideDebugReport::ProgressionOrder(configRead, result, index));
    AppendVerdict(sb, "Độ khó (đang " + CurrentMode(levelId) + ")",
                  LevelOverrideDebugReport::ProgressionDifficulty(configRead, result, levelId));
}

void LevelOverrideDebugPanel::AppendVerdict(std::string& sb, const std::string& label, const OverrideVerdict& verdict) {
    // The first test asks whether there is an answer, not whether it is true: a "no" verdict holds
    // false, passes this test and is told apart by the second one.
    Line(sb, label + ": " + (!verdict.Applied ? Unknown : *verdict.Applied ? Yes : No));
    // The reason can quote issue texts that come from remote values, so it is escaped; the markup
    // around it is the panel's own.
    Line(sb, "<color=" + std::string(Muted) + ">Lý do:</color> " + Kit::Escape(verdict.Reason));
}

std::string LevelOverrideDebugPanel::CurrentMode(int32_t levelId) {
    GeneralConfig* config = nullptr;
    // A failed lookup and a lookup that leaves the pointer null are treated alike, so config can
    // be dereferenced below.
    if (!KitConfigManager::TryGet(config) || !config) return "?";
    const GeneralConfig::LevelData* level = config->GetLevelData(levelId);
    return level ? LevelModeTypeName(level->LevelModeType()) : std::string("?");
}
