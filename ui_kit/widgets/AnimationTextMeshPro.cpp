/*
 * Animates a text by moving the corners of its character quads, one pose per frame, from a
 * coroutine. StartAnimation picks the routine by type. The sequence and fall routines pose the
 * face, its shadow and the shine mask alike and then start the shine loop; the loading routine
 * poses the face alone and repeats until stopped. The pose routines share the member time as their
 * clock, so only one may run at once: both StartAnimation and EndAnimation stop all coroutines
 * before starting another.
 */
#include "ui_kit/widgets/AnimationTextMeshPro.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Text.h"
#include "ui_kit/widgets/TextCharacterQuads.h"

namespace {

using text_quads::QuadOf;
using text_quads::Share;

platform::Text* TextOf(platform::Transform* transform) {
    return transform ? transform->gameObject().GetComponent<platform::Text>() : nullptr;
}

}  // namespace

void AnimationTextMeshPro::Awake() {
    text_ = gameObject().GetComponent<platform::Text>();
    // The shadow and the mask are found by position, as the first child and that child's first
    // child, so reordering the children changes which texts are animated.
    platform::Transform& self = transform();
    if (self.childCount() > 0) {
        platform::Transform* child = self.GetChild(0);
        textShadow_ = TextOf(child);
        if (child && child->childCount() > 0) textMaskShine_ = TextOf(child->GetChild(0));
    }
}

void AnimationTextMeshPro::OnEnable() {
    if (autoStart) StartAnimation();
}

int AnimationTextMeshPro::CharacterCount() const {
    platform::Text* target = text_.Get();
    return target ? target->textInfo().characterCount : 0;
}

// The delay after which the last character starts. In TimeSequence mode, five characters 0.1 apart
// give 0.4, and fewer than two give 0.
float AnimationTextMeshPro::SequenceLength() const {
    if (timeMode != TimeMode::TimeSequence) return timeLine;
    const int count = CharacterCount();
    return count < 2 ? 0.f : timeSequence * static_cast<float>(count - 1);
}

void AnimationTextMeshPro::StartAnimation() {
    time = 0.f;
    StopAllCoroutines();
    switch (type) {
        case TypeAnimationText::Sequence:
            StartCoroutine(SequenceRoutine());
            break;
        case TypeAnimationText::FallDown:
            StartCoroutine(FallRoutine());
            break;
        case TypeAnimationText::Loading:
            StartCoroutine(LoadingRoutine());
            break;
    }
}

void AnimationTextMeshPro::EndAnimation() {
    // Sets the clock 0.1 before the last character's start and lets the sequence routine play the
    // rest, whatever the type. A length of 0.4 resumes at 0.3.
    time = SequenceLength() - 0.1f;
    StopAllCoroutines();
    StartCoroutine(SequenceRoutine());
}

// ---- sequence ----

platform::Routine AnimationTextMeshPro::SequenceRoutine() {
    // The centre lies one radius below the origin, so a baseline point at x = 0 stays where it is
    // when the text is bent.
    centerPoint = platform::Vector3(0.f, -radius, 0.f);
    const float length = SequenceLength();
    // The last character starts at length and needs timeCharacter more to play its own curve.
    while (time < length + timeCharacter) {
        time += platform::Time::deltaTime();
        ApplySequencePose(text_.Get(), time);
        ApplySequencePose(textShadow_.Get(), time);
        ApplySequencePose(textMaskShine_.Get(), time);
        co_await platform::WaitForEndOfFrame{};
    }
    StartShine();
}

void AnimationTextMeshPro::ApplySequencePose(platform::Text* target, float t) {
    if (!target) return;
    // Rebuilds the quads from the text, so each pose starts from the resting layout; otherwise the
    // bend and scale would pile up frame by frame.
    target->ForceMeshUpdate();
    platform::TextInfo& info = target->mutableTextInfo();
    const int count = info.characterCount;
    for (int i = 0; i < count && i < static_cast<int>(info.characterInfo.size()); ++i) {
        // In the other mode the curve spreads the starts over timeLine: the third of five
        // characters reads it at 2/4 = 0.5. The max keeps a single character from dividing by
        // zero.
        const float delay = timeMode == TimeMode::TimeSequence
                                ? timeSequence * static_cast<float>(i)
                                : animationCurveFall.Evaluate(static_cast<float>(i) /
                                                              static_cast<float>(std::max(1, count - 1))) *
                                      timeLine;
        platform::Vector3* quad = QuadOf(info, info.characterInfo[static_cast<size_t>(i)]);
        if (!quad) continue;
        // A radius of 0 leaves the line straight and keeps the division below valid.
        if (radius != 0.f) {
            // Each corner keeps its height above the baseline, which becomes a circle of `radius`
            // around `centerPoint`: x turns into an angle, clockwise from straight up.
            for (int k = 0; k < 4; ++k) {
                // With radius 100, a corner at (157, 0) gets angle 1.57, about a quarter turn, and
                // lands near (100, -100).
                const float angle = quad[k].x / radius;
                const platform::Vector3 direction(std::sin(angle), std::cos(angle), 0.f);
                quad[k] = centerPoint + direction * (quad[k].y + radius);
            }
        }
        // Comes after the bend, so that a character scales about its place on the circle.
        text_quads::ScaleAboutCentre(quad, animationCurve.Evaluate(Share(t - delay, timeCharacter)));
    }
    target->UpdateVertexData();
}

