/*
 * Turns stored override results and issue texts into verdicts with a reason. Balance maps the
 * result's status to an answer and searches the issues only when there was no entry. The two
 * progression verdicts run their checks from the strongest source to the weakest, and the first
 * that fits returns: saved snapshot, switched-off config, applied values, dropped entries,
 * problems of the whole set, then a plain "no entry". Moving a check changes which reason is
 * shown. Apart from the compiled patterns no state is kept between calls.
 */
#include "devtools/LevelOverrideDebugReport.h"

#include <algorithm>
#include <exception>
#include <string_view>

#include "framework/events/LevelModeType.h"
#include "gameplay/level_data/BalanceOverrideConfig.h"
#include "gameplay/level_data/ProgressionOverrideConfig.h"
#include "platform/engine/Debug.h"
#include "platform/text/Format.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/Regex.h"

namespace {

// Used both as a fallback reason and as the prefix by which IsEnabled recognises issue texts, so
// rewording it also changes which issues are found.
constexpr const char* kJsonError = "JSON lỗi";
constexpr const char* kSwitchedOff = "Config tắt (enabled=false hoặc rỗng)";

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The patterns accept digit runs of any length, so a captured number can still be too large for
// int32_t, for example 9999999999. Callers must check the return value before using the number.
bool ReadInt(const std::string& digits, int32_t& value) { return platform::TryParseInt32(digits, value); }

// A pattern built from names: the names come in escaped, yet a refused pattern (over the caps)
// must not fail the report, it matches nothing.
std::optional<platform::Regex> Built(const std::string& pattern) {
    try {
        return platform::Regex(pattern);
    } catch (const std::exception& error) {
        platform::Debug::LogWarning(std::string("[LevelOverrideDebug] pattern refused: ") + error.what());
        return std::nullopt;
    }
}

// Returns a pointer into the given vector, or null when nothing matches. It is valid only while
// that vector is unchanged, so callers copy the text into the reason at once.
const std::string* FirstMatching(const std::vector<std::string>& issues, const platform::Regex& pattern) {
    for (const std::string& issue : issues)
        if (pattern.IsMatch(issue)) return &issue;
    return nullptr;
}

// The range holds the index and has an id for it (a malformed range never throws here).
bool Holds(const ProgressionOrderRange& range, int32_t index) {
    // Contains is tested first so that the offset is not negative when it is cast to size_t. A
    // range [10, 14] with only three ids holds index 12 (offset 2) but not 13 (offset 3).
    return range.Contains(index) && static_cast<size_t>(index - range.From()) < range.LevelIds().size();
}

std::string ModeName(int32_t mode) { return LevelModeTypeName(mode); }

OverrideVerdict Undecided(std::string reason) { return {std::nullopt, std::move(reason)}; }
OverrideVerdict Yes(std::string reason) { return {true, std::move(reason)}; }
OverrideVerdict No(std::string reason) { return {false, std::move(reason)}; }

}  // namespace

const platform::Regex& LevelOverrideDebugReport::ApplyRangeIssue() {
    // A function-local static: the pattern is compiled on the first call and the same object is
    // returned afterwards.
    static const platform::Regex pattern(R"(^\[(\w+)\] order \[(\d+), (\d+)\]: (.*)$)");
    return pattern;
}

const platform::Regex& LevelOverrideDebugReport::ParseRangeIssue() {
    // The entry number is matched but not captured, so set, from and to stay groups 1 to 3 as in
    // ApplyRangeIssue, and Covers can read both. "[A] order[2]: range [5, 9] ..." gives A, 5 and
    // 9. A negative bound does not match, because \d+ takes no sign.
    static const platform::Regex pattern(R"(^\[(\w+)\] order(?:\[\d+\])?: (?:khoảng|range) \[(\d+), (\d+)\])");
    return pattern;
}

const platform::Regex& LevelOverrideDebugReport::SnapshotIssue() {
    static const platform::Regex pattern(R"(^snapshot index (\d+): (.*)$)");
    return pattern;
}

// ---------------------------------------------------------------- balance

