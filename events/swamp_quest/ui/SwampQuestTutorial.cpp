/*
 * Runs one sequence of stages at a time, with _index, _busy and _playing as its state. Play hides
 * the listed objects and shows stage 0. From there an accepted tap goes through OnTap, the
 * bubble's closing animation and NextStage, which shows the following stage or finishes through
 * Stop. Hidden objects and raised parts are noted in _hidden and _records, and Stop restores the
 * screen from those lists.
 */
#include "events/swamp_quest/ui/SwampQuestTutorial.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui_kit/audio/EnumAudio.h"
#include "ui_kit/audio/SettingManager.h"

using platform::Canvas;
using platform::GameObject;
using platform::RectTransform;

namespace {

platform::CanvasGroup* GroupOf(GameObject& go) {
    if (auto* group = go.GetComponent<platform::CanvasGroup>()) return group;
    return go.AddComponent<platform::CanvasGroup>();
}

// The added canvas stays on the object, so a replay finds it again. Highlights don't go through
// here, because ShowStage must record whether their canvas was added.
Canvas* CanvasOf(GameObject& go) {
    if (auto* canvas = go.GetComponent<Canvas>()) return canvas;
    return go.AddComponent<Canvas>();
}

void Override(Canvas& canvas, int layer, int order) {
    canvas.SetOverrideSorting(true);
    canvas.SetSortingLayerID(layer);
    canvas.SetSortingOrder(order);
}

}  // namespace

void SwampQuestTutorial::Awake() {
    for (std::vector<Stage>* list : {&introStages, &stage2Stages}) {
        for (Stage& stage : *list) {
            if (platform::Button* button = stage.tapClose.Get()) button->onClick.AddListener([this] { OnTap(); });
            // Called for its side effect: the scale is recorded now, before an animation has
            // changed it.
            if (RectTransform* bubble = stage.bubble.Get()) RestingScale(*bubble);
            if (GameObject* root = stage.root.Get()) root->SetActive(false);
        }
    }
}

void SwampQuestTutorial::OnDestroy() {
    // A screen closed in the middle of a sequence must not leave its hidden parts hidden.
    Stop();
}

// The first call for a bubble records its current scale, and later calls return that record even
// while the bubble is shrunk or animating.
platform::Vector3 SwampQuestTutorial::RestingScale(const RectTransform& bubble) {
    for (const auto& [rect, scale] : _restingScales)
        if (rect == &bubble) return scale;
    _restingScales.emplace_back(&bubble, bubble.localScale());
    return bubble.localScale();
}

void SwampQuestTutorial::KillAnimation() {
    if (_animation.IsActive()) _animation.Kill(false);
    _animation = platform::Tween();
}

void SwampQuestTutorial::Play(const std::vector<Stage>& stages, std::function<void()> onDone) {
    // Restores what a running sequence changed and drops its onDone, so the new one starts from
    // the untouched screen.
    Stop();
    if (stages.empty()) {
        if (onDone) onDone();
        return;
    }
    _stages = stages;
    _onDone = std::move(onDone);
    _playing = true;
    for (const platform::Ref<GameObject>& ref : hideWhileShowing) {
        GameObject* go = ref.Get();
        // Objects already inactive are not recorded; otherwise Stop would switch on something the
        // tutorial never hid.
        if (!go || !go->activeSelf()) continue;
        go->SetActive(false);
        _hidden.emplace_back(go);
    }
    ShowStage(0);
}

void SwampQuestTutorial::ShowStage(int index) {
    _index = index;
    const Stage& stage = _stages[static_cast<size_t>(index)];
    GameObject* root = stage.root.Get();
    if (!root) {
        // NextStage may end the sequence and clear _stages, which leaves the stage reference
        // dangling, hence the return right after it.
        NextStage();
        return;
    }
    root->SetActive(true);

    // The search starts at the parent, so a canvas on the tutorial's own object does not shift the
    // base. With a parent canvas at order 5 and sortingOffset 10, the layer draws at 15,
    // highlights at 16 and the bubble at 17.
    Canvas* above = transform().parent() ? transform().parent()->gameObject().GetComponentInParent<Canvas>(true)
                                         : nullptr;
    const int base = (above ? above->sortingOrder() : 0) + sortingOffset;
    Canvas* own = gameObject().GetComponentInParent<Canvas>(true);
    Canvas* screenRoot = own ? own->rootCanvas() : above ? above->rootCanvas() : nullptr;
    const int layer = screenRoot ? screenRoot->sortingLayerID() : 0;

    Override(*CanvasOf(*root), layer, base);
    // Its own canvas takes the taps of its buttons only with a receiver of its own.
    if (!root->GetComponent<platform::GraphicRaycaster>()) root->AddComponent<platform::GraphicRaycaster>();

    for (const platform::Ref<GameObject>& ref : stage.highlights) {
        GameObject* go = ref.Get();
        if (!go) continue;
        HighlightRecord record;
        if (Canvas* canvas = go->GetComponent<Canvas>()) {
            record.canvas = canvas;
            // The values must be read before Override below replaces them, since LowerHighlights
            // writes them back.
            record.overrideSorting = canvas->overrideSorting();
            record.sortingLayerID = canvas->sortingLayerID();
            record.sortingOrder = canvas->sortingOrder();
        } else {
            record.canvas = go->AddComponent<Canvas>();
            record.added = true;
        }
        Override(*record.canvas, layer, base + 1);
        _records.push_back(record);
    }

    RectTransform* bubble = stage.bubble.Get();
    if (!bubble) {
        // With no opening animation to wait for, the stage accepts a tap at once.
        _busy = false;
        return;
    }
    Override(*CanvasOf(bubble->gameObject()), layer, base + 2);
    const platform::Vector3 resting = RestingScale(*bubble);
    platform::CanvasGroup* group = GroupOf(bubble->gameObject());
    _busy = true;
    bubble->SetLocalScale(resting * bubbleHiddenScale);
    group->SetAlpha(0.f);
    platform::Sequence sequence = platform::Tweens::Sequence();
    sequence.Append(platform::DOScale(bubble, resting, bubbleFadeDuration).SetEase(platform::Ease::OutBack))
        .Join(platform::DOFade(group, 1.f, bubbleFadeDuration))
        .SetUpdate(true)
        .SetLink(&gameObject())
        .OnComplete([this] { _busy = false; });
    _animation = sequence;
}