// ---- fall ----

platform::Routine AnimationTextMeshPro::FallRoutine() {
    fallFactors_.clear();
    if (platform::Text* target = text_.Get()) {
        // Brings the character count up to date before one factor per character is drawn. The
        // factors stay fixed for the whole run and serve all three texts, which keeps the layers
        // together.
        target->ForceMeshUpdate();
        const int count = target->textInfo().characterCount;
        fallFactors_.reserve(static_cast<size_t>(std::max(0, count)));
        for (int i = 0; i < count; ++i) fallFactors_.push_back(platform::Random::Range(1.f, 1.5f));
    }
    while (time < timeLine) {
        time += platform::Time::deltaTime();
        ApplyFallPose(text_.Get(), time, fallFactors_);
        ApplyFallPose(textShadow_.Get(), time, fallFactors_);
        ApplyFallPose(textMaskShine_.Get(), time, fallFactors_);
        co_await platform::WaitForEndOfFrame{};
    }
    StartShine();
}

void AnimationTextMeshPro::ApplyFallPose(platform::Text* target, float t, const std::vector<float>& factors) {
    if (!target) return;
    target->ForceMeshUpdate();
    platform::TextInfo& info = target->mutableTextInfo();
    // All characters share one progress here; only their heights differ.
    const float share = Share(t, timeLine);
    const float rise = animationCurveFall.Evaluate(share);
    const float squash = animationCurve.Evaluate(share);
    for (size_t i = 0; i < info.characterInfo.size(); ++i) {
        platform::Vector3* quad = QuadOf(info, info.characterInfo[i]);
        if (!quad) continue;
        // A shadow with more characters than the face had when the factors were drawn lifts its
        // extra characters by the plain height.
        const float factor = i < factors.size() ? factors[i] : 1.f;
        // With radius 20, factor 1.5 and a curve value of 0.5, the character is lifted by 15.
        const float lift = radius * factor * rise;
        for (int k = 0; k < 4; ++k) quad[k].y += lift;
        text_quads::Squash(quad, squash);
    }
    target->UpdateVertexData();
}

// ---- loading ----

platform::Routine AnimationTextMeshPro::LoadingRoutine() {
    platform::Text* first = text_.Get();
    if (first) first->ForceMeshUpdate();
    for (;;) {
        // Read again on each pass, so a changed text is followed from the next pass on.
        const int count = CharacterCount();
        for (int i = 0; i < count; ++i) {
            time = 0.f;
            while (time < timeLine) {
                time += platform::Time::deltaTime();
                if (platform::Text* target = text_.Get()) {
                    ApplyLoadingPose(target, i, time);
                    // Called here and not in ApplyLoadingPose, so it also runs when the pose
                    // returns early for a space.
                    target->UpdateVertexData();
                }
                co_await platform::WaitForEndOfFrame{};
            }
        }
        // With no characters the loop above never waits; without this wait the endless loop would
        // never give control back.
        co_await platform::WaitForNextFrame{};
    }
}

void AnimationTextMeshPro::ApplyLoadingPose(platform::Text* target, int characterIndex, float t) {
    if (!target) return;
    target->ForceMeshUpdate();
    platform::TextInfo& info = target->mutableTextInfo();
    // The text may have become shorter since the count was taken for this pass.
    if (characterIndex < 0 || characterIndex >= static_cast<int>(info.characterInfo.size())) return;
    platform::Vector3* quad = QuadOf(info, info.characterInfo[static_cast<size_t>(characterIndex)]);
    if (!quad) return;  // a space still takes its turn, with nothing moving
    const float share = Share(t, timeLine);
    const float lift = omega * animationCurveFall.Evaluate(share);
    for (int k = 0; k < 4; ++k) quad[k].y += lift;
    text_quads::Squash(quad, animationCurve.Evaluate(share));
}

// ---- shine ----

void AnimationTextMeshPro::StartShine() {
    // The shine is optional: without an animator the text simply rests in its last pose.
    if (shine) StartCoroutine(ShineLoop());
}

platform::Routine AnimationTextMeshPro::ShineLoop() {
    while (gameObject().activeInHierarchy()) {
        // Looked up anew after every wait, since the animator may be gone by then.
        platform::Animator* animator = shine.Get();
        if (!animator) co_return;
        animator->SetTrigger(ShineTrigger);
        co_await platform::WaitForSeconds{timeReShine};
        // Clears a trigger the animator has not consumed during the wait, so it doesn't linger
        // once the loop ends.
        if (platform::Animator* again = shine.Get()) again->ResetTrigger(ShineTrigger);
    }
}
