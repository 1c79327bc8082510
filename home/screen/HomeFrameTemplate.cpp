// The home screen template: the screen and its widgets, built as the scene layout needs them.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "ads/NoAdsTimeCountdownView.h"
#include "events/TimerCustom.h"
#include "events/TimerEvent.h"
#include "home/screen/HomeEntries.h"
#include "home/screen/HomeFrame.h"
#include "home/screen/HomeFrameBackground.h"
#include "home/screen/HomeSeasonPass.h"
#include "home/screen/HomeTokenCollection.h"
#include "home/widgets/AddBoxBonusButtonPlay.h"
#include "home/widgets/AvatarController.h"
#include "home/widgets/ButtonPlayHome.h"
#include "home/widgets/HomeFrameMascot.h"
#include "home/widgets/LevelHome.h"
#include "home/widgets/MasterPassButtonPlay.h"
#include "home/widgets/MenuBarButton.h"
#include "home/widgets/MenuBarManager.h"
#include "home/widgets/SwipeUIRaycast.h"
#include "ui_kit/widgets/ResourcesBar.h"
#include "level_flow/lives/HeartBar.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/HomeShop.h"
#include "ui_kit/kit/HomeUIOption.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UIOptionUtils.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/BetterUIPattern.h"

namespace {

using platform::GameObject;
using platform::RectTransform;
using L = UiLayout;
using P = UiPalette;

constexpr const char* HomeBackdropPatternTexture = "home_pattern_knit";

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
        L::At("NoAdsTimeCountdown", L::Top, {0, -330}, {300, 70}),
        L::Fill("NoAdsTimeCountdown/Content", {0, 0}, L::Colored(P::Dark)),
        L::Fill("NoAdsTimeCountdown/Content/TxtTime", {0, 0}, L::Label(40)),
        L::At("MenuBar", L::Bottom, {0, 0}, {1080, 180}),
        L::Paint("MenuBar/BtnShop", L::Colored(P::Secondary)),
        L::Paint("MenuBar/BtnShop/Txt", L::Label(48)),
        L::Paint("MenuBar/BtnHome", L::Colored(P::Secondary)),
        L::Paint("MenuBar/BtnHome/Txt", L::Label(48)),
        L::Paint("CoinBar/BtnAddCoin", L::Colored(P::Primary)),
        L::Fill("BlockInputPanel", {0, 0}, L::Colored(platform::Color::clear())),
    });
}

