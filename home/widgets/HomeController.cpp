/*
 * Owns the home screen's lifetime: Awake publishes the instance, Start refreshes the player's
 * segment data and builds the screen, and UpdateHomeUI can rebuild it later. GetCoinBar gives null
 * while no screen exists.
 */
#include "home/widgets/HomeController.h"

#include "home/screen/HomeFrame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "remote_config/UserSegmentUtils.h"

HomeController* HomeController::Instance() {
    // The scene search serves callers that run before Awake has set instance_; its result is not
    // stored.
    if (HomeController* live = instance_.Get()) return live;
    return platform::FindObjectOfType<HomeController>();
}

void HomeController::Awake() {
    instance_ = this;
}

void HomeController::OnDestroy() {
    // Another controller may already have taken instance_ by now, and its reference must survive
    // this one's destruction.
    if (instance_.Get() == this) instance_.Reset();
}

void HomeController::Start() {
    // The home screen's offers choose by the player's segment and tier: both are brought up to date
    // before the screen is made.
    UserSegmentUtils::UpdateUserSegmentType();
    UserSegmentUtils::UpdateUserSegmentTier();
    UpdateHomeUI();
}

void HomeController::UpdateHomeUI() {
    if (::HomeFrame* old = _homeFrame.Get()) platform::Object::Destroy(&old->gameObject());
    // Cleared before the new screen is made, so a missing template leaves no reference to the
    // destroyed one.
    _homeFrame = {};
    platform::GameObject* made = platform::Instantiate(prfHomeFrame, &transform());
    if (!made) {
        platform::Debug::LogError("HomeController: no home screen template \"" + prfHomeFrame + "\"");
        return;
    }
    _homeFrame = made->GetComponent<::HomeFrame>();
}

ResourcesBar* HomeController::GetCoinBar() const {
    ::HomeFrame* frame = _homeFrame.Get();
    return frame ? frame->CoinInfo() : nullptr;
}

void HomeController::UpdateBtnJoin() {
    if (::HomeFrame* frame = _homeFrame.Get()) frame->CheckBtnJoin();
}
