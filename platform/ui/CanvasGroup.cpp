#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/detail/UIKind.h"

namespace platform {

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = std::clamp(alpha, 0.f, 1.f);
}

namespace {

// Walks the groups from the object upward (live ones only), stopping after a group
// that ignores its parents. The visitor answers false to stop early.
// The components are read in place (the visitors change nothing): ray casts ask this for every
// canvas they walk, and a list per object walked up was most of the cost.
template <class F>
void ForEachGroup(const Transform& at, F&& visit) {
    for (const Transform* t = &at; t; t = t->parent()) {
        bool stop = false;
        for (auto& c : t->gameObject().components()) {
            if (!c->IsAlive() || !ui_detail::Is(*c, ui_detail::kCanvasGroup)) continue;
            const auto& group = static_cast<const CanvasGroup&>(*c);
            if (!visit(group)) return;
            stop = stop || group.ignoreParentGroups();
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const Transform& at) {
    float alpha = 1.f;
    ForEachGroup(at, [&](const CanvasGroup& g) {
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::IsInteractable(const Transform& at) {
    bool result = true;
    ForEachGroup(at, [&](const CanvasGroup& g) {
        result = g.interactable();
        return result;
    });
    return result;
}

bool CanvasGroup::BlocksRaycasts(const Transform& at) {
    bool result = true;
    ForEachGroup(at, [&](const CanvasGroup& g) {
        result = g.blocksRaycasts();
        return result;
    });
    return result;
}

}  // namespace platform
