/*
 * Records how far the start of the ads has come, for others to read: the latest stage and its
 * time, a flag for many of the steps, one last error and a load state for each of three formats.
 * The Mark methods write to a single shared record and the getters read from it. Nothing here
 * drives the startup or checks the order of the calls; the record says what was reported. It is
 * reset when an engine is destroyed.
 */
#include "ads/startup/AdsInitializationDiagnostics.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace {

// Reset assigns a new State, so a field's default here is also its reset value; a field added
// without one may keep no defined value.
struct State {
    AdsInitializationStage stage = AdsInitializationStage::NotStarted;
    float stageChangedAtRealtime = 0;
    // One message for all steps and formats: a newer error replaces it, and a later success does
    // not clear it.
    std::string lastError;
    bool remoteConfigCallbackReceived = false;
    // False can also mean that no answer has come; remoteConfigCallbackReceived tells the two
    // apart. The QC and consent update pairs work the same way.
    bool remoteConfigFetchSucceeded = false;
    bool qcEvaluationCompleted = false;
    bool qcEnabled = false;
    bool umpRequested = false;
    bool consentUpdateCompleted = false;
    bool consentUpdateSucceeded = false;
    bool consentFormCompleted = false;
    bool googleMobileAdsRequested = false;
    bool googleMobileAdsInitialized = false;
    bool mediationRequested = false;
    bool maxRequested = false;
    bool maxInitialized = false;
    bool sdkKeyConfigured = false;
    int32_t interstitialIdCount = 0;
    int32_t rewardedIdCount = 0;
    bool bannerIdConfigured = false;
    bool formatConfigurationCaptured = false;
    bool noAdsPurchased = false;
    bool rewardedInitialized = false;
    bool interstitialInitialized = false;
    bool bannerWaitingForGameData = false;
    bool bannerInitialized = false;
    // Runs from not started to loading or init failed, then to loaded or load failed with each
    // load result. The banner can also wait for game data first.
    std::string rewardedLoadState = AdsInitializationDiagnostics::NotStartedState;
    std::string interstitialLoadState = AdsInitializationDiagnostics::NotStartedState;
    std::string bannerLoadState = AdsInitializationDiagnostics::NotStartedState;
};

// The values belong to one run, which is the life of one engine: a fresh engine starts afresh.
State& S() {
    static State state;
    // The static initializer runs once, on the first access, so Reset is subscribed a single time
    // however often the record is used or reset.
    static const bool watching = [] {
        platform::Engine::destroyed().Add(&AdsInitializationDiagnostics::Reset);
        return true;
    }();
    (void)watching;
    return state;
}

// An empty detail means nothing to report and leaves the earlier message in place. "Banner load"
// with "timeout" is stored as "Banner load: timeout". The text is kept even when the caller
// reports success along with it.
void SetFormatError(std::string_view source, std::string_view detail) {
    if (detail.empty()) return;
    S().lastError = std::string(source) + ": " + std::string(detail);
}

const char* InitState(bool initialized) {
    // A format that initialized is shown as loading at once; there is no separate state for being
    // initialized and idle.
    return initialized ? AdsInitializationDiagnostics::LoadingState : AdsInitializationDiagnostics::InitFailedState;
}

const char* LoadState(bool loaded) {
    return loaded ? AdsInitializationDiagnostics::LoadedState : AdsInitializationDiagnostics::LoadFailedState;
}

}  // namespace

