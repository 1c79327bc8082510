#pragma once
// Alpha, interactivity and hit-testing for a whole sub-tree. Groups multiply
// down the hierarchy (alpha) and any group that refuses applies to everything
// below it, up to a group that ignores its parents.
#include "platform/engine/Component.h"

namespace platform {

class CanvasGroup : public Component {
  public:
    float alpha() const { return alpha_; }
    // Clamped to [0, 1].
    void SetAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

    // The product of the alphas of every group on the object and above it (up to a group
    // that ignores its parents): the alpha the sub-tree is shown with.
    static float EffectiveAlpha(const Transform& at);
    // False when a group on the object or above it turns interaction off.
    static bool IsInteractable(const Transform& at);
    // False when a group on the object or above it lets rays through.
    static bool BlocksRaycasts(const Transform& at);

  private:
    float alpha_ = 1.f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace platform
