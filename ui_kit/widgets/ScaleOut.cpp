/*
 * Builds one sequence that shrinks the entries to zero, and restores them from scales remembered
 * by instance id. DoScaleOut and ResetScale both refresh the entry list through RecordEntries
 * before touching a scale, so whatever they change has a remembered value. The level start hook,
 * held only between OnEnable and OnDisable, restores from that memory alone.
 */
#include "ui_kit/widgets/ScaleOut.h"

#include <cmath>
#include <stdexcept>

#include "framework/events/CommonHook.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformTweens.h"

namespace {

bool NearZero(float value) {
    return std::fabs(value) < 1e-6f;
}

}  // namespace

void ScaleOut::OnEnable() {
    CommonHook::RegisterOnStartLevel(platform::Delegate<>(this, &ScaleOut::OnLevelStart));
}

void ScaleOut::OnDisable() {
    CommonHook::UnregisterOnStartLevel(platform::Delegate<>(this, &ScaleOut::OnLevelStart));
}

void ScaleOut::RecordEntries() {
    if (dynamicObjectToScaleOut) {
        // The list is rebuilt from the present children, so entries set by hand last only while
        // the flag is off.
        objectToScaleOut.clear();
        platform::Transform& self = transform();
        for (int i = 0; i < self.childCount(); ++i) objectToScaleOut.emplace_back(&self.GetChild(i)->gameObject());
    }
    for (const auto& ref : objectToScaleOut) {
        platform::GameObject* entry = ref.Get();
        // The first recorded scale wins. Recording again after a shrink would otherwise store zero
        // as the scale to return to.
        if (!entry || objectOriginalScale.contains(entry->GetInstanceID())) continue;
        platform::Vector3 scale = entry->transform().localScale();
        if (glm::dot(scale, scale) < 1e-10f) scale = {1, 1, 1};
        objectOriginalScale[entry->GetInstanceID()] = Recorded{entry, scale};
    }
}

void ScaleOut::StopTween() {
    if (currentSequence.IsActive()) currentSequence.Kill();
}

platform::Sequence ScaleOut::DoScaleOut(std::optional<float> gapArg, std::optional<float> durationArg) {
    RecordEntries();
    StopTween();
    const float gap = gapArg.value_or(gapTime);
    const float duration = durationArg.value_or(durationPerEntry);
    // The check comes after StopTween, so a bad mode still ends the running shrink before it
    // throws.
    if (easeMode != EaseMode::EaseEnum && easeMode != EaseMode::EaseCurve)
        throw std::out_of_range("ScaleOut: unknown ease mode");

    platform::Sequence sequence = platform::Tweens::Sequence();
    sequence.SetTarget(this);
    std::vector<platform::Ref<platform::GameObject>> entries = objectToScaleOut;
    // With no gap and no duration the scales change before the call returns, and the sequence
    // handed back is empty.
    if (NearZero(gap) && NearZero(duration)) {
        for (const auto& ref : entries)
            if (auto* entry = ref.Get()) entry->transform().SetLocalScale({0, 0, 0});
    } else if (NearZero(duration)) {
        for (size_t i = 0; i < entries.size(); ++i) {
            platform::Ref<platform::GameObject> ref = entries[i];
            // The callback holds the reference and resolves it when it runs, since the entry may
            // be destroyed during the gaps.
            sequence.AppendCallback([ref] {
                if (auto* entry = ref.Get()) entry->transform().SetLocalScale({0, 0, 0});
            });
            // No gap follows the last entry: three entries with a gap of 0.1 vanish at 0, 0.1 and
            // 0.2 seconds.
            if (i + 1 < entries.size()) sequence.AppendInterval(gap);
        }
    } else {
        for (size_t i = 0; i < entries.size(); ++i) {
            auto* entry = entries[i].Get();
            if (!entry) continue;
            platform::Tweener shrink = platform::DOScale(&entry->transform(), platform::Vector3(0, 0, 0), duration);
            if (easeMode == EaseMode::EaseEnum)
                shrink.SetEase(ease);
            else
                shrink.SetEase(curve);
            // Start times come from the index, so a destroyed entry leaves its slot empty and the
            // others keep their times. With a gap of 0.1 and a duration of 0.25, the third starts
            // at 0.2, while the first is still shrinking.
            sequence.Insert(NearZero(gap) ? 0.f : static_cast<float>(i) * gap, shrink);
        }
    }
    currentSequence = sequence;
    return sequence;
}

void ScaleOut::ResetScale() {
    // The shrink must end first, or its next step would overwrite the restored scales.
    StopTween();
    RecordEntries();
    for (const auto& ref : objectToScaleOut) {
        platform::GameObject* entry = ref.Get();
        if (!entry) continue;
        auto it = objectOriginalScale.find(entry->GetInstanceID());
        if (it != objectOriginalScale.end()) entry->transform().SetLocalScale(it->second.scale);
    }
}

void ScaleOut::TestRunScaleOut() {
    ResetScale();
    DoScaleOut();
}

// Walks everything ever recorded, including objects that have since left the entry list, which
// ResetScale does not reach.
void ScaleOut::OnLevelStart() {
    // Only the recorded scales come back; a shrink still running is not stopped.
    for (const auto& [id, recorded] : objectOriginalScale)
        if (auto* entry = recorded.entry.Get()) entry->transform().SetLocalScale(recorded.scale);
}
