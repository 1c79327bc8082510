// The home screen template: the screen and its widgets, built as the scene layout needs them.
#include "events/cards/CardConfig.h"
#include "home/screen/HomeFrame.h"
#include "home/screen/HomeFrameBackground.h"
#include "home/widgets/AvatarController.h"
#include "home/widgets/ButtonPlayHome.h"
#include "home/widgets/LevelHome.h"
#include "home/widgets/MenuBarManager.h"
#include "home/widgets/ResourcesBar.h"
#include "level_flow/lives/HeartBar.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/UIOptionUtils.h"

namespace {

using platform::GameObject;
using platform::RectTransform;

GameObject* Child(const char* name, GameObject& parent) {
    return GameObject::CreateWith<RectTransform>(name, &parent.transform());
}

platform::Text* AddText(const char* name, GameObject& parent) {
    return Child(name, parent)->AddComponent<platform::Text>();
}

void BuildHomeFrame(GameObject& root) {
    auto* frame = root.AddComponent<HomeFrame>();
    frame->cardConfig = CardConfig::Config();

    GameObject* background = Child("Background", root);
    background->AddComponent<HomeFrameBackground>()->parent = &background->transform();

    GameObject* path = Child("LevelHome", root);
    frame->levelHome = path->AddComponent<LevelHome>();
    frame->levelHome->buttonPlayHome = Child("ButtonPlayHome", *path)->AddComponent<ButtonPlayHome>();

    GameObject* coins = Child("CoinBar", root);
    auto* coinBar = coins->AddComponent<ResourcesBar>();
    coinBar->coinIcon = static_cast<RectTransform*>(&Child("CoinIcon", *coins)->transform());
    coinBar->txtCoin = AddText("TxtCoin", *coins);
    frame->coinInfo = coinBar;

    GameObject* hearts = Child("HeartBar", root);
    auto* heartBar = hearts->AddComponent<HeartBar>();
    heartBar->txtHeart = AddText("TxtHeart", *hearts);
    heartBar->txtTime = AddText("TxtTime", *hearts);
    frame->heartInfo = heartBar;

    frame->menuBarManager = Child("MenuBar", root)->AddComponent<MenuBarManager>();

    GameObject* avatar = Child("Avatar", root);
    avatar->AddComponent<platform::Image>();
    avatar->AddComponent<platform::Button>();
    avatar->AddComponent<AvatarController>();

    GameObject* setting = Child("BtnSetting", root);
    setting->AddComponent<platform::Image>();
    frame->btnSetting = setting->AddComponent<platform::Button>();

    GameObject* noAds = Child("BtnNoAds", root);
    noAds->AddComponent<platform::Image>();
    frame->btnNoAds = noAds->AddComponent<platform::Button>();
    noAds->SetActive(false);

    // Last child: drawn over everything else, so it takes every touch while active.
    GameObject* block = Child("BlockInputPanel", root);
    block->AddComponent<platform::Image>();
    block->SetActive(false);
    frame->blockInputPanel = block;
}

}  // namespace

void HomeFrame::RegisterTemplates() {
    const auto rect = platform::Templates::TransformOf<RectTransform>();
    platform::Templates::Register(TemplateName, &BuildHomeFrame, rect);
    platform::Templates::Register(
        UIOptionUtils::HomeBackgroundPath, [](GameObject& root) { root.AddComponent<platform::Image>(); },
        rect);
}
