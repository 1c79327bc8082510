#pragma once
// The first no-ads prompt: the first ordinary interstitial a player ever sees arms a one-time
// prompt for the next home flow. Only the start-up migration of older flags is here; arming and
// showing the prompt come with the no-ads prompts.
class NoAdsPromptService {
  public:
    // Forced-popup names in the player record's "_forcedPopupFlags".
    static constexpr const char* FirstNoAdsPromptFlag = "FirstNoAdsPrompt";
    static constexpr const char* AdChoiceFlag = "AdChoice";
    static constexpr const char* NoAdsBundleFlag = "NoAdsBundle";

    // With a player record: a pending prompt saved under an older popup name (AdChoice or
    // NoAdsBundle) becomes the first no-ads prompt, and the prompt counts as triggered. Otherwise
    // a player who saw interstitials before the rule existed is marked as triggered without a
    // prompt. Saves the record when it changed anything.
    static void MigrateLegacyFlags();
};
