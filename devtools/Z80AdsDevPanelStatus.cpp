// The live texts of the ads developer page and their refresh: rebuilt whole from the current
// state on show, after every action and every quarter second of real time while shown.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "ads/MediationManager.h"
#include "ads/rules/AdsIntervalConfigParser.h"
#include "ads/rules/AdsIntervalResolver.h"
#include "ads/rules/DailyNoAdsService.h"
#include "ads/startup/AdsInitializationDiagnostics.h"
#include "analytics/Metricove.h"
#include "devtools/AdsGraceDebug.h"
#include "devtools/Z80AdsDevPanel.h"
#include "platform/engine/Time.h"
#include "platform/net/Network.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "remote_config/FirebaseManager.h"

namespace {

// Ready-made markup for a step that has no result yet. StepState, KnownYesNo and the pipeline text
// all use it, so "not known yet" looks the same everywhere and never reads as a failure.
constexpr const char* kWait = "<color=#8294AE><b>WAIT</b></color>";

// Changes its own copy byte by byte. The cast to unsigned char is needed because toupper is
// undefined for a negative char, which bytes above 127 can be.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}


// Gives level 0 while GameData does not exist, so the interval page can be drawn before player
// data is there.
int32_t PlayerLevel() {
    GameData* data = GameData::Instance();
    return data ? data->level : 0;
}

// Returns -1 while Metricove does not exist, which keeps "unknown" apart from a real day 0. The
// daily page prints this number as it is; the interval page first passes it through the dev
// overrides.
int32_t ActualActiveDay() {
    return Metricove::Exists() ? Metricove::Data().ActiveDay : -1;
}

}  // namespace

int64_t Z80AdsDevPanel::WholeSecondsLeft(float seconds) {
    // Rounding up means 0.1 s left shows as 1, so for a finite value the text does not read 0
    // while the `remaining <= 0` test still fails. NaN and infinity become 0 because casting them
    // to an integer is undefined.
    return std::isfinite(seconds) ? static_cast<int64_t>(std::ceil(seconds)) : 0;
}

int64_t Z80AdsDevPanel::WholeSecondsElapsed(float seconds) {
    // Rounds down, so 12.9 s elapsed shows as 12: a second counts only once it is complete. Values
    // that are not finite give 0, for the same reason as in WholeSecondsLeft.
    return std::isfinite(seconds) ? static_cast<int64_t>(std::floor(seconds)) : 0;
}

// ---------------------------------------------------------------- state words

std::string Z80AdsDevPanel::YesNo(bool value) {
    return value ? "<color=#64E6B3><b>Y</b></color>" : "<color=#F1C46B><b>N</b></color>";
}

std::string Z80AdsDevPanel::StepState(bool done) {
    return done ? "<color=#64E6B3><b>OK</b></color>" : kWait;
}

std::string Z80AdsDevPanel::InitState(bool initialized) {
    return initialized ? "<color=#64E6B3><b>INIT</b></color>" : "<color=#F1C46B><b>NO INIT</b></color>";
}

// The labels go into the markup unescaped, so pass fixed words here and not text from outside.
std::string Z80AdsDevPanel::ResultState(bool success, std::string_view successLabel, std::string_view failureLabel) {
    return success ? "<color=#64E6B3><b>" + std::string(successLabel) + "</b></color>"
                   : "<color=#F1C46B><b>" + std::string(failureLabel) + "</b></color>";
}

std::string Z80AdsDevPanel::KnownYesNo(bool known, bool value) {
    // The value is ignored until it is known; a default false would otherwise read as a definite
    // N.
    return known ? YesNo(value) : kWait;
}

// ---------------------------------------------------------------- refresh

void Z80AdsDevPanel::RefreshStatus() {
    // Both mode refreshers write these two texts without a null check, so this test must stay
    // ahead of them. The other texts are optional and are tested where they are written. A call
    // that stops here is not counted as a refresh.
    if (!_statusText || !_remoteDebugText) return;
    ++refreshCount_;
    if (panelMode == PanelMode::DailyNoAds) {
        RefreshDailyStatus();
    } else {
        RefreshAdsIntervalStatus();
    }
}

