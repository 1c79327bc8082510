/*
 * Runs the remove-ads button: where its bar sits, when it shows, and which popups a tap leads to.
 * Two switches work separately: ApplyNoAds turns the whole object on or off by no-ads ownership,
 * while OnStartLevel turns only the button on or off by ownership and level. The level-start hook
 * lasts from Awake to OnDestroy, the two ad events only while the object is enabled. A tap pushes
 * the bundle popup and hands it ShowVipAfterBundle as the follow-up.
 */
#include "shop/vip/NoAdsBanner.h"

#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "framework/events/CommonHook.h"
#include "framework/events/GameConst.h"
#include "gameplay/level/GameManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeFrame.h"
#include "ads/FitPositionWithAds.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "shop/NoAdsPopup.h"
#include "shop/vip/NoAdsVipPass.h"
#include "shop/vip/NoAdsVipPassPopup.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

int32_t PlayerLevel() {
    const GameData* data = GameData::Instance();
    // Without a record the player counts as level 1.
    return data ? data->Level() : 1;
}

}  // namespace

void NoAdsBanner::Awake() {
    // Built under the entry scene's canvas it lives as long as the entry object, which keeps
    // itself; only a banner made as a root keeps its own object.
    if (!transform().parent()) platform::Object::DontDestroyOnLoad(&gameObject());
    // Hooked here and not in OnEnable, so the button is still updated at a level start while the
    // object is inactive.
    CommonHook::RegisterOnStartLevel(CommonHook::Callback(this, &NoAdsBanner::OnStartLevel));
    hooked_ = true;
}

void NoAdsBanner::Start() {
    // Bound at Start, once whoever made the component has set the button.
    if (KitButton* button = btnNoAds.Get(); button && !hookedButton_) {
        button->OnClicked.Add(this, &NoAdsBanner::OnClickNoAds);
        // Remembers the button actually bound, so OnDestroy unbinds that one even if btnNoAds has
        // been set to another since.
        hookedButton_ = button;
    }
}

void NoAdsBanner::OnDestroy() {
    if (KitButton* button = hookedButton_.Get()) button->OnClicked.Remove(this, &NoAdsBanner::OnClickNoAds);
    hookedButton_.Reset();
    // The object lives for the whole run, so in the game this runs only at shutdown; the hook
    // holds a plain pointer and must not outlive the button.
    if (hooked_) CommonHook::UnregisterOnStartLevel(CommonHook::Callback(this, &NoAdsBanner::OnStartLevel));
    hooked_ = false;
}

void NoAdsBanner::Init() {
    PlaceBar();
    ApplyNoAds();
}

bool NoAdsBanner::IsShown() const {
    // Looks at the whole hierarchy, so an inactive parent also makes this false.
    return gameObject().activeInHierarchy();
}

bool NoAdsBanner::IsButtonShown() const {
    const KitButton* button = btnNoAds.Get();
    return button && button->gameObject().activeInHierarchy();
}

void NoAdsBanner::OnEnable() {
    // The flag keeps adding and removing paired: a repeated enable does not subscribe twice, which
    // would handle each event twice.
    if (listening_) return;
    GameConst::OnReloadBanner.Add(this, &NoAdsBanner::OnReloadBanner);
    GameConst::OnRemoveAds.Add(this, &NoAdsBanner::OnRemoveAds);
    listening_ = true;
}

void NoAdsBanner::OnDisable() {
    if (!listening_) return;
    GameConst::OnReloadBanner.Remove(this, &NoAdsBanner::OnReloadBanner);
    GameConst::OnRemoveAds.Remove(this, &NoAdsBanner::OnRemoveAds);
    listening_ = false;
}

void NoAdsBanner::OnRemoveAds(RemoveAdsArgs) {
    ApplyNoAds();
}

void NoAdsBanner::OnReloadBanner(ReloadBanner) {
    PlaceBar();
}

void NoAdsBanner::PlaceBar() {
    if (FitPositionWithAds* fit = fitPositionWithAds.Get()) fit->UpdatePositionBarBottom();
}

