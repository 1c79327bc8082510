/*
 * Carries balance overrides from the remote text to a loaded level in two stages that share
 * sessionConfig_. RebuildSessionCache replaces that config; Apply then runs at a level load, picks
 * an entry through ApplyEntry and leaves the outcome in lastResult_. A rebuild therefore has to
 * come before the loads that should see its values, and a stored snapshot that matches the load
 * takes precedence over them.
 */
#include "gameplay/level_data/LevelBalanceOverrideService.h"

#include <exception>
#include <optional>

#include "gameplay/level_data/LevelBalanceOverrideParser.h"
#include "gameplay/level_data/LevelBalanceOverrideSnapshot.h"
#include "gameplay/level_data/LevelBalanceOverrideValidator.h"
#include "gameplay/level_data/LevelDesignText.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/text/Format.h"
#include "remote_config/CV_Data.h"

void LevelBalanceOverrideService::RebuildSessionCache() {
    const std::optional<std::string> raw = CV_Data::GetStringData(LevelBalanceOverrideParser::RemoteKey);
    // The view points into raw, which lives until the parse is done. A key without a value becomes
    // an empty view, which Parse answers with the disabled config.
    sessionConfig_ = LevelBalanceOverrideParser::Parse(raw ? std::string_view(*raw) : std::string_view(), nullptr);
    for (const std::string& issue : sessionConfig_.Issues)
        platform::Debug::LogWarning(std::string(LogTag) + " " + issue);
    platform::Debug::Log(platform::Format("{0} session cache: enabled={1} version={2}", LogTag, sessionConfig_.Enabled,
                                          sessionConfig_.Version) +
                         platform::Format(" levels={0} issues={1}", static_cast<int64_t>(sessionConfig_.Levels.size()),
                                          static_cast<int64_t>(sessionConfig_.Issues.size())));
}

// An exception from ApplyEntry becomes an Invalid result instead of leaving this method, so
// lastResult_ describes this load either way. The closing log line reads the colours from the
// holder afterwards and so shows what is in force.
void LevelBalanceOverrideService::Apply(LevelRuviInfoHolder* holder, int32_t orderLevel) {
    if (!holder) return;
    try {
        lastResult_ = ApplyEntry(*holder, orderLevel);
    } catch (...) {
        // The template keeps its own balance; the level goes on.
        const std::string message = platform::ExceptionMessage(std::current_exception());
        BalanceOverrideResult failed;
        failed.PrefabName = PrefabNameOf(holder);
        failed.OrderLevel = orderLevel;
        failed.Status = BalanceOverrideStatus::Invalid;
        failed.Reason = "exception: " + message;
        lastResult_ = failed;
        platform::Debug::LogError(platform::Format("{0} Apply failed: {1}", LogTag, message));
    }
    platform::Debug::Log(platform::Format("{0} {1} level={2} randomColors=[{3}]", LogTag, lastResult_.PrefabName,
                                          orderLevel, DescribeColors(&holder->randomColorEntries)) +
                         " source=" + (lastResult_.ColorsFromRemote ? "remote" : "prefab"));
}

