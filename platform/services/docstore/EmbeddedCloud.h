#pragma once
// Where the embedded "cloud" keeps what a real backend would keep on its servers: the accounts
// of the authentication service and the documents of the document store. The default is the
// folder "cloud" inside the data directory; the host sets another one so that two data
// directories (two "devices") share one cloud. Without a data directory and without a setting
// nothing is kept on disk.
#include <filesystem>
#include <optional>

namespace platform {

class EmbeddedCloud {
  public:
    static constexpr const char* kDefaultFolderName = "cloud";

    // The folder in use: the one set, else <data directory>/cloud, else empty (memory only).
    static std::filesystem::path Directory();
    // nullopt: back to the default. Services made before the change keep their folder.
    static void SetDirectory(std::optional<std::filesystem::path> directory);
};

}  // namespace platform
