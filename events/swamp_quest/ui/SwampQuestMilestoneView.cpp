/*
 * Adds two offsets each frame, a sine bob and a landing dip, and sets the leaf's anchored height
 * from the base position captured in Awake. The dip is held only as a start time, from which its
 * depth is worked out on demand, so starting or ending one means rewriting that time. Skeletal
 * animations run apart from this on track 0, and every use of the skeleton goes through one lazy
 * lookup.
 */
#include "events/swamp_quest/ui/SwampQuestMilestoneView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/anim/SkeletonData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"

using platform::Vector3;

namespace {
double Now() { return platform::Time::unscaledTimeAsDouble(); }

bool HasAnimation(platform::SkeletonComponent* s, const std::string& name) {
    return s && !name.empty() && s->skeleton() && s->skeleton()->data().FindAnimation(name) != nullptr;
}
}  // namespace

platform::SkeletonComponent* SwampQuestMilestoneView::Skeleton() {
    // The flag lets a search that found nothing run only once.
    if (!skeleton && !_skeletonLooked) {
        _skeletonLooked = true;
        skeleton = gameObject().GetComponentInChildren<platform::SkeletonGraphic>(/*includeInactive=*/true);
    }
    return skeleton;
}

void SwampQuestMilestoneView::Awake() {
    Skeleton();
    _bobTarget = skeleton ? dynamic_cast<platform::RectTransform*>(&skeleton->transform()) : nullptr;
    if (_bobTarget) _bobBase = _bobTarget->anchoredPosition();
    // 1.7 radians per sibling index keeps neighbours out of step: index 0 starts at 0, index 2 at
    // 3.4.
    _bobPhase = static_cast<float>(transform().GetSiblingIndex()) * 1.7f;
}

void SwampQuestMilestoneView::Update() {
    if (!_bobTarget) return;
    float bob = 0.f;
    if (bobAmplitude > 0.f && bobPeriod > 0.f)
        bob = bobAmplitude * static_cast<float>(std::sin(_bobPhase + Now() * 2.0 * std::numbers::pi / bobPeriod));
    _bobOffset = bob + DipOffset();
    _bobTarget->SetAnchoredPosition({_bobBase.x, _bobBase.y + _bobOffset});
}

float SwampQuestMilestoneView::DipDownTime() const {
    return std::max(landingDipDuration, 0.01f) * landingDipDownRatio;
}

// With a duration of 0.45 and a ratio of 0.3 the way down takes 0.135 s: at 0.0675 s u is 0.5 and
// the amount 0.75. Halfway through the rise s is 0.5, which gives 0.5.
float SwampQuestMilestoneView::DipAmount() const {
    const double t = Now() - _dipStart;
    const double d = std::max(landingDipDuration, 0.01f);
    if (!(t >= 0.0) || t >= d) return 0.f;
    const double a = d * landingDipDownRatio;
    if (t < a) {
        const double u = 1.0 - t / a;
        return static_cast<float>(1.0 - u * u);
    }
    const double s = (t - a) / (d - a);
    return static_cast<float>(1.0 - s * s * (3.0 - 2.0 * s));
}

float SwampQuestMilestoneView::DipOffset() const {
    return landingDipDepth > 0.f ? -landingDipDepth * DipAmount() : 0.f;
}

void SwampQuestMilestoneView::StartDip() {
    if (landingDipDepth <= 0.f || landingDipDuration <= 0.f) return;
    const double now = Now();
    const float amount = DipAmount();
    const double a = DipDownTime();
    if (amount > 0.f && now - _dipStart < a) return;  // still going down: that dip goes on
    // A landing while the leaf rises again starts down from the depth it is at, without a jump.
    const double rest = std::clamp(1.0 - static_cast<double>(amount), 0.0, 1.0);
    // Solves the ease-out for time: amount 0.75 leaves rest 0.25 with root 0.5, so the start is
    // set half of the down time back.
    _dipStart = now - a * (1.0 - std::sqrt(rest));
}

void SwampQuestMilestoneView::PlayLanding() {
    StartDip();
    platform::SkeletonComponent* s = Skeleton();
    if (!s || !s->animationState() || !HasAnimation(s, landingAnimation)) return;
    auto* state = s->animationState();
    if (auto entry = state->SetAnimation(0, landingAnimation, false)) entry->SetMixDuration(0.f);
    // Queued behind the landing, so the leaf returns to its idle animation, or fades to an empty
    // one in 0.1 s.
    if (!s->startingAnimation().empty() && HasAnimation(s, s->startingAnimation()))
        state->AddAnimation(0, s->startingAnimation(), s->startingLoop(), 0.f);
    else
        state->AddEmptyAnimation(0, 0.1f, 0.f);
}

// Nothing is queued after the sink, so its last pose holds until track 0 is set or cleared again.
float SwampQuestMilestoneView::PlaySink() {
    platform::SkeletonComponent* s = Skeleton();
    if (!s || !s->animationState() || !HasAnimation(s, sinkAnimation)) return -1.f;
    if (auto entry = s->animationState()->SetAnimation(0, sinkAnimation, false)) entry->SetMixDuration(0.f);
    return s->skeleton()->data().FindAnimation(sinkAnimation)->duration();
}

void SwampQuestMilestoneView::ResetPose() {
    // An infinitely old start puts the elapsed time past any duration, which ends a running dip.
    _dipStart = -std::numeric_limits<double>::infinity();
    platform::SkeletonComponent* s = Skeleton();
    if (!s || !s->skeleton() || !s->animationState()) return;
    s->skeleton()->SetToSetupPose();
    if (!s->startingAnimation().empty() && HasAnimation(s, s->startingAnimation())) {
        if (auto entry = s->animationState()->SetAnimation(0, s->startingAnimation(), s->startingLoop()))
            entry->SetMixDuration(0.f);
    } else {
        s->animationState()->ClearTrack(0);
    }
}

void SwampQuestMilestoneView::SetDoubleLevel(bool doubleLevel) {
    const std::string& skin = doubleLevel ? doubleLevelSkin : normalSkin;
    platform::SkeletonComponent* s = Skeleton();
    if (skin.empty() || !s) return;
    s->SetInitialSkinName(skin);
    if (s->skeleton() && s->skeleton()->data().FindSkin(skin)) {
        s->skeleton()->SetSkin(skin);
        // Without this, slots could keep attachments from the previous skin.
        s->skeleton()->SetSlotsToSetupPose();
    }
}

// Subtracting the transformed origin cancels the parent's position and keeps its rotation and
// scale: an offset of 3 under scale 2 gives 6.
Vector3 SwampQuestMilestoneView::BobOffsetWorld() const {
    if (!_bobTarget || !_bobTarget->parent() || !isActiveAndEnabled()) return Vector3(0, 0, 0);
    const platform::Transform* parent = _bobTarget->parent();
    return parent->TransformPoint(Vector3(0, _bobOffset, 0)) - parent->TransformPoint(Vector3(0, 0, 0));
}
