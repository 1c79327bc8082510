/*
 * Switches between three home pages. A tap reaches an Open method, which gives up while a slide
 * runs and otherwise goes on to Focus; Focus changes the current tab, raises the events and ends
 * in Slide, whose completion hides the pages that are not current. A static flag marks a running
 * slide and is what the Open methods test. Focus does not test it, so code that calls Focus
 * directly can cut a slide short.
 */
#include "home/widgets/MenuBarManager.h"

#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "framework/events/GameConst.h"
#include "home/HomeFeatureHooks.h"
#include "home/flow/HomeFlowManager.h"
#include "ads/FitPositionWithAds.h"
#include "home/widgets/MenuBarButton.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/audio/SettingManager.h"

namespace {

// Changes x alone, so a page keeps its vertical place when it is lined up for a slide.
void SetX(platform::RectTransform& rect, float x) {
    platform::Vector2 position = rect.anchoredPosition();
    position.x = x;
    rect.SetAnchoredPosition(position);
}

}  // namespace

MenuBarManager* MenuBarManager::Instance() {
    // Serves callers that come before Awake has run, and those that come after a destroyed bar
    // emptied the reference.
    if (!instance_) instance_ = platform::FindObjectOfType<MenuBarManager>();
    return instance_.Get();
}

void MenuBarManager::Awake() {
    instance_ = this;
    if (auto* shop = buttonShop.Get()) shop->OnClick = [this] { OnClickShopButton(); };
    if (auto* home = buttonHome.Get()) home->OnClick = [this] { OpenHome(); };
    if (auto* card = buttonCard.Get()) card->OnClick = [this] { OpenCard(); };
}

void MenuBarManager::OnEnable() {
    GameConst::OnReloadBanner.Add(this, &MenuBarManager::OnReloadBanner);
    listeningBanner_ = true;
}

void MenuBarManager::OnDisable() {
    if (listeningBanner_) GameConst::OnReloadBanner.Remove(this, &MenuBarManager::OnReloadBanner);
    listeningBanner_ = false;
}

void MenuBarManager::OnDestroy() {
    KillSequence();
    moveUpTween_.Kill();
    // A bar destroyed mid-slide never completes it; its tweens die silently with their targets.
    _isContentMoving = false;
    // A newer bar may already have registered itself, and its reference must survive the old bar's
    // destruction.
    if (instance_.Get() == this) instance_.Reset();
}

void MenuBarManager::OnReloadBanner(ReloadBanner) {
    UpdatePositionBarBottom();
}

void MenuBarManager::Init() {
    // Each home show starts free of a slide left unfinished by an earlier screen.
    _isContentMoving = false;
    for (MenuBarOption option : {MenuBarOption::Shop, MenuBarOption::Home, MenuBarOption::Card})
        if (MenuBarButton* button = Button(option)) button->Init();
    // Passing false keeps the click-only events quiet. The pages slide only if another tab was
    // current; otherwise Home is shown at once.
    Focus(MenuBarOption::Home, false);
    UpdatePositionBarBottom();
}

void MenuBarManager::Focus(MenuBarOption option, bool clickOrSwipe) {
    // Read before the overwrite: the old tab decides whether the tab-change hook runs and which
    // way the pages slide.
    const MenuBarOption before = _optionMenu;
    _optionMenu = option;
    // The target tab is unfocused too; its own Focus further down kills that tween and scales the
    // icon up from where it is.
    for (MenuBarOption tab : {MenuBarOption::Shop, MenuBarOption::Home, MenuBarOption::Card})
        if (MenuBarButton* button = Button(tab)) button->Unfocus();
    if (before != option && HomeFeatureHooks::menuTabChanged) HomeFeatureHooks::menuTabChanged();

    switch (option) {
        case MenuBarOption::Card:
            OnOpenCard.Invoke();
            if (auto* card = buttonCard.Get()) card->Focus();
            break;
        case MenuBarOption::Home:
            OnOpenHome.Invoke();
            if (clickOrSwipe) {
                OnClickOrSwipeOpenHome.Invoke();
                HomeFlowManager* flow = HomeFlowManager::Instance();
                // Only a running flow holds the event back; with no flow manager it is still
                // raised.
                if (!flow || !flow->IsRunningFlow()) GameConst::InvokeClickHomeBarButton();
            }
            if (auto* home = buttonHome.Get()) home->Focus();
            break;
        case MenuBarOption::Shop:
            if (auto* shop = buttonShop.Get()) shop->Focus();
            OnOpenShop.Invoke();
            if (auto* audio = SettingManager::Find()) audio->PlaySound(EnumAudio::shop_open);
            break;
    }
    Slide(before, option);
}

