#pragma once
// The host's side of the game's attribution: the conversion data a run hands the embedded
// attribution service (--conversion-data), and the line naming the player's campaign segment.
// Internal to the host (Host.cpp drives them).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tanglory {

// The conversion data of this install as the attribution service delivers it: texts in file order.
using ConversionData = std::vector<std::pair<std::string, std::string>>;

// The largest conversion-data file read.
inline constexpr std::uintmax_t kMaxConversionDataBytes = 1 << 20;

// FILE as conversion data: a JSON object whose values are texts, numbers or booleans (kept as
// their text) or null (""). None, with *error saying why, when the file is no regular readable
// file of at most kMaxConversionDataBytes, is no JSON, or holds anything else.
std::optional<ConversionData> ReadConversionData(const std::filesystem::path& file, std::string* error);

// Prints "campaign segment: <id> (<name>)" once per run, as soon as the player's segment is
// resolved: by this run, or stored by an earlier one.
class CampaignSegmentWatch {
  public:
    void Poll();

  private:
    bool printed_ = false;
};

}  // namespace tanglory
