/*
 * Counts down in fixed steps and, each time the countdown runs out, moves the label's trailing
 * dots one step on.
 */
#include "home/gift_code/LoadingPopUp.h"

#include "platform/engine/Time.h"
#include "platform/ui/Text.h"

std::string LoadingPopUp::NextDots(const std::string& text) {
    const auto last = text.find_last_not_of('.');
    // A text of dots alone has an empty stem: ".." becomes "...".
    const std::string stem = last == std::string::npos ? std::string() : text.substr(0, last + 1);
    const size_t dots = text.size() - stem.size();
    return dots < 3 ? stem + std::string(dots + 1, '.') : stem;
}

void LoadingPopUp::FixedUpdate() {
    currentCountDownTime -= platform::Time::fixedDeltaTime();
    if (currentCountDownTime > 0.f) return;
    currentCountDownTime = coolDownTime;
    if (loadingText) loadingText->SetText(NextDots(loadingText->text()));
}
