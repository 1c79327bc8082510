// The home screen template: the screen and its widgets, built as the scene layout needs them.
#include <tuple>

#include "events/TimerCustom.h"
#include "events/cards/CardConfig.h"
#include "home/screen/HomeFrame.h"
#include "home/screen/HomeFrameBackground.h"
#include "home/widgets/AddBoxBonusButtonPlay.h"
#include "home/widgets/AvatarController.h"
#include "home/widgets/ButtonPlayHome.h"
#include "home/widgets/LevelHome.h"
#include "home/widgets/MasterPassButtonPlay.h"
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
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::GameObject;
using platform::RectTransform;
using L = UiLayout;
using P = UiPalette;

// Portrait: the player's bar across the top (avatar, hearts, coins, settings), the Play button
// low in the middle where a thumb finds it, the menu bar along the bottom.
void LayOutHomeFrame(GameObject& root) {
    L::Apply(root, {
        L::Fill(""),
        L::Fill("Background"),
        L::Fill("LevelHome"),
        L::At("LevelHome/ButtonPlayHome", L::Bottom, {0, 380}, {560, 190}),
        L::Fill("LevelHome/ButtonPlayHome/BtnPlayNormal", {0, 0}, L::Colored(P::Play)),
        L::Fill("LevelHome/ButtonPlayHome/BtnPlayHard", {0, 0}, L::Colored(P::PlayHard)),
        L::Fill("LevelHome/ButtonPlayHome/BtnPlayVeryHard", {0, 0}, L::Colored(P::PlayVeryHard)),
        L::Fill("LevelHome/ButtonPlayHome/BtnPlayNormal/TxtPlay", {0, 0}, L::Label(72)),
        L::Fill("LevelHome/ButtonPlayHome/BtnPlayHard/TxtPlay", {0, 0}, L::Label(72)),
        L::Fill("LevelHome/ButtonPlayHome/BtnPlayVeryHard/TxtPlay", {0, 0}, L::Label(72)),
        L::At("LevelHome/ButtonPlayHome/BtnPlayNormal/AddBoxTimer", L::Top, {0, 30}, {220, 60},
              L::Colored(P::Dark)),
        L::Fill("LevelHome/ButtonPlayHome/BtnPlayNormal/AddBoxTimer/Txt", {0, 0}, L::Label(40)),
        L::At("LevelHome/ButtonPlayHome/TagX2", L::TopRight, {20, 20}, {90, 60}, L::Colored(P::Badge)),
        L::At("LevelHome/ButtonPlayHome/TagX3", L::TopRight, {20, 20}, {90, 60}, L::Colored(P::Badge)),
        L::At("Avatar", L::TopLeft, {40, -60}, {120, 120}, L::Colored(P::Secondary)),
        L::At("HeartBar", L::TopLeft, {200, -70}, {280, 100}, L::Colored(P::Bar)),
        L::At("CoinBar", L::TopRight, {-200, -70}, {300, 100}, L::Colored(P::Bar)),
        L::At("CoinBar/CoinIcon", {0, 0.5f}, {10, 0}, {80, 80}, L::Colored(P::Coin)),
        L::At("CoinBar/TxtCoin", {1, 0.5f}, {-20, 0}, {200, 80}, L::Label(52)),
        L::At("BtnSetting", L::TopRight, {-40, -60}, {120, 120}, L::Colored(P::Secondary)),
        L::At("BtnNoAds", L::TopLeft, {40, -220}, {120, 120}, L::Colored(P::Primary)),
        L::At("MenuBar", L::Bottom, {0, 0}, {1080, 180}),
        L::Fill("BlockInputPanel", {0, 0}, L::Colored(platform::Color::clear())),
    });
}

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
    // Each face says what it does; the label takes no touches, so a tap on it is the face's.
    for (platform::Button* face : {playButton->btnPlayNormal.Get(), playButton->btnPlayHard.Get(),
                                   playButton->btnPlayVeryHard.Get()})
        UiTemplate::TextChild(face->gameObject(), "TxtPlay", {0, 0}, {0, 0}, "Play")->SetRaycastTarget(false);
    frame->levelHome->buttonPlayHome = playButton;
    // The add-box bonus countdown rides on the face that shows (hidden while no bonus runs).
    GameObject* addBoxTimer = UiTemplate::Child(playButton->btnPlayNormal->gameObject(), "AddBoxTimer");
    addBoxTimer->AddComponent<platform::Image>()->SetRaycastTarget(false);
    auto* timer = addBoxTimer->AddComponent<TimerCustom>();
    timer->txt = UiTemplate::TextChild(*addBoxTimer, "Txt");
    timer->txt->SetRaycastTarget(false);
    play->AddComponent<AddBoxBonusButtonPlay>()->timer = timer;
    // The season-pass tags follow the face's mode.
    auto* passTag = play->AddComponent<MasterPassButtonPlay>();
    for (auto [field, name, label] : {std::tuple{&passTag->tagX2, "TagX2", "x2"}, std::tuple{&passTag->tagX3, "TagX3", "x3"}}) {
        GameObject* tag = UiTemplate::Child(*play, name);
        tag->AddComponent<platform::Image>()->SetRaycastTarget(false);
        UiTemplate::TextChild(*tag, "Txt", {0, 0}, {0, 0}, label)->SetRaycastTarget(false);
        tag->SetActive(false);
        *field = tag;
    }
    playButton->OnChangeMode.Add(passTag, &MasterPassButtonPlay::ChangeMode);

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

    LayOutHomeFrame(root);
}

}  // namespace

void HomeFrame::RegisterTemplates() {
    const auto rect = platform::Templates::TransformOf<RectTransform>();
    platform::Templates::Register(TemplateName, &BuildHomeFrame, rect);
    platform::Templates::Register(
        UIOptionUtils::HomeBackgroundPath,
        [](GameObject& root) {
            root.AddComponent<platform::Image>();
            L::Apply(root, {L::Fill("", {0, 0}, L::Colored(P::Backdrop))});
        },
        rect);
}