// The collection progress widgets: the three token bars across the top (under the player's bar),
// where flying keys start, and the fills, texts and animators that ride on the feature buttons
// (the pass and Halloween buttons, the daily and coin-offers buttons). A button not on the
// template yet gets its widgets on the screen itself, so the logic always has them.
void BuildProgressWidgets(GameObject& root, HomeFrame& frame) {
    auto hostOf = [&root](platform::Component* button) -> GameObject& {
        return button ? button->gameObject() : root;
    };
    auto label = [](GameObject& parent, const char* name, const std::string& text) {
        platform::Text* shown = UiTemplate::TextChild(parent, name, {0, 0}, {0, 0}, text);
        shown->SetRaycastTarget(false);
        return shown;
    };
    auto noticeDot = [](GameObject& parent, const char* name) {
        GameObject* dot = UiTemplate::Child(parent, name);
        dot->AddComponent<platform::Image>()->SetRaycastTarget(false);
        L::Apply(parent, {L::At(name, L::TopLeft, {-10, 10}, {40, 40}, L::Colored(P::Badge))});
        dot->SetActive(false);
        return dot;
    };
    auto filled = [](GameObject& parent, std::string name) {
        auto* image = UiTemplate::Child(parent, std::move(name))->AddComponent<platform::Image>();
        image->SetType(platform::Image::Type::Filled);
        image->SetFillMethod(platform::Image::FillMethod::Horizontal);
        image->SetRaycastTarget(false);
        image->SetFillAmount(0.f);
        return image;
    };

    // Token bars: hidden until the first show decides which one the player sees.
    GameObject* lock = UiTemplate::Child(root, "TokenBarLock");
    lock->AddComponent<platform::Image>();
    frame.txtUnlockTokenCollection = label(*lock, "TxtUnlock", "");
    lock->SetActive(false);
    frame.tokenBarLock = lock;

    platform::Button* active = UiTemplate::ButtonChild(root, "TokenBarActive");
    GameObject* keyIcon = UiTemplate::Child(active->gameObject(), "KeyIcon");
    keyIcon->AddComponent<platform::Image>()->SetRaycastTarget(false);
    // The stage bar comes with the token collection.
    platform::RectTransform* keyRect = UiTemplate::RectOf(*keyIcon);
    if (const HomeTokenCollectionParts* parts = HomeTokenCollection::Registered();
        parts && parts->addStageBar)
        if (HomeTokenStageBar* bar = parts->addStageBar(active->gameObject())) bar->keyIcon = keyRect;
    active->gameObject().SetActive(false);
    frame.tokenBarActive = active;

    platform::Button* ended = UiTemplate::ButtonChild(root, "TokenBarEnd");
    frame.txtEndTokenCollection = label(ended->gameObject(), "TxtEnd", "");
    ended->gameObject().SetActive(false);
    frame.tokenBarEnd = ended;

    GameObject* keyAnchor = UiTemplate::Child(root, "KeyAnchor");
    frame.keyAnchor = UiTemplate::RectOf(*keyAnchor);
    // The button columns make room for a token bar.
    for (const char* column : {"LeftButtons", "RightButtons"}) {
        if (auto* rect = dynamic_cast<RectTransform*>(root.transform().Find(column))) frame.targetMoves.push_back(rect);
    }

    // Season pass: one fill per pass skin, the claimable-stage marker, the collected-token text.
    GameObject& pass = hostOf(frame.btnMasterPassActive.Get());
    GameObject* passBar = UiTemplate::Child(pass, "PassProgress");
    passBar->AddComponent<platform::Image>()->SetRaycastTarget(false);
    for (int skin = 0; skin < 4; ++skin)
        frame.masterPassProgressFills.push_back(filled(*passBar, "Fill" + std::to_string(skin)));
    GameObject* claim = UiTemplate::Child(pass, "PassStageClaim");
    claim->AddComponent<platform::Image>()->SetRaycastTarget(false);
    frame.txtMasterPassStageCanClaim = label(*claim, "Txt", "0");
    claim->SetActive(false);
    frame.masterPassStageClaimObject = claim;
    frame.txtMasterPassToken = label(pass, "PassToken", "");
    // The dot comes with the season pass.
    const HomeMasterPassParts* passParts = HomeMasterPass::Registered();
    if (!frame.masterPassNotify && passParts && passParts->addNotify) {
        if (HomeNoticeDot* notify = passParts->addNotify(pass)) {
            notify->dot = noticeDot(pass, "PassNotice");
            frame.masterPassNotify = notify;
        }
    }
    frame.btnMasterPassAnimator = pass.GetComponent<platform::Animator>() ? pass.GetComponent<platform::Animator>()
                                                                          : pass.AddComponent<platform::Animator>();

    // Halloween: the candy fill, the "+N" text and the button's animator.
    GameObject& halloween = hostOf(frame.btnHalloween.Get());
    GameObject* halloweenBar = UiTemplate::Child(halloween, "HalloweenProgress");
    halloweenBar->AddComponent<platform::Image>()->SetRaycastTarget(false);
    frame.halloweenProgressFill = filled(*halloweenBar, "Fill");
    frame.txtHalloweenCandy = label(halloween, "HalloweenCandy", "");
    // The dot comes with the Halloween feature.
    const HomeHalloweenParts* halloweenParts = HomeHalloween::Registered();
    if (!frame.halloweenNotify && halloweenParts && halloweenParts->addNotify) {
        if (HomeNoticeDot* notify = halloweenParts->addNotify(halloween)) {
            notify->dot = noticeDot(halloween, "HalloweenNotice");
            frame.halloweenNotify = notify;
        }
    }
    frame.halloweenAnimator = halloween.GetComponent<platform::Animator>()
                                  ? halloween.GetComponent<platform::Animator>()
                                  : halloween.AddComponent<platform::Animator>();

    // The countdown texts on their buttons (their buttons may already carry them).
    if (!frame.textDaily) frame.textDaily = label(hostOf(frame.btnDaily.Get()), "TextDaily", "");
    if (!frame.textCoinOffers) frame.textCoinOffers = label(hostOf(frame.btnCoinOffers.Get()), "TextCoinOffers", "");

    L::Apply(root, {
        L::At("TokenBarLock", L::Top, {0, -200}, {640, 110}, L::Colored(P::Lock)),
        L::Fill("TokenBarLock/TxtUnlock", {20, 0}, L::Label(40)),
        L::At("TokenBarActive", L::Top, {0, -200}, {640, 110}, L::Colored(P::Bar)),
        L::At("TokenBarActive/KeyIcon", {1, 0.5f}, {-20, 0}, {90, 90}, L::Colored(P::Coin)),
        L::At("TokenBarEnd", L::Top, {0, -200}, {640, 110}, L::Colored(P::Secondary)),
        L::Fill("TokenBarEnd/TxtEnd", {20, 0}, L::Label(40)),
        L::At("KeyAnchor", L::Bottom, {0, 475}, {10, 10}),
    });
    L::Apply(pass, {
        L::At("PassProgress", L::Bottom, {0, -10}, {110, 24}, L::Colored(P::Dark)),
        L::Fill("PassProgress/Fill0", {0, 0}, L::Colored(P::Play)),
        L::Fill("PassProgress/Fill1", {0, 0}, L::Colored(P::Play)),
        L::Fill("PassProgress/Fill2", {0, 0}, L::Colored(P::Play)),
        L::Fill("PassProgress/Fill3", {0, 0}, L::Colored(P::Play)),
        L::At("PassStageClaim", L::TopRight, {10, 10}, {50, 50}, L::Colored(P::Badge)),
        L::Fill("PassStageClaim/Txt", {0, 0}, L::Label(32)),
        L::At("PassToken", L::Center, {0, 0}, {110, 60}, L::Label(40)),
    });
    L::Apply(halloween, {
        L::At("HalloweenProgress", L::Bottom, {0, -10}, {110, 24}, L::Colored(P::Dark)),
        L::Fill("HalloweenProgress/Fill", {0, 0}, L::Colored(P::PlayHard)),
        L::At("HalloweenCandy", L::Center, {0, 0}, {110, 60}, L::Label(40)),
    });
}

