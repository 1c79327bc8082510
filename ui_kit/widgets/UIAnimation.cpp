#include "ui_kit/widgets/UIAnimation.h"

#include <algorithm>
#include <numeric>

#include "platform/tween/TransformTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"

platform::GameObject* UIAnimation::TargetOf(const UITransition& transition) {
    if (transition.target) return transition.target.Get();
    return &gameObject();
}

void UIAnimation::Apply(const UITransition& transition, float value) {
    platform::GameObject* target = TargetOf(transition);
    if (transition.property == UITransition::Property::Scale) {
        target->transform().SetLocalScale({value, value, value});
        return;
    }
    auto* group = target->GetComponent<platform::CanvasGroup>();
    if (!group) group = target->AddComponent<platform::CanvasGroup>();
    group->SetAlpha(value);
}

void UIAnimation::KillRunning() {
    auto running = std::move(running_);
    running_.clear();
    for (auto& tween : running) tween.Kill();
}

void UIAnimation::Play(std::function<void()> onCompleted) {
    KillRunning();
    if (transitions.empty()) {
        if (onCompleted) onCompleted();
        return;
    }
    std::vector<size_t> sorted(transitions.size());
    std::iota(sorted.begin(), sorted.end(), size_t{0});
    std::stable_sort(sorted.begin(), sorted.end(),
                     [this](size_t a, size_t b) { return transitions[a].order < transitions[b].order; });

    bool first = true;
    for (size_t index : sorted) {
        const UITransition& transition = transitions[index];
        Apply(transition, transition.from);
        platform::GameObject* target = TargetOf(transition);
        platform::Tweener tween;
        if (transition.property == UITransition::Property::Scale) {
            tween = platform::DOScale(&target->transform(), transition.to, transition.duration);
        } else {
            tween = platform::DOFade(target->GetComponent<platform::CanvasGroup>(), transition.to,
                                     transition.duration);
        }
        tween.SetDelay(transition.delay)
            .SetEase(transition.ease)
            .SetUpdate(ignoreTimeScale)
            .SetLink(&gameObject());
        if (first && onCompleted) tween.OnComplete(std::move(onCompleted));
        first = false;
        running_.push_back(tween);
    }
}

void UIAnimation::ResetState() {
    KillRunning();
    for (const auto& transition : transitions) Apply(transition, transition.from);
}

bool UIAnimation::IsPlaying() const {
    return std::any_of(running_.begin(), running_.end(),
                       [](const platform::Tween& t) { return t.IsPlaying(); });
}

void UIAnimation::OnDestroy() {
    KillRunning();
}
