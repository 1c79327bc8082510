/*
 * Shows the raw state behind the level overrides and offers a button that deletes the saved
 * snapshots. Build creates the card, the buttons and the feedback label; WriteStatus replaces the
 * card's text with a fresh BuildStatusText. The progression part has two sources that can
 * disagree: the stored snapshot and the result cached for this session. Clearing touches only the
 * stored side, so after a clear the page can show an empty snapshot above an unchanged cache.
 */
#include "devtools/LevelProgressionDevPanel.h"

#include <optional>
#include <vector>

#include "framework/kit/KitConfigManager.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "gameplay/level_data/LevelBalanceOverrideService.h"
#include "gameplay/level_data/LevelDifficultySnapshot.h"
#include "gameplay/level_data/LevelProgressionOverrideState.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "platform/engine/GameObject.h"
#include "platform/text/Format.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"

namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

void Line(std::string& out, const std::string& line) {
    out += line;
    out += '\n';
}

template <class T, class F>
std::string Join(const std::vector<T>& items, F&& text) {
    std::string out;
    for (const T& item : items) {
        // The separator goes before each item after the first, so {5, 8} gives "5, 8" and an empty
        // list gives an empty string.
        if (!out.empty()) out += ", ";
        out += text(item);
    }
    return out;
}

// Passed to Join by name. std::to_string is overloaded, so the template could not deduce which
// version is meant.
std::string Number(int32_t value) { return std::to_string(value); }

// The text goes in unescaped, so pass fixed strings only, as the callers here do; remote or saved
// values need DevPanelKit::Escape first.
std::string Muted(const char* text) { return "<color=" + std::string(DevPanelKit::Muted) + ">" + text + "</color>"; }

// The loaded level's holder: the scene's level manager, found by a scene search.
LevelRuviInfoHolder* LoadedHolder() {
    GameManager* manager = GameManager::Instance();
    // The scene search runs only if no instance is registered. Null is returned both without a
    // manager and when the manager has no level loaded.
    if (!manager) manager = platform::FindObjectOfType<GameManager>();
    return manager ? manager->CurrentLevelHolder() : nullptr;
}

}  // namespace

LevelProgressionDevPanel::LevelProgressionDevPanel() : kit_(*this, DevPanelKind::LevelProgression, Title) {
    kit_.SetBuilder([this] { Build(); });
    kit_.SetRefresher([this] { WriteStatus(); });
}

void LevelProgressionDevPanel::Build() {
    const DevPanelPalette& colours = kit_.palette();
    platform::RectTransform* content = kit_.CreateScrollArea("ContentScroll", {0, 300}, {880, 1120});
    _statusText = kit_.CreateCard(*content, "StatusCard", 28);
    const platform::Vector2 size{410, 80};
    // The palette may leave a button colour unset, in which case the hex value is used. The two
    // buttons are 430 apart and 410 wide, which leaves a gap of 20.
    kit_.CreateButton("BtnRefresh", "Refresh", {-215, -320}, size, [this] { RefreshStatus(); },
                      colours.neutralButton.value_or(DevPanelKit::Hex("23344E", 1)));
    kit_.CreateButton("BtnClearSnapshot", "Clear snapshot", {215, -320}, size, [this] { OnClickClearSnapshot(); },
                      colours.dangerButton.value_or(DevPanelKit::Hex("B92B2B", 1)));
    platform::Text* feedback = kit_.CreateText("Feedback", "", {0, -430}, {840, 80}, 30);
    feedback->SetAlignment(platform::TextAlignment::Top);
    // With top alignment and overflow, a message longer than the box runs on below it instead of
    // being cut off.
    feedback->SetOverflowMode(platform::TextOverflowMode::Overflow);
    _feedbackText = feedback;
    kit_.SetFeedbackLabel(feedback);
}

void LevelProgressionDevPanel::WriteStatus() {
    // Does nothing until Build has created the card.
    if (platform::Text* text = _statusText.Get()) text->SetText(BuildStatusText());
}