void MenuBarManager::OnClickShopButton() {
    Metricove::Data().IAPPlacement = IAPPlacement::home_shop;
    OpenShop();
}

void MenuBarManager::OpenShop() {
    if (IsContentMoving()) return;
    // Tapping Shop while it is already the current tab is not tracked as a new display, though
    // Focus still runs and raises its events again.
    if (_optionMenu != MenuBarOption::Shop) RuzIRE::AddTrackingEventFirebase("btn_shop_display");
    Focus(MenuBarOption::Shop, true);
}

void MenuBarManager::OpenHome() {
    if (IsContentMoving()) return;
    Focus(MenuBarOption::Home, true);
}

void MenuBarManager::OpenCard() {
    if (IsContentMoving()) return;
    // Without a step or a gate hook the tab opens unconditionally. Busy drops the tap and leaves
    // the current tab as it is.
    if (HomeFlowStepSO* step = cardAlbumStepSO.Get(); step && HomeFeatureHooks::cardTabGate) {
        switch (HomeFeatureHooks::cardTabGate(step)) {
            case HomeFeatureHooks::CardTabGate::Busy:
                return;
            case HomeFeatureHooks::CardTabGate::EndSeason:
                // The album is closed: the season's end is presented instead, and the tab stays.
                if (isActiveAndEnabled()) StartCoroutine(RunEndSeasonFlow(step));
                return;
            case HomeFeatureHooks::CardTabGate::Open:
                break;
        }
    }
    Focus(MenuBarOption::Card, true);
}

// Taking the Ref by value gives the coroutine frame its own copy, which outlives the local step
// pointer in OpenCard.
platform::Routine MenuBarManager::RunEndSeasonFlow(platform::Ref<HomeFlowStepSO> step) {
    if (step && HomeFeatureHooks::runCardEndSeasonFlow)
        co_await HomeFeatureHooks::runCardEndSeasonFlow(step.Get());
}

void MenuBarManager::BlockMenuBar() {
    if (blockMenuBar) blockMenuBar->SetActive(true);
}

void MenuBarManager::UnlockMenuBar() {
    if (blockMenuBar) blockMenuBar->SetActive(false);
}

void MenuBarManager::Show() {
    gameObject().SetActive(true);
}

void MenuBarManager::Hide() {
    gameObject().SetActive(false);
}

void MenuBarManager::UpdatePositionBarBottom() {
    if (auto* fitter = fitPositionWithAds.Get()) fitter->UpdatePositionBarBottom();
}

void MenuBarManager::MoveUp() {
    auto* rect = dynamic_cast<platform::RectTransform*>(&transform());
    if (!rect) return;
    // A repeated call starts again from the bar's present position instead of leaving two tweens
    // writing to it.
    moveUpTween_.Kill();
    moveUpTween_ = platform::DOAnchorPos(rect, {0, 0}, MoveUpDuration);
}

// Null stands for a page the scene has not set as well as for a value outside the enum, so callers
// test the result.
platform::RectTransform* MenuBarManager::Page(MenuBarOption option) const {
    switch (option) {
        case MenuBarOption::Shop:
            return rectShop.Get();
        case MenuBarOption::Home:
            return rectHome.Get();
        case MenuBarOption::Card:
            return rectCard.Get();
    }
    return nullptr;
}

MenuBarButton* MenuBarManager::Button(MenuBarOption option) const {
    switch (option) {
        case MenuBarOption::Shop:
            return buttonShop.Get();
        case MenuBarOption::Home:
            return buttonHome.Get();
        case MenuBarOption::Card:
            return buttonCard.Get();
    }
    return nullptr;
}

void MenuBarManager::ShowOnlyPage(MenuBarOption option) {
    for (MenuBarOption page : {MenuBarOption::Shop, MenuBarOption::Home, MenuBarOption::Card})
        if (auto* rect = Page(page)) rect->gameObject().SetActive(page == option);
}