void NoAdsBanner::ApplyNoAds() {
    // Turning the object off also disables this component and so ends its ad-event subscriptions,
    // possibly while OnRemoveAds is still being raised. Later ad events then do not reach it; Init
    // is the way to evaluate ownership again.
    gameObject().SetActive(!RuzIRE::IsNoAds());
}

void NoAdsBanner::OnStartLevel() {
    KitButton* button = btnNoAds.Get();
    if (!button) return;
    const bool show = !RuzIRE::IsNoAds() && PlayerLevel() >= CV_Data::GetIntData(EligibleLevelKey);
    // The level bound is inclusive: with a remote value of 10, level 9 hides the button and level
    // 10 shows it. The value is read at each level start, so a changed one counts from the next
    // level.
    button->gameObject().SetActive(show);
}

void NoAdsBanner::OnClickNoAds() {
    OnClickedNoAds.Invoke();
    // An active home screen with blocked input swallows the tap; without an active home screen
    // this test is passed over.
    if (auto* home = platform::FindObjectOfType<HomeFrame>();
        home && home->gameObject().activeInHierarchy() && home->IsInputBlocked())
        return;
    // Set ahead of the checks below, so the placement changes even when one of them ends the tap
    // without a popup.
    Metricove::Data().IAPPlacement = IAPPlacement::banner_btn_x;
    if (const GameManager* level = GameManager::Instance(); level && !level->CanInteractWithGame()) return;
    FrameManager* frames = FrameManager::Instance();
    if (!frames) return;
    NoAdsPopup* open = nullptr;
    // The typed pointer tells FindActiveFrame which frame to look for; a bundle popup already open
    // is not stacked with a second one.
    if (frames->FindActiveFrame(open)) return;
    if (NoAdsPopup* popup = frames->Push<NoAdsPopup>()) popup->Init(&NoAdsBanner::ShowVipAfterBundle);
}

void NoAdsBanner::ShowVipAfterBundle() {
    // Ownership is asked again because the bundle popup that just closed may have sold it.
    if (RuzIRE::IsNoAds() || !NoAdsVipPass::CanSellAny()) return;
    FrameManager* frames = FrameManager::Instance();
    if (!frames) return;
    frames->Push<NoAdsVipPassPopup>(
        [](NoAdsVipPassPopup* popup) { popup->Bind(IAPPlacement::banner_btn_x, nullptr, nullptr, nullptr); });
}

NoAdsBanner* NoAdsBanner::Build(platform::GameObject& parent) {
    platform::GameObject* object = UiTemplate::Child(parent, "NoAdsBanner");
    // Put together inactive: the components wake with their fields set.
    object->SetActive(false);
    auto* canvas = object->AddComponent<platform::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(SortingOrder);
    object->AddComponent<platform::GraphicRaycaster>();
    auto* banner = object->AddComponent<NoAdsBanner>();
    platform::GameObject* bar = UiTemplate::Child(*object, "Bar");
    auto* fit = bar->AddComponent<FitPositionWithAds>();
    // Clear of the home menu bar and of the level's booster row, and lifted over a banner.
    fit->positionYWithNoAds = 300;
    fit->positionYWithAds = 450;
    banner->fitPositionWithAds = fit;
    banner->btnNoAds = UiTemplate::KitButtonChild(*bar, "BtnNoAds", {0, 0}, {120, 120}, "");
    banner->btnNoAds->gameObject().SetActive(false);
    UiLayout::Apply(*object, {
        UiLayout::Fill(""),
        UiLayout::At("Bar", UiLayout::BottomRight, {-24, 300}, {120, 120}),
        UiLayout::Fill("Bar/BtnNoAds", {0, 0}, UiLayout::Colored(UiPalette::Close)),
    });
    // Wakes the banner with its references in place. It has a parent by now, so Awake does not
    // make the object persistent by itself.
    object->SetActive(true);
    return banner;
}
