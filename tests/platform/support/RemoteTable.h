#pragma once
// An engine whose resource folder holds a remote-value default table of the test's own, so a
// test reads exactly the remote switches it declares.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"

namespace test {

// Writes {"data": [rows]} as the table; `rows` is the text of the array's entries.
inline void WriteRemoteTable(const std::filesystem::path& resources, std::string_view rows) {
    auto table = resources / "RemoteConfig" / "RemoteConfigData.json";
    std::filesystem::create_directories(table.parent_path());
    std::ofstream(table) << "{\"data\": [" << rows << "]}";
}

inline std::unique_ptr<platform::Engine> EngineWithTable(const std::filesystem::path& data,
                                                         const std::filesystem::path& resources,
                                                         std::string_view rows) {
    WriteRemoteTable(resources, rows);
    platform::EngineOptions options;
    options.dataDir = data;
    options.resourceDir = resources;
    return std::make_unique<platform::Engine>(options);
}

}  // namespace test
