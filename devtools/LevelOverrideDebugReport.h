#pragma once
// Verdicts on the remote level overrides for the level in play: did the balance entry apply to
// its template, and did the progression override decide the level played at this position and
// its difficulty. Pure reads of the override values and the issue texts their parsers and
// appliers wrote; nothing here changes them.
//
// Issue texts come from remote values: they reach the patterns only through the platform's
// regex, whose input is length-capped (an over-long text simply does not match), and names put
// into a pattern are escaped first.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {
class Regex;
class RegexMatch;
}  // namespace platform

struct BalanceOverrideConfig;
struct BalanceOverrideResult;
struct ProgressionApplyResult;
struct ProgressionOverrideConfig;

struct OverrideVerdict {
    // Yes, no, or undecided (none).
    std::optional<bool> Applied;
    std::string Reason;
};

class LevelOverrideDebugReport {
  public:
    // "[set] order [from, to]: message" of the applier (groups: set, from, to, message).
    static const platform::Regex& ApplyRangeIssue();
    // "[set] order[n]: range [from, to]..." or "[set] order: khoảng [from, to]..." of the parser
    // (groups: set, from, to).
    static const platform::Regex& ParseRangeIssue();
    // "snapshot index n: message" of a saved range no longer usable there (groups: index, message).
    static const platform::Regex& SnapshotIssue();

    // result: the last balance result (none counts as not loaded).
    static OverrideVerdict Balance(const BalanceOverrideConfig& config, const BalanceOverrideResult* result,
                                   bool thresholdsFromScoring);
    // config and result may be missing (no override parsed, the order not mapped yet).
    static OverrideVerdict ProgressionOrder(const ProgressionOverrideConfig* config,
                                            const ProgressionApplyResult* result, int32_t index);
    static OverrideVerdict ProgressionDifficulty(const ProgressionOverrideConfig* config,
                                                 const ProgressionApplyResult* result, int32_t levelId);

    // True when a config exists and is on; else false with the first "JSON lỗi" issue, or the
    // switched-off reason.
    static bool IsEnabled(const ProgressionOverrideConfig* config, std::string& reason);
    // True with the issue that dropped the set's entry, or with the missing-entry reason when the
    // config has no such set; false when the set is there.
    static bool TryGetSetIssue(const ProgressionOverrideConfig* config, const std::string& set, std::string& reason);
    // The match's range (groups 2 and 3) holds the index; false when they do not read as numbers.
    static bool Covers(const platform::RegexMatch& match, int32_t index);
    // "{id} (trùng gốc)" when the override kept the base id, "{base} → {id}" when it replaced it,
    // the id alone for a position the override never touched.
    static std::string Change(const ProgressionApplyResult& result, int32_t index, int32_t levelId);
};