void Z80AdsDevPanel::StartStatusRefresh() {
    // A second start while the loop runs is ignored; otherwise two loops would refresh side by
    // side and only the newer one could be stopped through the handle. An inactive panel starts
    // nothing.
    if (refreshRoutine_.IsRunning() || !isActiveAndEnabled()) return;
    refreshRoutine_ = StartCoroutine(RefreshStatusPeriodically());
}

void Z80AdsDevPanel::StopStatusRefresh() {
    if (refreshRoutine_) StopCoroutine(refreshRoutine_);
    // Clearing the handle lets a later StartStatusRefresh begin a new loop.
    refreshRoutine_ = {};
}

bool Z80AdsDevPanel::IsStatusRefreshRunning() const {
    return refreshRoutine_.IsRunning();
}

platform::Routine Z80AdsDevPanel::RefreshStatusPeriodically() {
    // Real time: a game paused by a time scale of 0 still gets fresh texts.
    const platform::WaitForSecondsRealtime period{RefreshPeriodSeconds};
    // Each pass waits first and refreshes afterwards, so the first text from this loop comes a
    // quarter second after the start. Whoever needs fresh texts at once has to call RefreshStatus
    // directly.
    for (;;) {
        if (!isActiveAndEnabled()) break;
        co_await period;
        RefreshStatus();
    }
    // Reached only when the loop ends by itself on an inactive panel. It drops its own handle
    // here, since no StopStatusRefresh call has done so.
    refreshRoutine_ = {};
}

std::string Z80AdsDevPanel::BuildGraceStatus() {
    return AdsGraceDebug::BuildGraceStatus();
}

std::string Z80AdsDevPanel::GetCountryTier(std::string_view country) {
    AdsCountryTiers tiers;
    // "Fallback" covers two cases: a geo_tier_list that cannot be parsed and a country that the
    // parsed list does not contain.
    if (!AdsIntervalConfigParser::TryParseCountryTiers(CV_Data::GetStringData("geo_tier_list"), tiers))
        return "Fallback";
    // The code is normalized before the lookup, so the stored country text need not already have
    // the form of the map's keys.
    const auto found = tiers.find(AdsIntervalConfigParser::NormalizeCountryCode(country));
    if (found == tiers.end()) return "Fallback";
    // An entry with an empty tier name means the country is listed but has no single usable tier.
    // It is shown as "Ambiguous" to set it apart from a country that is not in the list.
    return found->second.empty() ? "Ambiguous" : found->second;
}

// ---------------------------------------------------------------- interval mode