// The feature buttons in two columns under the player's bar: offers and the daily reward on the
// left, the events and passes on the right. Each column packs its shown buttons from the top, so a
// hidden button leaves no gap. Every button starts hidden; the first show decides them. The
// progress widgets of the pass and Halloween buttons are added under these buttons afterwards
// ("RightButtons/BtnMasterPassActive", "RightButtons/BtnHalloween").
void BuildFeatureButtons(GameObject& root, HomeFrame& frame) {
    constexpr platform::Vector2 ButtonSize{130, 130};
    constexpr float Spacing = 14;
    // The paths the layout below places, gathered as the buttons are made: room for the columns'
    // buttons at once, and each path made to its length in one go (the home screen is built on
    // every return home).
    std::vector<std::string> buttonPaths;
    std::vector<std::string> dotPaths;
    std::vector<std::string> labelPaths;
    buttonPaths.reserve(64);
    labelPaths.reserve(64);
    dotPaths.reserve(16);
    auto joined = [](std::string_view parent, std::string_view name, std::string_view tail = {}) {
        std::string path;
        path.reserve(parent.size() + 1 + name.size() + tail.size());
        path.append(parent).append("/").append(name).append(tail);
        return path;
    };

    auto column = [&](const char* name) {
        GameObject* holder = UiTemplate::Child(root, name);
        auto* layout = holder->AddComponent<platform::VerticalLayoutGroup>();
        layout->SetSpacing(Spacing);
        layout->SetChildAlignment(platform::TextAnchor::UpperCenter);
        layout->SetChildControlWidth(false);
        layout->SetChildControlHeight(false);
        layout->SetChildForceExpandWidth(false);
        layout->SetChildForceExpandHeight(false);
        return holder;
    };
    // A button with its short label (the label takes no touches, so a tap on it is the button's).
    auto button = [&](GameObject& parent, const std::string& path, const char* name, const char* label) {
        platform::Button* made = UiTemplate::ButtonChild(parent, name);
        UiTemplate::TextChild(made->gameObject(), "Txt", {0, 0}, {0, 0}, label)->SetRaycastTarget(false);
        made->gameObject().SetActive(false);
        buttonPaths.push_back(joined(path, name));
        labelPaths.push_back(joined(path, name, "/Txt"));
        return made;
    };
    // The notice dot in the button's corner: an image that takes no touches, hidden until decided.
    auto dot = [&](platform::Button& owner, const std::string& ownerPath, const char* name) {
        GameObject* made = UiTemplate::Child(owner.gameObject(), name);
        made->AddComponent<platform::Image>()->SetRaycastTarget(false);
        made->SetActive(false);
        dotPaths.push_back(joined(ownerPath, name));
        return made;
    };

    GameObject* left = column("LeftButtons");
    GameObject* right = column("RightButtons");

    // The daily reward: the grey (locked) face under level 10, the real one from 10, in one slot.
    GameObject* daily = UiTemplate::Child(*left, "DailyBtnContainer");
    daily->SetActive(false);
    frame.dailyBtnContainer = daily;
    frame.btnDailyGray = button(*daily, "LeftButtons/DailyBtnContainer", "BtnDailyGray", "");
    frame.textDailyLock = frame.btnDailyGray->gameObject().GetComponentInChildren<platform::Text>(true);
    frame.btnDaily = button(*daily, "LeftButtons/DailyBtnContainer", "BtnDaily", "");
    frame.textDaily = frame.btnDaily->gameObject().GetComponentInChildren<platform::Text>(true);
    frame.dailyNotiIcon = dot(*frame.btnDaily, "LeftButtons/DailyBtnContainer/BtnDaily", "DailyNotiIcon");

    frame.btnFacebookJoin = button(*left, "LeftButtons", "BtnFacebookJoin", "Join");
    frame.btnSpecialDeal = button(*left, "LeftButtons", "BtnSpecialDeal", "Deal");
    frame.btnCoinOffers = button(*left, "LeftButtons", "BtnCoinOffers", "");
    frame.textCoinOffers = frame.btnCoinOffers->gameObject().GetComponentInChildren<platform::Text>(true);
    // The features' buttons among the timed offers, each at its order below 50: the chain offer 5
    // and the piggy bank 6 (each with its dots), the starter pack 10,
    // the secret deal 20, one-plus-one 25, one-or-all 26, the summer offers 31 and 32, Valentine 33,
    // women's day 34 and spring day 35; then the rotating packs' 37 and 38 and the guaranteed card
    // packs' 40, and the Christmas offers' 45.
    HomeEntryBuild offers{frame, *left, button, dot};
    HomeEntries::BuildLeft(offers, 0, 50);
    // The features' objects close the left column, each at its order: the Dazzling Drop 50 (with
    // its owed-spin dot), the kits 100, the super
    // out-of-coins button 200, the no-ads VIP pass 300, the purchase bonus 400, the card treasures
    // 500, the anniversary deal 600, the pick-your-poison pack 700.
    HomeEntryBuild entries{frame, *left, button, dot};
    HomeEntries::BuildLeft(entries, 50, std::numeric_limits<int32_t>::max());

    frame.btnMasterPassActive = button(*right, "RightButtons", "BtnMasterPassActive", "Pass");
    frame.btnMasterPassInactive = button(*right, "RightButtons", "BtnMasterPassInactive", "Pass");
    if (const HomeMasterPassParts* parts = HomeMasterPass::Registered(); parts && parts->addIcons)
        frame.masterPassIconManager = parts->addIcons(*right);
    frame.btnHalloween = button(*right, "RightButtons", "BtnHalloween", "Candy");
    frame.btnHalloweenIAP = button(*right, "RightButtons", "BtnHalloweenIAP", "Treats");
    // The features' objects close the right column, each at its order: Thanksgiving's button with
    // its claim dot 10, Umbrella's 20, the win streak's buttons 100, the anniversary's 200.
    HomeEntryBuild events{frame, *left, button, dot, right};
    HomeEntries::BuildRight(events, 0, std::numeric_limits<int32_t>::max());
    // The events switched off for good (Black Friday, the winter trinkets mini-game) get no
    // buttons: their rules never show one.

    L::Apply(root, {
        L::At("LeftButtons", L::TopLeft, {40, -360}, {140, 1360}),
        L::At("RightButtons", L::TopRight, {-40, -220}, {140, 1500}),
        L::At("LeftButtons/DailyBtnContainer", L::Center, {0, 0}, ButtonSize),
        L::Fill("LeftButtons/DailyBtnContainer/BtnDailyGray", {0, 0}, L::Colored(P::Lock)),
        L::Fill("LeftButtons/DailyBtnContainer/BtnDaily", {0, 0}, L::Colored(P::Primary)),
    });
    for (const std::string& path : buttonPaths)
        if (path.find("DailyBtnContainer/") == std::string::npos)
            L::Apply(root, {L::At(path.c_str(), L::Center, {0, 0}, ButtonSize, L::Colored(P::Primary))});
    for (const std::string& path : labelPaths) L::Apply(root, {L::Fill(path.c_str(), {6, 6}, L::Label(26))});
    for (const std::string& path : dotPaths)
        L::Apply(root, {L::At(path.c_str(), L::TopRight, {8, 8}, {36, 36}, L::Colored(P::Badge))});
}

