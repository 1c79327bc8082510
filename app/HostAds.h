#pragma once
// The host's view of advertising. Every run prints, once the mediation manager has started its
// formats, "[ads] started: <classic|multi-id>, consent <answer>, country <code>" (the consent
// answer of the start-up's consent step; the country the mediation network reported, "none"
// when it gave none), and each interstitial the network shows:
// "interstitial (<placement>): shown, <network> $<revenue>", or "... : display failed (<reason>)".
// With the multi-id controller ("enable_new_sdk_v4" on) the start line says "multi-id" and is
// followed by "[ads] multi-id: mode <mode>, smoothed ecpm inter <x>, rewarded <y>" (the values the
// run starts from, kept from earlier runs), and each shown interstitial names its slot:
// "interstitial (<placement>): shown, Id3 <network> $<revenue>". With intervals by the country's
// tier the start line is followed by the interval line (CountryIntervalLine).
// In a `play` run the automatic player takes the win popup's rewarded ad (placement
// "level_win_multi_coin") as --rewarded asks: on every second win whose popup offers it
// (alternate, the default), on every such win (always) or never, and prints the outcome:
// "rewarded ad (level_win_multi_coin): reward earned, +N coins", or "...: no reward" after which
// it takes the plain reward with Next; a player holding a rewarded-video ticket spends it instead
// of watching ("rewarded ad (level_win_multi_coin): ticket spent, +N coins").
// With --rv-tickets the save holds that many tickets once the boot has loaded it ("rv tickets: N");
// with --no-ads-minutes the player is then rewarded that many minutes of timed no-ads ("no-ads
// time: +N minutes"), and every level-end interstitial asked while they run on the trusted clock
// prints "interstitial (level_end): not shown (no ads)".
// In-level audio ads ("enable_audio_ad" on): each audio ad the network starts prints
// "audio ad: shown (<placement>)" with the report's placement name ("after_ads_break" or
// "in_gameplay_interval"), and each time a playing one is suspended (a covering ad, the end of the
// level) "audio ad: suspended". A full-screen native ad that follows another full-screen ad prints
// "native full-screen ad: shown after <interstitial|rewarded video|ad break>". Internal to the host
// (Host.cpp drives it per frame).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/audio_ads/EmbeddedAudioAdNetwork.h"

class OdeeoSettings;
class WinPopup;

namespace tanglory {

// A rewarded ad the player asked for through a popup's button: how many the network has shown so
// far, and whether an ad is on screen now. A full-screen native ad that follows a rewarded video
// holds the video's completion (and so its reward) until it closes: it counts as the same ad
// still on screen. The player waits on its ad (its load, its show, its reward) at most
// kRewardedAdBoundSeconds.
size_t RewardedAdsShown();
bool AdOnScreen();
constexpr double kRewardedAdBoundSeconds = 30.0;

// --rewarded: when the automatic player takes the win popup's rewarded ad.
enum class RewardedChoice {
    Alternate,  // every second win whose popup offers it
    Always,
    Never,
};
// "alternate", "always", "never"; none otherwise.
std::optional<RewardedChoice> ParseRewardedChoice(const std::string& text);

// The ad network's script for the run: fill rate (none: the network's own, 1), the consent
// answer on the form, and the run's seed for the network's latencies and fills.
struct HostAdsOptions {
    std::optional<double> fill;
    bool consentGranted = false;
    std::optional<uint32_t> seed;
};
// Applies the options to the embedded services before the game starts (with the engine made, so
// the data directory's ads settings can be read). The host always plays on the embedded ad
// network, which takes any SDK key: when the settings give none, the host sets kEmbeddedSdkKey for
// the run, so ads can start without a settings file. It is no secret and reaches no real service.
void ApplyHostAdsOptions(const HostAdsOptions& options);
// Undoes what ApplyHostAdsOptions set in the game's settings (after the run).
void ResetHostAdsOptions();
inline constexpr const char* kEmbeddedSdkKey = "embedded-network";

// The --rv-tickets stock and the --no-ads-minutes reward, once the boot has loaded the save.
class AdGrants {
  public:
    AdGrants(std::optional<int32_t> tickets, std::optional<int32_t> noAdsMinutes)
        : tickets_(tickets), noAdsMinutes_(noAdsMinutes) {}
    void Poll();

  private:
    std::optional<int32_t> tickets_;
    std::optional<int32_t> noAdsMinutes_;
};

// The game's log line of an interstitial it refused before asking the network; printed as the
// host's "not shown (no ads)" line while the player's no-ads (permanent or timed) is the reason.
inline constexpr const char* kInterstitialRefusedLog = "[RuzIRE] Can not show interstitial because no ads or config";
// The line for such a refusal, or none when ads are not blocked (the level rules refused it).
std::optional<std::string> NoAdsInterstitialLine();

// With interstitial intervals by the country's tier ("ads_interval_option" 2), the line that
// follows the start line: "[ads] interstitial interval by country: US tier1, 50 s" (the country the
// pacing reads, its tier or "in no tier", and the interval it gives); none in the other modes.
std::optional<std::string> CountryIntervalLine();

// Prints the start line and every interstitial shown, polled after every frame.
class AdsLines {
  public:
    void Poll();

  private:
    bool started_ = false;
    size_t shownSeen_ = 0;
};

// The audio-ad and native full-screen lines, polled after every frame.
class AudioAdsLines {
  public:
    void Poll();

  private:
    struct WatchedUnit {
        std::string placementId;
        const platform::EmbeddedAudioAdNetwork::UnitState* unit = nullptr;
    };
    size_t shownSeen_ = 0;
    const OdeeoSettings* settings_ = nullptr;
    const platform::EmbeddedAudioAdNetwork* network_ = nullptr;
    std::vector<WatchedUnit> watched_;
    std::vector<std::string> suspended_;
    int nativeShowsSeen_ = 0;
    std::string lastTrigger_;
};

// The win popup's rewarded ad, as the automatic player takes it.
class WinPopupRewardedAd {
  public:
    explicit WinPopupRewardedAd(RewardedChoice choice) : choice_(choice) {}

    // A level was won: its popup is the next one to decide on.
    void NewWin() {
        ++wins_;
        state_ = State::Deciding;
    }
    enum class Step {
        NotTaking,  // the player takes the plain reward with Next, as without ads
        Busy,       // the ad is on its way or on screen: press nothing
        Rewarded,   // the reward was granted; the popup leaves by itself
    };
    // Called while the popup shows, with the game time now.
    Step Poll(WinPopup& popup, double now);

  private:
    enum class State { Deciding, Waiting, Over };
    bool Wanted() const;

    RewardedChoice choice_;
    int wins_ = 0;  // wins whose popup offered its ad (the current one counted while deciding)
    State state_ = State::Over;
    double pressedAt_ = 0;
    size_t shownBefore_ = 0;
};

}  // namespace tanglory
