/*
 * Shows the picture for a reward kind by setting all four objects on each call, so the previous
 * choice need not be remembered.
 */
#include "ui_kit/widgets/AnimatedResourceItem.h"

namespace {

void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (platform::GameObject* target = object.Get()) target->SetActive(shown);
}

}  // namespace

void AnimatedResourceItem::SetActiveImageResource(Reward::Type type) {
    const bool hammer = type == Reward::Type::AddSlot;
    const bool broom = type == Reward::Type::Clean;
    const bool scissors = type == Reward::Type::MagicBox;
    SetShown(hammerItem, hammer);
    SetShown(broomItem, broom);
    SetShown(scissorsItem, scissors);
    SetShown(imageResource, !hammer && !broom && !scissors);
}

void AnimatedResourceItem::SetActiveImageResource(const RewardPreview& preview) {
    // Primary ignores the chest, so this test must come first; the pictures then keep their last
    // state.
    if (preview.IsChest()) return;
    if (const Reward* first = preview.Primary()) SetActiveImageResource(first->type);
}
