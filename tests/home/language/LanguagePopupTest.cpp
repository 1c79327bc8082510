#include <gtest/gtest.h>

#include <memory>

#include "home/language/LanguagePopup.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/store/DeviceStore.h"
#include "support/TempDir.h"

namespace {

class LanguagePopupTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine = [this] {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        return std::make_unique<platform::Engine>(options);
    }();
    platform::ScopedLogCapture log;
    platform::LocalizationManager& Manager() { return platform::LocalizationManager::Instance(); }
};

// The choice is stored under "SelectedLanguage" by the manager's name for it, and a language the
// game does not offer changes neither the store nor the current language.
TEST_F(LanguagePopupTest, StoresTheChosenLanguageAndRefusesUnknownOnes) {
    EXPECT_EQ(LanguagePopup::SelectedLanguage(), "");
    EXPECT_FALSE(LanguagePopup::ApplySelectedLanguage());

    ASSERT_TRUE(LanguagePopup::SelectLanguage("fr"));
    EXPECT_EQ(Manager().CurrentLanguage(), "French");
    EXPECT_EQ(platform::Engine::CurrentStore()->GetString("SelectedLanguage"), "French");

    EXPECT_FALSE(LanguagePopup::SelectLanguage("Klingon"));
    EXPECT_FALSE(LanguagePopup::SelectLanguage(""));
    EXPECT_EQ(LanguagePopup::SelectedLanguage(), "French");
    EXPECT_EQ(Manager().CurrentLanguage(), "French");

    // A restored save brings another choice: applying it switches the language.
    platform::Engine::CurrentStore()->SetString("SelectedLanguage", "German");
    EXPECT_TRUE(LanguagePopup::ApplySelectedLanguage());
    EXPECT_EQ(Manager().CurrentLanguage(), "German");
    platform::Engine::CurrentStore()->SetString("SelectedLanguage", "Klingon");
    EXPECT_FALSE(LanguagePopup::ApplySelectedLanguage());
    EXPECT_EQ(Manager().CurrentLanguage(), "German");
}

}  // namespace
