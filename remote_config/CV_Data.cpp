/*
 * Answers typed reads of remote values from the device store, with the default of the key's table
 * row as fallback. The row is looked up first, so a key without one gives 0, false or nothing even
 * when the store holds a value under it. Number and switch answers are also kept in process-wide
 * maps, stamped with the table revision and store stamp they were read under; once either moves,
 * the next read goes back to row and store. The ad-display counters bypass both the table and the
 * kept answers.
 */
#include "remote_config/CV_Data.h"

#include <cctype>
#include <charconv>
#include <string>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/store/DeviceStore.h"
#include "remote_config/CV_Utils.h"
#include "remote_config/FirebaseManager.h"

namespace {

platform::DeviceStore* Store() {
    return platform::Engine::CurrentStore();
}

const RemoteConfigData* FindRow(std::string_view key) {
    FirebaseManager* manager = FirebaseManager::Instance();
    // Having no manager counts as having no row, so both cases end in the same warning and a null
    // result.
    const RemoteConfigData* row = manager ? manager->GetRemoteConfigData(key) : nullptr;
    if (!row) {
        CV_Utils::Log("Fetching Remote Config Data Key " + std::string(key) + " not found!",
                      platform::LogType::Warning);
    }
    return row;
}

// The features ask their switches every frame: a number read stays the answer while its source
// stays. Only reads that found their row and a readable default are kept, so a missing row or a
// broken default is logged on every read as before.
using Source = CV_Data::ReadSource;

// For switches the value is the raw integer, compared with 1 only when it is returned.
struct KeptRead {
    Source source;
    int32_t value = 0;
};
using KeptReads = std::unordered_map<std::string, KeptRead, CV_RemoteConfig::NameHash, std::equal_to<>>;
// Made on first use: a read may come from another unit's start-up.
struct AllKept {
    // Numbers and switches need separate maps because one key can answer differently: with default
    // "5" and no stored copy, the number read gives 5 and the switch read falls back to 0.
    KeptReads ints;
    KeptReads bools;
};
AllKept& Reads() {
    static AllKept kept;
    return kept;
}

const KeptRead* Kept(const KeptReads& reads, std::string_view key, const Source& source) {
    const auto found = reads.find(key);
    // An entry from another source counts as a miss and stays in place until Keep overwrites it.
    return found != reads.end() && found->second.source == source ? &found->second : nullptr;
}

void Keep(KeptReads& reads, std::string_view key, const Source& source, int32_t value) {
    const auto found = reads.find(key);
    if (found != reads.end())
        found->second = {source, value};
    else
        reads.emplace(std::string(key), KeptRead{source, value});
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

}  // namespace

CV_Data::ReadSource CV_Data::CurrentSource() {
    FirebaseManager* manager = FirebaseManager::Instance();
    const CV_RemoteConfig* table = manager ? manager->Table() : nullptr;
    platform::DeviceStore* store = Store();
    // A missing table or store gives 0. Table revisions start at 1, so an answer kept without a
    // table is not mistaken for one read from a table.
    return {table ? table->Revision() : 0, store ? store->ChangeStamp() : 0};
}

int32_t CV_Data::ParseDefaultInt(std::string_view text) {
    std::string_view digits = Trim(text);
    // std::from_chars takes a minus sign but no plus sign, so the plus is dropped first: " +42 "
    // gives 42.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    int32_t value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The parse must use up the whole text: "12x" stops early and "3000000000" overflows 32 bits,
    // and both throw.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
        throw platform::FormatException("The remote default '" + std::string(text) +
                                        "' is not a whole number.");
    }
    return value;
}

bool CV_Data::ParseDefaultBool(std::string_view text) {
    // Blanks are not trimmed here, so "true " with its five characters is false.
    if (text.size() != 4) return false;
    const char* word = "true";
    for (size_t i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
    return true;
}

int32_t CV_Data::GetIntData(std::string_view key) {
    // Taken before the row and store are read: if either changes meanwhile, the answer is kept
    // under the old stamp and the next read misses it.
    const Source source = CV_Data::CurrentSource();
    if (const KeptRead* kept = Kept(Reads().ints, key, source)) return kept->value;
    const RemoteConfigData* row = FindRow(key);
    if (!row) return 0;
    int32_t fallback = 0;
    bool keep = true;
    try {
        fallback = ParseDefaultInt(row->DefaultValue);
    } catch (const platform::FormatException& e) {
        // A table error must not stop the feature that reads it: 0 stands for the default.
        CV_Utils::Log(
            "Remote Config default of " + std::string(key) + " is broken (" + e.what() + "); using 0 instead",
            platform::LogType::Error);
        keep = false;
    }
    auto* store = Store();
    // A stored integer wins even over a broken default: default "abc" with 7 stored logs the error
    // and returns 7.
    const int32_t value = store ? store->GetInt(key, fallback) : fallback;
    if (keep) Keep(Reads().ints, key, source, value);
    return value;
}

bool CV_Data::GetBoolData(std::string_view key) {
    const Source source = CV_Data::CurrentSource();
    if (const KeptRead* kept = Kept(Reads().bools, key, source)) return kept->value == 1;
    const RemoteConfigData* row = FindRow(key);
    if (!row) return false;
    const int32_t fallback = ParseDefaultBool(row->DefaultValue) ? 1 : 0;
    auto* store = Store();
    const int32_t value = store ? store->GetInt(key, fallback) : fallback;
    Keep(Reads().bools, key, source, value);
    // Only 1 means true; a stored 2 reads as false.
    return value == 1;
}

void CV_Data::ForgetKeptReads() {
    Reads().ints.clear();
    Reads().bools.clear();
}

std::optional<std::string> CV_Data::GetStringData(std::string_view key) {
    const RemoteConfigData* row = FindRow(key);
    if (!row) return std::nullopt;
    auto* store = Store();
    return store ? store->GetString(key, row->DefaultValue) : row->DefaultValue;
}

int32_t CV_Data::AFInterDisplayedTime() {
    auto* store = Store();
    return store ? store->GetInt(AFInterDisplayedTimeKey, 0) : 0;
}

void CV_Data::SetAFInterDisplayedTime(int32_t value) {
    // Without a store the new count is dropped, and the getter goes on answering 0.
    if (auto* store = Store()) store->SetInt(AFInterDisplayedTimeKey, value);
}

int32_t CV_Data::AFRewardedDisplayedTime() {
    auto* store = Store();
    return store ? store->GetInt(AFRewardedDisplayedTimeKey, 0) : 0;
}

void CV_Data::SetAFRewardedDisplayedTime(int32_t value) {
    if (auto* store = Store()) {
        store->SetInt(AFRewardedDisplayedTimeKey, value);
        store->Flush();
    }
}
