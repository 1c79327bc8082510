/*
 * Builds a skeleton and its animation state from the data asset, then advances both. Awake goes
 * through Initialize, and the per-frame Update picks a frame time and hands it to Update(float),
 * which does the stepping. The two objects are replaced together, so a step must cope with
 * callbacks that swap them midway.
 */
#include "platform/anim/SkeletonComponents.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace platform {

SkeletonComponent::~SkeletonComponent() = default;

void SkeletonComponent::Awake() {
    Initialize(false);
}

void SkeletonComponent::ClearState() {
    state_.reset();
    skeleton_.reset();
}

void SkeletonComponent::Initialize(bool overwrite) {
    if (IsValid() && !overwrite) return;
    ClearState();
    if (!asset_ || !asset_->GetSkeletonData()) {
        Debug::LogError("Skeleton on '" + name() + "' has no skeleton data asset; it stays empty");
        return;
    }
    skeleton_ = std::make_shared<Skeleton>(asset_->skeletonData());
    // A skeleton without a skin set already counts as using the default one, so only another name
    // needs a lookup.
    if (!initialSkinName_.empty() && initialSkinName_ != "default") skeleton_->SetSkin(initialSkinName_);
    state_ = std::make_shared<AnimationState>(asset_->GetAnimationStateData());
    if (!startingAnimation_.empty()) {
        // An unknown name leaves the component valid, with nothing started on track 0.
        if (const auto* animation = asset_->GetSkeletonData()->FindAnimation(startingAnimation_)) {
            state_->SetAnimation(0, animation, startingLoop_);
        } else {
            Debug::LogError("Skeleton on '" + name() + "': starting animation '" + startingAnimation_ +
                            "' does not exist");
        }
    }
}

void SkeletonComponent::Update() {
    if (!IsValid() || freeze_) return;
    Update(unscaledTime_ ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void SkeletonComponent::Update(float deltaTime) {
    if (!IsValid()) return;
    // A callback may rebuild or clear this component: keep what this step works on.
    auto state = state_;
    auto skeleton = skeleton_;
    state->Update(deltaTime * timeScale_);
    // If a callback replaced or cleared the state, the old one is not applied.
    if (state_ == state) state->Apply(*skeleton);
}

}  // namespace platform
