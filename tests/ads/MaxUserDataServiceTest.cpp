// Whether personal data may be passed on, by the consent string kept on the device.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "ads/rules/MaxUserDataService.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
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

}  // namespace