std::string LevelProgressionDevPanel::BuildStatusText() {
    std::string out;
    AppendBalance(out);
    Line(out, "");
    Line(out, "<b><color=" + std::string(DevPanelKit::Purple) + ">======== PROGRESSION OVERRIDE ========</color></b>");
    AppendProgression(out);
    return out;
}

void LevelProgressionDevPanel::AppendBalance(std::string& out) {
    const BalanceOverrideConfig& config = LevelBalanceOverrideService::SessionConfig();
    const BalanceOverrideResult& result = LevelBalanceOverrideService::LastResult();
    Line(out, "<b><color=" + std::string(DevPanelKit::Purple) + ">======== BALANCE OVERRIDE ========</color></b>");
    Line(out, platform::Format("Session: enabled={0} version={1} levels={2}", TrueFalse(config.Enabled),
                               DevPanelKit::Value(config.Version), static_cast<int64_t>(config.Levels.size())));
    const LevelRuviInfoHolder* holder = LoadedHolder();
    // Both conditions are needed: the lines below print the result and also read thresholds and
    // colours from the holder.
    if (!holder || result.Status == BalanceOverrideStatus::NotLoaded) {
        Line(out, Muted("No level loaded"));
    } else {
        Line(out, platform::Format("Prefab: {0} (level {1})", DevPanelKit::Escape(result.PrefabName), result.OrderLevel));
        // Only Applied is shown in green; the other statuses that get here, a switched-off config
        // among them, are orange.
        const std::string_view colour =
            result.Status == BalanceOverrideStatus::Applied ? DevPanelKit::Green : DevPanelKit::Orange;
        Line(out, platform::Format("Status: <color={0}>{1}</color>  FromSnapshot: {2}", colour,
                                   BalanceOverrideStatusName(result.Status), TrueFalse(result.FromSnapshot)));
        Line(out, "Version used: " + DevPanelKit::Value(result.Version));
        if (!result.Reason.empty()) Line(out, "Reason: " + DevPanelKit::Escape(result.Reason));
        // Read from the loaded holder, so these are the thresholds the level has now, not those
        // written in the override entry. The flag tells whether they came from the scoring sheet.
        Line(out, "Thresholds: " + Join(holder->boxSpawnThresholds, Number) + "  (Scoring sheet: " +
                      TrueFalse(holder->ThresholdsFromScoringSheet) + ")");
        Line(out, "Random colors: " +
                      DevPanelKit::Escape(LevelBalanceOverrideService::DescribeColors(&holder->randomColorEntries)) +
                      "  (source: " + (result.ColorsFromRemote ? "remote" : "prefab") + ")");
    }
    // Outside the branch on purpose: parse issues belong to the session config and are listed even
    // when no level is loaded.
    Line(out, platform::Format("<b>ISSUES ({0})</b>", static_cast<int64_t>(config.Issues.size())));
    for (const std::string& issue : config.Issues) Line(out, "- " + DevPanelKit::Escape(issue));
}

