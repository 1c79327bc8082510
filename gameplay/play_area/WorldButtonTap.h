#pragma once
// What the play area's world buttons (the lock on a box place, the plus of the waiting row) share
// when a world tap comes: the hit is theirs only when its collider sits on their own object, and a
// tap of theirs answers with the button sound and the interface's tap haptic.
namespace platform {
class Behaviour;
struct RaycastHit;
}  // namespace platform

namespace WorldButtonTap {

// Whether the hit's collider belongs to the button's own scene object.
bool IsOwnHit(const platform::Behaviour& button, const platform::RaycastHit& hit);
// The button sound and the tap haptic of the interface.
void PlayFeedback();

}  // namespace WorldButtonTap
