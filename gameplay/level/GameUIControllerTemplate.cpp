// The play screen's default object tree: an overlay canvas with the main group (buttons, booster
// bar, slider, warnings), the info bar (titles and counters), the layer above the model, and the
// count-up intro. A scene with its own HUD sets the same references itself.
#include <memory>
#include <string>
#include <utility>

#include "gameplay/level/BarInfoController.h"
#include "gameplay/level/GameUIController.h"
#include "gameplay/level/RuviCountVFXController.h"
#include "gameplay/boosters/BoosterItem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/BoosterItemUIOption.h"
#include "ui_kit/kit/GameplayUIOption.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitSafeArea.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/ScaleOut.h"
#include "ui_kit/widgets/ScaleSliderSync.h"

namespace {

using Scripts::Veyla::RuviCount::UI::BarInfoController;
using Scripts::Veyla::RuviCount::UI::RuviCountEntity;
using Scripts::Veyla::RuviCount::UI::RuviCountVFXController;
using platform::GameObject;

platform::RectTransform* Rect(GameObject* object) {
    return UiTemplate::RectOf(*object);
}

// A counter bar: icon, bar body and its text.
BarInfoController* Bar(GameObject& parent, const std::string& name) {
    GameObject* root = UiTemplate::Child(parent, name);
    auto* bar = root->AddComponent<BarInfoController>();
    bar->barIcon = Rect(UiTemplate::Child(*root, "Icon"));
    GameObject* body = UiTemplate::Child(*root, "Bar");
    bar->barMain = Rect(body);
    bar->barText = UiTemplate::TextChild(*body, "Text");
    return bar;
}

// The HUD's corner buttons shrink while pressed: they have no pressed look of their own.
KitButton* Button(GameObject& parent, const std::string& name) {
    platform::Button* button = UiTemplate::ButtonChild(parent, name);
    auto* kit = button->gameObject().AddComponent<KitButton>();
    kit->highlightMode = KitButton::ButtonHighlightMode::ScaleObject;
    return kit;
}

// The padlock's animation: idle until its "shake" trigger, then one shake back to idle.
std::shared_ptr<const platform::RuntimeAnimatorController> LockAnimation() {
    static const auto controller = platform::RuntimeAnimatorController::FromJson(
        R"({"name": "BoosterLock", "parameters": [{"name": "shake", "type": "Trigger"}],
            "defaultState": "Idle",
            "states": [{"name": "Idle"}, {"name": "Shake", "length": 0.5, "loop": false}],
            "transitions": [{"from": "Idle", "to": "Shake", "conditions": [{"parameter": "shake", "mode": "If"}]},
                            {"from": "Shake", "to": "Idle", "hasExitTime": true, "exitTime": 1}]})");
    return controller;
}

// The lose warning's animation: idle, or the two-second slot warning. Read once, like the padlock's:
// every level scene builds this screen again.
std::shared_ptr<const platform::RuntimeAnimatorController> WarningLoseAnimation() {
    static const auto controller = platform::RuntimeAnimatorController::FromJson(
        R"({"defaultState": "Idle", "states": [{"name": "Idle"}, {"name": "Warning_slot", "length": 2}]})");
    return controller;
}

// One booster button: the icon, the padlock overlay (with its animation), the count badge and the
// plus badge, on a button of its own. Its kit button gives the tap its click sound and haptic
// before the booster answers; it keeps no press scale, since the hint pulse scales the button.
BoosterItem* BoosterButton(GameObject& row, BoosterType type, const std::string& name, platform::Vector2 at) {
    platform::Button* button = UiTemplate::ButtonChild(row, name, at, {200, 200});
    GameObject& object = button->gameObject();
    object.AddComponent<KitButton>();
    auto* item = object.AddComponent<BoosterItem>();
    item->type = type;
    item->buttonBooster = button;
    item->iconActive = UiTemplate::Child(object, "Icon", {0, 0}, {160, 160})->AddComponent<platform::Image>();
    item->iconActive->SetSprite("booster_" + name);
    GameObject* lock = UiTemplate::Child(object, "Lock", {0, 0}, {200, 200});
    lock->AddComponent<platform::Image>()->SetSprite("booster_lock");
    auto* padlock = UiTemplate::Child(*lock, "Padlock", {0, 0}, {80, 80})->AddComponent<platform::Animator>();
    padlock->SetRuntimeAnimatorController(LockAnimation());
    item->objLock = lock;
    GameObject* badge = UiTemplate::Child(object, "Noti", {70, 70}, {64, 64});
    item->objNoti = badge;
    item->countText = UiTemplate::TextChild(*badge, "Count", {0, 0}, {64, 64}, "0");
    item->objPlus = UiTemplate::Child(object, "Plus", {70, 70}, {64, 64});
    return item;
}

