#pragma once
// Hands the install-attribution id to the audio-ad network. Both ends are injected: the source
// of the id (by default the attribution service's device id) and the receiver (the network's
// extended user id). The id is never logged in full.
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Task.h"
#include "platform/services/audio_ads/AudioAdNetwork.h"

class OdeeoSettings;

// Gives the attribution id; none while it is not known yet. May throw.
class OdeeoAttributionIdSource {
  public:
    virtual ~OdeeoAttributionIdSource() = default;
    virtual std::optional<std::string> AppsFlyerId() = 0;
};

// Takes an extended user id for a partner (the network).
class OdeeoExtendedUserIdSink {
  public:
    virtual ~OdeeoExtendedUserIdSink() = default;
    virtual void SetExtendedUserId(const std::string& partner, const std::string& userId) = 0;
};

// The sink for the platform's audio-ad network.
class OdeeoNetworkUserIdSink : public OdeeoExtendedUserIdSink {
  public:
    explicit OdeeoNetworkUserIdSink(platform::IAudioAdNetwork& network) : network_(network) {}
    void SetExtendedUserId(const std::string& partner, const std::string& userId) override {
        network_.SetExtendedUserId(partner, userId);
    }

  private:
    platform::IAudioAdNetwork& network_;
};

class OdeeoUserIdBridge {
  public:
    static constexpr const char* PartnerAppsFlyer = "appsflyer";
    static constexpr const char* PartnerAdjust = "adjust";

    // nullptr: the attribution service of platform::Services (its device id, none when empty).
    static void SetIdSource(std::shared_ptr<OdeeoAttributionIdSource> source);
    // nullptr: ids are dropped (nothing to hand them to).
    static void SetSink(std::shared_ptr<OdeeoExtendedUserIdSink> sink);

    // Both non-empty: the network gets the id for the partner; nothing otherwise.
    static void SetExtendedUserId(const std::string& partner, const std::string& uuid);
    static void MarkSent() { sent_ = true; }
    static bool Sent() { return sent_; }
    // None when the source has no id; a throwing source gives the warning
    // "Đọc AppsFlyer ID lỗi: " + its message and none.
    static std::optional<std::string> TryGetAppsFlyerId();

    // Started after a successful network start: at most appsFlyerIdRetries tries (at least 1),
    // each failed one followed by a wait of appsFlyerIdRetryInterval game seconds (at least
    // 0.1); the warning comes after the last wait. Ends at once when the id was already sent.
    static platform::Task<> SendAppsFlyerIdWhenReady(const OdeeoSettings& settings);

    // "***" below 9 characters, else the first four, "..." and the last four.
    static std::string Mask(const std::string& id);

    // Forgets the flag and the injected ends (tests, a new engine).
    static void ResetStatics();

  private:
    static inline bool sent_ = false;
};