void SwampQuestTutorial::OnTap() {
    // The stages' buttons share this handler, so the tap closes the stage at _index. _busy drops
    // taps while a bubble opens or closes; without it a double tap would start a second closing
    // animation.
    if (_busy || !_playing || _index < 0) return;
    if (SettingManager* settings = SettingManager::Find()) settings->PlaySound(EnumAudio::button);
    RectTransform* bubble = _stages[static_cast<size_t>(_index)].bubble.Get();
    if (!bubble) {
        NextStage();
        return;
    }
    _busy = true;
    const platform::Vector3 resting = RestingScale(*bubble);
    platform::Sequence sequence = platform::Tweens::Sequence();
    sequence
        .Append(platform::DOScale(bubble, resting * bubbleHiddenScale, bubbleFadeDuration)
                    .SetEase(platform::Ease::InBack))
        .Join(platform::DOFade(GroupOf(bubble->gameObject()), 0.f, bubbleFadeDuration))
        .SetUpdate(true)
        .SetLink(&gameObject())
        .OnComplete([this] { NextStage(); });
    _animation = sequence;
}

void SwampQuestTutorial::HideStageAtOnce(const Stage& stage) {
    if (RectTransform* bubble = stage.bubble.Get()) {
        // The closing animation leaves the bubble small and transparent. Full scale and alpha are
        // put back so that it is not left that way after a stop.
        bubble->SetLocalScale(RestingScale(*bubble));
        GroupOf(bubble->gameObject())->SetAlpha(1.f);
    }
    if (GameObject* root = stage.root.Get()) root->SetActive(false);
}

// Reached from the closing animation, from a tap on a stage without a bubble, and from ShowStage
// when a root is missing. With three stages and _index 2, next is 3, so the sequence ends.
void SwampQuestTutorial::NextStage() {
    // Forgotten, not killed: this may run from the animation's own completion.
    _animation = platform::Tween();
    _busy = false;
    HideStageAtOnce(_stages[static_cast<size_t>(_index)]);
    LowerHighlights();
    const int next = _index + 1;
    if (next < static_cast<int>(_stages.size())) {
        ShowStage(next);
        return;
    }
    // Taken out first because Stop clears _onDone. It runs last, when the screen is restored, so
    // the callback may itself call Play.
    std::function<void()> onDone = std::move(_onDone);
    Stop();
    if (onDone) onDone();
}

void SwampQuestTutorial::LowerHighlights() {
    for (HighlightRecord& record : _records) {
        Canvas* canvas = record.canvas.Get();
        if (!canvas) continue;
        if (record.added) {
            // Immediate, because NextStage may raise the same object again within this call. A
            // canvas merely due for destruction would be found there and recorded as the object's
            // own.
            platform::Object::DestroyImmediate(canvas);
            continue;
        }
        canvas->SetOverrideSorting(record.overrideSorting);
        canvas->SetSortingLayerID(record.sortingLayerID);
        canvas->SetSortingOrder(record.sortingOrder);
    }
    _records.clear();
}

void SwampQuestTutorial::Stop() {
    // The animation goes first, or it could keep changing the scale and alpha that HideStageAtOnce
    // resets.
    KillAnimation();
    // When nothing plays, _index is -1 and the lists are empty, so a repeated Stop changes nothing
    // on the screen.
    if (_index >= 0 && _index < static_cast<int>(_stages.size())) HideStageAtOnce(_stages[static_cast<size_t>(_index)]);
    LowerHighlights();
    for (const platform::Ref<GameObject>& ref : _hidden)
        if (GameObject* go = ref.Get()) go->SetActive(true);
    _hidden.clear();
    _stages.clear();
    _playing = false;
    _onDone = nullptr;
    _busy = false;
    _index = -1;
}