OverrideVerdict LevelOverrideDebugReport::Balance(const BalanceOverrideConfig& config,
                                                  const BalanceOverrideResult* result, bool thresholdsFromScoring) {
    if (!result) return Undecided("Chưa vào level");
    switch (result->Status) {
        case BalanceOverrideStatus::NotLoaded:
            return Undecided("Chưa vào level");
        case BalanceOverrideStatus::Applied: {
            std::string reason = result->FromSnapshot
                                     ? "Vào lại (retry) cùng level: dùng lại entry đã lưu (version " +
                                           result->Version + ")"
                                     : "Có entry hợp lệ cho " + result->PrefabName;
            // The verdict stays "yes" when the scoring sheet replaces the thresholds, because the
            // random colours still come from the balance entry; the reason says so.
            if (thresholdsFromScoring)
                reason += ". Threshold đang bị User Scoring đè, màu Random vẫn lấy từ balance";
            return Yes(std::move(reason));
        }
        case BalanceOverrideStatus::Disabled:
            return No(kSwitchedOff);
        case BalanceOverrideStatus::Invalid:
            return No("Entry không hợp lệ với prefab: " + result->Reason);
        case BalanceOverrideStatus::JsonError:
            return No(config.Issues.empty() ? std::string(kJsonError) : config.Issues.front());
        // The one status that leaves the switch. The code below tells its three causes apart: a
        // retry that keeps an earlier "no entry", an entry dropped while parsing, and no entry at
        // all.
        case BalanceOverrideStatus::NoEntry:
            break;
    }
    // Must come before the issue search: on a retry the outcome was fixed at the first entry, so
    // the issues of the present config would not explain it.
    if (result->FromSnapshot)
        return No("Vào lại (retry) cùng level: lần vào đầu không có override, giữ nguyên dù remote đã đổi");
    // The colon right after the name forces a match on the full name. For Level_12, "levels[3]
    // Level_12: ..." and "Level_12: ..." match, while "Level_12_Hard: ..." does not.
    if (const auto pattern = Built(R"(^(?:levels\[\d+\] )?)" + platform::Regex::Escape(result->PrefabName) + ":"))
        if (const std::string* issue = FirstMatching(config.Issues, *pattern))
            return No("Entry bị loại khi parse: " + *issue);
    return No("Remote không có entry cho prefab " + result->PrefabName + " (khớp đúng tên, tính cả hậu tố)");
}

// ---------------------------------------------------------------- progression

bool LevelOverrideDebugReport::IsEnabled(const ProgressionOverrideConfig* config, std::string& reason) {
    // A true return also guarantees that config is not null. The reason is written only on false.
    if (config && config->Enabled) return true;
    if (config)
        for (const std::string& issue : config->Issues)
            if (StartsWith(issue, kJsonError)) {
                reason = issue;
                return false;
            }
    reason = kSwitchedOff;
    return false;
}

bool LevelOverrideDebugReport::TryGetSetIssue(const ProgressionOverrideConfig* config, const std::string& set,
                                              std::string& reason) {
    // The closing bracket is part of the tag, so set A does not pick up issues of a set named AB.
    const std::string tag = "[" + set + "]";
    // The targetSet issue is matched by prefix, the other two by their full text. An issue about a
    // single entry, such as "[A] order[2]: ...", therefore does not count as a problem of the
    // whole set. Issues are searched before Sets, so one is reported even if the set exists.
    if (config)
        for (const std::string& issue : config->Issues)
            if (StartsWith(issue, tag + " targetSet") || issue == tag + " order: không phải mảng, bỏ" ||
                issue == tag + " difficulty: không phải mảng, bỏ") {
                reason = issue;
                return true;
            }
    if (config && config->Sets.contains(set)) return false;
    reason = "Remote không có entry cho bộ " + set + " (bộ đang chơi)";
    return true;
}

bool LevelOverrideDebugReport::Covers(const platform::RegexMatch& match, int32_t index) {
    int32_t from = 0;
    int32_t to = 0;
    if (!ReadInt(match.Group(2).value, from) || !ReadInt(match.Group(3).value, to)) return false;
    // Both ends are inclusive: [5, 9] covers 5 and 9. A range with from above to covers nothing.
    return index >= from && index <= to;
}

std::string LevelOverrideDebugReport::Change(const ProgressionApplyResult& result, int32_t index, int32_t levelId) {
    // The base ids are keyed by order index, not by level id. With base 12 at this index, level 40
    // gives "12 → 40" and level 12 gives the "same as base" form.
    const auto base = result.OriginalLevelIds.find(index);
    if (base == result.OriginalLevelIds.end()) return std::to_string(levelId);
    if (base->second == levelId) return platform::Format("{0} (trùng gốc)", levelId);
    return platform::Format("{0} → {1}", base->second, levelId);
}

