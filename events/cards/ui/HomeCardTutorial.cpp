/*
 * Runs the card tutorial in two linked parts. HomeCardTutorial::CallShow blocks the menu bar,
 * points a hand at the Card tab and waits; a tap goes through CheckClick and NextStep to the page,
 * which starts ForceTutorialStart::Show. That part waits, opens the information popup, scrolls to
 * the top once it has closed, and ends in Finish, whose callback clears _stopTut and so releases
 * CallShow to clean up. Callbacks and routines that can arrive late check a weak reference, and in
 * the forced part also a generation number, before they act.
 */
#include "events/cards/ui/HomeCardTutorial.h"

#include <utility>

#include "events/cards/CardAlbumStepSO.h"
#include "events/cards/CardConfig.h"
#include "events/cards/ui/CardInforPopup.h"
#include "events/cards/ui/HomeCardAlbum.h"
#include "home/widgets/MenuBarManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/record/GameData.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

void SetShown(platform::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

bool TutorialDone() {
    const GameData* record = GameData::Instance();
    // Without a record there is nothing to save the tutorial in: it counts as done.
    return !record || record->IsShowTutDone();
}

}  // namespace

// ---------------------------------------------------------------------------- the forced part

MenuBarManager* ForceTutorialStart::Bar() const {
    return menuBarManager ? menuBarManager.Get() : MenuBarManager::Instance();
}

void ForceTutorialStart::OnDisable() {
    if (_waitRoutine) StopCoroutine(_waitRoutine);
    _waitRoutine = {};
    // The page went away during the forced part: it ends here, unsaved, so nothing waits for it.
    if (pending_) Finish(generation_, /*saveDone=*/false);
}

void ForceTutorialStart::Show(std::function<void()> completeAction) {
    // A forced part still running gives way to the new one.
    if (pending_) Finish(generation_, false);
    const int generation = ++generation_;
    // pending_ also serves as the sign that a forced part is running, so a missing action is
    // replaced by one that does nothing. Left empty, the run would look finished from the start.
    pending_ = completeAction ? std::move(completeAction) : [] {};
    if (!isActiveAndEnabled()) {
        platform::Debug::LogError("[ForceTutorialStart] the card page does not show: the tutorial ends unsaved");
        Finish(generation, false);
        return;
    }
    platform::Ref<ForceTutorialStart> self(this);
    _waitRoutine = StartCoroutine(WaitTime(timeWaitStart, [self, generation] {
        ForceTutorialStart* forced = self.Get();
        // Finish does not stop this wait. A wait that belongs to a replaced or ended run still
        // fires, and is turned away here.
        if (!forced || forced->generation_ != generation || !forced->pending_) return;
        forced->_waitRoutine = {};
        if (platform::Image* block = forced->imgBlock.Get()) block->gameObject().SetActive(true);
        forced->Tutorial();
    }));
}

void ForceTutorialStart::Tutorial() {
    if (!pending_) return;
    const int generation = generation_;
    platform::Ref<ForceTutorialStart> self(this);
    // The popup's close, a popup that could not open and a missing page all continue through this
    // one function. The scrolling_ test lets only the first of them start the scroll.
    auto closed = [self, generation] {
        ForceTutorialStart* forced = self.Get();
        if (!forced || forced->generation_ != generation || !forced->pending_ || forced->scrolling_) return;
        forced->ScrollToTop(forced->durationScroll);
    };
    HomeCardAlbum* page = homeCardAlbum.Get();
    if (!page) {
        closed();
        return;
    }
    page->ShowCardInforPopupTut(closed);
    // A popup taken down without its close (all frames turned off) still lets the tutorial go on.
    if (pending_ && !scrolling_ && isActiveAndEnabled()) watchRoutine_ = StartCoroutine(WatchInforPopup(generation));
}

platform::Routine ForceTutorialStart::WatchInforPopup(int generation) {
    platform::Ref<ForceTutorialStart> self(this);
    co_await platform::WaitForNextFrame{};
    for (;;) {
        // Looked up again after each wait, since the component can be destroyed or the run
        // replaced between two frames.
        ForceTutorialStart* forced = self.Get();
        if (!forced || forced->generation_ != generation || !forced->pending_ || forced->scrolling_) co_return;
        FrameManager* frames = FrameManager::Instance();
        // A missing frame manager counts as a closed popup, so the tutorial can't hang on it.
        if (!frames || !frames->CheckShowingFrame<CardInforPopup>()) break;
        co_await platform::WaitForNextFrame{};
    }
    // Its own close runs after its hide: one more frame for it, then the scroll in its place.
    co_await platform::WaitForNextFrame{};
    ForceTutorialStart* forced = self.Get();
    if (!forced || forced->generation_ != generation || !forced->pending_ || forced->scrolling_) co_return;
    forced->ScrollToTop(forced->durationScroll);
}