// A faint knit pattern tiled over the home backdrop, staggered by half a tile row by row. It takes
// no touches, so it never changes what a tap on the home screen reaches.
void AddBackdropPattern(GameObject& backdrop) {
    BetterUIPattern::RegisterShader();
    GameObject* holder = UiTemplate::Child(backdrop, "Pattern");
    auto* pattern = holder->AddComponent<BetterUIPattern>();
    pattern->texture = HomeBackdropPatternTexture;
    pattern->tileSize = {160, 160};
    pattern->spacing = {24, 24};
    pattern->horizontalAnchor = BetterUIPattern::HorizontalAnchor::Center;
    pattern->verticalAnchor = BetterUIPattern::VerticalAnchor::Center;
    pattern->staggerMode = BetterUIPattern::StaggerMode::Row;
    pattern->staggerRatio = 0.5f;
    pattern->SetColor({1.f, 1.f, 1.f, 0.08f});
    pattern->SetRaycastTarget(false);
    L::Apply(backdrop, {L::Fill("Pattern")});
}

void BuildHomeFrame(GameObject& root) {
    auto* frame = root.AddComponent<HomeFrame>();
    // The features' references on the screen (the card album's claim chain).
    HomeEntries::BuildFrame(*frame);

    GameObject* background = UiTemplate::Child(root, "Background");
    background->AddComponent<HomeFrameBackground>()->parent = &background->transform();

    GameObject* path = UiTemplate::Child(root, "LevelHome");
    frame->levelHome = path->AddComponent<LevelHome>();
    // The mascot's place, behind the Play button; a seasonal theme leaves it empty.
    GameObject* mascot = UiTemplate::Child(*path, "Mascot");
    frame->levelHome->homeFrameMascot = mascot->AddComponent<HomeFrameMascot>();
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
    // The features' badges on the Play button.
    HomeEntries::BuildOnPlay(*play, *playButton);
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
    // The "+" at the bar's end opens the shop page.
    coinBar->btnAddCoin = UiTemplate::KitButtonChild(*coins, "BtnAddCoin", {120, 0}, {70, 70}, "+");
    frame->coinInfo = coinBar;

    GameObject* hearts = UiTemplate::Child(root, "HeartBar");
    frame->heartInfo = HeartBar::Build(*hearts);

    frame->menuBarManager = UiTemplate::Child(root, "MenuBar")->AddComponent<MenuBarManager>();
    // The tabs that have a page: the shop and the way back home. The album tab comes with the
    // album's page; a tab that showed nothing is not offered.
    GameObject& menuBar = frame->menuBarManager->gameObject();
    auto tab = [&menuBar](const char* name, platform::Vector2 position, const char* caption) {
        platform::Button* button = UiTemplate::ButtonChild(menuBar, name, position, {300, 150});
        UiTemplate::TextChild(button->gameObject(), "Txt", {0, 0}, {300, 150}, caption)->SetRaycastTarget(false);
        return button->gameObject().AddComponent<MenuBarButton>();
    };
    frame->menuBarManager->buttonShop = tab("BtnShop", {-360, 0}, "Shop");
    frame->menuBarManager->buttonHome = tab("BtnHome", {0, 0}, "Home");

    UiTemplate::ButtonChild(root, "Avatar")->gameObject().AddComponent<AvatarController>();

    frame->btnSetting = UiTemplate::ButtonChild(root, "BtnSetting");
    // The second skin's settings art (a gameplay option), taken when the screen starts.
    root.AddComponent<HomeUIOption>()->btnSettingUI = frame->btnSetting->gameObject().GetComponent<platform::Image>();

    frame->btnNoAds = UiTemplate::ButtonChild(root, "BtnNoAds");
    frame->btnNoAds->gameObject().SetActive(false);
    // Under the player's bar, the time left of the timed no-ads a reward or a pack gave: how long
    // interstitials and the banner stay away. It shows only while such time runs and no permanent
    // no-ads is owned, and takes no touches.
    GameObject* noAdsTime = UiTemplate::Child(root, "NoAdsTimeCountdown");
    GameObject* noAdsTimeContent = UiTemplate::Child(*noAdsTime, "Content");
    noAdsTimeContent->AddComponent<platform::Image>()->SetRaycastTarget(false);
    platform::Text* noAdsTimeText = UiTemplate::TextChild(*noAdsTimeContent, "TxtTime", {0, 0}, {0, 0}, "");
    noAdsTimeText->SetRaycastTarget(false);
    noAdsTimeContent->SetActive(false);
    auto* noAdsTimeView = noAdsTime->AddComponent<NoAdsTimeCountdownView>();
    noAdsTimeView->content = noAdsTimeContent;
    noAdsTimeView->countdown = noAdsTimeText;

    // The buttons first: the progress widgets ride on some of them.
    BuildFeatureButtons(root, *frame);

    // After the feature buttons: the progress widgets ride on them.
    BuildProgressWidgets(root, *frame);

    // The shop page of the menu bar's Shop tab, over the home widgets and under the bar; inactive
    // until its tab shows it (so the shop wakes only then). Coins fly to its own coin bar while it
    // shows.
    GameObject* shopPage = UiTemplate::Child(root, "ShopPage");
    shopPage->SetActive(false);
    if (RectTransform* page = UiTemplate::RectOf(*shopPage)) {
        page->SetAnchors({0, 0}, {1, 1});
        page->SetSizeDelta({0, 0});
        frame->menuBarManager->rectShop = page;
    }
    if (HomeShop* shop = HomeShop::Create(&shopPage->transform())) frame->shopCoinInfo = shop->LocalCoinBar();
    frame->menuBarManager->transform().SetAsLastSibling();

    // Sideways swipes anywhere over the pages switch the bar's tabs as its buttons do (the page
    // itself does not follow the finger). The Card page is there when the album built its tab.
    auto* swipe = root.AddComponent<SwipeUIRaycast>();
    swipe->menuBarManager = frame->menuBarManager;
    swipe->levelHome = UiTemplate::RectOf(*path);
    swipe->homeShop = frame->menuBarManager->rectShop;
    swipe->homeCard = frame->menuBarManager->rectCard;
    swipe->swipeArea = UiTemplate::RectOf(root);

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
            AddBackdropPattern(root);
        },
        rect);
}
