#include "notifications/NotificationPermissionStepSO.h"

#include <functional>
#include <memory>
#include <utility>

#include "notifications/DontMissOutPopup.h"
#include "notifications/NotificationPermissionService.h"
#include "player_data/record/GameData.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

// The popup's routine, or one that ends at once without a popup manager. onPushed runs only for
// a popup that was pushed (the manager reports a failed push with none).
platform::Routine PushAndWaitDontMissOut(std::function<void(DontMissOutPopup*)> onPushed) {
    FrameManager* frames = FrameManager::Instance();
    if (!frames) co_return;
    std::function<void(DontMissOutPopup*)> guarded = [onPushed =
                                                          std::move(onPushed)](DontMissOutPopup* popup) {
        if (popup && onPushed) onPushed(popup);
    };
    co_await frames->PushAndWait<DontMissOutPopup>(std::move(guarded));
}

}  // namespace

bool NotificationPermissionStepSO::IsForcedBeforeCanExecute() const {
    const GameData* record = GameData::Instance();
    return record && record->HasForced(Feature::NotificationPrompt);
}

bool NotificationPermissionStepSO::OnCanExecute() {
    if (!NotificationPermissionService::ShouldShowNow()) return false;
    const GameData* record = GameData::Instance();
    if (record && record->HasForced(Feature::NotificationPrompt)) MarkForceBypassThisCycle();
    return SetResultOk(0);
}

platform::Routine NotificationPermissionStepSO::OnExecute() {
    if (GameData* record = GameData::Instance()) record->ClearForced(Feature::NotificationPrompt);
    NotificationPermissionService::MarkShown();
    // Shared with the popup's callback, which may outlive nothing but this routine.
    auto chose = std::make_shared<bool>(false);
    DontMissOutPopup::RegisterTemplate();
    // Named before the wait: a lambda temporary inside a co_await expression is not safe here.
    std::function<void(DontMissOutPopup*)> onPushed = [chose](DontMissOutPopup* popup) {
        popup->Init([chose] { *chose = true; });
    };
    co_await PushAndWaitDontMissOut(std::move(onPushed));
    if (*chose) co_await NotificationPermissionService::HandleNotifyMe();
}
