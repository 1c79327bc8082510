/*
 * Checks that the unlock label takes its term and level from the component at each enable, and
 * that a language change rewrites the text without a new enable. SetUp writes an English and a
 * French table, loads them into the fixture's own manager and installs that as the shared
 * instance. The tests then set the component's fields, enable its host and read the label.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "home/flow/IconUnlockLevel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"

namespace {

// An unlock label over two small tables of this test's own.
class IconUnlockLevelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        std::filesystem::create_directories(dir.path() / "loc");
        Write("English.json",
              R"({"order":0,"code":"en","terms":{"UNLOCK":"Unlocks at level {[PARAM_0]}","PLAIN":"Soon"}})");
        Write("French.json", R"({"order":1,"code":"fr","terms":{"UNLOCK":"Niveau {[PARAM_0]}"}})");
        manager.SetSystemLanguage(platform::SystemLanguage::English);
        ASSERT_EQ(manager.LoadFrom(dir.path() / "loc"), 2u);
        // The shared instance now points at a member of this fixture, so TearDown must clear it
        // before the member dies.
        platform::LocalizationManager::SetInstance(&manager);

        host = platform::GameObject::Create("Unlock");
        // Kept inactive while the components are added and filled, so the first enable comes in
        // the test, after its level is set.
        host->SetActive(false);
        label = host->AddComponent<platform::Text>();
        icon = host->AddComponent<IconUnlockLevel>();
        icon->textUnlock = label;
        icon->termUnlock = "UNLOCK";
    }
    void TearDown() override {
        // The engine goes first, so its components are torn down while the localization instance
        // is still set.
        engine.reset();
        platform::LocalizationManager::SetInstance(nullptr);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir.path() / "loc" / name, std::ios::binary) << text;
    }
    void Reenable() {
        // Switching off first makes the next line a real enable even when the host is already
        // active.
        host->SetActive(false);
        host->SetActive(true);
    }

    test::TempDir dir;
    platform::LocalizationManager manager;
    std::unique_ptr<platform::Engine> engine;
    platform::GameObject* host = nullptr;
    platform::Text* label = nullptr;
    IconUnlockLevel* icon = nullptr;
};

TEST_F(IconUnlockLevelTest, EachEnableFillsTheLevelIntoTheTermAndALanguageChangeKeepsIt) {
    label->SetText("template text");
    icon->levelUnlock = 15;
    host->SetActive(true);
    EXPECT_EQ(label->text(), "Unlocks at level 15");

    // The level is read again on every enable, not kept from the first.
    icon->levelUnlock = 20;
    Reenable();
    EXPECT_EQ(label->text(), "Unlocks at level 20");

    // No Reenable follows: the text changes from "Unlocks at level 20" to "Niveau 20" by the
    // language change alone, so the level must have been kept as the term's parameter.
    ASSERT_TRUE(manager.SetCurrentLanguage("fr"));
    EXPECT_EQ(label->text(), "Niveau 20");
}

TEST_F(IconUnlockLevelTest, ATermChangedOnTheComponentIsShownAtTheNextEnable) {
    icon->levelUnlock = 5;
    host->SetActive(true);
    ASSERT_EQ(label->text(), "Unlocks at level 5");
    // This term has no placeholder, so the level 5 does not appear in the new text.
    icon->termUnlock = "PLAIN";
    Reenable();
    EXPECT_EQ(label->text(), "Soon");
}

TEST_F(IconUnlockLevelTest, WithoutATermOrATextNothingIsWritten) {
    label->SetText("template text");
    icon->termUnlock.clear();
    icon->levelUnlock = 15;
    host->SetActive(true);
    EXPECT_EQ(label->text(), "template text");
    EXPECT_EQ(icon->Localized(), nullptr);

    icon->termUnlock = "UNLOCK";
    // Only the component's reference is emptied; the label itself lives on and can show that
    // nothing was written to it.
    icon->textUnlock = {};
    Reenable();
    EXPECT_EQ(label->text(), "template text");
    EXPECT_EQ(icon->Localized(), nullptr);
}

}  // namespace
