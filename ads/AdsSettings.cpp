/*
 * Finds the settings by trying sources in order: the values given to Set, the file named by the
 * environment variable, the file in the data directory, then the built-in values. LoadFile starts
 * from a default-built object and lets a member be replaced only when the document offers a usable
 * value, so a partial file gives a mix of both. Nothing read from a file is cached: without an
 * override, each Resolve looks again and returns its own copy.
 */
#include "ads/AdsSettings.h"

#include <cstdlib>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/json/Json.h"

namespace {

// A function-local static is built on first use, so Set and Resolve work whatever the order of
// static initialization.
std::optional<AdsSettings>& Override() {
    static std::optional<AdsSettings> value;
    return value;
}

void ReadText(const platform::JsonDocument& document, const char* member, std::string& into) {
    if (auto v = platform::TryGetString(document, member)) into = *v;
}

// An array of texts replaces the default list; anything else keeps it (non-text items dropped).
void ReadIds(const platform::JsonDocument& document, const char* member, std::vector<std::string>& into) {
    auto it = document.find(member);
    if (it == document.end() || !it->is_array()) return;
    std::vector<std::string> ids;
    for (const auto& item : *it)
        if (item.is_string() && !item.get<std::string>().empty()) ids.push_back(item.get<std::string>());
    // An array replaces the list even when little is left of it: ["a", 5, ""] gives {"a"}, and []
    // gives an empty list, not the default ids.
    into = std::move(ids);
}

// Four slots by position: an array replaces them (a non-text or missing item is an empty slot).
void ReadSlots(const platform::JsonDocument& document, const char* member, std::vector<std::string>& into) {
    auto it = document.find(member);
    if (it == document.end() || !it->is_array()) return;
    // The result has four slots whatever the array's length, so a position keeps its meaning:
    // ["a", 7, "c"] gives {"a", "", "c", ""}, and a fifth item is ignored.
    std::vector<std::string> slots(4);
    for (size_t i = 0; i < slots.size() && i < it->size(); ++i)
        if ((*it)[i].is_string()) slots[i] = (*it)[i].get<std::string>();
    into = std::move(slots);
}

}  // namespace

std::optional<AdsSettings> AdsSettings::LoadFile(const std::filesystem::path& path) {
    std::optional<platform::JsonDocument> document = platform::LoadSettingsObject(path, "[Ads]");
    if (!document) return std::nullopt;
    AdsSettings settings;
    ReadText(*document, "sdkKey", settings.sdkKey);
    ReadText(*document, "audioAdsAppKey", settings.audioAdsAppKey);
    if (auto v = platform::TryGetBool(*document, "isDebug")) settings.isDebug = *v;
    ReadIds(*document, "interstitialAndroidIds", settings.interstitialAndroidIds);
    ReadIds(*document, "interstitialIosIds", settings.interstitialIosIds);
    ReadIds(*document, "rewardedAndroidIds", settings.rewardedAndroidIds);
    ReadIds(*document, "rewardedIosIds", settings.rewardedIosIds);
    ReadText(*document, "bannerAndroidId", settings.bannerAndroidId);
    ReadText(*document, "bannerIosId", settings.bannerIosId);
    ReadText(*document, "mrecAndroidId", settings.mrecAndroidId);
    ReadText(*document, "mrecIosId", settings.mrecIosId);
    ReadText(*document, "tiktokAndroidAppId", settings.tiktokAndroidAppId);
    ReadText(*document, "tiktokIosAppId", settings.tiktokIosAppId);
    ReadText(*document, "tiktokAndroidAppSecret", settings.tiktokAndroidAppSecret);
    ReadText(*document, "tiktokIosAppSecret", settings.tiktokIosAppSecret);
    ReadText(*document, "amazonApiKey", settings.amazonApiKey);
    ReadText(*document, "amazonInterstitialId", settings.amazonInterstitialId);
    ReadText(*document, "amazonBannerId", settings.amazonBannerId);
    ReadText(*document, "amazonRewardedId", settings.amazonRewardedId);
    ReadSlots(*document, "multiIdInterIds", settings.multiIdInterIds);
    ReadSlots(*document, "multiIdRewardIds", settings.multiIdRewardIds);
    if (auto v = platform::TryGetBool(*document, "multiIdStateLog")) settings.multiIdStateLog = *v;
    return settings;
}

AdsSettings AdsSettings::Resolve() {
    if (Override()) return *Override();
    // A variable that is set but empty counts as not set.
    if (const char* named = std::getenv(kEnvironmentVariable); named && *named) {
        if (auto settings = LoadFile(named)) return *settings;
        platform::Debug::LogWarning(std::string("[Ads] ") + kEnvironmentVariable + " names no readable settings file");
        // The search ends here without trying the data directory, so a mistyped path gives the
        // defaults and a warning, not the values of some other file.
        return {};
    }
    const std::filesystem::path& dataDir = platform::Application::persistentDataPath();
    // With an empty directory the path would be the bare file name, looked up in the working
    // directory.
    if (!dataDir.empty()) {
        if (auto settings = LoadFile(dataDir / kFileName)) return *settings;
    }
    return {};
}

// Seen by later Resolve calls only; copies already handed out do not change.
void AdsSettings::Set(AdsSettings settings) {
    Override() = std::move(settings);
}

void AdsSettings::Reset() {
    Override().reset();
}