void ForceTutorialStart::ScrollToTop(float duration) {
    if (!pending_) return;
    const int generation = generation_;
    // Set before anything else can run, so the popup's close and the watcher can't both start a
    // scroll.
    scrolling_ = true;
    scrollTween_.Kill();
    platform::ScrollRect* scroll = scrollRect.Get();
    // With no scroll view, or a duration of zero or less, the jump is immediate and the tutorial
    // still counts as completed and is saved.
    if (!scroll || duration <= 0.f) {
        if (scroll) scroll->SetVerticalNormalizedPosition(1.f);
        Finish(generation, true);
        return;
    }
    platform::Ref<ForceTutorialStart> self(this);
    scrollTween_ = platform::DOVerticalNormalizedPos(scroll, 1.f, duration)
                       .SetEase(platform::Ease::OutCubic)
                       .OnComplete([self, generation] {
                           if (ForceTutorialStart* forced = self.Get()) forced->Finish(generation, true);
                       });
}

// The one exit of a forced part, which takes effect once per run: a second call finds pending_
// empty or the generation moved on. All state is reset before the callback runs, so the callback
// may start a new forced part through Show.
void ForceTutorialStart::Finish(int generation, bool saveDone) {
    if (generation != generation_ || !pending_) return;
    std::function<void()> complete = std::move(pending_);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly; the
    // running test depends on that.
    pending_ = nullptr;
    scrolling_ = false;
    ++generation_;  // late callbacks of this forced part find a newer one
    scrollTween_.Kill();
    if (watchRoutine_) StopCoroutine(watchRoutine_);
    watchRoutine_ = {};
    if (platform::Image* block = imgBlock.Get()) block->gameObject().SetActive(false);
    // An interrupted or replaced part arrives with false and leaves the record untouched, so the
    // tutorial can be shown again later.
    if (saveDone)
        if (GameData* record = GameData::Instance()) record->SetIsShowTutDone(true);
    if (MenuBarManager* bar = Bar()) bar->UnlockMenuBar();
    if (complete) complete();
}

// Both parameters are taken by value because they live on in the coroutine across the wait; a
// reference to the caller's lambda would dangle.
platform::Routine ForceTutorialStart::WaitTime(float seconds, std::function<void()> action) {
    co_await platform::WaitForSeconds{seconds};
    if (action) action();
}

// ---------------------------------------------------------------------------- the hand

MenuBarManager* HomeCardTutorial::Bar() const {
    return menuBarManager ? menuBarManager.Get() : MenuBarManager::Instance();
}

void HomeCardTutorial::Start() {
    if (CardAlbumStepSO* step = cardAlbumStepSO.Get()) step->Init(this);
}

void HomeCardTutorial::OnDestroy() {
    if (listeningTab_)
        if (platform::Button* button = btnHomeCard.Get()) button->onClick.RemoveListener(this, &HomeCardTutorial::CheckClick);
    listeningTab_ = false;
    // Unregisters only itself: if another instance has called Init on the step since, that one
    // stays.
    if (CardAlbumStepSO* step = cardAlbumStepSO.Get(); step && step->GetHomeCardTutorial() == this) step->Init(nullptr);
}

// Fails only before anything has been changed, so a false result leaves no overlay, listener or
// blocked bar behind.
bool HomeCardTutorial::BeginPointing() {
    platform::Button* button = btnHomeCard.Get();
    if (!button) return false;
    MenuBarManager* bar = Bar();
    if (bar) {
        bar->BlockMenuBar();
        // Over the bar's tabs; the highlighted tab draws and takes touches above it.
        if (platform::GameObject* block = bar->blockMenuBar.Get()) block->transform().SetAsLastSibling();
    }
    // The flag keeps a repeated call from adding the listener twice, which would run CheckClick
    // twice for one tap.
    if (!listeningTab_) button->onClick.AddListener(this, &HomeCardTutorial::CheckClick);
    listeningTab_ = true;
    SetShown(overlay.Get(), true);
    if (platform::RectTransform* hand = handTut.Get()) {
        hand->gameObject().SetActive(true);
        platform::Vector2 at{0, 0};
        if (auto* tab = dynamic_cast<platform::RectTransform*>(&button->transform())) at = tab->anchoredPosition();
        // A tab at (120, 40) with an offset of (10, -15) puts the hand at (130, 25).
        hand->SetAnchoredPosition({at.x + offset.x, at.y + offset.y});
    }
    if (platform::RectTransform* icon = iconCard.Get()) icon->SetLocalScale({scaleIconCard, scaleIconCard, scaleIconCard});
    SetHighLightObject(&button->gameObject(), HighlightSortingOrder);
    SetHighLightObject(backgroundUnFocus.Get(), BackgroundSortingOrder);
    pointing_ = true;
    return true;
}

// Runs twice in a normal flow, first from CheckClick and then from CleanUp. The two flags make the
// second call do nothing.
void HomeCardTutorial::EndPointing() {
    if (listeningTab_)
        if (platform::Button* button = btnHomeCard.Get()) button->onClick.RemoveListener(this, &HomeCardTutorial::CheckClick);
    listeningTab_ = false;
    if (!pointing_) return;
    pointing_ = false;
    if (platform::Button* button = btnHomeCard.Get()) UnSetHightLightObject(&button->gameObject());
    UnSetHightLightObject(backgroundUnFocus.Get());
    SetShown(overlay.Get(), false);
    if (platform::RectTransform* hand = handTut.Get()) hand->gameObject().SetActive(false);
}

