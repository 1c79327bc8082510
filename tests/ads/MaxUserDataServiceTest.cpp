// Whether personal data may be passed on, by the consent string kept on the device.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "ads/AdsTestSupport.h"
#include "ads/MediationManager.h"
#include "ads/rules/MaxUserDataService.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "player_data/account/UserIdentityStore.h"

namespace {

constexpr const char* kKey = MaxUserDataService::TcfPurposeConsentsKey;
// The fixed start of the service's warning. The test appends the reason and searches for the
// whole, so this must match the logged text exactly.
constexpr const char* kUnreadable = "[MaxUserData] Không đọc được TCF consent: ";

// The embedded Java side's default preferences, where the consent platform leaves the string.
platform::EmbeddedAndroidBridge& Preferences() { return platform::Services::EmbeddedAndroid(); }

TEST(MaxUserDataServiceTest, OnlyAGrantOfPurposeOnePasses) {
    platform::Engine engine;
    // Only the first character decides, and it must be '1': "1000000000" passes although the rest
    // is denied, while "0111111111" fails despite nine later grants. The text is not trimmed, so "
    // 1" fails too.
    const struct {
        std::optional<const char*> stored;  // none: no string stored
        bool allowed;
    } cases[] = {
        {std::nullopt, false},  // no consent stored is no consent
        {"", false},
        {"1", true},
        {"11111111111", true},
        {"1000000000", true},
        {"0", false},
        {"0111111111", false},
        {"2111", false},
        {" 1", false},
    };
    for (const auto& c : cases) {
        if (c.stored) {
            Preferences().SetDefaultPreference(kKey, *c.stored);
        } else {
            Preferences().RemoveDefaultPreference(kKey);
        }
        // A missing string reads as an empty one. The nullopt result is kept for a failed read,
        // which the next test covers.
        EXPECT_EQ(MaxUserDataService::ReadTcfPurposeConsents(), std::optional<std::string>(c.stored.value_or("")));
        EXPECT_EQ(MaxUserDataService::IsPiiPassingAllowed(), c.allowed) << '"' << c.stored.value_or("<none>") << '"';
        std::optional<std::string> raw;
        // Starts as the opposite of the expected answer, so the check passes only if the call
        // really writes the value.
        bool allowed = !c.allowed;
        MaxUserDataService::GetConsentDebugInfo(raw, allowed);
        EXPECT_EQ(allowed, c.allowed);
    }
    // The preferences belong to the shared services, not to this engine object, so they are reset
    // by hand for the tests that follow.
    platform::Services::Reset();
}

TEST(MaxUserDataServiceTest, AnUnreadableConsentRefusesWithAWarning) {
    platform::ScopedLogCapture logs;
    platform::Engine engine;
    // A granting string is stored first, so the refusal below can come only from the failed read.
    Preferences().SetDefaultPreference(kKey, "1111");
    Preferences().SetDefaultPreferencesUnreadable("java.lang.SecurityException: denied");
    EXPECT_EQ(MaxUserDataService::ReadTcfPurposeConsents(), std::nullopt);
    EXPECT_FALSE(MaxUserDataService::IsPiiPassingAllowed());
    EXPECT_TRUE(logs->Contains(platform::LogType::Warning,
                               std::string(kUnreadable) + "java.lang.SecurityException: denied"));
    platform::Services::Reset();
}

using Result = MaxUserDataService::ApplyResult;
using UserData = MediationManager::UserData;

// A signed-in identity in the store, and the consent string as the consent platform left it.
class MaxUserDataApplyTest : public test::AdsTest {
  protected:
    // Once the service is initialized, each capture can set off an attempt of its own. The cases
    // sign in before Initialize, so that the first attempt sees uid and e-mail together.
    void SignIn(const std::string& uid, const std::string& email) {
        UserIdentityStore::CaptureUserId(uid);
        UserIdentityStore::CaptureEmail(email, "google.com");
    }
    // Writes only the preference; the cases call Initialize or Apply afterwards to have the
    // service read it.
    void Consent(const char* purposes) { Preferences().SetDefaultPreference(kKey, purposes); }
    std::optional<UserData> Passed() const { return MediationManager::PassedUserData(); }
};

TEST_F(MaxUserDataApplyTest, PassesTheIdentityOnceWithConsentAndLogsOnlyTheMaskedEmail) {
    platform::ScopedLogCapture logs;
    Consent("1011");
    SignIn("uid-1", "Ann.Lee@Example.com");
    EXPECT_EQ(MaxUserDataService::LastResult(), Result::NotRun) << "nothing listens before the start";

    MaxUserDataService::Initialize();
    // Initialize makes the first attempt itself, without a call to Apply.
    EXPECT_EQ(MaxUserDataService::LastResult(), Result::Sent);
    // The e-mail is passed in lower case, while the uid is kept as captured.
    EXPECT_EQ(Passed(), (UserData{"ann.lee@example.com", "", "uid-1"}));
    EXPECT_EQ(MaxUserDataService::SetUserDataCallCount(), 1);
    EXPECT_EQ(MaxUserDataService::LastSentUserId(), std::optional<std::string>("uid-1"));
    // The mask keeps the first letter and the domain; of the uid, only its presence is logged.
    EXPECT_TRUE(logs->Contains("[MaxUserData] SetUserData | email=a***@example.com hasUserId=True"));

    MaxUserDataService::Apply();
    EXPECT_EQ(MaxUserDataService::LastResult(), Result::SkippedDuplicate);
    EXPECT_EQ(MaxUserDataService::ForceApply(), Result::Sent) << "forced: passed again";
    // The skipped duplicate made no call, so only the first pass and the forced one are counted.
    EXPECT_EQ(MaxUserDataService::SetUserDataCallCount(), 2);

    // A second start registers no second handler: one change, one attempt.
    MaxUserDataService::Initialize();
    EXPECT_EQ(MaxUserDataService::LastResult(), Result::SkippedDuplicate);
    // The capture alone triggers the attempt. The count goes from 2 to 3, so a changed uid
    // replaces the passed data in one call, with no clear before it.
    UserIdentityStore::CaptureUserId("uid-2");
    EXPECT_EQ(Passed(), (UserData{"ann.lee@example.com", "", "uid-2"}));
    EXPECT_EQ(MaxUserDataService::SetUserDataCallCount(), 3);

    for (const auto& entry : logs->Entries())
        EXPECT_EQ(entry.message.find("ann.lee@"), std::string::npos) << entry.message;
}

TEST_F(MaxUserDataApplyTest, WithdrawnConsentOrASignOutClearsWhatWasPassed) {
    platform::ScopedLogCapture logs;
    SignIn("uid-1", "ann@example.com");
    Consent("1");
    MaxUserDataService::Initialize();
    ASSERT_EQ(MaxUserDataService::LastResult(), Result::Sent);

    // The first character is now 0, so purpose 1 is denied even though the other purposes are
    // granted.
    Consent("0111");
    MaxUserDataService::Apply();
    EXPECT_EQ(MaxUserDataService::LastResult(), Result::Cleared);
    EXPECT_EQ(Passed(), std::nullopt);
    EXPECT_EQ(MaxUserDataService::LastSentEmail(), std::nullopt);
    EXPECT_TRUE(logs->Contains("[MaxUserData] Có email nhưng TCF Purpose 1 bị từ chối -> không gửi"));
    EXPECT_TRUE(logs->Contains("[MaxUserData] Đã clear user data trên MAX"));
    MaxUserDataService::Apply();
    EXPECT_EQ(MaxUserDataService::LastResult(), Result::SkippedConsentDenied) << "nothing left to clear";
    // The clear counts as a call as well: one pass and one clear make 2, and the skipped attempt
    // adds nothing.
    EXPECT_EQ(MaxUserDataService::SetUserDataCallCount(), 2);

    Preferences().SetDefaultPreferencesUnreadable("bridge down");  // unreadable: refused like a denial
    MaxUserDataService::Apply();
    EXPECT_EQ(MaxUserDataService::LastResult(), Result::SkippedConsentDenied);
    // Makes the preferences readable again; otherwise the grant stored next would still be
    // refused.
    Preferences().SetDefaultPreferencesUnreadable("");

    Consent("1");
    MaxUserDataService::Apply();
    ASSERT_EQ(MaxUserDataService::LastResult(), Result::Sent);
    UserIdentityStore::Clear();  // sign-out: the identity store tells the service
    // The sign-out clears at once, before any Apply. The next Apply then finds neither an e-mail
    // nor passed data, so it reports a skip.
    EXPECT_EQ(MaxUserDataService::LastResult(), Result::Cleared);
    EXPECT_EQ(Passed(), std::nullopt);
    MaxUserDataService::Apply();
    EXPECT_EQ(MaxUserDataService::LastResult(), Result::SkippedNoEmail);
    EXPECT_TRUE(logs->Contains("[MaxUserData] Chưa có email -> bỏ qua SetUserData"));

    // An e-mail without a uid is passed with the uid absent.
    UserIdentityStore::CaptureEmail("bo@example.com", "google.com");
    EXPECT_EQ(MaxUserDataService::LastResult(), Result::Sent);
    EXPECT_EQ(Passed(), (UserData{"bo@example.com", "", ""}));
    // A missing uid shows up in two ways: as an empty field in the passed data and as nullopt
    // here.
    EXPECT_EQ(MaxUserDataService::LastSentUserId(), std::nullopt);
    EXPECT_TRUE(logs->Contains("[MaxUserData] SetUserData | email=b***@example.com hasUserId=False"));
}

TEST_F(MaxUserDataApplyTest, NoStoredConsentPassesNothingAndAChangedConsentIsPassedAfresh) {
    SignIn("uid-1", "ann@example.com");
    MaxUserDataService::Initialize();
    EXPECT_EQ(MaxUserDataService::LastResult(), Result::SkippedConsentDenied) << "deny by default";
    EXPECT_EQ(Passed(), std::nullopt);
    // Nothing had been passed yet, so the refusal makes no clearing call. This differs from a
    // withdrawal after a pass, which reports Cleared.
    EXPECT_EQ(MaxUserDataService::SetUserDataCallCount(), 0);

    // The consent platform's answer, as the start-up's form leaves it.
    platform::EmbeddedConsentService& consent = platform::Services::EmbeddedConsent();
    // The answer must be set before the form runs, because the form is what leaves the consent
    // string where Apply reads it.
    consent.SetAnswer(platform::ConsentOutcome::Granted);
    consent.Update({}, nullptr);
    consent.LoadAndShowConsentFormIfRequired(nullptr);
    MaxUserDataService::Apply();
    ASSERT_EQ(MaxUserDataService::LastResult(), Result::Sent);
    ASSERT_EQ(MaxUserDataService::SetUserDataCallCount(), 1);

    // Still purpose 1, other purposes withdrawn: the same identity is no repeat, it is cleared
    // and passed again under the new consent.
    Consent("10000000000");
    // The repeat check covers the consent string as well as the identity. This one Apply makes two
    // calls, taking the count from 1 to 3, but reports only the final Sent.
    MaxUserDataService::Apply();
    EXPECT_EQ(MaxUserDataService::LastResult(), Result::Sent);
    EXPECT_EQ(MaxUserDataService::SetUserDataCallCount(), 3) << "one clear, one pass";
    EXPECT_EQ(Passed(), (UserData{"ann@example.com", "", "uid-1"}));
    MaxUserDataService::Apply();
    EXPECT_EQ(MaxUserDataService::LastResult(), Result::SkippedDuplicate);

    // The platform forgets its answer (a reset): the string goes, and so does the data.
    consent.Reset();
    MaxUserDataService::Apply();
    // Data was still passed at this point, so the missing string leads to Cleared and not to
    // SkippedConsentDenied as at the start of this test.
    EXPECT_EQ(MaxUserDataService::LastResult(), Result::Cleared);
    EXPECT_EQ(Passed(), std::nullopt);
}

}  // namespace