// The bar's five buttons as the template places them: the three classic ones at the classic row's
// places (which a classic row keeps), the knit picker and the paint brush after them on the
// right, so the bar orders them so whatever the switches show.
void BuildBoosterBar(GameObject& parent, GameUIController& ui) {
    GameObject* bar = UiTemplate::Child(parent, "BoosterContainer", {0, -800}, {1080, 220});
    struct Place {
        BoosterType type;
        const char* name;
        float x;
    };
    const Place places[] = {{BoosterType::AddSlot, "hammer", -262.5f},
                            {BoosterType::Clean, "broom", 0.f},
                            {BoosterType::MagicBox, "scissors", 262.5f},
                            {BoosterType::KnitPicker, "knit_picker", 393.75f},
                            {BoosterType::PaintBrush, "paint_brush", 525.f}};
    for (const Place& place : places)
        ui.boosterItems.emplace_back(BoosterButton(*bar, place.type, place.name, {place.x, 0}));
}

// Portrait HUD: settings and remove-ads in the top corners, the level title and its counters
// between them, the zoom slider on the right edge, the booster row along the bottom. The play
// area's anchors stay where the template put them: the level is placed by them.
void LayOutHud(GameObject& root) {
    using L = UiLayout;
    using P = UiPalette;
    L::Apply(root, {
        L::Fill("Base"),
        L::Fill("InfoBar"),
        L::Fill("Temp"),
        L::At("InfoBar/LevelInfo", L::Top, {0, -40}, {640, 240}),
        L::At("InfoBar/LevelInfo/TxtLevel", L::Top, {0, 0}, {640, 100}, L::Label(68)),
        L::At("InfoBar/LevelInfo/TxtLevelHard", L::Top, {0, 0}, {640, 100}, L::Label(68, P::PlayHard)),
        L::At("InfoBar/LevelInfo/TxtLevelVeryHard", L::Top, {0, 0}, {640, 100}, L::Label(68, P::PlayVeryHard)),
        L::At("InfoBar/LevelInfo/NightmareTitle", L::Top, {0, 0}, {640, 100}),
        L::At("InfoBar/LevelInfo/RuviRemain", L::Top, {0, -120}, {640, 100}),
        L::At("InfoBar/LevelInfo/RuviRemain/RuviBar", {0, 0.5f}, {0, 0}, {300, 90}),
        L::At("InfoBar/LevelInfo/RuviRemain/RuviBar/Icon", {0, 0.5f}, {0, 0}, {90, 90}, L::Colored(P::Primary)),
        L::At("InfoBar/LevelInfo/RuviRemain/RuviBar/Bar", {1, 0.5f}, {0, 0}, {200, 70}, L::Colored(P::Bar)),
        L::Fill("InfoBar/LevelInfo/RuviRemain/RuviBar/Bar/Text", {0, 0}, L::Label(44)),
        L::At("InfoBar/LevelInfo/RuviRemain/KeyCollect", {1, 0.5f}, {0, 0}, {300, 90}),
        L::Fill("InfoBar/LevelInfo/RuviRemain/KeyCollect/KeyBar"),
        L::At("InfoBar/LevelInfo/RuviRemain/KeyCollect/KeyBar/Icon", {0, 0.5f}, {0, 0}, {90, 90},
              L::Colored(P::Coin)),
        L::At("InfoBar/LevelInfo/RuviRemain/KeyCollect/KeyBar/Bar", {1, 0.5f}, {0, 0}, {200, 70},
              L::Colored(P::Bar)),
        L::Fill("InfoBar/LevelInfo/RuviRemain/KeyCollect/KeyBar/Bar/Text", {0, 0}, L::Label(44)),
        L::At("InfoBar/LevelInfo/RuviRemain/KeyCollect/FxGetKey", {0, 0.5f}, {0, 0}, {90, 90}),
        L::At("Base/BtnSetting", L::TopLeft, {40, -50}, {120, 120}, L::Colored(P::Secondary)),
        L::At("Base/BtnRemoveAds", L::TopRight, {-40, -50}, {120, 120}, L::Colored(P::Primary)),
        L::At("Base/ScaleSlider", {1, 0.5f}, {-30, 0}, {44, 520}, L::Colored(P::Bar)),
        L::Fill("Base/ScaleSlider/Fill", {6, 6}, L::Colored(P::Light)),
        L::Fill("Base/BottomRow"),
        L::Fill("Base/WarningLose"),
        L::Fill("ImgBlack", {0, 0}, L::Colored(platform::Color::clear())),
        L::At("WarningHard", L::Center, {0, 200}, {1080, 300}),
        L::At("WarningVeryHard", L::Center, {0, 200}, {1080, 300}),
        L::Fill("RuviCountVFX"),
        L::Fill("RuviCountVFX/Tint", {0, 0}, L::Colored(P::Dim)),
        L::At("RuviCountVFX/Entity", L::Center, {0, 0}, {420, 200}),
        L::At("RuviCountVFX/Entity/Icon", {0, 0.5f}, {0, 0}, {160, 160}, L::Colored(P::Primary)),
        L::At("RuviCountVFX/Entity/Count", {1, 0.5f}, {0, 0}, {240, 160}, L::Label(110)),
    });
    // The booster buttons keep the places the bar orders them by; only their looks.
    for (const char* name : {"hammer", "broom", "scissors", "knit_picker", "paint_brush"}) {
        platform::Transform* bar = root.transform().Find("Base/BottomRow/BoosterContainer");
        platform::Transform* button = bar ? bar->Find(name) : nullptr;
        if (!button) continue;
        L::Apply(button->gameObject(), {
            L::Paint("", L::Colored(P::Primary)),
            L::Paint("Icon", L::Colored(P::Icon)),
            L::Paint("Lock", L::Colored(P::Lock)),
            L::Paint("Lock/Padlock", L::Colored(P::Dark)),
            L::Paint("Noti", L::Colored(P::Badge)),
            L::Paint("Noti/Count", L::Label(40)),
            L::Paint("Plus", L::Colored(P::Play)),
        });
    }
}

