#include "events/cards/ui/HomeCardTutorial.h"

#include "events/cards/CardAlbumStepSO.h"

// Bodies in progress: the tutorial ends at once and never blocks the bar.

void ForceTutorialStart::OnDisable() {}

void ForceTutorialStart::Show(std::function<void()> completeAction) {
    if (completeAction) completeAction();
}

void ForceTutorialStart::Tutorial(std::function<void()> completeAction) {
    if (completeAction) completeAction();
}

void ForceTutorialStart::ScrollToTop(float, std::function<void()> completeAction) {
    if (completeAction) completeAction();
}

platform::Routine ForceTutorialStart::WaitTime(float seconds, std::function<void()> action) {
    co_await platform::WaitForSeconds{seconds};
    if (action) action();
}

void HomeCardTutorial::Start() {
    if (cardAlbumStepSO) cardAlbumStepSO->Init(this);
}

platform::Routine HomeCardTutorial::CallShow() {
    co_await platform::WaitForNextFrame{};
}

void HomeCardTutorial::CheckClick() {}

void HomeCardTutorial::CheckClickHomeBarButton() { clickHomeBar = true; }

void HomeCardTutorial::SetHighLightObject(platform::GameObject*, int) {}

void HomeCardTutorial::UnSetHightLightObject(platform::GameObject*) {}
