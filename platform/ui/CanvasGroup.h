#pragma once
// Alpha, interactivity and hit-testing for a whole sub-tree. Groups multiply
// down the hierarchy (alpha) and any group that refuses applies to everything
// below it, up to a group that ignores its parents.
#include <cstdint>

#include "platform/engine/Component.h"

namespace platform {

namespace ui_detail {
// Changes whenever a canvas group is made or destroyed or its interaction or ray flags change:
// with the hierarchy's version, a cache of what the groups above an object say knows nothing it
// read can have changed. Main thread only, like the scene.
inline uint64_t groupVersion = 1;
}  // namespace ui_detail

class CanvasGroup : public Component {
  public:
    CanvasGroup() { ++ui_detail::groupVersion; }
    ~CanvasGroup() override { ++ui_detail::groupVersion; }

    float alpha() const { return alpha_; }
    // Clamped to [0, 1].
    void SetAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) {
        interactable_ = interactable;
        ++ui_detail::groupVersion;
    }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) {
        blocksRaycasts_ = blocks;
        ++ui_detail::groupVersion;
    }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool ignore) {
        ignoreParentGroups_ = ignore;
        ++ui_detail::groupVersion;
    }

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
