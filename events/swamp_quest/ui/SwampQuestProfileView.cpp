/*
 * Wraps a portrait's look in a closure that is stored, run now if the view is active, and run
 * again at each enable. Show and ShowUser build such closures, hand them to SetApply and then
 * reset scale, rotation and alpha. When a closure runs, it drives the AvatarController for avatar,
 * frame and badge, and ApplyFrameOverride then hides or places the substitute frame. The closures
 * reach the view through a Ref tested on each run, so a look that outlives its view does nothing.
 */
#include "events/swamp_quest/ui/SwampQuestProfileView.h"

#include <utility>

#include "home/profile/ProfileConfig.h"
#include "home/widgets/AvatarController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "player_data/record/GameData.h"

platform::RectTransform* SwampQuestProfileView::Rect() const {
    return dynamic_cast<platform::RectTransform*>(&gameObject().transform());
}

platform::Vector3 SwampQuestProfileView::BaseScale() {
    CaptureBaseScale();
    return _baseScale;
}

// Runs once only: animations drive this same scale, for example down to 0 before a scale-in, and a
// later capture would keep such a passing value as the base. BaseScale also calls it, so
// ResetVisual works before Awake has run.
void SwampQuestProfileView::CaptureBaseScale() {
    if (_baseScaleCaptured) return;
    _baseScale = transform().localScale();
    _baseScaleCaptured = true;
}

AvatarController* SwampQuestProfileView::Controller() {
    if (!avatarController) avatarController = gameObject().GetComponent<AvatarController>();
    return avatarController.Get();
}

void SwampQuestProfileView::Awake() {
    CaptureBaseScale();
    Controller();
}

void SwampQuestProfileView::OnEnable() {
    // A copy: the look may set another look as it runs.
    if (const auto apply = _apply) apply();
}

// On an inactive view the look is only stored, and OnEnable runs it later. An empty function
// clears the look.
void SwampQuestProfileView::SetApply(std::function<void()> apply) {
    _apply = std::move(apply);
    if (_apply && isActiveAndEnabled()) {
        const auto run = _apply;
        run();
    }
}

void SwampQuestProfileView::ResetVisual() {
    transform().SetLocalScale(BaseScale());
    transform().SetLocalRotation(platform::Quaternion(1, 0, 0, 0));
    if (platform::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(1.f);
}

// The profile is copied into the closure, so the caller's list may be gone by the time the view is
// enabled.
void SwampQuestProfileView::Show(const SwampQuestBotProfile& profile) {
    platform::Ref<SwampQuestProfileView> self(this);
    SetApply([self, profile] {
        SwampQuestProfileView* view = self.Get();
        if (!view) return;
        view->SetDefaultsActive(false);
        view->ApplyFrameOverride("");
        AvatarController* controller = view->Controller();
        if (!controller) return;
        // A profile without an avatar or a frame leaves what the controller shows now; a missing
        // badge is hidden instead.
        if (profile.avatar) controller->ShowAvatar(*profile.avatar);
        if (profile.frame) controller->ShowFrame(*profile.frame);
        if (profile.badge)
            controller->ShowBadgeWithoutUserCheck(*profile.badge);
        else
            controller->HideBadge();
    });
    ResetVisual();
}

void SwampQuestProfileView::ShowUser() { ShowUser(userDefaultFrame); }

void SwampQuestProfileView::ShowUser(const std::string& defaultFrameOverride) {
    platform::Ref<SwampQuestProfileView> self(this);
    SetApply([self, defaultFrameOverride] {
        SwampQuestProfileView* view = self.Get();
        if (!view) return;
        AvatarController* controller = view->Controller();
        // Must precede the override, which takes the place of whatever frame the controller shows
        // at that moment. The default-frame test also runs inside the closure, so each enable
        // judges the record afresh.
        if (controller && GameData::Instance()) controller->ForceApplyAvatar();
        view->ApplyFrameOverride(!defaultFrameOverride.empty() && IsUsingDefaultFrame() ? defaultFrameOverride
                                                                                           : std::string());
    });
    ResetVisual();
}

void SwampQuestProfileView::ApplyFrameOverride(const std::string& frameTemplate) {
    if (frameTemplate.empty()) {
        if (platform::GameObject* instance = _frameOverride.Get()) instance->SetActive(false);
        return;
    }
    AvatarController* controller = Controller();
    platform::GameObject* frame = controller ? controller->CurrentFrame() : nullptr;
    if (!frame) return;
    platform::Transform* parent = frame->transform().parent();
    platform::GameObject* instance = _frameOverride.Get();
    if (!instance || _frameOverrideTemplate != frameTemplate) {
        if (instance) platform::Object::Destroy(instance);
        // The reference and its key are cleared before the new instance is made, so a failed
        // template leaves no stale pair behind and the next call tries again.
        _frameOverride.Reset();
        _frameOverrideTemplate.clear();
        instance = platform::Instantiate(frameTemplate, parent);
        if (!instance) {
            // Logged by the instantiation; the saved frame stays in view.
            platform::Debug::LogError("[SwampQuest] no frame template \"" + frameTemplate + "\" for the portrait");
            return;
        }
        _frameOverride = instance;
        _frameOverrideTemplate = frameTemplate;
    } else if (instance->transform().parent() != parent) {
        instance->transform().SetParent(parent, false);
    }
    // Taking the frame's sibling index keeps the draw order among the portrait's other parts. The
    // controller's frame is hidden only after this point, once a replacement surely exists.
    instance->transform().SetSiblingIndex(frame->transform().GetSiblingIndex());
    instance->transform().SetLocalPosition({0, 0, 0});
    frame->SetActive(false);
    instance->SetActive(true);
}

void SwampQuestProfileView::SetDefaultsActive(bool active) {
    for (const auto& object : defaultObjects)
        if (platform::GameObject* live = object.Get()) live->SetActive(active);
}

bool SwampQuestProfileView::IsUsingDefaultFrame() {
    const GameData* data = GameData::Instance();
    if (!data) return false;
    const ProfileConfig* catalogue = ProfileConfig::Instance();
    if (!catalogue) return false;
    const FrameReward* frame = catalogue->GetFrameRewardByString(data->CurrentFrame());
    return !frame || frame->frameType == FrameType::Default;
}
