/*
 * Polls the pointer once a frame and turns a horizontal drag into a change of tab, with the pages
 * in the order Shop, Home, Card. Update reads one phase, and isDragging, set by an accepted press,
 * decides whether the holds and the release that follow count. A hold past the threshold ends the
 * drag and asks the menu bar to focus the neighbouring tab; a release before that tweens the page
 * back to x = 0. The pointer is not read while home input is blocked or the menu bar's content is
 * moving.
 */
#include "home/widgets/SwipeUIRaycast.h"

#include <vector>

#include "framework/events/GameConst.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/widgets/MenuBarManager.h"
#include "platform/input/Input.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

void SwipeUIRaycast::OnEnable() {
    // OnDisable removes these handlers with delegates built from the same object and method, so
    // the two lists must be kept in step.
    GameConst::OnHomeBlockInput.Add(platform::Delegate<HomeBlockInputArgs>(this, &SwipeUIRaycast::OnHomeBlockInput));
    GameConst::OnHomeUnblockInput.Add(
        platform::Delegate<HomeUnblockInputArgs>(this, &SwipeUIRaycast::OnHomeUnblockInput));
}

void SwipeUIRaycast::OnDisable() {
    GameConst::OnHomeBlockInput.Remove(
        platform::Delegate<HomeBlockInputArgs>(this, &SwipeUIRaycast::OnHomeBlockInput));
    GameConst::OnHomeUnblockInput.Remove(
        platform::Delegate<HomeUnblockInputArgs>(this, &SwipeUIRaycast::OnHomeUnblockInput));
    // A running snap-back would go on moving the page after the component is disabled. Dropping
    // the drag as well means that a new press is needed after the next enable.
    if (_tween.IsActive()) _tween.Kill();
    isDragging = false;
}

void SwipeUIRaycast::OnHomeBlockInput(HomeBlockInputArgs) { _isBlocking = true; }
void SwipeUIRaycast::OnHomeUnblockInput(HomeUnblockInputArgs) { _isBlocking = false; }

bool SwipeUIRaycast::SlideRuns() const { return menuBarManager && menuBarManager->IsContentMoving(); }

SwipeUIRaycast::Phase SwipeUIRaycast::ReadPointer(platform::Vector2& position) const {
    using platform::Input;
    // The first finger also drives the mouse, so a touch is read once, as a touch.
    if (Input::touchCount() > 0) {
        const platform::Touch touch = Input::GetTouch(0);
        position = touch.position;
        switch (touch.phase) {
            case platform::TouchPhase::Began:
                return Phase::Press;
            case platform::TouchPhase::Moved:
            case platform::TouchPhase::Stationary:
                return Phase::Hold;
            case platform::TouchPhase::Ended:
            case platform::TouchPhase::Canceled:
                return Phase::Release;
        }
    }
    // With no finger on the screen the mouse decides. Down and up are tested before the held
    // state, because the button also reads as held on the frame it goes down and Hold would hide
    // the Press.
    const platform::Vector3 mouse = Input::mousePosition();
    position = {mouse.x, mouse.y};
    if (Input::GetMouseButtonDown(0)) return Phase::Press;
    if (Input::GetMouseButtonUp(0)) return Phase::Release;
    if (Input::GetMouseButton(0)) return Phase::Hold;
    return Phase::None;
}

void SwipeUIRaycast::Update() {
    // A press that falls into a block or a slide is not seen, so it starts no drag.
    if (_isBlocking || SlideRuns()) return;
    platform::Vector2 position{0, 0};
    switch (ReadPointer(position)) {
        case Phase::Press:
            OnPress(position);
            break;
        case Phase::Hold:
            if (isDragging) OnHold(position);
            break;
        case Phase::Release:
            if (isDragging) OnRelease();
            break;
        case Phase::None:
            break;
    }
}

