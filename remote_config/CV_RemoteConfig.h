#pragma once
// The default table of remote values, a configuration asset at "RemoteConfig/RemoteConfigData"
// (resources/RemoteConfig/RemoteConfigData.json; the format is described in the README there).
// Row order is the order fetched values are copied and logged in.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/ScriptableObject.h"
#include "platform/json/Record.h"

struct RemoteConfigData {
    enum class DATA_TYPE : int32_t { NUMBER = 0, BOOLEAN = 1, STRING = 2 };

    // The remote key, also the device-store key of its copy.
    std::string VariableName;
    DATA_TYPE Type = DATA_TYPE::NUMBER;
    // NUMBER: a decimal integer; BOOLEAN: "true" in any letter case is true, anything else
    // false; STRING: the text verbatim.
    std::string DefaultValue;
};
PLATFORM_RECORD(RemoteConfigData, VariableName, Type, DefaultValue)

class CV_RemoteConfig : public platform::ScriptableObject {
  public:
    static constexpr const char* Path = "RemoteConfig/RemoteConfigData";

    const std::vector<RemoteConfigData>& Data() const { return data; }
    // The first row of the key, or none. The features read their values every frame, so the rows
    // are found through an index by name, built on the first look-up after the rows changed.
    const RemoteConfigData* Find(std::string_view key) const;
    // Names the rows as they stand: moves whenever they are set or read again (another buffer or
    // size), and no two tables of the process ever answer the same value, so a reader that keeps
    // what it read of a row may trust it while the revision stays.
    uint64_t Revision() const;
    // For tools and tests that build a table in code.
    void SetData(std::vector<RemoteConfigData> rows) {
        data = std::move(rows);
        index_.clear();
        indexed_ = nullptr;
        revision_ = NextRevision();
    }
    // The shipped table's rows made in code (CV_RemoteConfigBuiltIn.cpp): what a shipped table
    // that cannot be read falls back to.
    static std::vector<RemoteConfigData> BuiltInData();

    // Registers the asset type with its JSON reader (idempotent).
    static void EnsureRegistered();

    PLATFORM_RECORD_FRIEND(CV_RemoteConfig, data)

    // Hashes a row's name from a string view, so maps keyed by names find without a temporary.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

  private:
    std::vector<RemoteConfigData> data;
    // Names to row positions, and the rows they were taken from: rows filled again leave another
    // buffer or size, and the index is rebuilt.
    mutable std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> index_;
    mutable const RemoteConfigData* indexed_ = nullptr;
    mutable size_t indexedSize_ = 0;
    // The rows Revision() last named, and the name it gave them.
    static uint64_t NextRevision();
    mutable uint64_t revision_ = NextRevision();
    mutable const RemoteConfigData* revised_ = nullptr;
    mutable size_t revisedSize_ = 0;
};
