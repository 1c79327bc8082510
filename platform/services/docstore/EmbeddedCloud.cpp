/*
 * Works out the cloud folder afresh on each call, from a process-wide setting or else the data
 * directory.
 */
#include "platform/services/docstore/EmbeddedCloud.h"

#include "platform/engine/Application.h"

namespace platform {

namespace {
std::optional<std::filesystem::path>& Setting() {
    static std::optional<std::filesystem::path> directory;
    return directory;
}
}  // namespace

std::filesystem::path EmbeddedCloud::Directory() {
    // A set but empty path is returned too, which selects memory only.
    if (Setting()) return *Setting();
    const auto& data = Application::persistentDataPath();
    if (data.empty()) return {};
    return data / kDefaultFolderName;
}

void EmbeddedCloud::SetDirectory(std::optional<std::filesystem::path> directory) {
    Setting() = std::move(directory);
}

}  // namespace platform
