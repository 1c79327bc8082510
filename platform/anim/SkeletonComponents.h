#pragma once
// The components that run a skeleton on an object: SkeletonAnimation (in the
// world) and SkeletonGraphic (in the user interface, with its own tint colour).
// Both build a Skeleton and an AnimationState from their data asset when they
// wake (or when Initialize is called), apply the initial skin, start the
// starting animation on track 0, and then, every Update while active and
// enabled, advance the state by the frame time (scaled, or unscaled when asked)
// times their time scale and apply it to the skeleton, so completions and
// named events fire during the Update phase.
#include <memory>
#include <string>

#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"
#include "platform/engine/Component.h"

namespace platform {

class SkeletonComponent : public Behaviour {
  public:
    ~SkeletonComponent() override;

    const std::shared_ptr<const SkeletonDataAsset>& skeletonDataAsset() const { return asset_; }
    // Takes effect at the next Initialize(true) (or wake).
    void SetSkeletonDataAsset(std::shared_ptr<const SkeletonDataAsset> asset) { asset_ = std::move(asset); }

    const std::string& initialSkinName() const { return initialSkinName_; }
    void SetInitialSkinName(std::string skin) { initialSkinName_ = std::move(skin); }
    const std::string& startingAnimation() const { return startingAnimation_; }
    void SetStartingAnimation(std::string animation) { startingAnimation_ = std::move(animation); }
    bool startingLoop() const { return startingLoop_; }
    void SetStartingLoop(bool loop) { startingLoop_ = loop; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale; }
    bool unscaledTime() const { return unscaledTime_; }
    void SetUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }
    // A frozen component skips its per-frame update (Update(delta) still works).
    bool freeze() const { return freeze_; }
    void SetFreeze(bool freeze) { freeze_ = freeze; }

    // Built: a skeleton and an animation state exist.
    bool IsValid() const { return skeleton_ != nullptr; }
    // Builds from the data asset; a valid component is rebuilt only when asked.
    // Without an asset (or with a broken one) it logs an error and stays invalid.
    void Initialize(bool overwrite);
    // Drops the skeleton and the animation state.
    void ClearState();

    // None until built.
    Skeleton* skeleton() const { return skeleton_.get(); }
    AnimationState* animationState() const { return state_.get(); }

    // Advances by the given seconds (times the time scale) and applies the pose now.
    void Update(float deltaTime);

    void Awake() override;
    void Update() override;

  private:
    std::shared_ptr<const SkeletonDataAsset> asset_;
    std::string initialSkinName_;
    std::string startingAnimation_;
    bool startingLoop_ = false;
    float timeScale_ = 1;
    bool unscaledTime_ = false;
    bool freeze_ = false;
    // Shared so a step in progress keeps them while a callback rebuilds the component.
    std::shared_ptr<Skeleton> skeleton_;
    std::shared_ptr<AnimationState> state_;
};

class SkeletonAnimation : public SkeletonComponent {};

class SkeletonGraphic : public SkeletonComponent {
  public:
    // The graphic's tint, multiplied with the skeleton's colour when drawn.
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

  private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
};

}  // namespace platform
