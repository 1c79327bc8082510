#pragma once
// The first no-ads prompt: the first ordinary interstitial a player ever sees arms a one-time
// prompt for the next home flow, and every ordinary interstitial counts toward the daily no-ads
// offer. The home-flow steps AdChoiceStepSO and NoAdsBundleStepSO show the prompts; the
// interstitial unit reports each ordinary display once.
class NoAdsPromptService {
  public:
    // Forced-popup names in the player record's "_forcedPopupFlags".
    static constexpr const char* FirstNoAdsPromptFlag = "FirstNoAdsPrompt";
    static constexpr const char* AdChoiceFlag = "AdChoice";
    static constexpr const char* NoAdsBundleFlag = "NoAdsBundle";
    // Remote values: the first prompt goes through the ad-choice popup (bool), and the least
    // player level at which any no-ads prompt may show (int).
    static constexpr const char* AdChoiceOptionKey = "ad_choice_option";
    static constexpr const char* EligibleLevelKey = "lv_no_ads_eligible";

    // With a player record: GameData::MigrateFirstNoAdsPromptFlag (a pending prompt saved under
    // an older popup name becomes the first no-ads prompt; a player who saw interstitials before
    // the rule existed counts as triggered without a prompt).
    static void MigrateLegacyFlags();
    // An ordinary interstitial was displayed (neither an in-level ad break nor one shown in place
    // of a rewarded video), reported once per display. Nothing without a player record. With the
    // permanent no-ads owned only a pending daily offer is dropped. Otherwise the lifetime count
    // goes up (saved), the very first one arms the first prompt, and the daily rule counts it.
    static void RecordNormalInterstitialDisplayed();

    // With a player record: player level >= the remote int "lv_no_ads_eligible".
    static bool IsEligibleLevel();
    // The remote bool "ad_choice_option".
    static bool IsAdChoiceEnabled();
    // The player record's forced flag of the first no-ads prompt (false without a record).
    static bool HasPendingFirstPrompt();
    static void ClearPendingFirstPrompt();
};