const char* ToString(AdsInitializationStage stage) {
    // Without a default case, a compiler's switch warnings can point out an enumerator that has no
    // name here.
    switch (stage) {
        case AdsInitializationStage::NotStarted: return "NotStarted";
        case AdsInitializationStage::RemoteConfigReceived: return "RemoteConfigReceived";
        case AdsInitializationStage::UmpRequested: return "UmpRequested";
        case AdsInitializationStage::ConsentUpdateRequested: return "ConsentUpdateRequested";
        case AdsInitializationStage::ConsentUpdateCompleted: return "ConsentUpdateCompleted";
        case AdsInitializationStage::ConsentFormRequested: return "ConsentFormRequested";
        case AdsInitializationStage::ConsentFormCompleted: return "ConsentFormCompleted";
        case AdsInitializationStage::GoogleMobileAdsRequested: return "GoogleMobileAdsRequested";
        case AdsInitializationStage::GoogleMobileAdsInitialized: return "GoogleMobileAdsInitialized";
        case AdsInitializationStage::QcRejected: return "QcRejected";
        case AdsInitializationStage::MediationRequested: return "MediationRequested";
        case AdsInitializationStage::MaxRequested: return "MaxRequested";
        case AdsInitializationStage::MaxInitialized: return "MaxInitialized";
        case AdsInitializationStage::FormatsInitializing: return "FormatsInitializing";
        case AdsInitializationStage::FormatsInitialized: return "FormatsInitialized";
        case AdsInitializationStage::Failed: return "Failed";
    }
    // Reached by a value without a case, such as an integer cast to the enum.
    return "Unknown";
}

AdsInitializationStage AdsInitializationDiagnostics::Stage() { return S().stage; }
float AdsInitializationDiagnostics::StageChangedAtRealtime() { return S().stageChangedAtRealtime; }
// A reference to the live string: the next error or Reset changes what it reads, so copy it to
// keep a message.
const std::string& AdsInitializationDiagnostics::LastError() { return S().lastError; }
bool AdsInitializationDiagnostics::RemoteConfigCallbackReceived() { return S().remoteConfigCallbackReceived; }
bool AdsInitializationDiagnostics::RemoteConfigFetchSucceeded() { return S().remoteConfigFetchSucceeded; }
bool AdsInitializationDiagnostics::QcEvaluationCompleted() { return S().qcEvaluationCompleted; }
bool AdsInitializationDiagnostics::QcEnabled() { return S().qcEnabled; }
bool AdsInitializationDiagnostics::UmpRequested() { return S().umpRequested; }
bool AdsInitializationDiagnostics::ConsentUpdateCompleted() { return S().consentUpdateCompleted; }
// Says something only once ConsentUpdateCompleted is true; before that, false means no answer yet.
bool AdsInitializationDiagnostics::ConsentUpdateSucceeded() { return S().consentUpdateSucceeded; }
bool AdsInitializationDiagnostics::ConsentFormCompleted() { return S().consentFormCompleted; }
bool AdsInitializationDiagnostics::GoogleMobileAdsRequested() { return S().googleMobileAdsRequested; }
bool AdsInitializationDiagnostics::GoogleMobileAdsInitialized() { return S().googleMobileAdsInitialized; }
bool AdsInitializationDiagnostics::MediationRequested() { return S().mediationRequested; }
bool AdsInitializationDiagnostics::MaxRequested() { return S().maxRequested; }
bool AdsInitializationDiagnostics::MaxInitialized() { return S().maxInitialized; }
// Tells whether the key had any visible content; the key itself is not stored.
bool AdsInitializationDiagnostics::SdkKeyConfigured() { return S().sdkKeyConfigured; }
int32_t AdsInitializationDiagnostics::InterstitialIdCount() { return S().interstitialIdCount; }
int32_t AdsInitializationDiagnostics::RewardedIdCount() { return S().rewardedIdCount; }
bool AdsInitializationDiagnostics::BannerIdConfigured() { return S().bannerIdConfigured; }
bool AdsInitializationDiagnostics::FormatConfigurationCaptured() { return S().formatConfigurationCaptured; }
// Meaningful once FormatConfigurationCaptured is true; until then it is just the default.
bool AdsInitializationDiagnostics::NoAdsPurchased() { return S().noAdsPurchased; }
bool AdsInitializationDiagnostics::RewardedInitialized() { return S().rewardedInitialized; }
bool AdsInitializationDiagnostics::InterstitialInitialized() { return S().interstitialInitialized; }
bool AdsInitializationDiagnostics::BannerWaitingForGameData() { return S().bannerWaitingForGameData; }
bool AdsInitializationDiagnostics::BannerInitialized() { return S().bannerInitialized; }
// This and the two getters below return live strings as well, which change with the format's next
// report.
const std::string& AdsInitializationDiagnostics::RewardedLoadState() { return S().rewardedLoadState; }
const std::string& AdsInitializationDiagnostics::InterstitialLoadState() { return S().interstitialLoadState; }
const std::string& AdsInitializationDiagnostics::BannerLoadState() { return S().bannerLoadState; }