void Z80AdsDevPanel::RefreshAdsIntervalStatus() {
    const int32_t level = PlayerLevel();
    const int32_t activeDay = ActualActiveDay();
    // These two values are for display and include the dev overrides. The interval and cooldown
    // calls below are given the stored level instead, so do not swap one for the other.
    const int32_t shownLevel = AdsIntervalDevOverrides::ResolveLevel(level);
    const int32_t shownDay = AdsIntervalDevOverrides::ResolveActiveDay(activeDay);
    const std::string country = MediationManager::GeoCode();
    const int32_t interval = AdsIntervalResolver::GetCurrentInterval(level);
    const int32_t option = GetCurrentOption();

    bool initialised = false, sdkReady = false;
    // These defaults stand when there is no MediationManager. The whole interval then counts as
    // remaining: with an interval of 30 the page shows "30s remaining" and "MEDIATION OFF", and
    // never a ready state.
    float elapsed = 0, remaining = static_cast<float>(interval), rewardBlock = 0;
    if (MediationManager::Exists()) {
        const MediationManager* manager = MediationManager::Instance();
        initialised = manager->IsInterstitialInitialized();
        elapsed = manager->InterstitialCooldownElapsed();
        remaining = manager->GetInterstitialCooldownRemaining(level);
        rewardBlock = manager->GetRewardInterstitialCooldownRemaining();
        sdkReady = manager->IsInterstitialSdkReady();
    }
    // All four conditions must hold. With the cooldown at 0 but a reward block of 5 s, for
    // example, the state is still "INTERVAL WAITING".
    const bool ready = initialised && sdkReady && remaining <= 0 && rewardBlock <= 0;
    const std::string stateColour = ready ? "#64E6B3" : "#F1C46B";
    // Once interstitials are initialised, any other unmet condition reads as WAITING. "MEDIATION
    // OFF" is left for the case where they are not initialised.
    const std::string state = ready ? "INTERVAL READY" : initialised ? "INTERVAL WAITING" : "MEDIATION OFF";

    std::string summary = "<color=#4FE0CC><b>CURRENT RESOLUTION</b></color>     ";
    summary += IsLocalRemoteValue("ads_interval_option") ? "<color=#C4B5FD><b>[LOCAL]</b></color>"
                                                         : "<color=#76F3DD><b>[REMOTE]</b></color>";
    summary += " <color=#8FA1BA>ads_interval_option:</color><b>" + std::to_string(option) + "</b>     <color=" +
               stateColour + "><b>" + state + "</b></color>\n";
    summary += "<size=50.4><b>" + std::to_string(interval) + "s</b></size> <color=#8FA1BA>cooldown</color>       " +
               "<size=43.2><color=" + stateColour + "><b>" + std::to_string(WholeSecondsLeft(remaining)) +
               "s remaining</b></color></size>\n";
    summary += "<color=#8294AE>ELAPSED</color> <b>" + std::to_string(WholeSecondsElapsed(elapsed)) +
               "s</b>     <color=#8294AE>REWARD BLOCK</color> <b>" + std::to_string(WholeSecondsLeft(rewardBlock)) +
               "s</b>     <color=#8294AE>SDK</color> <b>" + (sdkReady ? "READY" : "NOT READY") + "</b>\n";
    summary += "<color=#B9C8DC>LEVEL " + std::to_string(shownLevel) + "</color>     <color=#CCD7FF>COUNTRY " +
               EscapeRichText(country) + "</color>     <color=#B9C8DC>ACTIVE DAY " + std::to_string(shownDay) +
               "</color>\n\n";
    summary += BuildGraceStatus();
    _statusText->SetText(summary);

    // This text is optional, so the pipeline report is built only when there is a control to show
    // it.
    if (_adsInitializationText) _adsInitializationText->SetText(BuildAdsInitializationStatus());

    std::string report;
    report.reserve(640);
    report += "<size=25><b>" + Upper(GetOptionName(option)) + " DEBUG</b></size>" +
              "                         <color=#8BC4FF><b>SELECTED</b></color>\n";
    // Both branches below end with this piece, so it is made once and the interval reads the same
    // for each option.
    const std::string intervalTail =
        "       <color=#8294AE>INTERVAL</color> <color=#4FE0CC><b>" + std::to_string(interval) + "s</b></color>\n";
    // Option 2 is the country rule and shows the matched tier. The others show the one input they
    // depend on: the level for 1, the active day for 3, and no input for 0.
    if (option == 2) {
        report += "<color=#8294AE>COUNTRY</color> <b>" + EscapeRichText(country) +
                  "</b>       <color=#8294AE>MATCHED TIER</color> <color=#F1C46B><b>" +
                  EscapeRichText(GetCountryTier(country)) + "</b></color>" + intervalTail;
    } else {
        const std::string context = option == 1   ? "LEVEL " + std::to_string(shownLevel)
                                    : option == 3 ? "ACTIVE DAY " + std::to_string(shownDay)
                                                  : std::string("BASE CONFIG");
        report += "<color=#8294AE>CONTEXT</color> <b>" + context + "</b>" + intervalTail;
    }
    for (const std::string& key : GetIntervalKeys(option)) {
        report += IsLocalRemoteValue(key) ? "<color=#C4B5FD>[LOCAL]</color> " : "<color=#76F3DD>[REMOTE]</color> ";
        report += "<color=#6DAEFF>" + key + "</color>\n";
        // The value is shortened first and escaped afterwards. In the other order the cut could
        // fall inside an escape sequence, and the limit of 95 would count escape characters as
        // well as the value's own.
        report += EscapeRichText(CompactValue(GetEffectiveRemoteValue(key), 95)) + "\n";
    }
    if (option == 2) report += "<color=#F1C46B>Use geo_tier_list validation before publishing country tiers.</color>";
    _remoteDebugText->SetText(report);

    // Uses the option read at the top of this refresh, so the buttons and the texts describe the
    // same state even if the option was changed elsewhere.
    ApplyOptionButtonState(option);
}

