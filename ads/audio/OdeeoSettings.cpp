/*
 * Loads the audio-ad settings on demand and answers lookups on their placements; the log helper at
 * the end takes its switch from the same object. Instance goes from ReadAsset through FromJson to
 * a cached object, or to built-in defaults when either step gives nothing. The cached object and
 * the build's key live in function-local statics, with no locking around their use.
 */
#include "ads/audio/OdeeoSettings.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"

namespace {

bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::unique_ptr<OdeeoSettings>& Loaded() {
    static std::unique_ptr<OdeeoSettings> settings;
    return settings;
}

std::string& BuildKey() {
    static std::string key;
    return key;
}

// The text of the asset, or none when the resource folder holds no such file.
std::optional<std::string> ReadAsset() {
    const std::filesystem::path file = platform::Resources::FileFor(OdeeoSettings::ResourceName);
    if (file.empty()) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

OdeeoSettings MakeFallback() {
    OdeeoSettings settings;
    settings.name = OdeeoSettings::FallbackName;
    return settings;
}

}  // namespace

bool OdeeoPlacement::IsValid() const { return !Blank(placementId); }

std::vector<OdeeoPlacement> OdeeoSettings::DefaultPlacements() {
    std::vector<OdeeoPlacement> list(4);
    list[0].kind = OdeeoAdKind::AudioIcon;
    list[1].kind = OdeeoAdKind::RewardedAudioIcon;
    list[2].kind = OdeeoAdKind::AudioBanner;
    list[3].kind = OdeeoAdKind::RewardedAudioBanner;
    return list;
}

std::optional<OdeeoSettings> OdeeoSettings::FromJson(const std::string& text) {
    OdeeoSettings settings;
    try {
        // The text is laid over a local object, so a failure part-way discards it whole and no
        // half-read settings get out.
        platform::JsonUtility::FromJsonOverwrite(text, settings);
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("[Odeeo] OdeeoSettings không đọc được: ") + e.what());
        return std::nullopt;
    }
    settings.name = ResourceName;
    return settings;
}

OdeeoSettings& OdeeoSettings::Instance() {
    auto& loaded = Loaded();
    if (loaded) return *loaded;
    const bool folderKnown = !platform::Resources::Root().empty();
    std::optional<OdeeoSettings> read;
    if (auto text = ReadAsset()) read = FromJson(*text);
    if (read) {
        loaded = std::make_unique<OdeeoSettings>(std::move(*read));
        return *loaded;
    }
    if (!folderKnown) {
        // No engine yet: answer defaults without settling on them, so the asset is read once one runs.
        static OdeeoSettings transient;
        // One static object is overwritten on each such call: a reference kept from an earlier
        // call sees its fields reset, and it is not the object returned once the asset is loaded.
        transient = MakeFallback();
        return transient;
    }
    // From here the fallback is cached, so the warning comes once and the asset is not looked for
    // again until SetInstanceForTesting clears the cache.
    platform::Debug::LogWarning(MissingAssetWarning);
    loaded = std::make_unique<OdeeoSettings>(MakeFallback());
    return *loaded;
}

bool OdeeoSettings::HasAsset() {
    auto text = ReadAsset();
    return text && FromJson(*text).has_value();
}

void OdeeoSettings::SetInstanceForTesting(std::optional<OdeeoSettings> settings) {
    if (settings)
        Loaded() = std::make_unique<OdeeoSettings>(std::move(*settings));
    else
        Loaded().reset();
}

void OdeeoSettings::SetBuildAppKey(std::string key) { BuildKey() = std::move(key); }
const std::string& OdeeoSettings::BuildAppKey() { return BuildKey(); }

// A build key of blanks alone counts as unset and gives way to the asset's key; one that is used
// is returned untrimmed.
std::string OdeeoSettings::ResolvedAppKey() const { return Blank(BuildKey()) ? appKey : BuildKey(); }

// The pointers lead into placements, so they last only until that list changes or the settings
// object is replaced.
std::vector<const OdeeoPlacement*> OdeeoSettings::ActivePlacements() const {
    std::vector<const OdeeoPlacement*> out;
    for (const auto& p : placements)
        if (p.IsValid() && p.createOnInit) out.push_back(&p);
    return out;
}

const OdeeoPlacement* OdeeoSettings::Find(OdeeoAdKind kind) const {
    for (const auto& p : placements)
        if (p.kind == kind && p.IsValid()) return &p;
    return nullptr;
}

const OdeeoPlacement* OdeeoSettings::FindById(const std::string& placementId) const {
    // Unfilled entries, such as the four defaults, have an empty id; without this check an empty
    // query would match the first of them.
    if (placementId.empty()) return nullptr;
    for (const auto& p : placements)
        if (p.placementId == placementId) return &p;
    return nullptr;
}

bool OdeeoLog::Enabled() {
    // Reads the cache directly and not through Instance, so writing a log line never loads the
    // asset.
    const auto& loaded = Loaded();
    return !loaded || loaded->wrapperLogs;
}

void OdeeoLog::Info(const std::string& message) {
    if (Enabled()) platform::Debug::Log(std::string(Prefix) + message);
}

void OdeeoLog::Warn(const std::string& message) {
    if (Enabled()) platform::Debug::LogWarning(std::string(Prefix) + message);
}

void OdeeoLog::Error(const std::string& message) { platform::Debug::LogError(std::string(Prefix) + message); }