void AdsInitializationDiagnostics::SetStage(AdsInitializationStage stage) {
    // No order is enforced, so a late report can move the stage back, or replace Failed with a
    // later step while the error text remains.
    S().stage = stage;
    // Real time of the current engine; before any engine exists there is no clock to read.
    S().stageChangedAtRealtime = platform::Engine::Current() ? platform::Time::realtimeSinceStartup() : 0.0f;
}

bool AdsInitializationDiagnostics::IsBlank(std::string_view text) {
    // An empty text counts as blank, since all_of is true for an empty range. The unsigned char
    // matters: isspace is undefined for negative values, which plain char can give for non-ASCII
    // bytes.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

int32_t AdsInitializationDiagnostics::CountConfigured(const std::vector<std::string>& ids) {
    // A list of "a", "" and "  " counts as 1. Equal ids are counted separately.
    return static_cast<int32_t>(std::count_if(ids.begin(), ids.end(), [](const std::string& id) { return !IsBlank(id); }));
}

void AdsInitializationDiagnostics::MarkRemoteConfigReceived(bool fetchSucceeded) {
    S().remoteConfigCallbackReceived = true;
    S().remoteConfigFetchSucceeded = fetchSucceeded;
    // The stage moves on after a failed fetch too; the flag above carries the result.
    SetStage(AdsInitializationStage::RemoteConfigReceived);
}

void AdsInitializationDiagnostics::MarkUmpRequested() {
    S().umpRequested = true;
    SetStage(AdsInitializationStage::UmpRequested);
}

void AdsInitializationDiagnostics::MarkConsentUpdateRequested() {
    // This step has no flag of its own, so it can be seen only while it is the current stage.
    SetStage(AdsInitializationStage::ConsentUpdateRequested);
}

void AdsInitializationDiagnostics::MarkConsentUpdateCompleted(std::string_view error) {
    S().consentUpdateCompleted = true;
    // An empty error is the sign of success. A failed update still reaches the completed stage,
    // not Failed.
    S().consentUpdateSucceeded = error.empty();
    SetFormatError("UMP consent update", error);
    SetStage(AdsInitializationStage::ConsentUpdateCompleted);
}

void AdsInitializationDiagnostics::MarkConsentFormRequested() {
    SetStage(AdsInitializationStage::ConsentFormRequested);
}

void AdsInitializationDiagnostics::MarkConsentFormCompleted(std::string_view error) {
    // There is no success flag for the form: a failure shows in the last error alone.
    S().consentFormCompleted = true;
    SetFormatError("UMP consent form", error);
    SetStage(AdsInitializationStage::ConsentFormCompleted);
}

void AdsInitializationDiagnostics::MarkGoogleMobileAdsRequested() {
    S().googleMobileAdsRequested = true;
    SetStage(AdsInitializationStage::GoogleMobileAdsRequested);
}

void AdsInitializationDiagnostics::MarkGoogleMobileAdsInitialized() {
    S().googleMobileAdsInitialized = true;
    SetStage(AdsInitializationStage::GoogleMobileAdsInitialized);
}

void AdsInitializationDiagnostics::MarkQcEvaluated(bool enabled) {
    S().qcEvaluationCompleted = true;
    S().qcEnabled = enabled;
    // Acceptance leaves the stage as it was, and the next step to report moves it on. Rejection
    // gets a stage of its own, so a start that ends here can be told from one still waiting.
    if (!enabled) SetStage(AdsInitializationStage::QcRejected);
}

void AdsInitializationDiagnostics::MarkMediationRequested() {
    S().mediationRequested = true;
    SetStage(AdsInitializationStage::MediationRequested);
}

void AdsInitializationDiagnostics::MarkMaxRequested(std::string_view sdkKey,
                                                    const std::vector<std::string>& interstitialIds,
                                                    const std::vector<std::string>& rewardedIds,
                                                    std::string_view bannerId) {
    // Only whether the key and banner id are filled in, and how many list ids are, is recorded. A
    // second call overwrites all of these values.
    S().sdkKeyConfigured = !IsBlank(sdkKey);
    S().interstitialIdCount = CountConfigured(interstitialIds);
    S().rewardedIdCount = CountConfigured(rewardedIds);
    S().bannerIdConfigured = !IsBlank(bannerId);
    S().maxRequested = true;
    SetStage(AdsInitializationStage::MaxRequested);
}

void AdsInitializationDiagnostics::MarkMaxInitialized() {
    S().maxInitialized = true;
    SetStage(AdsInitializationStage::MaxInitialized);
}

void AdsInitializationDiagnostics::MarkFormatsInitializing(bool noAdsPurchased) {
    // Marks noAdsPurchased as a reported value, since false is also its default.
    S().formatConfigurationCaptured = true;
    S().noAdsPurchased = noAdsPurchased;
    SetStage(AdsInitializationStage::FormatsInitializing);
}

void AdsInitializationDiagnostics::MarkFormatsInitialized() {
    // Does not look at the formats' own flags, so this stage can stand beside a format whose
    // initialization failed.
    SetStage(AdsInitializationStage::FormatsInitialized);
}

void AdsInitializationDiagnostics::MarkFailure(std::string_view source, std::string_view detail) {
    // Replaces the old message even without a detail, unlike SetFormatError: "Start" with an empty
    // detail is stored as "Start", with "timeout" as "Start: timeout".
    S().lastError = std::string(source);
    if (!detail.empty()) S().lastError += ": " + std::string(detail);
    SetStage(AdsInitializationStage::Failed);
}

// A failed format does not touch the stage: it shows in its own flag and load state, so one format
// can fail while the startup goes on.
void AdsInitializationDiagnostics::MarkRewardedInitialized(bool initialized, std::string_view detail) {
    S().rewardedInitialized = initialized;
    S().rewardedLoadState = InitState(initialized);
    SetFormatError("Rewarded", detail);
}

// The flag and load state are separate from the rewarded ones, but the error text is shared, so
// the later message of the two remains.
void AdsInitializationDiagnostics::MarkInterstitialInitialized(bool initialized, std::string_view detail) {
    S().interstitialInitialized = initialized;
    S().interstitialLoadState = InitState(initialized);
    SetFormatError("Interstitial", detail);
}

void AdsInitializationDiagnostics::MarkBannerWaiting() {
    // The stage is left alone, so a banner waiting for game data does not look like a stalled
    // startup step.
    S().bannerWaitingForGameData = true;
    S().bannerLoadState = WaitGameDataState;
}

void AdsInitializationDiagnostics::MarkBannerInitialized(bool initialized, std::string_view detail) {
    // The wait is over whether or not the initialization worked; the load state then replaces the
    // waiting one.
    S().bannerWaitingForGameData = false;
    S().bannerInitialized = initialized;
    S().bannerLoadState = InitState(initialized);
    SetFormatError("Banner", detail);
}

void AdsInitializationDiagnostics::MarkRewardedLoadResult(bool loaded, std::string_view detail) {
    // Holds the latest result only: a failed load followed by a good one reads as loaded, though
    // the earlier error text stays. The initialized flag is not changed.
    S().rewardedLoadState = LoadState(loaded);
    SetFormatError("Rewarded load", detail);
}

void AdsInitializationDiagnostics::MarkInterstitialLoadResult(bool loaded, std::string_view detail) {
    S().interstitialLoadState = LoadState(loaded);
    SetFormatError("Interstitial load", detail);
}

void AdsInitializationDiagnostics::MarkBannerLoadResult(bool loaded, std::string_view detail) {
    // Overwrites whatever state the banner had, including the waiting one, but leaves
    // bannerWaitingForGameData to MarkBannerInitialized.
    S().bannerLoadState = LoadState(loaded);
    SetFormatError("Banner load", detail);
}

void AdsInitializationDiagnostics::Reset() {
    // Assigned in place, so references handed out by the getters stay valid and now read the
    // defaults. The subscription made in S() is not part of the record and survives.
    S() = State{};
}
