#include "gameplay/tutorials/TutorialState.h"

#include "gameplay/model/RuviPart.h"

void TutorialState::Expect(RuviPart* part, InteractionMode interaction) {
    isActive_ = true;
    expectedPart_ = part;
    mode_ = interaction;
}

void TutorialState::SetExpectedPart(RuviPart* part) {
    expectedPart_ = part;
}

void TutorialState::Reset() {
    isActive_ = false;
    expectedPart_.Reset();
    mode_ = InteractionMode::Tap;
}

bool TutorialState::Allows(const RuviPart* part, InteractionMode interaction) {
    if (!isActive_) return true;
    // An active gate without its piece (none set, or the piece destroyed) refuses every piece:
    // the tutorial still waits for its step.
    const RuviPart* expected = expectedPart_.Get();
    return expected && part == expected && mode_ == interaction;
}

bool TutorialState::CanTap(const RuviPart* part) {
    return Allows(part, InteractionMode::Tap);
}

bool TutorialState::CanHold(const RuviPart* part) {
    return Allows(part, InteractionMode::Hold);
}