bool SwipeUIRaycast::IsOverIgnoredItem(platform::Vector2 position) {
    // The raycaster is looked up among the parents once and then kept. Without one no item is
    // ignored.
    if (!raycaster) raycaster = GetComponentInParent<platform::GraphicRaycaster>();
    if (!raycaster) return false;
    platform::PointerEventData data(platform::EventSystem::current());
    data.position = position;
    std::vector<platform::RaycastResult> hits;
    raycaster->Raycast(data, hits);
    for (const auto& hit : hits)
        if (hit.gameObject && hit.gameObject->CompareTag(TAG_IGNORE_SWIPE)) return true;
    return false;
}

platform::RectTransform* SwipeUIRaycast::PageOfCurrentTab() const {
    const MenuBarOption tab = menuBarManager ? menuBarManager->OptionMenu() : MenuBarOption::Home;
    switch (tab) {
        case MenuBarOption::Shop:
            return homeShop.Get();
        case MenuBarOption::Card:
            return homeCard.Get();
        case MenuBarOption::Home:
            break;
    }
    // Also the answer when there is no menu bar. The page may be unset, in which case SnapBack
    // does nothing.
    return levelHome.Get();
}

void SwipeUIRaycast::OnPress(platform::Vector2 position) {
    if (!swipeArea || !platform::RectTransformUtility::RectangleContainsScreenPoint(*swipeArea, position)) return;
    if (IsOverIgnoredItem(position)) return;
    if (auto* frames = FrameManager::Instance(); frames && frames->CountFramesActive() > 0) return;
    // Reached only when the press has passed all the tests above, so a refused press changes no
    // state. The page is chosen now, and SnapBack later moves this one.
    startTouchPosition = position;
    currentContent = PageOfCurrentTab();
    if (currentContent) startContentPosition = currentContent->anchoredPosition();
    isDragging = true;
    if (scrollRect) scrollRect->SetVertical(true);
}

void SwipeUIRaycast::OnHold(platform::Vector2 position) {
    const float distance = position.x - startTouchPosition.x;
    // The distance must exceed the threshold. With the default of 500, a press at x = 600 is still
    // undecided at 1100, moves right at 1101 and moves left at 99. Clearing isDragging first keeps
    // one press from switching more than one tab.
    if (distance > swipeThresHold || -distance > swipeThresHold) {
        isDragging = false;
        if (_tween.IsActive()) _tween.Kill();
        if (distance > 0)
            MoveRight();
        else
            MoveLeft();
    }
}

void SwipeUIRaycast::OnRelease() {
    isDragging = false;
    SnapBack();
    // Vertical scrolling stays on after a swipe.
}

void SwipeUIRaycast::SnapBack() {
    if (!currentContent) return;
    // The old tween goes first, so that two tweens never pull at the same page.
    if (_tween.IsActive()) _tween.Kill();
    _tween = platform::DOAnchorPosX(currentContent.Get(), 0, SWIPE_ANIMATION_DURATION).SetEase(platform::Ease::Linear);
}

void SwipeUIRaycast::MoveRight() {
    // The slide is tested again although Update has done so, because this method is public and can
    // be called from elsewhere.
    if (!menuBarManager || SlideRuns()) return;
    switch (menuBarManager->OptionMenu()) {
        case MenuBarOption::Home:
            menuBarManager->Focus(MenuBarOption::Shop, true);
            break;
        case MenuBarOption::Card:
            menuBarManager->Focus(MenuBarOption::Home, true);
            break;
        case MenuBarOption::Shop:
            SnapBack();
            break;
    }
}

void SwipeUIRaycast::MoveLeft() {
    if (!menuBarManager || SlideRuns()) return;
    switch (menuBarManager->OptionMenu()) {
        case MenuBarOption::Home:
            // A bar built without the album's tab: nothing to go to.
            if (!menuBarManager->buttonCard) {
                SnapBack();
                break;
            }
            menuBarManager->Focus(MenuBarOption::Card, true);
            break;
        case MenuBarOption::Shop:
            menuBarManager->Focus(MenuBarOption::Home, true);
            break;
        case MenuBarOption::Card:
            SnapBack();
            break;
    }
}
