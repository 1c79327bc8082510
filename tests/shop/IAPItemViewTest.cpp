/*
 * Builds an item view with real text labels and the shipped localization tables, then checks what
 * it shows after Setup and after language changes. The scene starts in German, so a translated
 * name differs visibly from the English one. Setup fills the labels once from a catalogue entry;
 * later name changes come from switching the language alone, with no second Setup. The current
 * language belongs to a shared manager, so the scene puts it back when it ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shop/IAPItemView.h"

namespace {

// Member order matters: the engine is built first, then the parent object, because the Label
// initializers attach their children to go's transform.
struct ItemViewScene {
    platform::Engine engine;
    platform::GameObject* go = platform::GameObject::CreateWith<platform::RectTransform>("item");
    IAPItemView* view = nullptr;
    platform::Text* name = Label("name");
    platform::Text* coin = Label("coin");
    platform::Text* magic = Label("magic");
    platform::Text* heartTime = Label("heartTime");

    // The language the case found, given back when it ends.
    std::string language = platform::LocalizationManager::Instance().CurrentLanguage();

    ItemViewScene() {
        // The tables the game ships: an earlier case's engine may have had the manager read a
        // folder holding English alone.
        platform::LocalizationManager::Instance().LoadFrom(std::filesystem::path(TANGLORY_RESOURCE_DIR) / "Localization");
        platform::LocalizationManager::Instance().SetCurrentLanguage("German");
        view = go->AddComponent<IAPItemView>();
        view->nameText = name;
        view->coinText = coin;
        view->boosterMagicText = magic;
        view->infiHeartText = heartTime;
    }
    // Runs before the members are destroyed, so the engine still exists while the language is
    // restored. An empty saved language falls back to English.
    ~ItemViewScene() { platform::LocalizationManager::Instance().SetCurrentLanguage(language.empty() ? "English" : language); }

    platform::Text* Label(const char* label) {
        auto* child = platform::GameObject::CreateWith<platform::RectTransform>(label, &go->transform());
        return child->AddComponent<platform::Text>();
    }
};

// Has no HeartTime reward on purpose, which lets the test check how a missing type is shown.
IAPRewardCatalogSO::Entry Bundle() {
    IAPRewardCatalogSO::Entry entry;
    entry.productId = "bundle_small";
    entry.localizedTerm = "FULL";
    // Two coin rewards: the view shows the first, not their sum.
    entry.rewards = {Reward(Reward::Type::Coins, 100), Reward(Reward::Type::MagicBox, 2),
                     Reward(Reward::Type::Coins, 50)};
    return entry;
}

}  // namespace

TEST(IAPItemView, ShowsFirstAmountsAndZerosAndFollowsTheLanguage) {
    ItemViewScene scene;
    scene.view->Setup(Bundle());
    EXPECT_EQ(scene.view->productId(), "bundle_small");
    // 100 is the first coin reward; adding both would give 150.
    EXPECT_EQ(scene.coin->text(), "100");
    EXPECT_EQ(scene.magic->text(), RewardUtils::FormatAmount(Reward::Type::MagicBox, 2));
    // A type absent from the entry is shown as a formatted zero, not left blank.
    EXPECT_EQ(scene.heartTime->text(), RewardUtils::FormatAmount(Reward::Type::HeartTime, 0));
    EXPECT_EQ(scene.name->text(), "Voll");

    platform::LocalizationManager::Instance().SetCurrentLanguage("English");
    EXPECT_EQ(scene.name->text(), "Full");

    // Disabled, it no longer follows; enabled again, it refreshes at once.
    scene.view->SetEnabled(false);
    platform::LocalizationManager::Instance().SetCurrentLanguage("German");
    EXPECT_EQ(scene.name->text(), "Full");
    scene.view->SetEnabled(true);
    EXPECT_EQ(scene.name->text(), "Voll");
}

TEST(IAPItemView, AnEnglishNameStaysEnglish) {
    ItemViewScene scene;
    // Set before Setup, which fills in the name. The scene is in German here, so a localized name
    // would read "Voll".
    scene.view->localizeName = false;
    scene.view->Setup(Bundle());
    EXPECT_EQ(scene.name->text(), "Full");
    platform::LocalizationManager::Instance().SetCurrentLanguage("French");
    EXPECT_EQ(scene.name->text(), "Full");
}
