#pragma once
// How far the start of advertising has come and what went wrong last: the remote configuration,
// the consent step, the mobile-ads service, the ads switch, the mediation service and the start
// and load results of the rewarded, interstitial and banner formats. The start-up steps report
// through one mark per event; anyone (a developer panel, tests, the host) may read the values.
// It writes no log and raises no event. The values live in memory for one run, which is the life
// of one engine: they go back to their initial values when the engine goes away (or on Reset).
//
// An argument "text or none" is a string_view; an empty one means none.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class AdsInitializationStage : int32_t {
    NotStarted = 0,
    RemoteConfigReceived = 1,
    UmpRequested = 2,
    ConsentUpdateRequested = 3,
    ConsentUpdateCompleted = 4,
    ConsentFormRequested = 5,
    ConsentFormCompleted = 6,
    GoogleMobileAdsRequested = 7,
    GoogleMobileAdsInitialized = 8,
    QcRejected = 9,
    MediationRequested = 10,
    MaxRequested = 11,
    MaxInitialized = 12,
    FormatsInitializing = 13,
    FormatsInitialized = 14,
    Failed = 15,
};

// The stage's name as written in the table above ("NotStarted", "MaxInitialized", ...).
const char* ToString(AdsInitializationStage stage);

class AdsInitializationDiagnostics {
  public:
    // Load-state texts of the formats.
    static constexpr const char* NotStartedState = "NOT STARTED";
    static constexpr const char* LoadingState = "LOADING";
    static constexpr const char* InitFailedState = "INIT FAILED";
    static constexpr const char* LoadedState = "LOADED";
    static constexpr const char* LoadFailedState = "LOAD FAILED";
    static constexpr const char* WaitGameDataState = "WAIT GAME DATA";

    // ---- Read side -------------------------------------------------------------------------
    static AdsInitializationStage Stage();        // stage of the latest mark that sets one
    static float StageChangedAtRealtime();        // real seconds since start at that mark
    static const std::string& LastError();        // "<source>: <detail>" of the latest error
    static bool RemoteConfigCallbackReceived();   // the remote configuration answered
    static bool RemoteConfigFetchSucceeded();     // ... and that answer was a success
    static bool QcEvaluationCompleted();          // the ads switch was read
    static bool QcEnabled();                      // ... and it allowed ads
    static bool UmpRequested();                   // the consent step was started
    static bool ConsentUpdateCompleted();         // the consent-information update answered
    static bool ConsentUpdateSucceeded();         // ... without an error
    static bool ConsentFormCompleted();           // the form step is over (also when skipped)
    static bool GoogleMobileAdsRequested();       // the mobile-ads service start was requested
    static bool GoogleMobileAdsInitialized();     // the mobile-ads service is initialised
    static bool MediationRequested();             // the mediation start was requested
    static bool MaxRequested();                   // the mediation service start was called
    static bool MaxInitialized();                 // the mediation service is initialised
    static bool SdkKeyConfigured();               // the mediation SDK key is not blank
    static int32_t InterstitialIdCount();         // non-blank interstitial ids given to the start
    static int32_t RewardedIdCount();             // non-blank rewarded ids given to the start
    static bool BannerIdConfigured();             // the banner id is not blank
    static bool FormatConfigurationCaptured();    // the formats have started to initialise
    static bool NoAdsPurchased();                 // no-ads was bought when the formats started
    static bool RewardedInitialized();            // the rewarded format started
    static bool InterstitialInitialized();        // the interstitial format started
    static bool BannerWaitingForGameData();       // the banner waits for the player record
    static bool BannerInitialized();              // the banner format started
    static const std::string& RewardedLoadState();      // one of the load-state texts
    static const std::string& InterstitialLoadState();  // one of the load-state texts
    static const std::string& BannerLoadState();        // ... or "WAIT GAME DATA"

    // ---- Marks that set the stage (and the real time of the change) -------------------------
    static void MarkRemoteConfigReceived(bool fetchSucceeded);
    static void MarkUmpRequested();
    static void MarkConsentUpdateRequested();
    // An error sets LastError to "UMP consent update: <error>".
    static void MarkConsentUpdateCompleted(std::string_view error = {});
    static void MarkConsentFormRequested();
    // An error sets LastError to "UMP consent form: <error>".
    static void MarkConsentFormCompleted(std::string_view error = {});
    static void MarkGoogleMobileAdsRequested();
    static void MarkGoogleMobileAdsInitialized();
    // Sets the stage (QcRejected) only when the switch forbids ads.
    static void MarkQcEvaluated(bool enabled);
    static void MarkMediationRequested();
    // Counts the non-blank ids (blank = empty or white space only).
    static void MarkMaxRequested(std::string_view sdkKey, const std::vector<std::string>& interstitialIds,
                                 const std::vector<std::string>& rewardedIds, std::string_view bannerId);
    static void MarkMaxInitialized();
    static void MarkFormatsInitializing(bool noAdsPurchased);
    static void MarkFormatsInitialized();
    // LastError = source, plus ": " and detail when detail is not empty; stage Failed.
    static void MarkFailure(std::string_view source, std::string_view detail);

    // ---- Marks of the formats (the stage does not change) -----------------------------------
    // "LOADING" when initialized, else "INIT FAILED"; a non-empty detail sets LastError with
    // the source "Rewarded" / "Interstitial" / "Banner".
    static void MarkRewardedInitialized(bool initialized, std::string_view detail = {});
    static void MarkInterstitialInitialized(bool initialized, std::string_view detail = {});
    static void MarkBannerWaiting();  // "WAIT GAME DATA"
    static void MarkBannerInitialized(bool initialized, std::string_view detail = {});
    // "LOADED" or "LOAD FAILED"; a non-empty detail sets LastError with the source
    // "Rewarded load" / "Interstitial load" / "Banner load"; an empty one leaves it.
    static void MarkRewardedLoadResult(bool loaded, std::string_view detail = {});
    static void MarkInterstitialLoadResult(bool loaded, std::string_view detail = {});
    static void MarkBannerLoadResult(bool loaded, std::string_view detail = {});

    // Small helpers the marks use.
    static void SetStage(AdsInitializationStage stage);
    static int32_t CountConfigured(const std::vector<std::string>& ids);
    static bool IsBlank(std::string_view text);

    // Back to the initial values (also done when the engine goes away).
    static void Reset();
};
