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
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::GameObject;
using platform::RectTransform;

void BuildHomeFrame(GameObject& root) {
    auto* frame = root.AddComponent<HomeFrame>();
    frame->cardConfig = CardConfig::Config();

    GameObject* background = UiTemplate::Child(root, "Background");
    background->AddComponent<HomeFrameBackground>()->parent = &background->transform();

    GameObject* path = UiTemplate::Child(root, "LevelHome");
    frame->levelHome = path->AddComponent<LevelHome>();
    GameObject* play = UiTemplate::Child(*path, "ButtonPlayHome");
    auto* playButton = play->AddComponent<ButtonPlayHome>();
    playButton->btnPlayNormal = UiTemplate::ButtonChild(*play, "BtnPlayNormal");
    playButton->btnPlayHard = UiTemplate::ButtonChild(*play, "BtnPlayHard");
    playButton->btnPlayVeryHard = UiTemplate::ButtonChild(*play, "BtnPlayVeryHard");
    frame->levelHome->buttonPlayHome = playButton;

    GameObject* coins = UiTemplate::Child(root, "CoinBar");
    auto* coinBar = coins->AddComponent<ResourcesBar>();
    coinBar->coinIcon = UiTemplate::RectOf(*UiTemplate::Child(*coins, "CoinIcon"));
    coinBar->txtCoin = UiTemplate::TextChild(*coins, "TxtCoin");
    frame->coinInfo = coinBar;

    GameObject* hearts = UiTemplate::Child(root, "HeartBar");
    frame->heartInfo = HeartBar::Build(*hearts);

    frame->menuBarManager = UiTemplate::Child(root, "MenuBar")->AddComponent<MenuBarManager>();

    UiTemplate::ButtonChild(root, "Avatar")->gameObject().AddComponent<AvatarController>();

    frame->btnSetting = UiTemplate::ButtonChild(root, "BtnSetting");

    frame->btnNoAds = UiTemplate::ButtonChild(root, "BtnNoAds");
    frame->btnNoAds->gameObject().SetActive(false);

    // Last child: drawn over everything else, so it takes every touch while active.
    GameObject* block = UiTemplate::Child(root, "BlockInputPanel");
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