void LevelProgressionDevPanel::AppendProgression(std::string& out) {
    Line(out, "<b><color=" + std::string(DevPanelKit::Teal) + ">SNAPSHOT</color></b>");
    const GameData* data = GameData::Instance();
    // A missing player record and a record without a snapshot look the same here, both shown as
    // "(none)".
    const LevelProgressionSnapshot* snapshot = data ? data->GetLevelProgressionSnapshot() : nullptr;
    if (snapshot) {
        Line(out, "Set: " + DevPanelKit::Escape(snapshot->targetSet));
        Line(out, platform::Format("Range: [{0}, {1}]", snapshot->from, snapshot->to));
        Line(out, "Version: " + DevPanelKit::Value(snapshot->version));
        Line(out, "LevelIds: " + Join(snapshot->levelIds, Number));
    } else {
        Line(out, Muted("(none)"));
    }
    // Loaded separately from the progression snapshot, so either can exist without the other.
    // OnClickClearSnapshot has to check both for the same reason.
    const std::optional<LevelDifficultySnapshot> difficulty = LevelDifficultySnapshot::Load();
    Line(out, "Difficulty: " + (difficulty ? DevPanelKit::Escape(difficulty->ToString()) : Muted("(none)")));
    Line(out, "");
    Line(out, "<b><color=" + std::string(DevPanelKit::Orange) + ">SESSION CACHE</color></b>");

    const std::optional<ProgressionApplyResult>& current = LevelProgressionOverrideState::Current();
    if (!current) {
        Line(out, Muted("Not applied yet"));
        // Everything below reads the cached result, so the page ends here without one, and the
        // ISSUES block is left out too.
        return;
    }
    // The set id comes from the remote value: escaped like every other value.
    Line(out, "Active set: " + DevPanelKit::Value(current->ActiveSet));
    GeneralConfig* general = nullptr;
    // Stays empty if the general config is not available. The table is asked from that config
    // while the active set above comes from the cache, so the two lines can be compared.
    std::optional<std::string> orderTable;
    if (KitConfigManager::TryGet<GeneralConfig>(general) && general) orderTable = general->ActiveOrderSetId();
    Line(out, "Order table: " + DevPanelKit::Value(orderTable));
    Line(out, "Version: " + DevPanelKit::Value(current->Version));
    Line(out, platform::Format("Current index at map: {0}", current->CurrentIndex));
    Line(out, std::string("Snapshot applied: ") + TrueFalse(current->SnapshotApplied));
    Line(out, platform::Format("Ranges ({0}):", static_cast<int64_t>(current->AppliedRanges.size())));
    for (const ProgressionOrderRange& range : current->AppliedRanges)
        Line(out, "  " + range.ToString() + " = " + Join(range.LevelIds(), Number));
    std::string difficulties;
    for (const auto& [levelId, mode] : current->AppliedDifficulty) {
        if (!difficulties.empty()) difficulties += ", ";
        difficulties += std::to_string(levelId) + "=" + LevelModeTypeName(mode);
    }
    Line(out, platform::Format("Difficulty ({0}): ", static_cast<int64_t>(current->AppliedDifficulty.size())) +
                  difficulties);
    Line(out, "");
    const std::vector<std::string>& parseIssues = LevelProgressionOverrideState::ParseIssues();
    // The count covers both lists printed below, parser issues first and then those from applying:
    // 2 and 3 give "ISSUES (5)" followed by five lines.
    Line(out, platform::Format("<b><color={0}>ISSUES ({1})</color></b>", DevPanelKit::Red,
                               static_cast<int64_t>(parseIssues.size() + current->Issues.size())));
    for (const std::string& issue : parseIssues) Line(out, "- " + DevPanelKit::Escape(issue));
    for (const std::string& issue : current->Issues) Line(out, "- " + DevPanelKit::Escape(issue));
}

void LevelProgressionDevPanel::OnClickClearSnapshot() {
    const std::optional<LevelDifficultySnapshot> difficulty = LevelDifficultySnapshot::Load();
    if (GameData* data = GameData::Instance()) {
        // With a player record there is nothing to clear only if both snapshots are missing; one
        // of them is enough to go on.
        if (!data->GetLevelProgressionSnapshot() && !difficulty) {
            SetFeedback("No snapshot to clear", true);
            return;
        }
        // Saving an empty optional is how the difficulty snapshot is removed. It is done even if
        // only the progression snapshot exists.
        LevelDifficultySnapshot::Save(std::nullopt);
        data->ClearLevelProgressionSnapshot();
    } else {
        // Without a player record the difficulty snapshot can still be removed, as it is loaded
        // and saved without going through GameData.
        if (!difficulty) {
            SetFeedback("No snapshot to clear", true);
            return;
        }
        LevelDifficultySnapshot::Save(std::nullopt);
    }
    // Reads the stored snapshots again so the card shows them as gone. The session cache is not
    // touched, so its section stays as it was, which the message explains.
    RefreshStatus();
    SetFeedback("Snapshot cleared (cache of this session unchanged, restart to re-apply)");
}
