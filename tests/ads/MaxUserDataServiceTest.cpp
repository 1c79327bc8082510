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
#include "platform/store/DeviceStore.h"
#include "player_data/account/UserIdentityStore.h"
#include "support/TempDir.h"

namespace {

constexpr const char* kKey = MaxUserDataService::TcfPurposeConsentsKey;
constexpr const char* kUnreadable = "[MaxUserData] Không đọc được TCF consent: ";

TEST(MaxUserDataServiceTest, PurposeOneOfTheStoredConsentsDecides) {
    test::TempDir data;
    platform::EngineOptions options;
    options.dataDir = data.path();
    platform::Engine engine(options);
    platform::DeviceStore& store = *engine.Store();

    EXPECT_EQ(MaxUserDataService::ReadTcfPurposeConsents(), std::optional<std::string>(""));
    EXPECT_TRUE(MaxUserDataService::IsPiiPassingAllowed()) << "nothing stored: outside the consent regions";

    struct Case {
        const char* stored;
        bool allowed;
    };
    const Case cases[] = {
        {"", true},
        {"1", true},
        {"1111111111", true},
        {"1000000000", true},
        {"0", false},
        {"0111111111", false},
    };
    for (const Case& c : cases) {
        store.SetString(kKey, c.stored);
        EXPECT_EQ(MaxUserDataService::ReadTcfPurposeConsents(), std::optional<std::string>(c.stored));
        EXPECT_EQ(MaxUserDataService::IsPiiPassingAllowed(), c.allowed) << '"' << c.stored << '"';
    }
}

TEST(MaxUserDataServiceTest, AnUnreadableConsentRefusesWithAWarning) {
    platform::ScopedLogCapture logs;
    {
        platform::Engine storeless;  // no data directory: no device store
        EXPECT_EQ(MaxUserDataService::ReadTcfPurposeConsents(), std::nullopt);
        EXPECT_FALSE(MaxUserDataService::IsPiiPassingAllowed());
    }
    EXPECT_TRUE(logs->Contains(platform::LogType::Warning, std::string(kUnreadable) + "no device store"));

    test::TempDir data;
    platform::EngineOptions options;
    options.dataDir = data.path();
    platform::Engine engine(options);
    engine.Store()->SetInt(kKey, 1);
    logs->Clear();
    EXPECT_EQ(MaxUserDataService::ReadTcfPurposeConsents(), std::nullopt) << "a number is no consent string";
    EXPECT_FALSE(MaxUserDataService::IsPiiPassingAllowed());
    EXPECT_TRUE(logs->Contains(platform::LogType::Warning, kUnreadable));
}

using Result = MaxUserDataService::ApplyResult;
using UserData = MediationManager::UserData;

// A signed-in identity in the store, and the consent string as the consent platform left it.
class MaxUserDataApplyTest : public test::AdsTest {
  protected:
    void SignIn(const std::string& uid, const std::string& email) {
        UserIdentityStore::CaptureUserId(uid);
        UserIdentityStore::CaptureEmail(email, "google.com");
    }
    void Consent(const char* purposes) { Store().SetString(kKey, purposes); }
    std::optional<UserData> Passed() const { return MediationManager::PassedUserData(); }
};

TEST_F(MaxUserDataApplyTest, PassesTheIdentityOnceWithConsentAndLogsOnlyTheMaskedEmail) {
    platform::ScopedLogCapture logs;
    Consent("1011");
    SignIn("uid-1", "Ann.Lee@Example.com");
    EXPECT_EQ(MaxUserDataService::LastResult(), Result::NotRun) << "nothing listens before the start";

    MaxUserDataService::Initialize();
    EXPECT_EQ(MaxUserDataService::LastResult(), Result::Sent);
    EXPECT_EQ(Passed(), (UserData{"ann.lee@example.com", "", "uid-1"}));
    EXPECT_EQ(MaxUserDataService::SetUserDataCallCount(), 1);
    EXPECT_EQ(MaxUserDataService::LastSentUserId(), std::optional<std::string>("uid-1"));
    EXPECT_TRUE(logs->Contains("[MaxUserData] SetUserData | email=a***@example.com hasUserId=True"));

    MaxUserDataService::Apply();
    EXPECT_EQ(MaxUserDataService::LastResult(), Result::SkippedDuplicate);
    EXPECT_EQ(MaxUserDataService::ForceApply(), Result::Sent) << "forced: passed again";
    EXPECT_EQ(MaxUserDataService::SetUserDataCallCount(), 2);

    // A second start registers no second handler: one change, one attempt.
    MaxUserDataService::Initialize();
    EXPECT_EQ(MaxUserDataService::LastResult(), Result::SkippedDuplicate);
    UserIdentityStore::CaptureUserId("uid-2");
    EXPECT_EQ(Passed(), (UserData{"ann.lee@example.com", "", "uid-2"}));
    EXPECT_EQ(MaxUserDataService::SetUserDataCallCount(), 3);

    for (const auto& entry : logs->Entries())
        EXPECT_EQ(entry.message.find("ann.lee@"), std::string::npos) << entry.message;
}

TEST_F(MaxUserDataApplyTest, WithdrawnConsentOrASignOutClearsWhatWasPassed) {
    platform::ScopedLogCapture logs;
    SignIn("uid-1", "ann@example.com");  // no consent string stored: outside the consent regions
    MaxUserDataService::Initialize();
    ASSERT_EQ(MaxUserDataService::LastResult(), Result::Sent);

    Consent("0111");
    MaxUserDataService::Apply();
    EXPECT_EQ(MaxUserDataService::LastResult(), Result::Cleared);
    EXPECT_EQ(Passed(), std::nullopt);
    EXPECT_EQ(MaxUserDataService::LastSentEmail(), std::nullopt);
    EXPECT_TRUE(logs->Contains("[MaxUserData] Có email nhưng TCF Purpose 1 bị từ chối -> không gửi"));
    EXPECT_TRUE(logs->Contains("[MaxUserData] Đã clear user data trên MAX"));
    MaxUserDataService::Apply();
    EXPECT_EQ(MaxUserDataService::LastResult(), Result::SkippedConsentDenied) << "nothing left to clear";
    EXPECT_EQ(MaxUserDataService::SetUserDataCallCount(), 2);

    Store().SetInt(kKey, 1);  // unreadable: refused like a denial
    MaxUserDataService::Apply();
    EXPECT_EQ(MaxUserDataService::LastResult(), Result::SkippedConsentDenied);

    Consent("1");
    MaxUserDataService::Apply();
    ASSERT_EQ(MaxUserDataService::LastResult(), Result::Sent);
    UserIdentityStore::Clear();  // sign-out: the identity store tells the service
    EXPECT_EQ(MaxUserDataService::LastResult(), Result::Cleared);
    EXPECT_EQ(Passed(), std::nullopt);
    MaxUserDataService::Apply();
    EXPECT_EQ(MaxUserDataService::LastResult(), Result::SkippedNoEmail);
    EXPECT_TRUE(logs->Contains("[MaxUserData] Chưa có email -> bỏ qua SetUserData"));

    // An e-mail without a uid is passed with the uid absent.
    UserIdentityStore::CaptureEmail("bo@example.com", "google.com");
    EXPECT_EQ(MaxUserDataService::LastResult(), Result::Sent);
    EXPECT_EQ(Passed(), (UserData{"bo@example.com", "", ""}));
    EXPECT_EQ(MaxUserDataService::LastSentUserId(), std::nullopt);
    EXPECT_TRUE(logs->Contains("[MaxUserData] SetUserData | email=b***@example.com hasUserId=False"));
}

}  // namespace
