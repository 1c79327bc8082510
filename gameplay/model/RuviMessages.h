#pragma once
// The messages pieces send on the global event bus, each naming the piece concerned. The piece is
// the member `ruviPart` (a member cannot share its type's name here).
class RuviPart;

// A piece accepted a tap, before anything else happens to it.
struct RuviClickedMessage {
    RuviPart* ruviPart = nullptr;
};
// A hold on a piece has lasted the hold threshold and the preview shows.
struct RuviStartHoldMessage {
    RuviPart* ruviPart = nullptr;
};
// The finger of a completed hold was lifted and the preview ended.
struct RuviHoldedMessage {
    RuviPart* ruviPart = nullptr;
};
// The dissolve progress of a last layer fell to its key threshold (once per dissolve).
struct RuviLastLayerDissolveThresholdReached {
    RuviPart* ruviPart = nullptr;
};
// A last layer has dissolved completely.
struct RuviLastLayerCleared {
    RuviPart* ruviPart = nullptr;
};