BalanceOverrideResult LevelBalanceOverrideService::ApplyEntry(LevelRuviInfoHolder& holder, int32_t orderLevel) {
    const std::string name = PrefabNameOf(&holder);
    const BalanceOverrideConfig& live = sessionConfig_;

    // A retry of the same level number and template keeps the entry of its first load.
    std::optional<BalanceOverrideEntry> entry;
    std::string version;
    bool fromSnapshot = false;
    const std::optional<LevelBalanceOverrideSnapshot> stored = LevelBalanceOverrideSnapshot::Load();
    // Both the level number and the name must match; otherwise the else branch picks the live
    // entry and saves a new snapshot.
    if (stored && stored->Matches(orderLevel, name)) {
        fromSnapshot = true;
        version = stored->version;
        // A snapshot without an entry also counts: if level 12 first loaded with no override and
        // the remote text gains one later, a retry still runs without it.
        if (stored->hasEntry) {
            BalanceOverrideEntry kept;
            std::string error;
            if (LevelBalanceOverrideParser::TryParseEntryJson(stored->entryJson, kept, error))
                entry = std::move(kept);
            else
                platform::Debug::LogWarning(std::string(LogTag) + " " + name + ": snapshot entry unreadable (" + error +
                                            "), no override");
        }
    } else {
        if (const BalanceOverrideEntry* current = live.GetEntry(name)) entry = *current;
        version = live.Version;
        // Saved before validation and even when there is no entry, so a retry repeats the first
        // choice. An entry refused below is stored too and is validated again on the retry.
        LevelBalanceOverrideSnapshot::Save(LevelBalanceOverrideSnapshot{
            orderLevel, name, entry.has_value(), entry ? entry->RawJson : std::string(), live.Version});
    }

    BalanceOverrideResult result;
    result.Version = version;
    result.PrefabName = name;
    result.OrderLevel = orderLevel;
    result.FromSnapshot = fromSnapshot;

    if (!entry) {
        // The snapshot does not record why an entry was absent, so a retry reports NoEntry even
        // where the first load reported Disabled or JsonError.
        if (fromSnapshot)
            result.Status = BalanceOverrideStatus::NoEntry;
        else if (live.JsonError)
            result.Status = BalanceOverrideStatus::JsonError;
        else
            result.Status = live.Enabled ? BalanceOverrideStatus::NoEntry : BalanceOverrideStatus::Disabled;
        return result;
    }

    // Taken before the override is applied, so the check runs against the template's own values.
    const LevelBalanceProfile profile = LevelBalanceProfile::FromHolder(holder);
    std::string reason;
    if (!LevelBalanceOverrideValidator::Validate(&*entry, &profile, reason)) {
        result.Status = BalanceOverrideStatus::Invalid;
        result.Reason = reason;
        platform::Debug::LogWarning(std::string(LogTag) + " " + name +
                                    ": bỏ override, dùng config prefab. Lý do: " + reason);
        return result;
    }
    holder.ApplyBalanceOverride(entry->Thresholds ? &*entry->Thresholds : nullptr,
                                entry->RandomColors ? &*entry->RandomColors : nullptr);
    result.Status = BalanceOverrideStatus::Applied;
    // Also true for colours kept by a snapshot. An entry with thresholds alone leaves it false,
    // and Apply logs the source as prefab.
    result.ColorsFromRemote = entry->RandomColors.has_value();
    platform::Debug::Log(platform::Format("{0} {1} level={2} applied version={3} fromSnapshot={4}", LogTag, name,
                                          orderLevel, version, fromSnapshot));
    return result;
}

std::string LevelBalanceOverrideService::PrefabNameOf(const LevelRuviInfoHolder* holder) {
    if (!holder) return {};
    std::string name = holder->RuviPrefabName();
    const std::string clone = "(Clone)";
    // The search resumes at the erased position, where the following text has moved up:
    // "Level12(Clone)(Clone)" is cut twice at 7 and gives "Level12". Trimming comes last, to
    // remove a space left in front of the suffix.
    for (size_t at = name.find(clone); at != std::string::npos; at = name.find(clone, at)) name.erase(at, clone.size());
    return LevelDesignText::Trim(name);
}

std::string LevelBalanceOverrideService::DescribeColors(const std::vector<ColorCountEntry>* colors) {
    if (!colors || colors->empty()) return "(none)";
    std::string text;
    for (const ColorCountEntry& color : *colors) {
        if (!text.empty()) text += ", ";
        text += platform::Format("{0} {1}", RuviColorName(color.color), color.count);
    }
    return text;
}

// Clears only the state in memory; the stored snapshot is not touched here, so a matching one
// still decides the next load.
void LevelBalanceOverrideService::Reset() {
    sessionConfig_ = BalanceOverrideConfig::Disabled();
    lastResult_ = BalanceOverrideResult{};
}