std::string Z80AdsDevPanel::BuildAdsInitializationStatus() {
    using D = AdsInitializationDiagnostics;
    // Clamped at 0 so that a stage time ahead of the current reading cannot show as a negative
    // age. Both times are real time, so the age keeps growing while the game is paused.
    const float sinceChange = std::max(0.f, platform::Time::realtimeSinceStartup() - D::StageChangedAtRealtime());
    std::string text = "<color=#4FE0CC><b>ADS INIT PIPELINE</b></color>  <color=#8294AE>STAGE</color> <b>" +
                       std::string(ToString(D::Stage())) + "</b> <color=#8294AE>(" +
                       platform::ToString(sinceChange, "0.0") + "s)</color>\n";
    // The success flag is read only after the callback has arrived. Before that the word is WAIT,
    // because a flag that is still false would look like an ERROR. QC and CONSENT follow the same
    // pattern.
    const std::string rc = D::RemoteConfigCallbackReceived() ? ResultState(D::RemoteConfigFetchSucceeded(), "OK", "ERROR")
                                                             : std::string(kWait);
    const std::string qc =
        D::QcEvaluationCompleted() ? ResultState(D::QcEnabled(), "ALLOW", "BLOCK") : std::string(kWait);
    const std::string consent =
        D::ConsentUpdateCompleted() ? ResultState(D::ConsentUpdateSucceeded(), "OK", "ERROR") : std::string(kWait);
    // UMP and FORM have only two states, so a step that failed or was never started also reads
    // WAIT.
    text += "<color=#8294AE>RC</color> " + rc + "  <color=#8294AE>QC</color> " + qc + "  <color=#8294AE>UMP</color> " +
            StepState(D::UmpRequested()) + "  <color=#8294AE>CONSENT</color> " + consent +
            "  <color=#8294AE>FORM</color> " + StepState(D::ConsentFormCompleted());
    text += "\n<color=#8294AE>GMA REQ</color> " + StepState(D::GoogleMobileAdsRequested()) +
            "  <color=#8294AE>CALLBACK</color> " + StepState(D::GoogleMobileAdsInitialized()) +
            "  <color=#8294AE>MED</color> " + StepState(D::MediationRequested()) + "  <color=#8294AE>MAX REQ</color> " +
            StepState(D::MaxRequested()) + "  <color=#8294AE>CALLBACK</color> " + StepState(D::MaxInitialized()) + "\n";
    text += "<color=#8294AE>CONFIG</color> " + StepState(D::MaxRequested()) + "  KEY " + YesNo(D::SdkKeyConfigured()) +
            "  INTER IDS <b>" + std::to_string(D::InterstitialIdCount()) + "</b>  REWARD IDS <b>" +
            std::to_string(D::RewardedIdCount()) + "</b>  BANNER ID " + YesNo(D::BannerIdConfigured()) + "\n";
    // A banner held back for game data shows "WAIT DATA" in place of its init word, so the delay
    // is not mistaken for a missing initialisation. NO ADS stays at WAIT until the format
    // configuration has been captured.
    text += "<color=#8294AE>REWARD</color> " + InitState(D::RewardedInitialized()) + " / <b>" + D::RewardedLoadState() +
            "</b>  <color=#8294AE>INTER</color> " + InitState(D::InterstitialInitialized()) + " / <b>" +
            D::InterstitialLoadState() + "</b>\n<color=#8294AE>BANNER</color> " +
            (D::BannerWaitingForGameData() ? std::string("<color=#F1C46B><b>WAIT DATA</b></color>")
                                           : InitState(D::BannerInitialized())) +
            " / <b>" + D::BannerLoadState() + "</b>  <color=#8294AE>NO ADS</color> " +
            KnownYesNo(D::FormatConfigurationCaptured(), D::NoAdsPurchased()) + "\n";
    const std::string& lastError = D::LastError();
    // Readiness, network and time scale are read live, not from the diagnostics record. A TIME of
    // 0 means the game is paused; the refresh loop runs on real time, so this line still updates
    // then. The error is cut to 76 before escaping, like the values in the interval report.
    text += "<color=#8294AE>FB READY</color> " + YesNo(FirebaseManager::IsReady()) + "  <color=#8294AE>NET</color> <b>" +
            platform::NetworkReachabilityName(platform::Network::Reachability()) +
            "</b>  <color=#8294AE>TIME</color> <b>" + platform::ToString(platform::Time::timeScale(), "0.##") +
            "</b>  <color=#8294AE>ERROR</color> <color=#F1C46B>" +
            (lastError.empty() ? std::string("NONE") : EscapeRichText(CompactValue(lastError, 76))) + "</color>";
    return text;
}