// The second skin (a gameplay option): the screen's own option takes the settings button and the
// counter's ruvi icon (this HUD has no coin frame and no box icon), and each booster cell its
// button, count badge, plus and padlock. The cells' badges keep the places laid out above.
void AddSkinOptions(GameObject& root, GameUIController& ui) {
    auto* option = root.AddComponent<GameplayUIOption>();
    if (KitButton* setting = ui.btnSetting.Get()) option->btnSettingUI = setting->gameObject().GetComponent<platform::Image>();
    option->iconWool = ui.imgRuviIcon;
    for (const auto& item : ui.boosterItems) {
        if (!item) continue;
        GameObject& cell = item->gameObject();
        auto imageAt = [&cell](const char* path) -> platform::Image* {
            platform::Transform* found = cell.transform().Find(path);
            return found ? found->gameObject().GetComponent<platform::Image>() : nullptr;
        };
        auto* cellOption = cell.AddComponent<BoosterItemUIOption>();
        cellOption->btnBoosterUI = cell.GetComponent<platform::Image>();
        cellOption->iconNotiUI = imageAt("Noti");
        cellOption->iconPlusUI = imageAt("Plus");
        cellOption->iconLockUI = imageAt("Lock/Padlock");
        auto placeOf = [](platform::Image* image, platform::Vector2 fallback) {
            platform::RectTransform* rect = image ? image->rectTransform() : nullptr;
            return rect ? rect->anchoredPosition() : fallback;
        };
        cellOption->iconNotiPos = placeOf(cellOption->iconNotiUI.Get(), cellOption->iconNotiPos);
        cellOption->iconPlusPos = placeOf(cellOption->iconPlusUI.Get(), cellOption->iconPlusPos);
        cellOption->iconLockPos = placeOf(cellOption->iconLockUI.Get(), cellOption->iconLockPos);
        if (platform::Image* plus = cellOption->iconPlusUI.Get(); plus && plus->rectTransform())
            cellOption->iconPlusSize = static_cast<int>(plus->rectTransform()->sizeDelta().x);
    }
}

}  // namespace

