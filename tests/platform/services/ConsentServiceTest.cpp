/*
 * Checks what the embedded consent and mobile ads services report through their completions. A
 * consent run is an Update followed by LoadAndShowConsentFormIfRequired: the first settles whether
 * the region needs consent, the second shows a form if so and takes the player's answer.
 * Completions write into an Answer, which the test reads once the call has returned. The region,
 * the player's answer, failures and silence are set on the service beforehand. The purpose string
 * lives in default preferences reached through Services, so the table test resets Services for
 * each case.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/services/Services.h"
#include "platform/services/consent/EmbeddedConsentService.h"
#include "platform/services/mobile_ads/EmbeddedMobileAdsService.h"

namespace platform {
namespace {

// One completion as the platform delivered it.
struct Answer {
    bool called = false;
    std::optional<ConsentFormError> error;
    std::thread::id thread;
};

// The returned completion holds a reference, so the Answer must outlive the calls it is passed to.
// A second completion overwrites the error and thread, but `called` stays true once set; use a new
// Answer where a call's own completion has to be proved.
ConsentCompletion Into(Answer& answer) {
    return [&answer](std::optional<ConsentFormError> error) {
        answer.called = true;
        answer.error = std::move(error);
        answer.thread = std::this_thread::get_id();
    };
}

// Disabled leaves debugSettings empty instead of sending settings that say Disabled, which is why
// the table expects no debug settings to be applied for it in either build.
ConsentRequestParameters WithGeography(ConsentDebugGeography geography) {
    ConsentRequestParameters request;
    if (geography != ConsentDebugGeography::Disabled)
        request.debugSettings = ConsentDebugSettings{geography, {"hashed-device-1"}};
    return request;
}

TEST(ConsentServiceTest, UpdateThenFormGivesTheAnswerForTheRegion) {
#ifdef NDEBUG
    const bool debugHonoured = false;
#else
    const bool debugHonoured = true;
#endif
    // playerAnswer is what the service is told the player would choose, outcome is what must come
    // of it. They differ when no form is shown: "outside" scripts Granted yet ends in NotRequired
    // with no string stored.
    struct Case {
        const char* name;
        bool inRegion;
        ConsentDebugGeography geography;
        ConsentOutcome playerAnswer;
        ConsentStatus afterUpdate;
        int formsShown;
        ConsentOutcome outcome;
        std::optional<std::string> purposeConsents;  // left in the default preferences
    };
    const std::optional<std::string> granted = EmbeddedConsentService::kAllPurposesGranted;
    const std::optional<std::string> denied = EmbeddedConsentService::kAllPurposesDenied;
    const Case cases[] = {
        {"in region, denies", true, ConsentDebugGeography::Disabled, ConsentOutcome::Denied,
         ConsentStatus::Required, 1, ConsentOutcome::Denied, denied},
        {"in region, grants", true, ConsentDebugGeography::Disabled, ConsentOutcome::Granted,
         ConsentStatus::Required, 1, ConsentOutcome::Granted, granted},
        {"outside", false, ConsentDebugGeography::Disabled, ConsentOutcome::Granted, ConsentStatus::NotRequired, 0,
         ConsentOutcome::NotRequired, std::nullopt},
        // The debug geography moves the device into the region, in a debug build only.
        {"debug EEA", false, ConsentDebugGeography::EEA, ConsentOutcome::Granted,
         debugHonoured ? ConsentStatus::Required : ConsentStatus::NotRequired, debugHonoured ? 1 : 0,
         debugHonoured ? ConsentOutcome::Granted : ConsentOutcome::NotRequired, debugHonoured ? granted : std::nullopt},
        {"debug not EEA", true, ConsentDebugGeography::NotEEA, ConsentOutcome::Denied,
         debugHonoured ? ConsentStatus::NotRequired : ConsentStatus::Required, debugHonoured ? 0 : 1,
         debugHonoured ? ConsentOutcome::NotRequired : ConsentOutcome::Denied, debugHonoured ? std::nullopt : denied},
    };
    auto stored = [] {
        return Services::EmbeddedAndroid().DefaultPreference(EmbeddedConsentService::kPurposeConsentsKey);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Services::Reset();
        // A string left from an earlier answer: an update out of the region takes it away.
        Services::EmbeddedAndroid().SetDefaultPreference(EmbeddedConsentService::kPurposeConsentsKey, "1");
        EmbeddedConsentService consent;
        consent.SetInConsentRegion(c.inRegion);
        consent.SetAnswer(c.playerAnswer);
        EXPECT_EQ(consent.Outcome(), ConsentOutcome::Unknown);
        Answer update;
        consent.Update(WithGeography(c.geography), Into(update));
        ASSERT_TRUE(update.called);  // done when the call returns
        EXPECT_FALSE(update.error);
        EXPECT_EQ(consent.GetConsentStatus(), c.afterUpdate);
        EXPECT_EQ(consent.LastDebugSettingsApplied(),
                  debugHonoured && c.geography != ConsentDebugGeography::Disabled);
        Answer form;
        consent.LoadAndShowConsentFormIfRequired(Into(form));
        ASSERT_TRUE(form.called);
        EXPECT_FALSE(form.error);
        EXPECT_EQ(consent.FormShownCount(), c.formsShown);
        EXPECT_EQ(consent.Outcome(), c.outcome);
        EXPECT_EQ(consent.CanRequestAds(), c.outcome != ConsentOutcome::Denied);
        EXPECT_EQ(stored(), c.purposeConsents);
        // Once answered, a later run of the step shows no second form.
        Answer again;
        // The second round repeats the update as well as the form step, so a count still at 1
        // shows that the earlier answer survives a new Update.
        consent.Update(WithGeography(c.geography), Into(update));
        consent.LoadAndShowConsentFormIfRequired(Into(again));
        EXPECT_EQ(consent.FormShownCount(), c.formsShown);
        EXPECT_EQ(consent.Outcome(), c.outcome);
        EXPECT_EQ(stored(), c.purposeConsents);
        consent.Reset();
        EXPECT_EQ(stored(), std::nullopt) << "a reset forgets the string too";
    }
    Services::Reset();
}

// An exception that a completion throws on the other thread has to come out of the service call,
// where the caller can catch it; left uncaught on that thread it would end the program.
TEST(ConsentServiceTest, CompletionsRunOnAnotherThreadAndTheirExceptionsReachTheCaller) {
    EmbeddedConsentService consent;
    Answer update;
    consent.Update({}, Into(update));
    EXPECT_NE(update.thread, std::this_thread::get_id());
    EXPECT_EQ(consent.LastCompletionThread(), update.thread);
    EXPECT_THROW(consent.LoadAndShowConsentFormIfRequired(
                     [](std::optional<ConsentFormError>) { throw std::runtime_error("handler broke"); }),
                 std::runtime_error);
}

// One service goes through the whole sequence, so each step starts from the state the step before
// it left: form before update, failed update, failed form, successful form, then silence.
TEST(ConsentServiceTest, FailuresAnswerAnErrorAndGrantNothing) {
    EmbeddedConsentService consent;
    Answer early;
    consent.LoadAndShowConsentFormIfRequired(Into(early));  // before any update
    ASSERT_TRUE(early.called && early.error);

    // FailNext is used up by one call of the named operation. The next Update below therefore
    // succeeds, and after "form broke" the second form step can reach Granted.
    consent.Script().FailNext("network down", "Update");
    Answer update;
    consent.Update({}, Into(update));
    ASSERT_TRUE(update.error);
    EXPECT_EQ(update.error->message, "network down");
    EXPECT_EQ(update.error->errorCode, EmbeddedConsentService::kScriptedErrorCode);
    EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::Unknown);
    // Unknown does not allow ads, unlike NotRequired: a failed update must not be read as a region
    // where no consent is needed.
    EXPECT_EQ(consent.Outcome(), ConsentOutcome::Unknown);
    EXPECT_FALSE(consent.CanRequestAds());

    consent.SetAnswer(ConsentOutcome::Granted);
    consent.Update({}, Into(update));
    consent.Script().FailNext("form broke", "Form");
    Answer form;
    consent.LoadAndShowConsentFormIfRequired(Into(form));
    ASSERT_TRUE(form.error);
    // A form that failed does not count as shown, so the next form step can still ask the player.
    EXPECT_EQ(consent.FormShownCount(), 0);
    EXPECT_FALSE(consent.CanRequestAds());

    consent.SetAnswer(ConsentOutcome::NotRequired);  // not an answer a player gives: kept Granted
    consent.LoadAndShowConsentFormIfRequired(Into(form));
    // No step of this test sets the region; Granted instead of NotRequired shows that a new
    // service begins inside the consent region.
    EXPECT_EQ(consent.Outcome(), ConsentOutcome::Granted);

    consent.SetSilent(true);
    Answer never;
    consent.Update({}, Into(never));
    consent.LoadAndShowConsentFormIfRequired(Into(never));
    EXPECT_FALSE(never.called);
}

TEST(MobileAdsServiceTest, StartsOnceAndCompletesOnAnotherThread) {
    EmbeddedMobileAdsService mobileAds;
    // This setting does not move the initialization completion: with it on, the thread check below
    // still expects a thread other than the test's.
    mobileAds.SetRaiseAdEventsOnMainThread(true);
    mobileAds.SetRequestConfiguration({{"test-device-a", "test-device-b"}});
    EXPECT_EQ(mobileAds.GetRequestConfiguration().testDeviceIds,
              (std::vector<std::string>{"test-device-a", "test-device-b"}));
    int completions = 0;
    std::thread::id thread;
    MobileAdsInitializationStatus status;
    auto onDone = [&](const MobileAdsInitializationStatus& s) {
        ++completions;
        thread = std::this_thread::get_id();
        status = s;
    };
    mobileAds.Initialize(onDone);
    EXPECT_EQ(completions, 1);
    EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_TRUE(mobileAds.IsInitialized());
    ASSERT_EQ(status.adapters.size(), 1u);
    EXPECT_TRUE(status.adapters[0].ready);
    mobileAds.Initialize(onDone);
    EXPECT_EQ(completions, 2);  // answered again with the same status, not started again
    EXPECT_EQ(status.adapters.size(), 1u);

    EmbeddedMobileAdsService silent;
    silent.SetSilent(true);
    // The same onDone is passed, so a count still at 2 means the silent service did not call it.
    silent.Initialize(onDone);
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(silent.IsInitialized());
}

}  // namespace
}  // namespace platform