void HomeCardTutorial::CleanUp() {
    EndPointing();
    // A step still waiting must not start the forced part after the tutorial has been taken down.
    if (nextStep_) StopCoroutine(nextStep_);
    nextStep_ = {};
    _stopTut = false;
    forcedStarted_ = false;
    if (MenuBarManager* bar = Bar()) bar->UnlockMenuBar();
}

// Despite its name, _stopTut is true while the tutorial runs and is cleared to end it. After the
// tap the wait no longer depends on the season, so an event that ends during the forced part does
// not cut it off.
bool HomeCardTutorial::KeepWaiting() const {
    if (!_stopTut) return false;
    if (forcedStarted_) return true;
    // The hand waits only while there is an album to open.
    const CardConfigSO* config = CardConfig::Config();
    return config && config->IsInEvent();
}

platform::Routine HomeCardTutorial::CallShow() {
    platform::Ref<HomeCardTutorial> self(this);
    if (TutorialDone()) {
        co_await platform::WaitForNextFrame{};
        co_return;
    }
    // This branch leaves before the guard below exists, so a second caller that ends does not take
    // down the first one's tutorial.
    if (_stopTut) {
        // Already running (a second caller): wait for the same end.
        platform::WaitWhile running{[self] { return self && self->KeepWaiting(); }};
        co_await running;
        co_return;
    }
    // Every way out (the end, the album closing, the flow's routine stopped) takes the tutorial down.
    struct Guard {
        platform::Ref<HomeCardTutorial> tutorial;
        ~Guard() {
            if (HomeCardTutorial* t = tutorial.Get()) t->CleanUp();
        }
    } guard{self};
    forcedStarted_ = false;
    if (!BeginPointing()) {
        platform::Debug::LogError("[HomeCardTutorial] no Card tab to point at: the tutorial is skipped");
        co_return;
    }
    // Set only once the hand is up, because KeepWaiting and the check for a second caller both
    // read it as running.
    _stopTut = true;
    co_await platform::WaitForNextFrame{};
    platform::WaitWhile running{[self] { return self && self->KeepWaiting(); }};
    co_await running;
    if (!self) co_return;
    // The tutorial's own close action is spent: an ordinary visit of the preview runs none.
    if (FrameManager* frames = FrameManager::Instance())
        if (CardInforPopup* popup = frames->CheckShowingFrame<CardInforPopup>()) popup->actionClose = nullptr;
    // A tutorial that ended unsaved starts no sync here.
    if (TutorialDone()) CloudSyncService::SyncCloudInBackground(SyncReason::SaveTrigger);
}

void HomeCardTutorial::CheckClick() {
    if (!pointing_) return;
    // The tab's own handler ran first; a tap it ignored (a slide was running) changes nothing.
    if (MenuBarManager* bar = Bar(); bar && bar->OptionMenu() != MenuBarOption::Card) return;
    EndPointing();
    // From here KeepWaiting ignores the season, and only a cleared _stopTut ends the wait.
    forcedStarted_ = true;
    if (nextStep_) StopCoroutine(nextStep_);
    nextStep_ = isActiveAndEnabled() ? StartCoroutine(NextStep()) : platform::RoutineHandle{};
    // If the next step could not start, nothing else would clear the flag and CallShow would go on
    // waiting while its object lives.
    if (!nextStep_) _stopTut = false;
}

platform::Routine HomeCardTutorial::NextStep() {
    platform::Ref<HomeCardTutorial> self(this);
    co_await platform::WaitForSeconds{waitNextStep};
    HomeCardTutorial* tutorial = self.Get();
    if (!tutorial) co_return;
    // The wait is over, so the handle is dropped and a later CleanUp finds nothing to stop.
    tutorial->nextStep_ = {};
    auto done = [self] {
        if (HomeCardTutorial* t = self.Get()) t->_stopTut = false;
    };
    if (HomeCardAlbum* page = tutorial->homeCardAlbum.Get()) {
        page->ShowTutFirstTime(done);
    } else {
        platform::Debug::LogError("[HomeCardTutorial] no card page: the tutorial ends unsaved");
        done();
    }
}

void HomeCardTutorial::SetHighLightObject(platform::GameObject* object, int sortingOrder) {
    if (!object) return;
    platform::Canvas* canvas = object->GetComponent<platform::Canvas>();
    if (!canvas) canvas = object->AddComponent<platform::Canvas>();
    // A canvas with its own sorting needs its own raycaster, or the raised object would be drawn
    // on top without receiving touches.
    if (!object->GetComponent<platform::GraphicRaycaster>()) object->AddComponent<platform::GraphicRaycaster>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(sortingOrder);
}

void HomeCardTutorial::UnSetHightLightObject(platform::GameObject* object) {
    if (!object) return;
    // The raycaster goes first because it depends on the canvas.
    if (auto* raycaster = object->GetComponent<platform::GraphicRaycaster>()) platform::Object::Destroy(raycaster);
    if (auto* canvas = object->GetComponent<platform::Canvas>()) platform::Object::Destroy(canvas);
}
