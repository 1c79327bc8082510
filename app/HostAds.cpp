#include "HostAds.h"

#include <fmt/format.h>

#include <algorithm>

#include "HostSupport.h"
#include "ads/AdsSettings.h"
#include "ads/MediationManager.h"
#include "ads/NoAdsTime.h"
#include "ads/RuzIRE.h"
#include "ads/audio/OdeeoBridge.h"
#include "ads/audio/OdeeoSettings.h"
#include "ads/startup/FsnAdManager.h"
#include "ads/rules/AdsIntervalResolver.h"
#include "remote_config/CV_Data.h"
#include "ads/multi_id/AdControllerV4.h"
#include "boot/GameEntry.h"
#include "player_data/record/GameData.h"
#include "ads/startup/AdsInitializationDiagnostics.h"
#include "ads/startup/UMPManager.h"
#include "level_flow/outcome/WinPopup.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/text/Format.h"
#include "platform/ui/Selectable.h"

namespace tanglory {

namespace {

platform::EmbeddedMediationService& Network() { return platform::Services::EmbeddedMediation(); }

// In multi-id mode the slot of the interstitial's ad-unit id ("Id3 "); empty text otherwise.
std::string ShownSlot(const std::string& adUnitId) {
    const MediationManager* manager = MediationManager::Exists() ? MediationManager::Instance() : nullptr;
    NewSDKV4::AdControllerV4* controller = manager ? manager->Controller() : nullptr;
    AdIdV4 slot = AdIdV4::Id3;
    if (!controller || !controller->TryGetAdId(AdPlacementV4::Inter, adUnitId, slot)) return {};
    return std::string(NewSDKV4::AdIdV4Name(slot)) + " ";
}

}  // namespace

size_t RewardedAdsShown() {
    size_t count = 0;
    for (const auto& ad : Network().ShownAds())
        if (ad.format == "REWARDED" && ad.displayed) ++count;
    return count;
}

bool AdOnScreen() {
    return MediationManager::IsShowingAds || Network().IsFullscreenAdShowing() || FsnAdManager::IsShowing();
}

std::optional<RewardedChoice> ParseRewardedChoice(const std::string& text) {
    if (text == "alternate") return RewardedChoice::Alternate;
    if (text == "always") return RewardedChoice::Always;
    if (text == "never") return RewardedChoice::Never;
    return std::nullopt;
}

void ApplyHostAdsOptions(const HostAdsOptions& options) {
    platform::EmbeddedMediationService& network = Network();
    if (options.seed) network.SetSeed(*options.seed);
    if (options.fill) network.SetFillRate(*options.fill);
    platform::Services::EmbeddedConsent().SetAnswer(options.consentGranted ? platform::ConsentOutcome::Granted
                                                                           : platform::ConsentOutcome::Denied);
    AdsSettings settings = AdsSettings::Resolve();
    if (settings.sdkKey.empty()) {
        settings.sdkKey = kEmbeddedSdkKey;
        AdsSettings::Set(std::move(settings));
    }
    // The marketing-events service is the embedded one too: settings without its app ids take the
    // stand-in, so it starts before the first ad revenue as a configured game's does.
    if (AdsSettings marketing = AdsSettings::Resolve();
        marketing.tiktokAndroidAppId.empty() && marketing.tiktokIosAppId.empty()) {
        marketing.tiktokAndroidAppId = marketing.tiktokIosAppId = kEmbeddedSdkKey;
        marketing.tiktokAndroidAppSecret = marketing.tiktokIosAppSecret = kEmbeddedSdkKey;
        AdsSettings::Set(std::move(marketing));
    }
    // The header-bidding network is the embedded one as well: without the account's API key in
    // the settings it takes the stand-in, so its start is not refused.
    if (AdsSettings bidding = AdsSettings::Resolve(); bidding.amazonApiKey.empty()) {
        bidding.amazonApiKey = kEmbeddedSdkKey;
        AdsSettings::Set(std::move(bidding));
    }
    // The shipped audio-ad settings carry no app key (an account value): the embedded audio
    // network takes the stand-in. Its ads play until something ends them, so a win meets the
    // ad a level started.
    OdeeoSettings::SetBuildAppKey(kEmbeddedSdkKey);
    platform::EmbeddedAudioAdNetwork& audio = platform::Services::EmbeddedAudioAds();
    if (options.seed) audio.SetSeed(*options.seed);
    audio.SetShowsNeverComplete(true);
}

void ResetHostAdsOptions() {
    AdsSettings::Reset();
    OdeeoSettings::SetBuildAppKey("");
}

void AudioAdsLines::Poll() {
    platform::EmbeddedAudioAdNetwork& audio = platform::Services::EmbeddedAudioAds();
    const auto& shown = audio.ShownLog();
    if (shown.size() < shownSeen_) shownSeen_ = 0;
    for (; shownSeen_ < shown.size(); ++shownSeen_) Print("audio ad: shown (" + OdeeoBridge::CurrentPlacement() + ")");
    // The active placements (a non-blank id and created on init) with their units, looked up once:
    // the network never drops a unit, so a unit's state stays where it is while the network lives.
    // Walked again for another settings object or network.
    const OdeeoSettings& settings = OdeeoSettings::Instance();
    if (&settings != settings_ || &audio != network_) {
        settings_ = &settings;
        network_ = &audio;
        watched_.clear();
        for (const OdeeoPlacement* placement : settings.ActivePlacements()) watched_.push_back({placement->placementId});
    }
    for (WatchedUnit& watched : watched_) {
        // A unit is made when the manager creates its placement: looked for until then.
        if (!watched.unit) watched.unit = audio.Unit(watched.placementId);
        const bool suspended = watched.unit && watched.unit->playing && watched.unit->suspended;
        if (!suspended && suspended_.empty()) continue;
        auto it = std::find(suspended_.begin(), suspended_.end(), watched.placementId);
        if (suspended && it == suspended_.end()) {
            suspended_.push_back(watched.placementId);
            Print("audio ad: suspended");
        } else if (!suspended && it != suspended_.end()) {
            suspended_.erase(it);
        }
    }
    // The trigger of the full-screen ad a native one follows, seen while that ad is announced.
    if (const auto& trigger = FsnAdManager::PendingTrigger()) {
        switch (*trigger) {
            case FsnTrigger::AfterInter: lastTrigger_ = "interstitial"; break;
            case FsnTrigger::AfterRewarded: lastTrigger_ = "rewarded video"; break;
            case FsnTrigger::AfterAdBreak: lastTrigger_ = "ad break"; break;
        }
    }
    const int nativeShows = platform::Services::EmbeddedNativeFsn().ShowCount();
    if (nativeShows < nativeShowsSeen_) nativeShowsSeen_ = 0;
    for (; nativeShowsSeen_ < nativeShows; ++nativeShowsSeen_)
        Print("native full-screen ad: shown after " + (lastTrigger_.empty() ? std::string("?") : lastTrigger_));
}

void AdGrants::Poll() {
    if (!tickets_ && !noAdsMinutes_) return;
    GameEntry* entry = BootEntry();
    GameData* record = GameData::Instance();
    if (!entry || !entry->IsStartRoutineDone() || !record) return;
    if (tickets_) {
        // Written straight into the record, as --coins is: the stock a player arrives with, not an
        // earning of this run.
        record->rvTicket = *tickets_;
        GameData::Save(true);
        Print("rv tickets: " + std::to_string(record->RvTicketCount()));
        tickets_.reset();
    }
    if (noAdsMinutes_) {
        // Through the game's own grant, as a reward of no-ads minutes is given.
        NoAdsTime::Grant(*noAdsMinutes_, "reward", "host");
        Print(fmt::format("no-ads time: +{} minutes", *noAdsMinutes_));
        noAdsMinutes_.reset();
    }
}

std::optional<std::string> CountryIntervalLine() {
    if (static_cast<AdsIntervalOption>(CV_Data::GetIntData(AdsIntervalResolver::OptionKey)) != AdsIntervalOption::Geography)
        return std::nullopt;
    // The interval the game's own pacing reads (the level plays no part in this mode), and the
    // tier the country it keeps for it falls in.
    const GameData* record = GameData::Instance();
    const int32_t seconds = AdsIntervalResolver::GetCurrentInterval(record ? record->Level() : 1);
    const std::string country = AdsIntervalConfigParser::NormalizeCountryCode(MediationManager::GeoCode());
    std::string tier;
    if (const AdsCountryTiers* tiers = AdsIntervalResolver::CountryTiers(); tiers && !country.empty())
        if (const auto found = tiers->find(country); found != tiers->end()) tier = found->second;
    return fmt::format("[ads] interstitial interval by country: {} {}, {} s", country.empty() ? "none" : country,
                       tier.empty() ? "in no tier" : tier, seconds);
}

std::optional<std::string> NoAdsInterstitialLine() {
    if (!RuzIRE::IsAdsBlocked()) return std::nullopt;
    // Every interstitial the game asks between levels is the level-end one.
    return std::string("interstitial (level_end): not shown (no ads)");
}

void AdsLines::Poll() {
    if (!started_ && AdsInitializationDiagnostics::FormatConfigurationCaptured() && MediationManager::Exists()) {
        started_ = true;
        const MediationManager* manager = MediationManager::Instance();
        const std::string& country = MediationManager::CountryCode;
        const bool multiId = manager && manager->UseNewSdkV4();
        Print(fmt::format("[ads] started: {}, consent {}, country {}", multiId ? "multi-id" : "classic",
                          UMPManager::ToString(UMPManager::ConsentAnswer()), country.empty() ? "none" : country));
        // The controller's mode and the smoothed eCPM it starts from (kept from earlier runs).
        if (NewSDKV4::AdControllerV4* controller = multiId ? manager->Controller() : nullptr;
            controller && controller->IsInitialized()) {
            Print(fmt::format("[ads] multi-id: mode {}, smoothed ecpm inter {}, rewarded {}",
                              NewSDKV4::AdModeV4Name(controller->Mode()),
                              platform::Format("{0:0.##}", controller->UecpmStore().GetUecpm(AdPlacementV4::Inter)),
                              platform::Format("{0:0.##}", controller->UecpmStore().GetUecpm(AdPlacementV4::Reward))));
        }
        if (const std::optional<std::string> line = CountryIntervalLine()) Print(*line);
    }
    const auto& shown = Network().ShownAds();
    if (shown.size() < shownSeen_) shownSeen_ = 0;
    // In order; an ad still on screen holds the ones after it back.
    while (shownSeen_ < shown.size()) {
        const auto& ad = shown[shownSeen_];
        const bool over = ad.hidden || !ad.failure.empty();
        if (!over) break;
        ++shownSeen_;
        if (ad.format != "INTER") continue;
        if (ad.displayed)
            Print(fmt::format("interstitial ({}): shown, {}{} ${}", ad.placement, ShownSlot(ad.adUnitId),
                              ad.info.networkName, ad.info.revenue));
        else
            Print(fmt::format("interstitial ({}): display failed ({})", ad.placement, ad.failure));
    }
}

bool WinPopupRewardedAd::Wanted() const {
    switch (choice_) {
        case RewardedChoice::Always: return true;
        case RewardedChoice::Never: return false;
        case RewardedChoice::Alternate: return wins_ % 2 == 0;
    }
    return false;
}

WinPopupRewardedAd::Step WinPopupRewardedAd::Poll(WinPopup& popup, double now) {
    constexpr const char* placement = WinPopup::LevelWinMultiCoinPlacement;
    switch (state_) {
        case State::Over:
            return Step::NotTaking;
        case State::Deciding: {
            platform::Button* button = popup.btnNextAds.Get();
            const bool offered = button && button->gameObject().activeInHierarchy() && !popup.IsClicked();
            if (!offered) {
                // A popup that does not offer its ad is not counted.
                --wins_;
                state_ = State::Over;
                return Step::NotTaking;
            }
            if (!Wanted()) {
                state_ = State::Over;
                return Step::NotTaking;
            }
            shownBefore_ = Network().ShownAds().size();
            pressedAt_ = now;
            state_ = State::Waiting;
            button->Press();
            [[fallthrough]];
        }
        case State::Waiting: {
            if (popup.GrantedCoins() > 0) {
                state_ = State::Over;
                // A held ticket pays without an ad.
                const bool adShown = Network().ShownAds().size() > shownBefore_;
                Print(fmt::format("rewarded ad ({}): {}, +{} coins", placement,
                                  adShown ? "reward earned" : "ticket spent", popup.GrantedCoins()));
                return Step::Rewarded;
            }
            if (AdOnScreen() && now - pressedAt_ <= kRewardedAdBoundSeconds) return Step::Busy;
            // The popup's guard lets go once the request ended without a reward.
            if (popup.IsClicked() && now - pressedAt_ <= kRewardedAdBoundSeconds) return Step::Busy;
            state_ = State::Over;
            Print(fmt::format("rewarded ad ({}): no reward", placement));
            return Step::NotTaking;
        }
    }
    return Step::NotTaking;
}

}  // namespace tanglory