// The canvas found is kept in `parent`, so later slides skip the search. With no canvas the width
// is 0, and pages then start and end at the same x.
float MenuBarManager::ParentWidth() {
    if (!parent) parent = GetComponentInParent<platform::Canvas>(true);
    if (auto* canvas = parent.Get())
        if (auto* rect = dynamic_cast<platform::RectTransform*>(&canvas->transform())) return rect->rect().width;
    return 0;
}

void MenuBarManager::KillSequence() {
    // Killing runs the sequence's OnKill, which clears the moving flag.
    _sequence.Kill();
    _sequence = {};
}

void MenuBarManager::Slide(MenuBarOption before, MenuBarOption after) {
    // The first Init comes through here: Home is already the default tab, so its page is shown
    // without a tween.
    if (before == after) {
        ShowOnlyPage(after);
        return;
    }
    const float width = ParentWidth();
    // Going to a tab further right brings its page in from the right. On a canvas 1080 wide, Shop
    // to Home starts Home at 1080 and sends Shop to -1080; Card to Home starts Home at -1080 and
    // sends Card to 1080.
    const bool fromRight =
        after == MenuBarOption::Card || (after == MenuBarOption::Home && before == MenuBarOption::Shop);
    const float startX = fromRight ? width : -width;
    const float oldEndX = -startX;
    const float pivotX = fromRight ? 1.f : 0.f;
    const platform::Vector3 shrunk{scaleDownFactor, scaleDownFactor, scaleDownFactor};

    platform::RectTransform* newPage = Page(after);
    platform::RectTransform* oldPage = Page(before);
    if (newPage) {
        newPage->gameObject().SetActive(true);
        SetX(*newPage, startX);
        if (after == MenuBarOption::Home) newPage->SetLocalScale(shrunk);
    }
    if (oldPage) oldPage->gameObject().SetActive(true);

    // The old slide must be killed before the flag is set: the generation has not moved on yet, so
    // its kill callback clears the flag and would undo the new slide's mark.
    KillSequence();
    _isContentMoving = true;
    // The tweens all go in at time 0 with the same duration, so both pages move and scale
    // together.
    platform::Sequence sequence = platform::Tweens::Sequence();
    if (oldPage) {
        if (before == MenuBarOption::Home) {
            // Scaling works about the pivot, so Home shrinks toward the edge facing the incoming
            // page: the right edge (1) when Card comes in, the left edge (0) when Shop does.
            platform::Vector2 pivot = oldPage->pivot();
            pivot.x = pivotX;
            oldPage->SetPivot(pivot);
            sequence.Insert(0, platform::DOScale(oldPage, scaleDownFactor, SlideDuration).SetEase(platform::Ease::OutQuad));
        }
        sequence.Insert(0, platform::DOAnchorPosX(oldPage, oldEndX, SlideDuration).SetEase(platform::Ease::OutQuad));
    }
    if (newPage) {
        sequence.Insert(0, platform::DOAnchorPosX(newPage, 0, SlideDuration).SetEase(platform::Ease::OutQuad));
        if (after == MenuBarOption::Home)
            sequence.Insert(0, platform::DOScale(newPage, 1.f, SlideDuration).SetEase(platform::Ease::OutQuad));
    }
    // The callbacks hold a Ref because the bar can be destroyed before they run.
    platform::Ref<MenuBarManager> self(this);
    sequence.OnComplete([self, before, after] {
        if (MenuBarManager* bar = self.Get()) bar->OnSlideCompleted(before, after);
    });
    // Whatever ends this slide (completion, a newer Focus, a kill from outside) frees the tabs,
    // unless a newer slide has taken over meanwhile.
    const int32_t generation = ++slideGeneration_;
    sequence.OnKill([self, generation] {
        MenuBarManager* bar = self.Get();
        // If slide 4 is killed late, when the counter stands at 5, the flag belongs to slide 5 and
        // stays set. With the bar gone there is no counter to compare, so the flag is cleared.
        if (!bar || bar->slideGeneration_ == generation) _isContentMoving = false;
    });
    _sequence = sequence;
}

void MenuBarManager::OnSlideCompleted(MenuBarOption before, MenuBarOption after) {
    ShowOnlyPage(after);
    // Cleared before the return hooks run, so a hook that opens another tab is not turned away by
    // the moving check.
    _isContentMoving = false;
    if (before != MenuBarOption::Home && after == MenuBarOption::Home) {
        for (const auto& returned : HomeFeatureHooks::menuReturnedHome)
            if (returned) returned();
    }
}
