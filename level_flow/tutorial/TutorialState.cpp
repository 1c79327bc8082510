/*
 * Keeps a single static restriction, which Expect replaces whole and Reset lifts, and answers both
 * input checks from it.
 */
#include "level_flow/tutorial/TutorialState.h"

#include "gameplay/model/RuviPart.h"

void TutorialState::Expect(RuviPart* part, InteractionMode interaction) {
    isActive_ = true;
    expectedPart_ = part;
    expectedInteraction_ = interaction;
}

void TutorialState::Reset() {
    isActive_ = false;
    expectedPart_.Reset();
    expectedInteraction_ = InteractionMode::Tap;
}

bool TutorialState::Allows(const RuviPart* part, InteractionMode interaction) {
    if (!isActive_) return true;
    const RuviPart* expected = expectedPart_.Get();
    // The null test matters once the piece is gone: a null part would otherwise equal the null
    // expected piece and pass.
    return expected && part == expected && expectedInteraction_ == interaction;
}

bool TutorialState::CanTap(const RuviPart* part) {
    return Allows(part, InteractionMode::Tap);
}

bool TutorialState::CanHold(const RuviPart* part) {
    return Allows(part, InteractionMode::Hold);
}