// ---------------------------------------------------------------- daily mode

void Z80AdsDevPanel::RefreshDailyStatus() {
    // The page prints the parsed numbers and not the raw text, so for a value that cannot be
    // parsed it shows the default schedule that ParseOrDefault falls back to.
    const DailyNoAdsSchedule schedule = DailyNoAdsSchedule::ParseOrDefault(CV_Data::GetStringData("inter_no_ads_daily_count"));
    // The switch and the schedule are separate keys and can be overridden one without the other,
    // so each has its own source word.
    const std::string switchSource = IsLocalRemoteValue("inter_no_ads_option") ? "LOCAL" : "REMOTE";
    const std::string scheduleSource = IsLocalRemoteValue("inter_no_ads_daily_count") ? "LOCAL" : "REMOTE";
    const std::string first = std::to_string(schedule.FirstThreshold);
    const std::string repeat = std::to_string(schedule.RepeatInterval);
    GameData* data = GameData::Instance();
    // The schedule comes from the remote values and can be shown without player data. The return
    // keeps the code below from reading progress through a null pointer.
    if (!data) {
        _statusText->SetText(
            "<color=#F1C46B><b>TODAY'S NO-ADS STATUS</b></color>\n<size=36><b>GameData unavailable</b></size>");
        _remoteDebugText->SetText("<color=#B8C9FF><b>" + first + "," + repeat + "</b></color>  (" + scheduleSource + ")");
        if (_dailyProgressText) _dailyProgressText->SetText("Progress cannot be read until GameData is ready.");
        return;
    }
    // Must come before the progress is read, so that a change it makes to the counts already shows
    // in this refresh.
    DailyNoAdsService::SynchronizeDeviceDate();
    const DailyNoAdsProgress& progress = data->dailyNoAdsProgress;
    const std::string count = std::to_string(progress.count);
    const std::string next = std::to_string(progress.nextThreshold);
    const bool enabled = DailyNoAdsService::IsEnabled();
    _statusText->SetText("<color=#F1C46B><b>TODAY'S NO-ADS STATUS</b></color>                    <color=" +
                         std::string(enabled ? "#64E6B3" : "#F87171") + "><b>" + (enabled ? "ENABLED" : "DISABLED") +
                         "</b></color>\n" + "<size=40><b>" + next +
                         " interstitials</b></size>  <color=#8FA1BA>until today's no-ads reward</color>\n" +
                         "<color=#76F3DD>" + switchSource +
                         "</color>  inter_no_ads_option       <color=#9AA8E6>ACTIVE DAY " +
                         std::to_string(ActualActiveDay()) + "</color>");
    // The first number of the schedule is shown for day 0 and the second for all later days. A
    // schedule of 5,3 reads as 5 interstitials on day 0 and 3 from day 1 on.
    _remoteDebugText->SetText("<color=#B8C9FF><b>DAY 0</b></color>     <size=28><b>" + first +
                              " interstitials</b></size>" + "          <color=#8294AE>DAY 1+</color>     <size=28><b>" +
                              repeat + " interstitials</b></size>\n" + "<color=#8FA1BA>Source: " + scheduleSource +
                              "  •  inter_no_ads_daily_count = " + first + "," + repeat + "</color>");
    // Exists only in layouts that create it. With a count of 3 and a next target of 5, its last
    // line reads "3 / 5 interstitials recorded today".
    if (_dailyProgressText)
        _dailyProgressText->SetText("<color=#8294AE>COUNT</color> <size=32><b>" + count + "</b></size>        " +
                                    "<color=#8294AE>NEXT TARGET</color> <color=#F1C46B><size=32><b>" + next +
                                    "</b></size></color>        " +
                                    "<color=#8294AE>PENDING</color> <color=#64E6B3><size=32><b>" +
                                    (progress.pending ? "YES" : "NO") + "</b></size></color>\n" +
                                    "<color=#8FA1BA>" + count + " / " + next + " interstitials recorded today</color>");
}