void GameUIController::KeepTapsForButtons(GameObject& root) {
    // Walked in place, depth first as the search by type goes: the screen is built on every level
    // scene, and a list per object with a graphic would be an allocation each.
    auto keep = [](auto& self, platform::Transform& at) -> void {
        if (!at.gameObject().IsAlive()) return;
        for (const auto& component : at.gameObject().components())
            if (auto* graphic = platform::As<platform::Graphic>(component.get()); graphic && graphic->IsAlive())
                if (!graphic->GetComponentInParent<platform::Button>(true)) graphic->SetRaycastTarget(false);
        for (platform::Transform* child : at.children()) self(self, *child);
    };
    keep(keep, root.transform());
}

GameUIController* GameUIController::BuildDefault() {
    platform::ConstructionScope scope;
    GameObject* root = GameObject::CreateWith<platform::RectTransform>("GameUI");
    root->AddComponent<platform::Canvas>();
    UiLayout::ScaleToReference(*root->AddComponent<platform::CanvasScaler>());
    auto* ui = root->AddComponent<GameUIController>();

    GameObject* base = UiTemplate::Child(*root, "Base");
    ui->canvasGroupBase = base->AddComponent<platform::CanvasGroup>();
    ui->baseCanvasContainer = Rect(base);
    GameObject* infoBar = UiTemplate::Child(*root, "InfoBar");
    ui->canvasGroupInfoBar = infoBar->AddComponent<platform::CanvasGroup>();
    // The HUD and the play area's anchors keep out of a notch and the home indicator's band.
    base->AddComponent<KitSafeArea>();
    infoBar->AddComponent<KitSafeArea>();
    GameObject* temp = UiTemplate::Child(*root, "Temp");
    ui->canvasGroupTemp = temp->AddComponent<platform::CanvasGroup>();
    ui->tempCanvasContainer = Rect(temp);

    // Titles and counters.
    GameObject* levelInfo = UiTemplate::Child(*infoBar, "LevelInfo");
    ui->levelInfoCanvasContainer = Rect(levelInfo);
    ui->txtLevel = UiTemplate::TextChild(*levelInfo, "TxtLevel");
    ui->txtLevelHard = UiTemplate::TextChild(*levelInfo, "TxtLevelHard");
    ui->txtLevelVeryHard = UiTemplate::TextChild(*levelInfo, "TxtLevelVeryHard");
    // The titles wait hidden until the level's own one is chosen (InitUI): drawn before that,
    // all three would show at once, their level number not yet filled in.
    for (platform::Text* title : {ui->txtLevel.Get(), ui->txtLevelHard.Get(), ui->txtLevelVeryHard.Get()})
        title->gameObject().SetActive(false);
    ui->objNightmareTitle = UiTemplate::Child(*levelInfo, "NightmareTitle");
    GameObject* counters = UiTemplate::Child(*levelInfo, "RuviRemain");
    ui->ruviRemainContainer = counters;
    ui->txtRuviRemain = Bar(*counters, "RuviBar");
    ui->imgRuviIcon = ui->txtRuviRemain->barIcon->gameObject().AddComponent<platform::Image>();
    ui->imgRuviIcon->SetSprite("ruvi_icon");
    GameObject* keys = UiTemplate::Child(*counters, "KeyCollect");
    ui->keyCollectContainer = keys;
    ui->txtKeyCollected = Bar(*keys, "KeyBar");
    ui->keyIconRT = Rect(&ui->txtKeyCollected->barIcon->gameObject());
    ui->fxGetKeyInGame = UiTemplate::Child(*keys, "FxGetKey")->AddComponent<platform::ParticleSystem>();

    // Buttons, slider, the shrinking row and the anchors.
    ui->btnSetting = Button(*base, "BtnSetting");
    ui->btnRemoveAds = Button(*base, "BtnRemoveAds");
    // The faces' art, by name.
    using Face = std::pair<KitButton*, const char*>;
    for (const auto& [button, sprite] : {Face{ui->btnSetting.Get(), "icon_setting"}, Face{ui->btnRemoveAds.Get(), "icon_remove_ads"}})
        if (auto* image = button ? button->gameObject().GetComponent<platform::Image>() : nullptr) image->SetSprite(sprite);
    if (auto* keyIcon = ui->txtKeyCollected->barIcon->gameObject().GetComponent<platform::Image>())
        keyIcon->SetSprite("icon_key");
    GameObject* sliderObject = UiTemplate::Child(*base, "ScaleSlider");
    auto* slider = sliderObject->AddComponent<platform::Slider>();
    auto* sync = sliderObject->AddComponent<ScaleSliderSync>();
    sync->scaleSlider = slider;
    sync->imgFillAmount = UiTemplate::Child(*sliderObject, "Fill")->AddComponent<platform::Image>();
    ui->scaleSlider = sync;
    GameObject* bottomRow = UiTemplate::Child(*base, "BottomRow");
    ui->scaleOutObject = bottomRow->AddComponent<ScaleOut>();
    BuildBoosterBar(*bottomRow, *ui);
    // The anchors frame the play area of a portrait screen: the box row a tenth of the way down
    // from the top anchor, under the title; the waiting area six tenths, under the model; the
    // model midway between the level anchors, at the centre. Closer anchors let a level's zoom
    // push the model over the box row.
    ui->topAnchor = Rect(UiTemplate::Child(*base, "TopAnchor", {0, 760}, {0, 0}));
    ui->botAnchor = Rect(UiTemplate::Child(*base, "BotAnchor", {0, -760}, {0, 0}));
    ui->levelTopAnchor = Rect(UiTemplate::Child(*base, "LevelTopAnchor", {0, 300}, {0, 0}));
    ui->levelBotAnchor = Rect(UiTemplate::Child(*base, "LevelBotAnchor", {0, -300}, {0, 0}));
    ui->tempBoxAnchor = Rect(UiTemplate::Child(*base, "TempBoxAnchor"));

    // Warnings.
    GameObject* black = UiTemplate::Child(*root, "ImgBlack");
    ui->imgBlack = black->AddComponent<platform::Image>();
    ui->transWarningHard = Rect(UiTemplate::Child(*root, "WarningHard"));
    ui->transWarningVeryHard = Rect(UiTemplate::Child(*root, "WarningVeryHard"));
    GameObject* warningLose = UiTemplate::Child(*base, "WarningLose");
    auto* animator = warningLose->AddComponent<platform::Animator>();
    animator->SetRuntimeAnimatorController(WarningLoseAnimation());
    ui->warningLose = animator;
    warningLose->SetActive(false);

    // The count-up intro, inactive until it runs.
    GameObject* intro = UiTemplate::Child(*root, "RuviCountVFX");
    auto* vfx = intro->AddComponent<RuviCountVFXController>();
    GameObject* tint = UiTemplate::Child(*intro, "Tint");
    vfx->tintImage = tint->AddComponent<platform::Image>();
    GameObject* entityObject = UiTemplate::Child(*intro, "Entity");
    auto* entity = entityObject->AddComponent<RuviCountEntity>();
    GameObject* icon = UiTemplate::Child(*entityObject, "Icon");
    icon->AddComponent<platform::Image>()->SetSprite("ruvi_icon");
    entity->ruviIconEntity = Rect(icon);
    entity->ruviCountText = UiTemplate::TextChild(*entityObject, "Count");
    vfx->ruviCountEntity = entity;
    vfx->lastPointAnchor = ui->txtRuviRemain->barIcon;
    vfx->ruviCountBarInfo = ui->txtRuviRemain;
    vfx->barInfoControllers.emplace_back(ui->txtKeyCollected);
    ui->ruviCountVFX = vfx;
    intro->SetActive(false);
    LayOutHud(*root);
    AddSkinOptions(*root, *ui);
    // The canvas's ray caster makes its buttons answer a finger; everything else on it only shows.
    root->AddComponent<platform::GraphicRaycaster>();
    KeepTapsForButtons(*root);
    return ui;
}