OverrideVerdict LevelOverrideDebugReport::ProgressionOrder(const ProgressionOverrideConfig* config,
                                                           const ProgressionApplyResult* result, int32_t index) {
    if (!result) return Undecided("Chưa dựng cache order (GeneralConfig chưa map)");
    const std::string& set = result->ActiveSet;

    // An unusable saved position explains the result better than anything in the config, so it is
    // checked first. "snapshot index 7: ..." answers only for index 7, with its message as the
    // reason.
    for (const std::string& issue : result->Issues) {
        const platform::RegexMatch match = SnapshotIssue().Match(issue);
        int32_t at = 0;
        if (match.Success() && ReadInt(match.Group(1).value, at) && at == index) return No(match.Group(2).value);
    }
    // Checked before IsEnabled, so a range held by the snapshot still gives "yes" after the remote
    // config is switched off. Holds also makes sure there is an id for LevelIdAt to return.
    if (result->SnapshotRange && Holds(*result->SnapshotRange, index))
        return Yes(platform::Format("Từ snapshot khoảng {0} (khóa từ lúc vào khoảng): levelId {1}",
                                    result->SnapshotRange->ToString(),
                                    Change(*result, index, result->SnapshotRange->LevelIdAt(index))));

    std::string reason;
    // Past this line config is not null, which the loop over config->Issues further down relies
    // on.
    if (!IsEnabled(config, reason)) return No(reason);

    for (const ProgressionOrderRange& range : result->AppliedRanges)
        if (Holds(range, index))
            return Yes(platform::Format("Khoảng {0} của remote: levelId {1}", range.ToString(),
                                        Change(*result, index, range.LevelIdAt(index))));
    // These ranges were refused when the config was applied; the loop after this one handles those
    // dropped earlier, while parsing.
    for (const std::string& issue : result->Issues) {
        const platform::RegexMatch match = ApplyRangeIssue().Match(issue);
        if (match.Success() && match.Group(1).value == set && Covers(match, index)) return No(match.Group(4).value);
    }
    int32_t unplaced = 0;
    for (const std::string& issue : config->Issues) {
        const platform::RegexMatch match = ParseRangeIssue().Match(issue);
        if (match.Success()) {
            if (match.Group(1).value == set && Covers(match, index)) return No("Khoảng bị loại khi parse: " + issue);
        } else if (StartsWith(issue, "[" + set + "] order")) {
            // An order issue of this set without a readable range cannot be tied to an index. It
            // is only counted, and the number is added to the final reason as a hint.
            ++unplaced;
        }
    }
    if (TryGetSetIssue(config, set, reason)) return No(reason);
    const std::string unknown =
        unplaced >= 1 ? platform::Format(" ({0} khoảng bị loại không rõ vị trí, xem log [LevelProgression])", unplaced)
                      : std::string();
    return No(platform::Format("Không có khoảng order nào của bộ {0} chứa index {1}{2}", set, index, unknown));
}

OverrideVerdict LevelOverrideDebugReport::ProgressionDifficulty(const ProgressionOverrideConfig* config,
                                                                const ProgressionApplyResult* result,
                                                                int32_t levelId) {
    if (!result) return Undecided("Chưa dựng cache độ khó (GeneralConfig chưa map)");
    const std::string& set = result->ActiveSet;

    // For the level it was saved for, the held difficulty decides before the remote config is
    // looked at. The verdict is "yes" only if the base mode is known and differs: base 1 and held
    // 2 give "yes", base 1 and held 1 give "no".
    if (result->DifficultySnapshot && result->DifficultySnapshot->levelId == levelId) {
        const LevelDifficultySnapshot& held = *result->DifficultySnapshot;
        const auto base = result->OriginalDifficulty.find(levelId);
        const bool changed = base != result->OriginalDifficulty.end() && base->second != held.mode;
        // base is dereferenced only when changed is true, which implies that it was found.
        const std::string modes = changed ? platform::Format("{0} → {1}", ModeName(base->second), ModeName(held.mode))
                                          : ModeName(held.mode);
        const std::string version = held.version.empty() ? std::string("-") : held.version;
        return {changed, "Giữ độ khó đã dùng lúc vào level (" + modes + ", version " + version +
                             "), remote chỉ được đọc lại khi sang level mới"};
    }

    std::string reason;
    if (!IsEnabled(config, reason)) return No(reason);

    const auto applied = std::find_if(result->AppliedDifficulty.begin(), result->AppliedDifficulty.end(),
                                      [levelId](const auto& entry) { return entry.first == levelId; });
    if (applied != result->AppliedDifficulty.end()) {
        const auto base = result->OriginalDifficulty.find(levelId);
        const std::string baseName = base != result->OriginalDifficulty.end() ? ModeName(base->second) : "?";
        // Here "yes" means that a remote entry was applied to this level, even if both mode names
        // are the same.
        return Yes(platform::Format("Remote: {0} → {1}", baseName, LevelModeTypeName(applied->second)));
    }
    // The word boundary after the id keeps level 12 from matching an issue about levelId 123. The
    // part between "difficulty" and "levelId" is left open, so an entry number may stand there.
    const std::string pattern =
        R"(^\[)" + platform::Regex::Escape(set) + R"(\] difficulty.*\blevelId )" + std::to_string(levelId) + R"(\b)";
    if (const auto built = Built(pattern))
        if (const std::string* issue = FirstMatching(config->Issues, *built))
            return No("Entry bị loại khi parse: " + *issue);
    if (TryGetSetIssue(config, set, reason)) return No(reason);
    return No(platform::Format("Không có entry difficulty cho levelId {0} trong bộ {1}", levelId, set));
}
