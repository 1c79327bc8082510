#pragma once
// The default table of remote values, a configuration asset at "RemoteConfig/RemoteConfigData"
// (resources/RemoteConfig/RemoteConfigData.json; the format is described in the README there).
// Row order is the order fetched values are copied and logged in.
#include <cstdint>
#include <string>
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
    // For tools and tests that build a table in code.
    void SetData(std::vector<RemoteConfigData> rows) { data = std::move(rows); }
    // The shipped table's rows made in code (CV_RemoteConfigBuiltIn.cpp): what a shipped table
    // that cannot be read falls back to.
    static std::vector<RemoteConfigData> BuiltInData();

    // Registers the asset type with its JSON reader (idempotent).
    static void EnsureRegistered();

    PLATFORM_RECORD_FRIEND(CV_RemoteConfig, data)

  private:
    std::vector<RemoteConfigData> data;
};
