/*
 * Reads a conversion-data file into ordered pairs of key and text, and prints the player's
 * campaign segment once. ReadConversionData checks the file's type, size, readability and JSON
 * shape in that order and stops at the first failure, so a partial list is never returned.
 * CampaignSegmentWatch works apart from it and is polled until its line is out.
 */
#include "HostAnalytics.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "HostSupport.h"
#include "platform/engine/Engine.h"
#include "remote_config/CampaignSegmentService.h"

namespace tanglory {

std::optional<ConversionData> ReadConversionData(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<ConversionData> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return fail(file.string() + " is no regular file");
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return fail(file.string() + " cannot be read: " + ec.message());
    // A file of exactly 1048576 bytes still passes.
    if (size > kMaxConversionDataBytes) return fail(file.string() + " is larger than 1 MiB");
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(file.string() + " cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return fail(file.string() + " cannot be read");
    // The ordered type keeps the file's key order, and the false argument turns bad text, an empty
    // file included, into a discarded value instead of an exception.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(text.str(), nullptr, false);
    if (json.is_discarded()) return fail(file.string() + " is no JSON");
    if (!json.is_object()) return fail(file.string() + " must hold a JSON object of conversion values");
    ConversionData values;
    for (const auto& [key, value] : json.items()) {
        // Texts are taken without their quotes; numbers and booleans keep their JSON form, so true
        // becomes "true". One nested array or object refuses the whole file.
        if (value.is_string())
            values.emplace_back(key, value.get<std::string>());
        else if (value.is_null())
            values.emplace_back(key, "");
        else if (value.is_boolean() || value.is_number())
            values.emplace_back(key, value.dump());
        else
            return fail(file.string() + ": the value of \"" + key +
                        "\" must be a text, a number, a boolean or null");
    }
    return values;
}

void CampaignSegmentWatch::Poll() {
    // Without a current store the segment service is not asked yet; the next poll tries again.
    if (printed_ || !platform::Engine::CurrentStore()) return;
    if (!CampaignSegmentService::IsResolved()) return;
    printed_ = true;
    Print("campaign segment: " + CampaignSegmentService::CurrentSegmentId() + " (" +
          CampaignSegmentService::CurrentSegmentName() + ")");
}

}  // namespace tanglory
