#pragma once
// An engine whose resource folder holds a remote-value default table of the test's own, so a
// test reads exactly the remote switches it declares.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"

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

// An engine whose resource folder holds a copy of the shipped remote-value default table, so every
// shipped switch has its row while the test's own assets sit beside it.
inline std::unique_ptr<platform::Engine> EngineWithShippedTable(const std::filesystem::path& data,
                                                                const std::filesystem::path& resources) {
    const auto table = resources / "RemoteConfig" / "RemoteConfigData.json";
    std::filesystem::create_directories(table.parent_path());
    std::filesystem::copy_file(platform::Resources::DefaultRoot() / "RemoteConfig" / "RemoteConfigData.json", table,
                               std::filesystem::copy_options::overwrite_existing);
    platform::EngineOptions options;
    options.dataDir = data;
    options.resourceDir = resources;
    return std::make_unique<platform::Engine>(options);
}

}  // namespace test
