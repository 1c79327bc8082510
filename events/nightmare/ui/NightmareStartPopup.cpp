/*
 * Ties two buttons to one shared press guard: the first press decides the result and hides the
 * popup, and further presses are ignored until the next OnShow.
 */
#include "events/nightmare/ui/NightmareStartPopup.h"

#include <utility>

#include "ui_kit/kit/KitButton.h"

void NightmareStartPopup::Awake() {
    if (KitButton* start = btnStart.Get()) start->OnClicked.Add(this, &NightmareStartPopup::OnStart);
    if (KitButton* close = btnClose.Get()) close->OnClicked.Add(this, &NightmareStartPopup::OnClose);
}

void NightmareStartPopup::OnDestroy() {
    if (KitButton* start = btnStart.Get()) start->OnClicked.Remove(this, &NightmareStartPopup::OnStart);
    if (KitButton* close = btnClose.Get()) close->OnClicked.Remove(this, &NightmareStartPopup::OnClose);
}

void NightmareStartPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    // Without this reset, a popup shown a second time would ignore both buttons and could still
    // report the earlier start.
    _isClicked = false;
    _startClicked = false;
}

void NightmareStartPopup::OnStart() {
    if (_isClicked) return;
    _isClicked = true;
    // Set before the hide: the start flow reads it as soon as the popup has hidden.
    _startClicked = true;
    Hide();
}

void NightmareStartPopup::OnClose() {
    if (_isClicked) return;
    _isClicked = true;
    Hide();
}
