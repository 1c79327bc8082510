#pragma once
// The audio-ad network as the game reaches it: one start with the app key, answered with a
// success or a failure code; units created per kind and placement id; per placement: exists,
// available, cached, rectangle blocked, show, remove, load, suspend, resume and the rewarded
// offer; whether any audio ad plays; the icon's place (anchor codes 0 to 8 with pixel offsets,
// or pinned to a rectangle of a canvas), its size, the banner's place, the rewarded pop-up style
// and colours; the device volume; the privacy flags and the extended user ids of attribution
// partners; the application-pause entry. Its notices are raised on the main thread.
#include <cstdint>
#include <string>

#include "platform/bus/Event.h"

namespace platform {

enum class AudioAdUnitKind : int32_t { AudioIcon = 0, RewardedAudioIcon, AudioBanner, RewardedAudioBanner, DisplayBanner };
const char* AudioAdUnitKindName(AudioAdUnitKind kind);

// Icon anchor codes of the network: 0 top left ... 8 bottom right, row by row.
namespace AudioAdIconCode {
inline constexpr int32_t TopLeft = 0, TopCenter = 1, TopRight = 2, CenterLeft = 3, Centered = 4, CenterRight = 5,
                         BottomLeft = 6, BottomCenter = 7, BottomRight = 8;
inline constexpr bool IsValid(int32_t code) { return code >= 0 && code <= 8; }
}  // namespace AudioAdIconCode

// Banner places take the icon codes of the top and the bottom centre.
namespace AudioAdBannerCode {
inline constexpr int32_t TopCenter = 1, BottomCenter = 7;
}

// Start failure codes.
namespace AudioAdErrorCode {
inline constexpr int32_t MissingAppKey = 1;
inline constexpr int32_t AlreadyStarting = 2;
inline constexpr int32_t Scripted = 100;
}  // namespace AudioAdErrorCode

// Close reasons, by their names.
namespace AudioAdCloseReason {
inline constexpr const char* AdCompleted = "AdCompleted";
inline constexpr const char* UserClose = "UserClose";
inline constexpr const char* AdRemovedByDev = "AdRemovedByDev";
inline constexpr const char* AndroidActivityChanged = "AndroidActivityChanged";
inline constexpr const char* ActivityDestroyed = "ActivityDestroyed";
}  // namespace AudioAdCloseReason

// Show-failure reasons, by their names.
namespace AudioAdShowFailure {
inline constexpr const char* NotAvailable = "NotAvailable";
inline constexpr const char* AlreadyPlaying = "AlreadyPlaying";
inline constexpr const char* NotCreated = "PlacementNotCreated";
inline constexpr const char* Scripted = "Scripted";
}  // namespace AudioAdShowFailure

enum class AudioAdPopUpStyle : int32_t { Icon = 0, Banner = 1 };

struct AudioAdColor {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const AudioAdColor&) const = default;
};

// A rectangle of the screen in pixels, and the canvas it belongs to (by name).
struct AudioAdRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const AudioAdRect&) const = default;
};

struct AudioAdImpressionData {
    std::string sessionId;
    std::string placementId;
    std::string placementType;  // "AudioIcon", "RewardedAudioIcon", ...
    std::string country;
    double payableAmount = 0;
    double eCPM = 0;
    std::string transactionId;
    std::string customTag;
};

// The notices; the first argument is the placement id.
struct AudioAdEvents {
    Event<const std::string&, bool> availabilityChanged;
    // A load that ended without an ad (reason); a retry follows on its own.
    Event<const std::string&, const std::string&> loadFailed;
    Event<const std::string&> shown;
    Event<const std::string&, const std::string&, const std::string&> showFailed;  // reason, description
    Event<const std::string&, const std::string&> closed;                          // reason name
    Event<const std::string&> clicked;
    Event<const std::string&, const AudioAdImpressionData&> impression;
    Event<const std::string&, float> reward;
    Event<const std::string&, bool> muted;
    Event<const std::string&, const std::string&> paused;   // reason
    Event<const std::string&, const std::string&> resumed;  // reason
};

class IAudioAdNetwork {
  public:
    virtual ~IAudioAdNetwork() = default;

    // 0 none, 1 info, 2 debug; other values are clamped.
    virtual void SetLogLevel(int32_t level) = 0;
    // Starts the network. The key is a secret: the network never logs it. The answer comes
    // through StartSucceeded or StartFailed (code, message); a blank key fails.
    virtual void Initialize(const std::string& appKey) = 0;
    virtual bool IsInitialized() const = 0;
    virtual Event<>& StartSucceeded() = 0;
    virtual Event<int32_t, const std::string&>& StartFailed() = 0;

    // Creates the unit of a placement; refused (false, logged) before the start, for a blank id
    // or for an id that already has a unit.
    virtual bool CreateUnit(AudioAdUnitKind kind, const std::string& placementId) = 0;
    virtual bool PlacementExists(const std::string& placementId) const = 0;
    virtual bool IsAdAvailable(const std::string& placementId) const = 0;
    virtual bool IsAdCached(const std::string& placementId) const = 0;
    // The icon's rectangle is covered by something the network will not draw over.
    virtual bool IsRectBlocked(const std::string& placementId) const = 0;
    virtual void ShowAd(const std::string& placementId) = 0;
    // Closes the ad with AdRemovedByDev when one is shown; otherwise nothing.
    virtual void RemoveAd(const std::string& placementId) = 0;
    virtual void LoadAd(const std::string& placementId) = 0;
    virtual void SuspendAd(const std::string& placementId) = 0;
    virtual void ResumeAd(const std::string& placementId) = 0;
    virtual void TrackRewardedOffer(const std::string& placementId) = 0;
    virtual bool IsAnyAdPlaying() const = 0;

    // Layout. An icon code outside 0..8 is logged and taken as bottom centre.
    virtual void SetIconPosition(const std::string& placementId, int32_t code, int32_t offsetX, int32_t offsetY) = 0;
    virtual void SetIconSize(const std::string& placementId, int32_t sizePx) = 0;
    // Pins the icon to a rectangle of a canvas (flexible sizing); the fallback code is used when
    // the rectangle cannot be placed.
    virtual void LinkIconToRect(const std::string& placementId, const AudioAdRect& rect, const std::string& canvas,
                                int32_t fallbackCode) = 0;
    virtual void SetBannerPosition(const std::string& placementId, int32_t code) = 0;
    virtual void SetRewardedPopUpStyle(const std::string& placementId, AudioAdPopUpStyle style) = 0;
    virtual void SetColors(const std::string& placementId, AudioAdColor progressBar, AudioAdColor audioOnlyBackground,
                           AudioAdColor audioOnlyAnimation) = 0;

    // Percent 0..100; -1 when it cannot be read.
    virtual int32_t DeviceVolume() const = 0;
    virtual void SetIsChildDirected(bool value) = 0;
    virtual void SetDoNotSell(bool value) = 0;
    // The publisher's own id of the player and the do-not-sell privacy string (US privacy format).
    virtual void SetPublisherUserId(const std::string& userId) = 0;
    virtual void SetDoNotSellPrivacyString(const std::string& privacyString) = 0;
    // The id of an install-attribution partner ("appsflyer", "adjust", ...).
    virtual void SetExtendedUserId(const std::string& partner, const std::string& userId) = 0;
    // The application-pause entry: paused audio ads stop counting and playing until resumed.
    virtual void OnApplicationPause(bool paused) = 0;

    virtual AudioAdEvents& Events() = 0;
};

}  // namespace platform
